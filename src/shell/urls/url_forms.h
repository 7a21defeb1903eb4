// The forms of the URLs the program's web views ask for, each with one parser
// and one formatter. Pages and tests build these URLs through the formatters.
//
//   formatQelresUrl("/lib/KJV.qelhvr", "cover.png")  "qelres:///lib/KJV.qelhvr?cover.png"
//   formatQelfileUrl("/data/Logo.qeldata", "logo.png") "qelfile:///data/Logo.qeldata?logo.png"
//   formatTextImageUrl("John 3")                     "vtxtimg://John%203"
//   formatShellUrl("Reports/Guide.html")             "vshell:///Reports/Guide.html"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/url_request.h"

namespace shell::urls {

inline constexpr const char* kQelresScheme = "qelres";
inline constexpr const char* kQelfileScheme = "qelfile";
inline constexpr const char* kTextImageScheme = "vtxtimg";
inline constexpr const char* kShellScheme = "vshell";

// An entry of a file: "qelres://" or "qelfile://", the file's absolute path,
// "?" and the entry's name. The form "qelres://ID/file" (an authority) is
// not one of these.
struct FileEntryUrl {
  std::string path;   // absolute
  std::string entry;  // not empty
};
std::optional<FileEntryUrl> parseFileEntryUrl(const web::Url& url);
std::string formatQelresUrl(std::string_view path, std::string_view entry);
std::string formatQelfileUrl(std::string_view path, std::string_view entry);

// "vtxtimg://" and the percent-escaped text. The text is what lies between
// the first "//" of the URL and any further "//", decoded once.
std::optional<std::string> parseTextImageUrl(const web::Url& url);
std::string formatTextImageUrl(std::string_view text);

// "vshell:///" and a relative path of a page or page-kit file.
std::optional<std::string> parseShellUrl(const web::Url& url);
std::string formatShellUrl(std::string_view relativePath);

}  // namespace shell::urls
