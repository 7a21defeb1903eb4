/*
 * Paragraphs are built from specs that a fixture serialises and reads back, and the tests then
 * check the runs, header values, floats and copied attributes that come out. The later tests apply
 * a format change to a range of positions, whose end is exclusive, and look at how runs are split,
 * restyled, linked or hidden. Where line building matters, a recording device with a fixed width
 * per unit does the measuring, and the lines left by a change are compared with those of a full
 * new layout. Style, format and title tables live in the fixture, so it has to outlast the
 * paragraphs read through it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "core/log/log.h"
#include "files/io/exceptions.h"
#include "layout/format/markup_format.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"

namespace {

using layout_testing::ArticleFixture;
using layout_testing::RunStream;
using layout_testing::TextParagraph;
using layout_testing::TextRunRecord;
using vestamar::test::ParagraphSpec;

// Null and non-text runs give a marker string, so a wrong run type shows up as a failed
// comparison. The cast below it is valid only because the type was checked first.
std::u16string TextOf(const CRun* run) {
  if (run == nullptr || run->GetObjectType() != MFCObjectType::CharRun) return u"<not text>";
  const CLString& text = static_cast<const CCharRun*>(run)->GetText();
  std::u16string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(text.GetAt(i));
  return out;
}

// The texts of the paragraph's runs, the end run as "$", other runs as "#".
std::vector<std::u16string> Texts(const CPara& para) {
  std::vector<std::u16string> out;
  for (const auto& run : para.GetRuns()) {
    if (run->GetObjectType() == MFCObjectType::EndOfParagraphRun) {
      out.push_back(u"$");
    } else if (run->GetObjectType() == MFCObjectType::CharRun) {
      out.push_back(TextOf(run.get()));
    } else {
      out.push_back(u"#");
    }
  }
  return out;
}

// Every unit of text takes one position and the end run takes one more: 7 for "Blessed", 4 for "
// are" and 1 for the end give the length 12. The text top is also 12 here, but it comes from the
// spec and not from the runs.
TEST(ParaRecord, ReadsTheHeaderAndTheRuns) {
  ArticleFixture fixture;
  ParagraphSpec spec = TextParagraph({u"Blessed", u" are"});
  spec.textTop = 12;
  spec.spare = 0x0101;
  const auto para = fixture.ReadPara(spec);
  ASSERT_NE(nullptr, para);
  // Passes exactly when the type is Para, since the right side is 24 then and 0 otherwise.
  EXPECT_EQ(24, para->GetObjectType() == MFCObjectType::Para ? 24 : 0);
  EXPECT_EQ((std::vector<std::u16string>{u"Blessed", u" are", u"$"}), Texts(*para));
  EXPECT_EQ(12, para->m_nTextTop);
  EXPECT_EQ(12, para->m_nLength);
  EXPECT_EQ(12, para->m_nIndexLength);
  EXPECT_EQ(1, para->m_bHasLinks);
  EXPECT_EQ(fixture.styles.GetAt(0), para->GetStyle());
  EXPECT_EQ(100, para->GetZoom());
  EXPECT_EQ(1, para->m_bHangQuotes);
}

// Bit 0x0001 puts the float on the left and 0x0002 on the right; with both set the left wins. The
// float run is held apart from the run list, so the paragraph still reads as "text" and its end.
// Element 0 of the float array holds the width and element 1 the extent.
TEST(ParaRecord, Floats) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    bool left;
  };
  for (const Case& c :
       {Case{"left", 0x0001, true}, Case{"both bits: left", 0x0003, true}, Case{"right", 0x0002, false}}) {
    SCOPED_TRACE(c.name);
    ArticleFixture fixture;
    ParagraphSpec spec = TextParagraph({u"text"});
    spec.flags = c.flags;
    spec.floatRun = TextRunRecord(u"D");
    spec.floatWidth = 300;
    spec.floatExtent = 400;
    const auto para = fixture.ReadPara(spec);
    CRun* floatRun = c.left ? para->GetLeftFloat() : para->GetRightFloat();
    ASSERT_NE(nullptr, floatRun);
    EXPECT_EQ(nullptr, c.left ? para->GetRightFloat() : para->GetLeftFloat());
    EXPECT_EQ(u"D", TextOf(floatRun));
    EXPECT_EQ(300, c.left ? para->m_leftFloat[0] : para->m_rightFloat[0]);
    EXPECT_EQ(400, c.left ? para->m_leftFloat[1] : para->m_rightFloat[1]);
    EXPECT_EQ((std::vector<std::u16string>{u"text", u"$"}), Texts(*para));
  }
}

// A paragraph without text still has its end run, so its length is 1 and not 0.
TEST(ParaRecord, OnlyItsEnd) {
  ArticleFixture fixture;
  const auto para = fixture.ReadPara(TextParagraph({}));
  EXPECT_EQ(1, para->m_nLength);
  EXPECT_EQ((std::vector<std::u16string>{u"$"}), Texts(*para));
}

// A run flagged to merge is joined to the run before it while the paragraph is read. The length is
// 5 + 5 + 1 for the three texts plus 1 for the end, which is 12 whether the runs are joined or
// kept apart.
TEST(ParaRecord, RunsJoinedByTheMergeFlag) {
  ParagraphSpec spec;
  spec.runs = {TextRunRecord(u"Jesus"), TextRunRecord(u" wept", CRun::kMergeWithPrevious),
               TextRunRecord(u".", CRun::kMergeWithPrevious)};
  spec.length = 12;
  {
    SCOPED_TRACE("absorbed");
    ArticleFixture fixture;
    const auto para = fixture.ReadPara(spec);
    ASSERT_EQ((std::vector<std::u16string>{u"Jesus wept.", u"$"}), Texts(*para));
    EXPECT_EQ(CRun::kMerged, para->GetRun(0)->GetState());
  }
  {
    SCOPED_TRACE("kept apart");
    ArticleFixture fixture;
    // The option has to be set before ReadPara, because joining happens during the read.
    fixture.title.textOptions = 7 | CPara::kKeepMergedRunsApart;
    const auto para = fixture.ReadPara(spec);
    ASSERT_EQ((std::vector<std::u16string>{u"Jesus", u" wept", u".", u"$"}), Texts(*para));
    // Runs kept apart still show that they form a group: all three carry 0x0040, the first adds
    // 0x4000 and the last adds 0x8000, while a middle one has neither.
    EXPECT_EQ(0x4040, para->GetRun(0)->GetState());
    EXPECT_EQ(0x0040, para->GetRun(1)->GetState());
    EXPECT_EQ(0x8040, para->GetRun(2)->GetState());
  }
  {
    SCOPED_TRACE("first run of the paragraph has nothing to join");
    ArticleFixture fixture;
    ParagraphSpec alone;
    alone.runs = {TextRunRecord(u"a", CRun::kMergeWithPrevious)};
    const auto para = fixture.ReadPara(alone);
    EXPECT_EQ((std::vector<std::u16string>{u"a", u"$"}), Texts(*para));
    EXPECT_EQ(0, para->GetRun(0)->GetState());
  }
}

// A visible text run with the break flag becomes two runs: an empty one that owns the break and
// takes one position, then the text without the flag, in the same format. The length is therefore
// 1 for the break, 2 for "Lo", 1 for "x" and 1 for the end, or 5.
TEST(ParaRecord, BreakFlagRunIsSplit) {
  ArticleFixture fixture;
  ParagraphSpec spec;
  spec.runs = {TextRunRecord(u"Lo", CRun::kLineBreak), TextRunRecord(u"x", CRun::kLineBreak | CRun::kHidden)};
  spec.length = 5;
  const auto para = fixture.ReadPara(spec);
  ASSERT_EQ((std::vector<std::u16string>{u"", u"Lo", u"x", u"$"}), Texts(*para));
  EXPECT_TRUE(para->GetRun(0)->HasLineBreak());
  EXPECT_EQ(1, para->GetRun(0)->GetPositionCount());
  EXPECT_FALSE(para->GetRun(1)->HasLineBreak());
  EXPECT_EQ(2, para->GetRun(1)->GetPositionCount());
  EXPECT_EQ(static_cast<const CCharRun*>(para->GetRun(1))->GetFormat(),
            static_cast<const CCharRun*>(para->GetRun(0))->GetFormat());
  // A hidden run's flag is no break: it stays whole.
  EXPECT_EQ(CRun::kLineBreak | CRun::kHidden, para->GetRun(2)->GetFlags());
}

// The paragraph direction is combined with the state bits passed to ReadPara, here 0x0004, and
// neither replaces the other. It reaches the float run as well as the runs in the list.
TEST(ParaRecord, RightToLeftStyleMarksEveryRun) {
  ArticleFixture fixture;
  ParagraphSpec spec = TextParagraph({u"a", u"b"}, 1);
  spec.floatRun = TextRunRecord(u"F");
  const auto para = fixture.ReadPara(spec, 0x0004);
  // Stopping one short leaves the end run out of the check. Writing the test as i + 1 < count also
  // avoids the unsigned wrap that count - 1 would give on an empty list.
  for (std::size_t i = 0; i + 1 < para->GetRunCount(); ++i) {
    EXPECT_EQ(CRun::kRightToLeftParagraph | 0x0004, para->GetRun(i)->GetState()) << i;
  }
  EXPECT_EQ(CRun::kRightToLeftParagraph | 0x0004, para->GetLeftFloat()->GetState());
}

// The style index is signed, so it can miss the table at both ends: 9 lies past it and -1 before
// it. Both give the one shared default style, which is why its address can be compared.
TEST(ParaRecord, UnknownStyleFallsBackToTheDefaultStyle) {
  ArticleFixture fixture;
  for (const std::int16_t style : {std::int16_t{9}, std::int16_t{-1}}) {
    const auto para = fixture.ReadPara(TextParagraph({u"x"}, style));
    ASSERT_NE(nullptr, para->GetStyle());
    EXPECT_EQ(&GetDefaultParaStyle(), para->GetStyle());
  }
  // Without a style table too.
  RunStream data(vestamar::test::paragraphEntry(TextParagraph({u"x"})));
  // The title is null here too, so reading has to manage without title options.
  const auto para = CreatePara(data.file, nullptr, &fixture.formats, nullptr, nullptr, 0);
  EXPECT_EQ(&GetDefaultParaStyle(), para->GetStyle());
}

// The option turns off script hanging alone; quote hanging stays on.
TEST(ParaRecord, HangingFollowsTheTitleOptions) {
  ArticleFixture fixture;
  fixture.title.options = CPara::kNoHangingScripts;
  const auto para = fixture.ReadPara(TextParagraph({u"x"}));
  EXPECT_EQ(1, para->m_bHangQuotes);
  EXPECT_EQ(0, para->m_bHangScripts);
}

// Cuts the record at every length from no bytes to one short of the whole, so each read in it, the
// float's included, meets the end of the data at some point. Any missing byte has to surface as
// OverrunError and not as a partly filled paragraph.
TEST(ParaRecord, EveryTruncationFailsWithTheOverrunError) {
  ParagraphSpec spec = TextParagraph({u"abc", u"de"});
  spec.floatRun = TextRunRecord(u"F");
  const auto entry = vestamar::test::paragraphEntry(spec);
  for (std::size_t size = 0; size < entry.size(); ++size) {
    ArticleFixture fixture;
    RunStream data(std::vector<std::uint8_t>(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_THROW(CreatePara(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0), io::OverrunError)
        << size;
  }
}

// FindRun gives the position where a run starts, found by adding up the runs before it: 0, then 3
// after "abc", then 5 after "de". A run that is not in the list gives -1, which covers the float
// run and null.
TEST(Para, FindRunAndCopyAttributes) {
  ArticleFixture fixture;
  ParagraphSpec spec = TextParagraph({u"abc", u"de"}, 1);
  spec.floatRun = TextRunRecord(u"F");
  spec.floatWidth = 5;
  const auto para = fixture.ReadPara(spec);
  EXPECT_EQ(0, para->FindRun(para->GetRun(0)));
  EXPECT_EQ(3, para->FindRun(para->GetRun(1)));
  EXPECT_EQ(5, para->FindRun(para->GetRun(2)));
  EXPECT_EQ(-1, para->FindRun(para->GetLeftFloat()));
  EXPECT_EQ(-1, para->FindRun(nullptr));

  // These values are set after reading so that the copy can only get them from CopyAttributes. The
  // copy has a zoom of its own, 50, which must survive.
  para->SetZoom(200);
  para->m_nMinWidth = 33;
  para->m_bHasInterlinear = 1;
  CPara copy(nullptr);
  copy.SetZoom(50);
  copy.CopyAttributes(*para);
  EXPECT_EQ(para->GetStyle(), copy.GetStyle());
  EXPECT_EQ(&fixture.formats, copy.GetFormats());
  EXPECT_EQ(5, copy.m_leftFloat[0]);
  EXPECT_EQ(6, copy.m_nLength);
  EXPECT_EQ(33, copy.m_nMinWidth);
  EXPECT_EQ(1, copy.m_bHasInterlinear);
  EXPECT_EQ(50, copy.GetZoom());
  // The float's measurements are copied but its run is not, and neither are the runs in the list.
  // The copied length still says 6, so after CopyAttributes the length does not describe the runs
  // the copy holds.
  EXPECT_EQ(nullptr, copy.GetLeftFloat());
  EXPECT_EQ(0u, copy.GetRunCount());
}

// CalcRunWidths works the link mark out afresh from the runs, so a stored 1 drops to 0 when no run
// has links, and a run with its own hot spots sets it. No measuring context is needed for this.
TEST(Para, CalcRunWidthsGathersLinks) {
  ArticleFixture fixture;
  ParagraphSpec spec = TextParagraph({u"abc"});
  const auto plain = fixture.ReadPara(spec);
  plain->m_bHasLinks = 1;  // as a stored spare byte may say
  plain->CalcRunWidths(nullptr);
  EXPECT_EQ(0, plain->m_bHasLinks);

  spec.runs.push_back(TextRunRecord(u"link", CRun::kOwnHotSpots));
  const auto linked = fixture.ReadPara(spec);
  linked->CalcRunWidths(nullptr);
  EXPECT_EQ(1, linked->m_bHasLinks);
}

TEST(Para, PortStubsLogAndAnswerNeutralValues) {
  ArticleFixture fixture;
  const auto para = fixture.ReadPara(TextParagraph({u"x"}));
  // The capture must begin before the first call, since the line count at the end covers all that
  // was logged from here on.
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  std::uint8_t out = 0;
  EXPECT_EQ(0, para->FindMarginReferences(CPoint{1, 2}, nullptr, 0));
  EXPECT_EQ(0, para->ScanToPosition(1));
  EXPECT_EQ(-1, para->FindAnchor("a"));
  EXPECT_EQ(-1, para->FindValueBackward(1, 2, true));
  EXPECT_EQ(-1, para->FindValueForward(1, 2, false));
  EXPECT_EQ(-1, para->FindReference(nullptr, true, true));
  EXPECT_EQ(-1, para->FindValue(3));
  EXPECT_EQ(0, para->ScanToPositionB(1));
  EXPECT_EQ(0, para->TestRange(0, 1, &out));
  para->SetAtPosition(0, 1);
  para->VisitAll(0, 1, 2);
  EXPECT_EQ(0, para->QueryValue());
  para->NotifyAll(0, 1);
  EXPECT_EQ(-1, para->InsertAtIndex(nullptr, 0, 1));
  EXPECT_EQ(0, para->QueryFlag());  // not a stub: no line

  const std::string text = log.text();
  std::size_t lines = 0;
  // Searching on from at + 1 steps past the marker just counted, so each one is counted once.
  for (std::size_t at = text.find("***  PORT: "); at != std::string::npos; at = text.find("***  PORT: ", at + 1)) {
    ++lines;
    EXPECT_NE(std::string::npos, text.find("para.cpp:", at));
  }
  // One line for each of the fourteen calls above QueryFlag; a call added or taken away there
  // changes this number.
  EXPECT_EQ(14u, lines);
}

// ApplyFormat over a paragraph "abc" "defg" "hi" (positions 0-2, 3-6, 7-8).
struct FormatChangeFixture : ArticleFixture {
  FormatChangeFixture() {
    ParagraphSpec spec = TextParagraph({u"abc", u"defg", u"hi"});
    para = ReadPara(spec);
    change.setFlags = CFormat::kBold;
  }
  // The cast is valid only for text runs, so the index must not name the end run or an inserted
  // link run.
  CFormat* FormatOf(std::size_t i) const { return static_cast<CCharRun*>(para->GetRun(i))->GetFormat(); }
  // Declared in the derived struct, so it is destroyed before the tables of ArticleFixture that it
  // points to.
  std::unique_ptr<CPara> para;
  CFormatChange change;
};

// The recording backend as measuring context: every UTF-16 unit is
// `view.metrics.advance` wide.
struct MeasuringContext {
  // The order of these members matters. The installation takes the device, so the device must be
  // built first and destroyed last, and dc is taken from the view, which must exist by then.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1280, 480}};
  CDC* dc = VWndView::Install(view).cdc();

  // Both steps need the same width, with PrepareLayout first. The assertion leaves only this
  // function when it fails; the calling test goes on.
  void LayOut(CPara& para, std::int32_t width) {
    para.PrepareLayout(dc, width);
    ASSERT_TRUE(para.Layout(dc, width));
  }
};

// A paragraph list measures its paragraphs one after the other, and each
// measuring clears what every format of the title caches: lines built again
// for an earlier paragraph still stand on the ascent and descent its runs
// were measured with, not on zeros.
TEST(Para, LinesBuiltAfterLaterParagraphsWereMeasuredKeepTheirHeights) {
  ArticleFixture fixture;
  MeasuringContext context;
  const auto first = fixture.ReadPara(TextParagraph({u"In the beginning"}));
  ParagraphSpec other;
  other.runs = {TextRunRecord(u"was the Word", 0, 1)};
  other.length = 13;
  const auto second = fixture.ReadPara(other);
  context.LayOut(*first, 400);
  context.LayOut(*second, 400);
  ASSERT_EQ(1u, first->GetLines().GetCount());
  const std::int32_t ascent = first->GetLines().GetAt(0).m_nAscent;
  const std::int32_t height = first->m_nLayoutHeight;
  // Without this check, two zero ascents would compare equal below and hide the very loss that is
  // being tested.
  ASSERT_GT(ascent, 0);

  // Measures both paragraphs in list order, so the second pass over the formats comes after the
  // first paragraph was measured and before its lines are built again.
  first->CalcRunWidths(context.dc);
  second->CalcRunWidths(context.dc);
  context.LayOut(*first, 400);
  EXPECT_EQ(ascent, first->GetLines().GetAt(0).m_nAscent);
  EXPECT_EQ(height, first->m_nLayoutHeight);
}

// What drawing reads of a layout: each line's values, then each run's x.
std::vector<std::vector<std::int32_t>> LayoutRows(const CPara& para) {
  std::vector<std::vector<std::int32_t>> rows;
  const CLineList& lines = para.GetLines();
  for (std::size_t i = 0; i < lines.GetCount(); ++i) {
    const CLine& line = lines.GetAt(i);
    rows.push_back({line.m_nStart, line.m_nIndexStart, line.m_nCount, line.m_nIndexCount, line.m_nLeft, line.m_nRoom,
                    line.m_nLineHeight, line.GetBaseline()});
  }
  // The x values form one row with an entry per run, the end run included. A run split in two
  // therefore makes the rows differ even when the lines stay the same.
  std::vector<std::int32_t> xs;
  for (const auto& run : para.GetRuns()) xs.push_back(run->GetLayoutValue());
  rows.push_back(xs);
  rows.push_back({para.m_nLayoutHeight});
  return rows;
}

// The paragraph's lines are those a new layout of its runs builds.
void ExpectLinesMatchRuns(CPara& para, MeasuringContext& context) {
  const auto now = LayoutRows(para);
  const std::int32_t width = para.m_nLayoutWidth;
  ASSERT_GT(width, 0);
  context.LayOut(para, width);
  EXPECT_EQ(LayoutRows(para), now);
}

TEST(ParaApplyFormat, SplitsAtBothEnds) {
  FormatChangeFixture fixture;
  MeasuringContext context;
  context.LayOut(*fixture.para, 400);
  CFormat* plain = fixture.FormatOf(0);
  // Positions 4 and 5 are covered and 6 is not. "defg" starts at 3, so it is cut after "d" and
  // before "g", and only "ef" takes the new format.
  fixture.para->ApplyFormat(context.dc, 4, 6, fixture.change);
  // The split pieces keep their formats apart, so merging joins none of them.
  ASSERT_EQ((std::vector<std::u16string>{u"abc", u"d", u"ef", u"g", u"hi", u"$"}), Texts(*fixture.para));
  EXPECT_EQ(plain, fixture.FormatOf(0));
  EXPECT_EQ(plain, fixture.FormatOf(1));
  EXPECT_NE(plain, fixture.FormatOf(2));
  EXPECT_TRUE((fixture.FormatOf(2)->GetFlags() & CFormat::kBold) != 0);
  EXPECT_EQ(plain, fixture.FormatOf(3));
  EXPECT_EQ(plain, fixture.FormatOf(4));
  EXPECT_EQ(400, fixture.para->m_nLayoutWidth);
  ExpectLinesMatchRuns(*fixture.para, context);

  // Taking the bold off again.
  CFormatChange clear;
  clear.clearFlags = CFormat::kBold;
  // Run 2 now starts at 4 and ends at 6, so the range falls on run borders and the index 2 still
  // names the covered text.
  fixture.para->ApplyFormat(context.dc, 4, 6, clear);
  EXPECT_EQ(0u, fixture.FormatOf(2)->GetFlags() & CFormat::kBold);
  ExpectLinesMatchRuns(*fixture.para, context);
}

// A null context does not stop the splitting and restyling; it only leaves the paragraph without
// lines, which a layout width of 0 shows.
TEST(ParaApplyFormat, WithoutAContextTheNextLayoutBuildsTheLines) {
  FormatChangeFixture fixture;
  fixture.para->ApplyFormat(nullptr, 4, 6, fixture.change);
  EXPECT_EQ((std::vector<std::u16string>{u"abc", u"d", u"ef", u"g", u"hi", u"$"}), Texts(*fixture.para));
  EXPECT_EQ(0, fixture.para->m_nLayoutWidth);
}

TEST(ParaApplyFormat, RelaysOutUnlessDisplayOnly) {
  // "dddd" ends the only line with 7 units to spare; bold makes it 3 units
  // wider a letter, so it no longer fits.
  struct Case {
    const char* name;
    std::uint32_t displayOnly;
    std::size_t lines;
  };
  for (const Case& c : {Case{"a change that widens text rewraps", 0, 2},
                        Case{"a display-only change keeps the lines", 0x80000000u, 1}}) {
    SCOPED_TRACE(c.name);
    ArticleFixture fixture;
    std::unique_ptr<CPara> para = fixture.ReadPara(TextParagraph({u"aaaa bbbb cccc ", u"dddd"}));
    MeasuringContext context;
    // The 19 units at 7 each take 133 of the 140. With "dddd" at 10 each the line needs 15 * 7 + 4
    // * 10 = 145, which is over.
    context.LayOut(*para, 140);
    ASSERT_EQ(1u, para->GetLines().GetCount());
    const auto before = LayoutRows(*para);

    context.view.metrics.advance = 10;  // the bold face is wider
    CFormatChange change;
    // The display-only bit is put in the set word here; LinkTextAndDisplayOnly puts it in the
    // clear word, and it counts in either.
    change.setFlags = CFormat::kBold | c.displayOnly;
    para->ApplyFormat(context.dc, 15, 19, change);
    EXPECT_EQ((std::vector<std::u16string>{u"aaaa bbbb cccc ", u"dddd", u"$"}), Texts(*para));
    // The restyled run is measured again in both cases. What the display-only bit prevents is the
    // new layout, so the line count and the x values stay as they were although the width is now
    // 40.
    EXPECT_EQ(40, para->GetRun(1)->GetWidth());
    EXPECT_EQ(c.lines, para->GetLines().GetCount());
    if (c.displayOnly != 0) {
      EXPECT_EQ(before, LayoutRows(*para));
    } else {
      ExpectLinesMatchRuns(*para, context);
    }
  }
}

// The range 1 to 5 would end inside "defg", after "de". As that run belongs to a merged group it
// is not cut, and the whole of it is restyled, while "abc" is split at 1 as usual. The two
// restyled runs end up sharing one format object.
TEST(ParaApplyFormat, WholeRunsAndMergedGroups) {
  FormatChangeFixture fixture;
  fixture.para->GetRun(1)->SetState(CRun::kMerged);  // a group member is taken whole
  fixture.para->ApplyFormat(nullptr, 1, 5, fixture.change);
  ASSERT_EQ((std::vector<std::u16string>{u"a", u"bc", u"defg", u"hi", u"$"}), Texts(*fixture.para));
  EXPECT_EQ(fixture.FormatOf(1), fixture.FormatOf(2));
  EXPECT_NE(fixture.FormatOf(0), fixture.FormatOf(1));
  EXPECT_EQ(fixture.FormatOf(0), fixture.FormatOf(3));
}

// The range 3 to 7 covers "defg" exactly, so nothing is split, and the link run goes in just
// before it. That run is no text run, hence the "#" and the plain Run type, and FormatOf(1) must
// not be used on this paragraph.
TEST(ParaApplyFormat, LinkRunWithMarkup) {
  FormatChangeFixture fixture;
  fixture.change.markupFlags = CFormatChange::kInsertLinkRun | CFormatChange::kCarriesMarkup;
  MarkupAnnotation note;
  note.name = u"note";
  note.values[1] = 6;
  fixture.change.markup.annotations.insert(note);
  fixture.change.linkText = u"bible.Jn3.16";
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  fixture.para->ApplyFormat(nullptr, 3, 7, fixture.change);

  ASSERT_EQ((std::vector<std::u16string>{u"abc", u"#", u"defg", u"hi", u"$"}), Texts(*fixture.para));
  const CRun* link = fixture.para->GetRun(1);
  EXPECT_EQ(MFCObjectType::Run, link->GetObjectType());
  EXPECT_EQ(0x0880, link->GetState());
  // The run holds an index into the shared list of markup formats, so the markup is looked up
  // there and not compared directly.
  EXPECT_EQ(GetMarkupFormatList().Find(fixture.change.markup), link->GetMarkupIndex());
  ASSERT_EQ(1u, link->GetLinkSpans().size());
  EXPECT_EQ("bible.Jn3.16", link->GetLinkSpans()[0].text);
  // The covered run gains the markup too; no link text without bit 0x80000000.
  EXPECT_EQ(link->GetMarkupIndex(), fixture.para->GetRun(2)->GetMarkupIndex());
  EXPECT_TRUE(fixture.para->GetRun(2)->GetLinkSpans().empty());
  EXPECT_EQ(1, fixture.para->m_bDirtyA);
  EXPECT_EQ(0, fixture.para->m_bDirtyB);
  EXPECT_NE(std::string::npos, log.text().find("***  PORT: "));
}

// Border side 0x40 raises the first mark, 0x80 the second, and 0xC0 both. The last case has the
// same sides as the third but lacks bit 0x08 in the markup flags, and then neither mark is raised.
TEST(ParaApplyFormat, DirtyMarksFromBorders) {
  struct Case {
    std::uint32_t sides;
    std::uint8_t markupFlags;
    int dirtyA;
    int dirtyB;
  };
  for (const Case& c :
       {Case{0x40, 0x0A, 1, 0}, Case{0x80, 0x0A, 0, 1}, Case{0xC0, 0x0A, 1, 1}, Case{0xC0, 0x02, 0, 0}}) {
    FormatChangeFixture fixture;
    fixture.change.markupFlags = c.markupFlags;
    MarkupBorder border;
    border.sides = c.sides;
    fixture.change.markup.borders.insert(border);
    fixture.para->ApplyFormat(nullptr, 0, 3, fixture.change);
    EXPECT_EQ(c.dirtyA, fixture.para->m_bDirtyA) << c.sides << " " << int(c.markupFlags);
    EXPECT_EQ(c.dirtyB, fixture.para->m_bDirtyB) << c.sides << " " << int(c.markupFlags);
  }
}

TEST(ParaApplyFormat, LinkTextAndDisplayOnly) {
  FormatChangeFixture fixture;
  // A planted width: with a null context, a change that is not display-only leaves 0 here, so a
  // surviving 500 shows that the layout was left alone.
  fixture.para->m_nLayoutWidth = 500;
  fixture.change.clearFlags = 0x80000000;  // display-only
  fixture.change.linkFlags = CFormatChange::kGivesLinkText;
  fixture.change.linkText = u"http://x";
  CFormat* mappedTo = fixture.formats.GetAt(1);
  int mapped = 0;
  fixture.change.displayStyleMapping = [&](CFormat*) {
    ++mapped;
    return mappedTo;
  };
  fixture.para->ApplyFormat(nullptr, 0, 3, fixture.change);
  EXPECT_EQ(500, fixture.para->m_nLayoutWidth);  // not laid out again
  ASSERT_EQ(1u, fixture.para->GetRun(0)->GetLinkSpans().size());
  EXPECT_EQ("http://x", fixture.para->GetRun(0)->GetLinkSpans()[0].text);
  EXPECT_TRUE(fixture.para->GetRun(0)->HasLink());
  EXPECT_TRUE(fixture.para->GetRun(1)->GetLinkSpans().empty());
  // The mapping is asked once, for the one covered run, and the format it returns becomes that
  // run's format.
  EXPECT_EQ(1, mapped);
  EXPECT_EQ(mappedTo, fixture.FormatOf(0));

  // Bit 0x40 of the first word keeps the mapping out.
  FormatChangeFixture other;
  other.change.setFlags |= CFormatChange::kNoDisplayStyleMapping;
  other.change.displayStyleMapping = [&](CFormat*) {
    ++mapped;
    return mappedTo;
  };
  other.para->ApplyFormat(nullptr, 0, 3, other.change);
  // The counter is shared with the first half, so a value still at 1 means that the second change
  // never called its mapping.
  EXPECT_EQ(1, mapped);
}

// The range takes in the second run whole, so the indices do not shift and its format can be
// compared by address. Although the change also asks for bold, the run is only hidden, through its
// state.
TEST(ParaApplyFormat, LinkDatumHidesTheCoveredPart) {
  FormatChangeFixture fixture;
  fixture.change.linkData[0].present = true;
  CFormat* before = fixture.FormatOf(1);
  fixture.para->ApplyFormat(nullptr, 3, 7, fixture.change);
  EXPECT_TRUE(fixture.para->GetRun(1)->IsStateHidden());
  EXPECT_FALSE(fixture.para->GetRun(0)->IsStateHidden());
  // An empty datum with nothing logged skips the restyling.
  EXPECT_EQ(before, fixture.FormatOf(1));
}

}  // namespace
