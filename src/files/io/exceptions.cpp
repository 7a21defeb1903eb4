/*
 * Builds each error's log text from the values stored when it was thrown. DescribeLoadError
 * reaches these texts through the virtual description(), and both system errors take their ending
 * from systemText().
 */
#include "files/io/exceptions.h"

#include <cerrno>
#include <cstring>

namespace io {

std::string SystemError::systemText() const {
  // The return value is a std::string, so the text is copied while this buffer still exists.
  char buffer[256];
  // The GNU form returns the text, which may or may not be in the buffer.
  return strerror_r(error_, buffer, sizeof buffer);
}

std::string SystemError::description() const { return "a system call failed: " + systemText(); }

// Nothing may change errno between the failed call and this constructor, which reads it while the
// base is built.
FileSysError::FileSysError(std::string path) : SystemError(errno), path_(std::move(path)) {}

std::string FileSysError::description() const { return "cannot open the file: " + systemText(); }

std::string OverrunError::description() const {
  return "the data ends early (reading " + std::to_string(request_) + " bytes at " + std::to_string(position_) +
         " of " + std::to_string(length_) + ")";
}

std::string SignatureError::description() const { return "not a file of the expected kind"; }

std::string VersionError::description() const { return "an unsupported version (" + std::to_string(found_) + ")"; }

std::string ExpansionError::description() const {
  return "compressed data is damaged (result " + std::to_string(result_) + ")";
}

}  // namespace io
