#include "files/io/exceptions.h"

#include <cerrno>
#include <cstring>

namespace io {

std::string SystemError::systemText() const {
  char buffer[256];
  // The GNU form returns the text, which may or may not be in the buffer.
  return strerror_r(error_, buffer, sizeof buffer);
}

FileSysError::FileSysError(std::string path) : SystemError(errno), path_(std::move(path)) {}

}  // namespace io
