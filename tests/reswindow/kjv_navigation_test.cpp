// Navigation over the imported KJV excerpt, headless: to John 3:16 by its
// reference, a chapter on, back and forward again; what the engine's view
// draws after each move (against a text golden) and the place's title.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../kjvimport/kjv_window_services.h"
#include "../kjvimport/kjvimport_test_data.h"
#include "indexes/position/position_text.h"
#include "kjv_navigation_window.h"
#include "refs/system/bible_reference_data.h"
#include "support/golden_text.h"
#include "support/temp_home.h"

namespace kjv_navigation_test {
namespace {

namespace fs = std::filesystem;
using kjv_navigation_testing::KjvWindow;
using reswindow::JumpSender;
using vestamar::kjvimport::ResourceVariant;

class KjvNavigationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  vestamar::test::TempHome home_;
};

// A menu item choosing the unit by its tag.
JumpSender UnitItem(int tag) {
  JumpSender sender;
  sender.kind = JumpSender::Kind::kMenuItem;
  sender.tag = tag;
  return sender;
}

// The drawing against tests/data/reswindow/golden/<name>.txt, by the text
// goldens' rule (support/golden_text.h).
void ExpectMatchesTextGolden(const std::string& drawn, const std::string& name) {
  const fs::path path = fs::path(VESTAMAR_TEST_DATA_DIR) / "reswindow" / "golden" / (name + ".txt");
  EXPECT_EQ("", vestamar::test::GoldenTextMismatch(path, drawn));
}

TEST_F(KjvNavigationTest, ToJohn316ThenAChapterOnBackAndForward) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  vestamar::kjvimport::test::OpenedKjvWindow opened(file, ResourceVariant::kStock);
  KjvWindow kjv(*opened.resource);
  ASSERT_EQ("Genesis 1:1 (KJV)", kjv.navigator.getDescriptiveTitle());

  // What the jump command "jump|ref=bible.64.3.16" asks of the window.
  ASSERT_TRUE(kjv.navigator.goToReference("bible.64.3.16", "", ""));
  EXPECT_EQ("John 3:16 (KJV)", kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ("text John 3:16", kjv.host.box.calls.back());
  EXPECT_EQ("bible.64.3.16", kjv.host.currentReference);
  const std::string john316 = kjv.Drawn();
  ExpectMatchesTextGolden(john316, "kjv_navigation_john3_16");

  // Next by chapter, recorded in the history.
  kjv.navigator.setJumpSettings(UnitItem(reswindow::kBibleChapterUnitTag));
  kjv.navigator.performNext();
  const std::string chapterTitle = kjv.navigator.getDescriptiveTitle();
  // The excerpt holds Romans 8 after John 3.
  EXPECT_EQ("Romans 8:26 (KJV)", chapterTitle);
  // The jump itself records no entry: the first place became John 3:16.
  EXPECT_EQ((std::vector<std::string>{chapterTitle, "John 3:16 (KJV)"}), kjv.HistoryTitles());
  const std::string next = kjv.Drawn();
  ExpectMatchesTextGolden(next, "kjv_navigation_next_chapter");

  kjv.navigator.performBack();
  EXPECT_EQ("John 3:16 (KJV)", kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ(john316, kjv.Drawn());

  kjv.navigator.performForward();
  EXPECT_EQ(chapterTitle, kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ(next, kjv.Drawn());
  EXPECT_EQ(0u, kjv.navigator.history().current());
}

// The start of a chapter (where its contents entry leads) is its heading,
// which has no reference of its own: the reference box, the window's
// reference and its title name the first verse below it.
TEST_F(KjvNavigationTest, AChaptersHeadingIsNamedByItsFirstVerse) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  vestamar::kjvimport::test::OpenedKjvWindow opened(file, ResourceVariant::kStock);
  KjvWindow kjv(*opened.resource);
  ASSERT_TRUE(kjv.navigator.goToReference("bible.66.8.27", "", ""));
  const std::optional<std::string> verse = kjv.navigator.getPosition();
  ASSERT_TRUE(verse);
  const std::optional<HvrUtil::PositionFields> fields =
      HvrUtil::ParsePositionForms(kjv_navigation_testing::U(*verse).c_str());
  ASSERT_TRUE(fields);
  const std::u16string context = fields->context.value_or(std::u16string());
  const auto text = [&](std::uint32_t offset) {
    const std::u16string position = HvrUtil::FormatPositionText(fields->article, context, offset, 0);
    return navigation_testing::N(unicode::ustring(position.c_str()));
  };
  ASSERT_TRUE(kjv.host.resource->referencesAt(kjv_navigation_testing::U(text(0)), u"bible").empty());

  ASSERT_TRUE(kjv.navigator.goToPosition(text(0), ""));
  EXPECT_EQ("text Romans 8:26", kjv.host.box.calls.back());
  EXPECT_EQ("bible.66.8.26", kjv.host.currentReference);
  EXPECT_EQ("Romans 8:26 (KJV)", kjv.navigator.getDescriptiveTitle());
}

}  // namespace
}  // namespace kjv_navigation_test
