#pragma once

#include <string>

namespace platform {

// The user's login name: the password database entry for the effective user,
// else $USER, else "user". Never empty.
std::string loginName();

}  // namespace platform
