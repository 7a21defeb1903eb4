// A stable merge sort that touches nothing outside its two buffers whatever
// its comparison answers. std::sort and std::stable_sort assume a strict weak
// order and may read out of bounds without one; comparisons that come from
// outside (data type relations) give no such promise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace QelUtil {

// Sorts [first, first + count) so that `before(a, b)` true puts a first;
// equal items keep their order. Bottom-up, ping-ponging with one buffer of
// `count` items: O(n log n) comparisons, every index checked by its loop.
template <class T, class Before>
void StableMergeSort(T* first, std::size_t count, Before before) {
  if (count < 2) return;
  std::vector<T> buffer(first, first + count);
  T* from = first;
  T* to = buffer.data();
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t left = 0; left < count; left += 2 * width) {
      const std::size_t middle = std::min(left + width, count);
      const std::size_t right = std::min(left + 2 * width, count);
      std::size_t i = left;
      std::size_t j = middle;
      std::size_t k = left;
      while (i < middle && j < right) {
        // Take the right item only when it strictly goes first: stability.
        if (before(from[j], from[i])) {
          to[k++] = from[j++];
        } else {
          to[k++] = from[i++];
        }
      }
      while (i < middle) to[k++] = from[i++];
      while (j < right) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + count, first);
}

}  // namespace QelUtil
