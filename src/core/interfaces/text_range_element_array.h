// The owner of a TextRangeElement array as GetElements hands it out: each
// element's text and field names (new[] arrays) and its range (an object
// deleted through IUnknown), then the array itself. The one place that rule
// is written; the maker of the array frees a half-built one through
// FreeElement too.
#pragma once

#include <cstdint>
#include <utility>

#include "core/interfaces/resource_text_range.h"

class TextRangeElementArray {
 public:
  TextRangeElementArray() = default;
  TextRangeElementArray(const TextRangeElementArray&) = delete;
  TextRangeElementArray& operator=(const TextRangeElementArray&) = delete;
  ~TextRangeElementArray() { reset(); }

  // The two out-parameters of GetElements:
  //   reader->GetElements(range, options, 0, owned.countSlot(), owned.elementsSlot());
  std::uint32_t* countSlot() noexcept { return &count_; }
  TextRangeElement** elementsSlot() noexcept {
    reset();
    return &elements_;
  }

  // No elements when the array is null, whatever count came with it.
  std::uint32_t size() const noexcept { return elements_ != nullptr ? count_ : 0; }
  TextRangeElement* data() const noexcept { return elements_; }
  TextRangeElement* begin() const noexcept { return elements_; }
  TextRangeElement* end() const noexcept { return elements_ + size(); }
  const TextRangeElement& operator[](std::uint32_t i) const noexcept { return elements_[i]; }

  void reset() noexcept {
    for (TextRangeElement& element : *this) FreeElement(element);
    delete[] std::exchange(elements_, nullptr);
    count_ = 0;
  }

  // Frees what one element holds and empties it.
  static void FreeElement(TextRangeElement& element) noexcept {
    delete[] element.text;
    delete[] element.fields;
    delete element.range;
    element = TextRangeElement{};
  }

 private:
  TextRangeElement* elements_ = nullptr;
  std::uint32_t count_ = 0;
};
