// A file over a block of memory, borrowed (util::op::Noop) or owned and made
// with array new (util::op::DeleteArray).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/util/op.h"
#include "files/input/file.h"
#include "files/io/exceptions.h"

namespace input {

template <typename Ownership>
class MemFile : public File {
 public:
  MemFile(const std::uint8_t* data, io::offset_t length) : data_(data) { setLength(length); }
  ~MemFile() override { Ownership()(data_); }

  // Only a file over borrowed memory can be copied.
  MemFile(const MemFile&) requires std::is_same_v<Ownership, util::op::Noop> = default;
  MemFile& operator=(const MemFile&) requires std::is_same_v<Ownership, util::op::Noop> = default;

  const std::uint8_t* data() const { return data_; }

 protected:
  void rawRead(void* dest, io::offset_t bytes) override {
    if (std::uint64_t{position()} + bytes > length())
      throw io::OverrunError(length(), position(), std::uint64_t{position()} + bytes);
    if (bytes != 0) std::memcpy(dest, data_ + position(), bytes);
  }

 private:
  const std::uint8_t* data_;
};

}  // namespace input
