// The platform layer's failures: one exception type carrying a readable message
// that names the path or value involved.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<what> '<path>': <strerror(err)>"
[[noreturn]] void throwSystemError(const std::string& what, const std::filesystem::path& path, int err);

}  // namespace platform
