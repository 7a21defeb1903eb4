// The handlers of the program's URL schemes. Each is a pure function of the
// URL and the sources it may read: no state of its own, every file it opens
// closed again before it returns, safe to call from any thread at once (the
// page host runs them on worker threads).
//
//   qelres   an entry of a catalogued resource file, or a picture of its
//            title's bag (qelres_protocol.cpp);
//   qelfile  an entry of a packed library data file under the data roots
//            (qelfile_protocol.cpp);
//   vtxtimg  a text drawn upright as a PNG (text_image_protocol.cpp);
//   vshell   a page or page-kit file of the system data's page folders
//            (shell_pages.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/web/url_request.h"
#include "shell/urls/url_sources.h"

namespace shell::urls {

// The largest answer read into memory; a bag picture that would expand past
// it is refused as an overrun.
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024 * 1024;

web::Response serveQelres(const web::Url& url, const UrlSources& sources);
web::Response serveQelfile(const web::Url& url, const UrlSources& sources);
web::Response serveTextImage(const web::Url& url);
web::Response serveShellPage(const web::Url& url, const UrlSources& sources);

// Parses the URL and hands it to its scheme's handler. A URL that does not
// parse (a malformed escape, bytes that are not UTF-8) or of another scheme
// answers kFileDoesNotExist with a log line; an unexpected failure inside a
// handler answers kResourceUnavailable with a log line.
web::Response serveUri(std::string_view uri, const UrlSources& sources);

// The MIME type of a picture from its first bytes (PNG, JPEG, GIF, BMP) or,
// for SVG, from its name; empty otherwise.
std::string pictureType(std::span<const std::uint8_t> bytes, std::string_view name);

// A URL fit for a log line: control bytes escaped, cut to 300 bytes.
std::string loggable(std::string_view text);

}  // namespace shell::urls
