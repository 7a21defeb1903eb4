// The resource window controller over the KJV excerpt: created in the
// opener's order it shows the text and paints it; a second file rebuilds
// the view, resource and title with a history of one; the window is built
// once and placed by the type given before; its script names; closing while
// main empties the menu bar's six menus and unregisters it; a damaged file
// is reported and leaves no window and no registry entry; copying John 3:16
// puts the verse as text and the range's RTF bytes unchanged; the tip's
// close command keeps a window key whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "core/com/wide_str.h"
#include "frontend/command_parameters.h"
#include "layout/display/fedit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/clipboard.h"
#include "reswindow/resource_display.h"
#include "reswindow/textrange/window_text_range.h"
#include "shell/fake_windows.h"
#include "shell/windows/window_registry.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/resource_file_writer.h"

namespace resource_controller_test {
namespace {

using reswindow::VResourceController;
using reswindow_testing::ControllerFixture;
using reswindow_testing::N;
using reswindow_testing::U;

// The parts after "bible" are book, chapter and verse, so John is book 64 here. The same text goes
// to goToReference and, through PlaceOf, to the resource's own lookup.
constexpr const char* kJohn316 = "bible.64.3.16";

// Dark pixels the view's surface holds.
int InkedPixels(const platform::CairoHostView& view) {
  // Steps of two in both directions look at about a quarter of the pixels, so the result is a
  // sample and thresholds such as the 50 used below count sampled pixels. Only the top byte, red,
  // is tested: white text background (0xFFFFFFFF) gives 255 and is passed over, black gives 0 and
  // counts, and so does navy, whose red is low too.
  int inked = 0;
  for (int y = 0; y < static_cast<int>(view.frame().height); y += 2)
    for (int x = 0; x < static_cast<int>(view.frame().width); x += 2)
      if (((view.pixelRgba(x, y) >> 24) & 0xFF) < 100) ++inked;
  return inked;
}

std::string Text(const std::vector<std::byte>* bytes) {
  // A clipboard type that was not set comes as null; the marker makes the comparison fail with
  // something readable instead of a crash.
  if (bytes == nullptr) return "<none>";
  std::string text(bytes->size(), '\0');
  // Byte for byte, with no decoding, so zero bytes and bytes above 127 keep their place and the
  // size stays that of the clipboard's data.
  std::transform(bytes->begin(), bytes->end(), text.begin(), [](std::byte b) { return static_cast<char>(b); });
  return text;
}

// The verse's place: article, offset and length.
bool PlaceOf(::WindowResource& resource, const std::string& reference, std::uint32_t& article, std::uint32_t& offset,
             std::uint32_t& length) {
  std::uint32_t count = 0;
  char16_t** places = nullptr;
  const unicode::ustring text = U(reference);
  // Success with no places found counts as a failure too, because places[0] is read below.
  if (resource.GetReferencePositions(text.c_str(), 1, 0, &count, &places) != S_OK || count == 0) return false;
  WideStrListHolder held(places, count);
  SearchUtil::CArticleOffsetRange range;
  // The three results are written only after the position parses. On false the caller's values are
  // untouched, which is why callers assert the result before using them.
  if (!resource.ParsePosition(places[0], range)) return false;
  article = range.StartArticle();
  offset = range.StartOffset();
  // The difference of two offsets means a length only when the range ends in the article it starts
  // in. For a place that is a mere point it is 0.
  length = range.EndOffset() - range.StartOffset();
  return true;
}

class ResourceControllerTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new test object for each test, so the fixture's records (frames asked,
  // keys removed, commands) start afresh. The comparisons with whole lists below depend on that.
  ControllerFixture fixture_;
};

TEST_F(ResourceControllerTest, OpensInTheOpenersOrderAndPaintsTheText) {
  auto controller = fixture_.OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  EXPECT_EQ("King James Version", controller->window()->title());
  // Comparing the whole list checks the number of requests as well as the type: a second placing
  // would give {4, 4} and fail.
  EXPECT_EQ(std::vector<int>{4}, fixture_.framesAsked) << "placed once, by the type given before loadUI";
  ASSERT_NE(controller->title(), nullptr);
  EXPECT_EQ(1u, controller->history().size());
  // The one history entry must be the place the window is at now, so that going back later returns
  // to the true opening position.
  EXPECT_EQ(controller->getPosition(), controller->history().entry(0).position);
  EXPECT_NE(controller->currentArticle(), 0xFFFFFFFFu) << "the view reported where it opened";
  EXPECT_TRUE(controller->resourceIsBible());
  EXPECT_TRUE(controller->resourceHasIndex());

  // The cast is to a reference, so a view of another backend throws and fails the test here rather
  // than handing on a null pointer.
  auto& host = dynamic_cast<platform::CairoHostView&>(controller->textView()->hostView());
  // The test asks for the drawing itself, over the full frame, before reading pixels; InkedPixels
  // only reads what the surface already holds.
  host.eventSink()->draw({0, 0, host.frame().width, host.frame().height});
  EXPECT_GT(InkedPixels(host), 50) << "the engine drew text";
}

TEST_F(ResourceControllerTest, ASecondFileRebuildsTheViewAndTheHistoryHoldsOnePosition) {
  auto controller = fixture_.OpenKjv();
  // Copied before the jump, since the history and the current position are about to change and
  // both are compared with this text at the end.
  const std::string opened = controller->history().entry(0).position.value_or("");
  ASSERT_TRUE(controller->goToReference(kJohn316, "", "bible-verse"));
  const std::string atJohn = controller->getPosition().value_or("");
  // Without a real move the later return to the opening position would prove nothing.
  ASSERT_NE(opened, atJohn);
  // The first window is marked (highlights of an article no title has): a
  // window made anew is told apart by what it holds, not by its address,
  // which the allocator may give again.
  constexpr std::uint32_t kMarkedArticle = 0xFFFFFF00u;
  controller->textView()->edit()->SetArticleHighlights(kMarkedArticle, {CFEdit::HighlightRange{0, 1, 0}});

  // The same path is given again on a window already set up. The setter alone reopens the file and
  // builds the view anew, with no second setupResource, and the earlier visit to John must be gone
  // from the history.
  controller->setResourceFilePath(fixture_.kjvFile.string());
  ASSERT_TRUE(controller->isOpen());
  ASSERT_NE(controller->textView()->edit(), nullptr);
  EXPECT_FALSE(controller->textView()->edit()->GetHighlights().contains(kMarkedArticle)) << "a window made anew";
  ASSERT_EQ(1u, controller->history().size()) << "only the new first position";
  EXPECT_EQ(opened, controller->history().entry(0).position);
  EXPECT_EQ(opened, controller->getPosition().value_or(""));
  // The new view takes events.
  fixture_.TakeSent();
  // What the reopening sent has just been taken away, so the single message expected below can
  // come only from this move.
  platform::ViewEvent move;
  move.location = {20, 20};
  controller->textView()->hostView().eventSink()->viewEvent(move);
  EXPECT_EQ(1u, fixture_.TakeSent().size());
  controller->textView()->resetHoverTimer();
}

TEST_F(ResourceControllerTest, LoadUITwiceBuildsTheWindowOnce) {
  auto controller = std::make_shared<VResourceController>(fixture_.Services());
  // Before loadUI the type is only remembered. The list of placings then runs {} here, {2} after
  // the first loadUI, still {2} after the second, and {2, 3} once the type changes with the window
  // present.
  controller->setResourceType(2);
  EXPECT_TRUE(fixture_.framesAsked.empty()) << "no window to place yet";
  EXPECT_EQ(2, controller->resourceType());
  controller->loadUI();
  platform::ui::Window* window = controller->window();
  reswindow::VResourceView* view = controller->textView();
  // The pointers taken above stay comparable because the first window is expected to live on; a
  // rebuild would also show as a second placing in the list.
  controller->loadUI();
  EXPECT_EQ(window, controller->window());
  EXPECT_EQ(view, controller->textView());
  EXPECT_EQ(std::vector<int>{2}, fixture_.framesAsked);
  // Once the window is there, a new type places it again.
  controller->setResourceType(3);
  EXPECT_EQ((std::vector<int>{2, 3}), fixture_.framesAsked);
}

TEST_F(ResourceControllerTest, ScriptNamesReachTheirOperations) {
  auto controller = fixture_.OpenKjv();
  const platform::ScriptClass& type = controller->scriptClass();
  std::vector<std::string> properties;
  for (const auto& property : type.properties) properties.push_back(property.name);
  // The order of the names is compared as well as the names, so adding, removing or moving a
  // property means changing this list.
  EXPECT_EQ((std::vector<std::string>{"Type", "Name", "Caption", "View"}), properties);
  std::vector<std::string> methods;
  for (const auto& method : type.methods) methods.push_back(method.name);
  EXPECT_EQ((std::vector<std::string>{"HasSubstituteView", "QueryActionText", "HasSelection", "CanGoToPrevious",
                                      "CanGoToNext", "GoToPrevious", "GoToNext", "GetPosition", "GetResourceID"}),
            methods);

  // Looks the getter up by name, as a script would. An unknown name yields a default value, which
  // the comparisons with expected texts below then reject.
  auto property = [&](const char* name) {
    for (const auto& p : type.properties)
      if (std::string(p.name) == name) return p.get(*controller);
    return platform::ScriptValue();
  };
  // Calls with an empty argument list, so it suits only methods that need no arguments. Unknown
  // names fall through to a default value, as above; for the two boolean checks the list of names
  // compared earlier is what shows the methods exist.
  auto call = [&](const char* name) {
    for (const auto& m : type.methods)
      if (std::string(m.name) == name) return m.call(*controller, {});
    return platform::ScriptValue();
  };
  EXPECT_EQ("resource", property("Type").asString());
  EXPECT_EQ("window1", property("Name").asString());
  EXPECT_EQ("King James Version", property("Caption").asString());
  const platform::ScriptValue view = property("View");
  ASSERT_NE(view.asHostObject(), nullptr);
  std::vector<std::string> viewNames;
  for (const auto& p : view.asHostObject()->scriptClass().properties) viewNames.push_back(p.name);
  EXPECT_EQ((std::vector<std::string>{"TextRanges", "Resource"}), viewNames);
  EXPECT_EQ(ControllerFixture::kResourceId, call("GetResourceID").asString());
  // The fallback "none" keeps a missing position from passing as equal to an empty text.
  EXPECT_EQ(controller->getPosition().value_or("none"), call("GetPosition").asString());
  EXPECT_FALSE(call("HasSubstituteView").asBoolean());
  EXPECT_FALSE(call("HasSelection").asBoolean());
}

TEST_F(ResourceControllerTest, ClosingWhileMainEmptiesTheSixMenusAndUnregisters) {
  auto controller = fixture_.OpenKjv();
  controller->window()->makeKeyAndOrderFront();
  // The notification is given by hand here, after the window is brought forward, and it is what
  // fills the six slots. The back menu is the one at index 4.
  controller->windowDidBecomeMain();
  EXPECT_EQ(6, fixture_.menuBar.held());
  EXPECT_EQ(&controller->backMenu(), fixture_.menuBar.slots[4]);
  controller->window()->performClose();
  EXPECT_EQ(0, fixture_.menuBar.held());
  EXPECT_EQ(std::vector<std::string>{"window1"}, fixture_.removedKeys);
  // Resigning main may arrive after the close has already emptied the menu bar. Nothing is checked
  // afterwards: the controller has only to get through it.
  controller->windowDidResignMain();
  // Moves the fake clock on so that work put off by the closing can run while the controller is
  // still held by this test.
  fixture_.toolkit.fakeLoop().advance(std::chrono::milliseconds(100));
}

TEST_F(ResourceControllerTest, TheTipCloseCommandKeepsAWindowKeyWhole) {
  auto controller = fixture_.OpenKjv();
  // The key contains both separators of a command text, "|" between parameters and "=" between
  // name and value. Written in unescaped, it would be read as source "odd" plus a parameter key
  // with the value "x".
  controller->setWindowKey("odd|key=x");
  controller->clearTipWindowHack();
  ASSERT_EQ(1u, fixture_.commands.size());
  const shell::VVestamarParameters command(fixture_.commands[0]);
  // The empty name asks for the word before the first separator.
  EXPECT_EQ("user", command.getValue(""));
  EXPECT_EQ("out", command.getValue("event"));
  EXPECT_EQ("odd|key=x", command.getValue("source"));
  // A parameter named "key" would exist only if the window key had been split at its "|".
  EXPECT_FALSE(command.hasValue("key"));
}

TEST_F(ResourceControllerTest, ADamagedFileIsReportedAndLeavesNoWindowAndNoRegistryEntry) {
  const std::filesystem::path damaged = fixture_.home.root() / "damaged.qelres";
  std::string bytes = vestamar::test::readFileText(fixture_.kjvFile);
  // Keeps the first third of a good file: the beginning is genuine and the rest is cut off.
  bytes.resize(bytes.size() / 3);
  vestamar::test::writeFile(damaged, bytes);

  // The maker keeps its own share of the controller it hands out. The registry returns null for a
  // failed opening, so this is the way to look at the controller and its window afterwards.
  struct Maker final : shell::ResourceControllerMaker {
    std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
      made = std::make_shared<VResourceController>(services);
      return made;
    }
    reswindow::ResourceControllerServices services;
    std::shared_ptr<VResourceController> made;
  } maker;
  maker.services = fixture_.Services();
  vestamar::test::FakeCatalogue catalogue;
  // The usual resource id now leads to the damaged file, so the registry takes its normal path up
  // to the opening itself.
  catalogue.records[ControllerFixture::kResourceId] = {damaged.string(), "King James Version", "KJV"};
  // Declared after the catalogue and the maker, which it is given to use, so it is destroyed
  // before them.
  shell::WindowRegistry registry(
      shell::WindowRegistryServices{fixture_.toolkit, fixture_.defaults, fixture_.center, catalogue, nullptr, &maker});

  // Drops earlier lines, so an alert found in the trace belongs to this opening.
  fixture_.toolkit.clearTrace();
  EXPECT_EQ(nullptr, registry.openResource(ControllerFixture::kResourceId, false, 4, true));
  EXPECT_TRUE(registry.listOfOpenResourceIDs().empty());
  ASSERT_NE(maker.made, nullptr);
  EXPECT_FALSE(maker.made->isOpen());
  ASSERT_NE(maker.made->window(), nullptr);
  // The window object still exists but is closed, so both are checked: first that it was made,
  // then that it did not stay on screen.
  EXPECT_TRUE(maker.made->window()->isClosed());
  const std::vector<std::string>& trace = fixture_.toolkit.trace();
  // The alert and the resource id must stand in the same trace line; two separate lines would not
  // show that the alert names the resource.
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
    return line.find("resourceOpenFailedAlert") != std::string::npos &&
           line.find(ControllerFixture::kResourceId) != std::string::npos;
  })) << ::testing::PrintToString(trace);
}

// A jump switching an open window to a damaged file asks it to stay: no
// alert, the window open without a resource, ready for the page that says
// why; the next file that opens shows as usual.
TEST_F(ResourceControllerTest, ASwitchToADamagedFileThatAsksTheWindowToStayLeavesItOpenWithoutAnAlert) {
  const std::filesystem::path damaged = fixture_.home.root() / "damaged.qelres";
  std::string bytes = vestamar::test::readFileText(fixture_.kjvFile);
  bytes.resize(bytes.size() / 3);
  vestamar::test::writeFile(damaged, bytes);
  auto controller = fixture_.OpenKjv();
  ASSERT_TRUE(controller->isOpen());

  fixture_.toolkit.clearTrace();
  // The wish to stay covers just this one change of path. The opening is tried within the setter,
  // as isOpen shows right after it, so the flag can be taken back at once and later failures are
  // treated as usual.
  controller->setKeepsWindowWhenOpeningFails(true);
  controller->setResourceFilePath(damaged.string());
  controller->setKeepsWindowWhenOpeningFails(false);
  EXPECT_FALSE(controller->isOpen());
  ASSERT_NE(controller->window(), nullptr);
  EXPECT_FALSE(controller->window()->isClosed());
  const std::vector<std::string>& trace = fixture_.toolkit.trace();
  EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](const std::string& line) {
    return line.find("resourceOpenFailedAlert") != std::string::npos;
  })) << ::testing::PrintToString(trace);
  // The command begins with the separator, so its leading word is empty and only the parameter res
  // is given.
  controller->showSubstituteView("SubstituteResourceUnexpected", shell::VVestamarParameters("|res=X"), true);

  controller->setResourceFilePath(fixture_.kjvFile.string());
  EXPECT_TRUE(controller->isOpen());
  EXPECT_TRUE(controller->goToReference(kJohn316, "", "bible-verse"));
}

TEST_F(ResourceControllerTest, CopyingJohn316PutsTheVerseAsTextAndTheRangesRtfUnchanged) {
  auto controller = fixture_.OpenKjv();
  ASSERT_TRUE(controller->goToReference(kJohn316, "", "bible-verse"));
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  ASSERT_TRUE(PlaceOf(*controller->resourceImp(), kJohn316, article, offset, length));
  // A verse's place is where it starts: it runs up to the next one.
  std::uint32_t nextArticle = 0;
  std::uint32_t nextOffset = 0;
  // The length from this call is a throwaway and is replaced two lines on; what matters is where
  // 3:17 starts.
  ASSERT_TRUE(PlaceOf(*controller->resourceImp(), "bible.64.3.17", nextArticle, nextOffset, length));
  ASSERT_EQ(article, nextArticle);
  // Offsets can be subtracted only within one article, hence the check before. If 3:16 started at
  // 100 and 3:17 at 250, the length would be 149, stopping one position short of the next verse.
  // The numbers are unsigned, so the next verse must start later.
  length = nextOffset - offset - 1;
  ResourceDisplay* display = controller->textView()->kardoResourceDisplay();
  std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
  ASSERT_NE(range, nullptr);
  // Article, offset and length joined by dots: article 5, offset 100 and length 149 give
  // "HVR-AOL:5.100.149".
  const std::string place =
      "HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + "." + std::to_string(length);
  ASSERT_EQ(0, range->SetFromPositionString(U(place).c_str()));
  // The range has to become the window's selection, because copy takes no range and works from
  // what is selected.
  ASSERT_EQ(0, range->SelectInWindow());
  ASSERT_TRUE(controller->textView()->hasSelection());

  // What the selection's range gives, to compare with the clipboard.
  std::unique_ptr<WindowTextRange> selected = display->CreateWindowTextRange();
  // Read back from the selection instead of reusing the first range, so the comparison starts from
  // the same selection that copy sees.
  selected->SetFromSelection();
  char16_t* rtf = nullptr;
  ASSERT_EQ(0, selected->GetText(u"rtf-no-footnotes", &rtf));
  // GetText hands over an array the caller must free with delete[], so the text is copied into a
  // string first. The plain text below is handled the same way.
  const unicode::ustring rtfText(rtf);
  delete[] rtf;
  char16_t* plainRaw = nullptr;
  ASSERT_EQ(0, selected->GetText(u"plain", &plainRaw));
  ASSERT_NE(plainRaw, nullptr);
  const unicode::ustring plainText(plainRaw);
  delete[] plainRaw;

  controller->copy();
  const platform::Clipboard& clipboard = platform::currentDevice().clipboard();
  // The order of the types is part of the check: plain text, then RTF, then HTML.
  EXPECT_EQ((std::vector<std::string>{std::string(platform::kClipboardPlainText), std::string(platform::kClipboardRtf),
                                      std::string(platform::kClipboardHtml)}),
            clipboard.types());
  const std::string plain = Text(clipboard.data(platform::kClipboardPlainText));
  EXPECT_EQ(N(plainText), plain);
  EXPECT_NE(std::string::npos, plain.find("For God so loved the world, that he gave his only begotten Son")) << plain;
  EXPECT_NE(std::string::npos, plain.find("have everlasting life.")) << plain;
  const std::string bytes = Text(clipboard.data(platform::kClipboardRtf));
  ASSERT_EQ(rtfText.size(), bytes.size()) << "one byte per unit, none doubled";
  // Both sides are cast to unsigned char because char may be signed: byte 0xE9 would be -23 on one
  // side and 233 on the other, and equal bytes would seem to differ.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(rtfText.c_str()[i]), static_cast<unsigned char>(bytes[i])) << i;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(0u, bytes.rfind("{\\rtf", 0)) << bytes.substr(0, 40);
  // Only emptiness is compared: the display's range and the view's selected text must agree on
  // whether there is any text, not on its wording.
  EXPECT_EQ(N(controller->textView()->kardoResourceDisplay()->SelectionRange().plainLang.value_or(u"")).empty(),
            controller->textView()->selectedText().empty());
}

TEST_F(ResourceControllerTest, ASubstitutePageTakesThePlaceOfTheTextUntilAFileOpens) {
  auto controller = fixture_.OpenKjv();
  controller->showSubstituteView("MissingResource", shell::VVestamarParameters("jump|res=X"), true);
  EXPECT_TRUE(controller->hasSubstituteView());
  // The history had one entry after opening and still has one: the page's command has taken the
  // place of the text's position instead of being added after it.
  ASSERT_EQ(1u, controller->history().size());
  EXPECT_EQ("jump|res=X", controller->history().entry(0).position);
  // The reference is used on both sides of the next opening, as the page and the text are two
  // controls of one window that swap visibility.
  auto& window = fixture_.toolkit.window("resourceWindow");
  EXPECT_FALSE(window.control(VResourceController::kSubstituteId)->isHidden());
  EXPECT_NE(std::string::npos, window.control(VResourceController::kSubstituteId)->text().find("MissingResource"));
  EXPECT_TRUE(window.control("splitView")->isHidden());
  controller->setResourceFilePath(fixture_.kjvFile.string());
  EXPECT_FALSE(controller->hasSubstituteView());
  EXPECT_TRUE(window.control(VResourceController::kSubstituteId)->isHidden());
  EXPECT_FALSE(window.control("splitView")->isHidden());
}

// A file that cannot be opened is reported in words that say what is wrong
// with it, not as the text of a failed check.
TEST_F(ResourceControllerTest, AFileThatCannotBeOpenedIsReportedInWords) {
  struct Case {
    const char* name;
    std::string bytes;
    // Text the report must contain. An empty reason is found in every string, so the cut file is
    // checked only for being reported and for not showing a failed check.
    const char* reason;
  };
  const std::vector<std::uint8_t> noEntries = vestamar::test::ResourceFileWriter().withoutEntries().build();
  std::string cut = vestamar::test::readFileText(fixture_.kjvFile);
  cut.resize(cut.size() / 3);
  const Case cases[] = {
      {"a manifest naming entries the file does not hold", std::string(noEntries.begin(), noEntries.end()),
       "no entry named \"content.vsf\""},
      {"a file cut short", cut, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = fixture_.home.root() / "damaged.qelres";
    vestamar::test::writeFile(file, c.bytes);
    // Made before the opening so that it catches the report, and made anew in each round so that
    // the second case cannot pass on the first one's message.
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    auto controller = fixture_.Open(file);
    EXPECT_FALSE(controller->isOpen());
    const std::string text = log.text();
    const std::size_t line = text.find("Cannot open resource");
    ASSERT_NE(std::string::npos, line) << text;
    // Takes just the reported line, so other log output cannot satisfy or spoil the checks. If no
    // newline follows, the count becomes very large and substr stops at the end of the text.
    const std::string reported = text.substr(line, text.find('\n', line) - line);
    EXPECT_NE(std::string::npos, reported.find(c.reason)) << reported;
    EXPECT_EQ(std::string::npos, reported.find("Assertion")) << reported;
  }
}

}  // namespace
}  // namespace resource_controller_test
