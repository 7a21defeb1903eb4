// qelfile: an entry of a packed library data file ("VZCS" holding "VEFS").
// A file of another kind or without the entry answers empty content, no
// error and no log line; only a file outside the data roots is refused.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/log/log.h"
#include "files/efs/volume.h"
#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/zlib/bzlib_file.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"

namespace shell::urls {
namespace {

constexpr const char* kFacility = "QelfileURLProtocol";

bool startsWith(input::File& file, std::uint32_t signature) {
  if (file.length() < 4) return false;
  file.seek(0);
  const bool matches = input::ReadValue<std::uint32_t>(file) == signature;
  file.seek(0);
  return matches;
}

// The entry's bytes; nothing for a file of another kind or without it.
std::optional<web::Response> readEntry(const std::filesystem::path& file, const std::string& name) {
  input::MmapFile mapped(file.c_str());
  if (!startsWith(mapped, input::BZlibFile::Signature)) return std::nullopt;
  input::BZlibFile packed(mapped);
  if (!startsWith(packed, efs::Volume::Signature)) return std::nullopt;
  efs::Volume volume;
  volume.load(packed);
  efs::Volume::Entry* entry = volume.find(name);
  if (entry == nullptr || entry->length() > kMaxAnswerBytes) return std::nullopt;
  entry->seek(0);
  std::vector<std::uint8_t> bytes = input::ReadArray<std::uint8_t>(*entry, entry->length());
  std::string type = pictureType(bytes, name);
  return web::Response::content(std::move(bytes), std::move(type));
}

}  // namespace

web::Response serveQelfile(const web::Url& url, const UrlSources& sources) {
  const std::optional<FileEntryUrl> form = parseFileEntryUrl(url);
  const std::optional<std::filesystem::path> file = form ? fileUnderDataRoots(sources, form->path) : std::nullopt;
  if (!file) {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kFacility,
                  "VQelfileURLProtocol: Refused a file outside the library's data folders: " +
                      loggable(form ? form->path : url.authority + url.path));
    return web::Response::error(web::kFileDoesNotExist);
  }
  try {
    if (std::optional<web::Response> answer = readEntry(*file, form->entry)) return std::move(*answer);
  } catch (const std::exception&) {
    // A damaged data file shows as an empty element, as a missing entry does.
  }
  return web::Response::content({});
}

}  // namespace shell::urls
