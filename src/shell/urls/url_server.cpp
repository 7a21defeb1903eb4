/*
 * Routes a URL to the handler of its scheme and turns failures into error answers. serveUri parses
 * once and passes the parsed URL on; a URL that does not parse reaches no handler. Two helpers for
 * the handlers stand beside it: one names a picture's type, the other makes text fit for the log.
 */
#include <array>
#include <cstddef>
#include <exception>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/view/picture_header.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"

namespace shell::urls {
namespace {

constexpr const char* kUrlServerFacility = "URLProtocol";

// Only the text is folded to lower case, and only A to Z, so `end` must be given in lower case:
// "Map.SVG" matches ".svg".
bool endsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

}  // namespace

// The bytes win over the name: PNG data named "a.svg" is image/png. The name counts only when the
// bytes show none of the four formats.
std::string pictureType(std::span<const std::uint8_t> bytes, std::string_view name) {
  const std::optional<platform::PictureHeader> header = platform::readPictureHeader(std::as_bytes(bytes));
  if (header) {
    const std::string_view format = header->format;
    if (format == "png" || format == "jpeg" || format == "gif" || format == "bmp") return "image/" + std::string(format);
  }
  if (endsWithNoCase(name, ".svg")) return "image/svg+xml";
  return {};
}

std::string loggable(std::string_view text) {
  constexpr std::size_t kMaxBytes = 300;
  std::string out;
  for (const char c : text.substr(0, kMaxBytes)) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test below 0x20;
    // the cast keeps UTF-8 bytes unescaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  // The limit counts input bytes, so escapes can make the result longer than 300.
  if (text.size() > kMaxBytes) out += "...";
  return out;
}

web::Response serveUri(std::string_view uri, const UrlSources& sources) {
  const std::optional<web::Url> url = web::parseUrl(uri);
  if (!url) {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kUrlServerFacility, "Malformed URL refused: " + loggable(uri));
    return web::Response::error(web::kFileDoesNotExist);
  }
  try {
    if (url->scheme == kQelresScheme) return serveQelres(*url, sources);
    if (url->scheme == kQelfileScheme) return serveQelfile(*url, sources);
    if (url->scheme == kTextImageScheme) return serveTextImage(*url);
    if (url->scheme == kShellScheme) return serveShellPage(*url, sources);
  } catch (const std::exception&) {
    // A handler answers its own failures; this is the last line, so that no
    // exception ends a worker thread.
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kUrlServerFacility,
                  "Failed to serve " + loggable(uri) + ": " + util::DescribeCurrentException());
    return web::Response::error(web::kResourceUnavailable);
  }
  // Reached only by a scheme that matched none of the four, as each branch above returns.
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kUrlServerFacility, "No handler for the URL " + loggable(uri));
  return web::Response::error(web::kFileDoesNotExist);
}

}  // namespace shell::urls
