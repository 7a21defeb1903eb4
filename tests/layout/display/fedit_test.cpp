// The display window on the recording backend: rectangles, layout and
// scroll-bar ranges, painting of the bands, separator and body, the drawn
// selection, gutters and message dispatch.
#include "layout/display/fedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../article/fixed_runs.h"
#include "../title/title_fixture.h"
#include "layout/article/para_list.h"
#include "layout/display/edit_message.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace fedit_test {

using layout_testing::FixedPara;
using platform::RecordingHostView;
using platform::ViewRect;

// The defaulted equality lets a test compare a whole report, message and both parameters, in one
// EXPECT_EQ.
struct Report {
  std::uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Report&, const Report&) = default;
};

// Stands in for the application above the parent view. SetUp attaches it to parentView, so reports
// the window sends to its parent collect here in order of arrival until a test clears them.
class ParentHandler : public platform::ViewMessageHandler {
 public:
  void sendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    reports.push_back({message, wParam, lParam});
  }
  std::vector<Report> reports;
};

// A display window that records the handlers the messages reach.
class SpyEdit : public CFEdit {
 public:
  // One string per handler call, in order of arrival, with the decoded arguments. The dispatch
  // test compares the whole vector, so a changed format here must be changed there too.
  std::vector<std::string> handled;

 protected:
  // The one override that goes on to the base class, so a size message still recomputes the
  // rectangles. The other overrides record and stop, so a key, scroll or mouse message sent to
  // this window has no further effect.
  void OnSize(std::uint32_t type, std::int32_t cx, std::int32_t cy) override {
    handled.push_back("size " + std::to_string(cx) + " " + std::to_string(cy));
    CFEdit::OnSize(type, cx, cy);
  }
  void OnKeyDown(std::uint32_t key) override { handled.push_back("key " + std::to_string(key)); }
  void OnHScroll(unsigned code, std::uint32_t position, CScrollBar* bar) override {
    handled.push_back("hscroll " + std::to_string(code) + " " + std::to_string(position) + Bar(bar));
  }
  void OnVScroll(unsigned code, std::uint32_t position, CScrollBar* bar) override {
    handled.push_back("vscroll " + std::to_string(code) + " " + std::to_string(position) + Bar(bar));
  }
  void OnMouseMove(WPARAM flags, CPoint p) override { handled.push_back("move" + Mouse(flags, p)); }
  void OnLButtonDown(WPARAM flags, CPoint p) override { handled.push_back("ldown" + Mouse(flags, p)); }
  void OnLButtonUp(WPARAM flags, CPoint p) override { handled.push_back("lup" + Mouse(flags, p)); }
  void OnLButtonDblClk(WPARAM flags, CPoint p) override { handled.push_back("ldbl" + Mouse(flags, p)); }
  void OnRButtonUp(WPARAM flags, CPoint p) override { handled.push_back("rup" + Mouse(flags, p)); }
  void OnMouseWheel(bool towardsEnd) override { handled.push_back(towardsEnd ? "wheel end" : "wheel start"); }
  void OnMouseHover(std::int32_t x, std::int32_t y) override {
    handled.push_back("hover " + std::to_string(x) + " " + std::to_string(y));
  }

 private:
  // Identifies the bar by address against the window's own two, so a pointer damaged on its way
  // through LPARAM shows up as " ?" instead of passing as either bar.
  std::string Bar(CScrollBar* bar) { return bar == &GetVScrollBar() ? " v" : bar == &GetHScrollBar() ? " h" : " ?"; }
  static std::string Mouse(WPARAM flags, CPoint p) {
    return " " + std::to_string(flags) + " (" + std::to_string(p.x) + " " + std::to_string(p.y) + ")";
  }
};

// Each test builds its window with Make, on views that record their calls instead of drawing. A
// test may call Make repeatedly; assigning the new view destroys the old one together with the
// window it owns, so pointers taken from the earlier window must not be kept.
class FEditTest : public ::testing::Test {
 protected:
  // A window of width by height inside a parent view that records reports.
  void Make(double width, double height, std::uint32_t options = 917) {
    view = std::make_unique<RecordingHostView>(ViewRect{0, 0, width, height});
    parentView.addSubview(*view);
    auto window = std::make_unique<SpyEdit>();
    // Taken before the move below, which hands the window to the view and leaves the unique_ptr
    // empty. The fixture's pointer never owns the window.
    edit = window.get();
    VWndView::Install(*view).SetWindow(std::move(window));
    // Must come before Create, which returns false when there is no host view to hold the scroll
    // bars.
    edit->SetHostView(view.get());
    ASSERT_TRUE(edit->Create(0x40000000, CRect{0, 0, int(width), int(height)}, parent, 1, options));
  }
  // A body of paragraphs of the given heights, one 30-unit box each.
  static std::unique_ptr<CParaList> Body(const std::vector<std::int32_t>& heights, std::int32_t boxWidth = 30) {
    auto list = std::make_unique<CParaList>();
    for (const std::int32_t h : heights) {
      auto para = std::make_unique<FixedPara>();
      // Three positions for the box and one for the end make 4 per paragraph, so the second
      // paragraph of a body starts at position 4.
      para->Box(3, boxWidth, h);
      para->End();
      list->Append(std::move(para));
    }
    return list;
  }
  // Reads and empties the log, so a result covers just the calls since the previous reading. Tests
  // call it without using the result to throw away what the set-up drew.
  std::vector<std::string> Calls() {
    std::vector<std::string> out = view->calls();
    view->clearCalls();
    return out;
  }
  // Matches at the start of the string only: rfind with position 0 cannot find a later occurrence.
  // Coordinates may be part of the prefix or left off.
  static std::size_t Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  platform::RecordingDevice device;
  // Declared after the device it refers to and before the views, so it is constructed before them
  // and destroyed after them.
  platform::DeviceInstallation installation{device};
  RecordingHostView parentView{ViewRect{0, 0, 1000, 1000}};
  CWnd* parent = VWndView::Install(parentView).cwnd();
  ParentHandler handler;
  std::unique_ptr<RecordingHostView> view;
  SpyEdit* edit = nullptr;

  void SetUp() override { parentView.setMessageHandler(&handler); }
  void TearDown() override {
    // The view owns the window; it goes first.
    view.reset();
  }
};

TEST_F(FEditTest, ConstructionAndCreationState) {
  // This window never gets a host view, so it shows the defaults of the constructor and then the
  // way Create fails.
  CFEdit plain;
  EXPECT_EQ(MFCObjectType::FEdit, plain.GetObjectType());
  EXPECT_EQ(MFCObjectType::EditMessage, CEditMessage{}.GetObjectType());
  EXPECT_TRUE(plain.IsArticleShown());
  EXPECT_EQ(4, plain.GetLeftMargin());
  EXPECT_EQ(1, plain.GetTopMargin());
  EXPECT_EQ(-1, plain.GetCaretPos());
  EXPECT_EQ(16, plain.GetLineUnit());
  // Without a host view there is nowhere to put the scroll bars.
  EXPECT_FALSE(plain.Create(0x40000000, CRect{0, 0, 300, 200}, nullptr, 1, 917));
  // A failed Create has already stored its options, but the bars have no scroller.
  EXPECT_EQ(917u, plain.GetOptions());
  EXPECT_EQ(nullptr, plain.GetVScrollBar().GetScroller());

  Make(300, 200);
  EXPECT_EQ(1u, edit->GetControlId());
  // Left margin 4 and top margin 1 are taken from both sides: 300 - 4 = 296 and 200 - 1 = 199.
  EXPECT_EQ((CRect{4, 1, 296, 199}), edit->GetTextRect());
  EXPECT_EQ((CRect{4, 1, 296, 199}), edit->GetHeaderRect());
  EXPECT_NE(nullptr, edit->GetVScrollBar().GetScroller());
  EXPECT_NE(nullptr, edit->GetHScrollBar().GetScroller());
  EXPECT_FALSE(edit->GetVScrollBar().IsShown());
  EXPECT_EQ(0, edit->WindowProc(999, 1, 2)) << "unknown messages are ignored";
}

TEST_F(FEditTest, NarrowMarginNeedsAllThreeBits) {
  struct Case {
    std::uint32_t options;
    std::int32_t left;
  };
  // The three bits are 0x20, 0x8 and 0x1. An additional 0x100 does no harm, 0x28 lacks 0x1, 0x21
  // lacks 0x8, and 917 (0x395) has 0x1 but neither of the other two, so these three keep the
  // margin of 4.
  for (const Case& k : {Case{0x29, 1}, Case{0x29 | 0x100, 1}, Case{0x28, 4}, Case{0x21, 4}, Case{917, 4}}) {
    Make(300, 200, k.options);
    EXPECT_EQ(k.left, edit->GetLeftMargin()) << std::hex << k.options;
  }
}

TEST_F(FEditTest, LineUnitFollowsTheTextHeight) {
  // Text height = client height - 2 (top margin above and below).
  struct Case {
    std::int32_t height;
    std::int32_t unit;
  };
  // The switch lies at a text height of 48: a client height of 49 leaves 47 and gives unit 8,
  // while 50 leaves 48 and gives 16.
  for (const Case& k : {Case{49, 8}, Case{47, 8}, Case{50, 16}, Case{400, 16}}) {
    Make(300, 200);
    edit->CalcRects(300, k.height);
    EXPECT_EQ(k.unit, edit->GetLineUnit()) << k.height;
  }
}

TEST_F(FEditTest, RectanglesWithMarginsGuttersAndTheBar) {
  Make(300, 200);
  edit->SetMargins(16, 1);
  EXPECT_EQ((CRect{16, 1, 284, 199}), edit->GetTextRect());
  EXPECT_EQ((CRect{16, 1, 284, 199}), edit->GetClientRectField());
  EXPECT_EQ((CRect{16, 1, 268, 198}), edit->GetHeaderRect());

  edit->SetGutters(true, true);
  // The expected values are read after the rectangles are computed with the gutters on. Each
  // gutter takes 32 from the text alone, 16 + 32 = 48 and 284 - 32 = 252, while the client
  // rectangle stays at the margins.
  edit->CalcRects(300, 200);
  EXPECT_EQ((CRect{48, 1, 252, 199}), edit->GetTextRect());
  EXPECT_EQ((CRect{16, 1, 284, 199}), edit->GetClientRectField());
}

TEST_F(FEditTest, TallHeaderIsCutAtHalfAndTheBodyStartsUnderTheSeparator) {
  Make(300, 202);
  edit->SetMargins(16, 1);
  // Text height 200: the header of 300 is cut at 100.
  edit->SetLists(Body({150, 150}), Body({20}));
  edit->Resize(true);
  EXPECT_EQ(1 + 100, edit->GetHeaderRect().bottom);
  // The 4 pixels between the header's bottom and the body's top hold the separator, so the body
  // starts at 105. With the short header below, the same sum gives 1 + 30 + 4 = 35.
  EXPECT_EQ(1 + 100 + 4, edit->GetTextRect().top);
  EXPECT_EQ(1 + 100 + 4, edit->GetClientRectField().top);

  // A short header keeps its own height.
  edit->SetLists(Body({30}), Body({20}));
  edit->Resize(true);
  EXPECT_EQ(1 + 30, edit->GetHeaderRect().bottom);
  EXPECT_EQ(1 + 30 + 4, edit->GetTextRect().top);

  Calls();
  edit->OnPaint();
  const std::vector<std::string> calls = Calls();
  // The separator spans the whole client width under the header band.
  EXPECT_EQ(1u, Count(calls, "line (0 31) (300 31)")) << ::testing::PrintToString(calls);
}

TEST_F(FEditTest, BodyThatFitsHidesTheBarAndIsWider) {
  Make(300, 202);
  edit->SetLists(nullptr, Body({300}));
  edit->Resize(true);
  ASSERT_TRUE(edit->GetVScrollBar().IsShown());
  const std::int32_t narrow = edit->GetTextRect().Width();
  // Two margins of 4 and the bar's 16 leave 276. Once the bar is hidden, the text gets those 16
  // back and is 292 wide.
  EXPECT_EQ(300 - 8 - 16, narrow);
  // Total 300 over a text height of 200 in units of 16.
  EXPECT_EQ((300 - 200) / 16 + 1, edit->GetVRange());

  edit->SetLists(nullptr, Body({50}));
  edit->Resize(true);
  EXPECT_FALSE(edit->GetVScrollBar().IsShown());
  EXPECT_EQ(0, edit->GetVRange());
  EXPECT_EQ(narrow + 16, edit->GetTextRect().Width());
}

TEST_F(FEditTest, FixedBarsOptionKeepsTheBarAsItIs) {
  // The same body of 300 gives a shown bar and a range of 7 without this option, so the 0 below
  // comes from the option and not from a text that fits.
  Make(300, 202, 917 | CFEdit::kFixedScrollBars);
  edit->SetLists(nullptr, Body({300}));
  edit->Resize(true);
  EXPECT_FALSE(edit->GetVScrollBar().IsShown()) << "never shown by layout";
  EXPECT_EQ(0, edit->GetVRange());
}

TEST_F(FEditTest, VerticalRangeCountsSlackAndPositionFromTheTop) {
  Make(300, 202);
  edit->SetLists(nullptr, Body({100, 100, 100, 100}));
  edit->Resize(true);
  ASSERT_EQ((400 - 200) / 16 + 1, edit->GetVRange());
  // Scrolled to the last paragraph and 10 into it: 90 remain of a text
  // height of 200, so 110 of slack keep the range reaching it.
  CParaList* body = edit->GetBodyList();
  edit->SetTopPosition(body->GetAt(3), 10);
  edit->Recalc(true);
  // 310 / 16 + 1 = 20, against 13 before the jump. Without the slack the range would end below the
  // position checked next.
  EXPECT_EQ((400 - 200 + 110) / 16 + 1, edit->GetVRange());
  // The 310 pixels above the top are three paragraphs of 100 and the offset of 10. The position is
  // rounded up, 325 / 16 = 20, which is exactly the end of the range.
  EXPECT_EQ(static_cast<std::uint32_t>((310 + 15) / 16), edit->GetVScrollBar().GetScrollPos());
}

TEST_F(FEditTest, HorizontalRangeAndUnit) {
  Make(300, 202);
  // A box wider than the text area overflows it.
  edit->SetLists(nullptr, Body({20}, 1000));
  edit->Resize(true);
  const std::int32_t w = edit->GetTextRect().Width();
  const std::int32_t widest = edit->GetBodyList()->m_nMaxWidth;
  // The formula below holds only for an overflowing body, so the overflow is checked first.
  ASSERT_GT(widest, w);
  // One step is a quarter of the text width, and the range is the whole quarters in the overflow
  // plus one. For example, a width of 292 and a widest line of 1000 give (1000 + 73 - 292) / 73 =
  // 10 steps, or 730 pixels for an overflow of 708.
  EXPECT_EQ((widest + w / 4 - w) / (w / 4), edit->GetHRange());
  EXPECT_TRUE(edit->GetHScrollBar().IsShown());

  edit->SetLists(nullptr, Body({20}));
  edit->Resize(true);
  EXPECT_EQ(0, edit->GetHRange());
  EXPECT_EQ(0, edit->GetHOffset());
  EXPECT_FALSE(edit->GetHScrollBar().IsShown());
}

TEST_F(FEditTest, RecalcReportsTitlePositionChanged) {
  Make(300, 202);
  edit->Recalc(true);
  EXPECT_TRUE(handler.reports.empty()) << "nothing without a body list";
  edit->SetLists(nullptr, Body({20}));
  edit->Recalc(true);
  ASSERT_FALSE(handler.reports.empty());
  EXPECT_EQ((Report{0x8800, 0, 0}), handler.reports.back());

  // A zero text width skips layout altogether.
  handler.reports.clear();
  // The left margin of 4 alone uses up a client width of 4, so nothing is left for text.
  edit->CalcRects(4, 202);
  edit->Recalc(true);
  EXPECT_TRUE(handler.reports.empty());
}

TEST_F(FEditTest, PaintingTwiceKeepsTheSelection) {
  Make(300, 202);
  edit->SetLists(nullptr, Body({20, 20, 20}));
  edit->Resize(true);
  // With 4 positions to a paragraph, 1 to 6 starts in the first paragraph and ends in the second,
  // so the selection crosses a paragraph border.
  edit->SetSelection(1, 6);
  // Draws the selection and records it as the drawn one; the loop then checks that painting
  // restores it from that record.
  edit->UpdateSelection();
  Calls();
  // Inverting twice restores the original pixels, so a second paint has to draw the text afresh
  // and invert over it again. One paint alone would not show a selection lost on repainting.
  for (int i = 0; i < 2; ++i) {
    edit->OnPaint();
    const std::vector<std::string> calls = Calls();
    // Each paint draws the text, then inverts the drawn selection once.
    ASSERT_FALSE(calls.empty());
    const auto firstInvert =
        std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("invertRect", 0) == 0; });
    ASSERT_NE(calls.end(), firstInvert) << i;
    EXPECT_EQ(0, std::count_if(firstInvert, calls.end(),
                               [](const std::string& c) { return c.rfind("drawRectangle", 0) == 0; }))
        << "nothing is drawn over the inversion";
  }
  // Painting leaves the drawn range as it was. A later UpdateSelection compares against it to find
  // what to invert.
  EXPECT_EQ(1, edit->GetDrawnSelStart());
  EXPECT_EQ(6, edit->GetDrawnSelEnd());
}

// The inverted rectangles of one selection update.
class InvertSpyTest : public FEditTest {
 protected:
  // Goes through Calls, so it also discards everything else logged. Two readings in a row
  // therefore separate the inversions of two steps.
  std::vector<std::string> Inverts() {
    std::vector<std::string> out;
    for (const std::string& c : Calls()) {
      if (c.rfind("invertRect", 0) == 0) out.push_back(c);
    }
    return out;
  }
};

TEST_F(InvertSpyTest, GrowingASelectionInvertsOnlyTheNewStretch) {
  Make(600, 202);
  // One paragraph of 40 positions, 10 units each.
  auto list = std::make_unique<CParaList>();
  auto para = std::make_unique<FixedPara>();
  // Forty boxes of 10 are 400 wide and fit the 592 of text width that a 600 window leaves, so the
  // ranges below need no line break.
  for (int i = 0; i < 40; ++i) para->Box(1, 10);
  para->End();
  list->Append(std::move(para));
  edit->SetLists(nullptr, std::move(list));
  edit->Resize(true);

  // Puts 5 to 20 on the screen as the starting state; its own inversions are dropped before the
  // selection grows.
  edit->SetSelection(5, 20);
  edit->UpdateSelection();
  Calls();
  edit->SetSelection(5, 30);
  edit->UpdateSelection();
  const std::vector<std::string> grown = Inverts();
  ASSERT_FALSE(grown.empty());

  // The same as inverting 20..30 alone.
  edit->InvertRange(20, 30);
  EXPECT_EQ(grown, Inverts());

  // Disjoint selections invert both.
  edit->SetSelection(35, 38);
  edit->UpdateSelection();
  const std::vector<std::string> moved = Inverts();
  // The comparison is ordered: the old selection is inverted back first, then the new one is
  // inverted, so the expected list is built in the same order.
  edit->InvertRange(5, 30);
  std::vector<std::string> expected = Inverts();
  edit->InvertRange(35, 38);
  for (const std::string& c : Inverts()) expected.push_back(c);
  EXPECT_EQ(expected, moved);

  edit->InvertRange(7, 7);
  EXPECT_TRUE(Inverts().empty()) << "an empty range inverts nothing";
}

TEST_F(FEditTest, UpdateGuttersComparesOnlyWhetherAnyIsNeeded) {
  Make(300, 200);
  struct Case {
    bool hasLeft, hasRight, needLeft, needRight;
    bool changed;
    bool left, right;
  };
  const Case cases[] = {
      {true, false, false, true, false, true, false},   // right needed, left kept
      {false, false, false, true, true, false, true},   // right taken
      {false, false, false, false, false, false, false},
      {true, true, false, false, true, false, false},   // none needed any more
      {false, false, true, true, true, true, true},
  };
  for (const Case& k : cases) {
    edit->SetGutters(k.hasLeft, k.hasRight);
    CParaList list;
    list.m_bMarkup6 = k.needLeft;
    list.m_bMarkup7 = k.needRight;
    // A change is reported only when "has any gutter" differs from "needs any gutter", and only
    // then are both flags taken over. In the first case a left gutter is present and a right one
    // needed: any equals any, so the left one stays and the result is false.
    EXPECT_EQ(k.changed, edit->UpdateGutters(list));
    EXPECT_EQ(k.left, edit->HasLeftGutter());
    EXPECT_EQ(k.right, edit->HasRightGutter());
  }
}

TEST_F(FEditTest, EveryMessageReachesItsHandler) {
  Make(300, 200);
  // Drops whatever the set-up sent through the handlers, so the list compared below starts with
  // the first message of the table.
  edit->handled.clear();
  const LPARAM v = reinterpret_cast<LPARAM>(&edit->GetVScrollBar());
  const LPARAM h = reinterpret_cast<LPARAM>(&edit->GetHScrollBar());
  // Points travel packed, y high and x low, both signed.
  const WPARAM point = MakeLong(static_cast<std::uint16_t>(-3), 40);
  // Mouse messages carry the point in WPARAM and the flags in LPARAM, the reverse of the usual
  // Windows layout. The scroll position 70000 does not fit in 16 bits, so it shows that
  // MakeScrollParam and the decoding keep the wider value.
  const std::vector<std::pair<std::uint32_t, std::pair<WPARAM, LPARAM>>> messages = {
      {WM_SIZE, {MakeLong(150, 250), 0}},
      {WM_KEYDOWN, {40, 0}},
      {WM_HSCROLL, {MakeScrollParam(4, 70000), h}},
      {WM_VSCROLL, {MakeScrollParam(1, 0), v}},
      {WM_MOUSEMOVE, {point, 2}},
      {WM_LBUTTONDOWN, {point, 1 | MK_SHIFT}},
      {WM_LBUTTONUP, {point, 1}},
      {WM_LBUTTONDBLCLK, {point, 1 | MK_CONTROL}},
      {WM_RBUTTONDOWN, {point, 2}},
      {WM_RBUTTONUP, {point, 2}},
      {WM_MOUSEWHEEL, {1, v}},
      {WM_MOUSEWHEEL, {0, v}},
      {WM_MOUSEHOVER, {MakeLong(7, 9), 0}},
      {12345, {1, 2}},
  };
  for (const auto& [message, parameters] : messages) {
    EXPECT_EQ(0, edit->WindowProc(message, parameters.first, parameters.second)) << message;
  }
  // There are fewer entries than messages: the right button press and the unknown 12345 return 0
  // but reach no recording handler. The flags are sums, 1 + 4 for shift and 1 + 8 for control.
  EXPECT_EQ((std::vector<std::string>{"size 250 150", "key 40", "hscroll 4 70000 h", "vscroll 1 0 v",
                                      "move 2 (40 -3)", "ldown 5 (40 -3)", "lup 1 (40 -3)", "ldbl 9 (40 -3)",
                                      "rup 2 (40 -3)", "wheel end", "wheel start", "hover 9 7"}),
            edit->handled);
  EXPECT_EQ((CRect{4, 1, 246, 149}), edit->GetTextRect()) << "the size message recomputes the rectangles";
}

TEST_F(FEditTest, ParentWithoutHandlerDropsReports) {
  Make(300, 202);
  // Undoes what SetUp did, so reports now find a parent view with nobody listening.
  parentView.setMessageHandler(nullptr);
  // Starts from a clean mark, so the two checks below see only what Recalc and NotifyParent do.
  parentView.clearNeedsDisplay();
  edit->SetLists(nullptr, Body({20}));
  edit->Recalc(true);
  EXPECT_FALSE(parentView.needsDisplay());
  edit->NotifyParent(WM_MOUSEMOVE, -1, 0);
  EXPECT_TRUE(parentView.needsDisplay()) << "a mouse move only marks the parent view";
}

// Band colours: a title read from a written file.
class BandTest : public FEditTest {
 protected:
  // The mask bit gives the index of the colour it enables: 0x2 is bit 1 and 0x8 is bit 3. Both
  // colours are written whatever the mask is, so a colour that appears without its bit would fail
  // the test. The caller must keep the returned object alive while the window uses its title.
  std::unique_ptr<title_testing::TitleFiles> TitleWithBands(std::uint32_t mask) {
    auto fields = title_testing::TitleWith({title_testing::TextArticle(u"In the beginning")});
    fields.titleData->bandColorMask = mask;
    // 0x00BBGGRR: red for the body band (bit 0x2), green for the header (0x8).
    fields.titleData->bandColors[1] = 0x0000FF;
    fields.titleData->bandColors[3] = 0x00FF00;
    auto files = title_testing::TitleFiles::Make(fields);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(files->object->Open());
    return files;
  }
  // Keeps the rectangles logged with a colour, in drawing order, and drops the other calls.
  std::vector<std::string> Fills() {
    std::vector<std::string> out;
    for (const std::string& c : Calls()) {
      if (c.rfind("drawRectangle", 0) == 0 && c.find("rgba") != std::string::npos) out.push_back(c);
    }
    return out;
  }
};

TEST_F(BandTest, BandsFilledFromTheTitleColoursOrWhite) {
  struct Case {
    std::uint32_t mask;
    std::vector<std::string> fills;  // rectangle and colour of each fill, in order
  };
  const Case cases[] = {
      // No colours: a white header band; the body is left to the host's
      // white, but for the gap under the separator, painted over the body.
      {0, {"{0 0 300 31} rgba(1 1 1 1)", "{0 31 300 4} rgba(1 1 1 1)"}},
      // The body band over the whole client area, then the header band, then
      // the gap in the body's colour.
      {0x2 | 0x8, {"{0 0 300 202} rgba(1 0 0 1)", "{0 0 300 31} rgba(0 1 0 1)", "{0 31 300 4} rgba(1 0 0 1)"}},
      {0x2, {"{0 0 300 202} rgba(1 0 0 1)", "{0 0 300 31} rgba(1 1 1 1)", "{0 31 300 4} rgba(1 0 0 1)"}},
      {0x8, {"{0 0 300 31} rgba(0 1 0 1)", "{0 31 300 4} rgba(1 1 1 1)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mask);
    Make(300, 202);
    auto files = TitleWithBands(k.mask);
    // The title goes first, because setting one drops both paragraph lists.
    edit->SetTitle(files->object.get());
    edit->SetLists(Body({30}), Body({20}));
    edit->Resize(true);
    Calls();
    edit->OnPaint();
    const std::vector<std::string> fills = Fills();
    // The sizes must agree before the loop uses one index for both vectors.
    ASSERT_EQ(k.fills.size(), fills.size()) << ::testing::PrintToString(fills);
    for (std::size_t i = 0; i < fills.size(); ++i) {
      // The expected string is split into its rectangle, up to the brace, and its colour, and each
      // is looked for separately, so other text in the logged call does not matter.
      const std::string rect = k.fills[i].substr(0, k.fills[i].find('}') + 1);
      const std::string color = k.fills[i].substr(k.fills[i].find("rgba"));
      EXPECT_NE(std::string::npos, fills[i].find(rect)) << fills[i];
      EXPECT_NE(std::string::npos, fills[i].find(color)) << fills[i];
    }
    // The files object is destroyed at the end of this pass, before the next Make replaces the
    // window, so the window must let go of the title here.
    edit->SetTitle(nullptr);
  }
}

TEST_F(FEditTest, SetTitleAndClearTitle) {
  Make(300, 202);
  CTitle title;
  edit->SetLists(Body({20}), Body({20}));
  edit->SetTitle(&title);
  EXPECT_EQ(nullptr, edit->GetBodyList());
  EXPECT_EQ(nullptr, edit->GetHeaderList());
  EXPECT_FALSE(edit->IsArticleShown());
  EXPECT_EQ(CFEdit::kNoArticle, edit->GetCurrentArticle());
  // A title set without an article gives all ones as the first article, whereas ClearTitle below
  // brings it back to 0.
  EXPECT_EQ(0xFFFFFFFFu, edit->GetFirstArticle());
  EXPECT_FALSE(edit->GetVScrollBar().IsShown());

  // Continuous text shows the vertical bar at once.
  title.SetOptions(CTitle::kContinuousText | CTitle::kWindowOption);
  // The options were changed on a title the window already has, and setting the same title again
  // makes it take them up.
  edit->SetTitle(&title);
  EXPECT_TRUE(edit->GetVScrollBar().IsShown());
  EXPECT_EQ(1, edit->GetVRange());
  EXPECT_NE(0u, edit->GetOptions() & CFEdit::kNoCaret) << "the title's window option turns the caret off";

  edit->ClearTitle();
  EXPECT_EQ(nullptr, edit->GetTitle());
  EXPECT_FALSE(edit->IsContinuous());
  EXPECT_EQ(0u, edit->GetFirstArticle());
  EXPECT_EQ(CFEdit::kNoArticle, edit->GetCurrentArticle());
  edit->SetTitle(&title);
  EXPECT_EQ(&title, edit->GetTitle());
  // The title is a local that dies before TearDown destroys the window, so the window must release
  // it first.
  edit->ClearTitle();
}

TEST_F(FEditTest, ArticleNumbersUseAllThirtyTwoBits) {
  Make(300, 202);
  edit->SetArticleRange(65535, 65535, 65535);
  // 65535 is all ones in 16 bits, so a "no article" marker of that width would be mistaken for
  // this number.
  EXPECT_NE(CFEdit::kNoArticle, edit->GetCurrentArticle()) << "article 65535 is an article";
  EXPECT_EQ(65535u, edit->GetCurrentArticle());
}

}  // namespace fedit_test
