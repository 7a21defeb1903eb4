// A body of two chapters, Psalm 119 and John 3, laid out as one paragraph
// list at 640 units on the recording backend: every position comes back
// from its point, and drawing from a paragraph in the middle gives the
// committed call list of tests/data/layout/golden (VESTAMAR_UPDATE_GOLDENS=1
// rewrites it; review the diff).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "kjv_article.h"
#include "kjv_layout.h"
#include "support/golden_text.h"

namespace para_list_kjv_test {

namespace fs = std::filesystem;

const fs::path kGoldenCalls = fs::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden" / "psalm119_john3_draw_640.calls.txt";

constexpr std::int32_t kWidth = 640;

std::vector<std::uint8_t> TwoChapterArticle() {
  const auto& text = layout_testing::Psalm119John3();
  vestamar::test::ArticleSpec article;
  vestamar::test::ParaListSpec body;
  for (const auto& [book, reference, chapter] :
       {std::tuple{"Ps", "Ps", 119}, std::tuple{"John", "John", 3}}) {
    for (const auto* verse : layout_testing::ChapterVerses(text, book, chapter)) {
      const vestamar::test::ParagraphSpec para = layout_testing::VerseParagraph(*verse, reference);
      body.entries.push_back(vestamar::test::paragraphEntry(para));
      body.totalLength += para.length;
    }
  }
  article.body = body;
  return vestamar::test::articleRecord(article);
}

struct TwoChapters : layout_testing::KjvLayout {
  TwoChapters() {
    fixture.Load(article, TwoChapterArticle(), 1);
    body = article.GetBodyParaList();
  }
  CParaList* body = nullptr;
};

TEST_F(TwoChapters, EveryPositionComesBackFromItsPoint) {
  ASSERT_EQ(176u + 36u, body->GetCount());
  ASSERT_TRUE(body->Layout(dc, kWidth, 0));
  std::int64_t sum = 0;
  for (const CPara* para : body->GetParas()) sum += para->m_nLength;
  ASSERT_EQ(sum - 1, body->m_nLength);
  for (CPara* first : {static_cast<CPara*>(nullptr), body->GetAt(150)}) {
    const std::int32_t from = first == nullptr ? 0 : body->GetParaStart(first, 0, false);
    for (std::int32_t p = from; p <= body->m_nLength; ++p) {
      std::int32_t height = 0;
      const CPoint point = body->PointFromPosition(dc, first, p, &height, true);
      bool atEnd = false;
      ASSERT_EQ(p, body->PositionFromPoint(dc, first, point.x, point.y, &atEnd))
          << "at (" << point.x << "," << point.y << ")" << (first != nullptr ? " from paragraph 150" : "");
    }
  }
  // Index positions of the verses map back and forth over the whole list.
  for (std::int32_t index = 0; index < body->m_nLength; index += 97) {
    ASSERT_EQ(index, body->NonIndexToIndex(body->IndexToNonIndex(index, false))) << index;
  }
}

TEST_F(TwoChapters, DrawingFromAMiddleParagraphMatchesTheCommittedCalls) {
  ASSERT_TRUE(body->Layout(dc, kWidth, 0));
  view.clearCalls();
  const CRect clip{0, 0, kWidth, 480};
  CPara* first = body->GetAt(170);  // Psalm 119:171, a few verses before John 3
  body->Draw(dc, 4, 1, first, 7, 0, &clip);
  std::string rows = "# Psalm 119 and John 3 at width 640, drawn from the 171st paragraph, skip 7\n";
  for (const std::string& call : view.calls()) rows += call + '\n';
  EXPECT_EQ("", vestamar::test::GoldenTextMismatch(kGoldenCalls, rows));
}

}  // namespace para_list_kjv_test
