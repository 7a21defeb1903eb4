// The readable files of the engine: every resource, index and data file is
// read through this interface. Reads never return short: a read that would
// pass the end throws io::OverrunError, reads nothing and leaves the position
// where it was; a good read advances the position by exactly its bytes.
// Multi-byte values are copied as stored (little-endian) into host order.
//
// A file is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/util/bool_convertible.h"
#include "files/io/offset.h"

namespace input {

class File : public util::BoolConvertible<File, util::true_as_good<File>> {
 public:
  virtual ~File() = default;

  // Read n items (not bytes) into dest.
  virtual void readBytes(void* dest, std::size_t n);
  virtual void readUInt16s(std::uint16_t* dest, std::size_t n);
  virtual void readUInt32s(std::uint32_t* dest, std::size_t n);
  virtual void readUInt64s(std::uint64_t* dest, std::size_t n);
  virtual void readFourByteItems(std::int32_t* dest, std::size_t n);

  // Moves to target; the length itself is allowed (the file is then at its end).
  virtual void seek(io::offset_t target);
  // Moves n bytes forward.
  void skip(io::offset_t n);

  io::offset_t length() const { return length_; }
  io::offset_t position() const { return position_; }
  bool atEnd() const { return position_ == length_; }
  // Not empty and not at the end.
  bool good() const { return length_ != 0 && position_ != length_; }

 protected:
  File() = default;
  File(const File&) = default;
  File& operator=(const File&) = default;

  void setLength(io::offset_t length) { length_ = length; }
  void setPosition(io::offset_t position) { position_ = position; }

  // Copies `bytes` bytes from the current position into dest without moving
  // the position. Called only after the bounds were checked.
  virtual void rawRead(void* dest, io::offset_t bytes) = 0;

 private:
  void readItems(void* dest, std::size_t n, unsigned width);

  io::offset_t length_ = 0;
  io::offset_t position_ = 0;
};

}  // namespace input
