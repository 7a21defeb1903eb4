// The new-index search over the toy index the builder writes, in format
// versions 1 (levels with level maps) and 2: where results land, their
// hits, term ids, scores and titles, the range tests, term lists, the
// cancel callback and the failures.
#include "search/newindex/kardo_new_index_search.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "indexes/article/article_index.h"
#include "indexes/loaded_index_file.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "refs/ref/ref.h"
#include "search/results/resource_results.h"
#include "search/results/term_list_results.h"
#include "search/state/kardo_search_state.h"
#include "search/state/search_state_resource.h"
#include "searchindex/query/query_options.h"
#include "support/article_index_writer.h"
#include "support/english_default_locale.h"
#include "support/recorded_assertions.h"

namespace {
namespace new_index_cases {

using KardoRes::CKardoNewIndexSearch;
using KardoRes::CKardoSearchState;
using KardoRes::ResourceResults;
using KardoRes::SearchResult;
using SearchUtil::CArticleOffsetRange;
using vestamar::ixbuild::Corpus;
using vestamar::ixbuild::testing::OpenedIndex;

// Read once, at the first call, and kept for the rest of the run. The index, the outline and the
// expected hits all draw on this one corpus, so they cannot disagree about offsets.
const Corpus& Toy() {
  static const Corpus corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  return corpus;
}

// Builds a new index at each call, so no test sees state that another left in an index manager.
std::unique_ptr<OpenedIndex> ToyIndex(std::uint16_t version) {
  vestamar::ixbuild::BuildOptions options;
  options.version = version;
  return std::make_unique<OpenedIndex>(vestamar::ixbuild::BuildIndex(Toy(), options));
}

// Where the second verse of Genesis 1 starts in its article.
std::uint32_t SecondVerseStart() { return Toy().articles[0].units[2].span.start; }

vestamar::test::ArticleHdrSpec Heading(std::int32_t article, std::int32_t offset, std::u16string title) {
  vestamar::test::ArticleHdrSpec hdr;
  hdr.article = article;
  hdr.charOffset = offset;
  hdr.title = std::move(title);
  return hdr;
}

// One heading per toy article, and a second one in Genesis 1 where its
// second verse starts.
struct ToyOutline {
  // The order of the two members matters: `file` is built first, and `index` is then opened over a
  // pointer into it. On destruction the index goes first, while its file still exists.
  ToyOutline() : file(Build()) { index.Open(nullptr, &file.file, "\\"); }
  static vestamar::test::IndexFileWriter Build() {
    vestamar::test::ArticleIndexSpec outline;
    outline.articleCount = 5;
    // The headings stand in order of article and then of offset, and the map below refers to them
    // by their place in this list.
    outline.headers = {Heading(0, 0, u"Creation"),
                       Heading(0, static_cast<std::int32_t>(SecondVerseStart()), u"Deep"),
                       Heading(1, 0, u"Rest"),
                       Heading(2, 0, u"Love"),
                       Heading(3, 0, u"Wept"),
                       Heading(4, 0, u"Hirte")};
    // The first heading of each article. Article 0 owns headings 0 and 1, so article 1 starts at 2
    // and each later article is one further on; there must be as many entries as articles.
    outline.articleToHdr = std::vector<std::int32_t>{0, 2, 3, 4, 5};
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, outline);
    return writer;
  }
  indexes::testing::LoadedIndexFile file;
  indexes::CArticleIndex index;
};

// A resource over an opened toy index; "text+en.deep" covers the second
// verse of Genesis 1.
class ToyResource final : public KardoRes::ISearchStateResource {
 public:
  // Both pointers are borrowed and must outlive the resource. The index may be null, which makes a
  // resource without a stock index.
  ToyResource(OpenedIndex* index, indexes::CArticleIndex* articles) : index_(index), articles_(articles) {}

  CTitle* GetSearchTitle() override { return nullptr; }
  indexes::CArticleIndex* GetArticleIndex() override { return articles_; }
  std::uint32_t GetTitleWord() override { return 0; }
  std::string GetMapName() override { return {}; }
  // Knows one reference and rates it 100; any other gives 0 and leaves the ranges alone. The range
  // is added to what the caller's list already holds, and a null list asks for the rating only.
  std::int32_t LookupReference(const unicode::ustring& reference, std::int32_t,
                               std::vector<CArticleOffsetRange>* ranges) override {
    if (reference.view() != u"text+en.deep") return 0;
    const vestamar::ixbuild::TextSpan span = Toy().articles[0].units[2].span;
    if (ranges != nullptr) ranges->emplace_back(0, span.start, span.length);
    return 100;
  }
  void ReferencesAt(const unicode::ustring&, const CArticleOffsetRange&, std::vector<unicode::ustring>&) override {}
  SearchUtil::CIndexManager* GetStockIndex() override { return index_ != nullptr ? &index_->manager : nullptr; }

 private:
  OpenedIndex* index_;
  indexes::CArticleIndex* articles_;
};

// The document is a local, so callers rely on the returned element staying usable after it has
// gone. Text that does not parse fails the test here and gives an empty element instead of reading
// a root from a null document.
XmlDom::XmlElement Parse(std::string xml) {
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  EXPECT_FALSE(document.IsNull()) << xml;
  return document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
}

// Both strings are pasted in as they are, so `options` can carry elements such as <term-list/> and
// `word` must already be valid XML text. The term id "w" is the one that Expected puts in its
// hits.
std::string WordQuery(const std::string& word, const std::string& options = "") {
  return "<qel-search-query><options>" + options + "</options><query type=\"vestamar\"><term id=\"w\" match=\"full\">" +
         word + "</term></query></qel-search-query>";
}

// (relative article, relative offset, length, term ids) of every hit, by
// result place.
using Hit = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::set<std::string>>;
using Place = std::pair<std::uint32_t, std::uint32_t>;
using Collected = std::map<Place, std::vector<Hit>>;

// The map sorts by place, so comparisons do not depend on the order of the results, while the hits
// within one place keep theirs. A result without hits still makes an entry, with an empty list,
// and so cannot pass unnoticed.
Collected HitsOf(const ResourceResults& results) {
  Collected collected;
  for (const SearchResult* result : results.OrderedResults()) {
    std::vector<Hit>& hits = collected[{result->article, result->offset}];
    for (const auto& hit : result->hits) hits.emplace_back(hit.article, hit.offset, hit.length, hit.termIds);
  }
  return collected;
}

// What the corpus says a word search finds: per result place (the article,
// or with `byVerse` the verse's start in it), the word's places relative to
// it.
Collected Expected(const std::u16string& word, bool byVerse) {
  // By article, `start` stays 0 and a hit keeps its offset in the article. By verse, it becomes
  // the start of the unit that holds the word: a word at 40 in a verse from 30 to 60 is expected
  // at place {a, 30} with offset 10. The hit's own article is 0 in both cases, since it is
  // relative to the result's.
  Collected expected;
  for (std::uint32_t a = 0; a < Toy().articles.size(); ++a) {
    const vestamar::ixbuild::Article& article = Toy().articles[a];
    for (const vestamar::ixbuild::TextSpan& span : article.words) {
      if (article.text.substr(span.start, span.length) != word) continue;
      std::uint32_t start = 0;
      for (const vestamar::ixbuild::Unit& unit : article.units)
        if (byVerse && span.start >= unit.span.start && span.start < unit.span.end()) start = unit.span.start;
      expected[{a, start}].emplace_back(0, span.start - start, span.length, std::set<std::string>{"w"});
    }
  }
  return expected;
}

// Members are built in the order they are declared, not in that of the initializer list:
// `resource` takes pointers to the index and the outline, so both must stand before it. `search`
// comes after `state` and so is destroyed before the state it points to. The constructor does not
// give the state to the search; each test does that itself, after any ranges have been added and
// prepared.
struct Fixture {
  explicit Fixture(std::uint16_t version) : index(ToyIndex(version)), resource(index.get(), &outline.index) {
    state.SetResource(&resource);
    state.SetIdentifier(u"TOY");
  }
  // Runs the query; the collections are taken.
  bool Run(const std::string& xml) {
    // The collections are taken whatever the answer, so a test can also look at what a failed
    // search left. Each run replaces those of the run before.
    const XmlDom::XmlElement query = Parse(xml);
    const bool answer = search.Search(&query, nullptr);
    results = search.TakeResults();
    terms = search.TakeTermList();
    return answer;
  }

  vestamar::test::EnglishDefaultLocale english;
  std::unique_ptr<OpenedIndex> index;
  ToyOutline outline;
  ToyResource resource;
  CKardoSearchState state;
  CKardoNewIndexSearch search;
  std::unique_ptr<ResourceResults> results;
  std::unique_ptr<KardoRes::TermListResourceData> terms;
};

TEST(NewIndexSearch, ResultsLandWhereTheLevelSaysWithTheirHitsAndTermIds) {
  struct Case {
    const char* name;
    std::uint16_t version;
    std::optional<std::int32_t> level;
    bool byVerse;
    std::int32_t levelAfter;
  };
  // The word "earth" stands twice in article 0, in two verses, and once in article 1. That makes
  // two results by article and three by verse, but three hits in every case. A version 1 search
  // ends with its level marked as given even when the test set none.
  const Case cases[] = {
      {"version 2: the result's own article and offset", 2, std::nullopt, false, 0},
      {"version 1 without a level: level 1, articles", 1, std::nullopt, false, 1},
      {"version 1 at level 1", 1, 1, false, 1},
      {"version 1 at level 0: verses placed through the level-1 map", 1, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.version);
    ASSERT_TRUE(f.index->opened);
    f.search.SetSearchState(&f.state);
    if (c.level) f.search.SetLevel(*c.level);
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    ASSERT_NE(f.results, nullptr);
    EXPECT_TRUE(f.results->IsFinished());
    EXPECT_EQ(f.results->GetIdentifier().view(), u"TOY");
    EXPECT_EQ(HitsOf(*f.results), Expected(u"earth", c.byVerse));
    EXPECT_EQ(f.search.GetLevel(), c.levelAfter);
    EXPECT_EQ(f.search.IsLevelGiven(), c.version == 1);
    EXPECT_EQ(f.search.ResultsCounted(), static_cast<std::int32_t>(f.results->GetResultCount()));
    EXPECT_EQ(f.search.HitsCounted(), 3);
    for (const SearchResult* result : f.results->OrderedResults()) {
      EXPECT_GT(result->score, 0);
      EXPECT_LE(result->score, 10000);
    }
    EXPECT_EQ(f.terms->TermCount(), 0u);
  }
}

TEST(NewIndexSearch, TitlesComeFromTheFirstHitOrTheVerseOfALevelZeroDocument) {
  {  // Results by article: the heading that holds the first hit.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    std::map<Place, std::u16string> titles;
    for (const SearchResult* result : f.results->OrderedResults())
      titles[{result->article, result->offset}] = std::u16string(result->title.view());
    // Genesis 1 has two headings, and its first hit lies before the second verse, so the title is
    // "Creation" and not "Deep".
    EXPECT_EQ(titles, (std::map<Place, std::u16string>{{{0, 0}, u"Creation"}, {{1, 0}, u"Rest"}}));
  }
  {  // Level 0: a verse whose level-2 unit is not 0 is titled by that
     // reference; the others by their heading.
    Fixture f(1);
    f.search.SetSearchState(&f.state);
    f.search.SetLevel(0);
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    ASSERT_EQ(f.results->GetResultCount(), 3u);
    const auto* verses = f.results->OrderedResults().data();
    EXPECT_EQ(verses[0]->title.view(), u"Creation");
    EXPECT_EQ(verses[1]->title.view(), u"Deep");
    SearchResult expected;
    // The expected title is made by the same state the search uses, so the test does not depend on
    // how a reference is worded. The check that follows makes sure the chapter is not 0; otherwise
    // this verse would be titled by its heading and the case would prove nothing.
    f.state.SetReferenceTitle(refs::CRef(Toy().articles[1].units[0].chapter), expected);
    ASSERT_NE(Toy().articles[1].units[0].chapter, 0u);
    EXPECT_EQ(verses[2]->title, expected.title);
  }
}

TEST(NewIndexSearch, TheSearchRangeIsTestedPerHitOrPerResult) {
  {  // Per hit: only the hit inside the range is kept, and the title
     // comes from it.
    Fixture f(2);
    // The range has to be added and prepared before the search runs. ToyResource answers this
    // reference with the span of the second verse.
    f.state.AddRange({u"text+en.deep"});
    ASSERT_TRUE(f.state.Prepare());
    f.search.SetSearchState(&f.state);
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    const Collected expected = Expected(u"earth", false);
    const Place genesis{0, 0};
    Collected inside;
    for (const Hit& hit : expected.at(genesis))
      if (std::get<1>(hit) >= SecondVerseStart()) inside[genesis].push_back(hit);
    // The filter above tests only the lower bound, so this makes sure that it kept exactly the one
    // hit in the verse. The result in article 1 is expected to vanish altogether.
    ASSERT_EQ(inside[genesis].size(), 1u);
    EXPECT_EQ(HitsOf(*f.results), inside);
    EXPECT_EQ(f.results->OrderedResults().front()->title.view(), u"Deep");
  }
  {  // Per result: a result outside the range leaves no entry at all; one
     // inside keeps all its hits.
    Fixture f(1);
    f.state.AddRange({u"text+en.deep"});
    f.state.SetAppliesToResults(true);
    ASSERT_TRUE(f.state.Prepare());
    f.search.SetSearchState(&f.state);
    // At level 0 each verse is a result of its own, so a range of one verse can keep one result
    // and drop the other two.
    f.search.SetLevel(0);
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    EXPECT_EQ(f.results->CollectedCount(), 1u);
    const Collected all = Expected(u"earth", true);
    const Place verse{0, SecondVerseStart()};
    EXPECT_EQ(HitsOf(*f.results), (Collected{{verse, all.at(verse)}}));
    // The counter takes in results that the range then drops: three were met, though only one was
    // collected.
    EXPECT_EQ(f.search.ResultsCounted(), 3);
  }
}

TEST(NewIndexSearch, ReferenceAndTopicQueries) {
  {  // A Strong's number: every word it tags, with the term's id.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    ASSERT_TRUE(f.Run("<qel-search-query><query type=\"vestamar\"><term id=\"s\" type=\"reference\">strongs+h.430"
                      "</term></query></qel-search-query>"));
    Collected expected;
    for (std::uint32_t a = 0; a < Toy().articles.size(); ++a)
      for (const auto& reference : Toy().articles[a].references)
        if (reference.reference == u"strongs+h.430")
          expected[{a, 0}].emplace_back(0, reference.span.start, reference.span.length, std::set<std::string>{"s"});
    // Without this, a corpus that lacks the number would leave both sides empty and the comparison
    // would pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(HitsOf(*f.results), expected);
  }
  {  // A topic matches whole documents: one hit at the result's place,
     // without length or term id.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    ASSERT_TRUE(f.Run("<qel-search-query><query type=\"vestamar\"><term type=\"topic\" index=\"topics\">Love</term>"
                      "</query></qel-search-query>"));
    EXPECT_EQ(HitsOf(*f.results), (Collected{{{2, 0}, {Hit{0, 0, 0, {}}}}}));
    EXPECT_EQ(f.results->OrderedResults().front()->title.view(), u"Love");
  }
}

TEST(NewIndexSearch, TermListsCancelsAndFailures) {
  {  // A term-list query fills the term list and no result.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    ASSERT_TRUE(f.Run(WordQuery("wept", "<term-list/>")));
    // The word does occur in the corpus, so the empty collection comes from the term-list option
    // and not from a failed match.
    EXPECT_EQ(f.results->CollectedCount(), 0u);
    ASSERT_EQ(f.terms->TermCount(), 1u);
    EXPECT_EQ(f.terms->TermText(0).view(), u"wept");
    EXPECT_EQ(f.terms->TermType(0), 2);
    EXPECT_EQ(f.terms->GetIdentifier().view(), u"TOY");
  }
  {  // A cancel once the first result is in: one result, and still
     // finished. The query asks while it is read, too.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    // The callback captures nothing, so it reaches the search and its record through statics. They
    // outlast the block, which is why the record is cleared before use.
    static const CKardoNewIndexSearch* running = nullptr;
    static std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    running = &f.search;
    asked.clear();
    f.search.SetCancelCallback(
        [](std::int32_t user, std::int32_t second) {
          asked.emplace_back(user, second);
          return running->ResultsCounted() > 0;
        },
        7, 9);
    // Uncancelled, this query gives two results. The callback says stop as soon as the count is
    // above 0, so the search must count a result before it asks again. A cancel is no failure: the
    // answer is still true.
    ASSERT_TRUE(f.Run(WordQuery("earth")));
    EXPECT_EQ(f.results->CollectedCount(), 1u);
    EXPECT_EQ(f.search.ResultsCounted(), 1);
    EXPECT_TRUE(f.results->IsFinished());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().first, 7);
    EXPECT_EQ(asked.front().second, 9);
  }
  {  // A query that does not parse: false, the collections open.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    EXPECT_FALSE(f.Run("<qel-search-query><query type=\"vestamar\"><nonsense/></query></qel-search-query>"));
    ASSERT_NE(f.results, nullptr);
    ASSERT_NE(f.terms, nullptr);
    EXPECT_FALSE(f.results->IsFinished());
    EXPECT_FALSE(f.search.ErrorText().empty());
  }
  {  // Collections not taken go with the search object.
    Fixture f(2);
    f.search.SetSearchState(&f.state);
    const XmlDom::XmlElement query = Parse("<qel-search-query><query type=\"vestamar\"><nonsense/></query></qel-search-query>");
    // Search is called directly because Run would take the collections, and here they must still
    // belong to the search when it is destroyed.
    EXPECT_FALSE(f.search.Search(&query, nullptr));
  }
}

TEST(NewIndexSearch, MissingPartsAreReportedAndAnswerFalse) {
  Fixture f(2);
  ToyResource withoutIndex(nullptr, &f.outline.index);
  CKardoSearchState bare;
  bare.SetResource(&withoutIndex);
  const XmlDom::XmlElement query = Parse(WordQuery("earth"));
  struct Case {
    const char* name;
    CKardoSearchState* state;
    const XmlDom::XmlElement* query;
    std::vector<std::string> reported;
  };
  // The checks do not stop at the first one that fails. Without a state the stock index cannot be
  // reached either, so that case reports both, in this order; the others report one each.
  const Case cases[] = {
      {"no state", nullptr, &query, {"m_pState", "m_pState->GetResource()->HasStockIndexStream()"}},
      {"no query", &f.state, nullptr, {"ipQuery"}},
      {"no stock index", &bare, &query, {"m_pState->GetResource()->HasStockIndexStream()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vestamar::test::RecordedAssertions assertions;
    CKardoNewIndexSearch search;
    search.SetSearchState(c.state);
    EXPECT_FALSE(search.Search(c.query, nullptr));
    EXPECT_EQ(assertions.expressions(), c.reported);
    // Here no collection was ever made, unlike after a query that does not parse, which leaves
    // open ones to be taken.
    EXPECT_EQ(search.TakeResults(), nullptr);
  }
}

TEST(NewIndexSearch, TheLevelChoiceOfAVersionOneIndex) {
  // The hook through a subclass, over a version-1 index and an index with
  // no levels at all.
  struct Chooser : CKardoNewIndexSearch {
    // Makes the hook callable from the test. `level` is passed by reference and receives the
    // choice.
    bool Choose(std::uint16_t& level, SearchUtil::CIndexManager& manager) { return OnVersionOneOptions(level, manager); }
  };
  auto index = ToyIndex(1);
  SearchUtil::CIndexManager empty;
  struct Case {
    const char* name;
    bool manyLevels;
    std::optional<std::int32_t> given;
    bool answer;
    std::uint16_t level;
    bool levelGiven;
  };
  // The levels of the toy index run from 0 to 3, so 9 falls back to 1, the same level as when none
  // is given. In the last case a level was set, yet the search ends at level 0 with none marked as
  // given: a refused choice also clears what SetLevel stored.
  const Case cases[] = {
      {"given 0", true, 0, true, 0, true},
      {"given 3, the last level", true, 3, true, 3, true},
      {"given beyond the levels: level 1", true, 9, true, 1, true},
      {"none given: level 1", true, std::nullopt, true, 1, true},
      {"one level: no choice", false, 1, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chooser chooser;
    if (c.given) chooser.SetLevel(*c.given);
    std::uint16_t level = 0;
    EXPECT_EQ(chooser.Choose(level, c.manyLevels ? index->manager : empty), c.answer);
    // When the hook declines, only the search's own level is checked, not the value passed by
    // reference.
    if (c.answer) {
      EXPECT_EQ(level, c.level);
    }
    EXPECT_EQ(chooser.GetLevel(), c.level);
    EXPECT_EQ(chooser.IsLevelGiven(), c.levelGiven);
  }
}

}  // namespace new_index_cases
}  // namespace
