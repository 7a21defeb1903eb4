// The reference browser over the recording toolkit, a scripted agent, fake
// WordLink data types and open windows, and the collections store: parsing
// and the Search button, the query it builds, rows grouped by resource, the
// set pop-up, following the active window, jumping, and its workspace entry.
#include "searchui/browsers/reference_browser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browsers_fixture.h"
#include "platform/view/device.h"

namespace reference_browser_test {
namespace {

using browsers_testing::JumpOf;
using browsers_testing::QueryValue;
using browsers_testing::RangeOf;
using Rows = std::vector<std::string>;
using searchui::VReferenceBrowserController;

std::string Result(const std::string& article, const std::string& title, const std::string& reference,
                   const std::string& pos) {
  std::string xml = "<result article='" + article + "'><title>" + title + "</title>";
  if (!reference.empty()) xml += "<reference>" + reference + "</reference>";
  return xml + "<hits><hit pos='" + pos + "'/></hits></result>";
}

class ReferenceBrowserTest : public ::testing::Test, public browsers_testing::BrowsersFixture {
 protected:
  VReferenceBrowserController& browser() {
    if (!browser_) browser_ = std::make_unique<VReferenceBrowserController>(services());
    return *browser_;
  }
  platform::ui::FakeControl& control(const char* id) {
    browser();
    return toolkit.window("referenceBrowserPanel").fakeControl(id);
  }
  platform::ui::FakeTableView& table() { return *control("resultsTable").fakeTable(); }
  void chooseType(const std::string& title) {
    const Rows titles = control("typePopup").rows();
    const auto at = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(at, titles.end()) << title;
    control("typePopup").clickRow(static_cast<int>(at - titles.begin()));
  }
  void chooseSet(const std::string& title) {
    const Rows titles = control("collectionPopup").rows();
    const auto at = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(at, titles.end()) << title;
    control("collectionPopup").clickRow(static_cast<int>(at - titles.begin()));
  }
  void searchFor(const std::string& text) {
    control("searchField").type(text);
    control("searchField").command("insertNewline");
  }

  std::unique_ptr<VReferenceBrowserController> browser_;
};

TEST_F(ReferenceBrowserTest, SearchButtonFollowsWhetherTheTextParses) {
  struct Case {
    const char* typed;
    bool enabled;
  };
  const Case cases[] = {{"John 3:16", true}, {"  John 3:16\t", true}, {"", false}, {"   \t ", false}, {"Jhn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    control("searchField").type(c.typed);
    EXPECT_EQ(control("searchButton").isEnabled(), c.enabled);
    EXPECT_EQ(browser().currentParsedReference().has_value(), c.enabled);
    control("searchButton").click({1, 1});
  }
  // Only the text that parsed searched, and each search made one agent.
  EXPECT_EQ(agents.size(), 2u);
  EXPECT_TRUE(control("searchButton").isDefaultButton());
}

TEST_F(ReferenceBrowserTest, TermFollowsTheDataType) {
  struct Case {
    const char* type;
    const char* typed;
    const char* lang;   // "" for none
    const char* marks;  // "" for none
    const char* kind;   // the term's "type", "" for none
    const char* content;
    const char* field;  // the search field afterwards
  };
  const Case cases[] = {
      {"Bible", "John 3:16", "", "", "reference", "bible.64.3.16", "John 3:16"},
      {"Strong's Greek", "G25", "", "", "reference", "strongs+g.25", "G25"},
      {"Hebrew Text", "אור", "he", "yes", "", "אור", "אור"},
      {"English Text", "light & dark", "en", "", "", "light & dark", "light & dark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    chooseType(c.type);
    searchFor(c.typed);
    const std::string& query = lastAgent().query;
    EXPECT_EQ(QueryValue(query, "query[@type='vestamar']/term[@match='intersect']"), c.content) << query;
    EXPECT_EQ(QueryValue(query, "query/term/@xml:lang").value_or(""), c.lang);
    EXPECT_EQ(QueryValue(query, "query/term/@marks").value_or(""), c.marks);
    EXPECT_EQ(QueryValue(query, "query/term/@type").value_or(""), c.kind);
    EXPECT_EQ(control("searchField").text(), c.field);
    EXPECT_EQ(lastAgent().starts, 1);
    EXPECT_EQ(defaults.textValue(searchui::kReferenceBrowserDataType),
              browsers_testing::WordLink()
                  .sortedDataTypes()[static_cast<std::size_t>(control("typePopup").selectedRow())]
                  .name);
  }
}

TEST_F(ReferenceBrowserTest, RowsAreGroupedBySortTitleInArrivalOrderWithin) {
  answers["SAMPLE:WEB"] = Result("HVR-AOL:7", "John 3", "John 3:16", "HVR-AOL:7.20.4");
  answers["SAMPLE:KJV"] = Result("HVR-AOL:5", "John 3", "John 3:16", "HVR-AOL:5.10.3") +
                          Result("HVR-AOL:9", "Romans 5", "", "HVR-AOL:9.1.2");
  answers["SAMPLE:StrongsGreek"] = Result("HVR-AOL:25", "G25", "", "");
  answers["SAMPLE:ASV"] = Result("HVR-AOL:6", "John 3", "John 3:16", "HVR-AOL:6.1.1");
  searchFor("John 3:16");
  EXPECT_EQ(RangeOf(lastAgent().query), (Rows{"SAMPLE:ASV", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}));
  EXPECT_FALSE(control("stopButton").isHidden());
  for (const char* resource : {"SAMPLE:WEB", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:ASV"})
    lastAgent().report(resource);
  EXPECT_EQ(table().shownRows(), (Rows{"John 3 [John 3:16] (King James Version)", "Romans 5 (King James Version)",
                                       "John 3 [John 3:16] (American Standard Version)",
                                       "G25 (Strong's Greek Dictionary)", "John 3 [John 3:16] (World English Bible)"}));
  // In the small system font, each row's whole text its tool tip where the
  // column cuts it.
  ASSERT_EQ(table().columns().size(), 1u);
  EXPECT_EQ(table().columns()[0].fontPoints, platform::currentDevice().smallSystemFontSize());
  EXPECT_TRUE(table().columns()[0].tipWhenCut);
  EXPECT_EQ(table().cell("results", 1).toolTip, "Romans 5 (King James Version)");
  lastAgent().complete();
  EXPECT_TRUE(control("stopButton").isHidden());
  EXPECT_TRUE(control("progressIndicator").isHidden());
  EXPECT_FALSE(browser().isSearching());
}

TEST_F(ReferenceBrowserTest, OneOpenResourceGivesRowsWithoutItsTitle) {
  windows.open = {"SAMPLE:KJV", "SAMPLE:WEB"};
  answers["SAMPLE:KJV"] = Result("HVR-AOL:5", "John 3", "John 3:16", "HVR-AOL:5.10.3");
  struct Case {
    const char* set;
    Rows range;
    Rows rows;
  };
  const Case cases[] = {
      {"King James Version", {"SAMPLE:KJV"}, {"John 3 [John 3:16]"}},
      {"Open Resources", {"SAMPLE:KJV", "SAMPLE:WEB"}, {"John 3 [John 3:16] (King James Version)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    chooseSet(c.set);
    searchFor("John 3:16");
    EXPECT_EQ(RangeOf(lastAgent().query), c.range);
    lastAgent().report("SAMPLE:KJV");
    EXPECT_EQ(table().shownRows(), c.rows);
  }
}

TEST_F(ReferenceBrowserTest, ChangingTheSetRestartsOnlyARunningSearch) {
  windows.open = {"SAMPLE:WEB"};
  chooseSet("Open Resources");
  EXPECT_TRUE(agents.empty()) << "no search runs: the choice is only kept";
  EXPECT_EQ(defaults.textValue(searchui::kReferenceBrowserCollection), "ALL:open");

  searchFor("John 3:16");
  browsers_testing::ScriptedAgent& first = lastAgent();
  chooseSet("World English Bible");
  ASSERT_EQ(agents.size(), 2u);
  EXPECT_EQ(first.stops, 1);
  EXPECT_EQ(first.delegate, nullptr);
  EXPECT_EQ(RangeOf(lastAgent().query), Rows{"SAMPLE:WEB"});
  EXPECT_EQ(defaults.textValue(searchui::kReferenceBrowserCollection), "RES:SAMPLE:WEB");

  browser().stopSearch();
  EXPECT_FALSE(browser().isSearching());
  EXPECT_TRUE(control("stopButton").isHidden());
}

TEST_F(ReferenceBrowserTest, StoredSetThatIsGoneFallsBackToAllResources) {
  ASSERT_TRUE(collections->addCollection("Gospels", {catalogue.resourceForResourceID("SAMPLE:KJV")}));
  windows.open = {"SAMPLE:WEB"};
  struct Case {
    const char* stored;
    const char* current;
    int selected;
    Rows range;
  };
  const Case cases[] = {
      {"COL:Gospels", "COL:Gospels", 3, {"SAMPLE:KJV"}},
      {"COL:Epistles", "ALL:all", 0, {"SAMPLE:ASV", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}},
      {"RES:SAMPLE:WEB", "RES:SAMPLE:WEB", 5, {"SAMPLE:WEB"}},
      {"RES:SAMPLE:ASV", "ALL:all", 0, {"SAMPLE:ASV", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}},
      {"ALL:open", "ALL:open", 1, {"SAMPLE:WEB"}},
      {"COL:", "ALL:all", 0, {"SAMPLE:ASV", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    defaults.set(searchui::kReferenceBrowserCollection, std::string(c.stored));
    browser_.reset();
    EXPECT_EQ(control("collectionPopup").rows(),
              (Rows{"All Resources", "Open Resources", "", "Gospels", "", "World English Bible"}));
    EXPECT_EQ(control("collectionPopup").selectedRow(), c.selected);
    EXPECT_EQ(browser().currentSelectedCollection(), c.current);
    searchFor("John 3:16");
    EXPECT_EQ(RangeOf(lastAgent().query), c.range);
  }
}

TEST_F(ReferenceBrowserTest, LinkedBrowserSearchesEachNewPassageOfTheWindow) {
  browsers_testing::PagingWindow kjv;
  windows.windows["window-1"] = &kjv;
  chooseType("Strong's Greek");
  const auto page = [&](const char* reference) {
    kjv.reference = reference;
    center.post({.name = "VPassageDidChangeNotification", .object = "window-1"});
  };
  page("bible.64.3.16");
  EXPECT_TRUE(agents.empty()) << "not linked: passage changes are ignored";

  control("linkToActiveWindowCheck").toggle();
  EXPECT_TRUE(defaults.boolValue(searchui::kReferenceBrowserLinkToActive));
  struct Step {
    const char* reference;
    const char* term;
    const char* field;
  };
  const Step steps[] = {{"bible.64.3.16", "bible.64.3.16", "John 3:16"}, {"bible.64.4.1", "bible.64.4.1", "John 4:1"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.reference);
    page(step.reference);
    EXPECT_EQ(QueryValue(lastAgent().query, "query/term"), step.term);
    EXPECT_EQ(control("searchField").text(), step.field);
    EXPECT_EQ(control("typePopup").text(), "Bible");
  }
  const std::size_t searched = agents.size();
  // A window without a reference, one the registry does not know, and a
  // reference that does not render start nothing.
  for (const auto& [key, reference] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"window-1", std::nullopt}, {"window-9", "bible.64.3.16"}, {"window-1", "bible.99.1.1"}}) {
    kjv.reference = reference;
    center.post({.name = "VPassageDidChangeNotification", .object = key});
  }
  EXPECT_EQ(agents.size(), searched);

  control("linkToActiveWindowCheck").toggle();
  page("bible.64.3.16");
  EXPECT_EQ(agents.size(), searched);
  EXPECT_FALSE(defaults.boolValue(searchui::kReferenceBrowserLinkToActive));
}

TEST_F(ReferenceBrowserTest, ChosenRowJumpsAndKeepOpenDecidesWhetherThePanelStays) {
  answers["SAMPLE:KJV"] = Result("HVR-AOL:5", "John 3", "John 3:16", "HVR-AOL:5.10.3");
  EXPECT_TRUE(control("keepOpenCheck").isChecked()) << "kept open by default";
  struct Case {
    bool keepOpen;
    bool shown;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.keepOpen);
    if (control("keepOpenCheck").isChecked() != c.keepOpen) control("keepOpenCheck").toggle();
    EXPECT_EQ(defaults.boolValue(searchui::kReferenceBrowserKeepOpen, true), c.keepOpen);
    browser().openReferenceBrowserWindow();
    searchFor("John 3:16");
    lastAgent().report("SAMPLE:KJV");
    executor.commands.clear();
    table().clickRow(0);
    ASSERT_EQ(executor.commands.size(), 1u);
    EXPECT_EQ(JumpOf(executor.commands[0]), "jump SAMPLE:KJV HVR-AOL:5 HVR-AOL:5.10.3");
    EXPECT_EQ(toolkit.window("referenceBrowserPanel").isVisible(), c.shown);
  }
}

// An ID holding quotes, "|" and "=" reaches the range and the jump whole.
TEST_F(ReferenceBrowserTest, OddResourceIDsReachTheQueryAndTheJumpWhole) {
  const std::string odd = "VM:\"odd|res=x&<y>";
  catalogue.add(odd, "Odd", "Odd");
  windows.open = {odd};
  answers[odd] = Result("HVR-AOL:1", "A &quot;title&quot; &amp; more", "", "HVR-AOL:1.0.1");
  chooseSet("Odd");
  searchFor("John 3:16");
  EXPECT_EQ(RangeOf(lastAgent().query), Rows{odd});
  lastAgent().report(odd);
  ASSERT_EQ(table().shownRows(), Rows{"A \"title\" & more"});
  table().clickRow(0);
  ASSERT_EQ(executor.commands.size(), 1u);
  EXPECT_EQ(executor.commands[0].getValue("res"), odd);
  EXPECT_EQ(shell::VVestamarParameters(executor.commands[0].render()).getValue("res"), odd);
}

TEST_F(ReferenceBrowserTest, WorkspaceEntryRestoresTheFrame) {
  browser();
  platform::ui::Window& panel = toolkit.window("referenceBrowserPanel");
  panel.setFrame({40, 60, 400, 300.5});
  const frontend::WorkspaceProperties entry = browser().getWorkspaceProperties();
  EXPECT_EQ(entry, (frontend::WorkspaceProperties{{"Type", "ReferenceBrowser"},
                                                  {"LinkCommand", "dialog-bar|name=GoToReference"},
                                                  {"OriginX", "40"},
                                                  {"OriginY", "60"},
                                                  {"Width", "400"},
                                                  {"Height", "300.5"}}));
  panel.setFrame({0, 0, 420, 380});
  browser().setWorkspaceProperties(entry);
  EXPECT_EQ(panel.frame(), (platform::ViewRect{40, 60, 400, 300.5}));
  // A damaged entry keeps the panel's frame.
  browser().setWorkspaceProperties({{"OriginX", "x"}, {"Width", "0"}});
  EXPECT_EQ(panel.frame().width, 400);
}

TEST_F(ReferenceBrowserTest, EmptiedFieldStopsTheSearchAndEmptiesTheRows) {
  answers["SAMPLE:KJV"] = Result("HVR-AOL:5", "John 3", "", "HVR-AOL:5.10.3");
  searchFor("John 3:16");
  lastAgent().report("SAMPLE:KJV");
  browsers_testing::ScriptedAgent& running = lastAgent();
  searchFor("");
  EXPECT_EQ(running.stops, 1);
  EXPECT_TRUE(table().shownRows().empty());
  EXPECT_FALSE(browser().isSearching());
}

}  // namespace
}  // namespace reference_browser_test
