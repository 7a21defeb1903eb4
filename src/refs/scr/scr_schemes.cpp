#include "refs/scr/scr_schemes.h"

#include <exception>
#include <string>

#include "core/log/log.h"
#include "core/port/cstring.h"
#include "refs/system/system_data_files.h"

namespace refs {

CScrSchemeTable::CScrSchemeTable() = default;

CScrSchemeTable::~CScrSchemeTable() { RemoveAll(); }

void CScrSchemeTable::RemoveAll() {
  POSITION position = schemes_.GetStartPosition();
  while (position != nullptr) {
    CString key;
    CObject* scheme = nullptr;
    schemes_.GetNextAssoc(position, key, scheme);
    delete scheme;
  }
  schemes_.RemoveAll();
}

const CScrScheme* CScrSchemeTable::Find(std::string_view keyName) const {
  CObject* scheme = nullptr;
  if (!schemes_.Lookup(std::string(keyName).c_str(), scheme)) return nullptr;
  return static_cast<const CScrScheme*>(scheme);
}

bool CScrSchemeTable::Add(std::unique_ptr<CScrScheme> scheme) {
  const char* key = scheme->GetKeyName().c_str();
  if (const CScrScheme* held = Find(key)) {
    if (!(held->GetVersion() < scheme->GetVersion())) return false;  // not newer
    delete held;
  }
  schemes_.SetAt(key, scheme.release());
  return true;
}

int32_t CScrSchemeTable::Load(const std::filesystem::path& folder) {
  RemoveAll();
  const auto files = ListSystemDataFiles(folder, ".VSR");
  if (!files || files->empty()) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Application", "Missing %s files from Application Support folder", ".VSR");
    return 0;
  }
  for (const std::filesystem::path& path : *files) {
    auto scheme = std::make_unique<CScrScheme>();
    try {
      if (!scheme->Load(path)) continue;  // no scheme in the file
    } catch (const std::exception& error) {
      // One damaged file must not cost the others.
      if (LogLevelEnabled(kLogError))
        LogMessage(kLogError, "Application", "Skipped scripture scheme %s: %s", path.c_str(),
                   DescribeLoadError(error).c_str());
      continue;
    }
    Add(std::move(scheme));
  }
  return GetCount();
}

CScrSchemeTable& TheScrSchemes() {
  static CScrSchemeTable schemes;
  return schemes;
}

int32_t LoadScriptureSchemes(const std::filesystem::path& folder) { return TheScrSchemes().Load(folder); }

int32_t LoadScriptureSchemes() { return LoadScriptureSchemes(BibleDataFolder()); }

const CScrScheme* FindScheme(std::string_view keyName) { return TheScrSchemes().Find(keyName); }

}  // namespace refs
