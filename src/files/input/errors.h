// Errors of the layered input files.
#pragma once

#include <string>

#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"

namespace input {

// A range read without a file beneath it.
class UnsetInputError : public io::Exception {
 public:
  std::string description() const override { return "a read of a file that was closed"; }
};

// A range that does not lie inside the file beneath it.
class InvalidRangeError : public io::Exception {
 public:
  InvalidRangeError(io::offset_t offset, io::offset_t length) : offset_(offset), length_(length) {}

  io::offset_t offset() const { return offset_; }
  io::offset_t length() const { return length_; }
  std::string description() const override { return "a chunk lies outside the file"; }

 private:
  io::offset_t offset_;
  io::offset_t length_;
};

// An expanded file of an unknown version.
class BagfileLoadingError : public util::RuntimeError {
 public:
  std::string description() const override { return "compressed data of an unknown version"; }
};

}  // namespace input
