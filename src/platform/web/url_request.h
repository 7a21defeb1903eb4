// What a web view asks of the program's URL schemes, and what it gets back.
// Toolkit-free: the handlers (src/shell/urls/) and their tests see only these
// types; the page host turns them into WebKit's requests and answers.
//
//   std::optional<web::Url> url = web::parseUrl("qelres:///lib/KJV.qelhvr?cover.png");
//   // url->scheme "qelres", url->authority "", url->path "/lib/KJV.qelhvr",
//   // url->query "cover.png"
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// A URL taken apart, each part percent-decoded once. A "#" fragment is
// dropped (it never reaches a scheme handler).
struct Url {
  std::string text;       // the URL as it was asked for
  std::string scheme;     // lower case
  std::string authority;  // between "//" and the path; empty without "//"
  std::string path;
  std::string query;      // after "?", without it
};

// Nothing for a text without a scheme, with a malformed percent escape, or
// whose decoded parts are not UTF-8 or hold a NUL.
std::optional<Url> parseUrl(std::string_view text);

// One percent-decoding as UTF-8; nothing for a malformed escape, bytes that
// are not UTF-8, or a NUL.
std::optional<std::string> percentDecode(std::string_view text);

// Escapes every byte but the unreserved characters (letters, digits, "-._~")
// and those of `keep`.
std::string percentEncode(std::string_view text, std::string_view keep = {});

// The URI of one of our pages: "vshell:///" and its path under the page
// root ("Reports/X.html"), escaped.
std::string shellUri(std::string_view shellPath);

// The error codes of a failed answer (the web's own numbers for them).
inline constexpr int kFileDoesNotExist = -1100;
inline constexpr int kResourceUnavailable = -1008;

// A handler's answer: the bytes and, where known, their MIME type; or an
// error code. An empty answer without an error is a success.
struct Response {
  std::vector<std::uint8_t> bytes;
  std::string mimeType;  // empty: left to the web view's sniffing
  int errorCode = 0;     // 0 on success

  bool ok() const { return errorCode == 0; }
  static Response content(std::vector<std::uint8_t> bytes, std::string mimeType = {}) {
    return Response{std::move(bytes), std::move(mimeType), 0};
  }
  static Response error(int code) { return Response{{}, {}, code}; }
};

// What answers the program's schemes: the URI as the web view asked for it.
// Called on worker threads, many at once.
using SchemeHandler = std::function<Response(std::string_view uri)>;

// The schemes the program answers, lower case.
inline constexpr const char* kProgramSchemes[] = {"vshell", "qelres", "qelfile", "vtxtimg"};

}  // namespace web
