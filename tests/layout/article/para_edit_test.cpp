// Range deletion with and without keeping the cut runs; the edit operations
// that only leave their port notice.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "layout/runs/char_run.h"
#include "support/captured_log.h"

namespace {

using layout_testing::ArticleFixture;
using layout_testing::RecordingSink;
using layout_testing::TextParagraph;

// Builds small paragraphs through the article fixture, edits them and reads them back as a
// transcript with one bracketed piece for each run, such as B(ab), so a test sees both the text
// and where runs were split. The deletion tests compare that transcript, the length and the
// repaint value. The stub tests count port notices instead, so they open their log capture before
// the first edit call.
std::string PlainOf(CPara& para) {
  RecordingSink sink(CD_TEXT8);
  para.Copy(0, para.m_nLength, sink);
  return sink.transcript;
}

std::string PlainOfRuns(const std::vector<std::unique_ptr<CRun>>& runs) {
  RecordingSink sink(CD_TEXT8);
  for (const auto& run : runs) run->Copy(sink, 0, run->GetPositionCount());
  return sink.transcript;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ParaDeleteRange, WithoutKeepTheRunsLoseTheRange) {
  ArticleFixture f;
  const auto para = f.ReadPara(TextParagraph({u"abc", u"def", u"ghi"}));
  std::int32_t repaint = 0;
  // The ends come in reverse, 7 before 2, and must act as 2 to 7. Of ten positions, nine letters
  // and the end mark, five go: c, def and g.
  para->DeleteRange(nullptr, 7, 2, repaint, false, nullptr);
  EXPECT_EQ(para->m_nLength, 5);
  EXPECT_EQ(PlainOf(*para), "B(ab)B(hi)P(\r\n)");
  EXPECT_GE(repaint, 5);
}

TEST(ParaDeleteRange, KeepSplitsOffTheCutParts) {
  ArticleFixture f;
  const auto para = f.ReadPara(TextParagraph({u"abc", u"def", u"ghi"}));
  std::int32_t repaint = 0;
  std::vector<std::unique_ptr<CRun>> kept;
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Ends at 2 and 7 fall inside abc and ghi, so those two are split and only c and g are kept,
  // while def lies wholly inside the range and moves over unsplit.
  para->DeleteRange(nullptr, 2, 7, repaint, true, &kept);
  EXPECT_EQ(PlainOfRuns(kept), "B(c)B(def)B(g)");
  EXPECT_EQ(PlainOf(*para), "B(ab)B(hi)P(\r\n)");
  EXPECT_EQ(para->m_nLength, 5);
  // One notice for the run taken out whole.
  EXPECT_EQ(Count(log.text(), "***  PORT: "), 1u) << log.text();
}

TEST(ParaDeleteRange, EmptyRangeChangesNothing) {
  ArticleFixture f;
  const auto para = f.ReadPara(TextParagraph({u"abc"}));
  std::int32_t repaint = 0;
  // Equal ends select nothing, even inside a run: abc and its end mark still make four positions.
  para->DeleteRange(nullptr, 1, 1, repaint, false, nullptr);
  EXPECT_EQ(para->m_nLength, 4);
  EXPECT_EQ(repaint, 0);
}

TEST(ParaEditStubs, LogTheirPortLineAndAnswerZero) {
  ArticleFixture f;
  const auto para = f.ReadPara(TextParagraph({u"ab", u"cd", u"ef"}));
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Three text runs in the range: a notice for each after the first.
  EXPECT_EQ(para->FormatRange(0, 6, 1), 0);
  EXPECT_EQ(Count(log.text(), "***  PORT: "), 2u) << log.text();
  EXPECT_EQ(para->QueryEditAt(0), 0);
  EXPECT_EQ(para->EditQueryA(), 0);
  EXPECT_EQ(para->EditQueryB(), 0);
  para->EditAtPositionA(0, 1);
  para->EditAtPositionB(0, 1);
  para->EditAtPositionC(0, 1);
  para->RangeOperation(nullptr, 0, 1, 0, 0);  // not even a notice
  const std::string text = log.text();
  // The captured text accumulates: two notices from FormatRange, three from the queries and three
  // from the position edits make eight.
  EXPECT_EQ(Count(text, "***  PORT: "), 8u) << text;
  EXPECT_NE(text.find("para_edit.cpp:"), std::string::npos) << text;
}

TEST(ParaEditStubs, ListAsksTheParagraphHoldingThePosition) {
  ArticleFixture f;
  vestamar::test::ByteWriter w;
  vestamar::test::writeParaList(w, layout_testing::ListOf({TextParagraph({u"ab"}), TextParagraph({u"cd"})}));
  layout_testing::RunStream data(w.take());
  CParaList list(data.file, &f.formats, &f.styles, &f.title, nullptr, 0);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Each paragraph takes three positions, two letters and an end mark, so 4 falls in the second
  // one, which covers 3 to 5.
  EXPECT_EQ(list.QueryEditAt(4), 0);
  EXPECT_EQ(Count(log.text(), "***  PORT: "), 1u) << log.text();
  // Past the last paragraph nobody is asked.
  EXPECT_EQ(list.QueryEditAt(6), 0);
  EXPECT_EQ(Count(log.text(), "***  PORT: "), 1u) << log.text();
}

}  // namespace
