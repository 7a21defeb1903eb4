// The stored form of multilingual text, as indexes keep it.
//
// Little-endian, each optional part present only when its flag is set:
//
//   size      | flag | meaning
//   ----------+------+--------------------------------------------------------
//   2         | 2    | unit count (replaces the caller's count)
//   count × 2 |      | the units, run markers included
//   2         | 1    | a terminating unit, skipped
//
// Every byte read is counted in the answer.
#include <climits>
#include <vector>

#include "core/log/assertion.h"
#include "files/input/read_values.h"
#include "text/mlstring/mlstring.h"

int CMLString::Read(input::File& file, int count, unsigned flags) {
  int consumed = 0;
  if ((flags & kStoredCount) != 0) {
    count = input::ReadValue<std::uint16_t>(file);
    consumed += 2;
  }
  if (count < 0) count = 0;
  const bool terminated = (flags & kStoredTerminator) != 0;
  const std::uint64_t bytes = (static_cast<std::uint64_t>(count) + (terminated ? 1 : 0)) * 2;
  input::CheckItemCount(file, bytes, 1);
  VESTAMAR_ASSERT(bytes <= INT_MAX);
  // Read aside first, so that a failed read keeps the text.
  const std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(file, static_cast<std::size_t>(count));
  if (terminated) file.skip(2);
  const auto* first = reinterpret_cast<const char16_t*>(units.data());
  text_.assign(first, first + units.size());
  return consumed + static_cast<int>(bytes);
}

int CMLString::ReadFromMemory(const char16_t* src, int count, unsigned flags) {
  if (src == nullptr) {
    text_.clear();
    return 0;
  }
  int consumed = 0;
  if ((flags & kStoredCount) != 0) {
    count = src[0];
    ++src;
    consumed += 2;
  } else if (count < 0) {
    count = 0;
    while (src[count] != 0) ++count;
  }
  text_.assign(src, src + count);
  consumed += count * 2;
  if ((flags & kStoredTerminator) != 0) consumed += 2;
  return consumed;
}
