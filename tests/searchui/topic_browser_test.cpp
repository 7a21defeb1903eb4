// The topic browser over the recording toolkit, scripted agents and the
// collections store: the topic query, topics merged across resources, the
// article searches with their queue of late resources, the set pop-up, and
// jumping to an article.
#include "searchui/browsers/topic_browser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browsers_fixture.h"
#include "platform/view/device.h"

namespace topic_browser_test {
namespace {

using browsers_testing::JumpOf;
using browsers_testing::QueryValue;
using browsers_testing::RangeOf;
using browsers_testing::ScriptedAgent;
using Rows = std::vector<std::string>;
using searchui::VTopicBrowserController;

std::string Article(const std::string& article, const std::string& title) {
  return "<result article='" + article + "'><title>" + title + "</title></result>";
}

class TopicBrowserTest : public ::testing::Test, public browsers_testing::BrowsersFixture {
 protected:
  TopicBrowserTest() {
    topics["SAMPLE:KJV"] = {"Grace", "Gracious"};
    topics["SAMPLE:WEB"] = {"grace", "Graft"};
    topics["SAMPLE:StrongsGreek"] = {"GRACE"};
    answers["SAMPLE:KJV"] = Article("HVR-AOL:10", "Grace in the KJV");
    answers["SAMPLE:WEB"] = Article("HVR-AOL:20", "Grace in the WEB") + Article("HVR-AOL:21", "More grace");
    answers["SAMPLE:StrongsGreek"] = Article("HVR-AOL:30", "G5485");
  }
  VTopicBrowserController& browser() {
    if (!browser_) browser_ = std::make_unique<VTopicBrowserController>(services());
    return *browser_;
  }
  platform::ui::FakeControl& control(const char* id) {
    browser();
    return toolkit.window("topicBrowserPanel").fakeControl(id);
  }
  platform::ui::FakeTableView& topicTable() { return *control("topicTable").fakeTable(); }
  platform::ui::FakeTableView& articleTable() { return *control("articleTable").fakeTable(); }
  void searchFor(const std::string& text) {
    control("searchField").type(text);
    control("searchField").command("insertNewline");
  }
  // Chooses the topic's row.
  void choose(const std::string& topic) {
    const Rows shown = topicTable().shownRows();
    const auto at = std::find(shown.begin(), shown.end(), topic);
    ASSERT_NE(at, shown.end()) << topic;
    topicTable().clickRow(static_cast<int>(at - shown.begin()));
  }
  void chooseSet(const std::string& title) {
    const Rows titles = control("collectionPopup").rows();
    const auto at = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(at, titles.end()) << title;
    control("collectionPopup").clickRow(static_cast<int>(at - titles.begin()));
  }
  // The topic search's agent reports each resource, and completes.
  void reportTopics(ScriptedAgent& agent, const Rows& resources, bool complete = true) {
    for (const std::string& resource : resources) agent.report(resource);
    if (complete) agent.complete();
  }

  std::unique_ptr<VTopicBrowserController> browser_;
};

TEST_F(TopicBrowserTest, TopicsBeginningWithTheTextAreListedOnceEach) {
  searchFor("  gra\n");
  ScriptedAgent& topicAgent = lastAgent();
  EXPECT_EQ(QueryValue(topicAgent.query, "query[@type='vestamar']/term[@type='topic']"), "gra*");
  EXPECT_TRUE(QueryValue(topicAgent.query, "options/term-list").has_value());
  EXPECT_EQ(RangeOf(topicAgent.query), (Rows{"SAMPLE:ASV", "SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}));
  EXPECT_FALSE(control("topicStopButton").isHidden());
  reportTopics(topicAgent, {"SAMPLE:WEB", "SAMPLE:KJV", "SAMPLE:StrongsGreek"});
  // In the case of the first report, sorted ignoring case.
  EXPECT_EQ(topicTable().shownRows(), (Rows{"grace", "Gracious", "Graft"}));
  // Both tables in the small system font, each row's whole text its tool
  // tip where the column cuts it.
  for (platform::ui::FakeTableView* table : {&topicTable(), &articleTable()}) {
    ASSERT_EQ(table->columns().size(), 1u);
    EXPECT_EQ(table->columns()[0].fontPoints, platform::currentDevice().smallSystemFontSize());
    EXPECT_TRUE(table->columns()[0].tipWhenCut);
  }
  EXPECT_EQ(topicTable().cell("topics", 1).toolTip, "Gracious");
  EXPECT_EQ(browser().resourcesForTopic("GRACE"), (Rows{"SAMPLE:WEB", "SAMPLE:KJV", "SAMPLE:StrongsGreek"}));
  EXPECT_TRUE(control("topicStopButton").isHidden());
  EXPECT_FALSE(browser().isSearchingTopics());
}

TEST_F(TopicBrowserTest, TopicsDifferingOnlyInCaseAreOneWhateverTheScript) {
  struct Case {
    const char* first;
    const char* second;
    const char* other;  // sorts between the two forms' letters
  };
  const Case cases[] = {{"Grace", "GRACE", "grab"}, {"Γάζα", "γάζα", "γαζοφυλάκιον"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    topics = {{"SAMPLE:KJV", {c.first}}, {"SAMPLE:WEB", {c.other, c.second}}};
    searchFor("x");
    reportTopics(lastAgent(), {"SAMPLE:KJV", "SAMPLE:WEB"});
    const Rows shown = topicTable().shownRows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(c.first)), 1);
    EXPECT_EQ(browser().resourcesForTopic(c.second), (Rows{"SAMPLE:KJV", "SAMPLE:WEB"}));
  }
}

TEST_F(TopicBrowserTest, BlankTextStartsNoSearch) {
  for (const char* text : {"", "  ", "\t\n"}) {
    SCOPED_TRACE(text);
    searchFor(text);
    control("searchButton").click({1, 1});
  }
  EXPECT_TRUE(agents.empty());
}

TEST_F(TopicBrowserTest, ChoosingATopicSearchesItsResourcesOnceAndAnotherEmptiesTheArticlesFirst) {
  searchFor("gra");
  reportTopics(lastAgent(), {"SAMPLE:WEB", "SAMPLE:KJV", "SAMPLE:StrongsGreek"});
  choose("grace");
  ScriptedAgent& articles = lastAgent();
  EXPECT_EQ(QueryValue(articles.query, "query/term[@type='topic']"), "grace");
  EXPECT_FALSE(QueryValue(articles.query, "options/term-list").has_value());
  EXPECT_EQ(RangeOf(articles.query), (Rows{"SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:WEB"}));
  for (const char* resource : {"SAMPLE:WEB", "SAMPLE:KJV"}) articles.report(resource);
  // In arrival order, not sorted.
  EXPECT_EQ(articleTable().shownRows(),
            (Rows{"Grace in the WEB (World English Bible)", "More grace (World English Bible)",
                  "Grace in the KJV (King James Version)"}));

  const std::size_t made = agents.size();
  topicTable().selectRow(-1);
  choose("grace");
  EXPECT_EQ(agents.size(), made) << "the same topic again searches nothing";

  choose("Graft");
  EXPECT_EQ(articles.stops, 1);
  EXPECT_TRUE(articleTable().shownRows().empty());
  EXPECT_EQ(RangeOf(lastAgent().query), Rows{"SAMPLE:WEB"});
}

TEST_F(TopicBrowserTest, LateResourcesAreQueuedAndTheirArticlesAddedBelow) {
  searchFor("gra");
  ScriptedAgent& topicAgent = lastAgent();
  reportTopics(topicAgent, {"SAMPLE:WEB"}, false);
  choose("grace");
  ScriptedAgent& first = lastAgent();
  EXPECT_EQ(RangeOf(first.query), Rows{"SAMPLE:WEB"});
  // Two resources report the chosen topic while its articles are searched.
  reportTopics(topicAgent, {"SAMPLE:StrongsGreek", "SAMPLE:KJV"}, false);
  EXPECT_EQ(browser().queuedArticleSearches(), (Rows{"SAMPLE:StrongsGreek", "SAMPLE:KJV"}));
  EXPECT_EQ(&lastAgent(), &first) << "nothing starts while the article search runs";
  first.report("SAMPLE:WEB");
  first.complete();
  ScriptedAgent& queued = lastAgent();
  ASSERT_NE(&queued, &first);
  EXPECT_EQ(RangeOf(queued.query), (Rows{"SAMPLE:KJV", "SAMPLE:StrongsGreek"}));
  EXPECT_TRUE(browser().queuedArticleSearches().empty());
  queued.report("SAMPLE:KJV");
  EXPECT_EQ(articleTable().shownRows(),
            (Rows{"Grace in the WEB (World English Bible)", "More grace (World English Bible)",
                  "Grace in the KJV (King James Version)"}));
  queued.complete();

  // With no article search running, a late resource is searched at once.
  topicAgent.topics["SAMPLE:ASV"] = {"Grace"};
  topicAgent.report("SAMPLE:ASV");
  EXPECT_EQ(RangeOf(lastAgent().query), Rows{"SAMPLE:ASV"});
  // A new topic sorting before the chosen one keeps the chosen one selected.
  topicAgent.topics["SAMPLE:ASV"] = {"Grab"};
  topicAgent.report("SAMPLE:ASV");
  EXPECT_EQ(topicTable().shownRows()[static_cast<std::size_t>(topicTable().selectedRow())], "grace");
}

TEST_F(TopicBrowserTest, ChangingTheSetEmptiesBothListsAndStartsNothing) {
  windows.open = {"SAMPLE:KJV"};
  searchFor("gra");
  ScriptedAgent& topicAgent = lastAgent();
  reportTopics(topicAgent, {"SAMPLE:WEB", "SAMPLE:KJV"}, false);
  choose("grace");
  ScriptedAgent& articles = lastAgent();
  articles.report("SAMPLE:WEB");
  const std::size_t made = agents.size();
  chooseSet("King James Version");
  EXPECT_EQ(agents.size(), made);
  EXPECT_TRUE(topicTable().shownRows().empty());
  EXPECT_TRUE(articleTable().shownRows().empty());
  EXPECT_EQ(topicAgent.delegate, nullptr);
  EXPECT_EQ(articles.delegate, nullptr);
  EXPECT_EQ(defaults.textValue(searchui::kTopicBrowserCollection), "RES:SAMPLE:KJV");
}

TEST_F(TopicBrowserTest, ArticleRowsCarryTheResourceTitleUnlessOneResourceIsSearched) {
  windows.open = {"SAMPLE:KJV", "SAMPLE:WEB"};
  struct Case {
    const char* set;
    Rows rows;
  };
  const Case cases[] = {
      {"World English Bible", {"Grace in the WEB", "More grace"}},
      {"Open Resources", {"Grace in the WEB (World English Bible)", "More grace (World English Bible)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    chooseSet(c.set);
    searchFor("gra");
    reportTopics(lastAgent(), {"SAMPLE:WEB"});
    choose("grace");
    lastAgent().report("SAMPLE:WEB");
    EXPECT_EQ(articleTable().shownRows(), c.rows);
  }
}

TEST_F(TopicBrowserTest, ChosenArticleJumpsAndClosesUnlessKeptOpen) {
  struct Case {
    bool keepOpen;
    bool shown;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.keepOpen);
    if (control("keepOpenCheck").isChecked() != c.keepOpen) control("keepOpenCheck").toggle();
    EXPECT_EQ(defaults.boolValue(searchui::kTopicBrowserKeepOpen, true), c.keepOpen);
    browser().openTopicBrowserWindow();
    searchFor("gra");
    reportTopics(lastAgent(), {"SAMPLE:StrongsGreek"});
    choose("GRACE");
    lastAgent().report("SAMPLE:StrongsGreek");
    executor.commands.clear();
    articleTable().clickRow(0);
    ASSERT_EQ(executor.commands.size(), 1u);
    EXPECT_EQ(JumpOf(executor.commands[0]), "jump SAMPLE:StrongsGreek HVR-AOL:30 ");
    EXPECT_EQ(toolkit.window("topicBrowserPanel").isVisible(), c.shown);
  }
}

// A new topic search forgets the topic chosen before: choosing it again in
// the new list searches its articles.
TEST_F(TopicBrowserTest, SameTopicChosenAfterANewSearchListsItsArticles) {
  searchFor("gra");
  reportTopics(lastAgent(), {"SAMPLE:WEB"});
  choose("grace");
  lastAgent().complete();
  searchFor("grac");
  ScriptedAgent& topicAgent = lastAgent();
  reportTopics(topicAgent, {"SAMPLE:WEB"}, false);
  EXPECT_TRUE(browser().queuedArticleSearches().empty());
  choose("grace");
  ASSERT_NE(&lastAgent(), &topicAgent) << "no article search started";
  lastAgent().report("SAMPLE:WEB");
  EXPECT_EQ(articleTable().shownRows().size(), 2u);
}

TEST_F(TopicBrowserTest, WorkspaceEntryNamesTheTopicBrowser) {
  const frontend::WorkspaceProperties entry = browser().getWorkspaceProperties();
  EXPECT_EQ(entry.at("Type"), "TopicBrowser");
  EXPECT_EQ(entry.at("LinkCommand"), "dialog-bar|name=GoToTopic");
  EXPECT_FALSE(entry.contains("Zoomed"));
  EXPECT_EQ(frontend::WorkspaceProperties(entry).erase("OriginX"), 1u);
}

}  // namespace
}  // namespace topic_browser_test
