// The searcher and the query's evaluation over indexes the builder writes:
// which calls a search makes and when it stops, where hits and results
// land on the first level map, and the scores.
#include "searchindex/searcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "scripted_node.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_result.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "xml_snippet.h"

namespace {
namespace searcher_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryResult;
using SearchUtil::CSearcher;
using SearchUtil::CSearchRequest;
using vestamar::ixbuild::testing::OpenedIndex;
using scripted_query::MakeHit;
using scripted_query::Scripted;
using scripted_query::ScriptedNode;

const std::string kQueries = std::string(VESTAMAR_TEST_DATA_DIR) + "/searchindex/queries/";

std::unique_ptr<OpenedIndex> ToyIndex(std::uint16_t version, bool norms) {
  vestamar::ixbuild::BuildOptions options;
  options.version = version;
  options.norms = norms;
  return std::make_unique<OpenedIndex>(vestamar::ixbuild::BuildIndex(
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt"), options));
}

// One book of three chapters; "seed" in each, the first verse four words.
std::unique_ptr<OpenedIndex> ChaptersIndex(bool norms) {
  vestamar::ixbuild::BuildOptions options;
  options.norms = norms;
  return std::make_unique<OpenedIndex>(vestamar::ixbuild::BuildIndex(vestamar::ixbuild::ParseCorpus(R"(book
article A.1 en
unit A.1.1 | alpha one two three
unit A.1.2 | beta seed
chapter
article A.2 en
unit A.2.1 | gamma seed
unit A.2.2 | seed delta
chapter
article A.3 en
unit A.3.1 | seed epsilon
)"),
                                                                                     options));
}

// Records the calls in order; answers as told.
class RecordingSearcher : public CSearcher {
 public:
  struct Found {
    std::uint32_t document;
    std::uint32_t unit;
    std::uint32_t offset;
    std::int32_t score;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;  // (unit, position)
  };
  bool useBaseResult = false;
  bool stopAfterFirst = false;
  std::uint16_t versionOneLevel = 0;
  bool answerVersionOne = false;
  int versionOneCalls = 0;
  std::vector<Found> results;
  std::vector<std::pair<std::string, std::uint32_t>> terms;
  std::vector<std::string> events;

 protected:
  bool OnVersionOneOptions(std::uint16_t& level, SearchUtil::CIndexManager&) override {
    ++versionOneCalls;
    level = versionOneLevel;
    return answerVersionOne;
  }
  bool OnResult(const CQueryResult& result, std::int32_t score) override {
    Found found{result.document, result.unit, result.offset, score, {}};
    for (const auto& hit : result.hits) found.hits.emplace_back(hit.unit, hit.position);
    results.push_back(std::move(found));
    const bool go = useBaseResult ? CSearcher::OnResult(result, score) : !stopAfterFirst;
    events.push_back(go ? "result" : "result-stop");
    return go;
  }
  bool OnHit(const unicode::ustring& text, std::uint32_t type) override {
    terms.emplace_back(::UnicodeRangeToUTF8(text.view()), type);
    events.push_back("hit");
    return true;
  }
  bool IsCancelled() override {
    events.push_back("cancel?");
    return CSearcher::IsCancelled();
  }
};

struct SearchRun {
  bool answer = false;
  std::string error;
};

SearchRun Search(CSearcher& searcher, OpenedIndex& index, const std::string& xml) {
  vestamar::test::EnglishDefaultLocale english;
  const XmlDom::XmlElement root = vestamar::test::ParseSnippet(xml);
  const XmlDom::XmlElement metadata = vestamar::test::ParseSnippet(vestamar::test::readFileText(kQueries + "metadata.xml"));
  CSearchRequest request;
  request.manager = &index.manager;
  request.query = &root;
  request.auxiliary = &metadata;
  SearchRun run;
  run.answer = searcher.Search(request);
  run.error = searcher.ErrorText();
  return run;
}

std::string Fixture(const std::string& name) { return vestamar::test::readFileText(kQueries + name); }

std::string TermQuery(const std::string& word, const std::string& options = "") {
  return "<qel-search-query><options>" + options + "</options><query type=\"vestamar\"><term match=\"full\">" + word +
         "</term></query></qel-search-query>";
}

TEST(Searcher, CallsAndStops) {
  auto index = ToyIndex(3, true);
  ASSERT_TRUE(index->opened);
  {  // The base OnResult answers false: one result, then the walk ends.
    RecordingSearcher s;
    s.useBaseResult = true;
    EXPECT_TRUE(Search(s, *index, Fixture("and.xml")).answer);
    EXPECT_EQ(s.results.size(), 1u);
    EXPECT_EQ(s.events.back(), "result-stop");
  }
  {  // Every match without a stop: both documents, in order, no terms.
    RecordingSearcher s;
    EXPECT_TRUE(Search(s, *index, Fixture("and.xml")).answer);
    ASSERT_EQ(s.results.size(), 2u);
    EXPECT_LT(s.results[0].document, s.results[1].document);
    EXPECT_TRUE(s.terms.empty());
  }
  {  // A false answer is not followed by a cancel question.
    RecordingSearcher s;
    s.stopAfterFirst = true;
    EXPECT_TRUE(Search(s, *index, Fixture("and.xml")).answer);
    ASSERT_EQ(s.results.size(), 1u);
    EXPECT_EQ(s.events.back(), "result-stop");
  }
  {  // Term list: the term, no results, though "wept" matches a document.
    RecordingSearcher s;
    EXPECT_TRUE(Search(s, *index, Fixture("term_list.xml")).answer);
    EXPECT_TRUE(s.results.empty());
    ASSERT_FALSE(s.terms.empty());
    EXPECT_EQ(s.terms.front().second, 2u);
  }
  {  // Nothing matches: no call, still true.
    RecordingSearcher s;
    EXPECT_TRUE(Search(s, *index, TermQuery("zebra")).answer);
    EXPECT_TRUE(s.results.empty());
    EXPECT_TRUE(s.terms.empty());
  }
  {  // Versions 2 and 3 never ask for version-1 options.
    RecordingSearcher s;
    Search(s, *index, Fixture("and.xml"));
    EXPECT_EQ(s.versionOneCalls, 0);
  }
}

TEST(Searcher, FailuresAnswerFalseWithoutCalls) {
  auto index = ToyIndex(3, true);
  RecordingSearcher s;
  CSearchRequest empty;
  EXPECT_FALSE(s.Search(empty));
  const XmlDom::XmlElement root = vestamar::test::ParseSnippet(Fixture("and.xml"));
  CSearchRequest noManager;
  noManager.query = &root;
  EXPECT_FALSE(s.Search(noManager));
  for (const char* file : {"unknown_root_node.xml", "wrong_root.xml", "too_deep.xml"}) {
    const SearchRun run = Search(s, *index, Fixture(file));
    EXPECT_FALSE(run.answer) << file;
    EXPECT_FALSE(run.error.empty()) << file;
  }
  EXPECT_TRUE(s.results.empty());
  EXPECT_TRUE(s.terms.empty());
}

TEST(Searcher, CancelAfterThreeResultsStopsThere) {
  auto index = ToyIndex(3, true);
  RecordingSearcher s;
  s.SetCancelFunction([&s] { return s.results.size() >= 3; });
  const std::string query = TermQuery("the", "<document-level name=\"verse\"/>");
  EXPECT_TRUE(Search(s, *index, query).answer);
  EXPECT_EQ(s.results.size(), 3u);
  // A second search with the same searcher starts afresh and finds more.
  s.SetCancelFunction({});
  s.results.clear();
  EXPECT_TRUE(Search(s, *index, query).answer);
  EXPECT_GT(s.results.size(), 3u);
}

TEST(QueryEvaluation, ResultsAndScoresByIndexVersion) {
  struct Case {
    std::uint16_t version;
    bool norms;
  };
  for (const Case c : {Case{1, true}, Case{1, false}, Case{3, true}, Case{3, false}}) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " norms " << c.norms);
    auto index = ToyIndex(c.version, c.norms);
    RecordingSearcher s;
    s.answerVersionOne = true;
    s.versionOneLevel = 1;  // articles
    ASSERT_TRUE(Search(s, *index, Fixture("and.xml")).answer);
    EXPECT_EQ(s.versionOneCalls, c.version == 1 ? 1 : 0);
    ASSERT_EQ(s.results.size(), 2u);
    for (const auto& r : s.results) {
      if (c.version == 1) {
        EXPECT_EQ(r.unit, 0xFFFFFFFFu);
        EXPECT_EQ(r.offset, 0xFFFFFFFFu);
      } else {
        // Without a document level the documents are the first map's.
        EXPECT_EQ(r.unit, r.document);
        EXPECT_EQ(r.offset, 0u);
        for (const auto& hit : r.hits) EXPECT_EQ(hit.first, r.document);
      }
      if (c.norms) {
        EXPECT_GT(r.score, 0);
        EXPECT_LE(r.score, 10000);
      } else {
        EXPECT_EQ(r.score, 0);  // every norm 0
      }
    }
    // Topic terms alone look up no meta index: every score is 10000.
    RecordingSearcher topics;
    ASSERT_TRUE(Search(topics, *index, Fixture("topic_by_alias.xml")).answer);
    ASSERT_FALSE(topics.results.empty());
    for (const auto& r : topics.results) EXPECT_EQ(r.score, 10000);
  }
}

TEST(QueryEvaluation, BookHitsLandInTheirArticles) {
  auto index = ChaptersIndex(true);
  RecordingSearcher s;
  ASSERT_TRUE(Search(s, *index, TermQuery("seed", "<document-level name=\"book\"/>")).answer);
  ASSERT_EQ(s.results.size(), 1u);
  const auto& r = s.results[0];
  EXPECT_EQ(r.document, 0u);
  EXPECT_EQ(r.unit, 0u);
  EXPECT_EQ(r.offset, 0u);
  // "alpha one two three beta seed" | "gamma seed seed delta" | "seed epsilon"
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{0, 25}, {1, 6}, {1, 11}, {2, 0}};
  EXPECT_EQ(r.hits, expected);

  // At the chapter level the last chapter's result begins in article 2.
  RecordingSearcher chapters;
  ASSERT_TRUE(Search(chapters, *index, TermQuery("seed", "<document-level name=\"chapter\"/>")).answer);
  ASSERT_EQ(chapters.results.size(), 3u);
  EXPECT_EQ(chapters.results[2].unit, 2u);
  EXPECT_EQ(chapters.results[2].offset, 0u);
  EXPECT_EQ(chapters.results[1].hits, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 6}, {1, 11}}));
}

// Scores computed from a scripted root over the verse of four words (norm 2).
TEST(QueryEvaluation, ScoreFormulaAndItsBounds) {
  struct Case {
    float weight;
    float nodeScore;
    bool norms;
    std::int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {4, 0.5f, true, 1250},    // 10000 * 0.5 / (2 * 2) + 0.5, truncated
      {4, 0.5f, false, 0},      // norm 0
      {4, 100.0f, true, 10000}, // held to the top
      {4, -1.0f, true, 0},      // held to the bottom
      {nan, 0.5f, true, 0},     // NaN quotient
      {4, inf, true, 0},        // infinite quotient
      {0, 0.5f, true, 0},       // weight 0: divisor 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.weight << " " << c.nodeScore << " " << c.norms);
    auto index = ChaptersIndex(c.norms);
    CQuery query(&index->manager);
    query.SetDocumentLevel(u"verse");
    ASSERT_NE(query.MetaIndex(), nullptr);
    query.SetRoot(std::make_unique<ScriptedNode>(&query, std::vector<Scripted>{{0, {MakeHit(1, 0)}, c.nodeScore}}, 1,
                                                 c.weight));
    const CQueryResult* result = query.NextResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(query.Score(*result), c.expected);
  }
}

TEST(QueryEvaluation, DocumentsWithoutHitsAreSkipped) {
  auto index = ChaptersIndex(true);
  CQuery query(&index->manager);
  query.SetRoot(std::make_unique<ScriptedNode>(
      &query, std::vector<Scripted>{{0, {}}, {1, {MakeHit(1, 2)}}, {2, {}, 0, true}, {3, {}}}));
  std::vector<std::uint32_t> documents;
  while (const CQueryResult* r = query.NextResult()) documents.push_back(r->document);
  EXPECT_EQ(documents, (std::vector<std::uint32_t>{1, 2}));
  // Without a root: no result, no term, type 4; every score 10000 as no
  // meta index was looked up.
  CQuery empty(&index->manager);
  std::uint32_t type = 0;
  EXPECT_EQ(empty.NextResult(), nullptr);
  EXPECT_EQ(empty.NextTerm(type), nullptr);
  EXPECT_EQ(type, 4u);
  CQueryResult any;
  any.document = 0;
  EXPECT_EQ(empty.Score(any), 10000);
}

}  // namespace searcher_cases
}  // namespace
