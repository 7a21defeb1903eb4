// The reading vocabulary of the binary readers: one value, an array whose
// count came from the file, a string stored behind a 16-bit length, a varint,
// and the guard that makes a read of several parts move nothing on failure.
//
//   const auto count = input::ReadValue<std::uint16_t>(file);
//   std::vector<std::uint16_t> table = input::ReadArray<std::uint16_t>(file, count);
//
// Every read keeps the contract of input::File: it never returns short, and a
// refused read throws io::OverrunError and leaves the position where it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "files/input/file.h"

namespace input {
namespace detail {

// Arrays are read in steps that start here and double, so that memory
// follows the bytes that really arrive: inside a decompressing file the bytes
// left are only what its header claims.
inline constexpr std::size_t kFirstStepBytes = 64 * 1024;

template <typename T>
void ReadItems(File& file, T* dest, std::size_t count) {
  static_assert(std::is_integral_v<T>, "read integers; convert enums after the read");
  if constexpr (sizeof(T) == 1) {
    file.readBytes(dest, count);
  } else if constexpr (sizeof(T) == 2) {
    file.readUInt16s(reinterpret_cast<std::uint16_t*>(dest), count);
  } else if constexpr (sizeof(T) == 4 && std::is_signed_v<T>) {
    file.readFourByteItems(reinterpret_cast<std::int32_t*>(dest), count);
  } else if constexpr (sizeof(T) == 4) {
    file.readUInt32s(reinterpret_cast<std::uint32_t*>(dest), count);
  } else {
    static_assert(sizeof(T) == 8, "values are 1, 2, 4 or 8 bytes wide");
    file.readUInt64s(reinterpret_cast<std::uint64_t*>(dest), count);
  }
}

}  // namespace detail

// Puts the file back where it stood when the guard was made, unless keep()
// was called: a read of several parts that fails part way then moves nothing.
// A guard never kept always puts the file back (a look ahead).
class PositionGuard {
 public:
  explicit PositionGuard(File& file) : file_(file), start_(file.position()) {}
  ~PositionGuard();
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

  io::offset_t start() const { return start_; }
  void keep() { kept_ = true; }

 private:
  File& file_;
  io::offset_t start_;
  bool kept_ = false;
};

// Throws io::OverrunError when `count` items of `itemBytes` bytes do not fit
// in the bytes left; counted in items, so the multiplication cannot wrap. For
// readers of records to call before they allocate room for `count` of them.
void CheckItemCount(const File& file, std::size_t count, std::size_t itemBytes);

// One little-endian integer or enum (read as its underlying type).
template <typename T>
T ReadValue(File& file) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(ReadValue<std::underlying_type_t<T>>(file));
  } else {
    T value{};
    detail::ReadItems(file, &value, 1);
    return value;
  }
}

// `count` integers. A count that does not fit in the bytes left is refused
// before anything is allocated.
template <typename T>
std::vector<T> ReadArray(File& file, std::size_t count) {
  CheckItemCount(file, count, sizeof(T));
  std::vector<T> items;
  // A decompressing file may fail part way; the read as a whole moves nothing.
  PositionGuard guard(file);
  while (items.size() < count) {
    const std::size_t done = items.size();
    const std::size_t step = std::min(count - done, std::max(done, detail::kFirstStepBytes / sizeof(T)));
    items.resize(done + step);
    detail::ReadItems(file, items.data() + done, step);
  }
  guard.keep();
  return items;
}

// Clears `text`, reads a 16-bit length n, then n bytes.
void ReadShortString(File& file, std::string& text);

// The varint of the index formats: 1 to 5 bytes of 7 value bits each, lowest
// group first, the high bit (0x80) set on every byte but the last; 300 is
// AC 02, 0xFFFFFFFF is FF FF FF FF 0F. Stores the value and returns the bytes
// it took. A file that ends inside it throws io::OverrunError; one longer
// than five bytes or above 0xFFFFFFFF returns 0, for the format's reader to
// refuse in its own words. Either way nothing moves and `value` is 0.
std::size_t ReadVarUInt32(File& file, std::uint32_t& value);

}  // namespace input
