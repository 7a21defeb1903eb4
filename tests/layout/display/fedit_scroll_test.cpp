// Scrolling of the display window on the recording backend, over bodies of
// paragraphs of fixed heights: the scroll codes of both bars, the wheel,
// pixel and line scrolling at the ends, the caret kept in view and the
// position queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../article/fixed_runs.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/runs/run.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace fedit_scroll_test {

using layout_testing::FixedPara;
using platform::RecordingHostView;
using platform::ViewRect;

class CountingParent : public platform::ViewMessageHandler {
 public:
  void sendMessage(std::uint32_t message, WPARAM, LPARAM) override { messages.push_back(message); }
  std::vector<std::uint32_t> messages;
};

// Paragraphs of the given heights: a non-indexed box of 2 positions (a verse
// number), a box of 3, the end: 6 raw positions, 4 index positions each.
std::unique_ptr<CParaList> Paras(const std::vector<std::int32_t>& heights, std::int32_t width = 30) {
  auto list = std::make_unique<CParaList>();
  for (const std::int32_t h : heights) {
    auto para = std::make_unique<FixedPara>();
    para->Box(2, 10, h, CRun::kNotIndexed);
    para->Box(3, width, h);
    para->End();
    list->Append(std::move(para));
  }
  return list;
}

// Three paragraphs of sixty boxes 30 wide, one position each: they wrap in
// lines of the given height at any width a test gives the window.
std::unique_ptr<CParaList> WrappingParas(std::int32_t lineHeight) {
  auto body = std::make_unique<CParaList>();
  for (int p = 0; p < 3; ++p) {
    auto para = std::make_unique<FixedPara>();
    for (int i = 0; i < 60; ++i) para->Box(1, 30, lineHeight);
    para->End();
    body->Append(std::move(para));
  }
  return body;
}

class ScrollTest : public ::testing::Test {
 protected:
  // A 300 by 202 window: a text area 200 high, line unit 16.
  void Make(std::unique_ptr<CParaList> header, std::unique_ptr<CParaList> body, double width = 300) {
    view = std::make_unique<RecordingHostView>(ViewRect{0, 0, width, 202});
    parentView.addSubview(*view);
    auto window = std::make_unique<CFEdit>();
    edit = window.get();
    VWndView::Install(*view).SetWindow(std::move(window));
    edit->SetHostView(view.get());
    ASSERT_TRUE(edit->Create(0x40000000, CRect{0, 0, int(width), 202}, parent, 1, 917));
    edit->SetLists(std::move(header), std::move(body));
    edit->Resize(true);
  }
  void VScroll(unsigned code, std::uint32_t position = 0) {
    edit->WindowProc(WM_VSCROLL, MakeScrollParam(code, position), reinterpret_cast<LPARAM>(&edit->GetVScrollBar()));
  }
  void HScroll(unsigned code, std::uint32_t position = 0) {
    edit->WindowProc(WM_HSCROLL, MakeScrollParam(code, position), reinterpret_cast<LPARAM>(&edit->GetHScrollBar()));
  }
  // Pixels of body above the top of the text area.
  std::int32_t Scrolled() const {
    return edit->GetBodyList()->GetParaTop(edit->GetTopPara()) + edit->GetTopOffset();
  }
  std::uint32_t BarPosition() const { return edit->GetVScrollBar().GetScrollPos(); }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  RecordingHostView parentView{ViewRect{0, 0, 1000, 1000}};
  CWnd* parent = VWndView::Install(parentView).cwnd();
  CountingParent reports;
  std::unique_ptr<RecordingHostView> view;
  CFEdit* edit = nullptr;

  void SetUp() override { parentView.setMessageHandler(&reports); }
  void TearDown() override { view.reset(); }
};

// Ten paragraphs of 100 pixels over a text area 200 high: the range is
// (1000 - 200) / 16 + 1 = 51 lines.
TEST_F(ScrollTest, VerticalScrollCodes) {
  struct Case {
    const char* name;
    std::int32_t before;       // pixels scrolled first, in lines of 16
    unsigned code;
    std::uint32_t position;    // of the message (thumb codes)
    std::int32_t scrolled;     // pixels above the top afterwards
    std::uint32_t bar;         // bar position afterwards
  };
  const Case cases[] = {
      {"line down", 0, 1, 0, 16, 1},
      {"line up at 0 does nothing", 0, 0, 0, 0, 0},
      {"line up", 3, 0, 0, 32, 2},
      {"line down at the bottom does nothing", 51, 1, 0, 51 * 16, 51},
      // A page is the text height less a line, cut to whole lines: 176.
      {"page down", 0, 3, 0, 176, 11},
      {"page down near the end stops at the bottom", 48, 3, 0, 51 * 16, 51},
      {"page up", 20, 2, 0, 20 * 16 - 176, 20 - 176 / 16},
      {"page up at 0 does nothing", 0, 2, 0, 0, 0},
      {"thumb released near scrolls lines", 0, 4, 5, 5 * 16, 5},
      {"thumb released back", 10, 4, 4, 4 * 16, 4},
      {"thumb tracking does nothing in single text", 0, 5, 30, 0, 0},
      {"top", 10, 6, 0, 0, 0},
      {"bottom", 0, 7, 0, 1000 - 200, 50},
      {"end of scrolling does nothing", 5, 8, 0, 80, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Make(nullptr, Paras(std::vector<std::int32_t>(10, 100)));
    ASSERT_EQ(51, edit->GetVRange());
    if (k.before != 0) edit->ScrollLines(-k.before * 16);
    ASSERT_EQ(k.before * 16, Scrolled());
    VScroll(k.code, k.position);
    EXPECT_EQ(k.scrolled, Scrolled());
    EXPECT_EQ(k.bar, BarPosition());
    EXPECT_LT(edit->GetTopOffset(), edit->GetTopPara()->m_nLayoutHeight + 1) << "the offset stays inside topPara";
  }
}

TEST_F(ScrollTest, ScrollByStopsAtTheStartAndRefusesThePastTheEnd) {
  Make(nullptr, Paras({100, 100, 100, 100}));
  EXPECT_EQ(-20, edit->ScrollBy(-20));
  // Back past the start of a single article: only as far as the start.
  EXPECT_EQ(20, edit->ScrollBy(50));
  EXPECT_EQ(0, Scrolled());
  EXPECT_EQ(edit->GetBodyList()->GetAt(0), edit->GetTopPara());
  // Forward past the end of the body does not move at all.
  edit->ScrollBy(-150);
  EXPECT_EQ(0, edit->ScrollBy(-5000));
  EXPECT_EQ(150, Scrolled());
  EXPECT_EQ(0, edit->ScrollBy(0));
}

TEST_F(ScrollTest, LinesAreWholeUnitsAndTheBarFollowsTheRequest) {
  Make(nullptr, Paras(std::vector<std::int32_t>(10, 100)));
  reports.messages.clear();
  edit->ScrollLines(-40);  // two lines and a bit: cut to two
  EXPECT_EQ(32, Scrolled());
  EXPECT_EQ(2u, BarPosition());
  ASSERT_FALSE(reports.messages.empty());
  EXPECT_EQ(CFEdit::kMsgTitlePosChanged, reports.messages.back());
  // The host view's contents move with the text.
  bool scrolled = false;
  for (const std::string& call : view->calls()) scrolled = scrolled || call.rfind("scroll", 0) == 0;
  EXPECT_TRUE(scrolled) << ::testing::PrintToString(view->calls());
}

TEST_F(ScrollTest, WheelMovesThreeLines) {
  Make(nullptr, Paras(std::vector<std::int32_t>(10, 100)));
  edit->WindowProc(WM_MOUSEWHEEL, 1, 0);
  EXPECT_EQ(48, Scrolled());
  edit->WindowProc(WM_MOUSEWHEEL, 1, 0);
  EXPECT_EQ(96, Scrolled());
  edit->WindowProc(WM_MOUSEWHEEL, 0, 0);
  EXPECT_EQ(48, Scrolled());

  // At the bottom of the range the wheel does not go on; a body that fits
  // shows no bar and the wheel does nothing.
  edit->ScrollLines(-(51 * 16 - 48));
  ASSERT_EQ(51u, BarPosition());
  edit->WindowProc(WM_MOUSEWHEEL, 1, 0);
  EXPECT_EQ(51 * 16, Scrolled());
  Make(nullptr, Paras({50}));
  edit->WindowProc(WM_MOUSEWHEEL, 1, 0);
  EXPECT_EQ(0, Scrolled());
}

TEST_F(ScrollTest, HorizontalBarMovesInQuarters) {
  // Boxes of 1000 pixels overflow the text area.
  Make(nullptr, Paras({20, 20}, 1000));
  const std::int32_t quarter = edit->GetTextRect().Width() / 4;
  const std::int32_t range = edit->GetHRange();
  ASSERT_GT(range, 2);
  struct Case {
    unsigned code;
    std::uint32_t position;
    std::int32_t step;  // bar position afterwards
  };
  const Case cases[] = {
      {0, 0, 0},      // line left at 0: nothing
      {1, 0, 1},      // line right
      {3, 0, 2},      // page right
      {5, 1, 2},      // tracking: nothing until the release
      {2, 0, 1},      // page left
      {4, 2, 2},      // thumb released
      {7, 0, range},  // right end
      {1, 0, range},  // past the end: nothing
      {4, 999, range},  // a position past the range stops at its end
      {6, 0, 0},      // left end
  };
  for (const Case& k : cases) {
    HScroll(k.code, k.position);
    EXPECT_EQ(static_cast<std::uint32_t>(k.step), edit->GetHScrollBar().GetScrollPos()) << k.code;
    EXPECT_EQ(k.step * quarter, edit->GetHOffset()) << k.code;
  }
}

TEST_F(ScrollTest, SetCaretKeepsTheCaretInView) {
  Make(nullptr, Paras(std::vector<std::int32_t>(10, 100)));
  // Each paragraph holds 6 positions; position 6 * 5 starts paragraph 5, at
  // pixel 500, below the text area: the window scrolls just enough.
  edit->SetCaret(30);
  EXPECT_EQ(30, edit->GetCaretPos());
  EXPECT_FALSE(edit->IsCaretHidden());
  const CRect text = edit->GetTextRect();
  EXPECT_GE(edit->GetCaretPoint().y, text.top);
  EXPECT_LE(edit->GetCaretPoint().y + 16, text.bottom);
  EXPECT_EQ(0, Scrolled() % 16) << "whole line units";

  EXPECT_EQ(320, Scrolled());

  // With toTop the caret's line goes to the top, by whole lines: paragraph
  // 3 lies 300 pixels down, 288 of them are scrolled.
  edit->ScrollBy(320);
  edit->SetCaret(6 * 3, nullptr, true);
  EXPECT_EQ(288, Scrolled());
  EXPECT_EQ(text.top + 12, edit->GetCaretPoint().y);

  // A caret above the top paragraph brings its paragraph up.
  edit->SetCaret(6);
  EXPECT_EQ(80, Scrolled());
  EXPECT_EQ(text.top + 20, edit->GetCaretPoint().y);

  // Near the end toTop stops with the text's end at the bottom.
  edit->SetCaret(6 * 9, nullptr, true);
  EXPECT_EQ(1000 - 200, Scrolled());

  // -1 hides the caret; a position past the end is the end.
  edit->SetCaret(-1);
  EXPECT_TRUE(edit->IsCaretHidden());
  edit->SetCaret(100000);
  EXPECT_EQ(edit->GetBodyList()->m_nLength, edit->GetCaretPos());
  EXPECT_FALSE(edit->IsCaretHidden());
  edit->SetCaret(-1);
  edit->SetCaret(6, nullptr, false, true);
  EXPECT_TRUE(edit->IsCaretHidden()) << "keepHidden leaves a hidden caret hidden";
}

TEST_F(ScrollTest, CaretJustAboveTheTopMovesTheTopAndTheBarFollows) {
  // Thirty paragraphs of 20 pixels: 600 high, range (600 - 200) / 16 + 1.
  Make(nullptr, Paras(std::vector<std::int32_t>(30, 20)));
  ASSERT_EQ(26, edit->GetVRange());
  edit->ScrollBy(-215);
  ASSERT_EQ(edit->GetBodyList()->GetAt(10), edit->GetTopPara());
  ASSERT_EQ(13u, BarPosition());
  reports.messages.clear();
  // Paragraph 9 lies just above: it becomes the top without a scroll, and
  // the bar shows the new top as layout computes it, ceil(180 / 16).
  edit->SetCaret(6 * 9);
  EXPECT_EQ(edit->GetBodyList()->GetAt(9), edit->GetTopPara());
  EXPECT_EQ(0, edit->GetTopOffset());
  EXPECT_EQ(12u, BarPosition());
  EXPECT_EQ(edit->GetTextRect().top, edit->GetCaretPoint().y);
  ASSERT_FALSE(reports.messages.empty());
  EXPECT_EQ(CFEdit::kMsgTitlePosChanged, reports.messages.back());
}

TEST_F(ScrollTest, PositionQueriesWithAndWithoutAHeader) {
  for (const bool withHeader : {false, true}) {
    SCOPED_TRACE(withHeader);
    // The header: one paragraph, 6 raw and 4 index positions.
    Make(withHeader ? Paras({30}) : nullptr, Paras({20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}));
    const std::int32_t stored = withHeader ? 4 : 0;
    const std::int32_t current = withHeader ? edit->GetHeaderList()->m_nLength : 0;
    // At the top: the first paragraph.
    EXPECT_EQ(0, edit->GetTopPosition(false));
    EXPECT_EQ(stored, edit->GetTopPosition(true));
    // 25 pixels on, the top is 5 pixels into the second paragraph and the
    // probe 10 under it lies in it too: raw 6, index 4.
    edit->ScrollBy(-25);
    EXPECT_EQ(6, edit->GetTopPosition(false));
    EXPECT_EQ(4 + stored, edit->GetTopPosition(true));
    std::uint32_t article = 99;
    std::int32_t offset = -1;
    edit->GetTopArticlePosition(&article, &offset);
    EXPECT_EQ(0u, article) << "no title: article 0";
    EXPECT_EQ(4 + stored, offset);

    // Window index positions and raw body positions: the verse number of
    // each paragraph has no index positions.
    std::int32_t previous = -1;
    for (const std::int32_t index : {0, 1, 2, 4, 5, 6, 8, 13}) {
      const std::int32_t raw = edit->WindowIndexToBodyPosition(stored + index);
      EXPECT_GT(raw, previous) << index;
      EXPECT_EQ(stored + index, edit->WindowPositionToIndex(current + raw)) << index;
      previous = raw;
    }
    // Index 4 is the second paragraph's text, after its verse number.
    EXPECT_GE(edit->WindowIndexToBodyPosition(stored + 4), 6);
    EXPECT_LE(edit->WindowIndexToBodyPosition(stored + 4), 8);
    if (withHeader) {
      // The header's own positions: its verse number first.
      EXPECT_EQ(0, edit->WindowPositionToIndex(1));
      EXPECT_EQ(1, edit->WindowPositionToIndex(3));
    }
    // A window index inside the header maps to the body's start.
    EXPECT_EQ(edit->WindowIndexToBodyPosition(stored), edit->WindowIndexToBodyPosition(0));

    // Single-article text: every position is the current article's, which
    // starts at 0; loaded articles start at 0 too.
    std::int32_t start = -1;
    EXPECT_EQ(0u, edit->ArticleAtPosition(40, &start, false));
    EXPECT_EQ(0, start);
    EXPECT_EQ(0, edit->ArticleStartPosition(7, true));
  }
}

// A resize re-wraps the top paragraph: the character at the top of the
// window stays at the top, wherever its line now lies (a window sized after
// a jump must still show the place jumped to).
TEST_F(ScrollTest, AResizeKeepsTheTopCharacter) {
  Make(nullptr, WrappingParas(16));
  const std::int32_t linesAtFullWidth = static_cast<std::int32_t>(edit->GetTopPara()->GetLines().GetCount());
  ASSERT_GT(linesAtFullWidth, 3) << "the fixture's paragraphs must wrap";
  // Three lines into the second paragraph.
  edit->ScrollBy(-(edit->GetTopPara()->m_nLayoutHeight + 48));
  ASSERT_GT(edit->GetTopOffset(), 0);

  // Narrower, then back: each time the top line is the one that now holds
  // the character that was at the top.
  for (const int width : {150, 300}) {
    SCOPED_TRACE(width);
    const std::int32_t before = edit->GetTopPosition(false);
    edit->WindowProc(WM_SIZE, (WPARAM{202} << 16) | static_cast<WPARAM>(width), 0);
    const std::int32_t after = edit->GetTopPosition(false);
    const std::int32_t perLine = edit->GetTopPara()->GetLines().GetAt(0).m_nCount;
    EXPECT_LE(after, before);
    EXPECT_LT(before, after + perLine);
  }
}

// A view laid out and scrolled at its least size (the line unit halved to 8
// over a short text area, so the scroll stops inside a line) and then given
// its real width shows whole lines from the top: the first line the top did
// not cut now starts at the top. A height-only resize re-wraps nothing and
// keeps the offset.
TEST_F(ScrollTest, AResizeToAnotherWidthStartsWithAWholeLine) {
  struct Case {
    const char* name;
    bool lastLine;  // the cut line is the paragraph's last
  };
  for (const Case& c : {Case{"a line inside the paragraph", false}, Case{"the paragraph's last line", true}}) {
    SCOPED_TRACE(c.name);
    Make(nullptr, WrappingParas(17), 160);
    edit->WindowProc(WM_SIZE, (WPARAM{40} << 16) | WPARAM{160}, 0);
    CPara* second = edit->GetBodyList()->GetAt(1);
    const auto& lines = second->GetLines();
    ASSERT_GT(lines.GetCount(), 5u);
    const std::size_t cutLine = c.lastLine ? lines.GetCount() - 1 : 3;
    std::int32_t cutTop = 0;
    for (std::size_t i = 0; i < cutLine; ++i) cutTop += lines.GetAt(i).GetFullHeight();
    edit->ScrollBy(-(edit->GetTopPara()->m_nLayoutHeight + cutTop + 8));
    ASSERT_EQ(second, edit->GetTopPara());
    ASSERT_EQ(cutTop + 8, edit->GetTopOffset());
    const std::int32_t firstWhole = c.lastLine ? 0 : lines.GetAt(cutLine + 1).m_nStart;

    edit->WindowProc(WM_SIZE, (WPARAM{40} << 16) | WPARAM{160}, 0);
    EXPECT_EQ(cutTop + 8, edit->GetTopOffset()) << "the same size keeps the offset";
    edit->WindowProc(WM_SIZE, (WPARAM{300} << 16) | WPARAM{160}, 0);
    EXPECT_EQ(cutTop + 8, edit->GetTopOffset()) << "a taller view re-wraps nothing";

    edit->WindowProc(WM_SIZE, (WPARAM{202} << 16) | WPARAM{420}, 0);
    if (c.lastLine) {
      EXPECT_EQ(edit->GetBodyList()->GetAt(2), edit->GetTopPara());
      EXPECT_EQ(0, edit->GetTopOffset());
      continue;
    }
    ASSERT_EQ(second, edit->GetTopPara());
    std::int32_t top = 0;
    bool found = false;
    for (std::size_t i = 0; i < second->GetLines().GetCount() && !found; ++i) {
      const auto& line = second->GetLines().GetAt(i);
      if (top == edit->GetTopOffset()) {
        found = true;
        EXPECT_LE(line.m_nStart, firstWhole);
        EXPECT_LT(firstWhole, line.m_nStart + line.m_nCount) << "the top line holds the first whole line's start";
      }
      top += line.GetFullHeight();
    }
    EXPECT_TRUE(found) << "offset " << edit->GetTopOffset() << " is not the top of a line";
  }
}

}  // namespace fedit_scroll_test
