// Ranges over the whole KJV made into a title through the importer
// (Debian's SWORD packages; skipped without them). Run as the CTest entry
// resource_real_kjv_tests, labelled "kjv".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../layout/title/title_fixture.h"
#include "fake_text_range_resource.h"
#include "kjv_range_title.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace real_kjv_text_range_test {
namespace {

using KardoRes::CKardoResourceTextRange;
using text_range_testing::KjvForRanges;

// The verses of one chapter, in order.
std::vector<const vestamar::kjvimport::Verse*> Chapter(const std::string& osisBook, int chapter) {
  std::vector<const vestamar::kjvimport::Verse*> verses;
  // The closing dot keeps chapter 1 from also taking chapters 10 to 19: "Gen.1." is no prefix of
  // "Gen.10.1". The pointers returned lead into the static KJV data, so they stay good for the
  // whole run.
  const std::string prefix = osisBook + "." + std::to_string(chapter) + ".";
  for (const auto& verse : KjvForRanges().verses.verses)
    if (verse.osisId.compare(0, prefix.size(), prefix) == 0) verses.push_back(&verse);
  return verses;
}

// Index positions of the body before verse `number` (from 1).
std::int32_t BodyOffsetOfVerse(const std::vector<const vestamar::kjvimport::Verse*>& verses, int number) {
  std::int32_t offset = 0;
  // Each verse is one body paragraph, and its end takes one position after the text. For verse 3
  // the sum is the lengths of verses 1 and 2 plus 2; for verse 1 it is 0.
  for (int i = 0; i + 1 < number; ++i) offset += static_cast<std::int32_t>(verses[i]->text.size() + 1);
  return offset;
}

class RealKjvTextRange : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so nothing below meets the
    // empty title and index that a failed import leaves.
    if (!KjvForRanges().skip.empty()) GTEST_SKIP() << KjvForRanges().skip;
    files = std::make_unique<title_testing::TitleFiles>(KjvForRanges().title, KjvForRanges().index);
    ASSERT_TRUE(files->object->Open());
    // The KJV as continuous text, one chapter flowing into the next.
    files->object->SetOptions(files->object->GetOptions() | CTitle::kContinuousText);
    range = std::make_unique<CKardoResourceTextRange>();
    range->Init(&resource, files->object.get());
  }
  // Loading makes the article the range's current one, which is how its header list is reached.
  // The article must have a header list, as the pointer is used unchecked.
  std::int32_t HeaderLength(std::uint32_t article) {
    EXPECT_TRUE(range->LoadArticle(article));
    return range->GetCurrentArticle()->GetHeaderParaList()->m_nIndexLength;
  }

  // Members go in reverse order, so the range, which was given pointers to both the resource and
  // the title, is destroyed before either.
  std::unique_ptr<title_testing::TitleFiles> files;
  text_range_testing::FakeTextRangeResource resource{u"HVR:KJV"};
  std::unique_ptr<CKardoResourceTextRange> range;
};

TEST_F(RealKjvTextRange, PlainTextCrossesParagraphsAndAChapter) {
  const auto genesis1 = Chapter("Gen", 1);
  const auto genesis2 = Chapter("Gen", 2);
  ASSERT_EQ(31u, genesis1.size());
  ASSERT_GE(genesis2.size(), 3u);
  const std::int32_t start = HeaderLength(0) + BodyOffsetOfVerse(genesis1, 30);
  // The first article's end is the second one's start, so the rest is counted from there: the
  // header of chapter 2, its verses 1 and 2 with their paragraph ends, then the text of verse 3
  // without its own end.
  const auto end = static_cast<std::int32_t>(KjvForRanges().ends[0]) + HeaderLength(1) +
                   BodyOffsetOfVerse(genesis2, 3) + static_cast<std::int32_t>(genesis2[2]->text.size());
  range->SetStart(start);
  range->SetEnd(end);
  EXPECT_EQ(0u, range->GetStart().m_nArticle);
  EXPECT_EQ(1u, range->GetEnd().m_nArticle);

  const unicode::ustring text = range->GetPlainText(range->GetStart(), range->GetEnd());
  // Only ends between verses of one chapter show as line breaks. The last verse of chapter 1 runs
  // straight into the heading "Gen 2", and the heading into verse 1. The terminating zero is part
  // of the returned string.
  const std::u16string expected = genesis1[29]->text + u"\n" + genesis1[30]->text + u"Gen 2" + genesis2[0]->text +
                                  u"\n" + genesis2[1]->text + u"\n" + genesis2[2]->text + u'\0';
  EXPECT_EQ(expected, std::u16string(text.begin(), text.end()));
}

TEST_F(RealKjvTextRange, EveryArticleIsFoundAtItsStartAndEnd) {
  const auto& ends = KjvForRanges().ends;
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t start = 0;
  for (std::size_t a = 0; a < ends.size(); ++a) {
    ASSERT_TRUE(range->FindArticle(start, article, offset));
    ASSERT_EQ(a, article);
    ASSERT_EQ(0, offset);
    // Ends are exclusive: the last position inside an article is its end less one, and the end
    // itself must already be found in the next article at offset 0, which the next turn checks.
    ASSERT_TRUE(range->FindArticle(static_cast<std::int32_t>(ends[a]) - 1, article, offset));
    ASSERT_EQ(a, article);
    start = static_cast<std::int32_t>(ends[a]);
  }
  EXPECT_EQ(static_cast<std::int32_t>(ends.back()), range->GetUpperBound().m_nLinear);
}

}  // namespace
}  // namespace real_kjv_text_range_test
