// The cross-reference search of a page's resource over a search agent that
// records what it is given: the query document for each kind of reference
// and option, the run loop's turn before the results are read, the results
// read back, and a resource ID that would break a query spliced as text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/resource_engine.h"
#include "bridge/resource_text_ranges.h"
#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "platform/fake_event_loop.h"
#include "platform/user_defaults.h"
#include "support/captured_log.h"
#include "support/temp_home.h"

namespace {

using namespace std::chrono_literals;

// Results reach the agent as its notifications do: on the loop, a moment
// after the synchronous search returned.
class RecordingAgent final : public searchui::SearchAgent {
 public:
  // Keeps only a reference, so the loop has to outlive the agent; the fixture declares its loop
  // before the windows that hold the agent.
  explicit RecordingAgent(platform::EventLoop& loop) : loop_(loop) {}

  std::int64_t totalResultCount() const override { return 0; }
  XmlDom::XmlElement results(const XmlDom::XmlElement&) override { return {}; }
  std::string getTermColor(const std::string&) override { return "#000000"; }

  // Stores the serialized text rather than the element, so the tests can compare whole documents
  // as strings.
  void setQuery(const XmlDom::XmlElement& query) override { queries.push_back(query.GetXml().chars()); }
  // Returns before anything is delivered: the callback that sets the flag is due 50ms later on the
  // loop. It captures this, so the agent must still exist when the loop runs it.
  void runSynchronousSearch() override {
    ++runs;
    loop_.after(50ms, [this] { delivered = true; });
  }
  // Answers 0 until the delivery has run, so a caller that reads the count straight after the
  // search finds nothing even when results are set.
  std::int32_t getResourceResultCount(const std::string& resourceID) override {
    countsAsked.push_back(resourceID);
    return delivered ? static_cast<std::int32_t>(found.size()) : 0;
  }
  // Records the request as one line: ID, first name, number of names, start and count. The list
  // comes back whole, whatever start and count say, and an empty list of names would throw at
  // names.at(0).
  std::vector<std::string> getResultData(const std::string& resourceID, const std::vector<std::string>& names,
                                         std::int32_t start, std::int32_t count) override {
    dataAsked.push_back(resourceID + " " + names.at(0) + " " + std::to_string(names.size()) + " " +
                        std::to_string(start) + " " + std::to_string(count));
    return found;
  }

  std::vector<std::string> queries;
  int runs = 0;
  // Stays true once set, so a second search on the same agent would see its results without
  // waiting.
  bool delivered = false;
  std::vector<std::string> countsAsked;
  std::vector<std::string> dataAsked;
  std::vector<std::string> found;

 private:
  platform::EventLoop& loop_;
};

class RecordingWindows final : public searchui::SearchWindows {
 public:
  // Hands out the same agent for each request, which lets a test set its results beforehand and
  // read its records afterwards. The delegate is only noted.
  std::shared_ptr<searchui::SearchAgent> makeSearchAgent(searchui::SearchAgentDelegate* delegate) override {
    delegates.push_back(delegate);
    return agent;
  }
  std::shared_ptr<RecordingAgent> agent;
  std::vector<searchui::SearchAgentDelegate*> delegates;
};

// Members are destroyed in reverse order, so the declaration order matters: both registrations go
// before the objects they refer to, and the loop goes last but for the home.
class CrossReferences : public ::testing::Test {
 protected:
  // Builds new ranges and a new engine for each call, so calls share only what the fixture holds,
  // above all the agent.
  std::vector<std::string> Find(const std::string& resourceID, const std::string& reference,
                                const std::string& options) {
    bridge::VResourceTextRanges ranges({}, std::make_shared<bridge::ResourceEngine>(resourceID));
    return ranges.findCrossReferenceRanges(reference, options);
  }

  vestamar::test::TempHome home_;
  platform::FakeEventLoop loop_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  bridge::ApplicationNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ = bridge::VApplication::create(loop_, defaults_, neighbours_);
  frontend::Registration<bridge::Application> applicationRegistered_{*application_};
  RecordingWindows windows_;
  frontend::Registration<searchui::SearchWindows> windowsRegistered_{windows_};
  vestamar::test::CapturedLog log_{1, vestamar::test::CapturedLog::StandardError::kSwallow};

  void SetUp() override { windows_.agent = std::make_shared<RecordingAgent>(loop_); }
};

// The tail common to the expected queries. It names the resource, so it fits only searches made
// for SAMPLE:KJV.
constexpr const char* kRange = "<range><resource resource-id=\"SAMPLE:KJV\"/></range></qel-search-query>";

TEST_F(CrossReferences, EachKindOfReferenceAndOptionMakesItsQuery) {
  const struct {
    const char* reference;
    const char* options;
    // Holds just the part between the query tags. A reference splits at its first dot, so
    // topic.a.b gives the term a.b, and the empty language in topic+.grace gives no xml:lang.
    // Options are name=value pairs joined by a bar: match and similar become attributes, field
    // becomes a constraint, and other leaves no trace.
    std::string query;
  } cases[] = {
      // A text term: its language from after "+", spaces to "_", "_" and
      // "\" escaped.
      {"text+he.\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", "",
       "<term id=\"auto1\" xml:lang=\"he\">\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D_\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D</term>"},
      {"text.one_two\\three four", "", "<term id=\"auto1\">one\\_two\\\\three_four</term>"},
      {"topic+.grace", "", "<term id=\"auto1\">grace</term>"},
      {"topic.a.b", "", "<term id=\"auto1\">a.b</term>"},
      // Anything else is a reference, whole and unescaped.
      {"bible.64.3.16", "", "<term id=\"auto1\" type=\"reference\">bible.64.3.16</term>"},
      {"strongs+g.25", "", "<term id=\"auto1\" type=\"reference\">strongs+g.25</term>"},
      {"bible.64.3.16", "match=exact|similar=yes",
       "<term id=\"auto1\" type=\"reference\" match=\"exact\" similar=\"yes\">bible.64.3.16</term>"},
      {"text.love", "field=jesus",
       "<term id=\"auto1\">love</term><constraints><field term=\"auto1\" name=\"jesus\"/></constraints>"},
      {"text.love", "other=1", "<term id=\"auto1\">love</term>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    // The cases share one agent, so without clearing, the size check below would fail from the
    // second case on.
    windows_.agent->queries.clear();
    Find("SAMPLE:KJV", c.reference, c.options);
    ASSERT_EQ(windows_.agent->queries.size(), 1u);
    EXPECT_EQ(windows_.agent->queries[0],
              "<qel-search-query><query type=\"vestamar\">" + c.query + "</query>" + kRange);
  }
  // Unlike the queries, the delegates are not cleared between cases, so nine cases must leave nine
  // null pointers.
  EXPECT_EQ(windows_.delegates, std::vector<searchui::SearchAgentDelegate*>(std::size(cases), nullptr))
      << "agents without delegate";
}

TEST_F(CrossReferences, ATextOrTopicReferenceWithoutADotFailsItsCheck) {
  // Both have a plus sign but no dot, so there is no text after the language to search for.
  for (const char* reference : {"topic+x", "text+he"}) {
    SCOPED_TRACE(reference);
    try {
      Find("SAMPLE:KJV", reference, "");
      ADD_FAILURE() << "no failure";
    } catch (const platform::ScriptException& error) {
      EXPECT_STREQ(error.what(), "Invalid referenceString passed to VResourceTextRanges findCrossReferenceRanges");
    }
  }
  // The check comes before an agent is requested, so a rejected reference leaves no entry here.
  EXPECT_TRUE(windows_.delegates.empty()) << "no search for it";
}

TEST_F(CrossReferences, ResultsAreReadAfterTheLoopsTurn) {
  windows_.agent->found = {"HVR-AOL:5.0.0", "HVR-AOL:7.12.0"};
  const auto before = loop_.now();
  EXPECT_EQ(Find("SAMPLE:KJV", "bible.64.3.16", ""), windows_.agent->found);
  // The fake clock shows how long the call ran the loop: 100ms, which covers the delivery due at
  // 50ms. A wait shorter than that would read a count of 0.
  EXPECT_EQ(loop_.now() - before, 100ms);
  EXPECT_EQ(windows_.agent->runs, 1);
  EXPECT_EQ(windows_.agent->countsAsked, std::vector<std::string>{"SAMPLE:KJV"});
  // Reads as one name, article, from start 0 with count 2, the number the agent had just given.
  EXPECT_EQ(windows_.agent->dataAsked, std::vector<std::string>{"SAMPLE:KJV article 1 0 2"});
}

TEST_F(CrossReferences, NoResultsGiveAnEmptyList) {
  EXPECT_TRUE(Find("SAMPLE:KJV", "bible.64.3.16", "").empty());
  EXPECT_EQ(windows_.agent->countsAsked.size(), 1u);
  // A count of 0 ends the call before the data request.
  EXPECT_TRUE(windows_.agent->dataAsked.empty()) << "no data asked for";
}

// A resource ID comes from a library file: a quote or "<" in it stays an
// attribute value and adds no markup.
TEST_F(CrossReferences, AResourceIdWithMarkupStaysItsAttribute) {
  // Spliced in as text, this would close the attribute, add a second resource element and open an
  // x element.
  const std::string id = "EVIL:\"/><resource resource-id=\"SAMPLE:WEB\"/><x a=\"<";
  windows_.agent->found = {"HVR-AOL:1.0.0"};
  EXPECT_EQ(Find(id, "bible.1.1.1", ""), windows_.agent->found);
  ASSERT_EQ(windows_.agent->queries.size(), 1u);
  std::string xml = windows_.agent->queries[0];
  const XmlDom::XmlDocument parsed = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  // An unescaped < inside an attribute value is not well-formed XML, so parsing is already part of
  // the check.
  ASSERT_FALSE(parsed.IsNull()) << xml;
  const XmlDom::XmlNodeList resources = parsed.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("//resource"));
  ASSERT_EQ(resources.GetLength(), 1u) << xml;
  // Parsing undoes the escaping, so the attribute must read back as exactly the ID that went in.
  EXPECT_EQ(std::string(XmlDom::XmlElement(resources.GetItem(0)).GetAttribute("resource-id").chars()), id);
  EXPECT_EQ(parsed.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("//x")).GetLength(), 0u);
  // The agent is asked with the plain ID; escaping belongs to the query document alone.
  EXPECT_EQ(windows_.agent->countsAsked, std::vector<std::string>{id});
}

TEST(CrossReferencesWithoutAgents, AnswerAnEmptyListAndOneLogLine) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  // Overrides nothing, so a request for an agent gets the base class's answer.
  struct NoAgents final : searchui::SearchWindows {
  } windows;
  frontend::Registration<searchui::SearchWindows> registered(windows);
  bridge::VResourceTextRanges ranges({}, std::make_shared<bridge::ResourceEngine>("SAMPLE:KJV"));
  EXPECT_TRUE(ranges.findCrossReferenceRanges("bible.64.3.16", "").empty());
  const std::string text = log.text();
  EXPECT_NE(text.find("VResourceTextRanges has no search agent"), std::string::npos) << text;
  // First and last newline at the same position means there is no second one. The comparison would
  // also hold for a text without newlines, so it relies on the check above to show that something
  // was logged.
  EXPECT_EQ(text.find('\n'), text.rfind('\n')) << "one line: " << text;
}

}  // namespace
