#include "app/url_event.h"

#include <algorithm>
#include <array>

#include "shell/commands/command_log.h"

namespace app {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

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

std::optional<std::string> decodePercentEscapes(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!isUtf8(decoded)) return std::nullopt;
  return decoded;
}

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
