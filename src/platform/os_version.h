#pragma once

#include <string>
#include <string_view>

namespace platform {

// The operating system's name and release, such as "Linux 6.1.0-13-amd64";
// "unknown" when the system does not say.
std::string operatingSystemVersion();

// The distribution's own name for itself, PRETTY_NAME of os-release(5), such
// as "Debian GNU/Linux 12 (bookworm)"; operatingSystemVersion() when neither
// /etc/os-release nor /usr/lib/os-release gives one.
std::string operatingSystemPrettyName();

// PRETTY_NAME of an os-release text (quotes and backslash escapes removed);
// empty when it has none.
std::string osReleasePrettyName(std::string_view text);

}  // namespace platform
