// The window's reports as commands: scripted pointer snapshots (the word,
// the references and the hot spot under the pointer) go through the bridge
// to the display, and each command it runs is compared, as rendered, with a
// table. Text ranges come from a display whose ranges are scripted too:
// "|pos=<start>-<end>" for the window positions it is asked about.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "layout/display/point_info.h"
#include "layout/hotspot/hot_spot.h"
#include "text/tags/plane14.h"

namespace display_events_test {
namespace {

using platform::ui::CursorShape;
using reswindow_testing::FakeDisplayResource;
using reswindow_testing::HostedDisplay;
using reswindow_testing::U;
using Commands = std::vector<std::string>;
using namespace std::chrono_literals;

class ScriptedRangeDisplay final : public ResourceDisplay {
 public:
  using ResourceDisplay::ResourceDisplay;
  unicode::ustring SavedRangeAt(std::int32_t start, std::int32_t end) override {
    return U("|pos=" + std::to_string(start) + "-" + std::to_string(end));
  }
  SelectionTexts SelectionRange() override { return selection; }
  SelectionTexts selection;
};

struct Ref {
  const char* type;
  const char* text;
  bool hot;
};

// What lies under the pointer.
struct Scripted {
  CPoint point{10, 20};
  std::int32_t base = 6;
  std::int32_t wordStart = 4;
  std::int32_t wordEnd = 9;
  std::vector<Ref> refs;
  CHotSpot* hotSpot = nullptr;
};

void Fill(CPointInfo& info, const Scripted& s) {
  info.Reset();
  info.point = s.point;
  info.positionBase = s.base;
  info.rangeStart = s.wordStart;
  info.rangeEnd = s.wordEnd;
  info.nearestPosition = s.wordStart;
  info.hotSpot = s.hotSpot;
  for (const Ref& ref : s.refs) info.references.AddReference(U(ref.type), U(ref.text), ref.hot ? -2 : -1, 0);
}

class DisplayEventsTest : public ::testing::Test {
 protected:
  DisplayEventsTest() : title(reswindow_testing::ThreeArticles()), resource(title.title()) {}

  void SetUp() override {
    ASSERT_TRUE(title.opened);
    hosted = std::make_unique<HostedDisplay>(title.title(), resource, [](HostedDisplay& h) {
      h.makeDisplay = [](reswindow::DisplayServices services) {
        return std::make_unique<ScriptedRangeDisplay>(std::move(services));
      };
    });
    hosted->display->GoToPosition(U("HVR-AOL:1.0.0"), {});
    hosted->loop.advance(20ms);
    hosted->TakeCommands();
  }

  ScriptedRangeDisplay& display() { return static_cast<ScriptedRangeDisplay&>(*hosted->display); }

  // Sends a report with a snapshot of its own, as the window does for clicks.
  Commands Report(std::uint32_t message, const Scripted& scripted, WPARAM wParam = 0) {
    CPointInfo info;
    Fill(info, scripted);
    hosted->window->NotifyParent(message, wParam, reinterpret_cast<LPARAM>(&info));
    return hosted->TakeCommands();
  }

  // Puts the snapshot in the window, then sends the pointer report.
  Commands Pointer(std::uint32_t message, const Scripted& scripted) {
    Fill(*hosted->window->GetHitInfo(), scripted);
    hosted->window->NotifyParent(message, 0, 0);
    return hosted->TakeCommands();
  }

  text_range_testing::RangeTitle title;
  FakeDisplayResource resource;
  std::unique_ptr<HostedDisplay> hosted;
};

TEST_F(DisplayEventsTest, Clicks) {
  const Ref hot{"bible", "43.3.16", true};
  const Ref plain{"strongs+g", "25", false};
  struct Case {
    const char* name;
    Scripted snapshot;
    Commands expected;
  };
  const Case cases[] = {
      {"plain text gives its word's range",
       {},
       {"user|event=click|x=10|y=20|text-range=%7Cpos%3D10-15|source=window3"}},
      {"a caret without a word", Scripted{{3, 4}, 6, -1, -1, {}, nullptr}, {"user|event=click|x=3|y=4|source=window3"}},
      {"a hot reference",
       Scripted{{10, 20}, 6, 4, 9, {hot}, nullptr},
       {"user|event=click|x=10|y=20|hot=yes|ref=bible.43.3.16|source=window3"}},
      {"references that are not hot are left out",
       Scripted{{10, 20}, 6, 4, 9, {plain}, nullptr},
       {"user|event=click|x=10|y=20|source=window3"}},
      {"three hot references",
       Scripted{{1, 2}, 0, 0, 3, {hot, {"bible", "43.3.17", true}, {"bible", "1.1.1", true}}, nullptr},
       {"user|event=click|x=1|y=2|hot=yes|ref=bible.43.3.16|ref2=bible.43.3.17|ref3=bible.1.1.1|source=window3"}},
      // The numbered field-code form's suffix is no part of the number a
      // click means; other references keep theirs.
      {"numbered Strong's and morphology codes",
       Scripted{{1, 2},
                0,
                0,
                3,
                {{"strongs+g", "25@STRONGS", true}, {"tvm", "5692@TVM", true}, {"bible", "43.3.16@x", true}},
                nullptr},
       {"user|event=click|x=1|y=2|hot=yes|ref=strongs+g.25|ref2=tvm.5692|ref3=bible.43.3.16@x|source=window3"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, Report(CFEdit::kMsgLeftClick, c.snapshot)) << c.name;
  }
  // Key flags: the window sends 0, a view passing them gets the keys.
  EXPECT_EQ(
      (Commands{"user|event=click|x=10|y=20|text-range=%7Cpos%3D10-15|shift-key=YES|control-key=YES|option-key=YES"
                "|source=window3"}),
      Report(CFEdit::kMsgLeftClick, {}, 4 | 8 | 128));
  // A report without a snapshot runs nothing.
  hosted->window->NotifyParent(CFEdit::kMsgLeftClick, 0, 0);
  hosted->window->NotifyParent(CFEdit::kMsgDoubleClick, 0, 0);
  hosted->window->NotifyParent(CFEdit::kMsgRightClick, 0, 0);
  hosted->window->NotifyParent(CFEdit::kMsgHotSpotLink, 0, 0);
  EXPECT_TRUE(hosted->TakeCommands().empty());
}

TEST_F(DisplayEventsTest, DoubleAndRightClicks) {
  const Scripted threeRefs{
      {5, 6}, 0, 0, 3, {{"bible", "43.3.16", true}, {"bible", "43.3.17", true}, {"strongs+g", "25", false}}, nullptr};
  // Without a selection: the word's range and the hot references.
  EXPECT_EQ((Commands{"user|text-range=%7Cpos%3D0-3|event=dblclick|x=5|y=6|hot=yes|ref=bible.43.3.16"
                      "|ref2=bible.43.3.17|source=window3"}),
            Report(CFEdit::kMsgDoubleClick, threeRefs));
  // Right click: every reference, the resource.
  EXPECT_EQ((Commands{"user|event=rclick|x=5|y=6|hot=yes|ref=bible.43.3.16|ref2=bible.43.3.17|ref3=strongs+g.25"
                      "|res=VM:SAMPLE|source=window3"}),
            Report(CFEdit::kMsgRightClick, threeRefs));

  // With a selection of English text, the selection is "ref" and the
  // references found follow it from "ref2".
  unicode::ustring tagged;
  plane14::AppendLanguageTag(tagged);
  for (const char c : std::string("en-US")) plane14::AppendTagCharacter(tagged, static_cast<unsigned char>(c));
  tagged.append(U("in the beginning"));
  plane14::AppendCancelTag(tagged);
  display().selection = {U("|sel=1"), tagged};
  hosted->window->SetSelection(0, 5);
  EXPECT_EQ((Commands{"user|ref=text+en.in_the_beginning|text-range=%7Csel%3D1|event=dblclick|x=5|y=6|hot=yes"
                      "|ref2=bible.43.3.16|ref3=bible.43.3.17|source=window3"}),
            Report(CFEdit::kMsgDoubleClick, threeRefs));
  EXPECT_EQ((Commands{"user|ref=text+en.in_the_beginning|text-range=%7Csel%3D1|event=rclick|x=5|y=6|res=VM:SAMPLE"
                      "|source=window3"}),
            Report(CFEdit::kMsgRightClick, threeRefs));
  // Text without a language tag makes no reference; the range stays.
  display().selection = {U("|sel=2"), U("untagged")};
  EXPECT_EQ((Commands{"user|text-range=%7Csel%3D2|event=dblclick|x=5|y=6|hot=yes|ref=bible.43.3.16"
                      "|ref2=bible.43.3.17|source=window3"}),
            Report(CFEdit::kMsgDoubleClick, threeRefs));
}

TEST_F(DisplayEventsTest, PointerMovesAndHovers) {
  CHotSpot link;
  const Scripted word{{10, 20}, 6, 4, 9, {{"strongs+g", "25", false}}, nullptr};
  Scripted sameWord = word;
  sameWord.point = {14, 20};
  const Scripted plainText{{30, 20}, 6, 12, 15, {}, nullptr};
  const Scripted onLink{{40, 20}, 6, 20, 24, {}, &link};

  EXPECT_EQ((Commands{"user|event=over|x=10|y=20|ref=strongs+g.25|source=window3"}), Pointer(WM_MOUSEMOVE, word));
  EXPECT_TRUE(Pointer(WM_MOUSEMOVE, sameWord).empty()) << "within the same word";
  // A hover carries its point on the screen, where its tip goes.
  const auto onScreen = [&](CPoint point) {
    hosted->window->ClientToScreen(&point);
    return "x=" + std::to_string(point.x) + "|y=" + std::to_string(point.y);
  };
  EXPECT_EQ((Commands{"user|event=hover|" + onScreen({14, 20}) + "|ref=strongs+g.25|source=window3"}),
            Pointer(WM_MOUSEHOVER, sameWord));
  EXPECT_TRUE(Pointer(WM_MOUSEHOVER, sameWord).empty()) << "one hover per snapshot";
  EXPECT_EQ((Commands{"user|event=out|x=30|y=20|source=window3"}), Pointer(WM_MOUSEMOVE, plainText));
  EXPECT_TRUE(Pointer(WM_MOUSEMOVE, plainText).empty());
  EXPECT_TRUE(Pointer(WM_MOUSEHOVER, plainText).empty()) << "nothing to show over plain text";

  // A hot spot without a picture: its word's range; the hover drops the
  // range's leading "|", the move keeps it.
  EXPECT_EQ((Commands{"user|event=over|x=40|y=20|text-range=%7Cpos%3D26-30|source=window3"}),
            Pointer(WM_MOUSEMOVE, onLink));
  EXPECT_EQ((Commands{"user|event=hover|" + onScreen({40, 20}) + "|text-range=pos%3D26-30|source=window3"}),
            Pointer(WM_MOUSEHOVER, onLink));
  // The next move re-arms the hover.
  EXPECT_FALSE(Pointer(WM_MOUSEMOVE, word).empty());
  EXPECT_EQ(1u, Pointer(WM_MOUSEHOVER, word).size());

  // Information at the point: the "over" command, whatever was sent before.
  display().ShowInformationAtPoint();
  EXPECT_EQ((Commands{"user|event=over|x=10|y=20|ref=strongs+g.25|source=window3"}), hosted->TakeCommands());
}

TEST_F(DisplayEventsTest, TheCursorFollowsTheReferencesUnderThePointer) {
  const Scripted none{{1, 1}, 6, 1, 2, {}, nullptr};
  const Scripted plain{{2, 2}, 6, 3, 4, {{"strongs+g", "25", false}}, nullptr};
  const Scripted hot{{3, 3}, 6, 5, 6, {{"strongs+g", "25", false}, {"bible", "43.3.16", true}}, nullptr};
  for (const Scripted* s : {&none, &plain, &hot, &none}) Pointer(WM_MOUSEMOVE, *s);
  EXPECT_EQ((std::vector<CursorShape>{CursorShape::kArrow, CursorShape::kExtraInformation, CursorShape::kPointingHand,
                                      CursorShape::kArrow}),
            hosted->cursors);
}

TEST_F(DisplayEventsTest, KeysAtTheEndsOfTheResource) {
  struct Case {
    std::uint32_t key;
    Commands expected;
  };
  const Case cases[] = {
      {9, {"command|name=ViewReferenceShortcut|source=window3"}},
      {37, {"command|name=GoToPreviousResource|source=window3"}},
      {39, {"command|name=GoToNextResource|source=window3"}},
  };
  for (const Case& c : cases) {
    // Through the window's own key handling: the tab always, the arrows at
    // the ends of its horizontal range.
    hosted->window->WindowProc(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(c.expected, hosted->TakeCommands()) << c.key;
  }
  hosted->window->NotifyParent(CFEdit::kMsgLeftRightTab, 1, (40 << 16) | 1);
  EXPECT_TRUE(hosted->TakeCommands().empty()) << "another key";
}

TEST_F(DisplayEventsTest, AHotSpotClickCarriesTheScreenPoint) {
  CHotSpot link;
  link.SetText("!EntryMacro");
  hosted->window->NotifyParent(CFEdit::kMsgHotSpotLink, (30 << 16) | 40, reinterpret_cast<LPARAM>(&link));
  CPoint screen{30, 40};
  hosted->window->ClientToScreen(&screen);
  EXPECT_EQ((Commands{"user|event=click|x=" + std::to_string(screen.x) + "|y=" + std::to_string(screen.y) +
                      "|source=window3"}),
            hosted->TakeCommands());
}

}  // namespace
}  // namespace display_events_test
