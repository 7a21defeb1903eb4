// The bibliography window over the fake toolkit: its pop-ups and what each
// choice tells the page, the five script methods and their refusals, the hit
// count in the status line and the collections store changing under it.
// Then the shipped page's script without a document: stored choices set back
// (and their fallbacks), the two orders and the count it answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reports/bibliography_fixture.h"

namespace reports_bibliography_test {

using reports::VBibliographyReportController;
using vestamar::test::BibliographyWorld;
using Window = VBibliographyReportController;

// Joins the test fixture and the world, so a case's function needs just this one object to reach
// the pop-ups, the store and the answers. Google Test makes a new one for each test, but the cases
// looped over inside a test share it.
class BibliographyWindow : public ::testing::Test, public BibliographyWorld {
 public:
  // What a case's calls answered.
  std::string answers;
  // The user's pick of an entry of a pop-up's menu, by its position there.
  void pick(Window& window, const char* popUpId, const std::string& title) {
    auto& button = control(window, popUpId);
    button.click({1, 1});
    // The entry is found by the title the user sees and then chosen by its identifier, which is
    // how the fake button takes a choice. If two entries share a title the first one is picked.
    for (const auto& item : button.openMenu()) {
      if (!item.separator && item.title == title) {
        button.chooseMenuItem(item.identifier);
        return;
      }
    }
    // Not fatal: the test goes on with the menu still open and nothing chosen, so failures after
    // this one may merely follow from it.
    ADD_FAILURE() << "no entry " << title << " on " << popUpId;
  }
  std::vector<std::string> menuTitles(Window& window, const char* popUpId) {
    auto& button = control(window, popUpId);
    button.click({1, 1});
    std::vector<std::string> titles;
    for (const auto& item : button.openMenu()) titles.push_back(item.separator ? "-" : item.title);
    // Closes the menu without a choice, so that looking at the entries does not itself change the
    // pop-up or tell the page anything.
    button.dismissMenu();
    return titles;
  }
  // Works with the recording page only, since that is where the global actions list is defined. No
  // action gives an empty string.
  std::string actions(Window& window) { return run(window, "actions.join(' | ')"); }
};

TEST_F(BibliographyWindow, IsBuiltWithItsToolbarAndTheStylesOfTheFormatsByName) {
  // The names mix capitals and small letters on purpose. The map hands them over as Chicago, apa,
  // mla; the window has to show apa, Chicago, mla.
  formats = {{"mla", "MLA Style"}, {"Chicago", "Chicago Manual"}, {"apa", "APA Style"}};
  auto window = open();
  EXPECT_EQ(window->caption(), "Bibliography");
  EXPECT_EQ(window->webView()->uri(), "vshell:///Reports/Bibliography.html");
  auto& bar = fakeWindow(*window).fakeToolbar();
  std::vector<std::string> items = bar.itemIdentifiers();
  // Leaves just the window's own items. Identifiers that do not begin with "Vestamar", such as
  // spaces the toolbar puts between them, are dropped from the comparison.
  std::erase_if(items, [](const std::string& item) { return item.rfind("Vestamar", 0) != 0; });
  EXPECT_EQ(items, (std::vector<std::string>{Window::kCollectionItem, Window::kStyleItem, Window::kSortItem,
                                             Window::kHelpItem}));
  EXPECT_EQ(bar.itemLabel(Window::kStyleItem), "Style");
  EXPECT_EQ(bar.itemTooltip(Window::kCollectionItem), "Choose a Collection...");
  // Names sorted ignoring case, each entry titled with its format's title.
  EXPECT_EQ(menuTitles(*window, Window::kStylePopUpId),
            (std::vector<std::string>{"Catalog Style (with Covers)", "Titles", "Titles and Locations", "APA Style",
                                      "Chicago Manual", "MLA Style"}));
  // Runs parallel to the menu titles above: the fourth entry is titled "APA Style" and its key is
  // "apa". It is the key, not the title, that goes to the page and comes back through SetStyle.
  EXPECT_EQ(window->citationList(), (std::vector<std::string>{"styleCoverCatalog", "styleTitlesOnly", "styleLocations",
                                                              "apa", "Chicago", "mla"}));
  EXPECT_EQ(menuTitles(*window, Window::kSortPopUpId), (std::vector<std::string>{"Sort By Author", "Sort By Title"}));
  EXPECT_EQ(control(*window, Window::kCollectionPopUpId).text(), "Choose a collection...");
  EXPECT_EQ(control(*window, Window::kStylePopUpId).text(), "Catalog Style (with Covers)");
  EXPECT_EQ(control(*window, Window::kSortPopUpId).text(), "Sort By Author");
  control(*window, Window::kHelpButtonId).click({1, 1});
  EXPECT_EQ(helpOpened, (std::vector<std::string>{"Bibliography"}));
}

// Each case opens a window over the store's collections, acts, and checks
// what the pull-down, the pop-ups, the status line and the page then show.
TEST_F(BibliographyWindow, ChoicesScriptMethodsAndTheHitCount) {
  // One row of the table. act is the only part that does something; the fields after it are
  // compared once it has returned. actions stays empty in rows that only call script methods,
  // which shows that those methods do not echo a choice back to the page that made it.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> collections;
    std::function<void(BibliographyWindow&, Window&)> act;
    std::vector<std::string> entries;  // the pull-down's, title entry first
    std::string title;                 // what the pull-down shows
    std::string selectedTitle;         // GetSelectedCollectionTitle
    std::string style;
    std::string sort;
    std::string status;
    std::string actions;  // what the page was told
    std::string answers = "";
  };
  const std::vector<std::string> fixed = {"Choose a collection...", "All Known Resources", "All Open Resources"};
  // The second title holds quotes and a closing script tag, so it arrives unchanged only if it is
  // passed to the page as a value and not pasted unescaped into script or markup.
  const std::vector<std::pair<std::string, std::vector<std::string>>> two = {{"Psalms", {"KJV"}},
                                                                             {"Say \"hi\" </script>", {}}};
  std::vector<std::string> withTwo = fixed;
  // The separator belongs to the user's collections: it is expected here, and absent from the
  // fixed list when the store is empty.
  withTwo.insert(withTwo.end(), {"-", "Psalms", "Say \"hi\" </script>"});
  const std::string catalog = "Catalog Style (with Covers)";
  const std::string byAuthor = "Sort By Author";
  const std::string choose = "Choose a collection...";
  // Set once for all the rows, so the style pop-up has the same four entries throughout: the three
  // built in and Chicago Manual.
  formats = {{"chicago", "Chicago Manual"}};

  const Case cases[] = {
      {"no collections: no separator", {}, [](auto&, Window&) {}, fixed, choose, "", catalog, byAuthor, "", ""},
      {"choosing All Open Resources", two,
       [](auto& t, Window& w) { t.pick(w, Window::kCollectionPopUpId, "All Open Resources"); }, withTwo,
       "All Open Resources", "All Open Resources", catalog, byAuthor, "", "ActiveCollection:ALL:open"},
      {"a user collection goes by its title, quotes and all", two,
       [](auto& t, Window& w) { t.pick(w, Window::kCollectionPopUpId, "Say \"hi\" </script>"); }, withTwo,
       "Say \"hi\" </script>", "Say \"hi\" </script>", catalog, byAuthor, "", "ActiveCollection:Say \"hi\" </script>"},
      {"SetCollection: not chosen yet shows the title entry again", two,
       [](auto& t, Window& w) {
         // The pick tells the page once. The script call after it resets the pop-up but adds no
         // second action, so Psalms stays the only entry in the record.
         t.pick(w, Window::kCollectionPopUpId, "Psalms");
         t.answers = run(w, "external.SetCollection('*NotChosenYet*')");
       },
       withTwo, choose, "", catalog, byAuthor, "", "ActiveCollection:Psalms", "true"},
      {"SetCollection: the fixed identifiers and a title, telling the page nothing", two,
       [](auto& t, Window& w) {
         // Both calls succeed and the later one decides what is shown. Joining the array gives
         // "true,true".
         t.answers = run(w, "[external.SetCollection('ALL:all'), external.SetCollection('Psalms')].join()");
       },
       withTwo, "Psalms", "Psalms", catalog, byAuthor, "", "", "true,true"},
      {"SetCollection: a deleted collection's title answers NO and changes nothing", two,
       [](auto& t, Window& w) {
         // The first call sets a known choice. The refused ones after it must leave All Open
         // Resources standing, not fall back to the title entry.
         t.answers = run(w,
                         "external.SetCollection('ALL:open') + ',' + external.SetCollection('Hymns') + ',' + "
                         "external.SetCollection('')");
       },
       withTwo, "All Open Resources", "All Open Resources", catalog, byAuthor, "", "", "true,false,false"},
      {"SetStyle: a format's name, then an unknown one",
       {},
       [](auto& t, Window& w) {
         // SetStyle looks for the name "chicago". The title "Chicago Manual" is what the user sees
         // but is no key, so the second call is refused and the style set by the first one stays.
         t.answers = run(w, "external.SetStyle('chicago') + ',' + external.SetStyle('Chicago Manual')");
       },
       fixed,
       choose,
       "",
       "Chicago Manual",
       byAuthor,
       "",
       "",
       "true,false"},
      {"SetStyle: styleLocations is the third entry",
       {},
       [](auto& t, Window& w) { t.answers = run(w, "external.SetStyle('styleLocations')"); },
       fixed,
       choose,
       "",
       "Titles and Locations",
       byAuthor,
       "",
       "",
       "true"},
      {"SetSortBy: title is the second entry, any other key NO",
       {},
       [](auto& t, Window& w) {
         // Keys are compared with their case: "title" is taken, while "Title" is refused just as
         // "other" is.
         t.answers = run(w,
                         "external.SetSortBy('title') + ',' + external.SetSortBy('other') + ',' + "
                         "external.SetSortBy('Title')");
       },
       fixed,
       choose,
       "",
       catalog,
       "Sort By Title",
       "",
       "",
       "true,false,false"},
      {"the user's style and sort reach the page",
       {},
       [](auto& t, Window& w) {
         // The page hears the format's name, not its title. Sorting is changed and then changed
         // back, so the pop-up ends where it began and only the recorded actions show that both
         // picks got through.
         t.pick(w, Window::kStylePopUpId, "Chicago Manual");
         t.pick(w, Window::kSortPopUpId, "Sort By Title");
         t.pick(w, Window::kSortPopUpId, "Sort By Author");
       },
       fixed,
       choose,
       "",
       "Chicago Manual",
       byAuthor,
       "",
       "ActiveStyle:chicago | Bibliography.SortBy:title | Bibliography.SortBy:author"},
      {"a hit count of 12",
       {},
       [](auto&, Window& w) { run(w, "hitCount = 12; external.UpdateCommandBars()"); },
       fixed,
       choose,
       "",
       catalog,
       byAuthor,
       "12 Resources",
       ""},
      {"a hit count the kit turned into text",
       {},
       [](auto&, Window& w) { run(w, "hitCount = '4'; external.UpdateCommandBars()"); },
       fixed,
       choose,
       "",
       catalog,
       byAuthor,
       "4 Resources",
       ""},
      {"anything but a number leaves the line",
       {},
       [](auto&, Window& w) {
         // A valid count comes first, so that there is a line to lose: an answer that was wrongly
         // taken would replace "7 Resources".
         run(w, "hitCount = 7; external.UpdateCommandBars()");
         // Text that is a plain number is accepted in the row above, so these cover what comes
         // close: a number followed by words, a lone minus sign, and numerals such as 99999999999
         // that do not fit a 32-bit integer.
         for (const char* answer :
              {"'many'", "undefined", "''", "'12 Resources'", "true", "NaN", "1e300", "'-'", "'99999999999'", "null"}) {
           run(w, std::string("hitCount = ") + answer + "; external.UpdateCommandBars()");
         }
       },
       fixed,
       choose,
       "",
       catalog,
       byAuthor,
       "7 Resources",
       ""},
      {"deleting the chosen collection: its entry goes, its title stays",
       two,
       [](auto& t, Window& w) {
         t.pick(w, Window::kCollectionPopUpId, "Psalms");
         t.collectionsChanged({{"Gospels", {}}, {"Say \"hi\" </script>", {}}});
         // The pop-up goes on showing "Psalms", but the collection no longer counts as selected
         // and cannot be set again. The empty title, the comma and the refusal together make
         // ",false".
         t.answers = run(w, "external.GetSelectedCollectionTitle() + ',' + external.SetCollection('Psalms')");
       },
       {"Choose a collection...", "All Known Resources", "All Open Resources", "-", "Gospels", "Say \"hi\" </script>"},
       "Psalms",
       "",
       catalog,
       byAuthor,
       "",
       "ActiveCollection:Psalms",
       ",false"},
      {"the store's last collection deleted: no separator left", two,
       [](auto& t, Window& w) {
         // A fixed entry does not come from the store, so this choice survives the store becoming
         // empty.
         t.pick(w, Window::kCollectionPopUpId, "All Known Resources");
         t.collectionsChanged({});
       },
       fixed, "All Known Resources", "All Known Resources", catalog, byAuthor, "", "ActiveCollection:ALL:all"},
      {"the four missing arguments are parameter failures and change nothing", two,
       [](auto& t, Window& w) {
         t.answers.clear();
         // Nothing passed, null, undefined and a number are refused alike, as if no string had
         // been given. run turns each error into text, so the loop reaches the last call and the
         // messages line up with the expected ones in order.
         for (const char* call : {"external.SetSortBy()", "external.SetStyle(null)", "external.SetCollection()",
                                  "external.GetResourceCollection(undefined)", "external.SetCollection(7)"}) {
           t.answers += run(w, call) + "\n";
         }
       },
       withTwo, choose, "", catalog, byAuthor, "", "",
       "throws: Error: Invalid parameter not satisfying: sortByString != nil\n"
       "throws: Error: Invalid parameter not satisfying: styleString != nil\n"
       "throws: Error: Invalid parameter not satisfying: collectionString != nil\n"
       "throws: Error: Invalid parameter not satisfying: collectionString != nil\n"
       "throws: Error: Invalid parameter not satisfying: collectionString != nil\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced directly, without a notification: the window of this row is not open yet and reads
    // the titles when it is.
    collections = c.collections;
    answers.clear();
    auto window = open();
    c.act(*this, *window);
    EXPECT_EQ(window->collectionEntries(), c.entries);
    EXPECT_EQ(control(*window, Window::kCollectionPopUpId).text(), c.title);
    EXPECT_EQ(run(*window, "external.GetSelectedCollectionTitle()"), c.selectedTitle);
    EXPECT_EQ(control(*window, Window::kStylePopUpId).text(), c.style);
    EXPECT_EQ(control(*window, Window::kSortPopUpId).text(), c.sort);
    EXPECT_EQ(window->statusText(), c.status);
    EXPECT_EQ(actions(*window), c.actions);
    EXPECT_EQ(answers, c.answers);
    // The menu the user sees holds every entry after the title entry.
    std::vector<std::string> shown = menuTitles(*window, Window::kCollectionPopUpId);
    // An open menu leaves out the title entry, which is only the pop-up's resting text, so it is
    // put back in front before the two lists are compared.
    shown.insert(shown.begin(), window->collectionEntries().front());
    EXPECT_EQ(shown, window->collectionEntries());
    // Ends this row's window before the next row swaps the store's contents beneath it.
    window->window()->close();
  }
}

TEST_F(BibliographyWindow, GetResourceCollectionHandsThePageEachKindOfCollection) {
  catalogue.add("KJV", "King James Version", {});
  catalogue.add("WEB", "World English Bible", {});
  catalogue.add("LXX", "Septuagint", {});
  catalogue.open = {"WEB"};
  // "GONE" has no record in the catalogue, and the order differs from the one in which the records
  // were added, so the answer shows both that unknown IDs are dropped and that the collection's
  // own order is kept.
  collections = {{"Mine", {"LXX", "GONE", "KJV"}}};
  auto window = open();
  const char* count =
      "var l = external.GetResourceCollection(%); var s = []; "
      "for (var i = 0; i < l.Count; ++i) s.push(l.GetResourceID(i)); s.join()";
  auto ask = [&](const std::string& which) {
    std::string source = count;
    // Replaces the single % with a script expression, so the caller supplies the quotes:
    // ask("'Mine'") runs GetResourceCollection('Mine'). The script walks the list by Count and
    // joins its IDs.
    source.replace(source.find('%'), 1, which);
    return run(*window, source);
  };
  // The order in which the records were added, not sorted: sorting is left to the page.
  EXPECT_EQ(ask("'ALL:all'"), "KJV,WEB,LXX");
  EXPECT_EQ(ask("'ALL:open'"), "WEB");
  // Unknown IDs are left out by the store; a title it lacks is empty.
  EXPECT_EQ(ask("'Mine'"), "LXX,KJV");
  EXPECT_EQ(ask("'Nothing Here'"), "");
  // The value for no choice is a valid question and gives an empty list, where a missing argument
  // would throw.
  EXPECT_EQ(ask("'*NotChosenYet*'"), "");
}

// ---- The shipped page, without a document

class BibliographyPage : public BibliographyWindow {
 protected:
  void SetUp() override {
    // Authors sort by their sort form: case and a leading quote aside.
    catalogue.add("KJV", "King James Version", {});
    // Shown as "The NET Bible" but filed under "NET Bible", so it belongs with N in title order.
    catalogue.add("NET", "The NET Bible", {"Biblical Studies Press"}, "NET Bible");
    catalogue.add("TDNT", "Theological Dictionary", {"kittel, Gerhard", "Friedrich, G."});
    catalogue.add("BDAG", "A Greek-English Lexicon", {"\"Bauer, Walter"});
    // Listed against the order the page should show, so that a page that merely repeated the
    // librarian's order would be caught.
    catalogue.open = {"NET", "KJV"};
    collections = {{"Greek", {"TDNT", "BDAG"}}};
  }
  void store(const std::string& name, const std::string& value) {
    // Writes to the same preferences the page reads through the application. It has to happen
    // before the window is opened, because the page takes up its stored choices when it starts.
    application->userPreferences("VZKT/UserInterface/Reports")->setValue("Bibliography", name, value);
  }
  std::string stored(const std::string& name) {
    // The fallback text tells a choice that was never stored apart from one stored as something
    // else.
    return application->userPreferences("VZKT/UserInterface/Reports")->getValue("Bibliography", name, "(none)");
  }
  // Asks the shipped script for the IDs it lists, in the order listed, so it needs a window opened
  // with BibliographyPageScripts.
  std::string shown(Window& window) { return run(window, "Bibliography.shownIDs().join()"); }
};

TEST_F(BibliographyPage, SetsThePopUpsBackFromItsStoredChoicesOrTheirFallbacks) {
  // A row stores some choices, opens a window and compares what its pop-ups, list and status line
  // show. The last row shows that each choice falls back by itself: the collection is gone, yet
  // the stored style and sort order are still used.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;
    std::string collection, style, sort;  // on the pop-ups
    std::string ids;                      // listed
    std::string status;
  };
  formats = {{"chicago", "Chicago Manual"}};
  const Case cases[] = {
      {"nothing stored",
       {},
       "Choose a collection...",
       "Catalog Style (with Covers)",
       "Sort By Author",
       "",
       "0 Resources"},
      {"every choice still offered",
       {{"Collection", "Greek"}, {"Style", "chicago"}, {"SortBy", "title"}},
       "Greek",
       "Chicago Manual",
       "Sort By Title",
       "BDAG,TDNT",
       "2 Resources"},
      {"choices that are gone",
       {{"Collection", "Deleted Set"}, {"Style", "harvard"}, {"SortBy", "date"}},
       "Choose a collection...",
       "Catalog Style (with Covers)",
       "Sort By Author",
       "",
       "0 Resources"},
      {"only the collection gone",
       {{"Collection", "Hebrew"}, {"Style", "styleLocations"}, {"SortBy", "title"}},
       "Choose a collection...",
       "Titles and Locations",
       "Sort By Title",
       "",
       "0 Resources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one application, so what an earlier row stored would otherwise carry over
    // into this one.
    application->userPreferences("VZKT/UserInterface/Reports")->deleteKey("Bibliography");
    for (const auto& [name, value] : c.stored) store(name, value);
    auto window = open(vestamar::test::BibliographyPageScripts());
    // Stops here if a script failed, since the checks below would then only report the
    // consequences.
    ASSERT_EQ(window->scriptFailures, std::vector<std::string>{});
    EXPECT_EQ(control(*window, Window::kCollectionPopUpId).text(), c.collection);
    EXPECT_EQ(control(*window, Window::kStylePopUpId).text(), c.style);
    EXPECT_EQ(control(*window, Window::kSortPopUpId).text(), c.sort);
    EXPECT_EQ(shown(*window), c.ids);
    // The line reads "0 Resources" even when no collection is chosen: the shipped page answers
    // with a count of zero and not with nothing.
    EXPECT_EQ(window->statusText(), c.status);
    window->window()->close();
  }
}

TEST_F(BibliographyPage, ListsInEitherOrderCountsAndKeepsTheUsersChoices) {
  // Nothing is stored yet, so the window starts from the fallbacks and the first list below is in
  // author order.
  auto window = open(vestamar::test::BibliographyPageScripts());
  ASSERT_EQ(window->scriptFailures, std::vector<std::string>{});
  auto& page = *window;

  pick(page, Window::kCollectionPopUpId, "All Known Resources");
  // No author sorts first; then by author's sort form, title breaking ties.
  EXPECT_EQ(shown(page), "KJV,BDAG,NET,TDNT");
  EXPECT_EQ(page.statusText(), "4 Resources");
  EXPECT_EQ(run(page, "UI.OnQueryActionText('BibliographyHitCount')"), "4");

  pick(page, Window::kSortPopUpId, "Sort By Title");
  // Sort titles: "a greek...", "king...", "net bible", "theological...".
  EXPECT_EQ(shown(page), "BDAG,KJV,NET,TDNT");

  pick(page, Window::kCollectionPopUpId, "All Open Resources");
  // The title order chosen before is still in force after the collection changes: "king..." comes
  // before "net bible", although the catalogue lists NET first.
  EXPECT_EQ(shown(page), "KJV,NET");
  EXPECT_EQ(page.statusText(), "2 Resources");

  pick(page, Window::kStylePopUpId, "Titles and Locations");
  // Identifiers are stored, not the titles on the pop-ups, so they can be matched against the
  // window's keys when a later page sets them back.
  EXPECT_EQ(stored("Collection"), "ALL:open");
  EXPECT_EQ(stored("Style"), "styleLocations");
  EXPECT_EQ(stored("SortBy"), "title");
  // The command names the report alone. The three choices are not part of it; they live in the
  // preferences.
  EXPECT_EQ(run(page, "ReportUI.OnGetLinkCommand()"), "report|name=Bibliography");

  // The next window shows the same choices on its pop-ups.
  auto next = open(vestamar::test::BibliographyPageScripts());
  EXPECT_EQ(control(*next, Window::kCollectionPopUpId).text(), "All Open Resources");
  EXPECT_EQ(control(*next, Window::kStylePopUpId).text(), "Titles and Locations");
  EXPECT_EQ(control(*next, Window::kSortPopUpId).text(), "Sort By Title");
  EXPECT_EQ(shown(*next), "KJV,NET");
  EXPECT_EQ(next->statusText(), "2 Resources");
}

TEST_F(BibliographyPage, AUserCollectionThatChangesIsReadAgainAtTheNextChoice) {
  auto window = open(vestamar::test::BibliographyPageScripts());
  pick(*window, Window::kCollectionPopUpId, "Greek");
  EXPECT_EQ(shown(*window), "BDAG,TDNT");
  // The window hears of the change, but this test makes no claim about the list until the next
  // choice.
  collectionsChanged({{"Greek", {"TDNT"}}});
  // Picks the entry that is already chosen. That must still reach the page, or the old list with
  // BDAG in it would stay.
  pick(*window, Window::kCollectionPopUpId, "Greek");
  EXPECT_EQ(shown(*window), "TDNT");
  // The word stays plural for a count of one.
  EXPECT_EQ(window->statusText(), "1 Resources");
}

}  // namespace reports_bibliography_test
