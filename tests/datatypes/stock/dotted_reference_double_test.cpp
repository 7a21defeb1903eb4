// The data type manager double that search index tests compare references
// with must relate Bible references and Strong's numbers exactly as the
// standard compare does, or those tests would check against the wrong order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datatypes/stock/standard_compare.h"
#include "support/data_type_manager_double.h"

namespace {

std::string DottedNarrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Points, chapters, books and ranges of each kind, in and across units.
const std::vector<std::u16string>& References() {
  static const std::vector<std::u16string> references = {
      // Bible: books, chapters, verses.
      u"bible.1", u"bible.2", u"bible.19", u"bible.40", u"bible.19.22", u"bible.19.23", u"bible.19.24",
      u"bible.40.1", u"bible.19.23.1", u"bible.19.23.4", u"bible.19.23.5", u"bible.19.23.6", u"bible.19.24.1",
      u"bible.40.1.1", u"bible.1.1.1",
      // Bible ranges: verses, across chapters and books, chapters, books,
      // one-unit ranges, ends at a higher level than the start.
      u"bible.19.23.1-19.23.5", u"bible.19.23.4-19.24.2", u"bible.19.23.5-19.23.6", u"bible.19.22-19.23",
      u"bible.19.23-19.23", u"bible.19.23.1-19.23.1", u"bible.1-39", u"bible.19-19", u"bible.19-40",
      u"bible.19.23.3-19.24", u"bible.19.23.3-20", u"bible.18.5-19.23.1", u"bible.19.1.1-19.150.6",
      // Strong's numbers and their ranges.
      u"strongs.1", u"strongs.5", u"strongs.7", u"strongs.10", u"strongs.12", u"strongs.123", u"strongs.8674",
      u"strongs.5-10", u"strongs.7-7", u"strongs.10-20", u"strongs.1-8674", u"strongs.11-12",
  };
  return references;
}

// Every pair, within one data type and across the two (which relate to
// nothing).
TEST(DottedReferenceDouble, RelatesAsTheStandardCompare) {
  DataTypeStockImpl::CQelDataTypeStandardCompare standard;
  vestamar::test::DataTypeManagerDouble manager;
  std::size_t compared = 0;
  for (const std::u16string& left : References()) {
    for (const std::u16string& right : References()) {
      std::uint32_t expected = 0xDEAD, answered = 0xDEAD;
      ASSERT_EQ(standard.Compare(left.c_str(), right.c_str(), 0xFFF, &expected), S_OK);
      ASSERT_EQ(manager.compare.Compare(left.c_str(), right.c_str(), 0xFFF, &answered), S_OK);
      EXPECT_EQ(answered, expected) << DottedNarrow(left) << " / " << DottedNarrow(right);
      ++compared;
    }
  }
  EXPECT_EQ(compared, References().size() * References().size());
}

// The double reads up to twelve levels in place and longer references
// another way; the two must agree with each other and with the standard
// compare, also for pairs of one of each.
TEST(DottedReferenceDouble, DeepReferencesRelateAsTheStandardCompare) {
  const std::u16string twelve = u"bible.1.2.3.4.5.6.7.8.9.10.11.12";
  const std::vector<std::u16string> references = {
      twelve, twelve + u".13", twelve + u".13.14", u"bible.1.2.3.4.5.6.7.8.9.10.11.13", u"bible.1.2.3",
      twelve + u"-1.2.3.4.5.6.7.8.9.10.11.12.14", twelve + u".1-1.2.3.4.5.6.7.8.9.10.11.13", u"bible.1.2-1.3",
      u"bible.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.20-1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.21"};
  DataTypeStockImpl::CQelDataTypeStandardCompare standard;
  vestamar::test::DataTypeManagerDouble manager;
  for (const std::u16string& left : references) {
    for (const std::u16string& right : references) {
      std::uint32_t expected = 0xDEAD, answered = 0xDEAD;
      ASSERT_EQ(standard.Compare(left.c_str(), right.c_str(), 0xFFF, &expected), S_OK);
      ASSERT_EQ(manager.compare.Compare(left.c_str(), right.c_str(), 0xFFF, &answered), S_OK);
      EXPECT_NE(expected, 0u) << DottedNarrow(left) << " / " << DottedNarrow(right);
      EXPECT_EQ(answered, expected) << DottedNarrow(left) << " / " << DottedNarrow(right);
    }
  }
}

// Two maps of the Bible are the Bible compare's business, not the standard
// compare's: the double relates them by their numbers (as under an identity
// map) and says the subtypes differ.
TEST(DottedReferenceDouble, MapsOfOneTypeRelateAcrossSubtypes) {
  DataTypeStockImpl::CQelDataTypeStandardCompare standard;
  const struct {
    const char16_t* left;
    const char16_t* right;
  } pairs[] = {{u"bible+kjv.1.1.3", u"bible.1.1"}, {u"bible.19.23", u"bible+lxx.19.23"}, {u"bible+kjv.2", u"bible.1-3"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(DottedNarrow(pair.left) + " / " + DottedNarrow(pair.right));
    const auto withoutMap = [](std::u16string_view text) { return u"bible" + std::u16string(text.substr(text.find(u'.'))); };
    std::uint32_t within = 0;
    ASSERT_EQ(standard.Compare(withoutMap(pair.left).c_str(), withoutMap(pair.right).c_str(), 0xFFF, &within), S_OK);
    ASSERT_NE(within, 0u);
    EXPECT_EQ(vestamar::test::CompareDottedReferences(pair.left, pair.right), within | dtCompareCrossSubtype);
  }
  EXPECT_EQ(vestamar::test::CompareDottedReferences(u"bible.1", u"strongs.1"), 0u);
  EXPECT_EQ(vestamar::test::CompareDottedReferences(u"bible+kjv.1", u"morph+kjv.1"), 0u);
}

}  // namespace
