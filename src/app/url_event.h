// "vestamarzkt:" URLs from other programs. The rest of the URL, its percent
// escapes decoded as UTF-8 and trimmed of slashes and backslashes, is a
// command string. Such commands come from anyone, so they run as external
// commands: the display-event verbs and "native" are refused, and tips,
// pop-ups and information windows of type "html" (in any case) are dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/command_parameters.h"

namespace app {

inline constexpr std::string_view kUrlScheme = "vestamarzkt:";

// The command of the URL, or nothing (with a log line under
// "ExecuteCommand") when it is dropped or refused.
std::optional<shell::VVestamarParameters> commandOfUrl(std::string_view url);

// The URL that hands `command` to a running instance: the scheme, then the
// command with every byte outside letters, digits and "|=:.,;-_~" escaped.
std::string urlOfCommand(std::string_view command);

// Every "%XY" replaced by its byte; nothing when an escape is malformed, the
// bytes are not UTF-8 or hold a NUL (web::percentDecode).
std::optional<std::string> decodePercentEscapes(std::string_view text);

}  // namespace app
