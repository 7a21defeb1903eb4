// The reading vocabulary of the binary readers: one value, an array whose
// count came from the file, and a string stored behind a 16-bit length.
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
  const io::offset_t start = file.position();
  try {
    while (items.size() < count) {
      const std::size_t done = items.size();
      const std::size_t step = std::min(count - done, std::max(done, detail::kFirstStepBytes / sizeof(T)));
      items.resize(done + step);
      detail::ReadItems(file, items.data() + done, step);
    }
  } catch (...) {
    // A decompressing file may fail part way; the read as a whole moves nothing.
    file.seek(start);
    throw;
  }
  return items;
}

// Clears `text`, reads a 16-bit length n, then n bytes.
void ReadShortString(File& file, std::string& text);

}  // namespace input
