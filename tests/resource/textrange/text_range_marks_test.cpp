// Characters with their combining marks, over pointed Hebrew with accents
// (tests/data/hebrew: Genesis 1:1-3, a paragraph per verse in one article's
// body): the start of a unit walks back over the points and accents to
// their letter, its end forward past them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "core/unicode/utf8.h"
#include "refs/system/bible_reference_data.h"
#include "support/files.h"
#include "unit_title_fixture.h"

namespace text_range_testing {
namespace {

// The verses of the sample, one a line.
std::vector<std::u16string> PointedGenesis() {
  const std::string bytes = vestamar::test::readFileText(std::string(VESTAMAR_TEST_DATA_DIR) + "/hebrew/genesis1_1-3.txt");
  std::vector<std::u16string> verses;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const unicode::ustring verse = UTF8ToUString(bytes.data() + at, end - at);
    verses.emplace_back(verse.c_str());
    at = end + 1;
  }
  return verses;
}

// Hebrew points, accents and marks (general category Mn).
bool IsHebrewMark(char16_t unit) {
  return (unit >= 0x0591 && unit <= 0x05BD) || unit == 0x05BF || unit == 0x05C1 || unit == 0x05C2 ||
         unit == 0x05C4 || unit == 0x05C5 || unit == 0x05C7;
}

class MarkedCharacterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  void SetUp() override {
    ASSERT_EQ(verses_.size(), 3u);
    ASSERT_TRUE(title_.opened);
    // The body as linear positions: each verse, then its paragraph end.
    for (const std::u16string& verse : verses_) body_ += verse + u"\n";
  }

  std::int32_t Moved(std::int32_t at, std::int32_t kind, std::int32_t* lands) {
    auto range = title_.Range(resource_, at, at);
    std::int32_t moved = -1;
    EXPECT_EQ(range->Move(kTextRangeStart, u"character-marked", kind, 0, &moved), S_OK);
    *lands = range->GetStartPosition();
    return moved;
  }

  std::int32_t Code(std::int32_t at) {
    auto range = title_.Range(resource_, at, at);
    std::int32_t code = -1;
    EXPECT_EQ(range->GetPositionInfo(kTextRangeStart, u"character-marked", &code), S_OK);
    return code;
  }

  std::vector<std::u16string> verses_ = PointedGenesis();
  std::u16string body_;
  FakeTextRangeResource resource_;
  UnitTitle title_{UnitTitleSpec{{{{}, PointedGenesis()}}, {}, {}, 0, "", {}}};
};

TEST_F(MarkedCharacterTest, TheFirstWordsLettersAndMarks) {
  // בְּרֵאשִׁ֖ית: bet, dagesh, sheva, resh, tsere, alef, shin, shin dot,
  // hiriq, tipeha, yod, tav.
  ASSERT_EQ(verses_[0].substr(0, 12), u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA");
  struct Case {
    std::int32_t kind;
    std::int32_t from;
    std::int32_t lands;
  } const cases[] = {
      {kTextRangeMoveToUnitStart, 2, 0},  {kTextRangeMoveToUnitStart, 1, 0},  {kTextRangeMoveToUnitStart, 9, 6},
      {kTextRangeMoveToUnitStart, 3, 3},  {kTextRangeMoveToUnitEnd, 1, 3},    {kTextRangeMoveToUnitEnd, 7, 10},
      {kTextRangeMoveToUnitEnd, 6, 6},    {kTextRangeMoveToUnitEnd, 11, 11},
  };
  for (const Case& c : cases) {
    std::int32_t lands = -1;
    EXPECT_EQ(Moved(c.from, c.kind, &lands), 1) << c.kind << " from " << c.from;
    EXPECT_EQ(lands, c.lands) << c.kind << " from " << c.from;
  }
  EXPECT_EQ(Code(0), kTextRangeBetweenUnits);
  EXPECT_EQ(Code(1), kTextRangeInsideUnit);
  EXPECT_EQ(Code(9), kTextRangeInsideUnit);
  EXPECT_EQ(Code(12), kTextRangeBetweenUnits);  // the space
}

// Every position of the three verses: the start goes back to the last
// position that holds no mark, the end on to the next, and the position
// code says whether a mark stands there.
TEST_F(MarkedCharacterTest, EveryPositionOfTheSample) {
  const auto size = static_cast<std::int32_t>(body_.size());
  ASSERT_EQ(size, title_.End(0));
  for (std::int32_t at = 0; at < size; ++at) {
    std::int32_t start = at;
    while (start > 0 && IsHebrewMark(body_[static_cast<std::size_t>(start)])) --start;
    std::int32_t end = at;
    while (end < size && IsHebrewMark(body_[static_cast<std::size_t>(end)])) ++end;
    std::int32_t lands = -1;
    Moved(at, kTextRangeMoveToUnitStart, &lands);
    EXPECT_EQ(lands, start) << "unit start from " << at;
    Moved(at, kTextRangeMoveToUnitEnd, &lands);
    EXPECT_EQ(lands, end) << "unit end from " << at;
    EXPECT_EQ(Code(at), IsHebrewMark(body_[static_cast<std::size_t>(at)]) ? kTextRangeInsideUnit : kTextRangeBetweenUnits)
        << "at " << at;
  }
}

TEST_F(MarkedCharacterTest, ByCountMarksCountAsCharacters) {
  std::int32_t moved = 0;
  auto range = title_.Range(resource_, 0, 0);
  ASSERT_EQ(range->Move(kTextRangeStart, u"character-marked", kTextRangeMoveByCount, 3, &moved), S_OK);
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(range->GetStartPosition(), 3);
}

}  // namespace
}  // namespace text_range_testing
