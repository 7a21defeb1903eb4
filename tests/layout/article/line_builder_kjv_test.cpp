// The line builder over real verses: Psalm 119 and John 3 on the recording
// backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kjv_layout.h"
#include "layout/format/font_object.h"
#include "layout/format/log_font.h"
#include "layout/runs/char_run.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/runs/tab_run.h"
#include "layout/style/para_style.h"

namespace {

using KjvLines = layout_testing::KjvLayout;

// Lines cover the paragraph's positions once, in order, and each holds a run
// unless it is the only line.
void ExpectLinesCoverThePara(const CPara& para, std::int32_t width) {
  const CLineList& lines = para.GetLines();
  ASSERT_FALSE(lines.IsEmpty());
  // Both values are carried from line to line: a line must begin at the position and the run where
  // the one before it stopped, so a gap or an overlap shows up at the next line.
  std::int32_t start = 0;
  std::size_t firstRun = 0;
  for (std::size_t i = 0; i < lines.GetCount(); ++i) {
    const CLine& line = lines.GetAt(i);
    EXPECT_EQ(start, line.m_nStart) << "line " << i;
    EXPECT_EQ(firstRun, line.m_posFirstRun) << "line " << i;
    EXPECT_EQ(i + 1 == lines.GetCount(), line.m_bLast != 0);
    // Only a line of one overflowing run, or one whose spaces hang at its
    // end, may pass the width; no line but the first opens with a space.
    const std::size_t end = line.m_posEndRun != CLine::kNoRun ? line.m_posEndRun : para.GetRunCount();
    // The end run is one past the line's last run, hence end - 1. If that run is not text the cast
    // gives null, and the line does not count as hanging.
    const auto* last = end > 0 ? dynamic_cast<const CCharRun*>(para.GetRun(end - 1)) : nullptr;
    const bool hanging = last != nullptr && last->GetText().GetLength() > 0 &&
                         last->GetText().GetAt(last->GetText().GetLength() - 1) == u' ';
    // A line whose end is kNoRun is left out of this check. On the others, an end more than one
    // past the first run means that the line holds at least two runs.
    if (line.m_posEndRun != CLine::kNoRun && line.m_posEndRun > line.m_posFirstRun + 1 && !hanging) {
      EXPECT_LE(line.m_nUsed, width) << "line " << i;
    }
    const auto* first = line.m_posFirstRun < para.GetRunCount()
                            ? dynamic_cast<const CCharRun*>(para.GetRun(line.m_posFirstRun))
                            : nullptr;
    if (i > 0 && first != nullptr && first->GetText().GetLength() > 0) {
      EXPECT_NE(u' ', first->GetText().GetAt(0)) << "line " << i << " opens with a space";
    }
    start += line.m_nCount;
    // If a line before the last had kNoRun as its end, the next line's check of its first run
    // would fail.
    firstRun = line.m_posEndRun;
  }
  EXPECT_EQ(para.m_nLength, start);  // the length and the last line both count the end
}

TEST_F(KjvLines, Psalm119AtThreeWidths) {
  LoadPsalm();
  CParaList& body = *article.GetBodyParaList();
  ASSERT_EQ(176u, body.GetCount());
  // The widths grow and the paragraphs are the same ones each time, so the layouts at 640 and 1280
  // start from runs that a narrower layout may have split.
  for (const std::int32_t width : {320, 640, 1280}) {
    SCOPED_TRACE(width);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < body.GetCount(); ++i) {
      CPara& para = *body.GetAt(i);
      ASSERT_TRUE(LayOut(para, width)) << i;
      ExpectLinesCoverThePara(para, width);
      EXPECT_GT(para.m_nLayoutHeight, 0);
      lines += para.GetLines().GetCount();
    }
    EXPECT_GE(lines, body.GetCount());
    // More than 352 lines for 176 verses: the narrow width has to wrap the text, so a layout that
    // left each verse on one line would not pass.
    if (width == 320) {
      EXPECT_GT(lines, 2 * body.GetCount());
    }
  }
}

TEST_F(KjvLines, RelayoutMergesSplitRunsBack) {
  LoadPsalm();
  CPara& para = *article.GetBodyParaList()->GetAt(0);
  const std::size_t runs = para.GetRunCount();
  // So narrow a width makes lines end inside text runs, and the run count has to grow.
  ASSERT_TRUE(LayOut(para, 40));
  EXPECT_GT(para.GetRunCount(), runs);  // split where lines end
  std::vector<std::int32_t> starts;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) starts.push_back(para.GetLines().GetAt(i).m_nStart);
  // Pieces left over from an earlier layout could change where lines break. Going from 40 to 600
  // and back to 40 must therefore give the same line starts as the first time.
  ASSERT_TRUE(LayOut(para, 600));
  EXPECT_LT(para.GetLines().GetCount(), starts.size());
  ASSERT_TRUE(LayOut(para, 40));
  std::vector<std::int32_t> again;
  for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) again.push_back(para.GetLines().GetAt(i).m_nStart);
  EXPECT_EQ(starts, again);
  // With no width limit every split comes back together.
  para.MergeRuns(nullptr, 0);
  // Merging too little would leave pieces behind, and merging too much would join runs that were
  // separate in the record. Either way the count would differ from the one taken before the first
  // layout.
  EXPECT_EQ(runs, para.GetRunCount());
}

TEST_F(KjvLines, MergeLimitKeepsJoinedRunsBelowIt) {
  LoadPsalm();
  CPara& para = *article.GetBodyParaList()->GetAt(0);
  ASSERT_TRUE(LayOut(para, 40));
  const std::size_t split = para.GetRunCount();
  // With a device context, joining stops before a split run reaches the limit; with nullptr, as in
  // the test above, there is none. Some pieces at width 40 are short enough to join, so the run
  // count still has to drop.
  para.MergeRuns(dc, 0);  // 512 units
  for (const auto& run : para.GetRuns()) {
    if (run->GetObjectType() == MFCObjectType::CharRun && static_cast<const CCharRun&>(*run).IsSplit()) {
      EXPECT_LT(run->GetTotalWidth(), 512);
    }
  }
  EXPECT_LT(para.GetRunCount(), split);
}

TEST_F(KjvLines, EmptyParagraphIsOneLineOfTheHeightOfA) {
  CPara para(&fixture.formats);
  para.AddRun(-1, std::make_unique<CEndOfParagraphRun>(), true);
  // The end counts as a position even without text, so the one line has to cover exactly one.
  ASSERT_EQ(1, para.m_nLength);
  ASSERT_TRUE(LayOut(para, 300));
  ASSERT_EQ(1u, para.GetLines().GetCount());
  const CLine& line = para.GetLines().GetAt(0);
  EXPECT_EQ(1, line.m_nCount);
  EXPECT_GT(line.m_nLineHeight, 0);
  EXPECT_EQ(line.m_nLineHeight, para.m_nLayoutHeight);
}

TEST_F(KjvLines, John3LinesCoverEveryVerse) {
  // John 3 is cut at the words of Jesus as well as at the Strong's spans, which gives the builder
  // other run boundaries than the psalm.
  fixture.Load(article, layout_testing::John3Article(), 3);
  CParaList& body = *article.GetBodyParaList();
  for (std::size_t i = 0; i < body.GetCount(); ++i) {
    CPara& para = *body.GetAt(i);
    ASSERT_TRUE(LayOut(para, 640));
    ExpectLinesCoverThePara(para, 640);
  }
}

TEST_F(KjvLines, OpeningQuotesHangIntoTheMargin) {
  CFormat* format = fixture.formats.GetFormat(0);
  const std::u16string text = u"\u201C\u2018Behold";
  CPara para(&fixture.formats);
  para.AddRun(-1, std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()), format, 0, 0, 0), true);
  para.AddRun(0, std::make_unique<CEndOfParagraphRun>(), true);
  ASSERT_TRUE(LayOut(para, 300));
  // Expects the width of the first two characters, the double and the single opening quote. The
  // letter after them ends the hanging part.
  const std::int32_t quotes = format->GetTextExtent(dc, CLString(text.c_str()), 2).cx;
  ASSERT_GT(quotes, 0);
  EXPECT_EQ(quotes, para.GetHangingWidth(dc, 0, 1000));
  EXPECT_EQ(1, para.GetHangingWidth(dc, 0, 1));  // at most the room
  EXPECT_EQ(0, para.GetHangingWidth(dc, 0, 0));
  // Text cannot be measured without a device context, so the answer is 0.
  EXPECT_EQ(0, para.GetHangingWidth(nullptr, 0, 1000));
  // Clearing the flag takes effect at once, without a new layout.
  para.m_bHangQuotes = 0;
  EXPECT_EQ(0, para.GetHangingWidth(dc, 0, 1000));
}

// A paragraph of text runs in the fixture's format 0 under a style of its own.
class StyledPara : public CPara {
 public:
  StyledPara(CFormatList* formats, const std::vector<std::u16string>& texts) : CPara(formats) {
    // The style is a member of this object, so a test can change it without touching another
    // paragraph. It has to outlive each layout, which it does as part of the paragraph.
    m_pStyle = &style;
    // Runs and lengths go back to empty, so that the paragraph holds just what is added below.
    m_runs.clear();
    m_nLength = m_nIndexLength = 0;
    AddRun(-1, std::make_unique<CTabRun>(), true);  // not text: stepped over
    for (const std::u16string& text : texts) {
      // The first argument is the index of the run to insert after. That of the last run keeps the
      // texts in the order given, while the -1 above puts the tab first.
      AddRun(
          static_cast<std::ptrdiff_t>(GetRunCount()) - 1,
          std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()), formats->GetFormat(0), 0, 0, 0),
          true);
    }
    AddRun(static_cast<std::ptrdiff_t>(GetRunCount()) - 1, std::make_unique<CEndOfParagraphRun>(), true);
    // The lengths started from 0 above, so the end is counted here; otherwise the sum of the line
    // counts would be one more than the length.
    ++m_nLength;  // the end mark
    ++m_nIndexLength;
  }
  CParaStyle style;
};

// Answers "-" for a null run or one without text, so a wrong run fails the comparison with a
// readable value instead of a bad cast.
std::u16string RunText(const CRun* run) {
  if (run == nullptr || run->GetObjectType() != MFCObjectType::CharRun) return u"-";
  const CLString& text = static_cast<const CCharRun*>(run)->GetText();
  return std::u16string(static_cast<const char16_t*>(text.GetBuffer()), static_cast<std::size_t>(text.GetLength()));
}

TEST_F(KjvLines, DropCapHidesItsCharactersAndFloatsThemEnlarged) {
  struct Case {
    const char* name;
    std::uint16_t lines, chars;
    std::vector<std::u16string> texts;
    std::u16string capital;
    std::vector<std::u16string> runsAfter;  // text runs after the layout, hidden ones in brackets
  };
  const std::u16string verse = u" are the undefiled in the way, who walk in the law of the LORD.";
  // In the second case the four characters span two runs: "Bl" is hidden whole and "essed" is cut
  // after "es". The third asks for 200 characters where the text has 11, so the capital takes them
  // all and no visible text remains for the lines.
  const Case cases[] = {
      {"three lines, one character", 3, 1, {u"Blessed" + verse}, u"B", {u"[B]", u"lessed" + verse}},
      {"across two runs", 2, 4, {u"Bl", u"essed" + verse}, u"Bles", {u"[Bl]", u"[es]", u"sed" + verse}},
      {"more than the text", 3, 200, {u"Blessed", u" are"}, u"Blessed are", {u"[Blessed]", u"[ are]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyledPara para(&fixture.formats, c.texts);
    para.style.m_wDropCapLines = c.lines;
    para.style.m_wDropCapChars = c.chars;
    const std::int32_t length = para.m_nLength;
    ASSERT_TRUE(LayOut(para, 200));
    ExpectLinesCoverThePara(para, 200);

    std::vector<std::u16string> runs;
    // Without this the visible rest would still be cut at line ends and differ from runsAfter. A
    // hidden piece is not joined with the visible text it was cut from.
    para.MergeRuns(nullptr, 0);  // the splits of line ends
    for (const auto& run : para.GetRuns()) {
      if (run->GetObjectType() != MFCObjectType::CharRun) continue;
      runs.push_back(run->IsStateHidden() ? u"[" + RunText(run.get()) + u"]" : RunText(run.get()));
      if (run->IsStateHidden()) {
        // A hidden run takes no room on the line but keeps its positions in the paragraph.
        EXPECT_EQ(0, run->GetTotalWidth());
      }
    }
    EXPECT_EQ(c.runsAfter, runs);
    EXPECT_EQ(length, para.m_nLength);  // hidden, not removed

    // The float: the characters in capitals, sized to span the lines.
    const auto* capital = static_cast<const CCharRun*>(para.GetLeftFloat());
    ASSERT_NE(nullptr, capital);
    EXPECT_EQ(c.capital, RunText(capital));
    EXPECT_FALSE(capital->IsStateHidden());
    CFormat* base = fixture.formats.GetFormat(0);
    // The capital needs a format of its own, since enlarging format 0 would enlarge the other runs
    // that use it.
    ASSERT_NE(base, capital->GetFormat());
    EXPECT_NE(0u, capital->GetFormat()->GetFlags() & CFormat::kAllCaps);
    // The expected size is worked out from the base font. With cap 10, h 16, s 12 and three lines
    // it is (10 + 45 - 1) * 1.02 / 10 * 12 = 66.096, so 66. Font heights may be negative: for s =
    // -12 floor gives -67, and the comparison below therefore uses absolute values.
    const std::int64_t h = std::max(12, base->GetAscent(dc) + base->GetDescent(dc));
    const std::int64_t cap = base->GetCapHeight(dc);
    const std::int32_t s = base->GetFontObject()->GetFontRecord().height;
    const std::int32_t enlarged = capital->GetFormat()->GetFontObject()->GetFontRecord().height;
    EXPECT_EQ(static_cast<std::int32_t>(std::floor((cap + c.lines * (h - 1) - 1) * 1.02 / cap * s)), enlarged);
    EXPECT_GT(std::abs(enlarged), c.lines * std::abs(s));
    EXPECT_EQ(capital->GetTotalWidth(), para.m_leftFloat[0]);
    // The float takes the height of its lines plus one ascent: with h 16, ascent 12 and three
    // lines that is 60.
    EXPECT_EQ(c.lines * h + base->GetAscent(dc), para.m_leftFloat[1]);

    // Lines beside the float start past it.
    std::int32_t y = para.m_nTextTop;
    for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) {
      const CLine& line = para.GetLines().GetAt(i);
      // The top of a line decides, and a top exactly on the float's lower edge still counts as
      // beside it. With a float 60 high and lines of 16, the tops at 0, 16, 32 and 48 are moved
      // right and the one at 64 starts at 0.
      EXPECT_EQ(y - para.m_nTextTop <= para.m_leftFloat[1] ? para.m_leftFloat[0] : 0, line.m_nLeft) << "line " << i;
      y += line.GetFullHeight();
    }
    // The paragraph must enclose the float even where the text is shorter, as in the third case
    // with no visible text.
    EXPECT_GE(para.m_nLayoutHeight, para.m_nTextTop + para.m_leftFloat[1]);

    // Laying out again keeps the one capital and hides nothing more.
    const CRun* first = para.GetLeftFloat();
    ASSERT_TRUE(LayOut(para, 300));
    EXPECT_EQ(first, para.GetLeftFloat());
    std::size_t hidden = 0;
    for (const auto& run : para.GetRuns()) hidden += run->IsStateHidden() ? 1 : 0;
    // The entries of runsAfter are all hidden but the last, which counts only if it is in brackets
    // too. That gives 1, 2 and 2 for the three cases.
    EXPECT_EQ(c.runsAfter.size() - (c.runsAfter.back().front() == u'[' ? 0 : 1), hidden);
  }
}

TEST_F(KjvLines, NoDropCapWithoutBothCounts) {
  // A zero in either count turns the drop cap off, whatever the other one says.
  for (const auto& [lines, chars] : {std::pair<std::uint16_t, std::uint16_t>{0, 1}, {3, 0}}) {
    StyledPara para(&fixture.formats, {u"Blessed are the undefiled"});
    para.style.m_wDropCapLines = lines;
    para.style.m_wDropCapChars = chars;
    ASSERT_TRUE(LayOut(para, 200));
    EXPECT_EQ(nullptr, para.GetLeftFloat());
    EXPECT_EQ(0, para.m_leftFloat[0]);
    EXPECT_EQ(0, para.GetLines().GetAt(0).m_nLeft);
    for (const auto& run : para.GetRuns()) EXPECT_FALSE(run->IsStateHidden());
  }
}

// The paragraph holds just the tab and the end. The style asks for a capital, but there is no
// character to make it from, and the layout must still succeed.
TEST_F(KjvLines, DropCapOfAParagraphWithoutTextIsNone) {
  StyledPara para(&fixture.formats, {});
  para.style.m_wDropCapLines = 3;
  para.style.m_wDropCapChars = 1;
  ASSERT_TRUE(LayOut(para, 200));
  EXPECT_EQ(nullptr, para.GetLeftFloat());
  EXPECT_EQ(0, para.m_leftFloat[0]);
}

TEST_F(KjvLines, HangingFollowsTheTitlesTwoOptionBits) {
  // A superscript verse number, then a verse opening with a quotation mark.
  CFormat* superscript = fixture.formats.FindOrAdd(DefaultLogFont(), CFormat::kSuperscript, CFormat::kNoColor, 1033, 0,
                                                   0xFFFFFF, 0, true, 0, 0, 0);
  ASSERT_NE(nullptr, superscript);
  vestamar::test::ParagraphSpec verse;
  verse.runs.push_back(layout_testing::TextRunRecord(u"12", 0, static_cast<std::uint16_t>(superscript->GetIndex())));
  verse.runs.push_back(layout_testing::TextRunRecord(u"\u201CVerily, verily"));
  // Two characters of the number, fifteen of the text with its quotation mark, and one for the
  // end.
  verse.length = 2 + 15 + 1;
  CFormat* plain = fixture.formats.GetFormat(0);
  const std::int32_t number = superscript->GetTextExtent(dc, CLString(u"12"), -1).cx;
  const std::int32_t quote = plain->GetTextExtent(dc, CLString(u"\u201C"), 1).cx;
  ASSERT_GT(number, 0);
  ASSERT_GT(quote, 0);

  struct Case {
    const char* name;
    std::uint32_t options;
    std::int32_t hanging;
  };
  // The hanging part is measured from the start of the line and ends at the first character that
  // may not hang. With the quotes off, the number in front of them still hangs.
  const Case cases[] = {
      {"both hang", 0, number + quote},
      {"no quotes", CPara::kNoHangingQuotes, number},
      {"no scripts", CPara::kNoHangingScripts, 0},  // the number stops the quotes too
      {"neither", CPara::kNoHangingQuotes | CPara::kNoHangingScripts, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are set before the paragraph is read, and each case reads a new one, so that no
    // case sees the settings or the layout of the one before.
    fixture.title.options = c.options;
    auto para = fixture.ReadPara(verse);
    ASSERT_NE(nullptr, para);
    ASSERT_TRUE(LayOut(*para, 300));
    EXPECT_EQ(c.hanging, para->GetHangingWidth(dc, 0, 1000));
    ExpectLinesCoverThePara(*para, 300);
  }
}

}  // namespace
