/*
 * Exercises the recording toolkit from end to end: windows, alerts, controls, application hooks,
 * queued work, engine views, layout and stored frames. Most tests build a window from a Layout,
 * act either as the program (through Window and Control) or as the user (through the fake
 * classes), then compare hook calls, control state and the text trace. The trace is shared by all
 * windows of one toolkit and grows in call order, so a check of its last line depends on what ran
 * just before. One long trace is held in a golden file; the others are spelled out in place.
 */
#include "platform/ui/fake/fake_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_host_view.h"
#include "platform/view/view_event.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using platform::ViewRect;

const fs::path kUiData = fs::path(VESTAMAR_TEST_DATA_DIR) / "ui";

// A file that cannot be opened gives an empty list, the same as an empty file, which is why the
// golden's existence is asserted separately. Line ends are stripped, so a final newline adds no
// extra entry.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A trace compared with a committed golden; VESTAMAR_UPDATE_GOLDENS=1 (as
// scripts/update-goldens sets it) rewrites the golden instead.
void ExpectTraceMatchesGolden(const std::vector<std::string>& trace, const std::string& name) {
  const fs::path path = kUiData / (name + ".trace");
  // Just the exact value 1 rewrites the golden; an unset, empty or other value such as 0 compares.
  // When rewriting, the function returns without checking anything, so such a run says nothing
  // about the trace.
  if (const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS"); update != nullptr && std::string(update) == "1") {
    std::ofstream out(path);
    for (const std::string& line : trace) out << line << '\n';
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(ReadLines(path), trace);
}

// The content shared by several tests. They look its controls up by these identifiers, and the
// golden trace and the PNG name depend on them too, so a rename here reaches all of those.
Layout ReadingLayout() {
  return Layout::box("contentBox", true,
                     {Layout::label("titleLabel", "John 3"), Layout::engineView("textView", {200, 120}),
                      Layout::statusLine("statusLine")});
}

TEST(FakeToolkit, WindowOpenedMadeKeyMovedAndClosedWithAnAlertAnsweredByIdentifier) {
  FakeToolkit toolkit;
  std::vector<std::string> heard;
  auto reading = toolkit.makeWindow({"readingWindow", "KJV", {100, 200, 800, 600}, WindowStyle::kTitled});
  reading->setContent(ReadingLayout());
  reading->onBecameKey = [&] { heard.push_back("reading key"); };
  reading->onFrameChanged = [&] { heard.push_back("reading moved"); };
  // runAlert returns kAlertFirstButton plus the index of the chosen button. Discard is at index 1,
  // so it lets the window close, while Keep at index 0 makes this return false and the window
  // stays open.
  reading->shouldClose = [&] {
    Alert alert{"saveAlert", Alert::Style::kWarning, "Keep your notes?", "",
                {{"Keep", "keepButton"}, {"Discard", "discardButton"}}};
    return toolkit.runAlert(alert, reading.get()) == kAlertFirstButton + 1;
  };
  reading->onClosed = [&] { heard.push_back("reading closed"); };
  reading->makeKeyAndOrderFront();

  auto tip = toolkit.makeWindow({"", "", {300, 300, 200, 80}, WindowStyle::kPopUp});
  tip->makeKeyAndOrderFront();  // shown, never key
  tip->setOpacity(0.9);
  tip->setKeepAbove(true);

  toolkit.window("readingWindow").userSetFrame({120, 180, 800, 600});
  toolkit.control("readingWindow", "statusLine").setText("Verse 16");
  toolkit.control("readingWindow", "textView").setCursor(CursorShape::kPointingHand);

  // The answer has to be lodged before the close, because performClose runs the alert inside
  // shouldClose and needs the answer there and then. Each of the two closes gets its own answer.
  toolkit.answerAlert("saveAlert", "keepButton");
  toolkit.window("readingWindow").performClose();  // refused: Keep
  toolkit.answerAlert("saveAlert", "discardButton");
  toolkit.window("readingWindow").performClose();
  tip->close();

  EXPECT_TRUE(reading->isClosed());
  EXPECT_FALSE(tip->isKey());
  // One closed entry for two attempts shows that the refused close did not run onClosed. The tip's
  // own move to the front adds nothing, since the hooks belong to the reading window.
  EXPECT_EQ((std::vector<std::string>{"reading key", "reading moved", "reading closed"}), heard);
  EXPECT_TRUE(toolkit.fakeApplication().quitRequested());
  ExpectTraceMatchesGolden(toolkit.trace(), "window_and_alert");
}

TEST(FakeToolkit, AProgressBarShowsItsFractionHeldBetweenNoneAndAll) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"reportWindow", "Report", {100, 100, 400, 300}, WindowStyle::kTitled});
  window->setContent(Layout::box("content", true, {Layout::progress("searchProgress"), Layout::label("other", "")}));
  Control& bar = toolkit.control("reportWindow", "searchProgress");
  EXPECT_EQ(bar.kind(), Layout::Kind::kProgress);
  struct Case {
    double given;
    double shown;
  };
  // The values outside 0 to 1 are held to the nearer end: 7 shows 1 and -1 shows 0. NaN has no
  // nearer end, as it compares false with everything, and must come out as 0. The fractions used
  // are exact in binary, so they can be compared with plain equality.
  const Case cases[] = {{0.5, 0.5}, {1, 1}, {7, 1}, {-1, 0}, {std::nan(""), 0}, {0.25, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    bar.setFraction(c.given);
    EXPECT_EQ(bar.fraction(), c.shown);
  }
  // Other controls take no fraction.
  toolkit.control("reportWindow", "other").setFraction(0.5);
  EXPECT_EQ(toolkit.control("reportWindow", "other").fraction(), 0);
  // The last case above gave 0.25, and that is still the newest line: setting a fraction on the
  // label changed nothing and traced nothing. Reordering the cases would change this expectation.
  EXPECT_EQ(toolkit.trace().back(), "reportWindow searchProgress fraction 0.25");
}

// Return in a text field goes to the window's default button unless the
// field's controller takes it; a disabled, hidden or cleared default button,
// or a blocked window, presses nothing. New content forgets the button.
TEST(FakeToolkit, ReturnInAFieldPressesTheDefaultButtonOnlyWhenItCan) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"dialog", "Dialog", {100, 100, 400, 120}, WindowStyle::kTitled});
  // Called again at the end of the test to replace the content by an identical one, so that a
  // forgotten default button cannot be put down to a missing okButton.
  const auto content = [&] {
    window->setContent(Layout::box(
        "content", true,
        {Layout::textField("field"), Layout::textField("own"), Layout::button("okButton", "OK"),
         Layout::button("otherButton", "Other")}));
  };
  content();
  // These references belong to the first content. After the second call of content() the field is
  // looked up afresh instead of being used through them.
  FakeControl& field = toolkit.window("dialog").fakeControl("field");
  FakeControl& own = toolkit.window("dialog").fakeControl("own");
  Control& ok = toolkit.control("dialog", "okButton");
  int presses = 0;
  ok.onClick = [&] { ++presses; };
  own.onCommand = [](std::string_view command) { return command == "insertNewline"; };
  EXPECT_FALSE(field.command("insertNewline")) << "no default button yet";
  window->setDefaultButton(&ok);
  EXPECT_EQ(toolkit.trace().back(), "dialog default button okButton");
  EXPECT_EQ(window->defaultButton(), &ok);

  struct Case {
    const char* what;
    std::function<void()> arrange;
    FakeControl* typedIn;
    bool taken;
    int presses;
  };
  // taken is what command returns, presses is how often okButton's onClick ran, and the two can
  // differ. A disabled default button still takes the Return but runs no click, whereas a hidden
  // button, a blocked window or a cleared default leaves the Return untaken. For the second field
  // its own hook takes the key first, so the button is not reached.
  const Case cases[] = {
      {"enabled", [] {}, &field, true, 1},
      {"the field's controller takes Return", [] {}, &own, true, 0},
      {"disabled", [&] { ok.setEnabled(false); }, &field, true, 0},
      {"hidden", [&] { ok.setHidden(true); }, &field, false, 0},
      {"blocked window", [&] { window->setBlocked(true); }, &field, false, 0},
      {"cleared", [&] { window->setDefaultButton(nullptr); }, &field, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presses = 0;
    // Each arrange step alters shared state, so button, window and default are all put back before
    // the next one. Without this the disabled case would leak into the hidden one.
    ok.setEnabled(true);
    ok.setHidden(false);
    window->setBlocked(false);
    window->setDefaultButton(&ok);
    c.arrange();
    EXPECT_EQ(c.typedIn->command("insertNewline"), c.taken);
    EXPECT_EQ(presses, c.presses);
  }
  // The last case cleared the default button, so it is set again here; the button is still enabled
  // and visible and the window unblocked from that case's reset.
  window->setDefaultButton(&ok);
  field.command("insertNewline");
  EXPECT_EQ(toolkit.trace().back(), "dialog default button okButton pressed");
  content();
  EXPECT_EQ(window->defaultButton(), nullptr);
  EXPECT_FALSE(toolkit.window("dialog").fakeControl("field").command("insertNewline"));
}

// Unknown windows and controls, and two controls of one name in a window, throw. An alert that
// nobody prepared an answer for does not: it returns the first button's code even when, as in the
// last check, it lists no buttons.
TEST(FakeToolkit, MisusesByIdentifierAreErrors) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"w", "", {0, 0, 10, 10}});
  window->setContent(ReadingLayout());
  EXPECT_THROW(toolkit.window("nowhere"), platform::Error);
  EXPECT_THROW(toolkit.control("w", "nothing"), platform::Error);
  EXPECT_THROW(window->setContent(Layout::box("b", true, {Layout::label("x", ""), Layout::label("x", "")})),
               platform::Error);
  // Lodging an answer that names a missing button is accepted, since the alert is not known yet;
  // the mismatch surfaces when the alert runs.
  toolkit.answerAlert("a", "missingButton");
  EXPECT_THROW(toolkit.runAlert({"a", Alert::Style::kWarning, "?", "", {{"OK", "ok"}}}, nullptr), platform::Error);
  // Unanswered: the default button.
  EXPECT_EQ(kAlertFirstButton, toolkit.runAlert({"b", Alert::Style::kCritical, "?", "", {}}, nullptr));
}

TEST(FakeToolkit, ApplicationLifecycleUrlsAndScreens) {
  FakeToolkit toolkit;
  Application& app = toolkit.application();
  std::vector<std::string> heard;
  app.onStartup = [&] { heard.push_back("startup"); };
  app.onActivate = [&] { heard.push_back("activate"); };
  app.onShutdown = [&] { heard.push_back("shutdown"); };
  app.onOpenUrl = [&](const std::string& url) { heard.push_back(url); };
  // The count is read from the toolkit inside the hook, so hearing 2 shows that the new list is
  // already in place when the hook runs.
  toolkit.onScreensChanged = [&] { heard.push_back("screens " + std::to_string(toolkit.screens().size())); };

  EXPECT_EQ(0, app.run({"vestamar"}));
  // An address among the arguments reaches onOpenUrl between startup and shutdown, and onActivate
  // is not called in that run. The option --headless is not passed on as an address.
  EXPECT_EQ(0, app.run({"vestamar", "--headless", "vestamarzkt:jump|ref=bible.43.3.16"}));
  toolkit.fakeApplication().deliverUrl("vestamarzkt:jump|ref=bible.45.8.28");
  toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 24, 1280, 1000}}, {{1280, 0, 800, 600}, {1280, 0, 800, 600}}});
  EXPECT_EQ((std::vector<std::string>{"startup", "activate", "shutdown", "startup",
                                      "vestamarzkt:jump|ref=bible.43.3.16", "shutdown",
                                      "vestamarzkt:jump|ref=bible.45.8.28", "screens 2"}),
            heard);
}

// A test may end with work still queued that holds the last owner of a
// window (a close that releases its controller on the next turn, a timer).
// Ending the toolkit drops that work; the windows it held go while the
// toolkit is whole, and what their going queues is dropped too.
TEST(FakeToolkit, WorkStillQueuedAtTheEndReleasesItsWindowsWhileTheToolkitIsWhole) {
  std::weak_ptr<Window> posted;
  std::weak_ptr<Window> timed;
  {
    FakeToolkit toolkit;
    // makeWindow hands over a unique_ptr; it is turned into a shared_ptr so that a weak_ptr can
    // watch when the window goes.
    std::shared_ptr<Window> first = toolkit.makeWindow({});
    std::shared_ptr<Window> second = toolkit.makeWindow({});
    posted = first;
    timed = second;
    // Moving the pointer into the closure leaves the loop's queue as the sole owner. The loop is
    // never run here, so neither closure is executed and the windows can go only when the queued
    // work is dropped.
    toolkit.loop().post([held = std::move(first)] {});
    toolkit.loop().after(std::chrono::milliseconds(50), [held = std::move(second), &toolkit] {
      toolkit.loop().post([] {});
    });
    // The windows were made without identifiers, and the second one answers to window2. Finding it
    // shows that the timer's closure still keeps it alive.
    ASSERT_NO_THROW(toolkit.window("window2"));
  }
  EXPECT_TRUE(posted.expired());
  EXPECT_TRUE(timed.expired());
}

// Events reach the engine view's sink; with a Cairo device the view is an
// image that is drawn through the sink when written.
class CountingSink : public platform::ViewEventSink {
 public:
  explicit CountingSink(platform::HostView& view) : view_(view) {}
  void viewEvent(const platform::ViewEvent& event) override { events.push_back(platform::describeViewEvent(event)); }
  void draw(const ViewRect& rect) override {
    view_.drawRectangle(rect, platform::DeviceColor{0, 0, 1, 1});
    ++draws;
  }
  void frameChanged() override { sizes.push_back(view_.frame().size()); }
  std::vector<std::string> events;
  int draws = 0;
  std::vector<platform::ViewSize> sizes;

 private:
  platform::HostView& view_;
};

TEST(FakeToolkit, EngineViewsTakeEventsAndAreWrittenAsPngs) {
  vestamar::test::TempHome home;
  platform::CairoDevice device;
  // Passing a device makes the engine views Cairo images; the toolkit further down is built
  // without one and gets recording views, which can be fed events. The device is declared first so
  // that it outlives the toolkit holding its address.
  FakeToolkit toolkit(&device);
  auto window = toolkit.makeWindow({"readingWindow", "", {0, 0, 200, 160}});
  window->setContent(ReadingLayout());
  platform::HostView* view = window->control("textView")->hostView();
  ASSERT_NE(nullptr, dynamic_cast<platform::CairoHostView*>(view));
  CountingSink sink(*view);
  view->setEventSink(&sink);
  // Marks the view as needing display, so that writing the pictures draws it through the sink,
  // once. The file name joins the window's and the control's identifiers.
  view->setNeedsDisplay();
  const auto files = toolkit.writeEngineViews(home.root());
  ASSERT_EQ(1u, files.size());
  EXPECT_EQ("readingWindow-textView.png", files[0].filename());
  EXPECT_EQ(1, sink.draws);
  // Blue at this pixel shows that what the sink painted reached the view's image; the value reads
  // as red, green, blue, alpha.
  EXPECT_EQ(0x0000FFFFu, dynamic_cast<platform::CairoHostView*>(view)->pixelRgba(5, 5));

  FakeToolkit recording;
  auto headless = recording.makeWindow({"w", "", {0, 0, 10, 10}});
  headless->setContent(ReadingLayout());
  auto* recorded = dynamic_cast<platform::RecordingHostView*>(headless->control("textView")->hostView());
  ASSERT_NE(nullptr, recorded);
  CountingSink recordedSink(*recorded);
  recorded->setEventSink(&recordedSink);
  recorded->inject({.kind = platform::ViewEvent::Kind::kMouseDown, .location = {3, 4}, .clickCount = 2});
  recorded->inject({.kind = platform::ViewEvent::Kind::kKeyDown, .key = platform::FunctionKey::kPageDown});
  EXPECT_EQ((std::vector<std::string>{"mouseDown (3 4) clicks 2", "keyDown PageDown"}), recordedSink.events);
}

// Headless windows lay their engine views out to the window's frame as GTK's
// boxes do; before, a view kept its least size whatever the frame, so the
// program's headless pictures were 160 by 40.
TEST(FakeToolkit, EngineViewsTakeTheWindowsFrameLessWhatTheirNeighboursNeed) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"resourceWindow", "", {0, 0, 160, 40}});
  // The resource window's content: a contents pane beside the text, a
  // substitute label and a status line below.
  window->setContent(Layout::box(
      "content", true,
      {Layout::box("splitView", false, {Layout::box("contentsPane", true, {}), Layout::engineView("textView", {160, 40})}),
       Layout::label("substitute", ""), Layout::statusLine("statusLine")}));
  auto& fake = dynamic_cast<FakeWindow&>(*window);
  platform::HostView& view = *window->control("textView")->hostView();
  CountingSink sink(view);
  // Attached after the content was laid out, so the starting size of 160 by 40 is not among the
  // sizes heard.
  view.setEventSink(&sink);
  struct Step {
    const char* what;
    std::function<void()> act;
    platform::ViewSize expected;
  };
  const std::vector<Step> steps = {
      {"placed", [&] { window->setFrame({100, 100, 500, 400}); }, {500, 400}},
      {"moved only", [&] { window->setFrame({200, 50, 500, 400}); }, {500, 400}},
      {"the user resizes", [&] { fake.userSetFrame({200, 50, 620, 300}); }, {620, 300}},
      {"the contents pane shown at its width",
       [&] {
         window->control("contentsPane")->setSize({180, 0});
         window->control("contentsPane")->setHidden(false);
       },
       {440, 300}},
      {"a status line 20 high", [&] { window->control("statusLine")->setSize({0, 20}); }, {440, 280}},
      {"the contents pane hidden", [&] { window->control("contentsPane")->setHidden(true); }, {620, 280}},
      {"a hidden status line takes nothing", [&] { window->control("statusLine")->setHidden(true); }, {620, 300}},
      {"smaller than the least size", [&] { window->setFrame({200, 50, 100, 30}); }, {160, 40}},
  };
  std::vector<platform::ViewSize> expectedChanges;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(step.expected.width, view.frame().width);
    EXPECT_EQ(step.expected.height, view.frame().height);
    // The view's frame has its origin at zero even with the contents pane beside it and the window
    // elsewhere on the screen.
    EXPECT_EQ(0, view.frame().x);
    EXPECT_EQ(0, view.frame().y);
    // A size is expected once per change: the step that merely moves the window repeats 500 by 400
    // and adds nothing.
    if (expectedChanges.empty() || !(expectedChanges.back() == step.expected)) expectedChanges.push_back(step.expected);
  }
  // The view hears of each new size once, as from GTK.
  EXPECT_EQ(expectedChanges, sink.sizes);
  // The sink is destroyed before the window, so it is detached while both still exist.
  view.setEventSink(nullptr);
}

// A box's tall text asks its height of the window; in a scrolled box it
// scrolls instead, and what lies below keeps its share.
TEST(FakeToolkit, TallTextInAScrolledBoxAsksNoHeightOfTheWindow) {
  for (const bool scrolls : {false, true}) {
    SCOPED_TRACE(scrolls ? "scrolled" : "plain box");
    FakeToolkit toolkit;
    auto window = toolkit.makeWindow({"alertsWindow", "", {0, 0, 200, 300}});
    Layout text = Layout::richText("alertsText", {TextRun{"A month of alerts\n", "", false, 0}});
    text.size = {0, 500};
    Layout holder =
        scrolls ? Layout::scrolled("holder", std::move(text)) : Layout::box("holder", true, {std::move(text)});
    holder.size = {0, 100};
    // The holder does not grow, so spare height goes to the engine view below it.
    holder.expands = false;
    window->setContent(Layout::box("content", true, {std::move(holder), Layout::engineView("below", {10, 10})}));
    // In the scrolled box the holder needs its own 100, leaving 300 - 100 = 200 for the view
    // below. In the plain box the text's 500 exceeds the window's 300, so the view is left with
    // its least height of 10.
    EXPECT_EQ(scrolls ? 200 : 10, window->control("below")->hostView()->frame().height);
    const std::vector<std::string>& trace = toolkit.trace();
    EXPECT_EQ(scrolls, std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
                return line.find(" holder vertical scrolled size 0x100") != std::string::npos;
              }));
  }
}

// A box's children are replaced with their controls: the old ones' names
// are free again, the rest of the window keeps its controls, and the trace
// shows the new children as the content's (a right-aligned label says so).
TEST(FakeToolkit, ReplacedChildrenTakeTheirControlsAndLeaveTheRest) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"alertsWindow", "", {0, 0, 200, 300}});
  // Builds a block whose control names derive from its own, such as aText and aFooter. Block a is
  // used before and after the replacement; since duplicate names throw, its second use works only
  // if the old names were freed.
  const auto block = [](const std::string& name, const std::string& footer) {
    Layout label = Layout::label(name + "Footer", footer);
    label.textStyle.points = 9;
    label.textStyle.rightAligned = true;
    return Layout::box(name, true, {Layout::richText(name + "Text", {{"Title"}}), std::move(label)});
  };
  window->setContent(Layout::box(
      "content", true,
      {Layout::scrolled("scroller", Layout::box("blocks", true, {block("a", "one"), Layout::button("inner", "Go")})),
       Layout::button("update", "Update")}));
  Control* update = window->control("update");
  // The default button sits inside the box about to be replaced, so the toolkit must forget it
  // along with its control.
  window->setDefaultButton(window->control("inner"));
  toolkit.clearTrace();

  window->replaceChildren("blocks", {block("a", "two"), block("b", "three")});
  // The pointer itself is compared, so a rebuilt button with the same name would not pass.
  EXPECT_EQ(window->control("update"), update);
  EXPECT_EQ(window->control("inner"), nullptr);
  EXPECT_EQ(window->defaultButton(), nullptr);
  EXPECT_EQ(window->control("aFooter")->text(), "two");
  EXPECT_EQ(window->control("bFooter")->text(), "three");
  // A heading names the box, then the new children follow at their depth within the content;
  // controls inside a block stand two spaces deeper than the block.
  const std::vector<std::string> expected = {
      "alertsWindow children of blocks",
      "alertsWindow         box a vertical",
      "alertsWindow           richText aText",
      "alertsWindow           label aFooter \"two\" font \"\" 9 right-aligned",
      "alertsWindow         box b vertical",
      "alertsWindow           richText bText",
      "alertsWindow           label bFooter \"three\" font \"\" 9 right-aligned",
  };
  EXPECT_EQ(toolkit.trace(), expected);
  // Boxes only.
  EXPECT_THROW(window->replaceChildren("update", {}), platform::Error);
  EXPECT_THROW(window->replaceChildren("missing", {}), platform::Error);
}

}  // namespace

namespace {

// A window with an autosave name takes the frame stored under it only when
// that frame is whole and on a screen, and stores where the user puts it.
TEST(FakeToolkit, AFrameAutosaveNameRestoresOnlyWholeFramesOnAScreenAndKeepsTheUsersMoves) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool taken;
  };
  const Case cases[] = {
      {nullptr, false},
      {"300 200 320 240", true},
      {"300.5 200 320.25 240", true},
      {"300 200 320", false},          // a number short
      {"300 200 320 240 9", false},    // one too many
      {"300 200 -320 240", false},     // no window is that small
      {"300 200 0 240", false},
      {"nan 200 320 240", false},
      {"300 200 1e300 240", false},    // nor that large
      {"5000 5000 320 240", false},    // off every screen
      {"x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
    // A fresh home for each case keeps a frame stored by one from being found by the next.
    vestamar::test::TempHome home;
    platform::UserDefaults defaults(home.root() / "defaults.plist");
    if (c.stored != nullptr) defaults.set("InfoFrame", std::string(c.stored));
    FakeToolkit toolkit;
    auto window = toolkit.makeWindow({"infoWindow", "Information", {10, 20, 200, 100}});
    EXPECT_EQ(c.taken, window->setFrameAutosaveName("InfoFrame", defaults, toolkit.screens()));
    // A refused frame leaves the window exactly where it was made, with no part of the stored text
    // applied.
    if (!c.taken) {
      EXPECT_EQ((ViewRect{10, 20, 200, 100}), window->frame());
    }
  }
  // The user's move is written through, so the next start finds it.
  vestamar::test::TempHome home;
  {
    // This object lives in an inner block, so the check after it can see the frame only through
    // the file.
    platform::UserDefaults defaults(home.root() / "defaults.plist");
    FakeToolkit toolkit;
    auto window = toolkit.makeWindow({"infoWindow", "Information", {10, 20, 200, 100}});
    // Nothing is stored yet, so no frame is restored, but from here on the name also decides where
    // the user's moves are kept.
    window->setFrameAutosaveName("InfoFrame", defaults, toolkit.screens());
    int heard = 0;
    window->onFrameChanged = [&] { ++heard; };
    toolkit.window("infoWindow").userSetFrame({400, 300, 250, 150});
    EXPECT_EQ(1, heard);
    // A frame the program sets is not the user's.
    window->setFrame({0, 0, 50, 50});
  }
  platform::UserDefaults later(home.root() / "defaults.plist");
  later.load();
  // The text is x, y, width and height with single spaces. It holds the user's frame and not the 0
  // 0 50 50 the program set afterwards.
  EXPECT_EQ("400 300 250 150", later.textValue("InfoFrame"));
}

TEST(FakeToolkit, LeavingTheApplicationHidesOnlyTheWindowsThatAskedForIt) {
  FakeToolkit toolkit;
  auto reading = toolkit.makeWindow({"readingWindow", "KJV", {0, 0, 400, 300}});
  auto tip = toolkit.makeWindow({"tipWindow", "", {10, 10, 100, 50}, WindowStyle::kPopUp});
  // Unlike the kPopUp tip, this borderless window can become key, which lets the test check that
  // being hidden also takes the keyboard away from it.
  auto popup = toolkit.makeWindow({"popupWindow", "", {10, 10, 100, 50}, WindowStyle::kBorderless, false});
  tip->setHidesOnDeactivate(true);
  popup->setHidesOnDeactivate(true);
  reading->makeKeyAndOrderFront();
  tip->show();
  popup->makeKeyAndOrderFront();
  // The floating window took the keyboard; the main window stayed.
  EXPECT_TRUE(popup->isKey());
  EXPECT_FALSE(popup->isMain());
  EXPECT_TRUE(reading->isMain());
  toolkit.deactivateApplication();
  EXPECT_FALSE(tip->isVisible());
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(reading->isVisible());
  EXPECT_FALSE(popup->isKey());
}

}  // namespace
