// Errors of the layered input files.
#pragma once

#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"

namespace input {

// A range read without a file beneath it.
class UnsetInputError : public io::Exception {};

// A range that does not lie inside the file beneath it.
class InvalidRangeError : public io::Exception {
 public:
  InvalidRangeError(io::offset_t offset, io::offset_t length) : offset_(offset), length_(length) {}

  io::offset_t offset() const { return offset_; }
  io::offset_t length() const { return length_; }

 private:
  io::offset_t offset_;
  io::offset_t length_;
};

// An expanded file of an unknown version.
class BagfileLoadingError : public util::RuntimeError {};

}  // namespace input
