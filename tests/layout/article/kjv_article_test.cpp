/*
 * Checks that the article reader turns chapter records built from real verses back into matching
 * paragraphs. The records and the expected values come from the same parsed text, so in the psalm
 * test body paragraph i is compared with verse i. TextOfPara boils a paragraph down to its text
 * and its counts of linked runs and of runs spoken by Jesus. The John test also formats a loaded
 * verse in place and looks at its runs again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "kjv_article.h"
#include "layout/runs/mark_run.h"

namespace {

using layout_testing::ArticleFixture;

// The text of a paragraph's text runs, and how many of them carry a link.
struct ParaText {
  std::u16string text;
  int linked = 0;
  int wordsOfChrist = 0;
};

ParaText TextOfPara(const CPara& para) {
  ParaText out;
  for (const auto& run : para.GetRuns()) {
    // Skips the reference mark and whatever else is not text, so the result can be compared with
    // the bare verse.
    if (run->GetObjectType() != MFCObjectType::CharRun) continue;
    const CLString& text = static_cast<const CCharRun&>(*run).GetText();
    for (int i = 0; i < text.GetLength(); ++i) out.text.push_back(text.GetAt(i));
    if (run->HasLink()) ++out.linked;
    if ((run->GetFields() & layout_testing::kWordsOfChristBit) != 0) ++out.wordsOfChrist;
  }
  return out;
}

TEST(KjvArticle, Psalm119ReadsAParagraphPerVerse) {
  const auto verses = layout_testing::ChapterVerses(layout_testing::Psalm119John3(), "Ps", 119);
  ASSERT_EQ(176u, verses.size());
  ArticleFixture fixture;
  CArticle article;
  fixture.Load(article, layout_testing::Psalm119Article(), 119);
  // Bytes left over would point to a field read with the wrong size.
  EXPECT_EQ(layout_testing::Psalm119Article().size(), fixture.consumed);
  ASSERT_NE(nullptr, article.GetHeaderParaList());
  const CParaList& body = *article.GetBodyParaList();
  ASSERT_EQ(176u, body.GetCount());

  std::int32_t total = 0;
  for (std::size_t i = 0; i < verses.size(); ++i) {
    const CPara& para = *body.GetAt(i);
    const ParaText text = TextOfPara(para);
    ASSERT_EQ(verses[i]->text, text.text) << verses[i]->osisId;
    EXPECT_EQ(MFCObjectType::MarkRun, para.GetRun(0)->GetObjectType()) << verses[i]->osisId;
    // The end counts one and the reference mark nothing: a verse of 50 characters has length 51.
    EXPECT_EQ(static_cast<std::int32_t>(verses[i]->text.size()) + 1, para.m_nLength);
    EXPECT_GT(text.linked, 0) << verses[i]->osisId;
    total += para.m_nLength;
  }
  EXPECT_EQ(total, body.m_nLength);
}

TEST(KjvArticle, John3KeepsTheWordsOfChrist) {
  const auto verses = layout_testing::ChapterVerses(layout_testing::Psalm119John3(), "John", 3);
  ASSERT_EQ(36u, verses.size());
  ArticleFixture fixture;
  fixture.title.options = ITitle::kNoStaticFieldBits;  // field bits as stored
  CArticle article;
  fixture.Load(article, layout_testing::John3Article(), 3);
  const CParaList& body = *article.GetBodyParaList();
  ASSERT_EQ(36u, body.GetCount());
  // John 3:16 is spoken by Jesus in this export; 3:1 is narrative.
  EXPECT_GT(TextOfPara(*body.GetAt(15)).wordsOfChrist, 0);
  EXPECT_EQ(0, TextOfPara(*body.GetAt(0)).wordsOfChrist);

  // A format change over the whole of a real verse.
  CPara& verse = *body.GetAt(15);
  CFormatChange change;
  change.setFlags = CFormat::kBold;
  const std::u16string before = TextOfPara(verse).text;
  // The range stops short of the end's position, so it covers just the text.
  verse.ApplyFormat(nullptr, 0, verse.m_nLength - 1, change);
  EXPECT_EQ(before, TextOfPara(verse).text);
  for (const auto& run : verse.GetRuns()) {
    if (run->GetObjectType() != MFCObjectType::CharRun) continue;
    EXPECT_NE(0u, static_cast<const CCharRun&>(*run).GetFormat()->GetFlags() & CFormat::kBold);
  }
}

}  // namespace
