#include "platform/error.h"

#include <cstring>

namespace platform {

void throwSystemError(const std::string& what, const std::filesystem::path& path, int err) {
  throw Error(what + " '" + path.string() + "': " + std::strerror(err));
}

}  // namespace platform
