// qelfile: an entry of a packed library data file ("VZCS" holding "VEFS").
// A file of another kind or without the entry answers empty content, no
// error and no log line; only a file outside the data roots is refused.
#include <optional>
#include <vector>

#include "core/log/log.h"
#include "files/dtp/library_document.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"

namespace shell::urls {
namespace {

constexpr const char* kFacility = "QelfileURLProtocol";

// The entry's bytes; nothing for a file of another kind, a damaged one, or
// one without the entry.
std::optional<web::Response> readEntry(const std::filesystem::path& file, const std::string& name) {
  dtp::LibraryDocument read = dtp::ReadLibraryFileEntry(file.string(), name, kMaxAnswerBytes);
  if (!read.ok()) return std::nullopt;
  std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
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
  // A damaged data file shows as an empty element, as a missing entry does.
  if (std::optional<web::Response> answer = readEntry(*file, form->entry)) return std::move(*answer);
  return web::Response::content({});
}

}  // namespace shell::urls
