// The search agent over the KJV excerpt (or, in the scenario "real-kjv",
// the whole KJV) installed in the library: the background searcher opens it
// through the shared librarian, the agent hears its notifications through
// the main thread, and what it answers is checked against the importer's
// oracle, computed here. Also the conformance script
// tests/js/searchui/search_agent.js, run in process over the same library.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "core/com/progids.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/script/script_xml.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/real_kjv.h"
#include "library/systemcache/installed_resources.h"
#include "platform/fake_event_loop.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/script_context.h"
#include "refs/system/bible_reference_data.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchui/agent/search_agent.h"
#include "searchui/love_and_world_oracle.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query_document_builder.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"
#include "support/data_type_file_writer.h"
#include "support/english_default_locale.h"
#include "support/files.h"

namespace search_agent_kjv {
namespace {

namespace fs = std::filesystem;
using vestamar::kjvimport::kKjvResourceId;

// Converts with an explicit length, for the catalogue entry below, whose id and path are wide
// strings while the tests hold them as UTF-8.
std::u16string Wide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return std::u16string(wide.view());
}

// Hands out its list by value, so a caller works on a copy and an entry added later shows only in
// the next call.
class Catalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// State shared by the environment, which fills it once, and the tests, which read it. The OSIS
// text and the installed resource must come from the same source, since the oracle reads the first
// and the agent searches the second.
struct Library {
  Catalogue catalogue;
  std::string osis;
  // Stays empty unless the whole KJV was asked for and can't be had. When it is set, osis and the
  // catalogue are empty, so a test has to look here before it uses either.
  std::string skipReason;
  bridge::DataTypeManagerBridge dataTypes;
};

// Made on the first call and never deleted, so the catalogue address given to SystemCache and the
// data types registered by the tests stay valid to the end of the process.
Library& TheLibrary() {
  static Library* library = new Library;  // for the whole program
  return *library;
}

bool WholeKjvScenario() { return vestamar::test::CommonComponentsScenario() == "real-kjv"; }

// GoogleTest runs SetUp once before the first test and TearDown once after the last, so the costly
// import isn't repeated for each test.
class KjvAgentHome : public testing::Environment {
 public:
  void SetUp() override {
    Library& library = TheLibrary();
    const fs::path dataRoot = platform::Folders::dataRoot();
    fs::create_directories(dataRoot);
    vestamar::test::InstallShippedFeatureLists(dataRoot);
    // A fatal failure here leaves SetUp at once, and GoogleTest then runs none of the tests.
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    vestamar::test::DataTypeDefinition bible;
    // English is the one language given, for the metadata as for parsing and rendering;
    // CheckResults renders its expected references in "en" to match.
    bible.metadata = {{"", nullptr, {{"Bible", "en"}}, {{"Bible", "en", "", ""}}}};
    bible.parseRenderLanguages = {"en"};
    bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
    bible.compareProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare;
    vestamar::test::InstallDataTypeDefinition(dataRoot, "bible", bible);

    using namespace vestamar::kjvimport;
    BibleText text;
    if (WholeKjvScenario()) {
      library.skipReason = test::RealKjvExport().skipReason;
      // Leaves before a resource is written or a catalogue set. This is no failure: the tests find
      // the reason in skipReason and skip themselves.
      if (!library.skipReason.empty()) return;
      library.osis = test::RealKjvExport().osis;
      text = test::RealKjvVerses();
    } else {
      library.osis = test::Excerpt();
      text = ReadKjvVerses(library.osis);
    }
    const fs::path file = vestamar::test::CommonComponentsHome() / "resources" / "kjv.qelres";
    fs::create_directories(file.parent_path());
    vestamar::test::writeFile(file, WholeKjvScenario() ? test::RealKjvResource(ResourceVariant::kStock)
                                                       : MakeKjvResource(text, ResourceVariant::kStock));
    // The entry is added before the catalogue is handed over. SystemCache gets a bare pointer to
    // the library's own member, so ownership stays here.
    library.catalogue.resources.push_back(
        {Wide(kKjvResourceId), Wide(file.string()), u"King James Version", "2008-04-01T12:00:00Z", {}});
    SystemCache::SetInstalledResourceCatalogue(&library.catalogue);
  }
  // Takes the pointer back after the last test; this also runs when SetUp left early without
  // having set one.
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }

 private:
  // As a member it is built together with the environment, during static initialisation, and lasts
  // until GoogleTest deletes the environment, so it spans SetUp and the tests.
  vestamar::test::EnglishDefaultLocale english_;
};
// The variable exists so that its initialiser runs before main and registers the environment.
// GoogleTest owns the object from then on, so it must not be deleted here.
testing::Environment* const kKjvAgentHome = testing::AddGlobalTestEnvironment(new KjvAgentHome);

using Expected = vestamar::test::LoveAndWorldFound;

// Asks the oracle anew on each call, so a caller that needs several fields keeps the answer in a
// local. references and hits run in parallel: hits[i] belongs to references[i].
Expected FromOracle() { return vestamar::test::LoveAndWorldFromOracle(TheLibrary().osis); }

XmlDom::XmlDocument LoveAndWorld() {
  XmlDom::XmlDocument query = vestamar::test::LoveAndWorldQuery(kKjvResourceId);
  // EXPECT, because the ASSERT macros return without a value and can't stand in a function that
  // returns one. A null document is therefore still passed on to the caller.
  EXPECT_FALSE(query.IsNull());
  return query;
}

// Records what the agent reports. The fields have no lock, so the callbacks must arrive on the
// test's own thread, from a turn of the loop or from within a call to the agent.
class Delegate final : public searchui::SearchAgentDelegate {
 public:
  void searchAgentDidChangeStatus(searchui::SearchAgent&, std::int32_t status) override { statuses.push_back(status); }
  void searchAgentResultsForResource(searchui::SearchAgent&, const std::string& id, std::int32_t count, std::int32_t,
                                     std::int32_t) override {
    // Keyed by resource, so a second report replaces the first; reported.size() counts distinct
    // resources, not notifications.
    reported[id] = count;
  }
  void searchAgentComplete(searchui::SearchAgent&) override { ++completed; }

  std::vector<std::int32_t> statuses;
  std::map<std::string, std::int32_t> reported;
  // A count and not a flag, so that a completion reported twice fails the checks for exactly 1.
  int completed = 0;
};

class KjvSearchAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp before the main thread is set up, and the test body doesn't run.
    if (WholeKjvScenario() && !TheLibrary().skipReason.empty()) GTEST_SKIP() << TheLibrary().skipReason;
    platform::MainThread::setUp();
  }
  void TearDown() override {
    // TearDown runs even after a skip in SetUp, hence the question. The agents are locals of the
    // test bodies and so are already gone when the main thread shuts down.
    if (platform::MainThread::isSetUp()) platform::MainThread::shutDown();
  }

  // Turns the loop until the agent has completed, for at most a while.
  void RunUntilComplete(const Delegate& delegate) {
    // Measured in real time, because the fake loop's own clock moves only when it is advanced.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (delegate.completed == 0 && std::chrono::steady_clock::now() < limit) {
      // The sleep gives the worker thread real time, and the advance then delivers what it has
      // posted. Each turn takes at least 2 ms of real time for 10 ms of loop time, so five minutes
      // allow at most 150,000 turns.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      loop.advance(std::chrono::milliseconds(10));
    }
    // After a timeout the count is 0 and this fails. ASSERT leaves just this helper, so the
    // calling test still goes on to its own checks.
    ASSERT_EQ(delegate.completed, 1);
  }

  // The verses, hits and rendered references the agent's results document
  // gives, checked against the oracle.
  void CheckResults(searchui::VSearchAgent& agent) {
    const Expected expected = FromOracle();
    ASSERT_FALSE(expected.references.empty());
    ASSERT_EQ(agent.getResourceResultCount(kKjvResourceId), static_cast<std::int32_t>(expected.references.size()));
    // One result with one hit serves as the pattern. The checks below expect it back once for each
    // verse found, with one hit element for each position.
    const std::string templateXml = std::string("<qel-search-results><results resource=\"") + kKjvResourceId +
                                    "\" count=\"\"><result index=\"\" article=\"\"><title/><reference/>"
                                    "<hits hit-count=\"\"><hit pos=\"\" term-id=\"\"/></hits></result></results>"
                                    "</qel-search-results>";
    const XmlDom::XmlDocument templateDocument =
        XmlDom::ParseXmlBytes(templateXml.data(), static_cast<int>(templateXml.size()));
    const XmlDom::XmlElement filled = agent.results(templateDocument.GetDocumentElement());
    XmlDom::XmlNodeList results = filled.SelectNodes("results/result");
    // Must hold before the loop, which uses the same index for the result nodes and for the
    // oracle's lists.
    ASSERT_EQ(results.GetLength(), expected.references.size());
    const bridge::DataTypeManager& dataTypes = TheLibrary().dataTypes;
    for (unsigned i = 0; i < results.GetLength(); ++i) {
      const XmlDom::XmlElement result = results.GetItem(i);
      SCOPED_TRACE(expected.references[i]);
      // The agent gives the reference as rendered text, so the oracle's raw id goes through the
      // same data types first. Casting const away is defined here, since the library's object
      // isn't const itself.
      EXPECT_EQ(std::string(result.SelectSingleNode("reference").GetText().chars()),
                const_cast<bridge::DataTypeManager&>(dataTypes).render(expected.references[i], "en", "long"));
      // Gathered in a set to match the oracle's, so the order in which the agent lists the
      // positions doesn't matter.
      std::set<std::string> hits;
      XmlDom::XmlNodeList hitNodes = result.SelectNodes("hits/hit");
      for (unsigned h = 0; h < hitNodes.GetLength(); ++h) {
        hits.insert(XmlDom::XmlElement(hitNodes.GetItem(h)).GetAttribute("pos").chars());
      }
      EXPECT_EQ(hits, expected.hits[i]);
    }
    // The raw references and the articles of getResultData agree.
    const std::vector<std::string> data = agent.getResultData(kKjvResourceId, {"reference", "article"}, 0,
                                                              static_cast<std::int32_t>(results.GetLength()));
    // The rows come back flattened, one string per requested field. With two fields, result 0
    // fills data[0] and data[1], and result 1 has its reference in data[2] and its article in
    // data[3].
    ASSERT_EQ(data.size(), 2 * expected.references.size());
    for (std::size_t i = 0; i < expected.references.size(); ++i) {
      EXPECT_EQ(data[2 * i], expected.references[i]);
      EXPECT_EQ(data[2 * i + 1], XmlDom::XmlElement(results.GetItem(i)).GetAttribute("article").chars());
    }
  }

  // Being a fixture member, the loop outlives the agents made in the test bodies, which are given
  // a reference to it.
  platform::FakeEventLoop loop;
  // Registers the shared data types for the length of one test. The object belongs to TheLibrary
  // and outlives the registration.
  frontend::Registration<bridge::DataTypeManager> dataTypes{TheLibrary().dataTypes};
};

TEST_F(KjvSearchAgent, LoveAndWorldAtTheVerseLevel) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  Delegate delegate;
  auto agent = searchui::VSearchAgent::create(loop, &delegate);
  const XmlDom::XmlDocument query = LoveAndWorld();
  agent->setQuery(query.GetDocumentElement());
  agent->startSearch();
  RunUntilComplete(delegate);
  // The course of an undisturbed search. Status 3 is missing because it belongs to a pause, as the
  // pause test below shows.
  EXPECT_EQ(delegate.statuses, (std::vector<std::int32_t>{1, 2, 4}));
  EXPECT_EQ(delegate.reported.size(), 1u);
  CheckResults(*agent);
  // The John 3:16 the readers know.
  if (!WholeKjvScenario()) {
    EXPECT_EQ(FromOracle().references.front(), "bible.64.3.16");
  }
}

TEST_F(KjvSearchAgent, ASynchronousSearchGivesTheSameResults) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  Delegate delegate;
  auto agent = searchui::VSearchAgent::create(loop, &delegate);
  const XmlDom::XmlDocument query = LoveAndWorld();
  agent->setQuery(query.GetDocumentElement());
  agent->runSynchronousSearch();
  // Checked before the loop is turned: the resource's results must be reported by the time the
  // synchronous call returns. Completion is looked for only after the advance that follows.
  EXPECT_EQ(delegate.reported.size(), 1u);
  loop.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(delegate.completed, 1);
  CheckResults(*agent);
}

TEST_F(KjvSearchAgent, PauseContinueAndStopMidSearch) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  // The same resource three times: the pause holds the worker before the
  // next one.
  Delegate delegate;
  auto agent = searchui::VSearchAgent::create(loop, &delegate);
  std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>" +
                    searchui::TranslateAdvancedQueryText(std::string_view("love AND world"), "en") + "<range>";
  for (int i = 0; i < 3; ++i) xml += std::string("<resource resource-id=\"") + kKjvResourceId + "\"/>";
  xml += "</range></qel-search-query>";
  const XmlDom::XmlDocument query = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  agent->setQuery(query.GetDocumentElement());
  agent->startSearch();
  agent->pauseSearch();
  // Read without turning the loop, so the pause has to take effect within the call itself. The
  // same holds for continuing and stopping below.
  EXPECT_EQ(agent->status(), 3);
  loop.advance(std::chrono::milliseconds(50));
  // Turning the loop delivers whatever the worker had posted, and none of it may lift the pause.
  EXPECT_EQ(agent->status(), 3);
  agent->continueSearch();
  EXPECT_EQ(agent->status(), 2);
  agent->stopSearch();
  EXPECT_EQ(agent->status(), 4);
  // A stopped search still has to report its completion, exactly once, so the test waits for it as
  // for a finished one.
  RunUntilComplete(delegate);
  EXPECT_EQ(agent->status(), 4);
  // Starting gives 1 and 2, the pause 3, continuing 2 and stopping 4; a further 4 has come by the
  // time the search has completed.
  EXPECT_EQ(delegate.statuses, (std::vector<std::int32_t>{1, 2, 3, 2, 4, 4}));
}

// A plain TEST without the fixture, so it checks skipReason, sets up the main thread, registers
// the data types and shuts down by itself.
TEST(RealKjvSearchAgent, LoveAndWorldOverTheWholeKjv) {
  if (!WholeKjvScenario()) GTEST_SKIP() << "runs in the CTest entry of the whole KJV (scenario real-kjv)";
  if (!TheLibrary().skipReason.empty()) GTEST_SKIP() << TheLibrary().skipReason;
  platform::MainThread::setUp();
  platform::FakeEventLoop loop;
  frontend::Registration<bridge::DataTypeManager> dataTypes(TheLibrary().dataTypes);
  Delegate delegate;
  auto agent = searchui::VSearchAgent::create(loop, &delegate);
  const XmlDom::XmlDocument query = LoveAndWorld();
  agent->setQuery(query.GetDocumentElement());
  agent->startSearch();
  // The same turning of the loop as in RunUntilComplete, with twice the time for the larger text.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (delegate.completed == 0 && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    loop.advance(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(delegate.completed, 1);
  const Expected expected = FromOracle();
  EXPECT_EQ(agent->getResourceResultCount(kKjvResourceId), static_cast<std::int32_t>(expected.references.size()));
  const std::vector<std::string> data = agent->getResultData(kKjvResourceId, {"reference", "hits"}, 0,
                                                             static_cast<std::int32_t>(expected.references.size()));
  ASSERT_EQ(data.size(), 2 * expected.references.size());
  for (std::size_t i = 0; i < expected.references.size(); ++i) {
    EXPECT_EQ(data[2 * i], expected.references[i]);
    std::set<std::string> hits;
    std::size_t start = 0;
    const std::string& joined = data[2 * i + 1];
    // Splits the positions at tabs. For "12\t40", of size 5, the first turn takes "12" and sets
    // start to 3; the second finds no tab, takes "40" and sets start to 6, which ends the loop. An
    // empty string yields one empty entry, because start may equal the size.
    while (start <= joined.size()) {
      // find gives npos when no tab is left; min turns that into the end of the string, so the
      // last piece is taken whole and start can't overflow.
      const std::size_t tab = std::min(joined.find('\t', start), joined.size());
      hits.insert(joined.substr(start, tab - start));
      start = tab + 1;
    }
    EXPECT_EQ(hits, expected.hits[i]) << expected.references[i];
  }
  // The agent has to go before the main thread is shut down; left to the end of the scope, it
  // would be destroyed afterwards.
  agent.reset();
  platform::MainThread::shutDown();
}

// The conformance script as a page runs it, with a host that makes agents
// and turns the loop.
class ScriptHost final : public platform::ScriptHostObject {
 public:
  // Inside the initialisers "loop" means the parameter, not the member. That matters for windows,
  // which is declared first and so is built before the member reference is bound.
  explicit ScriptHost(platform::FakeEventLoop& loop) : windows(loop), loop(loop) {}
  // Defined further down, after kHostClass, because the class needs the method table and the
  // table's functions need the complete ScriptHost.
  const platform::ScriptClass& scriptClass() const override;

  searchui::VSearchWindows windows;
  platform::FakeEventLoop& loop;
};

// The cast is unchecked. It holds because these methods are reached through kHostClass, which
// ScriptHost alone returns as its class.
ScriptHost& HostOf(platform::ScriptHostObject& self) { return static_cast<ScriptHost&>(self); }

const platform::ScriptMethod kHostMethods[] = {
    {"CreateSearchAgent", 0,
     [](platform::ScriptHostObject& self, script::Arguments) {
       return platform::ScriptValue::hostObject(HostOf(self).windows.makeSearchAgent(nullptr)->scriptObject());
     }},
    {"NewDocument", 0,
     [](platform::ScriptHostObject&, script::Arguments) {
       return platform::ScriptValue::hostObject(std::make_shared<VXmlDocument>());
     }},
    {"NewStrings", 0,
     [](platform::ScriptHostObject&, script::Arguments) {
       return platform::ScriptValue::hostObject(std::make_shared<VStrings>());
     }},
    // Lets the searcher's worker and the loop run for a moment.
    {"Wait", 1,
     [](platform::ScriptHostObject& self, script::Arguments arguments) {
       // Real time for the worker is fixed at 2 ms, while the script's argument sets how many
       // milliseconds the fake loop advances: Wait(50) sleeps 2 ms and moves the loop by 50.
       std::this_thread::sleep_for(std::chrono::milliseconds(2));
       HostOf(self).loop.advance(std::chrono::milliseconds(script::IntegerArgument(arguments[0])));
       return platform::ScriptValue();
     }},
    {"Translate", 1,
     [](platform::ScriptHostObject&, script::Arguments arguments) {
       return platform::ScriptValue::string(
           searchui::TranslateAdvancedQueryText(std::string_view(script::OptionalText(arguments, 0)), "en"));
     }},
};
const platform::ScriptProperty kHostProperties[] = {
    {"ResourceID", [](platform::ScriptHostObject&) { return platform::ScriptValue::string(kKjvResourceId); }},
};
const platform::ScriptClass kHostClass{"Host", kHostMethods, kHostProperties};
const platform::ScriptClass& ScriptHost::scriptClass() const { return kHostClass; }

TEST_F(KjvSearchAgent, ConformanceScript) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  const fs::path folder = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js";
  vestamar::test::CapturedLog log(0);
  platform::ScriptContext context;
  // Set before either script is evaluated, so both can use Host from their first statement.
  context.setGlobal("Host", platform::ScriptValue::hostObject(std::make_shared<ScriptHost>(loop)));
  // Runs first and in the same context, so the globals it defines are there for the conformance
  // script. If it fails the test ends here, as the second script's errors would tell nothing.
  const auto prelude = context.evaluate(vestamar::test::readFileText(folder / "prelude.js"), "prelude.js");
  ASSERT_FALSE(prelude.failed()) << prelude.failure().message;
  const auto result =
      context.evaluate(vestamar::test::readFileText(folder / "searchui" / "search_agent.js"), "search_agent.js");
  EXPECT_FALSE(result.failed()) << result.failure().line << ": " << result.failure().message;
}

}  // namespace
}  // namespace search_agent_kjv

namespace search_agent_kjv {
namespace {

// A Bible search's document (every term held to the field "bible", the
// range as a reference) finds in the excerpt exactly the oracle's verses of
// the word inside the range.
TEST_F(KjvSearchAgent, BibleSearchDocumentsFindTheOraclesVersesInTheirRange) {
  if (WholeKjvScenario()) GTEST_SKIP() << "the excerpt's case";
  struct Case {
    const char* range;
    const char* prefix;  // of the oracle's verses in the range
  };
  // The prefixes end in a dot so that a whole number is matched: "bible.64.3" without it would
  // also accept an id such as bible.64.30.1. The first case spans the books 1 to 87 and takes
  // every verse of the oracle's.
  const Case cases[] = {{"bible.1-87", "bible."}, {"bible.64.3", "bible.64.3."}, {"bible.66", "bible.66."}};
  const std::set<std::string> all = vestamar::test::LoveFromOracle(TheLibrary().osis).verses;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    std::set<std::string> expected;
    // rfind with position 0 can match only at the start, which makes it a test for the prefix.
    for (const std::string& verse : all)
      if (verse.rfind(c.prefix, 0) == 0) expected.insert(verse);
    // Without a verse in the range, a search that finds nothing would pass.
    ASSERT_FALSE(expected.empty());
    searchui::SearchQueryOptions options;
    options.documentLevel = "verse";
    options.bibleRange = c.range;
    options.applyRangeToResult = true;
    options.termField = "bible";
    options.cleanTermText = false;
    const XmlDom::XmlElement query = searchui::BuildSearchQuery("love", {kKjvResourceId}, options);
    ASSERT_FALSE(query.IsNull());
    // A fresh delegate for each case: with completed still 1 from the last one, RunUntilComplete
    // would return before this search had finished. It is declared before the agent, which holds
    // its address, and so outlives it.
    Delegate delegate;
    auto agent = searchui::VSearchAgent::create(loop, &delegate);
    agent->setQuery(query);
    agent->startSearch();
    RunUntilComplete(delegate);
    const std::int32_t count = agent->getResourceResultCount(kKjvResourceId);
    const std::vector<std::string> data = agent->getResultData(kKjvResourceId, {"reference"}, 0, count);
    // Compared as sets, so the order of the results plays no part; a mismatch prints the query
    // that was built.
    EXPECT_EQ(std::set<std::string>(data.begin(), data.end()), expected) << query.GetXml().chars();
  }
}

}  // namespace
}  // namespace search_agent_kjv
