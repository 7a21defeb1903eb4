// Mouse, keys, hit testing and the selection of the display window on the
// recording backend: scripted presses, drags and releases, double and right
// clicks, hover, the keys, the selection reads and setters, the point
// information record, and the search for a word's nth occurrence.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../article/fixed_runs.h"
#include "../runs/run_stream.h"
#include "../title/title_fixture.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/edit_message.h"
#include "layout/display/fedit.h"
#include "layout/display/point_info.h"
#include "layout/format/format.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/run.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"
#include "support/captured_log.h"
#include "support/english_default_locale.h"
#include "support/html_table_record_writer.h"
#include "support/interlinear_record_writer.h"
#include "text/lstring/lstring.h"

namespace fedit_mouse_test {

using layout_testing::FixedPara;
using layout_testing::FixedRun;
using platform::DragEvent;
using platform::RecordingHostView;
using platform::ViewRect;

struct Report {
  std::uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  // Read during the send: the hot-spot notification lives on the sender's stack.
  std::int32_t editCode = 0;
  CHotSpot* editHotSpot = nullptr;
  // The selection's moving end when a move was reported.
  std::int32_t selEnd = 0;
};

class Parent : public platform::ViewMessageHandler {
 public:
  void sendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
    Report report{message, wParam, lParam};
    if (message == CFEdit::kMsgHotSpotHover) {
      const auto* edit = reinterpret_cast<const CEditMessage*>(lParam);
      report.editCode = edit->code;
      report.editHotSpot = edit->hotSpot;
    }
    if (message == WM_MOUSEMOVE && window != nullptr) report.selEnd = window->GetSelEnd();
    reports.push_back(report);
  }
  std::vector<Report> Of(std::uint32_t message) const {
    std::vector<Report> out;
    for (const Report& r : reports) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }
  std::vector<Report> reports;
  const CFEdit* window = nullptr;
};

LPARAM Pack(CPoint p) { return static_cast<LPARAM>(MakeLong(std::uint16_t(p.y), std::uint16_t(p.x))); }

// Paragraphs of a 30-pixel box of 3 positions and the end: 4 positions
// each. With `nonIndexed` a 2-position box without index positions leads.
std::unique_ptr<CParaList> Boxes(const std::vector<std::int32_t>& heights, std::int32_t width = 30,
                                 bool nonIndexed = false, std::uint16_t flags = 0) {
  auto list = std::make_unique<CParaList>();
  for (const std::int32_t h : heights) {
    auto para = std::make_unique<FixedPara>();
    if (nonIndexed) para->Box(2, 10, h, CRun::kNotIndexed);
    FixedRun& box = para->Box(3, width, h, 0, flags);
    if ((flags & CRun::kLink) != 0) box.SetLink("link");
    para->End();
    list->Append(std::move(para));
  }
  return list;
}

class MouseTest : public ::testing::Test {
 protected:
  // A 300 by 202 window: the text area starts at (4, 1), 200 high.
  void Make(std::unique_ptr<CParaList> header, std::unique_ptr<CParaList> body, std::uint32_t options = 917,
            double width = 300) {
    view = std::make_unique<RecordingHostView>(ViewRect{0, 0, width, 202});
    parentView.addSubview(*view);
    auto window = std::make_unique<CFEdit>();
    edit = window.get();
    parent.window = edit;
    VWndView::Install(*view).SetWindow(std::move(window));
    edit->SetHostView(view.get());
    ASSERT_TRUE(edit->Create(0x40000000, CRect{0, 0, int(width), 202}, parentWnd, 1, options));
    edit->SetLists(std::move(header), std::move(body));
    edit->Resize(true);
    // Measuring marks paragraphs with links, but passes over these test runs.
    for (CParaList* list : {edit->GetHeaderList(), edit->GetBodyList()}) {
      if (list == nullptr) continue;
      for (CPara* para : list->GetParas()) {
        for (std::size_t i = 0; i < para->GetRunCount(); ++i) {
          if (para->GetRun(i)->HasLink()) para->m_bHasLinks = 1;
        }
      }
    }
    parent.reports.clear();
  }
  // A drag event at a point of the display window.
  DragEvent At(CPoint p, DragEvent::Kind kind) const {
    return DragEvent{kind, view->convertToWindow({double(p.x), double(p.y)}), 0};
  }
  // A left press at `down`, moves through `moves`, released at `up`.
  void Press(CPoint down, const std::vector<CPoint>& moves, CPoint up, WPARAM flags = MK_LBUTTON) {
    for (const CPoint& m : moves) events.add(At(m, DragEvent::Kind::kDrag));
    events.add(At(up, DragEvent::Kind::kRelease));
    edit->WindowProc(WM_LBUTTONDOWN, Pack(down), flags);
  }
  // The window point of a body position, a little inside its character.
  CPoint PointOf(std::int32_t position) const {
    std::int32_t height = 0;
    const CPoint inList =
        edit->GetBodyList()->PointFromPosition(edit->GetDC(), edit->GetTopPara(), position, &height, false);
    return CPoint{inList.x + edit->GetTextRect().left - edit->GetHOffset() + 2,
                  inList.y + edit->GetTextRect().top - edit->GetTopOffset() + 3};
  }
  std::int32_t Scrolled() const { return edit->GetBodyList()->GetParaTop(edit->GetTopPara()) + edit->GetTopOffset(); }
  void ClearEvents() {
    while (events.remaining() != 0) events.nextDragEvent();
  }
  std::pair<std::int32_t, std::int32_t> Selection() const { return {edit->GetSelStart(), edit->GetSelEnd()}; }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  RecordingHostView parentView{ViewRect{0, 0, 1000, 1000}};
  CWnd* parentWnd = VWndView::Install(parentView).cwnd();
  Parent parent;
  platform::ScriptedDragEvents events;
  std::unique_ptr<RecordingHostView> view;
  CFEdit* edit = nullptr;

  void SetUp() override {
    parentView.setMessageHandler(&parent);
    parentView.setDragEventSource(&events);
  }
  void TearDown() override { view.reset(); }
};

// Boxes start at x 4: positions 0, 1, 2 of the first paragraph at x 4, 14, 24.
TEST_F(MouseTest, PressAndReleaseOnePixelApartIsAClickTwoApartASelection) {
  struct Case {
    const char* name;
    CPoint down;
    CPoint up;
    bool click;
    std::pair<std::int32_t, std::int32_t> selection;
  };
  const Case cases[] = {
      {"same point", {6, 5}, {6, 5}, true, {0, 0}},
      {"one pixel right and down", {6, 5}, {7, 6}, true, {0, 0}},
      {"one pixel left and up", {16, 6}, {15, 5}, true, {1, 1}},
      {"two pixels right", {6, 5}, {8, 5}, false, {0, 0}},
      {"two pixels down", {6, 5}, {6, 7}, false, {0, 0}},
      {"a drag across the box", {6, 5}, {26, 5}, false, {0, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Make(nullptr, Boxes({20, 20}));
    Press(k.down, {}, k.up);
    EXPECT_FALSE(edit->IsSelecting());
    EXPECT_EQ(0u, events.remaining()) << "the drag loop took the release";
    const std::vector<Report> clicks = parent.Of(CFEdit::kMsgLeftClick);
    if (k.click) {
      ASSERT_EQ(1u, clicks.size());
      EXPECT_EQ(0, clicks[0].wParam);
      EXPECT_EQ(reinterpret_cast<LPARAM>(edit->GetHitInfo()), clicks[0].lParam);
      EXPECT_EQ(k.up, edit->GetHitInfo()->point);
      EXPECT_EQ(edit->GetBodyList(), edit->GetHitInfo()->list);
    } else {
      EXPECT_TRUE(clicks.empty());
      EXPECT_EQ(k.selection, std::make_pair(edit->GetDrawnSelStart(), edit->GetDrawnSelEnd())) << "drawn";
    }
    EXPECT_EQ(k.selection, Selection());
    EXPECT_EQ(k.selection.second, edit->GetCaretPos());
  }
}

TEST_F(MouseTest, DraggingPastTheTextScrollsOneLinePerMove) {
  Make(nullptr, Boxes(std::vector<std::int32_t>(10, 100)));
  edit->ScrollLines(-5 * 16);
  ASSERT_EQ(80, Scrolled());
  const CPoint above{50, -10};
  Press({50, 100}, {above, above, above}, above);
  EXPECT_EQ(80 - 3 * 16, Scrolled()) << "three moves above the text, three lines back";
  EXPECT_GT(edit->GetSelStart(), edit->GetSelEnd()) << "a drag backwards";

  // Below the text: forward; and at the start of the text no further back.
  const CPoint below{50, 400};
  Press({50, 100}, {below, below}, below);
  EXPECT_EQ(32 + 2 * 16, Scrolled());
  edit->ScrollLines(10 * 16);
  ASSERT_EQ(0, Scrolled());
  Press({50, 100}, {above, above}, above);
  EXPECT_EQ(0, Scrolled());
  // Moves report the point to the parent, packed.
  const std::vector<Report> moves = parent.Of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(-1, moves.back().wParam);
}

TEST_F(MouseTest, WithoutTheClickOptionsNothingIsReported) {
  Make(nullptr, Boxes({20, 20}), CFEdit::kNoCaret);
  Press({6, 5}, {}, {6, 5});
  edit->WindowProc(WM_RBUTTONUP, Pack({6, 5}), MK_RBUTTON);
  EXPECT_TRUE(parent.Of(CFEdit::kMsgLeftClick).empty());
  EXPECT_TRUE(parent.Of(CFEdit::kMsgRightClick).empty());
  EXPECT_EQ((CPoint{-1, -1}), edit->GetHitInfo()->point) << "a right click without 0x80 does not even hit-test";

  // 0x8 alone ignores presses.
  Make(nullptr, Boxes({20, 20}), CFEdit::kPressOnly);
  Press({6, 5}, {}, {26, 5});
  EXPECT_EQ(1u, events.remaining()) << "no drag loop";
  ClearEvents();
  EXPECT_EQ(std::make_pair(0, 0), Selection());
}

// A click reports the modifier keys held as the button went down (the
// parent opens a link in a new window with Shift, asks for information
// with Option); the button bits stay out.
TEST_F(MouseTest, AClickReportsTheModifierKeysOfItsPress) {
  const WPARAM cases[] = {0, MK_CONTROL, MK_OPTION, MK_CONTROL | MK_OPTION};
  for (const WPARAM modifiers : cases) {
    SCOPED_TRACE(modifiers);
    Make(nullptr, Boxes({20, 20}));
    Press({6, 5}, {}, {6, 5}, MK_LBUTTON | modifiers);
    const std::vector<Report> clicks = parent.Of(CFEdit::kMsgLeftClick);
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(static_cast<WPARAM>(modifiers), static_cast<WPARAM>(clicks[0].wParam));
  }
}

TEST_F(MouseTest, ShiftActsAsAClickOverReferencesAndExtendsOtherwise) {
  Make(nullptr, Boxes({20, 20}));
  edit->GetHitInfo()->references.AddReference(u"bible", u"Ge 1:1", 0, 0);
  Press({26, 5}, {{40, 5}}, {40, 5}, MK_LBUTTON | MK_SHIFT);
  ASSERT_EQ(1u, parent.Of(CFEdit::kMsgLeftClick).size());
  EXPECT_EQ(MK_SHIFT, static_cast<WPARAM>(parent.Of(CFEdit::kMsgLeftClick)[0].wParam)) << "a Shift-click on a link";
  EXPECT_EQ(2u, events.remaining()) << "handled as a release at once, no drag";
  EXPECT_FALSE(edit->IsSelecting());
  ClearEvents();

  // No references: the selection grows from the caret.
  Make(nullptr, Boxes({20, 20}));
  edit->SetCaret(1);
  Press({26, 5}, {}, {26, 5}, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(std::make_pair(1, 2), Selection());
}

TEST_F(MouseTest, DoubleAndRightClicksOutsideTheBodyChangeNothing) {
  auto header = Boxes({20});
  Make(std::move(header), Boxes({20, 20}));
  const CRect headerRect = edit->GetHeaderRect();
  const CPoint inHeader{headerRect.left + 5, headerRect.top + 5};
  const CPoint outside{1000, 1000};
  edit->SetSelection(1, 2, true);
  for (const CPoint p : {inHeader, outside}) {
    edit->WindowProc(WM_LBUTTONDBLCLK, Pack(p), MK_LBUTTON);
    edit->WindowProc(WM_RBUTTONUP, Pack(p), MK_RBUTTON);
    Press(p, {}, p);
    ClearEvents();
  }
  EXPECT_TRUE(parent.Of(CFEdit::kMsgDoubleClick).empty());
  EXPECT_TRUE(parent.Of(CFEdit::kMsgRightClick).empty());
  EXPECT_TRUE(parent.Of(CFEdit::kMsgLeftClick).empty());
  EXPECT_EQ(std::make_pair(1, 2), Selection());
  EXPECT_EQ(inHeader, edit->GetDownPoint()) << "a press in the header only records its point";
}

TEST_F(MouseTest, HoverForwardsOrReportsHotSpots) {
  Make(nullptr, Boxes({20, 20}));
  edit->WindowProc(WM_MOUSEHOVER, Pack({30, 40}), 0);
  std::vector<Report> hovers = parent.Of(WM_MOUSEHOVER);
  ASSERT_EQ(1u, hovers.size());
  EXPECT_EQ(30, hovers[0].wParam);
  EXPECT_EQ(Pack({30, 40}), hovers[0].lParam) << "the cursor in window coordinates";

  Make(nullptr, Boxes({20, 20}, 30, false, CRun::kLink), 917 | CFEdit::kHoverReports);
  edit->WindowProc(WM_MOUSEHOVER, Pack({200, 5}), 0);
  EXPECT_TRUE(parent.Of(CFEdit::kMsgHotSpotHover).empty()) << "no hot spot beside the box";
  edit->WindowProc(WM_MOUSEHOVER, Pack({10, 5}), 0);
  std::vector<Report> notes = parent.Of(CFEdit::kMsgHotSpotHover);
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ(-1, notes[0].wParam);
  EXPECT_EQ(CEditMessage::kEntered, notes[0].editCode);
  ASSERT_NE(nullptr, notes[0].editHotSpot);
  EXPECT_TRUE(edit->IsHoverHot());
  EXPECT_TRUE(parent.Of(WM_MOUSEHOVER).empty()) << "reports replace the forwarding";

  // Moving off the hot spot reports the exit once.
  edit->WindowProc(WM_MOUSEMOVE, Pack({200, 5}), 0);
  edit->WindowProc(WM_MOUSEMOVE, Pack({210, 5}), 0);
  notes = parent.Of(CFEdit::kMsgHotSpotHover);
  ASSERT_EQ(2u, notes.size());
  EXPECT_EQ(CEditMessage::kLeft, notes[1].editCode);
  EXPECT_EQ(nullptr, notes[1].editHotSpot);
  EXPECT_FALSE(edit->IsHoverHot());
}

TEST_F(MouseTest, Keys) {
  struct Case {
    const char* name;
    std::uint32_t key;
    unsigned modifiers;
    std::uint32_t hStep;  // horizontal bar position first
    LPARAM report;        // of 0x8700, or 0
    std::int32_t scrolled;
    std::uint32_t hAfter;
  };
  const unsigned control = platform::kControlKeyMask;
  const unsigned shift = platform::kShiftKeyMask;
  const Case cases[] = {
      {"tab", 9, 0, 0, 0x90001, 80, 0},
      {"left at 0", 37, 0, 0, 0x250001, 80, 0},
      {"left with control", 37, control, 2, 0x250001, 80, 2},
      {"left", 37, 0, 2, 0, 80, 1},
      {"right", 39, 0, 0, 0, 80, 1},
      {"right with control", 39, control, 0, 0x270001, 80, 0},
      {"space", 32, 0, 0, 0, 80 + 176, 0},
      {"page down", 34, 0, 0, 0, 80 + 176, 0},
      {"page up", 33, 0, 0, 0, 0, 0},
      {"home", 36, 0, 0, 0, 0, 0},
      {"end", 35, 0, 0, 0, 1000 - 200, 0},
      {"up", 38, 0, 0, 0, 64, 0},
      {"down", 40, 0, 0, 0, 96, 0},
      {"F10 without shift", 121, 0, 0, 0, 80, 0},
      {"other", 65, shift, 0, 0, 80, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Make(nullptr, Boxes(std::vector<std::int32_t>(10, 100), 2000));
    edit->ScrollLines(-5 * 16);
    for (std::uint32_t i = 0; i < k.hStep; ++i) {
      edit->WindowProc(WM_HSCROLL, MakeScrollParam(1, 0), reinterpret_cast<LPARAM>(&edit->GetHScrollBar()));
    }
    parent.reports.clear();
    device.modifierFlags = k.modifiers;
    edit->WindowProc(WM_KEYDOWN, k.key, 0);
    device.modifierFlags = 0;
    const std::vector<Report> reports = parent.Of(CFEdit::kMsgLeftRightTab);
    if (k.report != 0) {
      ASSERT_EQ(1u, reports.size());
      EXPECT_EQ(1, reports[0].wParam) << "the control identifier";
      EXPECT_EQ(k.report, reports[0].lParam);
    } else {
      EXPECT_TRUE(reports.empty());
    }
    EXPECT_EQ(k.scrolled, Scrolled());
    EXPECT_EQ(k.hAfter, edit->GetHScrollBar().GetScrollPos());
    EXPECT_TRUE(parent.Of(CFEdit::kMsgRightClick).empty());
  }

  // Right at the end of the horizontal range reports instead of scrolling.
  Make(nullptr, Boxes({20}, 2000));
  edit->WindowProc(WM_HSCROLL, MakeScrollParam(7, 0), reinterpret_cast<LPARAM>(&edit->GetHScrollBar()));
  parent.reports.clear();
  edit->WindowProc(WM_KEYDOWN, 39, 0);
  ASSERT_EQ(1u, parent.Of(CFEdit::kMsgLeftRightTab).size());
  EXPECT_EQ(0x270001, parent.Of(CFEdit::kMsgLeftRightTab)[0].lParam);
}

TEST_F(MouseTest, ContextMenuKeysReportARightClickAtTheCaret) {
  for (const bool withShiftF10 : {false, true}) {
    SCOPED_TRACE(withShiftF10 ? "shift F10" : "key 93");
    Make(nullptr, Boxes({100, 100}));
    const auto press = [&] {
      parent.reports.clear();
      if (withShiftF10) device.modifierFlags = platform::kShiftKeyMask;
      edit->WindowProc(WM_KEYDOWN, withShiftF10 ? 121 : 93, 0);
      device.modifierFlags = 0;
    };
    // No selection: near the top left corner of the text.
    press();
    ASSERT_EQ(1u, parent.Of(CFEdit::kMsgRightClick).size());
    EXPECT_EQ(0, parent.Of(CFEdit::kMsgRightClick)[0].wParam);
    const CRect text = edit->GetTextRect();
    EXPECT_EQ((CPoint{text.left + 4, text.top + 4}), edit->GetHitInfo()->point);

    // A shown selection: beside its start, a caret height down. The
    // selection stays.
    edit->SetSelection(4, 6, false);
    const std::int32_t caretHeight = edit->GetCaretHeight();
    press();
    ASSERT_EQ(1u, parent.Of(CFEdit::kMsgRightClick).size());
    EXPECT_EQ((CPoint{text.left + 4, text.top + 100 + caretHeight - 2}), edit->GetHitInfo()->point);
    EXPECT_EQ(std::make_pair(4, 6), Selection());
  }
}

TEST_F(MouseTest, SelectionReads) {
  // A header of 6 raw and 4 index positions; body paragraphs the same.
  Make(Boxes({20}, 30, true), Boxes({20, 20}, 30, true));
  std::int32_t start = -9;
  std::int32_t end = -9;
  EXPECT_FALSE(edit->HasSelection());
  edit->SetCaret(8);
  edit->GetSelection(&start, &end, false);
  EXPECT_EQ(std::make_pair(8, 8), std::make_pair(start, end)) << "an empty selection follows the caret";
  edit->GetSelection(&start, &end, true);
  EXPECT_EQ(std::make_pair(4 + 4, 4 + 4), std::make_pair(start, end))
      << "the second paragraph's first index position after the header's 4";
  edit->GetSelectionAbsolute(&start, &end);
  const std::int32_t headerLength = edit->GetHeaderList()->m_nLength;
  ASSERT_NE(headerLength, edit->GetHeaderList()->m_nIndexLength);
  EXPECT_EQ(std::make_pair(8 + headerLength, 8 + headerLength), std::make_pair(start, end))
      << "plus the header's current length";
  start = end = -9;
  edit->GetSelectionAbsolute(&start, nullptr);
  EXPECT_EQ(-9, start) << "a null out: nothing";

  edit->SetSelection(3, 9, true);
  EXPECT_TRUE(edit->HasSelection());
  EXPECT_EQ(8, edit->GetCaretPos()) << "noCaret leaves the caret";
  EXPECT_EQ(std::make_pair(3, 9), std::make_pair(edit->GetDrawnSelStart(), edit->GetDrawnSelEnd()));
  edit->GetSelection(&start, &end, false);
  EXPECT_EQ(std::make_pair(3, 9), std::make_pair(start, end));
  edit->SetSelection(-1, 0, false);
  EXPECT_EQ(std::make_pair(8, 8), Selection()) << "-1 collapses to the caret";
  edit->SetSelection(0, -1, false);
  EXPECT_EQ(std::make_pair(0, edit->GetBodyList()->m_nLength), Selection()) << "single-article text: all of it";
  EXPECT_EQ(edit->GetBodyList()->m_nLength, edit->GetCaretPos());
}

TEST_F(MouseTest, ListAndHotSpotFromPoint) {
  Make(Boxes({20}, 30, false, CRun::kLink), Boxes({20, 20}, 30, false, CRun::kLink));
  const CRect header = edit->GetHeaderRect();
  const CRect text = edit->GetTextRect();
  struct Case {
    const char* name;
    CPoint point;
    CParaList* list;
    CPara* first;
    CPoint local;
    bool hotSpot;
  };
  CParaList* body = edit->GetBodyList();
  CParaList* head = edit->GetHeaderList();
  const Case cases[] = {
      {"header", {header.left + 5, header.top + 5}, head, head->GetAt(0), {5, 5}, true},
      {"body", {text.left + 5, text.top + 5}, body, edit->GetTopPara(), {5, 5}, true},
      {"body beside the text", {text.left + 200, text.top + 5}, body, edit->GetTopPara(), {200, 5}, false},
      {"nothing", {150, 250}, nullptr, nullptr, {-1, -1}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CPoint local{7, 7};
    CParaList* list = body;
    CPara* first = nullptr;
    edit->ListFromPoint(k.point, &local, &list, &first);
    EXPECT_EQ(k.list, list);
    EXPECT_EQ(k.first, first);
    if (k.list != nullptr) {
      EXPECT_EQ(k.local, local);
    }
    EXPECT_EQ(k.hotSpot, edit->HotSpotFromPoint(k.point.x, k.point.y) != nullptr);
  }
  // The hot spot leaves a tool tip rectangle a line under the pointer.
  ASSERT_NE(nullptr, edit->HotSpotFromPoint(text.left + 5, text.top + 5));
  CPoint screen{text.left + 5, text.top + 5};
  edit->ClientToScreen(&screen);
  EXPECT_EQ(screen.y + edit->GetLineUnit(), edit->GetHoverRect().top);
  EXPECT_EQ(screen.x + text.Width(), edit->GetHoverRect().right);
}

TEST_F(MouseTest, PointInfo) {
  Make(Boxes({20}, 30, true), Boxes({20, 20}, 30, true, CRun::kLink));
  const CRect text = edit->GetTextRect();
  CPointInfo info;

  // Outside every area: only the points.
  info.GetPointInfo(edit, {1000, 1000});
  EXPECT_EQ((CPoint{1000, 1000}), info.point);
  CPoint screen{1000, 1000};
  edit->ClientToScreen(&screen);
  EXPECT_EQ(screen, info.screenPoint);
  EXPECT_EQ(nullptr, info.list);
  EXPECT_EQ((CPoint{-1, -1}), info.listPoint);
  EXPECT_EQ(-1, info.position);
  EXPECT_EQ(-1, info.nearestPosition);

  // White space beside the text: no position, a nearest one, nothing else.
  info.GetPointInfo(edit, {text.left + 200, text.top + 25});
  EXPECT_EQ(edit->GetBodyList(), info.list);
  EXPECT_EQ(-1, info.position);
  EXPECT_GT(info.nearestPosition, edit->GetBodyList()->GetParaStart(edit->GetBodyList()->GetAt(1), 0, false))
      << "in the second paragraph";
  EXPECT_LE(info.nearestPosition, edit->GetBodyList()->m_nLength);
  EXPECT_EQ(std::make_pair(-1, -1), std::make_pair(info.rangeStart, info.rangeEnd));
  EXPECT_EQ(nullptr, info.hotSpot);
  EXPECT_FALSE(info.referencesInMargin);

  // On the linked box of the second paragraph, its second position.
  CParaList* body = edit->GetBodyList();
  const std::int32_t second = body->GetParaStart(body->GetAt(1), 0, false);
  const std::int32_t headerLength = edit->GetHeaderList()->m_nLength;
  info.GetPointInfo(edit, {text.left + 10 + 15, text.top + 25});
  EXPECT_EQ(second + 3, info.position);
  EXPECT_EQ(info.position, info.nearestPosition);
  EXPECT_EQ(body->GetAt(1), info.paraAtPosition);
  EXPECT_EQ(second, info.paraStart);
  EXPECT_EQ(headerLength, info.positionBase) << "the header's positions";
  EXPECT_NE(nullptr, info.run);
  EXPECT_NE(nullptr, info.hotSpot);
  EXPECT_EQ((CPoint{10 + 10, 20}), info.positionPoint);

  // The copy keeps its own position base.
  CPointInfo previous;
  previous.positionBase = 100;
  info.rangeStart = info.rangeEnd = -1;
  info.CopyTo(&previous);
  info.CopyTo(nullptr);
  EXPECT_EQ(100, previous.positionBase);
  EXPECT_EQ(info.hotSpot, previous.hotSpot);
  std::int32_t start = 0;
  std::int32_t end = 0;
  previous.GetRange(&start, &end);
  EXPECT_EQ(std::make_pair(second + 3 + 100, second + 3 + 100), std::make_pair(start, end))
      << "the nearest position twice, plus its base";
  info.rangeStart = 8;
  info.rangeEnd = 11;
  info.GetRange(&start, &end);
  EXPECT_EQ(std::make_pair(8 + headerLength, 11 + headerLength), std::make_pair(start, end));

  // A null window changes nothing; Reset puts everything back.
  info.GetPointInfo(nullptr, {1, 1});
  EXPECT_EQ(second + 3, info.position);
  info.references.AddReference(u"bible", u"Ge 1:1", 0, 0);
  info.Reset();
  EXPECT_EQ((CPoint{-1, -1}), info.point);
  EXPECT_EQ(nullptr, info.list);
  EXPECT_EQ(nullptr, info.hotSpot);
  EXPECT_EQ(-1, info.positionBase);
  EXPECT_EQ(-1, info.further[3]);
  EXPECT_FALSE(info.HasReferences());
}

// A text run record; a link makes it a link run, and `merge` joins it to the
// run before it when the paragraph is read.
vestamar::test::RecordBytes TextRun(const std::u16string& text, const std::string& link = {}, bool merge = false) {
  vestamar::test::ByteWriter w;
  vestamar::test::TextRunSpec spec;
  spec.text = text;
  spec.header.link = link;
  spec.header.flags =
      static_cast<std::uint16_t>((link.empty() ? 0 : CRun::kLink) | (merge ? CRun::kMergeWithPrevious : 0));
  vestamar::test::writeTextRun(w, spec);
  return w.take();
}

// A paragraph of these run records and `length` positions, the end included.
vestamar::test::ParagraphSpec ParagraphOf(std::vector<vestamar::test::RecordBytes> runs, std::uint16_t length) {
  vestamar::test::ParagraphSpec para;
  para.runs = std::move(runs);
  para.length = length;
  return para;
}

// An article record whose body is this one paragraph entry.
std::vector<std::uint8_t> ArticleOf(vestamar::test::RecordBytes entry, std::uint32_t length) {
  vestamar::test::ParaListSpec body;
  body.entries.push_back(std::move(entry));
  body.totalLength = length;
  vestamar::test::ArticleSpec article;
  article.body = body;
  return vestamar::test::articleRecord(article);
}
std::vector<std::uint8_t> ArticleOf(const vestamar::test::ParagraphSpec& para) {
  return ArticleOf(vestamar::test::paragraphEntry(para), para.length);
}

// A title of one article of text, shown in the window.
class TextTest : public MouseTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  void Open(const std::u16string& text, bool continuous = false, std::uint32_t options = 917) {
    OpenTitle(title_testing::TitleWith({title_testing::TextArticle(text)}), continuous, options);
  }
  void OpenTitle(vestamar::test::TitleFileSpec fields, bool continuous = false, std::uint32_t options = 917) {
    if (continuous) fields.titleData->options = CTitle::kContinuousText;
    files = title_testing::TitleFiles::Make(fields);
    ASSERT_TRUE(files->object->Open());
    Make(nullptr, nullptr, options, 600);
    edit->SetTitle(files->object.get());
    edit->OpenAt(-1);
    edit->SetZoom(100);
    edit->Refresh();
    parent.reports.clear();
    ASSERT_NE(nullptr, edit->GetBodyList());
  }
  void TearDown() override {
    if (edit != nullptr) edit->ClearTitle();
    MouseTest::TearDown();
  }
  vestamar::test::EnglishDefaultLocale locale;
  std::unique_ptr<title_testing::TitleFiles> files;
};

// "apple avocado apple avocado": words at 0, 6, 14 and 20.
TEST_F(TextTest, SelectOccurrenceComparesWholeWords) {
  Open(u"apple avocado apple avocado");
  const CLString avocado(u"avocado");
  EXPECT_TRUE(edit->SelectOccurrence(avocado, 1, nullptr));
  EXPECT_EQ(std::make_pair(6, 13), Selection()) << "not the first word sharing its first letter";
  EXPECT_EQ(13, edit->GetCaretPos());
  EXPECT_TRUE(edit->SelectOccurrence(avocado, 2, nullptr));
  EXPECT_EQ(std::make_pair(20, 27), Selection());
  EXPECT_FALSE(edit->SelectOccurrence(avocado, 3, nullptr));
  EXPECT_TRUE(edit->SelectOccurrence(CLString(u"apple"), 2, nullptr));
  EXPECT_EQ(std::make_pair(14, 19), Selection());
  EXPECT_FALSE(edit->SelectOccurrence(CLString(u"app"), 1, nullptr)) << "a prefix is not the word";
  EXPECT_FALSE(edit->SelectOccurrence(CLString(u"avocados"), 1, nullptr));
}

TEST_F(TextTest, WholeBodySelectionOnlyInSingleArticleText) {
  Open(u"apple avocado");
  edit->SetSelection(0, -1, false);
  EXPECT_EQ(std::make_pair(0, edit->GetBodyList()->m_nLength), Selection());
  Open(u"apple avocado", true);
  ASSERT_TRUE(edit->IsContinuous());
  edit->SetSelection(0, -1, true);
  EXPECT_EQ(std::make_pair(0, -1), Selection()) << "continuous text keeps the pair as given";
}

TEST_F(TextTest, DoubleClickSelectsTheWord) {
  Open(u"apple avocado apple avocado");
  edit->WindowProc(WM_LBUTTONDBLCLK, Pack(PointOf(8)), MK_LBUTTON);
  EXPECT_EQ(std::make_pair(6, 13), Selection());
  EXPECT_EQ(13, edit->GetCaretPos());
  const std::vector<Report> doubles = parent.Of(CFEdit::kMsgDoubleClick);
  ASSERT_EQ(1u, doubles.size());
  EXPECT_EQ(reinterpret_cast<LPARAM>(edit->GetHitInfo()), doubles[0].lParam);
  EXPECT_EQ(std::make_pair(6, 13), std::make_pair(edit->GetHitInfo()->rangeStart, edit->GetHitInfo()->rangeEnd));
}

TEST_F(TextTest, RightClickKeepsTheSelectionInsideAndSelectsTheWordOutside) {
  Open(u"apple avocado apple avocado");
  edit->SetSelection(6, 13, false);
  edit->WindowProc(WM_RBUTTONUP, Pack(PointOf(8)), MK_RBUTTON);
  EXPECT_EQ(std::make_pair(6, 13), Selection()) << "inside: kept";
  ASSERT_EQ(1u, parent.Of(CFEdit::kMsgRightClick).size());
  EXPECT_EQ(MK_RBUTTON, parent.Of(CFEdit::kMsgRightClick)[0].wParam);

  edit->WindowProc(WM_RBUTTONUP, Pack(PointOf(16)), MK_RBUTTON);
  EXPECT_EQ(std::make_pair(14, 19), Selection()) << "outside: the word under the mouse";
  EXPECT_EQ(16, edit->GetCaretPos());
  EXPECT_EQ(2u, parent.Of(CFEdit::kMsgRightClick).size());
}

TEST_F(TextTest, WordOptionSnapsTheDragToWordEnds) {
  Open(u"apple avocado apple avocado", false, 917 | CFEdit::kSelectWords);
  // Forward: to the end of the word under the mouse.
  Press(PointOf(1), {PointOf(8)}, PointOf(8));
  std::vector<Report> moves = parent.Of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(13, moves[0].selEnd);
  // Backward: to its start.
  parent.reports.clear();
  Press(PointOf(16), {PointOf(8)}, PointOf(8));
  moves = parent.Of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(6, moves[0].selEnd);
}

// The typed references the window's hit record holds, in order.
std::vector<std::u16string> HitReferences(const CPointInfo& info) {
  std::vector<std::u16string> out;
  for (int i = 0; i < info.references.GetCount(); ++i) {
    out.emplace_back(info.references.GetReference(i).GetTypedReference().view());
  }
  return out;
}

// "in " [en arche / beginning] " was": a stack of two interlinear lines at
// positions 3 to 11 whose first line holds two words.
TEST_F(TextTest, InterlinearRunIsHitAndSelectedWhole) {
  vestamar::test::InterlinearLineFields line;
  vestamar::test::InterlinearFields ilin;
  ilin.lines = {line, line};
  vestamar::test::ByteWriter stack;
  vestamar::test::PackedStackSpec packed;
  packed.runs = {vestamar::test::textRunRecord(u"en arche"), vestamar::test::textRunRecord(u"beginning")};
  vestamar::test::writePackedStack(stack, packed);
  auto fields =
      title_testing::TitleWith({ArticleOf(ParagraphOf({TextRun(u"in "), stack.take(), TextRun(u" was")}, 16))});
  fields.ilin = ilin;
  OpenTitle(fields);
  CParaList* body = edit->GetBodyList();
  ASSERT_EQ(16, body->GetAt(0)->m_nLength);
  std::int32_t wordStart = -1;
  std::int32_t wordEnd = -1;
  body->GetWordAt(7, wordStart, wordEnd, false);
  ASSERT_EQ(std::make_pair(6, 11), std::make_pair(wordStart, wordEnd)) << "the stack's first line reads as words";

  // Points across the stack, from its left edge to just before its end.
  const CPoint left = PointOf(3);
  const CPoint after = PointOf(11);
  ASSERT_GT(after.x - left.x, 12);
  struct Case {
    const char* name;
    CPoint point;
    std::pair<std::int32_t, std::int32_t> positions;  // where the hit may fall
    std::pair<std::int32_t, std::int32_t> range;
  };
  const Case cases[] = {
      {"the stack's left edge", left, {3, 3}, {3, 11}},
      {"the stack's middle", {(left.x + after.x) / 2, left.y}, {3, 10}, {3, 11}},
      {"the stack's right part", {after.x - 6, left.y}, {3, 10}, {3, 11}},
      {"a word after the stack", PointOf(13), {13, 13}, {12, 15}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CPointInfo info;
    info.GetPointInfo(edit, k.point);
    EXPECT_GE(info.position, k.positions.first);
    EXPECT_LE(info.position, k.positions.second);
    EXPECT_EQ(k.range, std::make_pair(info.rangeStart, info.rangeEnd));

    parent.reports.clear();
    edit->SetSelection(0, 0, false);
    edit->WindowProc(WM_LBUTTONDBLCLK, Pack(k.point), MK_LBUTTON);
    EXPECT_EQ(k.range, Selection());
    EXPECT_EQ(k.range.second, edit->GetCaretPos());
    EXPECT_EQ(k.range, std::make_pair(edit->GetDrawnSelStart(), edit->GetDrawnSelEnd()));
    ASSERT_EQ(1u, parent.Of(CFEdit::kMsgDoubleClick).size());
  }
}

// The stack of the test above with "beginning" (its second line) a link: a
// point on that word, where the window draws it, gives the link's hot spot
// saying the line and the run (1 × 65536 + drawing index 0) and the x inside
// the run. The stack hangs from the line's baseline, so a taller word before
// it moves the stack down and the hit with it.
TEST_F(TextTest, AHitOnAnInterlinearLinkSaysItsLineAndRun) {
  struct Case {
    const char* name;
    std::uint16_t firstFormat;  // of "in ", before the stack: 1 is raised
  };
  for (const Case& c : {Case{"the stack sets the line's ascent", 0}, Case{"a raised word before the stack", 1}}) {
    SCOPED_TRACE(c.name);
    vestamar::test::InterlinearLineFields line;
    vestamar::test::InterlinearFields ilin;
    ilin.lines = {line, line};
    vestamar::test::ByteWriter stack;
    vestamar::test::PackedStackSpec packed;
    packed.runs = {vestamar::test::textRunRecord(u"en arche"), TextRun(u"beginning", "strongs.G746")};
    vestamar::test::writePackedStack(stack, packed);
    vestamar::test::ByteWriter in;
    vestamar::test::TextRunSpec inSpec;
    inSpec.text = u"in ";
    inSpec.format = c.firstFormat;
    vestamar::test::writeTextRun(in, inSpec);
    auto fields = title_testing::TitleWith({ArticleOf(ParagraphOf({in.take(), stack.take(), TextRun(u" was")}, 16))});
    vestamar::test::FormatRecordFields raised;
    raised.flags = CFormat::kRaised;
    raised.offset = 24;
    fields.ttbl->formats.push_back(raised);
    fields.ilin = ilin;
    OpenTitle(fields);

    // Where the window draws the stack: its left edge, the paragraph line's
    // top and baseline, and the second line's baseline below the first.
    const CPoint left = PointOf(3);
    CPointInfo info;
    info.GetPointInfo(edit, left);
    ASSERT_NE(info.run, nullptr);
    ASSERT_EQ(info.run->GetObjectType(), MFCObjectType::InterlinearRun);
    auto* interlinear = static_cast<CInterlinearRun*>(info.run);
    CInterlinearRun::LineHeights heights;
    interlinear->GetLineHeights(heights);
    ASSERT_EQ(heights.heights.size(), 2u);
    const CLine& paraLine = edit->GetBodyList()->GetAt(0)->GetLines().GetAt(0);
    if (c.firstFormat != 0) {
      ASSERT_GT(paraLine.GetBaseline(), interlinear->GetAscent()) << "the word is not raised";
    }
    const std::int32_t stackLeft = left.x - 2;
    const std::int32_t firstBaseline = left.y - 3 + paraLine.GetBaseline();
    const std::int32_t secondBaseline = firstBaseline + heights.heights[1];
    std::vector<CRun*> second;
    interlinear->GetLineRuns(1, second);
    ASSERT_EQ(second.size(), 1u);
    const std::int32_t runLeft = stackLeft + (interlinear->GetWidth() - second[0]->GetTotalWidth()) / 2;
    const std::int32_t x = runLeft + second[0]->GetTotalWidth() / 2;

    // On the first line ("en arche", no link): no hot spot.
    info.GetPointInfo(edit, {x, firstBaseline - 2});
    EXPECT_EQ(info.hotSpot, nullptr);
    // On "beginning": its link, saying where it was hit.
    info.GetPointInfo(edit, {x, secondBaseline - 2});
    ASSERT_NE(info.hotSpot, nullptr);
    EXPECT_EQ(info.hotSpot->GetRun(), second[0]);
    EXPECT_EQ(info.hotSpot->GetFurtherValue(0), 1 * 65536 + 0);
    EXPECT_EQ(info.hotSpot->GetFurtherValue(1), x - runLeft);
    // A point further right on the same line falls further into the run.
    info.GetPointInfo(edit, {x + 4, secondBaseline - 2});
    ASSERT_NE(info.hotSpot, nullptr);
    EXPECT_EQ(info.hotSpot->GetFurtherValue(0), 1 * 65536 + 0);
    EXPECT_EQ(info.hotSpot->GetFurtherValue(1), x - runLeft + 4);
  }
}

// Off the text (right of the line's end, nearest position 27) a right click
// keeps a selection holding the nearest position and collapses any other.
TEST_F(TextTest, RightClickBesideTheTextCollapsesOnlyASelectionElsewhere) {
  struct Case {
    const char* name;
    std::pair<std::int32_t, std::int32_t> selection;
    bool kept;
  };
  const Case cases[] = {
      {"a selection before the point", {6, 13}, false},
      {"a selection holding the nearest position", {14, 28}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Open(u"apple avocado apple avocado");
    edit->SetSelection(k.selection.first, k.selection.second, false);
    const CRect text = edit->GetTextRect();
    edit->WindowProc(WM_RBUTTONUP, Pack({text.right - 20, PointOf(0).y}), MK_RBUTTON);
    ASSERT_EQ(-1, edit->GetHitInfo()->position);
    ASSERT_EQ(27, edit->GetHitInfo()->nearestPosition);
    if (k.kept) {
      EXPECT_EQ(k.selection, Selection());
    } else {
      EXPECT_FALSE(edit->HasSelection());
      EXPECT_EQ(27, edit->GetCaretPos()) << "the caret moves to the nearest position";
    }
    EXPECT_EQ(1u, parent.Of(CFEdit::kMsgRightClick).size()) << "reported either way";
  }
}

// "In the beginning " then one run merged from "apple " (link >[1) and
// "avocado" (link >[2): positions 17 to 30, two links in one run.
class LinkRunTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    OpenTitle(title_testing::TitleWith({ArticleOf(ParagraphOf(
        {TextRun(u"In the beginning "), TextRun(u"apple ", ">[1"), TextRun(u"avocado", ">[2", true)}, 31))}));
    ASSERT_EQ(2u, edit->GetBodyList()->GetAt(0)->GetRun(1)->GetLinkSpans().size()) << "one run of two links";
  }

  // Position 22, the space between "apple" and "avocado", is no word under
  // the word rule (ICU's word breaks): a click there is off a word.
  static constexpr std::int32_t kSpace = 22;
  void ExpectTheSpaceIsNoWord() {
    std::int32_t wordStart = -1;
    std::int32_t wordEnd = -1;
    edit->GetBodyList()->GetWordAt(kSpace, wordStart, wordEnd, false);
    ASSERT_EQ(wordStart, wordEnd) << "the space between two words reads as a word from " << wordStart << " to "
                                  << wordEnd;
  }
};

TEST_F(LinkRunTest, HotSpotOfSeveralLinksAnswersForTheCharacterUnderThePoint) {
  struct Case {
    const char* name;
    std::int32_t position;
    std::vector<std::u16string> references;
  };
  const Case cases[] = {
      {"the first link's word", 18, {u"strongs+h.1"}},
      {"the first link's space", 22, {u"strongs+h.1"}},
      {"the second link's first letter", 23, {u"strongs+h.2"}},
      {"the second link's last letter", 29, {u"strongs+h.2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CPointInfo info;
    info.GetPointInfo(edit, PointOf(k.position));
    ASSERT_EQ(k.position, info.position);
    ASSERT_NE(nullptr, info.hotSpot);
    EXPECT_EQ(info.run, info.hotSpot->GetRun());
    EXPECT_EQ(k.references, HitReferences(info));
    EXPECT_FALSE(info.referencesInMargin);
  }
  // Over the unlinked run: no hot spot, no references.
  CPointInfo plain;
  plain.GetPointInfo(edit, PointOf(1));
  EXPECT_EQ(nullptr, plain.hotSpot);
  EXPECT_FALSE(plain.HasReferences());
}

TEST_F(LinkRunTest, RightClickOffAWordSelectsTheLinkedRun) {
  ASSERT_NO_FATAL_FAILURE(ExpectTheSpaceIsNoWord());
  edit->WindowProc(WM_RBUTTONUP, Pack(PointOf(kSpace)), MK_RBUTTON);
  EXPECT_EQ(std::make_pair(17, 30), Selection()) << "the hot spot's whole run";
  EXPECT_EQ(22, edit->GetCaretPos());
  EXPECT_EQ(1u, parent.Of(CFEdit::kMsgRightClick).size());
}

// A double click on the space between the words, which is no word: the caret
// goes to the point, nothing is selected.
TEST_F(LinkRunTest, DoubleClickOffAWordPlacesTheCaret) {
  ASSERT_NO_FATAL_FAILURE(ExpectTheSpaceIsNoWord());
  edit->SetSelection(0, 3, false);
  edit->WindowProc(WM_LBUTTONDBLCLK, Pack(PointOf(kSpace)), MK_LBUTTON);
  EXPECT_FALSE(edit->HasSelection());
  EXPECT_GE(edit->GetSelStart(), 22);
  EXPECT_LE(edit->GetSelStart(), 23);
  EXPECT_EQ(edit->GetSelEnd(), edit->GetCaretPos());
  EXPECT_EQ(1u, parent.Of(CFEdit::kMsgDoubleClick).size());
}

// Beside the text: the left gutter, between the client area's edge and the
// text's. Plain paragraphs have no margin-reference search here.
TEST_F(LinkRunTest, BesideThePlainTextNothingIsFound) {
  edit->SetGutters(true, false);
  edit->Resize(true);
  const CRect text = edit->GetTextRect();
  ASSERT_GT(text.left, edit->GetClientRectField().left);
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  CPointInfo info;
  info.GetPointInfo(edit, {edit->GetClientRectField().left + 2, text.top + 5});
  EXPECT_EQ(edit->GetBodyList(), info.list);
  EXPECT_EQ(-1, info.position);
  EXPECT_EQ(-1, info.nearestPosition) << "no position is looked for beside the text";
  EXPECT_FALSE(info.referencesInMargin);
  EXPECT_FALSE(info.HasReferences());
  EXPECT_NE(std::string::npos, log.text().find("PORT")) << "the paragraph was asked: " << log.text();
}

// An HTML table of two cells of "apple pie", "apple " linked, its stored
// header marked as holding links or not: measuring finds the links either way.
std::vector<std::uint8_t> TableArticle(std::uint16_t storedMark) {
  vestamar::test::ParaListSpec linked;
  linked.entries.push_back(vestamar::test::paragraphEntry(ParagraphOf({TextRun(u"apple ", ">[1"), TextRun(u"pie")}, 10)));
  linked.totalLength = 10;
  vestamar::test::HtmlTableRecord table;
  table.header.spare = storedMark;
  table.rows = 1;
  table.cols = 2;
  table.cells = {vestamar::test::htmlCell(0, 0, linked), vestamar::test::htmlCell(0, 1, linked)};
  return ArticleOf(vestamar::test::htmlTableEntry(table), 21);
}

// Beside an HTML table: the table asks the cells of the row at the point,
// whose plain paragraphs have no search here.
TEST_F(TextTest, BesideATableTheCellsOfTheRowAreAsked) {
  for (const std::uint16_t stored : {1, 0}) {
    SCOPED_TRACE(stored == 0 ? "stored unmarked" : "stored marked");
    OpenTitle(title_testing::TitleWith({TableArticle(stored)}));
    edit->SetGutters(true, false);
    edit->Resize(true);
    CPara* para = edit->GetBodyList()->GetAt(0);
    ASSERT_NE(0, para->m_bHasLinks) << "the linked cells mark the table";
    const CRect text = edit->GetTextRect();
    const std::int32_t gutter = edit->GetClientRectField().left + 2;
    const auto stubCalls = [](const std::string& log) {
      std::size_t count = 0;
      for (std::size_t at = log.find("article/para.cpp:"); at != std::string::npos;
           at = log.find("article/para.cpp:", at + 1)) {
        ++count;
      }
      return count;
    };
    struct Case {
      const char* name;
      CPoint point;
      std::size_t asked;
    };
    const Case cases[] = {
        {"beside the row", {gutter, text.top + para->m_nLayoutHeight / 2}, 2},
        {"below the table", {gutter, text.top + para->m_nLayoutHeight + 20}, 0},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
      CPointInfo info;
      info.GetPointInfo(edit, k.point);
      EXPECT_EQ(k.asked, stubCalls(log.text())) << log.text();
      EXPECT_FALSE(info.referencesInMargin);
      EXPECT_EQ(-1, info.position);
    }
  }
}

// The linked word in the first cell is hot, the plain one after it is not.
TEST_F(TextTest, ALinkInATableCellIsHotWhateverTheStoredMark) {
  for (const std::uint16_t stored : {1, 0}) {
    SCOPED_TRACE(stored == 0 ? "stored unmarked" : "stored marked");
    OpenTitle(title_testing::TitleWith({TableArticle(stored)}));
    CPointInfo info;
    info.GetPointInfo(edit, PointOf(1));
    ASSERT_EQ(1, info.position);
    ASSERT_NE(nullptr, info.hotSpot);
    EXPECT_EQ(info.run, info.hotSpot->GetRun());
    EXPECT_EQ(std::vector<std::u16string>{u"strongs+h.1"}, HitReferences(info));
    CPointInfo plain;
    plain.GetPointInfo(edit, PointOf(7));
    EXPECT_EQ(7, plain.position);
    EXPECT_EQ(nullptr, plain.hotSpot) << "\"pie\" has no link";
  }
}

// A paragraph kind that answers the margin-reference search with its linked
// runs, and notes where it was asked.
class MarginPara : public FixedPara {
 public:
  std::int32_t FindMarginReferences(CPoint point, void* collector, std::int32_t /*options*/) override {
    asked.push_back(point);
    auto* runs = static_cast<std::vector<CRun*>*>(collector);
    for (std::size_t i = 0; i < GetRunCount(); ++i) {
      if (GetRun(i)->HasLink()) runs->push_back(GetRun(i));
    }
    return 1;
  }
  std::vector<CPoint> asked;
};

TEST_F(MouseTest, ReferencesBesideTheText) {
  auto body = std::make_unique<CParaList>();
  std::vector<MarginPara*> paras;
  for (const char* link : {">[5", ""}) {
    auto para = std::make_unique<MarginPara>();
    FixedRun& box = para->Box(3, 30, 20);
    if (*link != '\0') {
      box.SetLink(link);
      para->m_bHasLinks = 1;
    }
    para->End();
    paras.push_back(para.get());
    body->Append(std::move(para));
  }
  Make(nullptr, std::move(body));
  edit->SetGutters(true, false);
  edit->Resize(true);
  paras[0]->m_bHasLinks = 1;
  const CRect text = edit->GetTextRect();
  const std::int32_t gutter = edit->GetClientRectField().left + 2;

  struct Case {
    const char* name;
    CPoint point;
    bool inMargin;
    std::vector<std::u16string> references;
    std::size_t asked;
  };
  const Case cases[] = {
      {"beside the linked paragraph", {gutter, text.top + 5}, true, {u"strongs+h.5"}, 1},
      {"beside the unlinked paragraph", {gutter, text.top + 25}, false, {}, 0},
      {"on the linked box", {text.left + 5, text.top + 5}, false, {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    paras[0]->asked.clear();
    CPointInfo info;
    info.GetPointInfo(edit, k.point);
    EXPECT_EQ(k.inMargin, info.referencesInMargin);
    if (k.point.x == gutter) {
      EXPECT_EQ(k.references, HitReferences(info));
      EXPECT_EQ(-1, info.position);
    }
    ASSERT_EQ(k.asked, paras[0]->asked.size());
    if (k.asked != 0) {
      EXPECT_EQ((CPoint{gutter - text.left, 5}), paras[0]->asked[0]) << "in the paragraph's own coordinates";
    }
  }
}

// A paragraph that knows where a reference stands, as paragraph kinds with
// verse marks would; plain paragraphs have no reference search here.
class ReferencePara : public CPara {
 public:
  using CPara::CPara;
  std::int32_t FindReference(const refs::CExtRef* reference, bool /*flag*/, bool /*firstPass*/) override {
    asked = reference;
    return at;
  }
  std::int32_t at = -1;
  const refs::CExtRef* asked = nullptr;
};

// "apple avocado apple avocado": words at 0, 6, 14 and 20.
TEST_F(TextTest, SelectOccurrenceCountsFromTheReference) {
  Open(u"apple avocado apple avocado");
  const CLString avocado(u"avocado");
  const refs::CExtRef reference;
  {
    // Plain paragraphs cannot place the reference: the search starts at 0.
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_TRUE(edit->SelectOccurrence(avocado, 1, &reference));
    EXPECT_EQ(std::make_pair(6, 13), Selection());
    EXPECT_NE(std::string::npos, log.text().find("PORT")) << log.text();
  }

  // The same paragraph read as a kind that answers the reference search.
  vestamar::test::ByteWriter record;
  vestamar::test::writeParagraph(record, ParagraphOf({TextRun(u"apple avocado apple avocado")}, 28));
  layout_testing::RunStream stream(record.take());
  CTitle& title = *files->object;
  auto para = std::make_unique<ReferencePara>(stream.file, title.GetStyleTable(), title.GetFormatList(), &title, edit,
                                              std::uint16_t{0});
  ReferencePara& answering = *para;
  auto body = std::make_unique<CParaList>();
  body->Append(std::move(para));
  edit->SetLists(nullptr, std::move(body));
  edit->Resize(true);
  ASSERT_EQ(28, edit->GetBodyList()->GetAt(0)->m_nLength);

  struct Case {
    std::int32_t at;
    std::int32_t n;
    bool found;
    std::pair<std::int32_t, std::int32_t> selection;
  };
  const Case cases[] = {
      {-1, 1, true, {6, 13}},  // not found: from the start
      {6, 1, true, {6, 13}},   // at a word's start: that word counts
      {7, 1, true, {20, 27}},  // inside a word: the next one
      {7, 2, false, {0, 0}},  {14, 1, true, {20, 27}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.at);
    answering.at = k.at;
    answering.asked = nullptr;
    edit->SetSelection(0, 0, false);
    EXPECT_EQ(k.found, edit->SelectOccurrence(avocado, k.n, &reference));
    EXPECT_EQ(&reference, answering.asked);
    EXPECT_EQ(k.selection, Selection());
  }
  answering.at = 20;
  EXPECT_TRUE(edit->SelectOccurrence(avocado, 1, nullptr)) << "without a reference: from the start";
  EXPECT_EQ(std::make_pair(6, 13), Selection());
}

}  // namespace fedit_mouse_test
