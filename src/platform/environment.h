// Access to the process environment. The rest of the engine reads environment
// variables only through here, so tests can reason about every input.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> environmentValue(const char* name);

}  // namespace platform
