// Opens arbitrary bytes as a resource file (through a scratch file, since
// resource files are opened by path) and asks for every entry; then opens
// them as a resource object by path and asks its title, metadata and a
// reference. Every failure must be one the open and the answers document (a
// util::RuntimeError, an XML error, a thrown result code or the "see the
// log" text); anything else is a crash for the fuzzer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/resource.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_exception.h"
#include "entry_points.h"
#include "files/input/file.h"
#include "files/resfile/resource_file.h"
#include "resource/kardo/kardo_resource.h"

namespace {

std::string& scratchFolder() {
  static std::string folder;
  return folder;
}

const std::string& scratchPath() {
  static const std::string path = [] {
    std::string& folder = scratchFolder();
    folder = (std::filesystem::temp_directory_path() / "vestamar-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    // Replayed by every test run: leave no folder behind.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return folder + "/resource.vsr";
  }();
  return path;
}

void readAll(input::File* entry) {
  if (!entry) return;
  char buffer[512];
  entry->seek(0);
  while (entry->length() - entry->position() > 0) {
    io::offset_t n = std::min<io::offset_t>(entry->length() - entry->position(), sizeof buffer);
    entry->readBytes(buffer, n);
  }
}

// The parent a resource asks for its caches folder: one inside the scratch
// folder.
class ScratchDriver final : public Component<ScratchDriver, IQelResourceDriver> {
 public:
  HRESULT GetDriverID(const char** id) override {
    *id = "Fuzz.ScratchDriver";
    return S_OK;
  }
  HRESULT QueryAttachedObject(InterfaceId, void** out) override {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT GetCachesFolder(const char16_t** folder) override {
    if (folder_.empty()) {
      const std::string path = scratchFolder() + "/caches";
      folder_ = UTF8ToUString(path.data(), path.size());
    }
    *folder = folder_.c_str();
    return S_OK;
  }

 private:
  unicode::ustring folder_;
};

void askResource() {
  ScratchDriver driver;
  // No library data types: the fuzzer reads no data root.
  KardoRes::CKardoResource resource([]() -> IQelDataTypeManager* { return nullptr; });
  resource.SetParent(&driver);
  const std::string& path = scratchPath();
  const unicode::ustring widePath = UTF8ToUString(path.data(), path.size());
  if (resource.OpenByPath(widePath.c_str()) != 0) return;
  WideStrArrayHolder text;
  resource.GetTitle(text.receive());
  resource.GetSortTitle(text.receive());
  resource.GetGuid(text.receive());
  resource.GetName(text.receive());
  std::int32_t value = 0;
  resource.GetVersion(&value);
  resource.ScoreReference(u"bible.1.1.2", 60, 0, &value);
  WideStrArrayHolder position;
  if (resource.ConvertReferenceToPosition(u"bible.1.1.2", 0, position.receive()) == S_OK)
    resource.ConvertPositionToReference(position.get(), u"bible", 0, text.receive());
  std::uint32_t count = 0;
  char16_t** list = nullptr;
  if (resource.GetReferenceDataTypes(&count, &list) == S_OK) {
    for (std::uint32_t i = 0; i < count; ++i) delete[] list[i];
    delete[] list;
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(resource_file)(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    qel::ResourceFile file(scratchPath().c_str());
    for (int round = 0; round < 2; ++round) {
      try {
        readAll(file.metadataEntry());
        readAll(file.contentEntry());
        readAll(file.indexEntry());
        readAll(file.searchIndexEntry());
      } catch (const util::RuntimeError&) {
      }
    }
  } catch (const util::RuntimeError&) {
  }
  try {
    askResource();
  } catch (const util::RuntimeError&) {
  } catch (const XmlDom::XmlDomException&) {
  } catch (long) {
  } catch (const char*) {
  }
  return 0;
}
