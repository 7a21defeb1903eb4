/*
 * Owns the loaded schemes through raw pointers in a string map and offers one process-wide table
 * for lookups by key name. Loading empties the table and passes each scheme read to Add, which
 * settles duplicate keys by version. Replacing or removing a scheme deletes it, so a pointer from
 * Find lasts only until then.
 */
#include "refs/scr/scr_schemes.h"

#include <string>

#include "core/port/cstring.h"
#include "refs/maps/named_map_table.h"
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
  // key points into the scheme's own string and stays valid because release hands the object over
  // without destroying it.
  schemes_.SetAt(key, scheme.release());
  return true;
}

int32_t CScrSchemeTable::Load(const std::filesystem::path& folder) {
  RemoveAll();
  const auto files = detail::ListDataFilesOrLog(folder, ".VSR");
  if (!files) return 0;
  detail::LoadEachFile<CScrScheme>(*files, "scripture scheme", riff::makeTag("VSRF"),
                                   [this](std::unique_ptr<CScrScheme> scheme) { Add(std::move(scheme)); });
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
