// Term and topic nodes over the builder's toy index: a word whose hits lie
// in several units of one article, and topics whose ids expand through
// the first level map or map through the version-1 levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_term_node.h"
#include "searchindex/query/query_topic_node.h"
#include "searchindex/word_index.h"
#include "support/english_default_locale.h"

namespace {
namespace toy_node_cases {

using SearchUtil::CQuery;
using SearchUtil::CQueryResult;
using SearchUtil::CQueryTermNode;
using SearchUtil::CQueryTopicNode;
using SearchUtil::kNoQueryDocument;
using vestamar::ixbuild::testing::OpenedIndex;

// Reads the corpus and builds the whole index anew on each call, so a test that changes reader
// state in its index cannot disturb another. The format version and the norms switch are the two
// options the tests vary; the rest keep the builder's defaults.
std::vector<std::uint8_t> ToyIndex(std::uint16_t version, bool norms) {
  const auto corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  vestamar::ixbuild::BuildOptions options;
  options.version = version;
  options.norms = norms;
  return vestamar::ixbuild::BuildIndex(corpus, options);
}

// Drains the node: CurrentDocument peeks and NextResult moves on. The node is exhausted
// afterwards, so a second call on it gives an empty list.
std::vector<std::uint32_t> Documents(SearchUtil::CQueryNode& node) {
  std::vector<std::uint32_t> documents;
  while (node.CurrentDocument() != kNoQueryDocument) documents.push_back(node.NextResult().document);
  return documents;
}

// A term node over a word of the toy index, with a reader of its own.
std::unique_ptr<CQueryTermNode> WordNode(CQuery& query, OpenedIndex& index, const char16_t* word) {
  auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
  // A word missing from the dictionary gives null, which the And test checks for both of its words
  // before it hands them to an operator node.
  if (found.IsEnd()) return nullptr;
  // The reader is made for this node alone, because two nodes over one word must be able to walk
  // its postings independently.
  return std::make_unique<CQueryTermNode>(&query, word, 2, index.words->NewPostingsReader(found.GetValue()), u"en");
}

// Checks the And node against an intersection worked out from the two words on their own, so no
// document numbers are written into the test.
TEST(ToyQueryAndNode, DocumentsOfBothWordsWithTheHitsOfBoth) {
  OpenedIndex index(ToyIndex(3, true));
  ASSERT_TRUE(index.opened);
  ASSERT_NE(index.words, nullptr);
  // The oracle: each word alone.
  std::vector<std::uint32_t> god, earth;
  {
    CQuery query(&index.manager);
    auto a = WordNode(query, index, u"God");
    auto b = WordNode(query, index, u"earth");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    god = Documents(*a);
    earth = Documents(*b);
  }
  std::vector<std::uint32_t> both;
  // set_intersection needs both lists in ascending order, so this also relies on term nodes
  // handing out their documents that way.
  std::set_intersection(god.begin(), god.end(), earth.begin(), earth.end(), std::back_inserter(both));
  // With no common document the loop below would run no checks at all, so an empty intersection
  // stops the test here.
  ASSERT_FALSE(both.empty());
  ASSERT_LT(both.size(), god.size() + earth.size());

  CQuery query(&index.manager);
  SearchUtil::CQueryAndNode node(&query);
  node.AddChild(WordNode(query, index, u"God"));
  node.AddChild(WordNode(query, index, u"earth"));
  std::vector<std::uint32_t> found;
  while (node.CurrentDocument() != kNoQueryDocument) {
    const CQueryResult& result = node.NextResult();
    found.push_back(result.document);
    // A set folds repeated hits of one word together. A size of 2 therefore means that both words
    // gave at least one hit, however many hits the document has.
    std::set<std::uint32_t> terms;
    for (const auto& hit : result.hits) terms.insert(hit.termNumber);
    EXPECT_EQ(terms.size(), 2u);
    EXPECT_TRUE(std::is_sorted(result.hits.begin(), result.hits.end(),
                               [](const auto& x, const auto& y) { return x.position < y.position; }));
  }
  EXPECT_EQ(found, both);
}

TEST(ToyQueryPhraseNode, TheEarthThreeTimesAndNotReversed) {
  OpenedIndex index(ToyIndex(3, true));
  ASSERT_TRUE(index.opened);
  ASSERT_NE(index.words, nullptr);
  // Gathers the length of each phrase hit over all documents, with a new query per call. The order
  // of the children is the order of the words. A document returned without hits adds nothing, so
  // an empty list speaks about hits and not about documents.
  const auto chains = [&](const char16_t* first, const char16_t* second) {
    CQuery query(&index.manager);
    SearchUtil::CQueryPhraseNode phrase(&query);
    phrase.AddChild(WordNode(query, index, first));
    phrase.AddChild(WordNode(query, index, second));
    std::vector<std::uint32_t> lengths;
    while (phrase.CurrentDocument() != kNoQueryDocument)
      for (const auto& hit : phrase.NextResult().hits) lengths.push_back(hit.length);
    return lengths;
  };
  // A phrase hit spans from the start of its first word to the end of its last: 3 characters for
  // "the", 1 between and 5 for "earth" make 9. Three entries mean three places in the corpus.
  EXPECT_EQ(chains(u"the", u"earth"), (std::vector<std::uint32_t>{9, 9, 9}));
  EXPECT_TRUE(chains(u"earth", u"heaven").empty());
}

TEST(ToyQueryTermNode, OneArticleFromThreeUnits) {
  for (const bool norms : {true, false}) {
    SCOPED_TRACE(norms ? "norms" : "no norms");
    OpenedIndex index(ToyIndex(3, norms));
    ASSERT_TRUE(index.opened);
    ASSERT_NE(index.words, nullptr);
    auto word = index.words->GetDictionary().Find(SearchUtil::CTerm(u"God"));
    ASSERT_FALSE(word.IsEnd());
    SearchUtil::CPostingsEntry& entry = word.GetValue();
    // The hits as the corpus places them, from a reader of their own.
    SearchUtil::CPostingList* oracle = index.words->NewPostingsReader(entry);
    ASSERT_NE(oracle, nullptr);
    // The first two elements of each placed hit are used below as the article number and the
    // position within it.
    const auto placed = index.Place(*oracle);

    CQuery query(&index.manager);
    SearchUtil::CPostingList* cursor = index.words->NewPostingsReader(entry);
    ASSERT_NE(cursor, oracle);
    // Each call to NewPostingsReader adds a reader to the entry. The oracle has been walked
    // already, so the node needs the second one to start from the beginning.
    EXPECT_EQ(entry.readers.size(), 2u);
    CQueryTermNode node(&query, u"God", 2, cursor, u"en");
    EXPECT_TRUE(node.FiltersLanguages());
    EXPECT_EQ(index.manager.DocumentCount(0), 14u);  // units
    // The idf counts units, not articles: 14 units over those that hold the word. A word in 7
    // units would get ln(14/7 + 1) = ln 3, about 1.10.
    const double idf = std::log(14.0 / cursor->LevelDocumentCount(0) + 1.0);
    EXPECT_FLOAT_EQ(node.Idf(), static_cast<float>(idf));

    std::uint32_t article = 0;
    while (node.CurrentDocument() != kNoQueryDocument) {
      const CQueryResult& result = node.NextResult();
      std::vector<std::uint32_t> expected;
      for (const auto& hit : placed)
        if (std::get<0>(hit) == result.document) expected.push_back(std::get<1>(hit));
      std::vector<std::uint32_t> positions;
      for (const auto& hit : result.hits) positions.push_back(hit.position);
      EXPECT_EQ(positions, expected) << "article " << result.document;
      const float tf = static_cast<float>(expected.size());
      // With norms the score is ln(tf) * idf + 1, where tf is the number of hits in the article.
      // One hit gives ln 1 = 0 and so exactly 1; three hits give about 1.10 * idf + 1. Without
      // norms the score stays 0.
      EXPECT_FLOAT_EQ(result.score, norms ? static_cast<float>(std::log(tf) * idf + 1.0) : 0.0f);
      if (result.document == 0) {
        EXPECT_EQ(expected.size(), 3u) << "Gen.1 has God in three verses";
      }
      // Here article holds the lowest number still allowed, one past the last result. Documents
      // must therefore rise strictly, and an article whose hits come from several units must
      // appear once.
      EXPECT_GE(result.document, article);
      article = result.document + 1;
    }
    EXPECT_EQ(article, 3u) << "God is last found in John.3";
  }
}

// The language filter drops hits, not documents. The node for "de" has to stop at the same
// documents as the unfiltered one, but with no hits and a score of 0 even though the index has
// norms.
TEST(ToyQueryTermNode, LanguageOfTheHits) {
  OpenedIndex index(ToyIndex(3, true));
  ASSERT_TRUE(index.opened);
  auto word = index.words->GetDictionary().Find(SearchUtil::CTerm(u"God"));
  ASSERT_FALSE(word.IsEnd());
  CQuery query(&index.manager);
  CQueryTermNode german(&query, u"God", 2, index.words->NewPostingsReader(word.GetValue()), u"de");
  CQueryTermNode any(&query, u"God", 2, index.words->NewPostingsReader(word.GetValue()), nullptr);
  EXPECT_FALSE(any.FiltersLanguages());
  while (any.CurrentDocument() != kNoQueryDocument) {
    // Both nodes are compared before either moves; the two NextResult calls below then keep them
    // in step.
    ASSERT_EQ(german.CurrentDocument(), any.CurrentDocument());
    EXPECT_FALSE(any.NextResult().hits.empty());
    const CQueryResult& none = german.NextResult();
    EXPECT_TRUE(none.hits.empty());
    EXPECT_EQ(none.score, 0);
  }
  EXPECT_EQ(german.CurrentDocument(), kNoQueryDocument);
}

// One row of the topic test. The expected documents are numbered in the unit of the chosen level,
// so one topic can have different numbers in different rows.
struct TopicCase {
  std::uint16_t version;
  const char16_t* topic;
  const char16_t* list;      // null: every list
  const char16_t* level;     // versions 2 and 3: the document level
  std::uint16_t levelOne;    // version 1: the version-1 level
  std::vector<std::uint32_t> documents;
};

TEST(ToyQueryTopicNode, DocumentsPerVersionAndLevel) {
  vestamar::test::EnglishDefaultLocale locale;
  // Articles: Gen.1 0, Gen.2 1, John.3 2, John.11 3, Ps.23 4; books: 0 to
  // 2; units 0 to 13, John.3's 6 to 8 and John.11's 9.
  const TopicCase cases[] = {
      {3, u"Jesus", u"persons", nullptr, 0, {2, 3}},
      {3, u"Jesus", nullptr, nullptr, 0, {2, 3}},
      {3, u"Jesus", u"persons", u"article", 0, {2, 3}},  // the first map's own name: as listed
      {3, u"Jesus", u"persons", u"book", 0, {1}},
      {3, u"Jesus", u"persons", u"verse", 0, {6, 7, 8, 9}},
      {2, u"Creation", nullptr, u"book", 0, {0}},
      {3, u"Creation", u"persons", nullptr, 0, {}},  // in another list
      {3, u"Nothing", nullptr, nullptr, 0, {}},
      {1, u"Jesus", u"persons", nullptr, 1, {2, 3}},
      {1, u"Jesus", u"persons", nullptr, 3, {1}},
      {1, u"Hirte", nullptr, nullptr, 1, {4}},
  };
  // "Jesus" shows how the levels map. Its articles are 2 and 3; both lie in book 1, which is
  // listed once; as verses they expand to 6, 7 and 8 for John.3 and 9 for John.11. In version 1,
  // level 1 gives the articles and level 3 the book.
  for (const TopicCase& c : cases) {
    // The case number comes from the address of c, so the loop variable has to remain a reference
    // into the array.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    OpenedIndex index(ToyIndex(c.version, true));
    ASSERT_TRUE(index.opened);
    CQuery query(&index.manager);
    if (c.level != nullptr) query.SetDocumentLevel(c.level);
    query.SetVersionOneLevel(c.levelOne);
    // The node takes the list by pointer, so the string is a named object declared before it and
    // outlives it. A null pointer selects every list.
    const unicode::ustring list(c.list != nullptr ? c.list : u"");
    CQueryTopicNode node(&query, c.topic, c.list != nullptr ? &list : nullptr);
    // For a topic the estimate is exact, and it is known before the walk starts.
    EXPECT_EQ(node.Estimate(), c.documents.size());
    EXPECT_EQ(node.Result().termNumber, 1u);
    // Constructing the node registers it with the query. As the first term of a new query it gets
    // number 1.
    EXPECT_EQ(query.TermByNumber(1), &node);
    std::vector<std::uint32_t> documents;
    while (node.CurrentDocument() != kNoQueryDocument) {
      const CQueryResult& result = node.NextResult();
      documents.push_back(result.document);
      EXPECT_TRUE(result.documentLevel);
      EXPECT_TRUE(result.hits.empty());
      EXPECT_EQ(result.score, 0);
    }
    EXPECT_EQ(documents, c.documents);
    // Asking past the end is allowed. The result must then carry the end marker, and the
    // document-level flag that was set on earlier results must be cleared.
    const CQueryResult& past = node.NextResult();
    EXPECT_EQ(past.document, kNoQueryDocument);
    EXPECT_FALSE(past.documentLevel);
  }
}

TEST(ToyQueryTopicNode, WalkCloneAndSkip) {
  vestamar::test::EnglishDefaultLocale locale;
  OpenedIndex index(ToyIndex(3, true));
  ASSERT_TRUE(index.opened);
  CQuery query(&index.manager);
  query.SetDocumentLevel(u"verse");
  const unicode::ustring persons(u"persons");
  CQueryTopicNode node(&query, u"Jesus", &persons);
  EXPECT_EQ(node.Weight(), 1.0f);
  EXPECT_EQ(node.NodeCount(), 1u);
  EXPECT_EQ(node.Kind(), SearchUtil::CQueryNode::kTopicNode);
  EXPECT_FALSE(node.IsAtomic());
  node.SetId("p");
  // An id alone makes the node atomic; the same check gave false just before SetId.
  EXPECT_TRUE(node.IsAtomic());
  EXPECT_FALSE(node.IsDissolvable());

  // Skipping drops verse 6 from the walk over 6 to 9, which leaves 7, 8 and 9.
  node.SkipDocument();
  // The clone starts where the original stands and has a position of its own. It is drained first,
  // so a shared position would leave the second list empty.
  auto copy = node.Clone();
  EXPECT_EQ(Documents(*copy), (std::vector<std::uint32_t>{7, 8, 9}));
  EXPECT_EQ(Documents(node), (std::vector<std::uint32_t>{7, 8, 9}));

  std::uint32_t type = 0;
  // The topic text is handed out once and then null follows. This is separate from the document
  // walk, which has already ended here.
  const unicode::ustring* text = node.NextTerm(type);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->view(), u"Jesus");
  EXPECT_EQ(type, 3u);
  EXPECT_EQ(node.NextTerm(type), nullptr);
}

}  // namespace toy_node_cases
}  // namespace
