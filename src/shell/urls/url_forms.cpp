/*
 * Builds the program's URLs and takes them apart again. The parsers look only at the URL's shape
 * and answer nothing when it does not fit; whether a named file exists or may be read is left to
 * the handlers.
 */
#include "shell/urls/url_forms.h"

namespace shell::urls {
namespace {

std::string formatFileEntryUrl(std::string_view scheme, std::string_view path, std::string_view entry) {
  return std::string(scheme) + "://" + web::percentEncode(path, "/") + "?" + web::percentEncode(entry);
}

}  // namespace

std::optional<FileEntryUrl> parseFileEntryUrl(const web::Url& url) {
  if (!url.authority.empty() || !url.path.starts_with('/') || url.query.empty()) return std::nullopt;
  return FileEntryUrl{url.path, url.query};
}

std::string formatQelresUrl(std::string_view path, std::string_view entry) {
  return formatFileEntryUrl(kQelresScheme, path, entry);
}

std::string formatQelfileUrl(std::string_view path, std::string_view entry) {
  return formatFileEntryUrl(kQelfileScheme, path, entry);
}

std::optional<std::string> parseTextImageUrl(const web::Url& url) {
  const std::size_t start = url.text.find("//");
  if (start == std::string::npos) return std::nullopt;
  const std::string_view rest = std::string_view(url.text).substr(start + 2);
  return web::percentDecode(rest.substr(0, rest.find("//")));
}

std::string formatTextImageUrl(std::string_view text) {
  return std::string(kTextImageScheme) + "://" + web::percentEncode(text);
}

std::optional<std::string> parseShellUrl(const web::Url& url) {
  if (!url.authority.empty() || !url.path.starts_with('/')) return std::nullopt;
  return url.path.substr(1);
}

std::string formatShellUrl(std::string_view relativePath) { return web::shellUri(relativePath); }

}  // namespace shell::urls
