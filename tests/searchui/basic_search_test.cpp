// The basic search dialog over the recording toolkit, a fake catalogue, fake
// open windows, the collections store and a recording results window: the
// target list for each way of opening, the search button, the query handed
// to the results window's agent, the recorded and restored previous
// searches, cancelling, and the saved state.
#include "searchui/dialogs/basic_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collections_fixture.h"
#include "core/unicode/utf8.h"
#include "frontend/reports.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "query_translation_fixture.h"
#include "reswindow/search_windows_fake.h"
#include "search/range/search_range_parser.h"
#include "search_dialog_fakes.h"
#include "searchui/dialogs/previous_searches.h"

namespace basic_search_test {
namespace {

using namespace std::chrono_literals;
using Rows = std::vector<std::string>;
using search_dialog_testing::Executor;
using search_dialog_testing::OpenWindows;
using search_dialog_testing::RecordingHelp;
using search_dialog_testing::RecordingResultsWindow;
using searchui::VBasicSearchController;

// Gives the resource IDs in the order the range parser lists them, which lets tests check sorting
// too. Text that does not parse gives the single entry "not XML", so a comparison fails with a
// readable reason. The parser works on a copy, which keeps the caller's text out of its reach.
std::vector<std::string> RangeOf(const std::string& queryXml) {
  std::string bytes = queryXml;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (document.IsNull()) return {"not XML"};
  KardoRes::CSearchRangeParserImpl range;
  range.ParseRange(document.GetDocumentElement());
  std::vector<std::string> ids;
  for (const KardoRes::RangeEntry& entry : range.Resources())
    ids.push_back(UnicodeRangeToUTF8(entry.identifier.view()));
  return ids;
}

// The engine's verdict on the document's translated query ("" when read).
std::string EngineReadingOf(const std::string& documentXml) {
  // The failures before the engine is reached have texts of their own, so a test that expects ""
  // also proves that the document parsed and has a query child directly under its root.
  std::string bytes = documentXml;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  if (document.IsNull()) return "not XML";
  const XmlDom::XmlElement query = document.GetDocumentElement().FindChildElement("query");
  if (query.IsNull()) return "no query";
  return vestamar::test::EngineReading(query.GetXml().chars());
}

// Holds what the dialog talks to and builds the dialog itself on first use. A test can therefore
// set the open windows or the saved defaults first, and can reset dialog_ to see how a new dialog
// starts from them.
class BasicSearchTest : public ::testing::Test, public collections_testing::CollectionsFixture {
 protected:
  // Two entries share the title Bible, so only their IDs tell them apart, and one ID is in lower
  // case for the sorting test. The King James and World English Bibles come from the base fixture.
  BasicSearchTest() {
    catalogue.add("SAMPLE:ASV", "American Standard Version");
    catalogue.add("sample:darby", "Darby");
    catalogue.add("SAMPLE:A", "Bible");
    catalogue.add("SAMPLE:B", "Bible");
  }

  // The collections are started and registered before the first dialog is built. They stay when a
  // test resets dialog_, so the next dialog sees the same collections.
  VBasicSearchController& dialog() {
    if (!dialog_) {
      if (!collections_) {
        collections_ = start();
        collectionsRegistered_ = std::make_unique<frontend::Registration<searchui::Collections>>(*collections_);
      }
      dialog_ =
          std::make_unique<VBasicSearchController>(searchui::BasicSearchServices{toolkit, defaults, center, &help});
    }
    return *dialog_;
  }
  // The store is started by dialog(), hence the call before the pointer is used. A test that adds
  // a collection this way has a dialog already, and resets it if the dialog should start with that
  // collection in place.
  searchui::VCollections& collections() {
    dialog();
    return *collections_;
  }
  void run(std::function<void()> steps) {
    search_dialog_testing::RunWithSteps(
        toolkit, [this] { dialog().displayDialog(); }, std::move(steps));
  }
  platform::ui::FakeControl& control(const char* id) { return toolkit.window("basicSearchPanel").fakeControl(id); }
  Rows rows() { return control("searchTarget").rows(); }
  int selected() { return control("searchTarget").selectedRow(); }
  void search(const std::string& text) {
    control("searchField").type(text);
    control("searchButton").click({1, 1});
  }
  // The queries the results window's agent was given.
  std::vector<std::string>& queries() { return results.agent.queries; }

  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  RecordingHelp help;
  OpenWindows windows;
  frontend::Registration<shell::AppController> windowsRegistered{windows};
  Executor executor{windows};
  frontend::Registration<shell::CommandExecutor> executorRegistered{executor};
  RecordingResultsWindow results;
  // Members are destroyed from the last to the first, so the dialog goes before the registration
  // of the collections, and that before the collections themselves. Moving these three lines would
  // leave one of them pointing at a destroyed object.
  std::unique_ptr<searchui::VCollections> collections_;
  std::unique_ptr<frontend::Registration<searchui::Collections>> collectionsRegistered_;
  std::unique_ptr<VBasicSearchController> dialog_;
  vestamar::test::AliasDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
};

TEST_F(BasicSearchTest, OpeningForAResourceChoosesItsEntry) {
  struct Case {
    const char* name;
    std::string resourceID;
    Rows rows;
    int selected;
    const char* target;
  };
  const Rows fixed = {"All Resources", "Open Resources", "", "King James Version", "World English Bible"};
  // An open resource is chosen in its own row: All 0, Open 1, separator 2, KJV 3, WEB 4. One that
  // is catalogued but not open gets a separator and a row at the end, here 5 and 6, with the
  // target SPE. An unknown ID falls back to row 0.
  const Case cases[] = {
      {"open", "SAMPLE:WEB", fixed, 4, "RES:SAMPLE:WEB"},
      {"catalogued, not open",
       "SAMPLE:ASV",
       {"All Resources", "Open Resources", "", "King James Version", "World English Bible", "",
        "American Standard Version"},
       6,
       "SPE"},
      {"unknown", "SAMPLE:NONE", fixed, 0, "ALL:all"},
  };
  windows.open = {"SAMPLE:KJV", "SAMPLE:WEB"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a new dialog, so the extra row of one case cannot show up in the next.
    dialog_.reset();
    dialog().setTargetResource(c.resourceID);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(dialog().selectedTarget(), c.target);
  }
}

// A resource opened meanwhile is chosen through its open-resource entry.
TEST_F(BasicSearchTest, SpecialResourceOpenedLaterBecomesItsOpenEntry) {
  dialog().setTargetResource("SAMPLE:ASV");
  ASSERT_EQ(dialog().selectedTarget(), "SPE");
  windows.open = {"SAMPLE:ASV"};
  // Changing the fake list of open windows tells nobody, so the test posts the notification that
  // makes the dialog rebuild its rows and turn SPE into the RES target of the same resource.
  center.post({.name = shell::kListOfOpenResourcesHasChangedNotification, .object = shell::kAppControllerObject});
  EXPECT_EQ(rows(), (Rows{"All Resources", "Open Resources", "", "American Standard Version"}));
  EXPECT_EQ(selected(), 3);
  EXPECT_EQ(dialog().selectedTarget(), "RES:SAMPLE:ASV");
}

TEST_F(BasicSearchTest, SearchFieldKeepsTheFirstLineAndButtonFollowsTheQuery) {
  struct Case {
    const char* typed;
    const char* kept;
    bool enabled;
  };
  // Leading blanks and line breaks go first, then the text is cut at the next line break, so the
  // second case keeps "love" and not an empty first line. The button needs a text that translates:
  // a bracket left open or an AND without a right side turns it off.
  const Case cases[] = {
      {"love AND world", "love AND world", true},
      {" \n\r  love\nworld\r\nmore", "love", true},
      {"John 3:16", "John 3:16", true},
      {"", "", false},
      {"   ", "", false},
      {"?", "?", false},
      {"(love", "(love", false},
      {"love AND", "love AND", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog();
    control("searchField").type(c.typed);
    EXPECT_EQ(control("searchField").text(), c.kept);
    EXPECT_EQ(control("searchButton").isEnabled(), c.enabled);
  }
}

TEST_F(BasicSearchTest, SearchRecordsSavesAndHandsTheQueryToTheTargetWindow) {
  windows.open = {"SAMPLE:KJV", "SAMPLE:WEB"};
  windows.target = &results;
  dialog().setTargetResource("SAMPLE:KJV");
  run([&] { search("love AND world"); });

  // With a results window as search target the query goes there and no command is run to open
  // another. The style 1 is that of the basic dialog; the Bible dialog sets 2.
  EXPECT_EQ(results.reloads, 1);
  EXPECT_EQ(results.style, 1);
  EXPECT_TRUE(executor.commands.empty());
  ASSERT_EQ(queries().size(), 1u);
  EXPECT_EQ(results.agent.starts, 1);
  EXPECT_EQ(RangeOf(queries()[0]), (Rows{"SAMPLE:KJV"}));
  EXPECT_EQ(EngineReadingOf(queries()[0]), "") << queries()[0];

  const std::vector<searchui::PreviousSearchItem> items = dialog().previousSearches().allItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].description, "love AND world in King James Version");
  EXPECT_EQ(items[0].filter, "RES:SAMPLE:KJV");
  // Saved at once: a program started now reads the same state.
  platform::UserDefaults reread{defaults.file()};
  // The second defaults object reads the file itself, so the values below are found only if the
  // dialog has already written them to disk and not just kept them in memory.
  reread.load();
  const platform::PropertyDictionary saved = reread.dictionaryValue("BasicSearch");
  EXPECT_EQ(saved.at("SearchString"), platform::PropertyValue("love AND world"));
  EXPECT_EQ(saved.at("SearchCollection"), platform::PropertyValue("RES:SAMPLE:KJV"));
  EXPECT_EQ(searchui::PreviousSearchItemsFrom(saved.at("PreviousSearches")), items);
}

TEST_F(BasicSearchTest, WithoutATargetWindowTheReportCommandOpensOne) {
  // No search target is set, so the dialog runs the report command, and the query goes to the
  // window that command opened.
  run([&] { search("love"); });
  EXPECT_EQ(executor.commands, (Rows{"report|name=SearchResultsStandard"}));
  ASSERT_NE(executor.opened, nullptr);
  EXPECT_EQ(executor.opened->agent.queries.size(), 1u);
  EXPECT_EQ(executor.opened->style, 1);

  // A front window that is no results window: nothing is searched, the
  // search is still recorded.
  executor.opensResults = false;
  executor.opened.reset();
  reswindow_testing::FakeSearchWindow other;
  windows.front = &other;
  run([&] { search("grace"); });
  EXPECT_EQ(dialog().previousSearches().allItems().size(), 2u);
  EXPECT_EQ(other.agent.asked, 0);
}

TEST_F(BasicSearchTest, GroupIsRecordedAsItsIdsAndRestoredUnderItsName) {
  windows.target = &results;
  dialog().setSpecialResourceTarget({"SAMPLE:WEB", "SAMPLE:KJV"}, "Two Bibles");
  EXPECT_EQ(rows(), (Rows{"All Resources", "Open Resources", "", "Two Bibles"}));
  EXPECT_EQ(selected(), 3);
  run([&] { search("light"); });
  ASSERT_EQ(queries().size(), 1u);
  // The query lists the group sorted, KJV before WEB, while the recorded filter below keeps the
  // order in which the group was given, with one RES: before all its IDs.
  EXPECT_EQ(RangeOf(queries()[0]), (Rows{"SAMPLE:KJV", "SAMPLE:WEB"}));
  const searchui::PreviousSearchItem recorded = dialog().previousSearches().allItems().at(0);
  EXPECT_EQ(recorded.description, "light in Two Bibles");
  EXPECT_EQ(recorded.filter, "RES:SAMPLE:WEB SAMPLE:KJV");

  // Later, on all resources, the previous search brings the group back.
  dialog().setSelectedTarget("ALL:all");
  // Setting the target does not stand alone here: this call brings the row of the list into line
  // with it, and the run below starts by checking row 0.
  dialog().updateCollectionPopup();
  run([&] {
    EXPECT_EQ(selected(), 0);
    control("openPreviousSearchesButton").click({1, 1});
    platform::ui::FakeWindow& sheet = toolkit.window("previousSearchesPanel");
    sheet.fakeControl("previousSearchesTable").fakeTable()->clickRow(0);
    sheet.fakeControl("previousSearchesButton").click({1, 1});
    EXPECT_EQ(control("searchField").text(), "light");
    // The recorded filter holds nothing but IDs, yet the entry must return under its name and not
    // under the titles of its members.
    EXPECT_EQ(rows(), (Rows{"All Resources", "Open Resources", "", "Two Bibles"}));
    EXPECT_EQ(selected(), 3);
    control("searchButton").click({1, 1});
  });
  ASSERT_EQ(queries().size(), 2u);
  EXPECT_EQ(RangeOf(queries()[1]), (Rows{"SAMPLE:KJV", "SAMPLE:WEB"}));
}

TEST_F(BasicSearchTest, ChoosingAllResourcesThenTheGroupAgainSearchesTheGroup) {
  windows.target = &results;
  dialog().setSpecialResourceTarget({"SAMPLE:B", "SAMPLE:A"}, "Pair");
  run([&] {
    // Leaving the group for another row must keep both its row and its IDs, or the click on row 3
    // would find nothing to search.
    control("searchTarget").clickRow(0);
    EXPECT_EQ(dialog().selectedTarget(), "ALL:all");
    control("searchTarget").clickRow(3);
    EXPECT_EQ(dialog().selectedTarget(), "SPE");
    search("love");
  });
  ASSERT_EQ(queries().size(), 1u);
  EXPECT_EQ(RangeOf(queries()[0]), (Rows{"SAMPLE:A", "SAMPLE:B"}));
}

// Two entries of one title are two targets: the chosen one is searched.
TEST_F(BasicSearchTest, EntriesOfEqualTitlesSearchTheChosenOne) {
  windows.target = &results;
  windows.open = {"SAMPLE:A", "SAMPLE:B"};
  ASSERT_TRUE(collections().addCollection("Bible", {catalogue.resourceForResourceID("SAMPLE:KJV")}));
  // All, Open, separator, the collection "Bible", separator, "Bible", "Bible".
  struct Case {
    int row;
    const char* target;
    Rows searched;
  };
  const Case cases[] = {
      {3, "COL:Bible", {"SAMPLE:KJV"}},
      {5, "RES:SAMPLE:A", {"SAMPLE:A"}},
      {6, "RES:SAMPLE:B", {"SAMPLE:B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The same results window serves all the cases, so its queries are cleared to let the count of
    // one below speak for this case.
    queries().clear();
    run([&] {
      // A failing ASSERT leaves only the lambda, not the test. The search is then skipped, and the
      // count after the run stops the test.
      ASSERT_EQ(rows(), (Rows{"All Resources", "Open Resources", "", "Bible", "", "Bible", "Bible"}));
      control("searchTarget").clickRow(c.row);
      EXPECT_EQ(dialog().selectedTarget(), c.target);
      search("love");
    });
    ASSERT_EQ(queries().size(), 1u);
    EXPECT_EQ(RangeOf(queries()[0]), c.searched);
  }
}

TEST_F(BasicSearchTest, ResourcesAreWrittenSortedIgnoringCase) {
  windows.target = &results;
  // The members are added out of order on purpose. Compared by bytes, sample:darby would come
  // last, since s (0x73) is above S (0x53); ignoring case it stands between ASV and WEB.
  ASSERT_TRUE(collections().addCollection(
      "Mixed", {catalogue.resourceForResourceID("SAMPLE:WEB"), catalogue.resourceForResourceID("sample:darby"),
                catalogue.resourceForResourceID("SAMPLE:ASV")}));
  dialog().setSelectedTarget("COL:Mixed");
  dialog().updateCollectionPopup();
  run([&] { search("love"); });
  ASSERT_EQ(queries().size(), 1u);
  EXPECT_EQ(RangeOf(queries()[0]), (Rows{"SAMPLE:ASV", "sample:darby", "SAMPLE:WEB"}));
}

TEST_F(BasicSearchTest, SavedCollectionDeletedMeanwhileOpensOnAllResources) {
  ASSERT_TRUE(collections().addCollection("Kept", {catalogue.resourceForResourceID("SAMPLE:KJV")}));
  defaults.set("BasicSearch",
               platform::PropertyDictionary{{"SearchString", "grace"}, {"SearchCollection", "COL:Gone"}});
  // Adding the collection already built a dialog, which knows nothing of the defaults set since.
  // The new one reads them, finds no collection named Gone and falls back to all resources, but
  // still takes over the text.
  dialog_.reset();
  dialog();
  EXPECT_EQ(rows(), (Rows{"All Resources", "Open Resources", "", "Kept"}));
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(dialog().selectedTarget(), "ALL:all");
  EXPECT_EQ(control("searchField").text(), "grace");
}

TEST_F(BasicSearchTest, CancelRestoresTheSavedTargetAndText) {
  windows.target = &results;
  windows.open = {"SAMPLE:KJV"};
  // Set before the first use of dialog(), so the dialog is built from this state and has something
  // to go back to on Cancel.
  defaults.set("BasicSearch",
               platform::PropertyDictionary{{"SearchString", "grace"}, {"SearchCollection", "ALL:open"}});
  run([&] {
    EXPECT_EQ(selected(), 1);
    control("searchField").type("mercy");
    control("searchTarget").clickRow(3);
    EXPECT_EQ(dialog().selectedTarget(), "RES:SAMPLE:KJV");
    control("cancelButton").click({1, 1});
  });
  EXPECT_TRUE(queries().empty());
  EXPECT_EQ(dialog().selectedTarget(), "ALL:open");
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(control("searchField").text(), "grace");
  // Cancelling records nothing, although both a text and a target had been chosen.
  EXPECT_TRUE(dialog().previousSearches().allItems().empty());
}

// The translation's "xml:lang" survives the cleaning of the query text.
TEST_F(BasicSearchTest, LanguageTaggedQueryReachesTheAgentWellFormed) {
  windows.target = &results;
  run([&] { search("{he}אור{/} OR light"); });
  ASSERT_EQ(queries().size(), 1u);
  EXPECT_NE(queries()[0].find("xml:lang=\"he\""), std::string::npos) << queries()[0];
  EXPECT_EQ(EngineReadingOf(queries()[0]), "");
}

TEST_F(BasicSearchTest, ReturnSearchesAndHelpOpensItsAnchor) {
  windows.target = &results;
  run([&] {
    control("helpButton").click({1, 1});
    control("searchField").type("?");
    // Return counts as handled even while the button is off, but the dialog stays open. The second
    // Return, with a text that translates, makes the single query counted at the end.
    EXPECT_TRUE(control("searchField").command("insertNewline"));
    EXPECT_NE(toolkit.modalWindow(), nullptr);  // a disabled search does not end the dialog
    control("searchField").type("love");
    control("searchField").command("insertNewline");
  });
  EXPECT_EQ(help.anchors, (Rows{"SearchMenuItem"}));
  EXPECT_EQ(queries().size(), 1u);
}

// Centred on the main screen's work area, unless a frame was saved under the
// autosave name: the saved frame wins.
TEST_F(BasicSearchTest, SavedFrameWinsOverCentring) {
  // Half the size is added to the origin, so the check concerns the middle of the panel, (640,
  // 500), and holds whatever the panel's size is.
  const platform::ViewRect centred = dialog().searchPanel().frame();
  EXPECT_DOUBLE_EQ(centred.x + centred.width / 2, 640);
  EXPECT_DOUBLE_EQ(centred.y + centred.height / 2, 500);
  EXPECT_EQ(dialog().searchPanel().frameAutosaveName(), "BasicSearchScreenPositionAutosave");

  // The saved text is x, y, width and height. The frame is taken over when the panel is built, so
  // the dialog has to be made anew after this line.
  defaults.set("BasicSearchScreenPositionAutosave", "100 200 500 180");
  dialog_.reset();
  const platform::ViewRect saved = dialog().searchPanel().frame();
  EXPECT_EQ(saved.x, 100);
  EXPECT_EQ(saved.y, 200);
  EXPECT_EQ(saved.width, 500);
  EXPECT_EQ(saved.height, 180);
}

}  // namespace
}  // namespace basic_search_test
