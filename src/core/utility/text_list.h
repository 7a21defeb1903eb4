// The ordered, owned 16-bit texts behind the string-list component.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Utility {

// Each element is a NUL-terminated copy allocated with array new, or null
// where an attached text was null. Unsigned arithmetic throughout, as the
// list's interfaces count.
class TextList {
 public:
  using Text = std::unique_ptr<char16_t[]>;

  uint32_t size() const { return static_cast<uint32_t>(texts_.size()); }
  // The element at index (below size()); may be null.
  const char16_t* at(uint32_t index) const { return texts_[index].get(); }

  // Inserts a copy (null copies as empty): appended when index >= size(),
  // at the front when index <= 0, otherwise before the element at index.
  void Add(const char16_t* text, int32_t index);
  // Removes the element at index; an index outside the list changes nothing.
  void Remove(int32_t index);
  void Clear() { texts_.clear(); }

  // The position of the first non-null element equal to text unit by unit
  // (null text counts as empty); size() when there is none.
  uint32_t IndexOf(const char16_t* text) const;

  // Copies of up to count elements from start (start is cut to size()) into
  // a new array of pointers; null elements copy as empty texts. The receiver
  // frees every text and then the array; `returned` gets the number.
  char16_t** CopyRange(uint32_t start, uint32_t count, uint32_t& returned) const;

  // Replaces up to removeCount elements from start (cut to size()) by
  // insertCount copies of texts (null copies as empty). Either everything
  // happens or, on running out of memory, nothing.
  void Replace(uint32_t start, uint32_t removeCount, uint32_t insertCount,
               const char16_t* const* texts);
  // As Replace, but takes the texts over (they must come from array new)
  // and nulls the caller's entries, so the caller does not free them.
  void ReplaceAttach(uint32_t start, uint32_t removeCount, uint32_t insertCount, char16_t** texts);

 private:
  // Resizes the range [start, start + removed) to `inserted` empty slots and
  // answers its first index.
  uint32_t Splice(uint32_t start, uint32_t removeCount, uint32_t insertCount);

  std::vector<Text> texts_;
};

}  // namespace Utility
