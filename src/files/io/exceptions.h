// The errors of the input layer.
#pragma once

#include <cstdint>
#include <string>

#include "core/util/runtime_error.h"
#include "files/io/offset.h"

namespace io {

class Exception : public util::RuntimeError {};

// A read or seek past the end. The request is the byte count of a refused read
// or the target of a refused seek; it is kept in 64 bits so that a count that
// does not fit a file position is reported as it was asked.
class OverrunError : public Exception {
 public:
  OverrunError(offset_t length, offset_t position, std::uint64_t request)
      : length_(length), position_(position), request_(request) {}

  offset_t length() const { return length_; }
  offset_t position() const { return position_; }
  std::uint64_t request() const { return request_; }
  std::string description() const override;

 private:
  offset_t length_;
  offset_t position_;
  std::uint64_t request_;
};

class SignatureError : public Exception {
 public:
  SignatureError(std::uint32_t found, std::uint32_t expected) : found_(found), expected_(expected) {}

  std::uint32_t found() const { return found_; }
  std::uint32_t expected() const { return expected_; }
  std::string description() const override;

 private:
  std::uint32_t found_;
  std::uint32_t expected_;
};

class VersionError : public Exception {
 public:
  explicit VersionError(std::uint32_t found) : found_(found) {}

  std::uint32_t found() const { return found_; }
  std::string description() const override;

 private:
  std::uint32_t found_;
};

class SystemError : public Exception {
 public:
  explicit SystemError(int error) : error_(error) {}

  int error() const { return error_; }
  // The system's text for the error number.
  std::string systemText() const;
  std::string description() const override;

 private:
  int error_;
};

class FileSysError : public SystemError {
 public:
  // Takes the error number from errno.
  explicit FileSysError(std::string path);
  FileSysError(std::string path, int error) : SystemError(error), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  std::string description() const override;

 private:
  std::string path_;
};

// The decoder's result code of a failed inflation or expansion.
class ExpansionError : public Exception {
 public:
  explicit ExpansionError(int result) : result_(result) {}

  int result() const { return result_; }
  std::string description() const override;

 private:
  int result_;
};

}  // namespace io
