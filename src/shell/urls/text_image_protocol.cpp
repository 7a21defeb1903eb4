// vtxtimg: the text of the URL drawn upright in 11-pixel grey sans, as a PNG.
#include <optional>

#include "core/log/log.h"
#include "platform/engine_backends.h"
#include "shell/urls/url_forms.h"
#include "shell/urls/url_handlers.h"

namespace shell::urls {
namespace {

constexpr const char* kTextImageProtocolFacility = "TextImageProtocol";

}  // namespace

// The two refusals differ: a URL that does not parse as a text picture answers kFileDoesNotExist,
// while a text for which the backend returns no picture answers kResourceUnavailable.
web::Response serveTextImage(const web::Url& url) {
  const std::optional<std::string> text = parseTextImageUrl(url);
  if (!text) {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kTextImageProtocolFacility,
                  "VTextImageProtocol: Not a text picture URL: " + loggable(url.text));
    return web::Response::error(web::kFileDoesNotExist);
  }
  std::optional<std::vector<std::uint8_t>> png = platform::Backends().uprightTextPng(*text, {});
  if (!png) {
    // The size logged counts the bytes of the decoded text, not its characters or its escaped
    // length; the text itself is left out of the line.
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, kTextImageProtocolFacility,
                  "VTextImageProtocol: Text too long for one picture (" + std::to_string(text->size()) + " bytes)");
    return web::Response::error(web::kResourceUnavailable);
  }
  return web::Response::content(std::move(*png), "image/png");
}

}  // namespace shell::urls
