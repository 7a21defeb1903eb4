// The title search and its runner: composing the query from the typed text,
// parsing it to a list whose root is an operator, running it and handing
// word and verse hits to the search state and the results record, and the
// verse ranges.
#include "search/textquery/title_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "indexes/article/article_index.h"
#include "indexes/loaded_index_file.h"
#include "refs/system/bible_reference_data.h"
#include "search/options/resource_search_options.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_state.h"
#include "search/textquery/operand_text.h"
#include "search/textquery/phrase_search.h"
#include "search/textquery/proximity_operators.h"
#include "search/textquery/search_operands.h"
#include "search/textquery/text_query_search.h"
#include "support/article_index_writer.h"
#include "support/recorded_assertions.h"
#include "text/langtable/language.h"
#include "text_query_doubles.h"
#include "title_seam_doubles.h"

namespace KardoRes::testing {
namespace {

// Compared character for character with the recorded assertion, so the spacing counts. The two
// literals join into one string.
constexpr const char* kMissingVerseStart =
    "pRTAX->GetOffsets (OldKardoBibleSearchHit.GetRef(), &nTemp, &nSearchHitArticle, &nSearchHitOffset, &nTemp, "
    "&nTemp)";

// Narrows each unit to a char so that queries can be compared with plain literals; meant for ASCII
// queries.
std::string plainText(const CMLString& text) {
  const std::u16string units = PlainCharacters(text);
  return std::string(units.begin(), units.end());
}

// Four articles, the article index every search state place test needs.
struct TitleSearchArticles {
  // The index is opened on the file, so file is declared first: it is built before the index and
  // destroyed after it.
  TitleSearchArticles() : file(build()) { index.Open(nullptr, &file.file, "\\"); }
  static vestamar::test::IndexFileWriter build() {
    vestamar::test::ArticleIndexSpec outline;
    outline.articleCount = 4;
    for (int32_t article = 0; article < 4; ++article) {
      vestamar::test::ArticleHdrSpec header;
      header.article = article;
      // One digit is appended to the title, so article 2 is "Heading 2"; this way of numbering
      // works for up to ten articles.
      header.title = u"Heading " + std::u16string(1, static_cast<char16_t>(u'0' + article));
      outline.headers.push_back(header);
    }
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, outline);
    return writer;
  }
  indexes::testing::LoadedIndexFile file;
  indexes::CArticleIndex index;
};

// Gives the search state an article index and nothing else; the other answers are null, zero or
// empty. The index is borrowed and must outlive this object.
class TitleSearchResource : public ISearchStateResource {
 public:
  explicit TitleSearchResource(indexes::CArticleIndex* index) : index_(index) {}
  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return index_; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  std::int32_t LookupReference(const unicode::ustring&, std::int32_t,
                               std::vector<SearchUtil::CArticleOffsetRange>*) override {
    return 0;
  }
  void ReferencesAt(const unicode::ustring&, const SearchUtil::CArticleOffsetRange&,
                    std::vector<unicode::ustring>&) override {}

 private:
  indexes::CArticleIndex* index_;
};

// Looks verses up by number. For a verse without an entry it returns false and leaves article and
// offset unwritten, which is how a test makes a verse start go missing.
class VerseStartsDouble : public IVerseStarts {
 public:
  std::map<int32_t, std::pair<int32_t, int32_t>> starts;
  bool GetVerseStart(const refs::CRef& verse, int32_t& article, int32_t& offset) override {
    auto it = starts.find(verse.GetNumber());
    if (it == starts.end()) return false;
    article = it->second.first;
    offset = it->second.second;
    return true;
  }
};

// The place of a hit as the results record holds it, comparable as a whole so that a test can
// check hits and their order in one line.
struct ReportedHit {
  uint32_t article;
  uint32_t offset;
  uint32_t length;
  friend bool operator==(const ReportedHit&, const ReportedHit&) = default;
};

class TitleSearchTest : public ::testing::Test {
 protected:
  // Reference data and languages are process-wide, so they are loaded once for the suite and not
  // per test.
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    CLanguage::LoadLanguages();
  }
  static void TearDownTestSuite() { CLanguage::UnloadLanguages(); }

  // The search and the state are handed the addresses of other members. Those members are declared
  // earlier, so they are still alive when the state and the search are destroyed.
  TitleSearchTest() {
    state.SetResource(&resource);
    search.SetIndexes(&indexes);
    search.SetStrings(&strings);
    search.SetVerseStarts(&verseStarts);
  }

  // Makes the parse list a one-operand AND over an operand with hits.
  void parseListOf(WordHits words, VerseHits verses) {
    // The operand is pushed before its operator, as the list is in postfix order and its last node
    // is the root. Both nodes are allocated here and left to the list, which deletes them.
    search.GetParseList().Push(new StreamOperand(&search, "grace", std::move(words), std::move(verses)));
    search.GetParseList().Push(new CSearchOperatorAND(&search, 1));
  }

  std::vector<ReportedHit> hitsAt(uint32_t article, uint32_t offset) {
    std::vector<ReportedHit> out;
    SearchResult& result = results.GetResult(article, offset);
    for (const SearchResultHit& hit : result.hits) {
      // The term is checked here for every hit, so that callers only need to compare places.
      EXPECT_EQ(hit.termIds, std::set<std::string>{"brenk"});
      out.push_back({hit.article, hit.offset, hit.length});
    }
    return out;
  }

  TitleSearchArticles articles;
  TitleSearchResource resource{&articles.index};
  CKardoSearchState state;
  ResourceResults results{unicode::ustring(u"res")};
  FakeIndexes indexes;
  SimpleStrings strings;
  VerseStartsDouble verseStarts;
  CTitleSearch search;
};

TEST_F(TitleSearchTest, ComposesTheQueryByMode) {
  struct Case {
    int32_t mode;
    const char* typed;
    const char* query;
    const char* root;
  };
  // Only the typed mode takes OR as an operator. The other two wrap the whole text in one operand,
  // and since a root must be an operator, that operand goes under an AND.
  const Case cases[] = {
      {CTitleSearch::kAsTyped, "a OR b", "a OR b", "OR"},
      {CTitleSearch::kPhrase, "in the beginning", "PHRASE(in the beginning)", "AND"},
      {CTitleSearch::kKey, "grace", "KEY(grace)", "AND"},
  };
  for (const Case& c : cases) {
    CMLString typed;
    typed.SetTextA(c.typed, 1033);
    search.SetTypedSearch(typed);
    search.SetMode(c.mode);
    int32_t column = -1;
    ASSERT_EQ(search.Parse(nullptr, &column), 0) << c.typed;
    EXPECT_EQ(plainText(search.GetQuery()), c.query);
    CSearchStack& list = search.GetParseList();
    // The root is the last node of the list; the cast gives null if a bare operand was left there.
    const auto* root = dynamic_cast<const CSearchOperator*>(list.NodeAt(list.GetSize() - 1));
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetKeyword(), c.root);
  }
  // A phrase stands alone under its one-operand AND; so does a key.
  EXPECT_NE(dynamic_cast<const CSearchKey*>(search.GetParseList().NodeAt(0)), nullptr);
}

TEST_F(TitleSearchTest, AnEmptyTypedSearchIsReportedAndFailsToParse) {
  vestamar::test::RecordedAssertions assertions;
  // Starts at a value that is no column, so the 1 below must have been written by the parser.
  int32_t column = -1;
  EXPECT_EQ(search.Parse(nullptr, &column), kSearchSyntaxError);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(assertions.expressions(), std::vector<std::string>{"m_TypedSearch.GetLength() > 0"});
  // An unknown mode leaves the query as it was.
  CMLString typed;
  typed.SetTextA("x", 1033);
  search.SetTypedSearch(typed);
  // Composes "x" in the mode the search starts with; this is the query that has to survive the
  // unknown mode.
  search.ComposeQuery();
  search.SetMode(7);
  typed.SetTextA("y", 1033);
  search.SetTypedSearch(typed);
  search.ComposeQuery();
  EXPECT_EQ(plainText(search.GetQuery()), "x");
}

TEST_F(TitleSearchTest, AOneWordQueryRunsToTheWordsHits) {
  // Each hit is article, offset, length. Three hits lie in two articles, which is why two results
  // are expected below.
  indexes.words["grace"] = {{1, 5, 5}, {1, 20, 5}, {3, 2, 5}};
  CMLString typed;
  typed.SetTextA("grace", 1033);
  search.SetTypedSearch(typed);
  // The error column is optional: null is accepted.
  ASSERT_EQ(search.Parse(nullptr, nullptr), 0);
  CSearchStack& list = search.GetParseList();
  // The word and the one-operand AND put over it, since a lone word cannot be the root.
  ASSERT_EQ(list.GetSize(), 2);
  const auto* root = dynamic_cast<const CSearchOperatorAND*>(list.NodeAt(1));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetOperandCount(), 1);

  search.SetFlags(CSearchContext::kWordsWanted);
  EXPECT_EQ(search.Run(nullptr, state, results), 0);
  EXPECT_TRUE(results.IsFinished());
  EXPECT_EQ(results.GetResultCount(), 2u);
  // The first number is the hit's distance in articles from its result, so it is 0 for word hits,
  // which belong to a result at the start of their own article.
  EXPECT_EQ(hitsAt(1, 0), (std::vector<ReportedHit>{{0, 5, 5}, {0, 20, 5}}));
  EXPECT_EQ(hitsAt(3, 0), (std::vector<ReportedHit>{{0, 2, 5}}));
  // The query is rewritten in its written form; the evaluation list is
  // used up; the parse list stays for the next resource.
  EXPECT_EQ(plainText(search.GetQuery()), "grace");
  EXPECT_EQ(search.GetEvaluationList().GetSize(), 0);
  EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(TitleSearchTest, WordHitsGoToTheirArticleTitledOnce) {
  // Builds the list directly, without parsing. Articles 1 and 2 exist, while 9 is beyond the four
  // articles, numbered 0 to 3, of the index.
  parseListOf({{1, 5, 3}, {1, 9, 2}, {2, 4, 5}, {9, 1, 1}}, {});
  // A result that exists already keeps its title.
  results.GetResult(2, 0).title = unicode::ustring(u"kept");
  search.SetFlags(CSearchContext::kWordsWanted);
  search.Run(nullptr, state, results);
  EXPECT_EQ(hitsAt(1, 0), (std::vector<ReportedHit>{{0, 5, 3}, {0, 9, 2}}));
  EXPECT_EQ(hitsAt(2, 0), (std::vector<ReportedHit>{{0, 4, 5}}));
  EXPECT_EQ(results.GetResult(1, 0).title.view(), u"Heading 1");
  EXPECT_EQ(results.GetResult(2, 0).title.view(), u"kept");
  // Article 9 lies outside the title: the state refuses it.
  EXPECT_EQ(results.CollectedCount(), 2u);
}

TEST_F(TitleSearchTest, VerseHitsAreReportedRelativeToTheirVerseStart) {
  vestamar::test::RecordedAssertions assertions;
  // Verse 5 starts in article 1 at offset 10; verse 6 is left out on purpose.
  verseStarts.starts[5] = {1, 10};
  // The arguments are article, offset, length and verse. From the start at offset 10, the hit at
  // 14 is reported at 4, the one at 8 keeps 8, and the one in article 2 becomes article 1, offset
  // 3. They come out ordered by reported place, so 4 stands before 8 although it was given second.
  parseListOf({}, {verseHit(1, 8, 2, 5), verseHit(1, 14, 3, 5), verseHit(2, 3, 4, 5), verseHit(3, 0, 1, 6)});
  search.SetFlags(CSearchContext::kVersesWanted);
  search.Run(nullptr, state, results);
  // Before the start in its article: its own offset; later articles: the
  // article difference.
  EXPECT_EQ(hitsAt(1, 10), (std::vector<ReportedHit>{{0, 4, 3}, {0, 8, 2}, {1, 3, 4}}));
  // The literal is split after the escape because a hexadecimal escape takes every hex digit that
  // follows, and the "b" of "bible" is one.
  EXPECT_EQ(results.GetResult(1, 10).title.view(),
            u"\x01"
            u"bible.1.1.5");
  // Verse 6 has no start: reported, and dropped.
  EXPECT_EQ(assertions.expressions(), std::vector<std::string>{kMissingVerseStart});
  // The three hits of verse 5 share one result.
  EXPECT_EQ(results.CollectedCount(), 1u);
}

TEST_F(TitleSearchTest, WhatTheFlagsAndTheStateDoNotWantIsLeftOut) {
  struct Case {
    const char* name;
    uint32_t flags;
    // Since 0 means none, a case cannot ask for option bit 0.
    std::size_t noHitsBit;  // an option bit the state reads, 0 for none
    uint32_t results;
  };
  const Case cases[] = {
      {"both", CSearchContext::kWordsWanted | CSearchContext::kVersesWanted, 0, 2},
      {"words only", CSearchContext::kWordsWanted, 0, 1},
      {"verses only", CSearchContext::kVersesWanted, 0, 1},
      {"neither", 0, 0, 0},
      {"state wants no verses", CTitleSearch::kDefaultFlags, ResourceSearchOptions::kNoVerseHits, 1},
      {"state wants no words", CTitleSearch::kDefaultFlags, ResourceSearchOptions::kNoWordHits, 1},
  };
  // Places the verse's result in article 2, away from the word hit in article 1, so the two kinds
  // give separate results and the counts can be added: 2 for both, 1 for either.
  verseStarts.starts[5] = {2, 0};
  for (const Case& c : cases) {
    ResourceSearchOptions options;
    if (c.noHitsBit != 0) options.bits.set(c.noHitsBit);
    state.SetOptions(&options);
    // A new record per case keeps the counts from adding up over the loop.
    ResourceResults fresh{unicode::ustring(u"res")};
    // A run leaves the parse list in place, so the previous case's nodes must be deleted before
    // new ones are pushed.
    search.GetParseList().TruncateDeleting(0);
    parseListOf({{1, 5, 3}}, {verseHit(2, 4, 1, 5)});
    search.SetFlags(c.flags);
    search.Run(nullptr, state, fresh);
    EXPECT_EQ(fresh.CollectedCount(), c.results) << c.name;
    // The options end with this pass of the loop, so the state is not left holding their address.
    state.SetOptions(nullptr);
  }
}

TEST_F(TitleSearchTest, ARootWithoutWantedHitsIsDeletedUnevaluated) {
  // Both operands hold word hits as well as verse hits, so the empty outcome comes from the root
  // operator and not from a lack of hits below it.
  auto* operand = new StreamOperand(&search, "a", {{1, 1, 1}}, {verseHit(1, 1, 1, 5)});
  search.GetParseList().Push(operand);
  search.GetParseList().Push(new StreamOperand(&search, "b", {{1, 3, 1}}, {verseHit(1, 3, 1, 5)}));
  auto* after = new CSearchOperatorAFTERVERSE(&search);
  after->SetCount(1);
  search.GetParseList().Push(after);
  search.SetFlags(CSearchContext::kWordsWanted);
  // The result is kSearchNothingFound, and unlike after a completed run the results are not marked
  // finished. The evaluation list must still be empty and the search no longer running.
  EXPECT_EQ(search.Run(nullptr, state, results), kSearchNothingFound);
  EXPECT_EQ(results.CollectedCount(), 0u);
  EXPECT_FALSE(results.IsFinished());
  EXPECT_EQ(search.GetEvaluationList().GetSize(), 0);
  EXPECT_FALSE(search.IsRunning());
}

TEST_F(TitleSearchTest, VerseRanges) {
  // Starts and ends pair up by index, both ends included: 1 to 3, 5 alone, and 8 to 12.
  search.SetVerseRanges({1, 5, 8}, {3, 5, 12});
  // Covers both ends of each range, the gaps between them, and verses before the first and after
  // the last range.
  const std::map<int, bool> inside = {{0, false}, {1, true},  {2, true},   {3, true},  {4, false},
                                      {5, true},  {6, false}, {7, false},  {8, true},  {10, true},
                                      {12, true}, {13, false}, {40, false}};
  for (const auto& [verse, expected] : inside) {
    EXPECT_EQ(search.IsVerseInRanges(refs::CRef(static_cast<refs::RefNumber>(verse))), expected) << verse;
  }
  // Parsing with verse hits wanted refills the ranges from the verse range,
  // which holds none: no verse is inside any more.
  CMLString typed;
  typed.SetTextA("a", 1033);
  search.SetTypedSearch(typed);
  // Must be set before parsing, as the ranges are refilled during Parse and only when verse hits
  // are wanted.
  search.SetFlags(CSearchContext::kVersesWanted);
  ASSERT_EQ(search.Parse(nullptr, nullptr), 0);
  // Verse 2 was inside the range 1 to 3 above, so this shows that the old ranges are gone.
  EXPECT_FALSE(search.IsVerseInRanges(refs::CRef(2)));
}

// Here the runner works without indexes, strings or verse starts unless a test sets them, and only
// the languages are loaded.
class TextQuerySearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CLanguage::LoadLanguages(); }
  static void TearDownTestSuite() { CLanguage::UnloadLanguages(); }
  CTextQuerySearch runner;
};

TEST_F(TextQuerySearchTest, SetQueryWrapsTheTextInTheDefaultLanguage) {
  EXPECT_EQ(runner.GetTitleSearch().GetFlags(), CTitleSearch::kDefaultFlags);
  // -1 stands for no error, as real columns count from 1.
  EXPECT_EQ(runner.GetErrorColumn(), -1);
  EXPECT_FALSE(runner.IsParsed());
  // Only the given length is taken.
  EXPECT_EQ(runner.SetQuery(u"a OR bXYZ", 6), 0);
  EXPECT_TRUE(runner.IsParsed());
  // The language number is stored as a single unit right after the opening marker, and the closing
  // marker follows the text. "XYZ" lies beyond the given length of 6 and must not appear.
  const std::u16string expected = {0x0001, 1033, u'a', u' ', u'O', u'R', u' ', u'b', 0x0002};
  EXPECT_EQ(runner.GetTitleSearch().GetTypedSearch().GetText().view(), expected);
  // Two words and the OR over them.
  EXPECT_EQ(runner.GetTitleSearch().GetParseList().GetSize(), 3);

  // The runner passes the flags on unchanged to its title search.
  runner.SetFlags(0x40);
  EXPECT_EQ(runner.GetTitleSearch().GetFlags(), 0x40u);
}

TEST_F(TextQuerySearchTest, AFailedParseKeepsItsColumn) {
  // The markers are no columns.
  EXPECT_EQ(runner.SetQuery(u"a b", 3), kSearchSyntaxError);
  EXPECT_FALSE(runner.IsParsed());
  // The stray "b" is the third typed character, counted from 1. Had the opening marker and the
  // language unit been counted, the column would be greater.
  EXPECT_EQ(runner.GetErrorColumn(), 3);
  // A good query after a bad one makes the runner usable again; no new runner is needed.
  EXPECT_EQ(runner.SetQuery(u"x", 1), 0);
  EXPECT_TRUE(runner.IsParsed());
  // A null text of length 0 is treated like an empty search: a syntax error at column 1.
  EXPECT_EQ(runner.SetQuery(nullptr, 0), kSearchSyntaxError);
  EXPECT_EQ(runner.GetErrorColumn(), 1);
}

TEST_F(TextQuerySearchTest, SearchWithoutATitleFindsNothing) {
  // 25 is the full length, closing bracket included.
  ASSERT_EQ(runner.SetQuery(u"grace AND (faith OR hope)", 25), 0);
  CKardoSearchState state;
  ResourceResults results{unicode::ustring(u"res")};
  // Search returns true although nothing was found, so the count below has to be checked to see
  // that.
  EXPECT_TRUE(runner.Search(nullptr, state, results));
  EXPECT_EQ(results.CollectedCount(), 0u);
  // The brackets survive in the written form; without them the grouping of the OR would be lost.
  EXPECT_EQ(plainText(runner.GetTitleSearch().GetQuery()), "grace AND (faith OR hope)");
}

TEST_F(TextQuerySearchTest, AQueryThatFailedToParseIsNotRun) {
  FakeIndexes indexes;
  // Both words of the complete AND have hits, so running the leftover list would show up as
  // lookups.
  indexes.words["a"] = {{1, 1, 1}};
  indexes.words["c"] = {{1, 5, 1}};
  runner.GetTitleSearch().SetIndexes(&indexes);
  // The AND was complete before the error and stays in the parse list.
  ASSERT_EQ(runner.SetQuery(u"a AND c b", 9), kSearchSyntaxError);
  // The nodes are "a", "c" and their AND, which alone would look like a runnable query; the list's
  // contents therefore cannot tell whether parsing succeeded.
  EXPECT_EQ(runner.GetTitleSearch().GetParseList().GetSize(), 3);
  CKardoSearchState state;
  ResourceResults results{unicode::ustring(u"res")};
  EXPECT_TRUE(runner.Search(nullptr, state, results));
  // No lookup at all was made, which is stronger than an empty result: the search stopped before
  // reaching the indexes.
  EXPECT_TRUE(indexes.lookedUp.empty());
  EXPECT_EQ(runner.GetTitleSearch().GetEvaluationList().GetSize(), 0);
}

}  // namespace
}  // namespace KardoRes::testing
