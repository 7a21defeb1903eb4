// Word steps over a real title's articles (John 3 of the KJV cut, one
// article), alone and as the proximity windows use them.
#include "search/textquery/title_article_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../resource/textrange/kjv_chapter_title.h"
#include "search/textquery/proximity_windows.h"
#include "support/recorded_assertions.h"

namespace KardoRes::testing {
namespace {

using text_range_testing::KjvChapterTitle;
using text_range_testing::KjvCut;

// Both members are built per test: the cut chapter is kept beside the title made from it, so
// expected positions can be computed from the same verses the title holds.
class TitleArticleWords : public ::testing::Test {
 protected:
  TitleArticleWords() : chapter_(KjvCut("John", 3, "John")), made_({chapter_}) {}

  // The body's length: a paragraph per verse, its text and its end.
  int32_t BodyLength() const {
    // Summed from the verses instead of written as a number, so the expected article end follows
    // the cut when its text changes.
    int32_t length = 0;
    for (const auto& verse : chapter_.verses) {
      length += layout_testing::VerseParagraph(verse, chapter_.referenceBook).length;
    }
    return length;
  }

  // Declared before made_, whose initializer reads it; members are initialized in declaration
  // order.
  text_range_testing::KjvChapter chapter_;
  KjvChapterTitle made_;
};

TEST_F(TitleArticleWords, StepsByTheWordsOfTheArticle) {
  ASSERT_TRUE(made_.opened);
  ASSERT_EQ(chapter_.verses.front().text.substr(0, 33), u"There was a man of the Pharisees,");
  CTitleArticleWords words(made_.title());
  ASSERT_TRUE(words.LoadArticle(0));
  const int32_t end = BodyLength();
  struct Case {
    const char* where;
    int32_t pos;
    // A negative value means that the step back is not checked for this case.
    int32_t previous;
    int32_t next;
  };
  // "There was a man of the Pharisees," from 0: words at 0, 6, 10, 12, 16, 19.
  const Case cases[] = {
      {"inside the first word", 2, 0, 6}, {"at a word's start", 6, 0, 10},        {"inside a word", 7, 6, 10},
      {"between words", 11, 10, 12},      {"in the last word", end - 1, -1, end},
  };
  for (const Case& c : cases) {
    if (c.previous >= 0) {
      EXPECT_EQ(words.PreviousWordStart(c.pos), c.previous) << c.where;
    }
    EXPECT_EQ(words.NextWordStart(c.pos), c.next) << c.where;
  }
  // Only an upper bound is required here: a step back from 0 may give 0 or a negative position.
  EXPECT_LE(words.PreviousWordStart(0), 0) << "at the article's start";
  EXPECT_EQ(words.NextWordStart(end), end) << "at the article's end";
  EXPECT_LT(words.PreviousWordStart(end), end);
}

TEST_F(TitleArticleWords, WindowsOfManyStepsStopAtTheArticlesEnds) {
  // Records assertions raised during the steps, so that running far past both ends is shown to
  // raise none.
  vestamar::test::RecordedAssertions assertions;
  CTitleArticleWords words(made_.title());
  WordWindows windows(&words);
  windows.Load(0);
  const int32_t end = BodyLength();
  // Two starts back from 12 are 10 and 6; two starts on are 16 and 19.
  EXPECT_EQ(windows.Before(12, 2), 6);
  EXPECT_EQ(windows.After(12, 2), 19);
  EXPECT_EQ(windows.Before(12, 1000), 0);
  EXPECT_EQ(windows.After(12, 100000), end);
  EXPECT_TRUE(assertions.expressions().empty());
}

TEST_F(TitleArticleWords, AnArticleThatIsNotThereDoesNotLoad) {
  CTitleArticleWords words(made_.title());
  EXPECT_FALSE(words.LoadArticle(1));
  EXPECT_FALSE(words.LoadArticle(-1));
  // With both loads refused the position comes back unchanged.
  EXPECT_EQ(words.NextWordStart(5), 5) << "no article: no step";
  EXPECT_TRUE(words.LoadArticle(0)) << "and the title's own article loads after";
}

}  // namespace
}  // namespace KardoRes::testing
