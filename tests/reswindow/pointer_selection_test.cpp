// The KJV excerpt's window under the pointer, headless: presses, releases,
// drags (a scripted event queue stands for the window's), shift and double
// clicks, and a jump, each after a jump to John 3:16 (which leaves the caret
// at the verse's start). Each row ends with the caret, the selection and the
// text Copy would take.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/drag_event.h"
#include "text/lstring/lstring.h"

namespace pointer_selection_test {
namespace {

using platform::DragEvent;
using platform::ViewEvent;
using platform::ViewPoint;
using reswindow_testing::ControllerFixture;

// The window's event queue during a drag: the points queued, then a
// release; a release where the press was when nothing is queued.
class ScriptedDrag final : public platform::DragEventSource {
 public:
  DragEvent nextDragEvent() override {
    if (events.empty()) return {DragEvent::Kind::kRelease, fallback, 0};
    DragEvent next = events.front();
    events.pop_front();
    return next;
  }
  std::deque<DragEvent> events;
  ViewPoint fallback;
};

// Where a gesture acts: a word of the text shown (its nth occurrence),
// at its left edge, middle or right edge.
enum class Edge { kStart, kMiddle, kEnd };
struct At {
  const char16_t* word;
  Edge edge = Edge::kMiddle;
  int occurrence = 1;
};

struct Step {
  enum class Kind { kClick, kShiftClick, kDoubleClick, kDrag, kJump } kind;
  At at{u""};
  At to{u""};  // where a drag ends
};

class PointerSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller_ = fixture_.OpenKjv();
    ASSERT_TRUE(controller_->isOpen());
    edit_ = controller_->textView()->edit();
    ASSERT_NE(edit_, nullptr);
    controller_->textView()->hostView().setDragEventSource(&drag_);
    ASSERT_TRUE(controller_->goToReference("bible.64.3.16", "", "bible-verse"));
  }
  void TearDown() override {
    if (controller_) controller_->textView()->hostView().setDragEventSource(nullptr);
    controller_.reset();
  }

  // The body positions of the word, found as the window's own word search
  // finds it; the selection is put back.
  std::pair<std::int32_t, std::int32_t> WordRange(const At& at) {
    const std::int32_t start = edit_->GetSelStart();
    const std::int32_t end = edit_->GetSelEnd();
    const std::int32_t caret = edit_->GetCaretPos();
    EXPECT_TRUE(edit_->SelectOccurrence(CLString(0, at.word), at.occurrence, nullptr));
    const std::pair range{edit_->GetSelStart(), edit_->GetSelEnd()};
    edit_->SetSelection(start, end, true);
    edit_->SetCaret(caret);
    return range;
  }
  // The view point of a place in a word.
  ViewPoint PointOf(const At& at) {
    const auto [from, to] = WordRange(at);
    std::int32_t height = 0;
    CDC* dc = edit_->GetDC();
    const CPoint left = edit_->GetBodyList()->PointFromPosition(dc, edit_->GetTopPara(), from, &height, false);
    const CPoint right = edit_->GetBodyList()->PointFromPosition(dc, edit_->GetTopPara(), to, &height, true);
    double x = (left.x + right.x) / 2.0;
    if (at.edge == Edge::kStart) x = left.x + 1;
    if (at.edge == Edge::kEnd) x = right.x - 1;
    return {x + edit_->GetTextRect().left - edit_->GetHOffset(),
            left.y + height / 2.0 + edit_->GetTextRect().top - edit_->GetTopOffset()};
  }
  void Send(ViewEvent::Kind kind, ViewPoint point, unsigned modifiers, int clicks) {
    ViewEvent event;
    event.kind = kind;
    event.location = point;
    event.modifierFlags = modifiers;
    event.clickCount = clicks;
    controller_->textView()->hostView().eventSink()->viewEvent(event);
  }
  // A press whose drag loop reads the queued moves and then the release.
  void Press(ViewPoint from, ViewPoint to, unsigned modifiers, std::vector<ViewPoint> through = {}) {
    platform::HostView& view = controller_->textView()->hostView();
    for (ViewPoint point : through) drag_.events.push_back({DragEvent::Kind::kDrag, view.convertToWindow(point), modifiers});
    drag_.events.push_back({DragEvent::Kind::kRelease, view.convertToWindow(to), modifiers});
    drag_.fallback = view.convertToWindow(from);
    // The pointer comes to the place before it presses.
    Send(ViewEvent::Kind::kMouseMoved, from, modifiers, 0);
    Send(ViewEvent::Kind::kMouseDown, from, modifiers, 1);
  }
  void Run(const Step& step) {
    switch (step.kind) {
      case Step::Kind::kClick:
        Press(PointOf(step.at), PointOf(step.at), 0);
        break;
      case Step::Kind::kShiftClick:
        Press(PointOf(step.at), PointOf(step.at), platform::kShiftKeyMask);
        break;
      case Step::Kind::kDoubleClick: {
        const ViewPoint point = PointOf(step.at);
        Press(point, point, 0);
        // The second press of a double click: no drag, the release comes
        // as its own event.
        Send(ViewEvent::Kind::kMouseDown, point, 0, 2);
        Send(ViewEvent::Kind::kMouseUp, point, 0, 2);
        break;
      }
      case Step::Kind::kDrag: {
        const ViewPoint from = PointOf(step.at);
        const ViewPoint to = PointOf(step.to);
        Press(from, to, 0, {{(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
        break;
      }
      case Step::Kind::kJump:
        ASSERT_TRUE(controller_->goToReference("bible.64.3.17", "", "bible-verse"));
        break;
    }
  }

  ControllerFixture fixture_;
  std::shared_ptr<reswindow::VResourceController> controller_;
  CFEdit* edit_ = nullptr;
  ScriptedDrag drag_;
};

TEST_F(PointerSelectionTest, PressesDragsAndDoubleClicksSetTheCaretAndTheSelection) {
  using Kind = Step::Kind;
  const struct Row {
    const char* name;
    std::vector<Step> steps;
    std::string copied;
    // The word the caret ends in (at its start or end for an edge).
    At caret;
  } rows[] = {
      {"a click after the jump places the caret", {{Kind::kClick, {u"condemn"}}}, "", {u"condemn"}},
      {"a click on a selection clears it",
       {{Kind::kDoubleClick, {u"loved"}}, {Kind::kClick, {u"world"}}},
       "",
       {u"world"}},
      {"a double click selects the word", {{Kind::kDoubleClick, {u"loved"}}}, "loved", {u"loved", Edge::kEnd}},
      {"a drag selects from the press to the release",
       {{Kind::kDrag, {u"God", Edge::kStart}, {u"world", Edge::kEnd}}},
       "God so loved the world",
       {u"world", Edge::kEnd}},
      {"a shift-click extends from the caret",
       {{Kind::kClick, {u"loved", Edge::kStart}}, {Kind::kShiftClick, {u"world", Edge::kEnd}}},
       "loved the world",
       {u"world", Edge::kEnd}},
      {"a shift-click extends a selection from its anchor",
       {{Kind::kDrag, {u"God", Edge::kStart}, {u"loved", Edge::kEnd}}, {Kind::kShiftClick, {u"world", Edge::kEnd}}},
       "God so loved the world",
       {u"world", Edge::kEnd}},
      // The jump drops the user's selection; what stays marked is the verse
      // jumped to.
      {"a jump replaces the selection with the verse jumped to",
       {{Kind::kDoubleClick, {u"loved"}}, {Kind::kJump}},
       "For God sent not his Son into the world to condemn the world; but that the world through him might be saved.",
       {nullptr}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Back to the verse (no move when the window is there already).
    controller_->goToReference("bible.64.3.16", "", "bible-verse");
    edit_->SetSelection(-1, 0, true);
    std::pair<std::int32_t, std::int32_t> caretWord{-1, -1};
    if (row.caret.word != nullptr) caretWord = WordRange(row.caret);
    for (const Step& step : row.steps) Run(step);
    EXPECT_FALSE(edit_->IsSelecting());
    std::string selected = controller_->textView()->selectedText();
    // The verse's own trailing spaces are no part of what a row is about.
    while (!selected.empty() && selected.back() == ' ') selected.pop_back();
    EXPECT_EQ(selected, row.copied)
        << edit_->GetSelStart() << ".." << edit_->GetSelEnd();
    EXPECT_EQ(controller_->textView()->hasSelection(), !row.copied.empty());
    if (row.caret.word == nullptr) continue;
    const std::int32_t caret = edit_->GetCaretPos();
    switch (row.caret.edge) {
      case Edge::kStart:
        EXPECT_EQ(caret, caretWord.first);
        break;
      case Edge::kEnd:
        EXPECT_EQ(caret, caretWord.second);
        break;
      case Edge::kMiddle:
        EXPECT_GT(caret, caretWord.first);
        EXPECT_LT(caret, caretWord.second);
        break;
    }
  }
}

// Edit > Select All takes the text the window holds; without text it is off.
TEST_F(PointerSelectionTest, SelectAllTakesTheTextShown) {
  platform::ui::MenuEntry selectAll = platform::ui::MenuEntry::item("SelectAll", "Select All", "selectAll:", "a");
  platform::ui::MenuTarget& target = *controller_->menuTarget();
  ASSERT_TRUE(target.respondsToAction("selectAll:"));
  EXPECT_TRUE(target.validateMenuEntry(selectAll));
  target.performAction("selectAll:", selectAll);
  const std::string text = controller_->textView()->selectedText();
  EXPECT_NE(text.find("For God so loved the world"), std::string::npos) << text;
  EXPECT_NE(text.find("that the world through him might be saved"), std::string::npos) << text;
}

}  // namespace
}  // namespace pointer_selection_test
