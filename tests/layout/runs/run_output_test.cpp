// Positions, sizes, copies and hit tests of the base run and the small runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/base/copy_sink.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/runs/document_level_run.h"
#include "layout/runs/embedded_runs.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "layout/runs/run_visitor.h"
#include "layout/runs/tab_run.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/run_record_writer.h"

namespace run_output_test {

using layout_testing::RecordingSink;
using layout_testing::RunStream;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;

// A run of `length` positions.
class SizedRun : public CRun {
 public:
  // Gives a test any length it wants without a record to read; the run has no text of its own to
  // write.
  explicit SizedRun(std::int32_t length) : length_(length) {}
  std::int32_t GetLength() const override { return length_; }

 private:
  std::int32_t length_;
};

// Copies from `start` to the end into a fresh sink, so nothing from an earlier call is in the
// transcript. The title is null.
std::string CopyOf(CRun& run, std::uint32_t flags, std::int32_t start = 0) {
  RecordingSink sink(flags);
  run.Copy(sink, start, run.GetPositionCount() - start);
  return sink.transcript;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The stream and
// its bytes are gone on return; the run must therefore hold its own data.
std::unique_ptr<CRun> ReadOne(void (*write)(ByteWriter&)) {
  ByteWriter w;
  write(w);
  RunStream stream(w.take());
  // Keeps what is logged during reading off standard error.
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
  return stream.next();
}

TEST(RunPositions, CountsWidthsAndBaseAnswers) {
  SizedRun run(3);
  EXPECT_EQ(run.GetPositionCount(), 3);
  // The line break takes one position after the run's own: 3 + 1 = 4.
  run.SetFlags(CRun::kLineBreak);
  EXPECT_EQ(run.GetPositionCount(), 4);
  EXPECT_TRUE(run.HasLineBreak());
  // This state overrides both the length and the line break.
  run.SetState(CRun::kNoPositions);
  EXPECT_EQ(run.GetPositionCount(), 0);
  run.SetWidth(40);
  EXPECT_EQ(run.XToNearestPosition(nullptr, 39), 0);  // no positions: always 0
  // The state has to be cleared again, or the checks below would still see a run without
  // positions.
  run.SetState(0);

  // Half-way rules of the base.
  EXPECT_EQ(run.PositionToX(nullptr, 1), 0);
  // The base run knows just its two edges. Of 4 positions, 1 lies in the first half and gives x 0,
  // while 2 reaches the half and gives the full width of 40. In the other direction x 19 gives
  // position 0 and x 20 gives 4.
  EXPECT_EQ(run.PositionToX(nullptr, 2), 40);
  EXPECT_EQ(run.XToNearestPosition(nullptr, 19), 0);
  EXPECT_EQ(run.XToNearestPosition(nullptr, 20), 4);
  // `XToPosition` does not round to the nearer edge: 30 is past the middle of 40 and still gives
  // 0.
  EXPECT_EQ(run.XToPosition(nullptr, 30), 0);

  run.SetHeight(12);
  run.SetLeadWidth(3);
  run.SetTrailWidth(5);
  // Lead, own and trail widths add up: 3 + 40 + 5 = 48.
  EXPECT_EQ(run.GetTotalWidth(), 48);
  // The base run stands wholly on the baseline, so its ascent is its height and nothing hangs
  // below.
  EXPECT_EQ(run.GetAscent(), 12);
  EXPECT_EQ(run.GetDescent(), 0);
  // Measuring the base run resets the width and height that were set by hand.
  run.Measure(nullptr);
  EXPECT_EQ(run.GetWidth(), 0);
  EXPECT_EQ(run.GetHeight(), 0);
  EXPECT_EQ(run.BreakWithinWidth(nullptr, 10), nullptr);
  EXPECT_EQ(run.SplitAt(nullptr, 1), nullptr);
  EXPECT_TRUE(run.CanBreakBefore());
  EXPECT_TRUE(run.Draw(nullptr, 0, 0, 0, 0));
  EXPECT_EQ(run.GetMarkupIndex(), -1);
  // A run is not accepted as its own parent, which would otherwise make a walk up the parents
  // endless.
  run.SetParentRun(&run);
  EXPECT_EQ(run.GetParentRun(), nullptr);

  // Hidden by flag or by state: no width, no ascent, no line break reported.
  for (const auto& [flags, state] : {std::pair<std::uint16_t, std::uint16_t>{CRun::kHidden | CRun::kLineBreak, 0},
                                     {CRun::kLineBreak, CRun::kStateHidden}}) {
    run.SetFlags(flags);
    run.SetState(state);
    // Set again in each round because `Measure` cleared them; the zeros below then come from the
    // hiding and not from an unset size.
    run.SetWidth(40);
    run.SetHeight(12);
    EXPECT_TRUE(run.IsHidden());
    EXPECT_EQ(run.GetTotalWidth(), 0);
    EXPECT_EQ(run.GetAscent(), 0);
  }
  // Hiding suppresses the report of the line break but not its position: the count stays 3 + 1 =
  // 4, so the positions of later runs do not shift.
  run.SetFlags(CRun::kHidden | CRun::kLineBreak);
  EXPECT_FALSE(run.HasLineBreak());
  EXPECT_EQ(run.GetPositionCount(), 4);
}

TEST(RunPositions, IsCopiedBySinkFlagsFlagsAndState) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::uint16_t state;
    std::uint32_t sinkFlags;
    bool copied;
    bool forced;
  };
  // Forcing overcomes the hidden flag alone. A run hidden by its state, a hidable run in a sink
  // that skips flagged runs and an inserted run in a hint text sink stay out even when forced. The
  // last two are copied as soon as the sink lacks that flag.
  const Case cases[] = {
      {"plain run", 0, 0, CD_UNICODE, true, true},
      {"hidden by flag", CRun::kHidden, 0, CD_UNICODE, false, true},
      {"hidable, skipping flagged runs", CRun::kHidable, 0, CD_UNICODE | CD_SKIP_FLAGGED_RUNS, false, false},
      {"hidable, not skipping", CRun::kHidable, 0, CD_UNICODE, true, true},
      {"hidden by state", 0, CRun::kStateHidden, CD_UNICODE, false, false},
      {"inserted, hint text", 0, CRun::kInserted, CD_UNICODE | CD_HINT_TEXT, false, false},
      {"inserted, no hint text", 0, CRun::kInserted, CD_UNICODE, true, true},
      {"group start, hint text", 0, CRun::kGroupStart, CD_UNICODE | CD_HINT_TEXT, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRun run;
    run.SetFlags(c.flags);
    run.SetState(c.state);
    const RecordingSink sink(c.sinkFlags);
    EXPECT_EQ(run.IsCopied(sink, false), c.copied);
    EXPECT_EQ(run.IsCopied(sink, true), c.forced);
  }
}

TEST(RunCopy, LineBreakPerFormAtTheFirstPositionOnly) {
  struct Case {
    std::uint32_t flags;
    const char* written;
  };
  // A sink with both the HTML and the rich text flag gets the HTML form, although rich text alone
  // gets a space. The 8-bit forms go through `WriteBytes`, the others through `WriteText`, and a
  // references sink gets nothing.
  const Case cases[] = {
      {CD_TEXT8, "B(\r\v)"},
      {CD_RTF, "B(\\line )"},
      {CD_HTML, "T(<br />)"},
      {CD_HTML_UNICODE | CD_RICH_TEXT, "T(<br />)"},
      {CD_UNICODE, "T( )"},
      {CD_UNICODE_LANG, "T( )"},
      {CD_RICH_TEXT, "T( )"},
      {CD_LANGUAGE_RUNS, "T( )"},
      {CD_REFS, ""},
  };
  // The sized run writes no text, so whatever appears in the transcript is the line break.
  SizedRun run(2);
  run.SetFlags(CRun::kLineBreak);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(CopyOf(run, c.flags), c.written);
    // The break belongs to position 0; a copy from position 1 has already passed it.
    EXPECT_EQ(CopyOf(run, c.flags, 1), "");
  }
  SizedRun plain(2);
  EXPECT_EQ(CopyOf(plain, CD_RTF), "");
  // The hidden flag keeps the line break out of the copy as well.
  run.SetFlags(CRun::kLineBreak | CRun::kHidden);
  EXPECT_EQ(CopyOf(run, CD_RTF), "");
}

TEST(RunCopy, TabsAndSpecialRunsPerForm) {
  struct Case {
    std::uint32_t flags;
    const char* tab;
    const char* special;
  };
  const Case cases[] = {
      {CD_TEXT8, "B(\t)", "B( )"},
      {CD_RTF, "B(\\tab )", "B(\\tab )"},
      {CD_UNICODE, "T( )", "T( )"},
      {CD_UNICODE_LANG, "T( )", "T( )"},
      {CD_LANGUAGE_RUNS, "T( )", "T( )"},
      {CD_HTML, "T(&#160;&#160;&#160;&#160;&#160;)", "T(&#160;&#160;&#160;&#160;&#160;)"},
      {CD_HTML_UNICODE, "T(&#160;&#160;&#160;&#160;&#160;)", "T(&#160;&#160;&#160;&#160;&#160;)"},
      {CD_REFS, "", ""},
  };
  CTabRun tab;
  // The two special runs differ in their value and flags. This one has a position of its own,
  // while the next has none and counts 1 through its line break.
  const auto flush = ReadOne([](ByteWriter& w) { vestamar::test::writeSpecialRun(w, 0, 0x0101); });
  const auto empty = ReadOne([](ByteWriter& w) { vestamar::test::writeSpecialRun(w, CRun::kLineBreak, 0x0100); });
  // Fatal checks, since the loop below dereferences both runs.
  ASSERT_NE(flush, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(flush->GetPositionCount(), 1);
  EXPECT_EQ(empty->GetPositionCount(), 1);  // the line break alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(CopyOf(tab, c.flags), c.tab);
    EXPECT_EQ(CopyOf(*flush, c.flags), c.special);
  }
  // A special run of value 0 writes only its line break.
  EXPECT_EQ(CopyOf(*empty, CD_RTF), "B(\\line )");
  EXPECT_EQ(CopyOf(*empty, CD_TEXT8), "B(\r\v)");
  // A tab with a line break: the break, then the tab; from its second
  // position only the tab.
  tab.SetFlags(CRun::kLineBreak);
  EXPECT_EQ(CopyOf(tab, CD_RTF), "B(\\line )B(\\tab )");
  EXPECT_EQ(CopyOf(tab, CD_RTF, 1), "B(\\tab )");
  // `SetFlags` replaces the whole flag word, so the line break set above is gone too.
  tab.SetFlags(CRun::kHidden);
  EXPECT_EQ(CopyOf(tab, CD_RTF), "");
}

TEST(RunCopy, ParagraphEnds) {
  struct Case {
    std::uint32_t flags;
    const char* notLast;
    const char* last;
  };
  // An exact copy writes "\n" instead of "\r\n" and leaves out the end of the last paragraph, so
  // no line end trails the text. RTF writes its paragraph mark in both places, and the HTML forms
  // write nothing here.
  const Case cases[] = {
      {CD_RTF, "P(\\par \r\n)", "P(\\par \r\n)"},
      {CD_RTF | CD_EXACT, "P(\\par \r\n)", "P(\\par \r\n)"},
      {CD_TEXT8 | CD_EXACT, "P(\n)", ""},
      {CD_UNICODE | CD_EXACT, "Q(\n)", ""},
      {CD_UNICODE_LANG | CD_EXACT, "Q(\n)", ""},
      {CD_HTML | CD_EXACT, "", ""},
      {CD_TEXT8, "P(\r\n)", "P(\r\n)"},
      {CD_LANGUAGE_RUNS, "Q( )", "Q( )"},
      {CD_UNICODE, "Q(\r\n)", "Q(\r\n)"},
      {CD_UNICODE_LANG, "Q(\r\n)", "Q(\r\n)"},
      {CD_HTML, "", ""},
  };
  CEndOfParagraphRun end;
  // The run has no positions, yet its copy at start 0 with a count of 0 must still write the
  // break. A zero count therefore cannot be taken to mean that there is nothing to copy.
  EXPECT_EQ(end.GetLength(), 0);
  EXPECT_EQ(end.GetPositionCount(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    end.SetLastParagraph(false);
    EXPECT_EQ(CopyOf(end, c.flags), c.notLast);
    // With no positions the helper passes a count of -1 here; the start beyond 0 is enough to
    // suppress the break.
    EXPECT_EQ(CopyOf(end, c.flags, 1), "");
    end.SetLastParagraph(true);
    EXPECT_EQ(CopyOf(end, c.flags), c.last);
  }
  // Forced: a hidden paragraph end still ends its paragraph.
  end.SetLastParagraph(false);
  end.SetFlags(CRun::kHidden);
  EXPECT_EQ(CopyOf(end, CD_TEXT8), "P(\r\n)");
}

TEST(RunHitTest, OwnHotSpotsThenTheSharedLinkHotSpot) {
  class PictureRun : public CRun {
   public:
    // Its own spot covers x below 10 at any height, so 5 is a hit and 50 a miss.
    CHotSpot* HitTestHotSpot(std::int32_t x, std::int32_t) override { return x < 10 ? &own : nullptr; }
    CHotSpot own;
  };
  const CRect rect{1, 2, 30, 40};
  // `HitTest` is static, so a null run is a valid argument and gives no hot spot.
  EXPECT_EQ(CRun::HitTest(nullptr, 0, 0, rect), nullptr);

  CRun plain;
  EXPECT_EQ(CRun::HitTest(&plain, 0, 0, rect), nullptr);

  CRun link;
  link.SetLink("bible.1.1.1");
  // The result is one object used again for later link hits, as the second half of the test shows.
  // A caller must read its run and rectangle before the next hit test changes them.
  CHotSpot* shared = CRun::HitTest(&link, 5, 5, rect);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetRect(), rect);
  EXPECT_EQ(shared->GetRun(), &link);
  EXPECT_EQ(shared->GetFurtherValue(0), -1);

  PictureRun picture;
  // The link flag alone is enough for the shared hot spot; no link text is set on the picture.
  picture.SetFlags(CRun::kOwnHotSpots | CRun::kLink);
  EXPECT_EQ(CRun::HitTest(&picture, 5, 5, rect), &picture.own);
  // Outside its own hot spots a linked picture gives the shared one, moved
  // to this run and rectangle.
  const CRect other{7, 8, 9, 10};
  EXPECT_EQ(CRun::HitTest(&picture, 50, 5, other), shared);
  EXPECT_EQ(shared->GetRun(), &picture);
  EXPECT_EQ(shared->GetRect(), other);
  // Without the link flag a miss of the run's own spots gives null.
  picture.SetFlags(CRun::kOwnHotSpots);
  EXPECT_EQ(CRun::HitTest(&picture, 50, 5, other), nullptr);
}

TEST(RunVisit, AcceptHandsTheRunToTheVisitor) {
  class Recorder : public HvrUtil::IRunVisitor {
   public:
    // The three numbers are summed, so 1, 2 and 3 must arrive as 6; the sum does not tell in which
    // order they came.
    bool VisitRun(CRun* run, std::int32_t start, std::int32_t end, std::int32_t offset) override {
      seen = run;
      sum = start + end + offset;
      return answer;
    }
    CRun* seen = nullptr;
    std::int32_t sum = 0;
    bool answer = false;
  };
  Recorder recorder;
  CTabRun tab;
  // `Accept` returns the visitor's own answer, so both false and true are tried.
  EXPECT_FALSE(tab.Accept(recorder, 1, 2, 3));
  EXPECT_EQ(recorder.seen, &tab);
  EXPECT_EQ(recorder.sum, 6);
  recorder.answer = true;
  EXPECT_TRUE(tab.Accept(recorder, 0, 0, 0));
}

class DrawnRunTest : public ::testing::Test {
 protected:
  // The order of these members matters: the installation refers to the device and `dc` comes from
  // the view, so each must be built after the one it uses. Destruction runs the other way round.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 400, 300}};
  CDC* dc = VWndView::Install(view).cdc();
};

TEST_F(DrawnRunTest, MetafileRunsMeasureTwipsAndDrawTheUnsupportedMediaBox) {
  const auto run = ReadOne(
      [](ByteWriter& w) { vestamar::test::writeMetafileRun(w, {}, 1440, 720, std::vector<std::uint8_t>(10, 1)); });
  ASSERT_NE(run, nullptr);
  run->Measure(dc);
  // Twips are 1440 to the inch and the screen counts 96 pixels to the inch: 1440 twips give 96
  // pixels and 720 give 48.
  EXPECT_EQ(run->GetWidth(), 96);
  EXPECT_EQ(run->GetHeight(), 48);
  // Drops the calls recorded so far, so that the list below holds those of `Draw` alone.
  view.clearCalls();
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  // The y of 100 is the bottom of the picture: the frame starts at 100 - 48 = 52. The text box
  // begins 12 lower at 64, and its height of 36 brings it down to 100 again.
  EXPECT_TRUE(run->Draw(dc, 10, 100, 40, 8));
  // The text stands on a baseline inside the frame (no font: its height down).
  EXPECT_EQ(view.calls(), (std::vector<std::string>{"frameRect {10 52 96 48}",
                                                    "getTextExtent \"Unsupported media format\"",
                                                    "drawText \"Unsupported media format\" {10 64 96 36} 0"}));
  // The unsupported picture is also reported in the log, and `Draw` still returns true.
  EXPECT_NE(log.text().find("***  PORT: "), std::string::npos);
  EXPECT_EQ(CopyOf(*run, CD_RTF), "");

  run->SetFlags(CRun::kHidden);
  // A hidden metafile run takes no room: measuring it again replaces the 96 by 48 with zeros.
  run->Measure(dc);
  EXPECT_EQ(run->GetWidth(), 0);
  EXPECT_EQ(run->GetHeight(), 0);
}

TEST_F(DrawnRunTest, EmbeddedFieldAndDocumentLevelRuns) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const auto embedded = ReadOne([](ByteWriter& w) { vestamar::test::writeEmbeddedRun(w, {}, "ole"); });
  ASSERT_NE(embedded, nullptr);
  // A width that measuring would not produce by itself; the base run's `Measure` would reset it to
  // 0.
  embedded->SetWidth(5);
  embedded->Measure(dc);
  EXPECT_EQ(embedded->GetWidth(), 5);  // nothing is measured here
  // One object this platform cannot show does not stop the article's drawing.
  EXPECT_TRUE(embedded->Draw(dc, 0, 10, 8, 2));
  EXPECT_EQ(CopyOf(*embedded, CD_UNICODE), "");
  EXPECT_EQ(embedded->GetPositionCount(), 1);
  // The log is read here, before the other runs are made, so the count covers the embedded run
  // alone.
  const std::string text = log.text();
  std::size_t notices = 0;
  // Each search starts one character after the last find, so the same notice is not counted twice.
  for (std::size_t at = text.find("***  PORT: "); at != std::string::npos; at = text.find("***  PORT: ", at + 1))
    ++notices;
  EXPECT_EQ(notices, 3u);
  EXPECT_NE(text.find("Port"), std::string::npos);
  // Drawing the embedded run leaves no mark on the view, not even a frame like that of the
  // metafile run.
  EXPECT_TRUE(view.calls().empty());

  const auto field = ReadOne([](ByteWriter& w) { vestamar::test::writeFieldRun(w); });
  field->SetFlags(CRun::kLineBreak);
  // The single position is that of the line break, so the field itself has none.
  EXPECT_EQ(field->GetPositionCount(), 1);
  EXPECT_EQ(CopyOf(*field, CD_RTF), "B(\\line )");

  const auto level = ReadOne([](ByteWriter& w) { vestamar::test::writeDocumentLevelRun(w, 0x0020, 5, 0); });
  // The cast is valid only because the record written above makes the factory create this type.
  // `level` still owns the run, so the raw pointer must not outlive it.
  auto* documentLevel = static_cast<CDocumentLevelRun*>(level.get());
  documentLevel->SetWidth(30);
  documentLevel->SetHeight(12);
  // Differs from the base run, whose ascent is its height: the 12 set above does not show up here.
  EXPECT_EQ(documentLevel->GetAscent(), 0);
  EXPECT_EQ(documentLevel->GetDescent(), 0);
  // An x of 29 is past the middle of the width of 30 and still gives position 0, as the run has no
  // positions to offer.
  EXPECT_EQ(documentLevel->XToNearestPosition(dc, 29), 0);
  EXPECT_EQ(documentLevel->XToPosition(dc, 29), 0);
  EXPECT_EQ(documentLevel->QueryDocumentLevel(), 0);
  EXPECT_EQ(documentLevel->GetLength(), 0);
  // Measuring leaves the width of 30 as it was set, where the base run would clear it.
  documentLevel->Measure(dc);
  EXPECT_EQ(documentLevel->GetWidth(), 30);
  EXPECT_FALSE(documentLevel->GetSwitch());
  // Not even the line break of its flags is written.
  EXPECT_EQ(CopyOf(*documentLevel, CD_RTF), "");
}

}  // namespace run_output_test
