// The whole KJV through the importer's two readings of its export: they
// agree verse by verse, and the text has the shape of the KJV.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/osis_scan.h"
#include "kjvimport_test_data.h"
#include "real_kjv.h"

namespace vestamar::kjvimport {
namespace {

// A skip raised in SetUp keeps the test body from running, so neither test reads the export or its
// verses when the export gave a reason to skip.
class RealKjvText : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
  }
  static const std::string& Osis() { return test::RealKjvExport().osis; }
};

TEST_F(RealKjvText, ReaderAndPlainScanAgreeOnEveryVerse) {
  const BibleText& text = test::RealKjvVerses();
  std::size_t i = 0;
  std::size_t mismatches = 0;
  // ASSERT_LT leaves only this callback, not the test. A surplus scanned verse therefore fails
  // without indexing past the end, and the scan goes on.
  ScanOsisVerses(Osis(), [&](const ScannedVerse& scanned) {
    ASSERT_LT(i, text.verses.size());
    const Verse& verse = text.verses[i++];
    const bool same = scanned.osisId == verse.osisId && scanned.text == verse.text && scanned.strongs == verse.strongs;
    // Names the first five differing verses only; the count runs on, so the check after the scan
    // still gives the full number.
    if (!same && ++mismatches <= 5) ADD_FAILURE() << "verse " << verse.osisId << " differs";
  });
  // Catches a scan that stops early, which the bound inside the callback cannot see.
  EXPECT_EQ(i, text.verses.size());
  EXPECT_EQ(mismatches, 0u);
}

TEST_F(RealKjvText, HasTheShapeOfTheKjv) {
  const BibleText& text = test::RealKjvVerses();
  ASSERT_EQ(text.verses.size(), 31102u);
  std::set<int> bookNumbers;
  std::set<std::pair<int, int>> chapters;
  std::size_t john3 = 0;
  std::size_t strongs = 0;
  for (const Verse& verse : text.verses) {
    bookNumbers.insert(verse.book);
    chapters.insert({verse.book, verse.chapter});
    if (verse.book == 64 && verse.chapter == 3) ++john3;
    strongs += verse.strongs.size();
    EXPECT_FALSE(verse.text.empty()) << verse.osisId;
  }
  EXPECT_EQ(bookNumbers.size(), 66u);
  EXPECT_EQ(*bookNumbers.begin(), 1);
  // The 66 book numbers have gaps, since they run from 1 to 87; that is why John is book 64 above.
  EXPECT_EQ(*bookNumbers.rbegin(), 87);
  EXPECT_EQ(chapters.size(), 1189u);
  EXPECT_EQ(john3, 36u);
  EXPECT_GT(strongs, 300000u);
  EXPECT_EQ(text.verses.back().osisId, "Rev.22.21");
  EXPECT_NE(text.verses[25].text.find(u"Let us make man in our image"), std::u16string::npos) << "Gen.1.26";
}

}  // namespace
}  // namespace vestamar::kjvimport
