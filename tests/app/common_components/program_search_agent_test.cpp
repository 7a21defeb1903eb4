// The program's search agents: pages get them from the application object,
// and they search the sample library through the program's own librarian.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "program_fixture.h"

namespace program_testing {
namespace {

// Two routes to a search agent are exercised: a script page creates one through Application and
// reads its idle state, then C++ obtains another from the registered SearchWindows. The second
// agent takes a query parsed from XML and searches synchronously, and the delegate stores one
// "resource count" string per report. The test reads those reports before it asks the agent itself
// for counts and articles.
class Counting final : public searchui::SearchAgentDelegate {
 public:
  void searchAgentResultsForResource(searchui::SearchAgent&, const std::string& resourceID, std::int32_t count,
                                     std::int32_t, std::int32_t) override {
    reported.push_back(resourceID + " " + std::to_string(count));
  }
  std::vector<std::string> reported;
};

TEST(ProgramSearchAgent, SearchesTheSampleKjvThroughTheProgramsLibrarian) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_TRUE(frontend::isRegistered<searchui::SearchWindows>());

  // A page's agent: new, idle, without a query.
  std::unique_ptr<platform::ScriptContext> page = program.page();
  const auto made = page->evaluate("var agent = Application.CreateSearchAgent(); [agent.Status, agent.Query === null, "
                                   "typeof agent.Start].join(',')",
                                   "agent.js");
  ASSERT_FALSE(made.failed()) << made.failure().message;
  EXPECT_EQ(made.value().asString(), "0,true,function");

  // Declared before the agent because the agent is given its address: locals go in reverse order,
  // so this reference to the agent is dropped first.
  Counting delegate;
  const std::shared_ptr<searchui::SearchAgent> agent =
      frontend::implementation<searchui::SearchWindows>().makeSearchAgent(&delegate);
  ASSERT_NE(agent, nullptr);
  const std::string xml =
      "<qel-search-query><options><document-level name=\"verse\"/></options><query type=\"vestamar\"><term "
      "match=\"full\">world</term></query><range><resource resource-id=\"SAMPLE:KJV\"/></range></qel-search-query>";
  const XmlDom::XmlDocument query = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  agent->setQuery(query.GetDocumentElement());
  agent->runSynchronousSearch();
  // The range names one resource, so one report is due. Stopping here keeps the result queries
  // below from running on a search that found no resource.
  ASSERT_EQ(delegate.reported.size(), 1u) << "the librarian did not open SAMPLE:KJV";
  EXPECT_GT(agent->getResourceResultCount("SAMPLE:KJV"), 0);
  const std::vector<std::string> articles = agent->getResultData("SAMPLE:KJV", {"article"}, 0, 1);
  ASSERT_EQ(articles.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(articles[0].rfind("HVR-AOL:", 0), 0u) << articles[0];
}

}  // namespace
}  // namespace program_testing
