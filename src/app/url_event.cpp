#include "app/url_event.h"

#include <algorithm>
#include <array>

#include "platform/web/url_request.h"
#include "shell/commands/command_log.h"

namespace app {
namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Verbs that stand for the user's own acts in a window; from outside they
// would act as if the user had clicked.
constexpr std::array<std::string_view, 8> kRefusedVerbs = {"user", "click", "dblclick", "rclick",
                                                           "over", "hover", "out",      "native"};
constexpr std::array<std::string_view, 3> kWindowVerbs = {"info", "popup", "tip"};

}  // namespace

std::string urlOfCommand(std::string_view command) {
  constexpr std::string_view kKept = "|=:.,;-_~";
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(kUrlScheme);
  for (const char c : command) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       kKept.find(c) != std::string_view::npos;
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

std::optional<std::string> decodePercentEscapes(std::string_view text) { return web::percentDecode(text); }

std::optional<shell::VVestamarParameters> commandOfUrl(std::string_view url) {
  std::optional<std::string> decoded = decodePercentEscapes(url);
  if (!decoded) {
    shell::logCommand(kLogWarning, "URL with malformed escapes dropped: " + std::string(url));
    return std::nullopt;
  }
  std::string_view rest = *decoded;
  if (rest.substr(0, kUrlScheme.size()) == kUrlScheme) rest.remove_prefix(kUrlScheme.size());
  constexpr std::string_view kSlashes = "\\/";
  const std::size_t first = rest.find_first_not_of(kSlashes);
  rest = first == std::string_view::npos ? std::string_view() : rest.substr(first, rest.find_last_not_of(kSlashes) - first + 1);

  shell::VVestamarParameters command(rest);
  const std::string verb = command.getValueJS("");
  if (std::find(kRefusedVerbs.begin(), kRefusedVerbs.end(), verb) != kRefusedVerbs.end()) {
    shell::logCommand(kLogWarning, "Command refused from a URL: " + command.render());
    return std::nullopt;
  }
  if (std::find(kWindowVerbs.begin(), kWindowVerbs.end(), verb) != kWindowVerbs.end() &&
      equalsIgnoringAsciiCase(command.getValueJS("type"), "html")) {
    shell::logCommand(kLogWarning, "HTML window command dropped from a URL: " + command.render());
    return std::nullopt;
  }
  return command;
}

}  // namespace app
