// The search agent over doubles: how the range becomes search objects, how
// control and result requests reach them, and the script forms.
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/log/loglib.h"
#include "core/xml/xml_dom.h"
#include "search/agent/qel_search_agent.h"
#include "agent_doubles.h"

namespace {

using namespace search_agent_testing;
using SearchAgent::CQelSearchAgent;

XmlDom::XmlDocument Parse(std::string xml) {
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
}

// A null string becomes empty text, so a comparison that fails prints readable output instead of
// reading through null.
std::string Xml(const XmlDom::XmlNode& node) {
  const XmlDom::XmlString text = node.GetXml();
  return text.IsNull() ? std::string() : std::string(text.chars());
}

// Only the range differs between tests; the query part is constant because the doubles never
// evaluate it.
std::string Range(const std::string& inside) {
  return "<qel-search-query><query type='vestamar'><term type='text'>grace</term></query><range>" + inside +
         "</range></qel-search-query>";
}

// The default driver "D" is not a name the librarian knows. A test that later finds "Drv.A" or
// "Drv.B" therefore knows that the agent put the librarian's name in its place.
std::string Resource(const std::string& id, const std::string& driver = "D") {
  return "<resource resource-id='" + id + "' driver='" + driver + "'/>";
}

// Sets up one agent, one librarian and two kinds of driver. StartWith drives the agent, and the
// helpers after it turn its internal tables into plain strings and numbers that can be compared in
// one expectation.
class SearchAgentTest : public ::testing::Test {
 protected:
  SearchAgentTest() : librarian(world), driverWide(world, "A"), agentObject(MakeAgent()) {
    // agentObject owns the agent; this pointer is only a typed view of it, and is null if the
    // registry made some other class.
    agent = dynamic_cast<CQelSearchAgent*>(agentObject.get());
    // Driver A makes one object for all its resources; driver B has no
    // factory, so its resources are opened and asked one by one.
    librarian.drivers[u"Drv.A"] = &driverWide;
    librarian.drivers[u"Drv.B"] = &plainDriver;
    for (const char16_t* id : {u"a1", u"a2", u"a3"}) librarian.resources[id] = u"Drv.A";
    for (const char16_t* id : {u"b1", u"b2", u"b3"}) {
      librarian.resources[id] = u"Drv.B";
      librarian.resourceFactories[id] = true;
    }
    // Opens successfully but has no factory, and neither has its driver, so there is no way to
    // search it.
    librarian.resources[u"bare"] = u"Drv.B";
    librarian.resourceFactories[u"bare"] = false;
  }

  // Created by name through the class registry, so each test also relies on the agent being
  // registered.
  static std::unique_ptr<IUnknown> MakeAgent() {
    return std::unique_ptr<IUnknown>(CreateObjectByName(GetClassRegistry(), "SearchAgent.QelSearchAgent"));
  }

  // Returns the answer of Start so that a test can expect a failure, while the steps before it
  // must succeed. The document and its root are members because the agent writes into the query,
  // and tests read queryRoot afterwards.
  HRESULT StartWith(const std::string& xml) {
    query = Parse(xml);
    EXPECT_FALSE(query.IsNull()) << xml;
    queryRoot = query.GetDocumentElement();
    EXPECT_EQ(agent->SetLibrarian(static_cast<IQelLibrarian*>(&librarian)), S_OK);
    EXPECT_EQ(agent->SetQuery(&queryRoot), S_OK);
    return agent->Start();
  }

  // One "driver/resource" text for each entry. An object that serves a whole driver has no
  // resource, hence "Drv.A/".
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    for (const SearchAgent::SearchEntry& entry : agent->Entries()) {
      names.push_back(UnicodeRangeToUTF8(entry.driverName.view()) + "/" +
                      UnicodeRangeToUTF8(entry.resourceId.view()));
    }
    return names;
  }

  // Resource identifier to the position in Entries of the object that serves it.
  std::map<std::string, std::size_t> Mapping() const {
    std::map<std::string, std::size_t> map;
    for (const auto& [id, index] : agent->ResourceMap()) map[UnicodeRangeToUTF8(id.view())] = index;
    return map;
  }

  std::int32_t State() {
    // Starts at a value that the tests do not expect, so a GetState that succeeds without writing
    // is noticed.
    std::int32_t state = -7;
    EXPECT_EQ(agent->GetState(&state), S_OK);
    return state;
  }

  // Declared first because the librarian and the driver double hold references to it. Members are
  // destroyed in reverse order, so the agent goes before both drivers, the librarian and this log,
  // into which its search objects still write when they are let go.
  World world;
  FakeLibrarian librarian;
  FactoryDouble driverWide;
  PlainDouble plainDriver;
  std::unique_ptr<IUnknown> agentObject;
  CQelSearchAgent* agent = nullptr;
  XmlDom::XmlDocument query;
  XmlDom::XmlElement queryRoot;
};

TEST_F(SearchAgentTest, IsRegisteredAndAnswersItsInterfaces) {
  ASSERT_NE(agent, nullptr);
  for (InterfaceId iid : {IID_IUnknown, IID_DIQelSearchAgent2, IID_DIQelSearchAgent, IID_IQelResourceSearch,
                          IID_IQelResourceSearchQuery, IID_IQelResourceSearchResults, IID_IQelResourceSearchResultsEx,
                          IID_IQelLibrarianConsumer, IID_IQelLibrarianProvider, IID_IQelAdvise}) {
    void* out = nullptr;
    EXPECT_EQ(agent->QueryInterface(iid, &out), S_OK) << iid;
    EXPECT_NE(out, nullptr) << iid;
  }
  // Starts out non-null, so the null check below proves that a refused interface clears the out
  // pointer.
  void* out = &world;
  EXPECT_EQ(agent->QueryInterface(IID_IQelResourceSearchFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  std::uint32_t cookie = 0;
  EXPECT_EQ(agent->Advise(IID_IQelResourceSearchEvents, agentObject.get(), &cookie), E_NOTPROVIDED);
  EXPECT_EQ(agent->Unadvise(IID_IQelResourceSearchEvents, 1), E_NOTPROVIDED);
  EXPECT_EQ(static_cast<DIQelSearchAgent2*>(agent)->Call(SlotTag<21>{}, nullptr), E_NOTPROVIDED);
  EXPECT_EQ(State(), SearchAgent::kAgentReset);
}

TEST_F(SearchAgentTest, SetQueryChecksTheTagOrMakesAnEmptyQuery) {
  // The address only marks "not written" and is compared, not followed.
  XmlDom::XmlElement* kept = reinterpret_cast<XmlDom::XmlElement*>(&world);
  EXPECT_EQ(agent->GetQuery(0, &kept), S_OK);
  EXPECT_EQ(kept, reinterpret_cast<XmlDom::XmlElement*>(&world)) << "no query: the out pointer stays";
  EXPECT_EQ(agent->GetQuery(0, nullptr), E_FAIL);

  XmlDom::XmlDocument wrong = Parse("<qel-search-results/>");
  XmlDom::XmlElement wrongRoot = wrong.GetDocumentElement();
  // A root with another tag is refused, whereas null below is accepted and yields an empty query.
  EXPECT_EQ(agent->SetQuery(&wrongRoot), E_FAIL);

  EXPECT_EQ(agent->SetQuery(nullptr), S_OK);
  ASSERT_EQ(agent->GetQuery(0, &kept), S_OK);
  EXPECT_EQ(Xml(*kept), "<qel-search-query/>");
  // Kept by the agent: the same handle each time.
  XmlDom::XmlElement* again = nullptr;
  // The script form must hand out the same handle as the plain one, not a second wrapper.
  ASSERT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetQuery(&again), S_OK);
  EXPECT_EQ(again, kept);
  // An empty query searches nothing and needs no librarian.
  EXPECT_EQ(agent->Start(), S_OK);
  EXPECT_EQ(State(), SearchAgent::kAgentNothingStarted);

  // Reset drops the query as well as the state, which is why the Start that follows has nothing to
  // work with.
  EXPECT_EQ(agent->Reset(), S_OK);
  EXPECT_EQ(State(), SearchAgent::kAgentReset);
  EXPECT_EQ(agent->Start(), E_FAIL) << "Start without a query";
}

// Which resources get a search object, and which object serves each.
TEST_F(SearchAgentTest, StartTable) {
  struct Case {
    const char* name;
    std::string range;
    // In the order the objects were made, written as EntryNames gives them.
    std::vector<std::string> entries;
    std::map<std::string, std::size_t> mapping;
    // Where objects exist this is 1, the state that a fresh SearchRecord reports.
    std::int32_t state;
  };
  // In the last case b1 gets object 0, a1 object 1, and the second b1 is opened again and gets
  // object 2. The map then holds 2 for b1, while object 0 stays among the entries without a
  // resource pointing to it.
  const std::vector<Case> cases = {
      {"no resource and no filter", "", {}, {}, SearchAgent::kAgentNothingStarted},
      {"a resource without driver, or with an empty one, is not searched",
       "<resource resource-id='a1'/>" + Resource("a2", ""), {}, {}, SearchAgent::kAgentNothingStarted},
      {"an unknown resource is left out", Resource("nowhere"), {}, {}, SearchAgent::kAgentNothingStarted},
      {"a driver without factory and a resource without one", Resource("bare"), {}, {},
       SearchAgent::kAgentNothingStarted},
      {"a driver-wide factory serves both resources with one object",
       Resource("a1") + "<reference ref='bible.1'>" + Resource("a2") + "</reference>", {"Drv.A/"},
       {{"a1", 0}, {"a2", 0}}, 1},
      {"per-resource factories give one object each", Resource("b1") + Resource("b2"), {"Drv.B/b1", "Drv.B/b2"},
       {{"b1", 0}, {"b2", 1}}, 1},
      {"a resource named twice goes to its last mapping", Resource("b1") + Resource("a1") + Resource("b1"),
       {"Drv.B/b1", "Drv.A/", "Drv.B/b1"}, {{"a1", 1}, {"b1", 2}}, 1},
  };
  // All cases run on the same agent, so each one also checks that Start clears the entries and the
  // map of the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StartWith(Range(c.range)), S_OK);
    EXPECT_EQ(EntryNames(), c.entries);
    EXPECT_EQ(Mapping(), c.mapping);
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(SearchAgentTest, StartGivesEachObjectTheQueryAndStartsItInOrder) {
  // Has to be set before Start, because the settings are copied when the object is made.
  world.settings["b1#1"].state = 0;
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1") + Resource("a2"))), S_OK);
  // a2 adds no calls since it shares A#1 with a1. Each object gets its query before it is started,
  // and one object is finished before the next is touched.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"A#1.SetQuery", "A#1.Start", "b1#1.SetQuery", "b1#1.Start"}));
  for (const auto& record : world.made) EXPECT_EQ(record->queryTag, "qel-search-query");
  // The first word holds the number of objects and also counts those in
  // state 0: two objects, one new (0), one with its query set (1).
  EXPECT_EQ(agent->StateCounts(), (std::array<std::int32_t, 5>{3, 1, 0, 0, 0}));
  // The driver names are the librarian's.
  EXPECT_EQ(Xml(queryRoot.SelectSingleNode("range/resource[2]")), "<resource resource-id=\"b1\" driver=\"Drv.B\"/>");
  // The slowest object gives the state.
  world.Find("A#1")->state = 4;
  // With the objects at 4 and 2 the agent must report the smaller number, whichever object comes
  // first.
  world.Find("b1#1")->state = 2;
  EXPECT_EQ(State(), 2);
}

TEST_F(SearchAgentTest, FiltersAddResourceElementsWithUpperCasedDrivers) {
  // The second name has two traps for upper-casing: "ß" grows into "SS", and a Turkish locale
  // would turn "i" into a dotted capital.
  librarian.filters["mine"] = {{u"a1", u"Drv.A"}, {u"gone", u"straße.drv.i"}};
  // Upper-cased in the root locale, whatever the user's language.
  const icu::Locale before = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  const HRESULT started = StartWith(Range("<group><resource-filter name='mine'/></group>"));
  // Restored before the assertion on `started`, because a failing ASSERT leaves the test at once
  // and would hand the Turkish default to every later test.
  icu::Locale::setDefault(before, status);
  ASSERT_EQ(started, S_OK);
  // "gone" is unknown to the librarian, so its driver stays as the filter
  // gave it, upper-cased; a1's driver is then the librarian's.
  EXPECT_EQ(Xml(queryRoot.SelectSingleNode("range/group")),
            "<group><resource-filter name=\"mine\"/><resource resource-id=\"a1\" driver=\"Drv.A\"/>"
            "<resource resource-id=\"gone\" driver=\"STRASSE.DRV.I\"/></group>");
  // Only a1 leads to an object; the librarian has no driver under the upper-cased name of the
  // other resource.
  EXPECT_EQ(EntryNames(), std::vector<std::string>{"Drv.A/"});

  // Filters and resources need a librarian.
  ASSERT_EQ(agent->SetLibrarian(nullptr), S_OK);
  // The same query again, now holding both the filter and the elements it added, so either one
  // alone would call for a librarian.
  ASSERT_EQ(agent->SetQuery(&queryRoot), S_OK);
  EXPECT_EQ(agent->Start(), E_FAIL);
}

TEST_F(SearchAgentTest, FailuresWhileStarting) {
  // A factory that fails: its log line, and the others still start.
  driverWide.fail = true;
  // The log line goes to standard output. The capture covers only the Start below and is read back
  // before the next part runs.
  testing::internal::CaptureStdout();
  EXPECT_EQ(StartWith(Range(Resource("a1") + Resource("b1"))), S_OK);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Unable to create Search object for driver ( Drv.A ) \n"), std::string::npos) << log;
  // The failed driver leaves no empty entry behind, so b1 is the first and only one.
  EXPECT_EQ(EntryNames(), std::vector<std::string>{"Drv.B/b1"});
  // Put back so that the next part fails only where it is meant to.
  driverWide.fail = false;

  // An object whose Start fails ends Start; the ones made stay.
  world.settings["b1#1"].startAnswer = E_UNEXPECTED;
  // b1 is opened anew here, so its object is called "b1#1" once more and picks up the failing
  // setting.
  EXPECT_EQ(StartWith(Range(Resource("a1") + Resource("b1") + Resource("b2"))), E_FAIL);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"Drv.A/", "Drv.B/b1", "Drv.B/b2"}));
  // b2#1 exists but was never called, not even for SetQuery: all objects are made first, and only
  // then do they get the query and start one after the other.
  EXPECT_TRUE(world.Find("b2#1")->calls.empty());

  // A librarian that fails to name a driver fails Start.
  librarian.failDriverId = true;
  EXPECT_EQ(StartWith(Range(Resource("a1"))), E_FAIL);
}

TEST_F(SearchAgentTest, ControlReachesEveryObjectAndAFailureForgetsThem) {
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1") + Resource("b2"))), S_OK);
  // Drops the SetQuery and Start calls so that the lists below hold only what Pause and Continue
  // cause.
  world.calls.clear();
  EXPECT_EQ(agent->Pause(), S_OK);
  EXPECT_EQ(agent->Continue(), S_OK);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"A#1.Pause", "b1#1.Pause", "b2#1.Pause", "A#1.Continue",
                                                   "b1#1.Continue", "b2#1.Continue"}));
  world.calls.clear();
  // The first object is the one that fails, which shows that the loop does not end at a failure.
  world.Find("A#1")->stopAnswer = E_UNEXPECTED;
  EXPECT_EQ(agent->Stop(), E_FAIL);
  // Every object was asked although the first failed; then all were let go.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"A#1.Stop", "b1#1.Stop", "b2#1.Stop", "A#1.Stop", "b1#1.Stop",
                                                   "b2#1.Stop"}));
  EXPECT_TRUE(agent->Entries().empty());
  // Possible only because the records outlive their objects.
  for (const auto& record : world.made) EXPECT_TRUE(record->deleted) << record->name;
  EXPECT_EQ(State(), SearchAgent::kAgentReset);
  // With no object left there is nothing that could fail, so a second Stop succeeds.
  EXPECT_EQ(agent->Stop(), S_OK);
}

TEST_F(SearchAgentTest, CountsAddARunPerNewResults) {
  world.settings["A#1"].results = 3;
  world.settings["A#1"].hits = 30;
  world.settings["b1#1"].results = 2;
  world.settings["b1#1"].hits = 4;
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1"))), S_OK);
  std::uint32_t results = 0;
  std::uint32_t hits = 0;
  // Totals are summed over the objects: 3 + 2 results and 30 + 4 hits. The call also notes which
  // object the new results came from, and the windows further down depend on that.
  ASSERT_EQ(agent->GetCounts(&results, &hits), S_OK);
  EXPECT_EQ(results, 5u);
  EXPECT_EQ(hits, 34u);
  // Both objects grow by two. Results already numbered keep their place, and the new ones go
  // behind them: 5 and 6 belong to A, 7 and 8 to b1.
  world.Find("A#1")->results = 5;
  world.Find("b1#1")->results = 4;
  ASSERT_EQ(agent->GetCounts(&results, &hits), S_OK);
  EXPECT_EQ(results, 9u);
  std::vector<std::vector<std::uint32_t>> segments;
  // Each segment is an exclusive end, the object and that object's first local index. {7, 0, 3}
  // covers results 5 and 6, which are 3 and 4 in A's own numbering. The leading entry with end 0
  // belongs to no object and gives the first real run its start.
  for (const SearchAgent::ResultSegment& s : agent->Segments()) segments.push_back({s.end, s.searchIndex, s.localStart});
  EXPECT_EQ(segments, (std::vector<std::vector<std::uint32_t>>{
                          {0, SearchAgent::kNoSearchIndex, 0}, {3, 0, 0}, {5, 1, 0}, {7, 0, 3}, {9, 1, 2}}));

  // A window across four runs becomes four copies, each in its object's
  // own numbering.
  XmlDom::XmlDocument results2 = Parse("<qel-search-results><results><result index='2-7' article=''/></results>"
                                       "</qel-search-results>");
  // Result 2 is A's 2, results 3-4 are b1's 0-1, 5-6 are A's 3-4 and 7 is b1's 2. The object for a
  // whole driver is addressed by "driver-index", the one for a single resource by its name and
  // "resource-index".
  XmlDom::XmlElement root = results2.GetDocumentElement();
  ASSERT_EQ(agent->GetResults(&root), S_OK);
  EXPECT_EQ(Xml(root),
            "<qel-search-results><results>"
            "<result index=\"2-7\" article=\"\" driver-index=\"2\"/>"
            "<result index=\"2-7\" article=\"\" resource=\"b1\" resource-index=\"0-1\"/>"
            "<result index=\"2-7\" article=\"\" driver-index=\"3-4\"/>"
            "<result index=\"2-7\" article=\"\" resource=\"b1\" resource-index=\"2\"/>"
            "</results></qel-search-results>");
  // Asked once although two of the copies belong to it, because the whole template is passed over
  // in a single call.
  EXPECT_EQ(world.Find("A#1")->resultsAsked, 1);
  EXPECT_EQ(world.Find("b1#1")->resultsAsked, 1);

  std::uint32_t one = 0;
  // The script form returns each total by itself and must agree with GetCounts.
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetResultCount(&one), S_OK);
  EXPECT_EQ(one, 9u);
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetHitCount(&one), S_OK);
  EXPECT_EQ(one, 34u);
  EXPECT_EQ(agent->GetCounts(nullptr, &hits), E_FAIL);
}

// Windows of "index" over one object of ten results, and who is asked.
TEST_F(SearchAgentTest, ResultWindows) {
  world.settings["A#1"].results = 10;
  // With no results b1 gets no share of the numbering, so the agent's index and A's own index are
  // the same in every case below.
  world.settings["b1#1"].results = 0;
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1"))), S_OK);
  struct Case {
    const char* request;
    // The children expected in "results" afterwards; empty when the request is removed.
    const char* copies;
    // Shows whether an object that owns nothing in the window is left alone (0) or asked as well
    // (1).
    int askedOfB;
  };
  // With ten results an open or oversized end is cut to 9, a reversed window keeps its first
  // index, and an index of 10 matches nothing. Text that is no number reads as 0. Only a "result"
  // with an index narrows down who is asked; without an index, or with another tag, b1 is asked
  // too.
  const std::vector<Case> cases = {
      {"<result index='3'/>", "<result index=\"3\" driver-index=\"3\"/>", 0},
      {"<result index='3-'/>", "<result index=\"3-\" driver-index=\"3-9\"/>", 0},
      {"<result index='3-5'/>", "<result index=\"3-5\" driver-index=\"3-5\"/>", 0},
      {"<result index='5-3'/>", "<result index=\"5-3\" driver-index=\"5\"/>", 0},
      {"<result index='8-99999999999999999999'/>",
       "<result index=\"8-99999999999999999999\" driver-index=\"8-9\"/>", 0},
      {"<result index='10'/>", "", 0},
      {"<result index='x7'/>", "<result index=\"x7\" driver-index=\"0\"/>", 0},
      {"<result/>", "<result driver-index=\"0-9\"/>", 1},
      {"<term index='0-9'/>", "<term index=\"0-9\" driver-index=\"0-9\"/>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // The fixture is shared by all cases, so the counter has to start from 0 each time.
    world.Find("b1#1")->resultsAsked = 0;
    XmlDom::XmlDocument document =
        Parse(std::string("<qel-search-results><results>") + c.request + "</results></qel-search-results>");
    XmlDom::XmlElement root = document.GetDocumentElement();
    ASSERT_EQ(agent->GetResults(&root), S_OK);
    const std::string copies = c.copies;
    EXPECT_EQ(Xml(root), copies.empty() ? "<qel-search-results><results/></qel-search-results>"
                                        : "<qel-search-results><results>" + copies + "</results></qel-search-results>");
    EXPECT_EQ(world.Find("b1#1")->resultsAsked, c.askedOfB);
  }
  // Counts asked for: every object fills them.
  XmlDom::XmlDocument counted = Parse("<qel-search-results><results count='7' total-count-exact='no'/>"
                                      "</qel-search-results>");
  XmlDom::XmlElement root = counted.GetDocumentElement();
  // Counts belong to no single window, so here b1 is expected to be asked although it has no
  // results.
  world.Find("b1#1")->resultsAsked = 0;
  ASSERT_EQ(agent->GetResults(&root), S_OK);
  EXPECT_EQ(world.Find("b1#1")->resultsAsked, 1);
  // The doubles each write their own total over the last one: A puts in 10, then b1, asked after
  // it, puts in 0. The doubles do not touch "total-count-exact", so the "yes" comes from the
  // agent.
  EXPECT_EQ(Xml(root), "<qel-search-results><results count=\"0\" total-count-exact=\"yes\"/></qel-search-results>");

  XmlDom::XmlDocument wrong = Parse("<qel-search-query/>");
  XmlDom::XmlElement wrongRoot = wrong.GetDocumentElement();
  // As with SetQuery, the root tag is checked; unlike there, null is refused too.
  EXPECT_EQ(agent->GetResults(&wrongRoot), E_FAIL);
  EXPECT_EQ(agent->GetResults(nullptr), E_FAIL);
}

TEST_F(SearchAgentTest, NoResultsRemovesWindowsAndAsksEveryObject) {
  // No settings are given, so both objects report 0 results and no window can match, with an index
  // or without.
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1"))), S_OK);
  XmlDom::XmlDocument document = Parse("<qel-search-results><results><result/><result index='0'/></results>"
                                       "</qel-search-results>");
  XmlDom::XmlElement root = document.GetDocumentElement();
  ASSERT_EQ(agent->GetResults(&root), S_OK);
  EXPECT_EQ(Xml(root), "<qel-search-results><results/></qel-search-results>");
  EXPECT_EQ(world.Find("A#1")->resultsAsked, 1);
  EXPECT_EQ(world.Find("b1#1")->resultsAsked, 1);
}

TEST_F(SearchAgentTest, ScriptGetResultsFillsACopy) {
  // Set before Start, because the object takes its settings over when it is made.
  world.settings["A#1"].results = 4;
  ASSERT_EQ(StartWith(Range(Resource("a1"))), S_OK);
  XmlDom::XmlDocument document = Parse("<qel-search-results><results><result index='1-2'/></results>"
                                       "</qel-search-results>");
  XmlDom::XmlElement root = document.GetDocumentElement();
  XmlDom::XmlElement* filled = nullptr;
  ASSERT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetResults(&root, 0, &filled), S_OK);
  ASSERT_NE(filled, nullptr);
  // The filled copy belongs to the caller, and this holder frees it.
  const std::unique_ptr<XmlDom::XmlElement> held(filled);
  EXPECT_EQ(Xml(*filled), "<qel-search-results><results><result index=\"1-2\" driver-index=\"1-2\"/></results>"
                          "</qel-search-results>");
  // The caller's own template must be unchanged: the window attribute appears only in the copy.
  EXPECT_EQ(Xml(root), "<qel-search-results><results><result index=\"1-2\"/></results></qel-search-results>");
  XmlDom::XmlDocument wrong = Parse("<other/>");
  XmlDom::XmlElement wrongRoot = wrong.GetDocumentElement();
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetResults(&wrongRoot, 0, &filled), E_FAIL);
  // `filled` still held the earlier pointer, so null here shows that a failed call clears it.
  EXPECT_EQ(filled, nullptr);
}

TEST_F(SearchAgentTest, ResourceCountsThroughTheObjectOrThroughATemplate) {
  world.settings["b1#1"].results = 4;
  world.settings["b1#1"].hits = 9;
  world.settings["b2#1"].results = 3;
  world.settings["b2#1"].hits = 5;
  // Makes b2 refuse the direct question, so the agent has to read its counts from a results
  // template instead.
  world.settings["b2#1"].exAnswer = E_NOTIMPL;
  ASSERT_EQ(StartWith(Range(Resource("b1") + Resource("b2"))), S_OK);
  // 99 is no expected total, so a value that was never written cannot pass for a right one.
  std::uint32_t results = 99;
  std::uint32_t hits = 99;
  ASSERT_EQ(agent->GetResourceCounts(u"b1", &results, &hits), S_OK);
  EXPECT_EQ(results, 4u);
  EXPECT_EQ(hits, 9u);
  ASSERT_EQ(agent->GetResourceCounts(u"b2", &results, &hits), S_OK);
  EXPECT_EQ(results, 3u);
  EXPECT_EQ(hits, 5u);
  // Proof of the detour: the totals came through GetResults, asked exactly once.
  EXPECT_EQ(world.Find("b2#1")->resultsAsked, 1);
  // A resource that no object serves is no error; it simply has zero results and hits.
  ASSERT_EQ(agent->GetResourceCounts(u"elsewhere", &results, &hits), S_OK);
  EXPECT_EQ(results, 0u);
  EXPECT_EQ(hits, 0u);
  EXPECT_EQ(agent->GetResourceCounts(u"", &results, &hits), E_FAIL);
  // Only E_NOTIMPL leads to the template. Any other failure of the object makes the whole call
  // fail.
  world.Find("b1#1")->exAnswer = E_UNEXPECTED;
  EXPECT_EQ(agent->GetResourceCounts(u"b1", &results, &hits), E_FAIL);

  std::uint32_t one = 0;
  // b2 still refuses the direct question, so both single-value forms are tested through the
  // template as well.
  EXPECT_EQ(agent->GetResourceHitCount(u"b2", &one), S_OK);
  EXPECT_EQ(one, 5u);
  EXPECT_EQ(agent->GetResourceResultCount(u"b2", &one), S_OK);
  EXPECT_EQ(one, 3u);
}

TEST_F(SearchAgentTest, ResultDataThroughTheObject) {
  world.settings["b1#1"].results = 4;
  ASSERT_EQ(StartWith(Range(Resource("b1"))), S_OK);
  const char16_t* names[] = {u"article", u"score"};
  // Two rows of two names, laid out row by row: slot 0 is row 0, name 0, and slot 3 is row 1, name
  // 1. With a first index of 1 these read "ex1.0" and "ex2.1".
  WideStrListHolder values(4);
  ASSERT_EQ(agent->GetResultData(u"b1", 2, names, 1, 2, &values[0], 0), S_OK);
  EXPECT_EQ(Utf8(values[0]), "ex1.0");
  EXPECT_EQ(Utf8(values[3]), "ex2.1");
  // Here a count of 0 is an error, whereas the script form further down accepts it.
  EXPECT_EQ(agent->GetResultData(u"b1", 2, names, 1, 0, &values[0], 0), E_FAIL);
  EXPECT_EQ(agent->GetResultData(u"", 2, names, 1, 1, &values[0], 0), E_FAIL);
  EXPECT_EQ(agent->GetResultData(u"b1", 2, nullptr, 1, 1, &values[0], 0), E_FAIL);
  // An unknown resource is a success, in line with GetResourceCounts.
  EXPECT_EQ(agent->GetResultData(u"nowhere", 2, names, 1, 1, &values[0], 0), S_OK);
}

TEST_F(SearchAgentTest, ResultDataThroughTheAgentsTemplate) {
  world.settings["b1#1"].results = 4;
  // The object refuses GetResultData, so the agent builds a template, has it filled and takes the
  // texts out of the rows.
  world.settings["b1#1"].exAnswer = E_NOTIMPL;
  ASSERT_EQ(StartWith(Range(Resource("b1"))), S_OK);
  // Covers a plain attribute, child elements, names with a part after the colon, a count, and a
  // name that the agent does not know.
  const char16_t* names[] = {u"article", u"title", u"hits:q", u"reference:bible", u"hit-count", u"unknown"};
  constexpr std::uint32_t kNames = 6;
  // Two rows of six names, so the second row begins at slot 6.
  WideStrListHolder values(2 * kNames);
  ASSERT_EQ(agent->GetResultData(u"b1", kNames, names, 1, 2, &values[0], 0), S_OK);
  EXPECT_EQ(Utf8(values[0]), "a1");
  // The language is escaped as the attribute value it becomes.
  EXPECT_EQ(Utf8(values[1]), "<span xml:lang='en&#39; onload=&#39;x'><b>T1</b></span>");
  // The two positions of the row at index 1, joined by a tab.
  EXPECT_EQ(Utf8(values[2]), "1:0\t1:1");
  EXPECT_EQ(Utf8(values[3]), "r1");
  // The double reports index + 1, so the row at index 1 gives 2.
  EXPECT_EQ(Utf8(values[4]), "2");
  // An unknown name leaves its slot null and does not spoil the rest of the row.
  EXPECT_EQ(values[5], nullptr);
  EXPECT_EQ(Utf8(values[kNames]), "a2");
  // A window past the resource's results is refused.
  WideStrListHolder more(2 * kNames);
  // Rows 3 and 4 are asked for but the resource has only 0 to 3. The window is refused as a whole,
  // not cut.
  EXPECT_EQ(agent->GetResultData(u"b1", kNames, names, 3, 2, &more[0], 0), E_FAIL);
}

// Uses EXPECT because ASSERT can only be used in functions that return void.
std::vector<std::string> Items(DIQelStrings* list) {
  std::vector<std::string> items;
  std::uint32_t count = 0;
  EXPECT_EQ(list->Count(&count), S_OK);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A new holder for each turn, so each text is released before the next one is fetched.
    WideStrArrayHolder text;
    EXPECT_EQ(list->Item(i, text.receive()), S_OK);
    items.push_back(Utf8(text.get()));
  }
  return items;
}

// Makes a real string list of the program, not a double. The caller owns it and has to keep it for
// as long as the agent reads from it.
std::unique_ptr<IUnknown> StringList(const std::vector<const char16_t*>& texts) {
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), "Utility.QelStrings"));
  InterfaceCast<IQelStrings>(made.get())->SetStrings(0, 0, static_cast<std::uint32_t>(texts.size()), texts.data());
  return made;
}

TEST_F(SearchAgentTest, ScriptListsOfResourcesAndData) {
  world.settings["b2#1"].results = 3;
  ASSERT_EQ(StartWith(Range(Resource("b2") + Resource("b1") + Resource("a3"))), S_OK);
  DIQelSearchAgent2* script = agent;
  DIQelStrings* resources = nullptr;
  ASSERT_EQ(script->GetResultResources(&resources), S_OK);
  const std::unique_ptr<IUnknown> heldResources(resources);
  // Sorted by identifier, not in the order of the query, which named b2 first.
  EXPECT_EQ(Items(resources), (std::vector<std::string>{"a3", "b1", "b2"}));

  const std::unique_ptr<IUnknown> names = StringList({u"article", u"score"});
  struct Case {
    const char* name;
    const char16_t* resource;
    std::int32_t first;
    std::int32_t count;
    HRESULT answer;
    std::vector<std::string> items;
    // True when no list is handed out at all, which is not the same as an empty list.
    bool none;
  };
  // b2 has rows 0 to 2 and two names are asked for, so a window from 1 to the end gives rows 1 and
  // 2, four texts. A count of 50 from row 2 is cut to one row. For b1, without results, 0 is the
  // only first index accepted, and it yields an empty list.
  const std::vector<Case> cases = {
      {"a window", u"b2", 1, 1, S_OK, {"ex1.0", "ex1.1"}, false},
      {"a negative count reads to the end", u"b2", 1, -1, S_OK, {"ex1.0", "ex1.1", "ex2.0", "ex2.1"}, false},
      {"a count past the end is cut", u"b2", 2, 50, S_OK, {"ex2.0", "ex2.1"}, false},
      {"a first index past the results", u"b2", 3, 1, E_FAIL, {}, true},
      {"a negative first index", u"b2", -1, 1, E_FAIL, {}, true},
      {"a count of 0 hands out nothing", u"b2", 0, 0, S_OK, {}, true},
      {"no results: an empty list", u"b1", 0, 5, S_OK, {}, false},
      {"no results: only from 0", u"b1", 1, 5, E_FAIL, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts out non-null so that the cases without a list show that the pointer is cleared, also
    // when the call fails.
    DIQelStrings* values = reinterpret_cast<DIQelStrings*>(&world);
    EXPECT_EQ(script->GetResultData(c.resource, names.get(), c.first, c.count, 0, &values), c.answer);
    // Takes over the list, and holds nothing when the pointer came back null.
    const std::unique_ptr<IUnknown> held(values);
    if (c.none) {
      EXPECT_EQ(values, nullptr);
      continue;
    }
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(Items(values), c.items);
  }
  DIQelStrings* values = nullptr;
  // A missing list of names and a missing out pointer are both refused.
  EXPECT_EQ(script->GetResultData(u"b2", nullptr, 0, 1, 0, &values), E_FAIL);
  EXPECT_EQ(script->GetResultData(u"b2", names.get(), 0, 1, 0, nullptr), E_FAIL);
}

TEST_F(SearchAgentTest, LibrarianThroughBothForms) {
  IUnknown* out = reinterpret_cast<IUnknown*>(&world);
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetLibrarian(&out), S_OK);
  EXPECT_EQ(out, reinterpret_cast<IUnknown*>(&world)) << "no librarian: the out pointer stays";
  ASSERT_EQ(agent->SetLibrarian(static_cast<IQelLibrarian*>(&librarian)), S_OK);
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetLibrarian(&out), S_OK);
  // Compared as void pointers because the librarian has several bases at different addresses: the
  // script form must hand out the DIQelLibrarian one.
  EXPECT_EQ(static_cast<void*>(out), static_cast<void*>(static_cast<DIQelLibrarian*>(&librarian)));
  void* asked = nullptr;
  EXPECT_EQ(agent->GetLibrarian(IID_IQelLibrarianResourceInfo, &asked), S_OK);
  EXPECT_EQ(asked, static_cast<void*>(static_cast<IQelLibrarianResourceInfo*>(&librarian)));
  EXPECT_EQ(agent->GetLibrarian(IID_IQelLibrarian, nullptr), E_FAIL);
  PlainDouble notALibrarian;
  // An object without the librarian interface is refused; null, as used in the filter test, is
  // accepted.
  EXPECT_EQ(agent->SetLibrarian(&notALibrarian), E_FAIL);
  IUnknown* parent = reinterpret_cast<IUnknown*>(&world);
  EXPECT_EQ(static_cast<DIQelSearchAgent*>(agent)->GetApplication(&parent), S_OK);
  // Unlike the missing librarian above, a missing application is written out as null.
  EXPECT_EQ(parent, nullptr);
}

TEST_F(SearchAgentTest, ANewStartForgetsTheObjectsOfTheLast) {
  ASSERT_EQ(StartWith(Range(Resource("a1") + Resource("b1"))), S_OK);
  ASSERT_EQ(agent->Start(), S_OK);
  // Both starts together: A#1 and b1#1, then A#2 and another b1#1. The test goes by position
  // because Find would return the older object of that name.
  ASSERT_EQ(world.made.size(), 4u);
  EXPECT_TRUE(world.made[0]->deleted);
  // The old object is told to stop before it is deleted, even though nobody called Stop on the
  // agent.
  EXPECT_EQ(world.made[0]->calls.back(), "Stop");
  EXPECT_FALSE(world.made[2]->deleted);
  // Destroying the agent must also delete the objects of the running search; the record in `made`
  // is still there to show it.
  agentObject.reset();
  EXPECT_TRUE(world.made[3]->deleted);
}

}  // namespace
