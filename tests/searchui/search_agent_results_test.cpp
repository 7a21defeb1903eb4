// The results documents and result data an agent answers from the fixed
// result sets (search_agent_fixture.h): A with four scored results, B with
// two unscored ones, both reported (A 4/5, B 2/2), and C reported with no
// results.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/script/script_lists.h"
#include "core/script/script_xml.h"
#include "search_agent_fixture.h"
#include "support/captured_log.h"

namespace search_agent_test {
namespace {

// The expectation reports text that does not parse but lets the caller go on with the null
// document: a gtest ASSERT returns without a value, so it cannot stand in a function that returns
// one.
XmlDom::XmlDocument Parse(const std::string& xml) {
  XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  EXPECT_FALSE(document.IsNull()) << xml;
  return document;
}

std::string Wrap(const std::string& inside) { return "<qel-search-results>" + inside + "</qel-search-results>"; }

class SearchAgentResults : public ::testing::Test, public AgentTest {
 protected:
  // The agent has to be started before C is posted, because the report goes out under the name of
  // its current search. C's count of 0 lists it without moving the totals of 6 results and 7 hits,
  // and the fixed engine holds no result set for it, which the failure rows below rely on. The
  // delegate's calls are taken last so that a test begins with none pending.
  void SetUp() override {
    agent = reportedAgent();
    PostResultChanged(agent->notificationName(), "VM:C", 0, 0);
    delegate.take();
  }

  // The document, or the text of the failure.
  std::string resultsOf(const std::string& templateXml) {
    const XmlDom::XmlDocument document = Parse(templateXml);
    try {
      // Copying into a std::string keeps the text past this statement, at whose end the
      // temporaries it was read from are gone.
      return std::string(agent->results(document.GetDocumentElement()).GetXml().chars());
    } catch (const platform::ScriptException& error) {
      // A failure becomes text with a prefix that no document can start with, so one expected
      // column serves both outcomes. Exceptions of other types are not caught here and fail the
      // test through gtest.
      return std::string("failed: ") + error.what();
    }
  }

  // Members of this class are destroyed before its AgentTest base, so this reference is dropped
  // while the base's loop and delegate still exist.
  std::shared_ptr<searchui::VSearchAgent> agent;
  vestamar::test::CapturedLog log{0};
};

// What a row gets depends on how far its resource has come. VM:Z was not reported, so its
// placeholder comes back untouched, children included. VM:C was reported with 0, so its counts can
// be filled in, but a result child needs a result set and fails. A placeholder with an empty
// resource is taken out and one element per reported resource is appended at the end, which is why
// the sibling named other comes first in the first row.
TEST_F(SearchAgentResults, TemplatesTable) {
  struct Case {
    const char* name;
    std::string templateXml;
    // Either the whole document or the failure text. In the hits row, the index written on a hit
    // is not a running number: both hits of result 1 carry 0, while the hit of result 2, which
    // lies in the next article, carries 1.
    std::string expected;
  };
  // Ranks run from the highest score down. The scores 10, 40, 20, 30 at indexes 0 to 3 give rank 0
  // to index 1 (40), rank 1 to index 3 (30), rank 2 to index 2 (20) and rank 3 to index 0 (10),
  // hence this order of articles.
  const std::string rank0 = R"(<result rank="0" article="HVR-AOL:1.100.0"/>)";
  const std::string rank1 = R"(<result rank="1" article="HVR-AOL:3.50.0"/>)";
  const std::string rank2 = R"(<result rank="2" article="HVR-AOL:2.0.0"/>)";
  const std::string rank3 = R"(<result rank="3" article="HVR-AOL:1.0.0"/>)";
  // A result child is a template repeated over a range and is dropped when the range selects
  // nothing. With four results, 0-9 is cut to ranks 0 to 3, 7 and the backward 3-1 select nothing,
  // and an empty value selects the lot. Text without digits reads as 0, so x-1 means 0-1, but a
  // second dash fails. Placeholder attributes are overwritten whatever they held, as the
  // total-count of x shows, while a score is left out altogether for the unscored VM:B.
  const Case cases[] = {
      {"the anonymous placeholder spreads per resource",
       Wrap(R"(<results resource="" count="" hit-count="" total-count="x"/><other/>)"),
       Wrap(R"(<other/><results resource="VM:A" count="4" hit-count="5" total-count="4"/>)"
            R"(<results resource="VM:B" count="2" hit-count="2" total-count="2"/>)"
            R"(<results resource="VM:C" count="0" hit-count="0" total-count="0"/>)")},
      {"ranks 0-9 over four results", Wrap(R"(<results resource="VM:A"><result rank="0-9" article=""/></results>)"),
       Wrap(R"(<results resource="VM:A">)" + rank0 + rank1 + rank2 + rank3 + "</results>")},
      {"rank 2 alone", Wrap(R"(<results resource="VM:A"><result rank="2" article=""/></results>)"),
       Wrap(R"(<results resource="VM:A">)" + rank2 + "</results>")},
      {"rank 7 past the end", Wrap(R"(<results resource="VM:A"><result rank="7" article=""/></results>)"),
       Wrap(R"(<results resource="VM:A"/>)")},
      {"an empty rank is all", Wrap(R"(<results resource="VM:A"><result rank="" article=""/></results>)"),
       Wrap(R"(<results resource="VM:A">)" + rank0 + rank1 + rank2 + rank3 + "</results>")},
      {"index 3-1 gives nothing", Wrap(R"(<results resource="VM:A" count=""><result index="3-1"/></results>)"),
       Wrap(R"(<results resource="VM:A" count="4"/>)")},
      {"index order and text without digits", Wrap(R"(<results resource="VM:A"><result index="x-1"/></results>)"),
       Wrap(R"(<results resource="VM:A"><result index="0"/><result index="1"/></results>)")},
      {"1-2-3 fails", Wrap(R"(<results resource="VM:A"><result index="1-2-3"/></results>)"),
       "failed: VSearchAgent range: Invalid range string: 1-2-3"},
      {"a resource that has not reported stays as given",
       Wrap(R"(<results resource="VM:Z" count=""><result index="" title=""/></results>)"),
       Wrap(R"(<results resource="VM:Z" count=""><result index="" title=""/></results>)")},
      {"terms placeholders lose their children", Wrap(R"(<terms resource="" count=""><term/><x>y</x></terms>)"),
       Wrap(R"(<terms resource="VM:A" count="4"/><terms resource="VM:B" count="2"/><terms resource="VM:C" count="0"/>)")},
      {"an empty score writes scores of scored resources only",
       Wrap(R"(<results resource="VM:A"><result index="0-1" score=""/></results>)"
            R"(<results resource="VM:B"><result index="" score=""/></results>)"),
       Wrap(R"(<results resource="VM:A"><result index="0" score="10"/><result index="1" score="40"/></results>)"
            R"(<results resource="VM:B"><result index="0"/><result index="1"/></results>)")},
      {"title without its tags, hits with positions and terms",
       Wrap(R"(<results resource="VM:A"><result index="0-2"><title/><hits hit-count=""><hit index="" pos="" )"
            R"(term-id=""/></hits></result></results>)"),
       Wrap(R"(<results resource="VM:A"><result index="0"><title xml:lang="en">Genesis</title><hits hit-count="1">)"
            R"(<hit index="0" pos="::OLA:4.5.0" term-id="t1"/></hits></result>)"
            R"(<result index="1"><title xml:lang="en">Result</title><hits hit-count="2">)"
            R"(<hit index="0" pos="::OLA:2.3.0" term-id="t1"/><hit index="0" pos="::OLA:10.4.0" term-id="t1 t2"/>)"
            R"(</hits></result><result index="2"><title xml:lang="en">Result</title><hits hit-count="1">)"
            R"(<hit index="1" pos="::OLA:7.2.1" term-id="t2"/></hits></result></results>)")},
      {"hits without a hit template", Wrap(R"(<results resource="VM:B"><result index="1"><hits/></result></results>)"),
       Wrap(R"(<results resource="VM:B"><result index="1"><hits/></result></results>)")},
      {"no reference where the resource does not open",
       Wrap(R"(<results resource="VM:B"><result index="0"><reference/></result></results>)"),
       Wrap(R"(<results resource="VM:B"><result index="0"/></results>)")},
      {"no resource attribute", Wrap("<results/>"),
       "failed: VSearchAgent results: Not ported: No results node in template"},
      {"a result in the anonymous placeholder", Wrap(R"(<results resource=""><result/></results>)"),
       "failed: VSearchAgent results: Not ported: result node in anonmymous results node in template"},
      {"two result templates", Wrap(R"(<results resource="VM:A"><result/><result/></results>)"),
       "failed: VSearchAgent results: Cannot currently handle more than one result node in template"},
      {"a score asked for by value", Wrap(R"(<results resource="VM:A"><result score="1"/></results>)"),
       "failed: VSearchAgent results: Cannot handle non-empty score attribute in template due to limitations of "
       "underlying code"},
      {"a custom hit index",
       Wrap(R"(<results resource="VM:A"><result><hits><hit index="2"/></hits></result></results>)"),
       "failed: VSearchAgent results: Support for custom hit index not yet implemented"},
      {"a resource with no result set", Wrap(R"(<results resource="VM:C"><result/></results>)"),
       "failed: VSearchAgent results: Could not find our resourceID in the SearchResults struct"},
      {"another root", "<results/>",
       "failed: Invalid parameter not satisfying: [[templateRoot nodeName] "
       "isEqualToString:@\"qel-search-results\"]"},
  };
  // The rows share one agent, so a row also depends on the earlier ones, failures included,
  // leaving the reported table as it was.
  for (const Case& c : cases) EXPECT_EQ(resultsOf(c.templateXml), c.expected) << c.name;
}

TEST_F(SearchAgentResults, ResultsWithoutASearcherLeaveResourcePlaceholders) {
  // A late report after the clear has nothing to read from: here the table
  // is empty and placeholders stay.
  agent->stopAndClearSearchResults();
  const std::string kept = Wrap(R"(<results resource="VM:A"><result index=""/></results>)");
  EXPECT_EQ(resultsOf(kept), kept);
  // With no resource reported, the anonymous placeholder spreads into nothing and is itself
  // removed, whereas the named one above stays.
  EXPECT_EQ(resultsOf(Wrap(R"(<results resource=""/>)")), "<qel-search-results/>");
  // A resource missing from the table answers an empty list. One that is listed but has no result
  // set, such as VM:C, throws instead (see ResultDataFailures).
  EXPECT_TRUE(agent->getResultData("VM:A", {"article"}, 0, 2).empty());
}

TEST_F(SearchAgentResults, ResultDataTable) {
  struct Case {
    const char* name;
    std::string resource;
    std::vector<std::string> names;
    std::int32_t start;
    std::int32_t count;
    // A flat list: result after result in index order, and within a result the values in the order
    // of the names asked for.
    std::vector<std::string> expected;
  };
  // A reader splits the flat list by the number of values per result, so empty and absent differ.
  // An unknown name takes no place, leaving two values per result for three names, while a
  // reference that cannot be opened keeps its place as an empty string. Several hits share one
  // value: tabs part the hits and spaces the terms of one hit, so result 1 of VM:A gives t1, a
  // tab, then t1 t2.
  const Case cases[] = {
      {"article and hit-count over two results", "VM:B", {"article", "hit-count"}, 0, 2,
       {"HVR-AOL:5.0.0", "1", "HVR-AOL:6.0.0", "1"}},
      {"an unknown name between them adds nothing", "VM:B", {"article", "unknown", "hit-count"}, 0, 2,
       {"HVR-AOL:5.0.0", "1", "HVR-AOL:6.0.0", "1"}},
      {"a count of 0", "VM:B", {"article"}, 0, 0, {}},
      {"past the end answers what exists", "VM:B", {"article"}, 1, 10, {"HVR-AOL:6.0.0"}},
      {"a start past the end", "VM:B", {"article"}, 5, 1, {}},
      {"titles, scores and hits in index order", "VM:A", {"title", "title:", "score", "hits:0", "hits", "term-ids"},
       0, 2,
       {"Genesis", "Genesis", "10", "::OLA:4.5.0", "::OLA:4.5.0", "t1", "Result", "Result", "40", "::OLA:2.3.0",
        "::OLA:2.3.0\t::OLA:10.4.0", "t1\tt1 t2"}},
      {"a reference where none opens is empty", "VM:A", {"reference"}, 3, 1, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(agent->getResultData(c.resource, c.names, c.start, c.count), c.expected) << c.name;
  }
}

// A page reads a resource's results a few at a time: the resource its
// references come from opens once for all of them, again for another
// resource, and afresh for a new search.
TEST_F(SearchAgentResults, ReferencesOpenOncePerResourceAndSearch) {
  // Answers the resource and article it was asked for, so an expected value such as VM:A@3 shows
  // both which opened resource was used and which result was read.
  struct Opened final : searchui::VSearchAgent::ResultReferences {
    explicit Opened(std::string id) : id(std::move(id)) {}
    std::string referenceAt(std::uint32_t article, std::uint32_t, std::uint32_t) override {
      return id + "@" + std::to_string(article);
    }
    std::string id;
  };
  // Declared before the agent because the factory below holds a reference to it; locals are
  // destroyed in reverse order, so the list outlasts the agent.
  std::vector<std::string> opens;
  searchui::VSearchAgent::Engine engine = FixedEngine();
  engine.references = [&opens](const std::string& id) {
    opens.push_back(id);
    return std::make_unique<Opened>(id);
  };
  auto reading = searchui::VSearchAgent::create(loop, &delegate, std::move(engine));
  reading->setQuery(QueryDocument({"VM:A", "VM:B"}).GetDocumentElement());
  // The name is read again after the start since each search has its own. The reports have to
  // follow, because result data is answered only for resources in the table of the current search.
  const auto search = [&] {
    reading->startSearch();
    PostResultChanged(reading->notificationName(), "VM:A", 4, 5);
    PostResultChanged(reading->notificationName(), "VM:B", 2, 2);
  };
  search();
  const std::vector<std::string> reference{"reference"};
  EXPECT_EQ(reading->getResultData("VM:A", reference, 0, 1), (std::vector<std::string>{"VM:A@1"}));
  EXPECT_EQ(reading->getResultData("VM:A", reference, 3, 1), (std::vector<std::string>{"VM:A@3"}));
  EXPECT_EQ(opens, (std::vector<std::string>{"VM:A"}));
  EXPECT_EQ(reading->getResultData("VM:B", reference, 0, 2), (std::vector<std::string>{"VM:B@5", "VM:B@6"}));
  // Articles come from the result set and need no reference, so this read of VM:A neither opens it
  // again nor adds to the list.
  EXPECT_EQ(reading->getResultData("VM:A", {"article"}, 0, 1), (std::vector<std::string>{"HVR-AOL:1.0.0"}));
  EXPECT_EQ(opens, (std::vector<std::string>{"VM:A", "VM:B"}));
  search();
  // VM:B was the last resource opened before the new search. Its third entry in the list therefore
  // comes from the search having changed, not from a switch of resource.
  EXPECT_EQ(reading->getResultData("VM:B", reference, 1, 1), (std::vector<std::string>{"VM:B@6"}));
  EXPECT_EQ(opens, (std::vector<std::string>{"VM:A", "VM:B", "VM:B"}));
  delegate.take();
}

TEST_F(SearchAgentResults, ResultDataFailures) {
  struct Case {
    std::vector<platform::ScriptValue> arguments;
    const char* failure;
  };
  const auto names = [](std::vector<std::string> items) {
    return platform::ScriptValue::hostObject(std::make_shared<VStrings>(std::move(items)));
  };
  const platform::ScriptValue b = platform::ScriptValue::string("VM:B");
  const platform::ScriptValue zero = platform::ScriptValue::number(0);
  const platform::ScriptValue one = platform::ScriptValue::number(1);
  // Each row breaks one argument and keeps the others valid, so the failure can only come from
  // that check. The count row uses -1 because 0 is accepted and answers null, as checked after the
  // loop.
  const Case cases[] = {
      {{platform::ScriptValue::null(), names({"article"}), zero, one}, "Invalid parameter not satisfying: resourceID != nil"},
      {{b, platform::ScriptValue(), zero, one}, "Invalid parameter not satisfying: dataNames != nil"},
      {{b, names({"article"}), platform::ScriptValue::number(-1), one},
       "Invalid parameter not satisfying: startIndex >= 0"},
      {{b, names({"article"}), zero, platform::ScriptValue::number(-1)},
       "Invalid parameter not satisfying: resultsToRetrieve > 0"},
      {{b, names({"title:en"}), zero, one}, "VSearchAgent GetResultData: title with type case not yet ported"},
      {{platform::ScriptValue::string("VM:C"), names({"article"}), zero, one},
       "VSearchAgent results: Could not find our resourceID in the SearchResults struct"},
  };
  for (const Case& c : cases) {
    try {
      CallScript(*agent, "GetResultData", c.arguments);
      // Reached only when the call returned; without it a missing failure would pass unnoticed.
      ADD_FAILURE() << "no failure: " << c.failure;
    } catch (const platform::ScriptException& error) {
      EXPECT_STREQ(error.what(), c.failure);
    }
  }
  // A count of 0 answers null to a page; a list otherwise.
  EXPECT_TRUE(CallScript(*agent, "GetResultData", {b, names({"article"}), zero, zero}).isNull());
  const platform::ScriptValue listed = CallScript(*agent, "GetResultData", {b, names({"article"}), zero, one});
  ASSERT_NE(listed.hostObjectAs<VStrings>(), nullptr);
  EXPECT_EQ(listed.hostObjectAs<VStrings>()->items, (std::vector<std::string>{"HVR-AOL:5.0.0"}));
}

TEST_F(SearchAgentResults, ScriptResultsTakeAnElementOrADocument) {
  const XmlDom::XmlDocument document = Parse(Wrap(R"(<results resource="VM:B" count=""/>)"));
  const std::string expected = Wrap(R"(<results resource="VM:B" count="2"/>)");
  // The root element and the whole document are both accepted, and in either case the answer is an
  // element rather than a document.
  for (const platform::ScriptValue& argument :
       {script::NodeValue(document.GetDocumentElement()),
        platform::ScriptValue::hostObject(std::make_shared<VXmlDocument>(document))}) {
    const platform::ScriptValue answered = CallScript(*agent, "Results", {argument});
    ASSERT_NE(answered.hostObjectAs<VXmlElement>(), nullptr);
    EXPECT_EQ(answered.hostObjectAs<VXmlElement>()->description(), expected);
  }
  // A string is refused even when its text is a well-formed template: the script method does not
  // parse markup.
  EXPECT_THROW(CallScript(*agent, "Results", {platform::ScriptValue::string("<qel-search-results/>")}),
               platform::ScriptException);
}

}  // namespace
}  // namespace search_agent_test
