/*
 * Splits URL text into decoded parts and escapes text for use in URLs, keeping no state between
 * calls. parseUrl checks the scheme, drops the fragment, cuts the rest at its delimiters and only
 * then passes each piece through percentDecode; one bad piece rejects the whole URL. In the other
 * direction, shellUri builds on percentEncode, so parsing its result gives the path back with a
 * leading slash.
 */
#include "platform/web/url_request.h"

#include <glib.h>

namespace web {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isSchemeCharacter(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool isUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "+" is copied as it stands, not turned into a space.
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must exist: "%4" has size 2, so at i = 0 the test 2 >= 2 rejects it, while "%41"
    // passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    // Skipping the digits keeps this to one decoding: "%2541" gives "%41", not "A".
    i += 2;
  }
  if (out.find('\0') != std::string::npos) return std::nullopt;
  // Validated only once whole, since one character may span several escapes, as in "%C3%A9".
  if (!g_utf8_validate(out.data(), static_cast<gssize>(out.size()), nullptr)) return std::nullopt;
  return out;
}

std::string percentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      // Where char is signed, a byte above 127 would otherwise give a negative index into kHex.
      const auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

// Keeping "/" preserves the folders, while "?", "#" and "%" are escaped: "A#1.html" becomes
// "A%231.html" and stays within the path.
std::string shellUri(std::string_view shellPath) { return "vshell:///" + percentEncode(shellPath, "/"); }

std::optional<Url> parseUrl(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i)
    if (!isSchemeCharacter(text[i], i == 0)) return std::nullopt;

  Url url;
  url.text = std::string(text);
  for (std::size_t i = 0; i < colon; ++i) url.scheme.push_back(g_ascii_tolower(text[i]));

  std::string_view rest = text.substr(colon + 1);
  // Cut first, so that a "/" or "?" inside the fragment is not taken for a delimiter.
  rest = rest.substr(0, rest.find('#'));
  std::string_view authority;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t end = rest.find_first_of("/?");
    authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const std::size_t question = rest.find('?');
  const std::string_view path = rest.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);

  // Decoding after the split keeps escaped delimiters as data: "a%3Fb?c" has path "a?b" and query
  // "c".
  std::optional<std::string> decodedAuthority = percentDecode(authority);
  std::optional<std::string> decodedPath = percentDecode(path);
  std::optional<std::string> decodedQuery = percentDecode(query);
  if (!decodedAuthority || !decodedPath || !decodedQuery) return std::nullopt;
  url.authority = std::move(*decodedAuthority);
  url.path = std::move(*decodedPath);
  url.query = std::move(*decodedQuery);
  return url;
}

}  // namespace web
