#pragma once

#include <string>

namespace platform {

// The operating system's name and release, such as "Linux 6.1.0-13-amd64";
// "unknown" when the system does not say.
std::string operatingSystemVersion();

}  // namespace platform
