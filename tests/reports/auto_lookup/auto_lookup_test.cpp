/*
 * Checks the auto-lookup report from two sides. The first tests open the report window in an
 * AutoLookupWorld with fake resource windows, work its pop-up and toolbar, and read back the
 * actions its recording page was told. The later ones have no report window: they load the shipped
 * AutoLookup.js into a bare fake page over a small scripted library and call its look-up directly.
 * Each test builds its own world or page, so no choice, preference or outline already read carries
 * over to another test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "environment/shipped_system_data.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/web/fake/fake_page_host.h"
#include "reports/auto_lookup/auto_lookup_fixture.h"
#include "support/files.h"

namespace {

using vestamar::test::AutoLookupWorld;
using vestamar::test::RecordedLookup;
using Lookup = reports::VAutoLookupReportController;
namespace fs = std::filesystem;

// The cast holds because the world gives the report a fake toolkit. The report's window must still
// be open, as its pointer is followed unchecked.
platform::ui::FakeToolbar& Bar(RecordedLookup& window) {
  return static_cast<platform::ui::FakeToolbar&>(*window.window()->toolbar());
}

platform::ui::FakeControl& PopUp(RecordedLookup& window) {
  return static_cast<platform::ui::FakeControl&>(*window.window()->control(Lookup::kPopUpId));
}

// Validates before reading, so that the result reflects the page's present answers and the present
// list of windows, not those of an earlier validation.
bool Enabled(RecordedLookup& window, const char* item) {
  Bar(window).validateNow();
  return Bar(window).isItemEnabled(item);
}

// Gives an empty string when nothing has been told. Without that case the script would yield
// undefined, and text() would return "<not a string>".
std::string Last(RecordedLookup& window) {
  return AutoLookupWorld::text(window, "actions.length ? actions[actions.length - 1] : ''");
}

TEST(AutoLookupReport, WithoutResourceWindowsThePopUpIsEmptyAndGoPreviousAndNextAreDisabled) {
  AutoLookupWorld world;
  auto report = world.open();
  // The page allows both moves, yet the items must stay disabled below: without a resource window
  // its answer does not count. The closing '' gives text() a string as the script's result.
  AutoLookupWorld::text(*report,
                        "enabled['Commands.CanGoToPrevious'] = true; "
                        "enabled['Commands.CanGoToNext'] = true; ''");
  EXPECT_TRUE(PopUp(*report).rows().empty());
  EXPECT_EQ(report->selectedWindowKey(), "");
  EXPECT_FALSE(report->toolbarValid());
  // The page is told even when there is nothing to choose, with this fixed word in place of a
  // window key.
  EXPECT_EQ(Last(*report), "SetToResource:*NoSelection*");
  for (const char* item : {Lookup::kGoItem, Lookup::kPreviousItem, Lookup::kNextItem})
    EXPECT_FALSE(Enabled(*report, item)) << item;
  for (const char* item : {Lookup::kResourceItem, Lookup::kShowContextItem, Lookup::kHelpItem})
    EXPECT_TRUE(Enabled(*report, item)) << item;
  // A press on a disabled item reaches nobody.
  AutoLookupWorld::clearActions(*report);
  EXPECT_FALSE(Bar(*report).press(Lookup::kGoItem));
  EXPECT_EQ(AutoLookupWorld::actions(*report), "");
}

TEST(AutoLookupReport, ListsResourceWindowsNewestFirstEachKeyOnceWithoutSubstitutePages) {
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  world.openResource("missing1", "Missing Resource", /*substitute=*/true);
  world.openResource("greek1", "Strong's Greek Dictionary");
  // Another controller under a key already listed, and one never keyed.
  world.openResource("kjv1", "King James Version (again)");
  world.openResource("", "Unregistered");
  world.openResource("untitled1", "");
  auto report = world.open();
  // Read from the newest back: untitled1 is listed, the empty key is skipped, the second kjv1 is
  // listed, then greek1. The substitute page is left out, and the first kjv1 is dropped because
  // its key is already there. The title shown for kjv1 is therefore the later window's.
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"untitled1", "kjv1", "greek1"}));
  // A window without a title shows its key: an empty row could not be chosen.
  EXPECT_EQ(report->entryTitles(),
            (std::vector<std::string>{"untitled1", "King James Version (again)", "Strong's Greek Dictionary"}));
  EXPECT_TRUE(Enabled(*report, Lookup::kGoItem));

  // The substitute page goes back to its text: it is offered from now on.
  world.resources[1]->substitute = false;
  // Changing the flag tells nobody; the report takes up the change on this notice.
  world.listChanged();
  // missing1 comes last because it was opened before the other three that are listed. Coming back
  // to its text does not make it the newest.
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"untitled1", "kjv1", "greek1", "missing1"}));
}

TEST(AutoLookupReport, AnotherWindowKeepsTheChoiceAndClosingItChoosesTheWindowUsedLast) {
  AutoLookupWorld world;
  // The reference stays good as more windows open, since the world's vector holds pointers, and
  // closing a window does not remove it from that vector.
  auto& kjv = world.openResource("kjv1", "King James Version");
  auto& web = world.openResource("web1", "World English Bible");
  auto report = world.open();
  // At first the window used last: the WEB.
  EXPECT_EQ(report->selectedWindowKey(), "web1");
  EXPECT_EQ(Last(*report), "SetToResource:web1");

  // Rows run newest first, so web1 is row 0 and kjv1 is row 1. A choice by the user reaches the
  // page as SelectedWindow, while the report's own setting of the resource is sent as
  // SetToResource.
  PopUp(*report).clickRow(1);
  EXPECT_EQ(report->selectedWindowKey(), "kjv1");
  EXPECT_EQ(Last(*report), "SelectedWindow:kjv1");

  world.openResource("greek1", "Strong's Greek Dictionary");
  EXPECT_EQ(report->selectedWindowKey(), "kjv1");
  // The choice is kept by key and not by row: greek1 enters at row 0 and moves kjv1 from row 1 to
  // row 2. The page is told again although the window chosen is the same.
  EXPECT_EQ(PopUp(*report).selectedRow(), 2);
  EXPECT_EQ(Last(*report), "SetToResource:kjv1");

  // The user worked in the WEB after opening Strong's: closing the KJV
  // chooses the WEB, not the newest window.
  world.activate(web);
  world.closeResource(kjv);
  // web1 stays below greek1 although it was used last. The rows follow the order of opening; only
  // the choice of a replacement follows the order of use.
  EXPECT_EQ(report->openWindowIDs(), (std::vector<std::string>{"greek1", "web1"}));
  EXPECT_EQ(report->selectedWindowKey(), "web1");
  EXPECT_EQ(PopUp(*report).selectedRow(), 1);
  EXPECT_EQ(Last(*report), "SetToResource:web1");

  // The last listed window closes: nothing is chosen, and the page hears it.
  world.closeResource(*world.resources[2]);
  // greek1, the third window opened, has just closed, so this takes away the only one left.
  world.closeResource(web);
  EXPECT_TRUE(report->openWindowIDs().empty());
  EXPECT_EQ(Last(*report), "SetToResource:*NoSelection*");
  EXPECT_FALSE(Enabled(*report, Lookup::kGoItem));
}

TEST(AutoLookupReport, PreviousAndNextFollowThePagesAnswerReadAsATruthValue) {
  struct Case {
    const char* answer;
    bool enabled;
  };
  // The values follow JavaScript's own idea of truth: a non-empty string, a non-zero number or an
  // object is yes, while 0, '', null, undefined and NaN are no. A missing answer therefore
  // disables the item.
  const Case cases[] = {{"true", true}, {"false", false}, {"1", true},          {"0", false},   {"'yes'", true},
                        {"''", false},  {"null", false},  {"undefined", false}, {"({})", true}, {"NaN", false}};
  AutoLookupWorld world;
  // One window has to be open, or both items would be disabled whatever the page answered.
  world.openResource("kjv1", "King James Version");
  auto report = world.open();
  for (const Case& each : cases) {
    AutoLookupWorld::text(*report, std::string("enabled['Commands.CanGoToPrevious'] = ") + each.answer +
                                       "; enabled['Commands.CanGoToNext'] = " + each.answer + "; ''");
    EXPECT_EQ(Enabled(*report, Lookup::kPreviousItem), each.enabled) << each.answer;
    EXPECT_EQ(Enabled(*report, Lookup::kNextItem), each.enabled) << each.answer;
    // Go does not depend on these answers; with a window chosen it stays enabled throughout.
    EXPECT_TRUE(Enabled(*report, Lookup::kGoItem)) << each.answer;
  }
  // A page that throws answers no.
  AutoLookupWorld::text(*report, "UI.OnIsActionEnabled = function () { throw new Error('broken'); }; ''");
  EXPECT_FALSE(Enabled(*report, Lookup::kPreviousItem));
}

TEST(AutoLookupReport, EachItemReachesThePageAsItsAction) {
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  auto report = world.open();
  AutoLookupWorld::text(*report,
                        "enabled['Commands.CanGoToPrevious'] = true; "
                        "enabled['Commands.CanGoToNext'] = true; ''");
  // The items must be validated after the page's answers change, because a press on an item still
  // disabled is refused.
  Bar(*report).validateNow();
  // Drops the SetToResource sent while the report opened, so that the record holds the presses
  // alone.
  AutoLookupWorld::clearActions(*report);
  for (const char* item :
       {Lookup::kGoItem, Lookup::kPreviousItem, Lookup::kNextItem, Lookup::kShowContextItem, Lookup::kHelpItem})
    EXPECT_TRUE(Bar(*report).press(item)) << item;
  // Five presses give four actions: Help goes to the help anchor service and not to the page.
  EXPECT_EQ(AutoLookupWorld::actions(*report),
            "ReadFromResource\nCommands.GoToPrevious\nCommands.GoToNext\nShowContext");
  EXPECT_EQ(world.helpAnchors, (std::vector<std::string>{"ToolsAutoLookup"}));
  EXPECT_EQ(report->getLinkCommand(), "");  // the recording page gives none
}

TEST(AutoLookupReport, ShowContextStartsFromTheStoredPreferenceAndTogglesItsImageOnly) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool on;
  };
  // Only the exact text "true" turns it on. Another case, another word or no stored value leaves
  // it off.
  const Case cases[] = {{"true", true}, {"false", false}, {"TRUE", false}, {"yes", false}, {nullptr, false}};
  for (const Case& each : cases) {
    // A new world for each case, because the value must be stored before the report opens and must
    // not be left over from the case before.
    AutoLookupWorld world;
    auto preferences = world.application->userPreferences(Lookup::kPreferencesPath);
    if (each.stored != nullptr) preferences->setValue(Lookup::kPreferencesKey, Lookup::kShowContextValue, each.stored);
    auto report = world.open();
    // Serves as the failure label and as the value expected at the end: where nothing was stored,
    // getValue returns its default, the same "(none)".
    const std::string label = each.stored != nullptr ? each.stored : "(none)";
    EXPECT_EQ(report->showContext(), each.on) << label;
    // Asks the toolbar anew at each call, since the toggle replaces the image between the two
    // checks.
    const auto image = [&] { return Bar(*report).itemImage(Lookup::kShowContextItem).filename().string(); };
    EXPECT_EQ(image(), each.on ? "ToolbarShowContext_On.png" : "ToolbarShowContext_Off.png") << label;

    report->toggleShowContext();
    EXPECT_EQ(report->showContext(), !each.on) << label;
    EXPECT_EQ(image(), !each.on ? "ToolbarShowContext_On.png" : "ToolbarShowContext_Off.png") << label;
    EXPECT_EQ(Last(*report), "ShowContext");
    // Only the page and the window change: the stored value stays.
    EXPECT_EQ(preferences->getValue(Lookup::kPreferencesKey, Lookup::kShowContextValue, "(none)"), label);
  }
}

TEST(AutoLookupReport, WithoutItsShowContextItemTheToggleStillReachesThePage) {
  AutoLookupWorld world;
  auto report = world.open();
  // Takes away the item whose image the toggle would change. With nothing stored the setting
  // starts off, so one toggle has to leave it on and still tell the page.
  Bar(*report).setItems({});
  report->toggleShowContext();
  EXPECT_TRUE(report->showContext());
  EXPECT_EQ(Last(*report), "ShowContext");
}

TEST(AutoLookupReport, TheShippedImagesExist) {
  AutoLookupWorld world;
  auto report = world.open();
  for (const char* item :
       {Lookup::kGoItem, Lookup::kShowContextItem, Lookup::kPreviousItem, Lookup::kNextItem, Lookup::kHelpItem})
    EXPECT_TRUE(std::filesystem::is_regular_file(Bar(*report).itemImage(item))) << item;
  // Nothing is stored, so the loop above saw the "off" image. The toggle brings up the other one,
  // whose file must exist too.
  report->toggleShowContext();
  EXPECT_TRUE(std::filesystem::is_regular_file(Bar(*report).itemImage(Lookup::kShowContextItem)));
  EXPECT_EQ(Bar(*report).itemIdentifiers(),
            (std::vector<std::string>{Lookup::kResourceItem, Lookup::kGoItem, "", Lookup::kShowContextItem, "",
                                      Lookup::kPreviousItem, Lookup::kNextItem, "", "", Lookup::kHelpItem}));
}

// ---- The page's look-up of a selection, over a library of the test's own

// A Bible whose outline also names "Aaron" (Bibles are not searched), a
// dictionary grouped by letter, a numbered Strong's dictionary with an
// entry for the selected word's number, a dictionary that cannot be opened
// and one whose outline loops back on itself.
constexpr const char* kLookupLibrary = R"(
var labelsRead = 0;
function list(items) {
  var made = { Count: items.length, Item: function (i) { if (i >= items.length) throw new Error('index'); return items[i]; } };
  return made;
}
function entry(label, position, children) {
  return { get Label() { ++labelsRead; return label; }, Position: position, Children: list(children || []) };
}
function text(body) { return { Expand: function () {}, Text: function () { return body; }, IsEmpty: function () { return !body; } }; }
function resource(root, articles, references) {
  return {
    Contents: { RootEntry: { Children: list(root) } },
    TextRanges: {
      CreateRangeFromPosition: function (p) { return articles[p] ? text(articles[p]) : null; },
      CreateRangeFromReference: function (r) { return references && references[r] ? text(references[r]) : null; }
    }
  };
}
var loop = entry('Loop', 'loop', []);
loop.Children = list([loop]);
var resources = {
  BIBLE: resource([entry('Aaron', 'b1')], { b1: 'Aaron in the Bible\nnot a dictionary' }),
  WORDS: resource([entry('A', '', [entry('Aaron', 'w1'), entry('Abba', 'w2')]), entry('C', '', [entry('Caf\u00e9', 'w3')]),
                   entry('Zion', 'w4')],
                  { w1: 'Aaron\n  Brother of   Moses.\nThird line.', w2: 'Abba\nFather.', w3: 'Caf\u00e9\nA place.', w4: 'Zion' }),
  GREEK: resource([entry('G0025 \u1f00\u03b3\u03b1\u03c0\u03ac\u03c9', 'g25'), entry('G0026 \u1f00\u03b3\u03ac\u03c0\u03b7', 'g26')],
                  { g25: '\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d\nto love', g26: '\u1f00\u03b3\u03ac\u03c0\u03b7 ag\u00e1p\u0113\nlove' },
                  { 'strongs+g.25': '\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d\nto love' }),
  LOOP: resource([loop], {})
};
var titles = { BIBLE: 'A Bible', WORDS: 'Bible Words', GREEK: "Strong's Greek", LOOP: 'Looping Outline' };
var Application = {
  Librarian: {
    GetResourceIDsWithTypePrefix: function () { return ['BIBLE', 'WORDS', 'BROKEN', 'GREEK', 'LOOP']; },
    GetBibleResources: function () { return { GetCount: function () { return 1; }, GetResourceID: function () { return 'BIBLE'; } }; },
    OpenResource: function (id) { if (id === 'BROKEN') throw new Error('cannot open'); return resources[id] || null; },
    Information: { Resource: function (id) { return { PreferredTitle: titles[id] || '' }; } }
  },
  WordLinkHandler: {
    WordLink: function (reference) {
      var named = reference === 'strongs+g.25' ? 'GREEK' : '';
      return [{ HasValue: function () { return !!named; }, Value: function () { return named; } }];
    }
  }
};
// A Bible selection of "loved", tagged G25.
var loved = text('loved');
loved.GetElements = function () {
  return list([{ Reference: 'strongs+g.25@strongs', Range: text('loved') }, { Reference: 'bible.64.3.16@bible', Range: text('loved') }]);
};
)";

// Runs the shipped look-up script with the library above standing in for the program's objects.
// The page is new for each test, so labelsRead starts at zero.
class AutoLookupPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page_.load("Tests/lookup.html");
    const fs::path shell = vestamar::test::ShippedSystemData() / "Shell";
    // The order counts: the library defines Application first, then comes the kit, then the
    // report's script that works with both. The first element is made a std::string so that all
    // three pairs have one type, which the braced list needs.
    for (const auto& [source, name] :
         {std::pair{std::string(kLookupLibrary), "library.js"},
          std::pair{vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js"},
          std::pair{vestamar::test::readFileText(shell / "Reports" / "AutoLookup.js"), "AutoLookup.js"}}) {
      const platform::ScriptResult result = engine().evaluate(source, name);
      // Stops the set-up at the first script that fails and names it, instead of letting each
      // look-up fail later for a less obvious reason.
      ASSERT_FALSE(result.failed()) << name << ": " << result.failure().message;
    }
  }
  platform::ScriptEngine& engine() { return *page_.scriptEngine(); }
  // A failure comes back as marked text and not as a test failure, so the comparison in the test
  // shows the script's message beside the expected lines.
  std::string run(const std::string& script) {
    const platform::ScriptResult result = engine().evaluate(script, "test.js");
    if (result.failed()) return "<failed: " + result.failure().message + ">";
    return result.value().isString() ? result.value().asString() : "<not a string>";
  }
  // `text` goes in as a quoted string but `range` as an expression: "null", or the name of a
  // script variable such as loved. Each match becomes one line, and no match gives an empty
  // string.
  std::string lookUp(const std::string& text, const std::string& range = "null") {
    return run("AutoLookup.lookUpSelection(" + Quoted(text) + ", " + range + ", 'KJV').join('\\n')");
  }
  // The text becomes part of a script's source, so quotes, backslashes and newlines are escaped: a
  // raw newline, as in "  Aaron\n", would break the literal. Working byte by byte is fine for
  // UTF-8, because the bytes of a longer character never equal one of these three.
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
      if (c == '\'' || c == '\\') quoted += '\\';
      quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return quoted + "'";
  }

  // Declared before the page, whose callback writes to it, so that it is still there while the
  // page is destroyed.
  std::vector<std::string> trace_;
  web::FakePageHost page_{[this](const std::string& line) { trace_.push_back(line); }};
};

TEST_F(AutoLookupPage, ASelectedWordFindsTheArticlesWhoseHeadwordItIs) {
  // The fields are kind, headword, excerpt and the dictionary's title. The excerpt is the
  // article's second line with its runs of spaces reduced to one; the third line is not shown.
  const std::string aaron = "article|Aaron|Brother of Moses.|Bible Words";
  // The headword shown is the article's first line, with the transliteration, and not the
  // outline's label, which has the number G0025 in front.
  const std::string agapao = "article|\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d|to love|Strong's Greek";
  struct Case {
    const char* selected;
    std::string found;
  };
  // Zion's article is a single line, so its excerpt is empty, but it is still found. A number
  // alone, as in "G0025", is not a headword, though the number together with its word is.
  const Case cases[] = {
      {"Aaron", aaron},
      // Another case, accents and surrounding punctuation.
      {"aAR\u00d3N,", aaron},
      {"  Aaron\n", aaron},
      {"cafe", "article|Caf\u00e9|A place.|Bible Words"},
      {"Zion", "article|Zion||Bible Words"},
      // A numbered dictionary's label without its number, and with it.
      {"\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9", agapao},
      {"\u0391\u0393\u0391\u03a0\u0391\u03a9", agapao},
      {"g0025 \u03b1\u03b3\u03b1\u03c0\u03b1\u03c9", agapao},
      // Whole headwords only; a word of an article's text is no headword.
      {"Aar", ""},
      {"Aaron Abba", ""},
      {"Moses", ""},
      {"G0025", ""},
      {"", ""},
      {"   ", ""},
      {",", ""},
      // A passage is not looked up as a headword.
      {"Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron Aaron", ""},
  };
  // One line each: the Bible's "Aaron" is not among them.
  for (const Case& c : cases) EXPECT_EQ(lookUp(c.selected), c.found) << "\"" << c.selected << "\"";
}

// The Strong's numbers in a selection are looked up as before, and its
// words are looked up as a headword too.
TEST_F(AutoLookupPage, ASelectionWithStrongsNumbersStillShowsTheirEntries) {
  // The reference is shown without its "@strongs" ending, and the selection's Bible reference adds
  // no line. The word "loved" is no headword, so the number's entry stands alone.
  EXPECT_EQ(lookUp("loved", "loved"),
            "strongs|loved|strongs+g.25|\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d|to love|Strong's Greek");
  // The same article is found both by number and by headword. Both lines are kept, the number's
  // first.
  EXPECT_EQ(lookUp("\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9", "loved"),
            "strongs|loved|strongs+g.25|\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d|to love|Strong's Greek\n"
            "article|\u1f00\u03b3\u03b1\u03c0\u03ac\u03c9 agap\u00e1\u014d|to love|Strong's Greek");
}

// Each dictionary's outline is read once per page, and an outline that
// loops back on itself is read only up to the page's cap.
TEST_F(AutoLookupPage, OutlinesAreReadOnceAndALoopingOneEnds) {
  // A look-up in one dictionary is enough to have the outlines of all of them read.
  EXPECT_EQ(lookUp("Abba"), "article|Abba|Father.|Bible Words");
  const std::string read = run("String(labelsRead)");
  // 6 + 2 leaves 20000 reads for the looping outline. The Bible's one label would make it 20009,
  // so its outline was not read, and the dictionary that cannot be opened did not stop the others.
  EXPECT_EQ(read, "20008") << "Bible Words' six, Greek's two, the loop's up to the cap";
  // The label was read many times over, but LOOP has no article at its position, and the result is
  // empty.
  EXPECT_EQ(lookUp("Loop"), "");
  // The count has not moved after a second look-up, so even the outline cut off at the cap is kept
  // and not read again.
  EXPECT_EQ(run("String(labelsRead)"), read);
}

}  // namespace
