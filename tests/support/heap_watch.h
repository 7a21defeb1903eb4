// Measures the heap while a watch is open: the most bytes live at once and the
// number of allocations, counted from the watch's start. The counts come from
// AddressSanitizer's allocation hooks; in a build without it nothing is
// counted, available() is false and tests that need a figure skip.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vestamar::test {

class HeapWatch {
 public:
  HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;
  ~HeapWatch();

  static bool available();

  // The most bytes live at once beyond those live at the start.
  std::uint64_t peakBytes() const;
  std::uint64_t allocations() const;
  // Bytes allocated since the start less bytes freed since then (blocks older
  // than the watch count when freed, so this can fall below 0): above 0 after
  // a call that should keep nothing means it leaked.
  std::int64_t liveBytes() const;
};

}  // namespace vestamar::test
