// The passage guide window over the fake toolkit and its fake web view, a
// collections store of the test's own and fresh page preferences: what the
// properties sheet shows and stores, OK and Cancel, Select All and Clear
// All, the store changing under an open sheet, the collection script
// methods, and the marks of titles holding "/".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "environment/shipped_system_data.h"
#include "reports/passage_guide/passage_guide_fixture.h"
#include "support/files.h"

namespace passage_guide_test {

using reports::VPassageGuideController;
using Guide = VPassageGuideController;
using vestamar::test::Titled;

// Brings the world in as a base class, so the case functions can reach the store, the preferences
// and the helpers through the fixture they are given.
class PassageGuideWindow : public ::testing::Test, public vestamar::test::PassageGuideWorld {
 public:
  // Has to happen before the first open, which copies the folder into the window's services.
  void SetUp() override { toolbarImages = vestamar::test::ShippedSystemData() / "ReportToolbar"; }
  void TearDown() override { closeAll(); }

  // Asks the same application object the windows use, so it sees what OK has written without a new
  // window being opened.
  std::shared_ptr<bridge::UserPreferences> stored() { return application->userPreferences(Guide::kPreferencesPath); }
  // Every title a case names, in this order.
  static const std::vector<std::string>& Titles() {
    // A new case that marks another title must add it here. clearPreferences deletes only these
    // titles, and storedMarks reports a name it does not find here with a "?".
    static const std::vector<std::string> kTitles = {"Fathers",  "Greek",        "Reformers", "Gone", "Church Fathers",
                                                     "Apostles", "Greek/Hebrew", "Latin",     "a/b/c"};
    return kTitles;
  }
  // The marks as stored, "key below=Title": the titles' keys at any depth,
  // then any other key directly below the marks' key (marked "?").
  std::vector<std::string> storedMarks() {
    // The result follows the order of Titles(), not that of the store or of the marking; expected
    // lists have to be written that way, as in "Reformers" before "Gone".
    std::vector<std::string> marks;
    for (const std::string& title : Titles()) {
      const std::string key = std::string(Guide::kMarkedCollectionsKey) + "/" + title;
      // Tests for the value rather than the key, so a key that merely leads to a deeper one, such
      // as "Greek" above "Greek/Hebrew", is not taken for a mark.
      if (stored()->valueExists(key, Guide::kTitle))
        marks.push_back(title + "=" + stored()->getValue(key, Guide::kTitle, ""));
    }
    // A name leading to a deeper title ("Greek" of "Greek/Hebrew") is known.
    const auto known = [](const std::string& name) {
      // rfind with position 0 can match only at the start, which makes it a test for a prefix: "a"
      // is known because "a/b/c" begins with "a/".
      return std::any_of(Titles().begin(), Titles().end(),
                         [&](const std::string& title) { return title == name || title.rfind(name + "/", 0) == 0; });
    };
    // Adds whatever else lies directly below the marks' key, so a stray key written by OK makes
    // the comparison fail instead of going unseen.
    for (const std::string& name : stored()->keyNames(Guide::kMarkedCollectionsKey))
      if (!known(name)) marks.push_back("?" + name);
    return marks;
  }
  // Fresh preferences for the next case.
  void clearPreferences() {
    // The stored Collection has to go along with the sections' keys here: the case that cancels
    // with "Reformers" stored leaves it behind, and the next one expects "(none)".
    for (const Guide::Section& section : Guide::Sections())
      stored()->deleteKey(std::string(Guide::kOutputKey) + section.key);
    for (const std::string& title : Titles())
      stored()->deleteKey(std::string(Guide::kMarkedCollectionsKey) + "/" + title);
  }
  // Tells a missing value from a stored one, because accepting the first entry must delete
  // Collection and not store an empty text.
  std::string storedCollection() {
    return stored()->valueExists(Guide::kCommentariesKey, Guide::kCollection)
               ? stored()->getValue(Guide::kCommentariesKey, Guide::kCollection, "")
               : "(none)";
  }

  // The cast holds because the window was made by the fake toolkit, whose windows are of this
  // type; the same goes for the table below.
  static platform::ui::FakeWindow& sheet(Guide& window) {
    return static_cast<platform::ui::FakeWindow&>(window.propertiesSheet());
  }
  static platform::ui::FakeControl& control(Guide& window, const char* identifier) {
    return sheet(window).fakeControl(identifier);
  }
  static platform::ui::FakeTableView& table(Guide& window) {
    return static_cast<platform::ui::FakeTableView&>(*control(window, Guide::kCollectionsTableId).tableView());
  }
  // The eight boxes, "1" ticked, in the order of the sections.
  static std::string boxes(Guide& window) {
    // The places are fixed by Sections(): in the cases below the fifth character is the maps box
    // and the seventh the collections box.
    std::string states;
    for (const Guide::Section& section : Guide::Sections())
      states += control(window, section.checkId).isChecked() ? '1' : '0';
    return states;
  }
  // Finds the row by its text, so a case need not count the separator. An entry that is not there
  // is recorded as a failure and nothing is clicked.
  static void choose(Guide& window, const std::string& entry) {
    const std::vector<std::string> entries = window.commentaryEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == entry) return control(window, Guide::kCommentariesPopUpId).clickRow(static_cast<int>(i));
    ADD_FAILURE() << "no entry " << entry;
  }
  // Clicks the check box, so it switches the mark: a title already marked becomes unmarked. The
  // row is looked up in the window's rows at the time of the call, after any change of the store.
  static void mark(Guide& window, const std::string& title) {
    for (std::size_t i = 0; i < window.rows().size(); ++i)
      if (window.rows()[i].title == title)
        return table(window).clickCheckBox(Guide::kSelectedColumn, static_cast<int>(i));
    ADD_FAILURE() << "no row " << title;
  }
  static void click(Guide& window, const char* identifier) { control(window, identifier).click({1, 1}); }
  static std::string run(Guide& window, const std::string& source) {
    return vestamar::test::BibliographyWorld::run(window, source);
  }
};

// The backup is what Cancel restores from, so it must exist exactly while the sheet is open:
// present after opening, gone after the sheet has ended.
TEST_F(PassageGuideWindow, IsBuiltWithThePassageBoxAndItsSheetHidden) {
  auto window = open();
  EXPECT_EQ(window->caption(), "Passage Guide");
  EXPECT_EQ(window->webView()->uri(), "vshell:///Reports/PassageGuide.html");
  EXPECT_EQ(window->referenceBox().toolbarIdentifier(), "Vestamar Passage Guide Toolbar");
  EXPECT_FALSE(window->isSheetOpen());
  window->openPropertiesSheet();
  EXPECT_TRUE(window->isSheetOpen());
  EXPECT_TRUE(window->hasBackup());
  click(*window, Guide::kCancelId);
  EXPECT_FALSE(window->isSheetOpen());
  EXPECT_FALSE(window->hasBackup());
}

// Each case opens a window over the store and the stored preferences, acts,
// and checks what the sheet then shows and what is stored.
TEST_F(PassageGuideWindow, SheetChoicesAndWhatIsStored) {
  // The expected values are read after act has finished, from the controls and from the
  // preferences. The two may differ: a change in the sheet that no OK has accepted shows in boxes
  // and rows but not in marks or collection.
  struct Case {
    const char* name;
    Titled collections;
    std::function<void(PassageGuideWindow&)> before;  // stored before opening
    std::function<void(PassageGuideWindow&, Guide&)> act;
    std::string boxes;                 // the eight check boxes afterwards
    std::vector<std::string> entries;  // the pop-up's, "" the separator
    std::string chosen;                // the pop-up's selected entry
    // One text per collection in store order, "[x]" for a marked one.
    std::vector<std::string> rows;     // the table as shown
    std::vector<std::string> marks;    // stored below the marks' key
    std::string collection;            // the stored "Collection"
    // Empty unless OK was pressed; opening the window or the sheet and Cancel send no action.
    // Several actions would appear joined by " | ".
    std::string told;                  // what the page was told
  };
  // Reformers has no resources, which checks that an empty collection is still listed in the
  // pop-up and the table.
  const Titled three = {{"Fathers", {"F1"}}, {"Greek", {"G1", "G2"}}, {"Reformers", {}}};
  // The separator takes row 1, so the collection at position i of the store is row i + 2 of the
  // pop-up.
  const std::vector<std::string> withThree = {"All Commentaries", "", "Fathers", "Greek", "Reformers"};
  // Stores nothing: the case starts from preferences without any value, as a new user does.
  auto storeDefaults = [](PassageGuideWindow&) {};
  auto nothing = [](PassageGuideWindow&, Guide&) {};

  const Case cases[] = {
      {"a new user: every section on, the first entry, nothing marked",
       three,
       storeDefaults,
       nothing,
       "11111111",
       withThree,
       "All Commentaries",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {},
       "(none)",
       ""},
      {"without collections: the first entry alone and an empty table",
       {},
       storeDefaults,
       nothing,
       "11111111",
       {"All Commentaries"},
       "All Commentaries",
       {},
       {},
       "(none)",
       ""},
      {"stored states and marks are read back; a section is off only for \"false\"",
       three,
       [](PassageGuideWindow& t) {
         // Maps is the fifth box, so this alone turns 11111111 into 11110111.
         t.stored()->setValue(std::string(Guide::kOutputKey) + "PgsMaps", Guide::kEnabled, "false");
         // The comparison minds the case of the letters, so this text does not switch the section
         // off and the music box stays ticked.
         t.stored()->setValue(std::string(Guide::kOutputKey) + "PgsMusic", Guide::kEnabled, "FALSE");
         t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Greek");
         t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/Reformers", Guide::kTitle, "Reformers");
       },
       nothing,
       "11110111",
       withThree,
       "Greek",
       {"[ ] Fathers", "[ ] Greek", "[x] Reformers"},
       {"Reformers=Reformers"},
       "Greek",
       ""},
      {"accepting with the first entry deletes Collection",
       three,
       [](PassageGuideWindow& t) { t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Greek"); },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         // The first entry stands for no collection of the user's. OK therefore removes the stored
         // title "Greek" rather than storing the entry's text.
         choose(w, "All Commentaries");
         click(w, Guide::kOKId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {},
       "(none)",
       "PropertiesUpdated"},
      {"a user collection stores its title; unticked boxes store false",
       three,
       storeDefaults,
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         choose(w, "Fathers");
         // The two boxes hold places four and eight, so unticking both gives 11101110. The other
         // six keep the state they opened with.
         control(w, "compareVersionsCheck").toggle();
         control(w, "topicsCheck").toggle();
         click(w, Guide::kOKId);
       },
       "11101110",
       withThree,
       "Fathers",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {},
       "Fathers",
       "PropertiesUpdated"},
      {"marking two stores exactly two keys",
       three,
       storeDefaults,
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         mark(w, "Fathers");
         mark(w, "Reformers");
         click(w, Guide::kOKId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[x] Fathers", "[ ] Greek", "[x] Reformers"},
       {"Fathers=Fathers", "Reformers=Reformers"},
       "(none)",
       "PropertiesUpdated"},
      {"unmarking one deletes its key; a deleted collection's key stays",
       three,
       [](PassageGuideWindow& t) {
         // "Gone" is marked in the preferences but is no collection in the store, so the sheet has
         // no row for it.
         for (const char* title : {"Fathers", "Reformers", "Gone"})
           t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/" + title, Guide::kTitle, title);
       },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         // Fathers is already marked, so this click takes the mark away. OK then deletes that key
         // and leaves "Gone" alone, as it has no row to be unmarked in.
         mark(w, "Fathers");
         click(w, Guide::kOKId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[ ] Fathers", "[ ] Greek", "[x] Reformers"},
       {"Reformers=Reformers", "Gone=Gone"},
       "(none)",
       "PropertiesUpdated"},
      {"Select All switches the collections section on",
       three,
       [](PassageGuideWindow& t) {
         // Starts with the seventh box off, 11111101, so that its being ticked afterwards can only
         // come from Select All.
         t.stored()->setValue(std::string(Guide::kOutputKey) + "PgsCollections", Guide::kEnabled, "false");
       },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         // The sheet is left open without OK, so the marks show in the table while nothing has
         // been stored and the page has not been told.
         click(w, Guide::kSelectAllId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[x] Fathers", "[x] Greek", "[x] Reformers"},
       {},
       "(none)",
       ""},
      {"Clear All leaves the collections section as it was",
       three,
       [](PassageGuideWindow& t) {
         t.stored()->setValue(std::string(Guide::kOutputKey) + "PgsCollections", Guide::kEnabled, "false");
         t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/Greek", Guide::kTitle, "Greek");
       },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         // Takes the mark from the Greek row but leaves the seventh box off. The stored mark is
         // still there, because only OK writes.
         click(w, Guide::kClearAllId);
       },
       "11111101",
       withThree,
       "All Commentaries",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {"Greek=Greek"},
       "(none)",
       ""},
      {"Cancel after Select All and other changes restores the sheet's opening",
       three,
       [](PassageGuideWindow& t) {
         // Three kinds of state are stored, a section, a mark and the chosen collection, so that
         // Cancel has something of each to bring back.
         t.stored()->setValue(std::string(Guide::kOutputKey) + "PgsCollections", Guide::kEnabled, "false");
         t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/Greek", Guide::kTitle, "Greek");
         t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Reformers");
       },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         // Changes two things at once, the marks and the collections box; Cancel has to undo both,
         // not only the rows.
         click(w, Guide::kSelectAllId);
         control(w, "mapsCheck").toggle();
         choose(w, "All Commentaries");
         click(w, Guide::kCancelId);
       },
       "11111101",
       withThree,
       "Reformers",
       {"[ ] Fathers", "[x] Greek", "[ ] Reformers"},
       {"Greek=Greek"},
       "Reformers",
       ""},
      {"Cancel after Clear All brings the marks back",
       three,
       [](PassageGuideWindow& t) {
         // With Fathers marked at the opening, the row can only be marked again after Clear All if
         // Cancel restores it from the backup.
         t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/Fathers", Guide::kTitle, "Fathers");
       },
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         click(w, Guide::kClearAllId);
         click(w, Guide::kCancelId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[x] Fathers", "[ ] Greek", "[ ] Reformers"},
       {"Fathers=Fathers"},
       "(none)",
       ""},
      {"renaming a marked collection while the sheet is open: the new title unmarked, the others kept",
       three,
       [](PassageGuideWindow& t) {
         for (const char* title : {"Fathers", "Greek"})
           t.stored()->setValue(std::string(Guide::kMarkedCollectionsKey) + "/" + title, Guide::kTitle, title);
       },
       [](PassageGuideWindow& t, Guide& w) {
         w.openPropertiesSheet();
         // The store knows no renaming: one title is gone and another has come. Marks go by title,
         // so "Church Fathers" starts unmarked although it holds the same resource as "Fathers"
         // did.
         t.collectionsChanged({{"Church Fathers", {"F1"}}, {"Greek", {"G1", "G2"}}, {"Reformers", {}}});
         EXPECT_EQ(table(w).shownRows(),
                   (std::vector<std::string>{"[ ] Church Fathers", "[x] Greek", "[ ] Reformers"}));
         // Cancel restores marks, not rows: the table keeps the new titles. The mark stored for
         // "Fathers" stays in the preferences, since nothing was accepted.
         click(w, Guide::kCancelId);
       },
       "11111111",
       {"All Commentaries", "", "Church Fathers", "Greek", "Reformers"},
       "All Commentaries",
       {"[ ] Church Fathers", "[x] Greek", "[ ] Reformers"},
       {"Fathers=Fathers", "Greek=Greek"},
       "(none)",
       ""},
      {"the store changing keeps the chosen commentary collection by title",
       three,
       [](PassageGuideWindow& t) { t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Reformers"); },
       [](PassageGuideWindow& t, Guide&) {
         // Reformers moves from row 4 of the pop-up to row 3. Keeping the old row number would
         // point past the end, so the choice has to be found again by title.
         t.collectionsChanged({{"Apostles", {}}, {"Reformers", {}}});
       },
       "11111111",
       {"All Commentaries", "", "Apostles", "Reformers"},
       "Reformers",
       {"[ ] Apostles", "[ ] Reformers"},
       {},
       "Reformers",
       ""},
      {"a chosen collection deleted from the store selects the first entry",
       three,
       [](PassageGuideWindow& t) { t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Greek"); },
       [](PassageGuideWindow& t, Guide&) { t.collectionsChanged({}); },
       "11111111",
       {"All Commentaries"},
       "All Commentaries",
       {},
       {},
       "Greek",
       ""},
      {"a stored Collection that no longer exists: the first entry, stored until the next OK",
       three,
       [](PassageGuideWindow& t) { t.stored()->setValue(Guide::kCommentariesKey, Guide::kCollection, "Gone"); },
       [](PassageGuideWindow& t, Guide& w) {
         // Opening the window must not tidy the preferences: the pop-up falls back to the first
         // entry, but the stored title stays until OK accepts that entry.
         EXPECT_EQ(t.storedCollection(), "Gone");
         w.openPropertiesSheet();
         click(w, Guide::kOKId);
       },
       "11111111",
       withThree,
       "All Commentaries",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {},
       "(none)",
       "PropertiesUpdated"},
      {"the separator takes no choice",
       three,
       storeDefaults,
       [](PassageGuideWindow&, Guide& w) {
         w.openPropertiesSheet();
         choose(w, "Greek");
         // Row 1 is the separator. The click must leave Greek chosen, which OK then stores; taken
         // as a choice, it would have replaced Greek.
         control(w, Guide::kCommentariesPopUpId).clickRow(1);
         click(w, Guide::kOKId);
       },
       "11111111",
       withThree,
       "Greek",
       {"[ ] Fathers", "[ ] Greek", "[ ] Reformers"},
       {},
       "Greek",
       "PropertiesUpdated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly and without a notification, as the window of the previous case is closed by
    // now.
    store.collections = c.collections;
    clearPreferences();
    // Runs after the clearing and before the opening, so the window reads exactly what this case
    // stored.
    c.before(*this);
    auto window = open();
    c.act(*this, *window);
    EXPECT_EQ(boxes(*window), c.boxes);
    EXPECT_EQ(window->commentaryEntries(), c.entries);
    // The window's own list and the rows of its control are checked separately, so a pop-up that
    // was not refilled after a change of the store is noticed.
    EXPECT_EQ(control(*window, Guide::kCommentariesPopUpId).rows(), c.entries);
    EXPECT_EQ(window->selectedCommentaryEntry(), c.chosen);
    EXPECT_EQ(table(*window).shownRows(), c.rows);
    EXPECT_EQ(storedMarks(), c.marks);
    EXPECT_EQ(storedCollection(), c.collection);
    EXPECT_EQ(run(*window, "actions.join(' | ')"), c.told);
    // Closed before the next case changes the store and the preferences. The world still holds the
    // object until closeAll, which skips it as closed.
    window->window()->close();
  }
}

// What the preferences hold after OK, in full: every section's value and
// nothing else beside the marks.
TEST_F(PassageGuideWindow, OKWritesEverySectionAndNothingElse) {
  store.collections = {{"Greek", {}}};
  auto window = open();
  window->openPropertiesSheet();
  // One box is unticked so that the expected values hold both states; it must come out as "false",
  // while the untouched sections are written as "true" and not left out.
  control(*window, "crossReferencesCheck").toggle();
  click(*window, Guide::kOKId);
  std::map<std::string, std::string> values;
  for (const Guide::Section& section : Guide::Sections()) {
    const std::string key = std::string(Guide::kOutputKey) + section.key;
    // The fallback makes a section that OK did not write show up as "(none)" in the comparison.
    values[section.key] = stored()->getValue(key, Guide::kEnabled, "(none)");
  }
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"PgsCollections", "true"},
                                                        {"PgsCommentaries", "true"},
                                                        {"PgsCompareVersions", "true"},
                                                        {"PgsCrossReferences", "false"},
                                                        {"PgsMaps", "true"},
                                                        {"PgsMusic", "true"},
                                                        {"PgsParallelPassages", "true"},
                                                        {"PgsTopics", "true"}}));
  // Counts the keys below the sections' key: eight names for eight sections means nothing else was
  // written there. The path is spelled out, so changing the constant alone would fail here.
  EXPECT_EQ(stored()->keyNames("Passage/PgsPassageVerses/Verse/PgsPassageVerse/Output").size(), 8u);
  EXPECT_TRUE(storedMarks().empty());
}

// A title holding "/" lies deeper below the marks' key; it comes back marked
// in the next window, and unmarking it deletes the same key.
TEST_F(PassageGuideWindow, AMarkedTitleHoldingASlashComesBackMarked) {
  // The titles reach two and three levels deep, with Latin between them as one that is not marked.
  store.collections = {{"Greek/Hebrew", {"G1"}}, {"Latin", {}}, {"a/b/c", {}}};
  auto first = open();
  first->openPropertiesSheet();
  mark(*first, "Greek/Hebrew");
  mark(*first, "a/b/c");
  click(*first, Guide::kOKId);
  EXPECT_EQ(storedMarks(), (std::vector<std::string>{"Greek/Hebrew=Greek/Hebrew", "a/b/c=a/b/c"}));
  // The page lists them in its Collections section too.
  platform::ScriptEngine& page = *first->webView()->scriptEngine();
  // The shipped scripts take over from the recording page only now, after OK and the check of the
  // marks. From here on the window's page is no longer the recorder.
  const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
  page.evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js");
  page.evaluate(vestamar::test::readFileText(shell / "Reports" / "PassageGuide.js"), "PassageGuide.js");
  // Sorted in the script, so the check does not depend on the order in which the preferences list
  // their keys.
  const platform::ScriptResult marked = page.evaluate("PassageGuide.markedCollections().sort().join('|')", "t.js");
  ASSERT_FALSE(marked.failed());
  EXPECT_EQ(marked.value().asString(), "Greek/Hebrew|a/b/c");
  // Closed first, so the second window can learn of the marks only from what was stored.
  first->window()->close();

  auto second = open();
  EXPECT_EQ(table(*second).shownRows(), (std::vector<std::string>{"[x] Greek/Hebrew", "[ ] Latin", "[x] a/b/c"}));
  second->openPropertiesSheet();
  // The title came back marked, so this click removes the mark. OK must then delete the key at its
  // full depth and leave "a/b/c" untouched.
  mark(*second, "Greek/Hebrew");
  click(*second, Guide::kOKId);
  EXPECT_EQ(storedMarks(), (std::vector<std::string>{"a/b/c=a/b/c"}));
}

// The collection script methods as the page calls them.
TEST_F(PassageGuideWindow, CollectionScriptMethods) {
  catalogue.add("KJV", "King James Version", {});
  catalogue.add("WEB", "World English Bible", {});
  // These two IDs hold the characters that have a meaning in XML, quotes, angle bracket and
  // ampersand, so the range must write them as entities.
  catalogue.add("A'B<C", "Hostile", {});
  catalogue.add("Q\"&>", "Quoting", {});
  // Covers two ways to an empty range inside the store: a collection without IDs, and one whose
  // only ID the catalogue does not have.
  store.collections = {
      {"Bibles", {"KJV", "WEB"}}, {"Hostile", {"A'B<C", "Q\"&>"}}, {"Empty", {}}, {"Unknown IDs", {"NotInCatalogue"}}};
  auto window = open();
  struct Case {
    const char* script;
    std::string answer;
  };
  // Each script must end in a string, hence String() and join. Asking for an unknown title gives
  // an empty result, while a missing or null name raises an error the script can catch;
  // CollectionExists without a name just answers false.
  const Case cases[] = {
      {"external.GetCollectionSearchRange('Bibles')", "<resource resource-id='KJV' /><resource resource-id='WEB' />"},
      {"external.GetCollectionSearchRange('Hostile')",
       "<resource resource-id='A&apos;B&lt;C' /><resource resource-id='Q&quot;&amp;&gt;' />"},
      {"external.GetCollectionSearchRange('Empty')", ""},
      {"external.GetCollectionSearchRange('No such collection')", ""},
      {"external.GetCollectionSearchRange('Unknown IDs')", ""},
      // The page's search document built from the range parses, and its
      // attribute reads back the ID.
      {"var d = Application.MSXML.CreateDocument();"
       "var ok = d.loadXML('<search><range>' + external.GetCollectionSearchRange('Hostile') + '</range></search>');"
       "var n = d.selectNodes('//resource');"
       "ok + ' ' + n.length + ' ' + n.item(0).getAttribute('resource-id') + ' ' + "
       "n.item(1).getAttribute('resource-id')",
       "true 2 A'B<C Q\"&>"},
      {"try { external.GetCollectionSearchRange(); 'returned' } catch (e) { 'error: ' + e.message }",
       "error: Invalid parameter not satisfying: collectionName != nil"},
      {"try { external.GetCollectionResources(null); 'returned' } catch (e) { 'error: ' + e.message }",
       "error: Invalid parameter not satisfying: collectionName != nil"},
      {"var r = external.GetCollectionResources('Bibles'); r.Count + ' ' + r.GetResourceID(0) + ' ' + "
       "r.GetResourceID(1)",
       "2 KJV WEB"},
      {"String(external.GetCollectionResources('No such collection').Count)", "0"},
      {"[external.CollectionExists('Bibles'), external.CollectionExists('Gone'), external.CollectionExists()].join()",
       "true,false,false"},
      {"typeof external.FocusReferenceBox + typeof external.QueryActionText + typeof external.UpdateCommandBars",
       "functionfunctionfunction"},
  };
  // The scripts run one after another in the same window, so a variable one of them declares is
  // still there for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(*window, c.script), c.answer);
  }
}

}  // namespace passage_guide_test
