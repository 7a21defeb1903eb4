// The home page window over the fake toolkit: its one page root, the
// folding sections, the passage and word studies, the pericope look-up, the
// topic study's agents, the topic search in the library, the preferred
// Bible, the news, the addresses it opens and what it gives workspaces,
// bookmarks and favourites.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "platform/ui/menu_model.h"
#include "platform/web/fake/fake_page_host.h"
#include "reports/home_page/home_page_fixture.h"
#include "support/captured_log.h"

namespace home_page_test {

using reports::VHomePage;
using vestamar::test::HomeAgent;
using Lines = std::vector<std::string>;

// Public inheritance lets the lambdas in the case table of StudiesAndLookUps, which receive the
// fixture as HomePageWindow&, reach run, defaults, preferred, installed and the other members of
// HomePageWorld. With protected members, access through a base reference from a test body would
// not compile.
class HomePageWindow : public ::testing::Test, public vestamar::test::HomePageWorld {
 public:
  // GoogleTest calls TearDown before it destroys the fixture, so windows still open are closed
  // while the toolkit, the defaults and the recording lists they use are alive.
  void TearDown() override { closeAll(); }
};

// rfind with start position 0 can match only at the beginning of a line, so this is a prefix test
// and not a search. For example "setMarkup|" counts the insertions and ignores a line that merely
// contains that text further on. An empty prefix would count every line.
std::size_t Count(const Lines& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

TEST_F(HomePageWindow, PageGetsOnlyItsOwnRootWithTheFifteenMethods) {
  auto page = open();
  EXPECT_EQ(page->caption(), "Vestamar");
  EXPECT_EQ(page->window()->title(), "Vestamar");
  // typeof on a name that does not exist gives "undefined" instead of throwing, so one expression
  // can probe the absent roots and the present one together. The ASSERT after it guards the read
  // of value().
  const platform::ScriptResult roots =
      run(*page, "[typeof external, typeof Application, typeof ActiveXObject, typeof HomePage].join(',')");
  ASSERT_FALSE(roots.failed());
  EXPECT_EQ(roots.value().asString(), "undefined,undefined,undefined,object");
  for (const char* method :
       {"GetToggleState", "ToggleDisclosure", "HideLatestNewsItem", "OpenURLInBrowser", "ExecutePassageStudy",
        "GetLastPassageStudyOption", "ExecuteWordStudy", "ExecuteTopicStudy", "ExecuteCommand", "GetPreferredBible",
        "SelectPreferredBible", "LookUpPericopes", "RenderReference", "SearchTopicInLibrary", "StopTopicSearch"}) {
    // The name is appended to a property read on the root, so this asks what the page itself sees
    // and not what the C++ table lists. ClosedWindowLeavesAPageRootThatDoesNothing checks the size
    // of that table, so a new method has to be added here and counted there.
    const platform::ScriptResult kind = run(*page, std::string("typeof HomePage.") + method);
    EXPECT_EQ(kind.value().asString(), "function") << method;
  }
  // The base's methods are not the page's.
  EXPECT_EQ(run(*page, "typeof HomePage.SetProgress").value().asString(), "undefined");
  // Called from the page, the methods reach the window.
  run(*page, "HomePage.ExecuteWordStudy('love'); HomePage.SelectPreferredBible();");
  // The two calls leave by different routes: the word study becomes a command string, while
  // choosing a Bible opens a preference pane. Comparing both whole lists also shows that neither
  // call did the other's work.
  EXPECT_EQ(commands, Lines{"report|action=generate|name=Vestamar.BibleStudy.BibleWordStudy|ActiveWord=love"});
  EXPECT_EQ(panes, Lines{"Vestamar Preference General Toolbar Item"});
  // A text that parses as a reference comes back as its readable form, and one that does not parse
  // comes back as an empty string, hence nothing after the slash.
  EXPECT_EQ(run(*page, "HomePage.RenderReference('John 3:16') + '/' + HomePage.RenderReference('nothing')")
                .value()
                .asString(),
            "John 3:16/");
}

TEST_F(HomePageWindow, SectionsFoldAndStayFoldedAcrossRestarts) {
  auto page = open();
  // An id without a section of its own, here divOther and the empty one, counts as unfolded just
  // like the known sections do at the first start.
  for (const char* id : {"divWelcome", "divLatestNews", "divBibleStudy", "divNews", "divOther", ""})
    EXPECT_TRUE(page->getToggleState(id)) << id;
  // The values are CSS display words: "none" folds a section and "block" opens it. Folding
  // divOther has no effect because no state is kept for that id, so the later read still gives
  // true.
  page->setToggle("divNews", "none");
  page->setToggle("divOther", "none");
  EXPECT_FALSE(page->getToggleState("divNews"));
  EXPECT_TRUE(page->getToggleState("divOther"));
  EXPECT_TRUE(page->getToggleState("divWelcome"));
  // What the next start reads from the file.
  platform::UserDefaults again{defaults.file()};
  again.load();
  VHomePage::RegisterDefaults(again);
  // The second argument is the opposite of the expected answer in both checks, so a call that
  // merely handed it back would fail. News must come out false because it was folded, and Welcome
  // true although it was never touched.
  EXPECT_FALSE(again.boolValue("HomePageNewsDisclosureEnabled", true));
  EXPECT_TRUE(again.boolValue("HomePageWelcomeDisclosureEnabled", false));
  page->setToggle("divNews", "block");
  EXPECT_TRUE(page->getToggleState("divNews"));
}

// The edge cases of the studies and the look-up: what one step runs, what
// the page is told and what is logged.
TEST_F(HomePageWindow, StudiesAndLookUps) {
  // Numbers run from 1, so a count of 3 ends with "Section 3" and bible.43.3.3, and a count of 0
  // gives an empty list. The cases ask for twelve, more than the page is ever given, so that the
  // cut-off shows.
  auto pericopeSections = [](int count) {
    std::vector<std::pair<std::string, std::string>> sections;
    for (int i = 1; i <= count; ++i)
      sections.push_back({"Section " + std::to_string(i), "bible.43.3." + std::to_string(i)});
    return sections;
  };
  // One row is one action on a freshly opened page. The commands and links are compared for every
  // row, so an empty list there demands that nothing ran. A null checkCalls or logged, by
  // contrast, means that side is not looked at.
  struct Case {
    const char* name;
    // Runs after the page has loaded and its opening calls are forgotten, but before the log is
    // captured. Settings changed here therefore test what the window reads at the moment of the
    // action, not what it read when it opened. Null keeps the state the loop has set up.
    std::function<void(HomePageWindow&)> arrange;
    std::function<void(VHomePage&)> act;
    Lines commands;
    Lines links;
    std::function<void(const Lines& calls)> checkCalls;
    const char* logged;  // a line that must be logged, or null
  };
  // Unless its arrange step says otherwise, a row starts with SAMPLE:KJV preferred, no preferred
  // commentary, nothing installed and no pericopes. In the expected commands John 3:16 appears as
  // bible.43.3.16.
  const std::vector<Case> cases = {
      {"passage guide beside the preferred Bible",
       nullptr,
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=SAMPLE:KJV|ref=bible.43.3.16|window-type=bible-resource",
        "report|action=generate|name=ReportPassageGuide|passage=bible.43.3.16"},
       {},
       [](const Lines& calls) { EXPECT_EQ(calls, Lines{"SetPassageStudyTextField|John 3:16"}); },
       nullptr},
      {"exegetical guide",
       [](HomePageWindow& w) { w.run(*w.opened.back(), "option = 'exegetical'"); },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=SAMPLE:KJV|ref=bible.43.3.16|window-type=bible-resource",
        "report|name=ReportExegeticalGuide|passage=bible.43.3.16"},
       {},
       nullptr,
       nullptr},
      {"Bible only",
       [](HomePageWindow& w) { w.run(*w.opened.back(), "option = 'bibleonly'"); },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=SAMPLE:KJV|ref=bible.43.3.16|window-type=bible-resource"},
       {},
       nullptr,
       nullptr},
      {"Bible and commentary without a preferred commentary",
       [](HomePageWindow& w) { w.run(*w.opened.back(), "option = 'bibleandcommentary'"); },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=SAMPLE:KJV|ref=bible.43.3.16|window-type=bible-resource"},
       {},
       nullptr,
       "VHomePage could not find preferred Commentary"},
      {"Bible and commentary, both linked, the commentary first",
       [](HomePageWindow& w) {
         // Assigning the page's variable option decides which study executePassageStudy runs, as
         // choosing it on the page would. Without the assignment the page's own start value
         // applies, which gives the passage guide of the first row.
         w.run(*w.opened.back(), "option = 'bibleandcommentary'");
         // The order in the expected lists depends on this key: with a commentary known, its jump
         // goes ahead of the Bible's and the two are linked in that same order. The row above,
         // without the key, gets the Bible jump alone and a log line.
         w.defaults.set("PreferredCommentary", "SAMPLE:MHC");
       },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=SAMPLE:MHC|ref=bible.43.3.16|window-type=commentary-resource",
        "jump|res=SAMPLE:KJV|ref=bible.43.3.16|window-type=bible-resource"},
       {"SAMPLE:MHC|SAMPLE:KJV"},
       nullptr,
       nullptr},
      {"an invalid reference only logs",
       nullptr,
       [](VHomePage& p) { p.executePassageStudy("Hezekiah 4:1"); },
       {},
       {},
       [](const Lines& calls) { EXPECT_TRUE(calls.empty()); },
       "VHomePage passed invalid reference string in Passage Study"},
      {"an unknown option only logs",
       [](HomePageWindow& w) { w.run(*w.opened.back(), "option = 'sideways'"); },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {},
       {},
       nullptr,
       "VHomePage passed invalid radio button selection in Passage Study"},
      {"no preferred Bible: the fallback when installed",
       [](HomePageWindow& w) {
         // Both changes are needed to reach the fallback. With no preferred Bible but nothing
         // installed, as in the next row, no jump is made at all and the missing Bible is logged.
         w.preferred.reset();
         w.installed.push_back({"HVR:1.0.710", {}});
         w.run(*w.opened.back(), "option = 'bibleonly'");
       },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"jump|res=HVR:1.0.710|ref=bible.43.3.16|window-type=bible-resource"},
       {},
       nullptr,
       nullptr},
      {"no Bible at all: the guide alone",
       [](HomePageWindow& w) { w.preferred.reset(); },
       [](VHomePage& p) { p.executePassageStudy("John 3:16"); },
       {"report|action=generate|name=ReportPassageGuide|passage=bible.43.3.16"},
       {},
       nullptr,
       "VHomePage could not find preferred Bible"},
      {"a word with command characters stays one value",
       nullptr,
       [](VHomePage& p) { p.executeWordStudy("a|res=X=%"); },
       {"report|action=generate|name=Vestamar.BibleStudy.BibleWordStudy|ActiveWord=a%7Cres%3DX%3D%25"},
       {},
       nullptr,
       nullptr},
      {"pericopes of a reference: the reference, then nine sections",
       [&](HomePageWindow& w) { w.pericopes.sections = pericopeSections(12); },
       [](VHomePage& p) { p.lookUpPericopes("John 3:16"); },
       {},
       {},
       [](const Lines& calls) {
         // Twelve is begin, the typed reference, nine sections and finished. The ASSERT protects
         // the fixed indexes below; it leaves only this lambda, so the loop carries on with the
         // next row.
         ASSERT_EQ(calls.size(), 12u);
         EXPECT_EQ(calls.front(), "PericopeSearchResultsFoundBegin");
         EXPECT_EQ(calls[1], "AddPericopeSearchResult|John 3:16|John 3:16");
         // The first field is the label shown, made of the title with the reference in brackets,
         // and the second is the bare reference. The typed reference itself, one line earlier,
         // uses its own text for both.
         EXPECT_EQ(calls[2], "AddPericopeSearchResult|Section 1 (bible.43.3.1)|bible.43.3.1");
         EXPECT_EQ(calls[10], "AddPericopeSearchResult|Section 9 (bible.43.3.9)|bible.43.3.9");
         EXPECT_EQ(calls.back(), "PericopeSearchResultsFoundFinished");
       },
       nullptr},
      {"pericopes of a title: sections only, at most ten",
       [&](HomePageWindow& w) { w.pericopes.sections = pericopeSections(12); },
       [](VHomePage& p) { p.lookUpPericopes("feeding"); },
       {},
       {},
       [](const Lines& calls) {
         // The typed reference takes one of ten places in the row above, which leaves nine for
         // sections. A title takes none, so ten of the twelve sections arrive and the first of
         // them directly follows the begin call.
         EXPECT_EQ(Count(calls, "AddPericopeSearchResult|"), 10u);
         EXPECT_EQ(calls[1], "AddPericopeSearchResult|Section 1 (bible.43.3.1)|bible.43.3.1");
       },
       nullptr},
      {"pericopes: none found still begins and finishes",
       nullptr,
       [](VHomePage& p) { p.lookUpPericopes("nothing like it"); },
       {},
       {},
       [](const Lines& calls) {
         // The extra parentheses around Lines are for the preprocessor: it does not treat braces
         // as grouping, so the comma between the two strings would otherwise split the macro's
         // arguments.
         EXPECT_EQ(calls, (Lines{"PericopeSearchResultsFoundBegin", "PericopeSearchResultsFoundFinished"}));
       },
       nullptr},
  };
  // All rows share one fixture, so everything a row may change is put back before the next page
  // opens. A new arrange step that touches another member needs a matching reset here, or its
  // effect reaches the rows after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closeAll();
    commands.clear();
    links.clear();
    pericopes.sections.clear();
    preferred = std::string("SAMPLE:KJV");
    installed.clear();
    defaults.remove("PreferredCommentary");
    auto page = open();
    // Opening a page already causes calls into it, such as the news insertions and hiding the
    // Bible selector. They are dropped here so that checkCalls sees only what the action caused.
    forgetCalls(*page);
    if (c.arrange) c.arrange(*this);
    // Capture starts after the page is opened and arranged, so a message logged during either
    // cannot satisfy the row's expected line.
    vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
    c.act(*page);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(links, c.links);
    if (c.checkCalls) c.checkCalls(calls(*page));
    if (c.logged != nullptr) {
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
  }
}

TEST_F(HomePageWindow, PassageOptionIsRememberedAndOfferedNextTime) {
  auto page = open();
  EXPECT_EQ(page->getLastPassageStudyOption(), "passage");
  run(*page, "option = 'exegetical'");
  page->executePassageStudy("John 3:16");
  // The option is stored by running a study, not by changing it on the page. The next line reads
  // it back through the page's root, the way a newly loaded page would ask for it.
  EXPECT_EQ(defaults.textValue(VHomePage::kPassageOptionKey), "exegetical");
  EXPECT_EQ(run(*page, "HomePage.GetLastPassageStudyOption()").value().asString(), "exegetical");
  // A page that answers nothing keeps the stored option.
  run(*page, "GetActivePassageStudyOption = undefined; option = 'bibleonly'");
  commands.clear();
  page->executePassageStudy("John 3:16");
  EXPECT_EQ(commands.back(), "report|name=ReportExegeticalGuide|passage=bible.43.3.16");
}

TEST_F(HomePageWindow, PericopeLookUpAsksTheSetsAsFixed) {
  auto page = open();
  page->lookUpPericopes("John 3:16");
  page->lookUpPericopes("feeding");
  // Text that parses as a reference is looked up by its bible.43.3.16 form, and other text by
  // title exactly as typed. Whole recorded lines are compared, so a change to any other argument
  // of the look-up fails here too.
  EXPECT_EQ(pericopes.asked, (Lines{"reference|bible.43.3.16|15|", "title|feeding|15|60|similar"}));
}

// The topic study's agent: resources searched, results listed, the
// "nothing found" turn, and one agent at a time.
TEST_F(HomePageWindow, TopicStudy) {
  // Each entry tests one rule. HVR:23.0.3 has no subject and stands last, yet it must come first
  // in the query, since its id is enough. The two entries with Greek subjects must be left out
  // although both also say Dictionaries.
  installed = {{"HVR:23.0.4", {"Bible--Topics"}},
               {"SAMPLE:EASTON", {"Bible--Dictionaries"}},
               {"HVR:46.10.3", {"Bible--Dictionaries--Greek"}},
               {"SAMPLE:STRONGS", {"Greek language--Dictionaries"}},
               {"HVR:23.0.3", {}}};
  auto page = open();
  forgetCalls(*page);
  page->executeTopicStudy("grace");
  ASSERT_EQ(agents.size(), 1u);
  // The fixture holds its agents through pointers, so this reference stays good while later
  // studies add more of them.
  HomeAgent& first = *agents[0];
  EXPECT_EQ(first.started, 1);
  EXPECT_EQ(first.delegate, page.get());
  // Topical resources in their fixed order, then the dictionaries by subject,
  // never the excluded ones.
  EXPECT_EQ(first.queryXml,
            "<qel-search-query><query type=\"vestamar\"><term type=\"topic\">grace*</term></query><range>"
            "<resource resource-id=\"HVR:23.0.3\"/><resource resource-id=\"HVR:23.0.4\"/>"
            "<resource resource-id=\"SAMPLE:EASTON\"/></range></qel-search-query>");

  // One resource reports, even with nothing: no "cleared" turn at the end.
  first.found["SAMPLE:EASTON"] = {{"12", "Grace"}, {"40", "Grace of God"}};
  // Reports are sent through the agent's own delegate, as a running search would send them. The
  // second one carries no hits but still counts as a report, which is what keeps
  // OnClearTopicResults away at completion.
  first.delegate->searchAgentResultsForResource(first, "SAMPLE:EASTON", 2, 2, 2);
  first.delegate->searchAgentResultsForResource(first, "HVR:23.0.3", 0, 0, 2);
  first.delegate->searchAgentComplete(first);
  // The found call comes once although two resources report. Each hit then becomes a title and a
  // jump command built from its article id, so {"12", "Grace"} ends in art=12.
  EXPECT_EQ(calls(*page), (Lines{"TopicSearchResultsFound",
                                 "AddTopicSearchResult|Grace (Title of "
                                 "SAMPLE:EASTON)|jump|res=SAMPLE:EASTON|art=12|window-type=commentary-resource",
                                 "AddTopicSearchResult|Grace of God (Title of "
                                 "SAMPLE:EASTON)|jump|res=SAMPLE:EASTON|art=40|window-type=commentary-resource"}));
  // Completion breaks the link on both sides: the page lets go of the agent and the agent no
  // longer points back at the page. The delegate must therefore not be used after
  // searchAgentComplete.
  EXPECT_EQ(page->topicSearchAgent(), nullptr);
  EXPECT_EQ(first.delegate, nullptr);

  // No resource reports: found once, then cleared.
  forgetCalls(*page);
  page->executeTopicStudy("nothing");
  ASSERT_EQ(agents.size(), 2u);
  agents[1]->delegate->searchAgentComplete(*agents[1]);
  EXPECT_EQ(calls(*page), (Lines{"TopicSearchResultsFound", "OnClearTopicResults"}));

  // A new study stops the running one, which then reports to nobody.
  page->executeTopicStudy("faith");
  page->executeTopicStudy("hope");
  ASSERT_EQ(agents.size(), 4u);
  EXPECT_EQ(agents[2]->stopped, 1);
  EXPECT_EQ(agents[2]->delegate, nullptr);
  EXPECT_EQ(page->topicSearchAgent(), agents[3].get());
  forgetCalls(*page);
  // A late report of the old agent changes nothing.
  page->searchAgentResultsForResource(*agents[2], "SAMPLE:EASTON", 1, 1, 1);
  page->searchAgentComplete(*agents[2]);
  EXPECT_TRUE(calls(*page).empty());
  page->stopTopicSearch();
  EXPECT_EQ(agents[3]->stopped, 1);
  EXPECT_EQ(page->topicSearchAgent(), nullptr);
  toolkit.fakeLoop().turn();
}

// Typed text with markup characters stays text in both query documents.
TEST_F(HomePageWindow, TopicQueriesHoldWhatWasTyped) {
  const std::string typed = "a<b&\"c";
  installed = {{"b:2", {}}, {"A:1", {}}};
  auto page = open();
  page->searchTopicInLibrary(typed);
  ASSERT_EQ(libraryAgent.started, 1);
  std::string xml = libraryAgent.queryXml;
  XmlDom::XmlDocument parsed = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  ASSERT_FALSE(parsed.IsNull()) << xml;
  auto text = [&](const char* path) {
    XmlDom::XmlNode node = parsed.GetDocumentElement().SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>(path));
    XmlDom::XmlString value = node.IsNull() ? XmlDom::XmlString() : node.GetText();
    return value.IsNull() ? std::string("<none>") : std::string(value.chars());
  };
  // The star is added to the typed text inside the quotes of topic(...). The quote the user typed
  // stands there as it is, because only the XML escaping is undone by the parse.
  EXPECT_EQ(text("original-query"), "topic(\"a<b&\"c*\")");
  EXPECT_EQ(text("query/term"), "a<b&\"c*");
  EXPECT_EQ(text("options/document-level/@name"), "section");
  // Every installed resource, sorted without regard to case.
  EXPECT_EQ(text("range/resource[1]/@resource-id"), "A:1");
  EXPECT_EQ(text("range/resource[2]/@resource-id"), "b:2");
  // Nothing typed: nothing searched.
  page->searchTopicInLibrary("");
  EXPECT_EQ(libraryAgent.started, 1);

  // The added text would close the term element early if it were written into the document raw. It
  // must come back whole as the term's text, with the star after its last character.
  page->executeTopicStudy(typed + "</term><x/>");
  ASSERT_EQ(agents.size(), 1u);
  xml = agents[0]->queryXml;
  parsed = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  ASSERT_FALSE(parsed.IsNull()) << xml;
  EXPECT_EQ(text("query/term"), "a<b&\"c</term><x/>*");
  EXPECT_EQ(text("x"), "<none>");
}

TEST_F(HomePageWindow, PreferredBibleSelectorHidesOnce) {
  // With a preferred Bible the page hides the selector as it loads.
  auto page = open();
  EXPECT_TRUE(page->isLoaded());
  EXPECT_TRUE(page->isPreferredBibleSelectionSectionHidden());
  closeAll();

  preferred.reset();
  page = open();
  EXPECT_FALSE(page->isPreferredBibleSelectionSectionHidden());
  EXPECT_EQ(page->getPreferredBible(), "");
  forgetCalls(*page);
  // The preferred Bible is still empty here, so the notification alone hides the selector. The
  // second post must make no further call, because the page is already marked as hidden.
  notifications.post({"VPreferredBibleSelectedNotification", "VPreferenceController"});
  notifications.post({"VPreferredBibleSelectedNotification", "VPreferenceController"});
  EXPECT_EQ(calls(*page), Lines{"HidePreferredBibleSelector"});
  EXPECT_TRUE(page->isPreferredBibleSelectionSectionHidden());
}

TEST_F(HomePageWindow, NewsFillsTheFourInsertionPoints) {
  const std::string none = VHomePage::kNoNews;
  auto page = open();
  // Four insertions in total and exactly one for each listed point mean that no other element is
  // written. Without news every point gets the same placeholder.
  EXPECT_EQ(Count(calls(*page), "setMarkup|"), 4u);
  for (const std::string& point : VHomePage::NewsInsertionPoints())
    EXPECT_EQ(Count(calls(*page), "setMarkup|" + point + "|" + none), 1u) << point;

  withNews = true;
  // Three of the four items are filled. The one left empty shows that the placeholder is chosen
  // item by item: insertPointVestamarNews still gets it while its neighbours receive their markup.
  news.first = "<p>first</p>";
  news.secondLatest = "<p>second latest</p>";
  news.firstLatest = "<p>first latest</p>";
  forgetCalls(*page);
  notifications.post({shell::kNewsFeedUpdatedNotification, "feeds"});
  EXPECT_EQ(calls(*page),
            (Lines{"setMarkup|insertPointKardoNews|<p>first</p>", "setMarkup|insertPointVestamarNews|" + none,
                   "setMarkup|insertPointKardoLatestNews|<p>first latest</p>",
                   "setMarkup|insertPointVestamarLatestNews|<p>second latest</p>"}));
  // Hiding an item goes to the feeds, and the news is inserted again.
  forgetCalls(*page);
  // No notification is posted here, so the new insertion must follow from the hiding itself. The
  // latest-news point then falls back to the placeholder.
  run(*page, "HomePage.HideLatestNewsItem('item-7')");
  EXPECT_EQ(news.removed, Lines{"item-7"});
  EXPECT_EQ(Count(calls(*page), "setMarkup|insertPointKardoLatestNews|" + none), 1u);
}

TEST_F(HomePageWindow, OnlyWebAndMailAddressesLeaveTheProgram) {
  auto page = open();
  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  // The last address begins with two spaces and is refused as well: the text is judged as given
  // and not trimmed first. The empty string is refused in the same way, without reaching the
  // toolkit.
  for (const char* refused :
       {"file:///etc/passwd", "javascript:alert(1)", "vestamarzkt:jump|res=X", "", "data:,x", "  https://example.org"})
    page->openURLInBrowser(refused);
  EXPECT_TRUE(toolkit.openedAddresses().empty());
  EXPECT_NE(log.text().find("refused to open the address file:///etc/passwd"), std::string::npos);
  EXPECT_NE(log.text().find("refused to open the address javascript:alert(1)"), std::string::npos);
  page->openURLInBrowser("https://example.org/news?id=1");
  run(*page, "HomePage.OpenURLInBrowser('mailto:news@example.org')");
  EXPECT_EQ(toolkit.openedAddresses(), (Lines{"https://example.org/news?id=1", "mailto:news@example.org"}));
}

TEST_F(HomePageWindow, WorkspaceBookmarkFavouriteAndZoom) {
  auto page = open();
  EXPECT_EQ(page->getWorkspaceProperties().at("LinkCommand"), "dialog-bar|name=HomePage");
  EXPECT_EQ(page->getWorkspaceProperties().at("Type"), "report");
  page->setAsBookmark(3);
  page->addToFavorites();
  // The record joins its fields with "|" and the command contains that character too. The first
  // line therefore reads as tag 3, the title Vestamar and the command dialog-bar|name=HomePage,
  // the same command the workspace entry holds.
  EXPECT_EQ(places,
            (Lines{"bookmark 3|Vestamar|dialog-bar|name=HomePage", "favourite|Vestamar|dialog-bar|name=HomePage"}));
  // Zoom entries are disabled on this page whatever their tag. The bookmark entry checked
  // afterwards stays enabled, so the page does not simply refuse every menu item.
  for (int tag : {0, -1, -2, 150}) {
    platform::ui::MenuEntry zoom;
    zoom.action = "performSetScale:";
    zoom.tag = tag;
    EXPECT_FALSE(page->validateMenuItem(zoom)) << tag;
  }
  platform::ui::MenuEntry bookmark;
  bookmark.action = "setAsBookmark:";
  EXPECT_TRUE(page->validateMenuItem(bookmark));
}

TEST_F(HomePageWindow, PageAlertsAndLoadFailuresAreLoggedUnderHomePage) {
  auto page = open();
  vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto* host = dynamic_cast<web::FakePageHost*>(page->webView());
  ASSERT_NE(host, nullptr);
  host->alert("hello");
  page->webView()->onLoadFailed("no such page");
  EXPECT_NE(log.text().find("Home Page JS: hello"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("Home Page content failed to load: no such page"), std::string::npos) << log.text();
  // Written as one word, the name occurs in neither of the two messages above, which say "Home
  // Page". It has to come from the rest of the logged line.
  EXPECT_NE(log.text().find("HomePage"), std::string::npos);
}

TEST_F(HomePageWindow, ClosedWindowLeavesAPageRootThatDoesNothing) {
  auto page = open();
  platform::ScriptEngine* engine = page->webView()->scriptEngine();
  // The root must be fetched while the page is alive. The value keeps the host object going after
  // the window's teardown on the next loop turn, and the engine is not used again after that.
  const platform::ScriptValue root = engine->global("HomePage");
  page->window()->close();
  toolkit.fakeLoop().turn();
  // The page's object outlives the window: its calls are refused quietly.
  EXPECT_EQ(root.asHostObject()->scriptClass().methods.size(), 15u);
  commands.clear();
  std::shared_ptr<platform::ScriptHostObject> held = root.asHostObject();
  for (const auto& method : held->scriptClass().methods) {
    // Each method gets as many arguments as its arity says, all a valid reference. With the window
    // open such a text would start a study, so an empty command list means that the calls ended at
    // the closed window.
    std::vector<platform::ScriptValue> arguments(static_cast<std::size_t>(method.arity),
                                                 platform::ScriptValue::string("John 3:16"));
    method.call(*held, arguments);
  }
  EXPECT_TRUE(commands.empty());
}

}  // namespace home_page_test
