// The shipped Bible tools' predefined ranges, read with the program's data
// and parsed and rendered by the Bible data type of this program's data root
// (data_type_bridge_test.cpp installs it): every range reads as a whole
// range, and renders back to the books it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bridge/bible_tools.h"
#include "bridge/data_type_bridge.h"
#include "support/captured_log.h"

namespace bible_ranges_test {
namespace {

TEST(ShippedBibleRanges, ParseWithTheBibleDataTypeAndRenderBackToTheirBooks) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const bridge::VBibleTools tools(std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / ".." / ".." / "data",
                                  [] { return nullptr; });
  EXPECT_EQ(log.text(), "") << "the shipped file reads cleanly";
  const struct {
    const char* title;
    const char* reference;
    const char* rendered;
  } expected[] = {
      {"Old Testament", "bible.1-39", "Genesis-Malachi"},
      {"New Testament", "bible.61-87", "Matthew-Revelation"},
      {"Pentateuch", "bible.1-5", "Genesis-Deuteronomy"},
      {"Historical Books", "bible.6-17", "Joshua-Esther"},
      {"Wisdom and Poetry", "bible.18-22", "Job-Song of Solomon"},
      {"Major Prophets", "bible.23-27", "Isaiah-Daniel"},
      {"Minor Prophets", "bible.28-39", "Hosea-Malachi"},
      {"Gospels", "bible.61-64", "Matthew-John"},
      {"Acts", "bible.65", "Acts"},
      {"Pauline Epistles", "bible.66-78", "Romans-Philemon"},
      {"General Epistles", "bible.79-86", "Hebrews-Jude"},
      {"Revelation", "bible.87", "Revelation"},
  };
  const auto ranges = tools.bibleRanges();
  ASSERT_EQ(ranges.size(), std::size(expected));
  bridge::DataTypeManagerBridge manager;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    SCOPED_TRACE(ranges[i].title);
    EXPECT_EQ(ranges[i].title, expected[i].title);
    const bridge::ReferenceParse parsed = manager.parse("bible", ranges[i].reference, "en");
    EXPECT_EQ(parsed.score, 100) << ranges[i].reference;
    EXPECT_EQ(parsed.reference, expected[i].reference);
    EXPECT_EQ(manager.render(parsed.reference, "en", "long"), expected[i].rendered);
  }
}

}  // namespace
}  // namespace bible_ranges_test
