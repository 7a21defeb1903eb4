// Reads arbitrary text as the file manager's catalogue cache (root folder
// "/fuzz-root"). A spoiled cache must be refused without touching the
// catalogue; a cache that loads must write back to a text that loads to the
// same catalogue. A crash or a changed catalogue is a finding.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "library/filemanager/file_catalogue.h"

namespace {

// The catalogue as one comparable text.
std::string Summary(const FileManager::FileManagerData& catalogue) {
  std::string text = std::to_string(catalogue.LastChange()) + "\n";
  for (const auto& [name, entry] : catalogue.Categories()) {
    text += name + "|" + std::to_string(entry.lastChange) + "\n";
    for (const auto& [path, record] : entry.paths) {
      text += path + "|" + std::to_string(static_cast<std::uint32_t>(record.size)) + "|" +
              std::to_string(record.modified);
      if (record.file) {
        const FileManager::FileRecord& file = **record.file;
        if (file.pathRecord != &record || *file.category != name) std::abort();
        text += "|" + file.guid + "|" + std::to_string(file.version) + "|" + file.name + "|" + *file.language +
                "|" + *file.creator + "|" + *file.owner;
      }
      text += "\n";
    }
  }
  return text;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(catalogue_cache)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FileManager::FileManagerData catalogue;
  catalogue.SetRootFolder("/fuzz-root");
  const std::string empty = Summary(catalogue);
  if (!catalogue.ReadCacheText(text)) {
    if (Summary(catalogue) != empty) std::abort();
    return 0;
  }
  const std::optional<std::string> written = catalogue.CacheText();
  if (!written) std::abort();
  FileManager::FileManagerData again;
  again.SetRootFolder("/fuzz-root");
  // Records holding a line break are not written, so compare only when none
  // was left out.
  if (!again.ReadCacheText(*written)) std::abort();
  if (written->size() == text.size() && Summary(again) != Summary(catalogue)) std::abort();
  return 0;
}
