// The units of the Previous and Next buttons: the items a resource's
// metadata gives, choosing a unit from a menu, stepping by it from the
// buttons, and the "resource" unit, which hands the step to the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation_fixture.h"
#include "reswindow/navigation/navigation_units.h"
#include "support/captured_log.h"

namespace navigation_units_test {
namespace {

using navigation_testing::Window;
using reswindow::JumpSender;
using reswindow::MenuEntries;
using reswindow::NavigationUnitItems;

// The fragment goes into the XML as it stands, with no escaping, so a caller has to pass
// well-formed navigation-type elements. An empty string gives an empty list of types.
std::string Metadata(const std::string& types) {
  return "<qel-resource><metadata><navigation-types>" + types + "</navigation-types></metadata></qel-resource>";
}

// The tag of an item comes from the type's name and not from its place in the menu:
// "bible-chapter" has tag 2 even when it is the first item. Both "article" and the unrecognised
// "unknown" give 0, while "verse" and "bible-verse" give 3. The Resource item with tag -1 closes
// the list whenever there is a metadata element, even one without types; with no metadata, or with
// text that does not parse, the list is empty.
TEST(NavigationUnits, ItemsFromTheMetadata) {
  struct Case {
    const char* name;
    std::string xml;
    MenuEntries items;
    // Whether the row expects the message about a skipped type. The text searched for below names
    // node 0 of 2, so it fits a row with two types whose first has no title.
    bool logged;
  };
  const Case cases[] = {
      {"every unit",
       Metadata("<navigation-type name=\"article\"><title>Article</title></navigation-type>"
                "<navigation-type name=\"bible-book\"><title>Bible Book</title></navigation-type>"
                "<navigation-type name=\"bible-chapter\"><title>Bible Chapter</title></navigation-type>"
                "<navigation-type name=\"bible-verse\"><title>Verse</title></navigation-type>"),
       {{"Article", 0, false}, {"Bible Book", 1, false}, {"Bible Chapter", 2, false}, {"Verse", 3, false},
        {"Resource", -1, false}},
       false},
      // As the sample Bibles carry it: stepping a "Verse" by whole articles
      // would move a chapter.
      {"a Bible's verse type steps by verses",
       Metadata("<navigation-type name=\"verse\"><title xml:lang=\"en\">Verse</title></navigation-type>"
                "<navigation-type name=\"unknown\"><title>Other</title></navigation-type>"),
       {{"Verse", 3, false}, {"Other", 0, false}, {"Resource", -1, false}},
       false},
      {"a nameless unit is skipped",
       Metadata("<navigation-type name=\"verse\"/>"
                "<navigation-type name=\"bible-chapter\"><title>Chapter</title></navigation-type>"),
       {{"Chapter", 2, false}, {"Resource", -1, false}},
       true},
      {"no navigation types", "<qel-resource><metadata/></qel-resource>", {{"Resource", -1, false}}, false},
      {"no metadata element", "<qel-resource/>", {}, false},
      {"text that is no XML", "<qel-resource", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each row, so that a message from an earlier row cannot satisfy a later one.
    vestamar::test::CapturedLog log(1);
    EXPECT_EQ(c.items, NavigationUnitItems(c.xml));
    // Comparing the two booleans tests both directions: a row marked false fails if the message
    // does appear.
    EXPECT_EQ(c.logged, log.text().find("Navigation type without name found on node 0 of 2; skipping (name is "
                                        "\"verse\")") != std::string::npos)
        << log.text();
  }
}

// An item of a navigation-unit menu.
JumpSender Item(int tag) {
  JumpSender sender;
  sender.kind = JumpSender::Kind::kMenuItem;
  sender.tag = tag;
  return sender;
}

// A window on the last of three chapters, with article and chapter as its listed units. History is
// cleared after the place is set, so its single entry is Gen 3 and the tests can count on a size
// of 1.
struct ChapterWindow : Window {
  ChapterWindow() : Window({"Gen 1", "Gen 2", "Gen 3"}) {
    std::string xml = Metadata("<navigation-type name=\"article\"><title>Article</title></navigation-type>"
                               "<navigation-type name=\"bible-chapter\"><title>Bible Chapter</title>"
                               "</navigation-type>");
    navigator.populateNavigationMenu(XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0));
    display.current = 2;
    navigator.clearHistory();
  }
  // The items are read from the navigator at the time of the call, so a button must be made after
  // the unit is chosen for its marked item to be the current one.
  JumpSender Button(JumpSender::Role role) const {
    return {JumpSender::Kind::kPopUpButton, 0, navigator.navigationUnitItems(), role};
  }
};

TEST(NavigationUnits, ArticleStartsOnAndAChosenUnitIsTheOneOn) {
  ChapterWindow window;
  EXPECT_EQ("article", window.navigator.navType());
  EXPECT_EQ((MenuEntries{{"Article", 0, true}, {"Bible Chapter", 2, false}, {"Resource", -1, false}}),
            window.navigator.navigationUnitItems());
  window.navigator.setJumpSettings(Item(2));
  EXPECT_EQ((MenuEntries{{"Article", 0, false}, {"Bible Chapter", 2, true}, {"Resource", -1, false}}),
            window.navigator.navigationUnitItems());
  // A tag that names no unit leaves the unit.
  window.navigator.setJumpSettings(Item(5));
  EXPECT_EQ("bible-chapter", window.navigator.navType());
  // Tag 3 is accepted although this window's menu lists no verse unit: a tag is matched against
  // the known units, not against the items shown.
  window.navigator.setJumpSettings(Item(3));
  EXPECT_EQ("bible-verse", window.navigator.navType());
}

TEST(NavigationUnits, ChoosingAUnitOnlyChangesItThenTheButtonStepsByIt) {
  ChapterWindow window;
  window.navigator.setJumpSettings(Item(2));
  EXPECT_EQ("bible-chapter", window.navigator.navType());
  // Choosing the unit must neither move the display nor add to the history; the single entry is
  // the one the fixture left.
  EXPECT_TRUE(window.display.calls.empty());
  EXPECT_EQ(1u, window.navigator.history().size());

  // From Gen 3 the step back reaches the display as "relative 3" with the chosen unit, and Gen 2
  // becomes the newest entry in front of Gen 3. The Next button below sends 4 instead.
  window.navigator.setJumpSettings(window.Button(JumpSender::Role::kPrevious));
  EXPECT_EQ((std::vector<std::string>{"relative 3 bible-chapter"}), window.display.calls);
  EXPECT_EQ("Gen 2", window.display.here());
  EXPECT_EQ((std::vector<std::string>{"Gen 2 (Sample)", "Gen 3 (Sample)"}), window.HistoryTitles());

  window.navigator.setJumpSettings(window.Button(JumpSender::Role::kNext));
  EXPECT_EQ("Gen 3", window.display.here());
  EXPECT_EQ("relative 4 bible-chapter", window.display.calls.back());
}

TEST(NavigationUnits, TheResourceUnitRunsTheShellsCommandAndRecordsNoHistory) {
  ChapterWindow window;
  window.navigator.setJumpSettings(Item(-1));
  EXPECT_EQ("resource", window.navigator.navType());
  // The direct call and the button's press take the same route in this unit: each runs one shell
  // command, in the order made, and the display is never asked to move.
  window.navigator.performNext();
  window.navigator.setJumpSettings(window.Button(JumpSender::Role::kPrevious));
  EXPECT_EQ((std::vector<std::string>{"command|name=GoToNextResource", "command|name=GoToPreviousResource"}),
            window.commands);
  EXPECT_TRUE(window.display.calls.empty());
  EXPECT_EQ(1u, window.navigator.history().size());
}

TEST(NavigationUnits, CanGoAsksTheDisplayInTheGivenUnit) {
  ChapterWindow window;
  // The window stands on the last chapter, so there is no next one until the step back below makes
  // room for it.
  EXPECT_FALSE(window.navigator.canGoToNext("bible-chapter"));
  EXPECT_TRUE(window.navigator.canGoToPrevious("bible-chapter"));
  window.navigator.goToPrevious("bible-chapter");
  EXPECT_EQ("relative 3 bible-chapter", window.display.calls.back());
  EXPECT_TRUE(window.navigator.canGoToNext("bible-chapter"));
}

}  // namespace
}  // namespace navigation_units_test
