#include "library/neighbouring_tools.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/component.h"

namespace vestamar::test {
namespace {

TEST(CompareFontMapNames, OrdersByUnsignedUnits) {
  const struct {
    const char16_t* a;
    const char16_t* b;
    std::int32_t expected;
  } cases[] = {
      {u"Greek", u"Greek", 0},       {u"", u"", 0},          {u"", u"A", -1},
      {u"Greek", u"GreekX", -1},     {u"GreekX", u"Greek", 1}, {u"Z", u"a", -1},
      {u"a\u00E9", u"az", 1},        {u"a\u8000", u"a\u7FFF", 1}, {u"\uFFFF", u"\u0041", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareFontMapNames(c.a, c.b), c.expected);
}

// Answers the bits it is given for the next call, or fails without any.
class FakeCompare final : public Component<FakeCompare, IQelDataTypeCompare> {
 public:
  HRESULT Compare(const char16_t*, const char16_t*, std::uint32_t mask, std::uint32_t* relations) override {
    askedMask = mask;
    if (fail) return E_FAIL;
    *relations = answer;
    return S_OK;
  }
  std::uint32_t answer = 0;
  std::uint32_t askedMask = 0;
  bool fail = false;
};

TEST(OrderReferenceTexts, BeginningThenEndThenEquality) {
  const struct {
    std::uint32_t answer;
    bool fail;
    std::int32_t expected;
  } cases[] = {
      {dtCompareStartsBefore, false, -1},                       // begins earlier, whatever its end
      {dtCompareStartsEqual | dtCompareEndsBefore, false, -1},  // same beginning, ends earlier
      {dtCompareEqual | dtCompareStartsEqual, false, 0},
      {dtCompareStartsEqual, false, 1},                         // same beginning, later end
      {0, false, 1},                                            // begins later
      {0, true, 1},                                             // the compare fails
  };
  FakeCompare compare;
  const unicode::ustring left(u"Gen 1:1");
  const unicode::ustring right(u"Gen 1:2");
  for (const auto& c : cases) {
    compare.answer = c.answer;
    compare.fail = c.fail;
    EXPECT_EQ(OrderReferenceTexts(compare, left, right), c.expected) << c.answer;
    EXPECT_EQ(compare.askedMask, 0x2C1u);
  }
}

struct FakeIndexFile {
  void ReadString(unicode::ustring& text) {
    if (fail) throw std::runtime_error("read past the end");
    text = stored;
  }
  unicode::ustring stored;
  bool fail = false;
};

TEST(ReadIndexKey, ReplacesTheTargetOnlyWhenTheReadSucceeds) {
  PericopeIndexEntry entry;
  EXPECT_TRUE(entry.key.empty());
  EXPECT_EQ(entry.value, 0u);

  FakeIndexFile file;
  entry.key = u"old";
  ReadIndexKey(file, entry.key);
  EXPECT_TRUE(entry.key.empty()) << "a stored empty text";

  file.stored = u"Matt 5:1-12";
  ReadIndexKey(file, entry.key);
  EXPECT_EQ(entry.key, unicode::ustring(u"Matt 5:1-12"));

  file.fail = true;
  EXPECT_THROW(ReadIndexKey(file, entry.key), std::runtime_error);
  EXPECT_EQ(entry.key, unicode::ustring(u"Matt 5:1-12"));
}

}  // namespace
}  // namespace vestamar::test
