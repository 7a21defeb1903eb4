// The owner of handed-out element arrays frees every element's texts and
// range, then the array (the sanitizers' leak check sees the texts); a null
// array holds nothing whatever count came with it.
#include "core/interfaces/text_range_element_array.h"

#include <gtest/gtest.h>

#include "core/com/wide_str.h"

namespace {

class CountedRange final : public IUnknown {
 public:
  explicit CountedRange(int& alive) : alive_(alive) { ++alive_; }
  ~CountedRange() override { --alive_; }
  HRESULT QueryInterface(InterfaceId, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }

 private:
  int& alive_;
};

// What a reader hands out: `count` elements, the last without text, fields
// or range.
void HandOut(std::uint32_t count, int& alive, std::uint32_t* outCount, TextRangeElement** outElements) {
  *outCount = count;
  *outElements = new TextRangeElement[count];
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    (*outElements)[i].text = NewWideText("bible.43.3.16");
    (*outElements)[i].fields = NewWideText("WJ");
    (*outElements)[i].range = new CountedRange(alive);
  }
}

TEST(TextRangeElementArray, FreesEveryElementWhenRefilledAndWhenDestroyed) {
  int alive = 0;
  {
    TextRangeElementArray elements;
    HandOut(3, alive, elements.countSlot(), elements.elementsSlot());
    EXPECT_EQ(2, alive);
    ASSERT_EQ(3u, elements.size());
    EXPECT_EQ(u"bible.43.3.16", std::u16string_view(elements[0].text));
    EXPECT_EQ(nullptr, elements[2].range);
    // A second read into the same owner frees the first array first.
    HandOut(2, alive, elements.countSlot(), elements.elementsSlot());
    EXPECT_EQ(1, alive);
    EXPECT_EQ(2u, elements.size());
  }
  EXPECT_EQ(0, alive);
}

TEST(TextRangeElementArray, ANullArrayHoldsNothingWhateverItsCount) {
  TextRangeElementArray elements;
  *elements.elementsSlot() = nullptr;
  *elements.countSlot() = 5;
  EXPECT_EQ(0u, elements.size());
  EXPECT_EQ(elements.begin(), elements.end());
}

}  // namespace
