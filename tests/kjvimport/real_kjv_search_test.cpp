// Searches of the whole KJV index through the searcher, at the verse level:
// each query document finds exactly the verses computed from the oracle
// (a plain scan of the export), with its hits exactly at the oracle's places
// of the matched words and scores in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/opened_index.h"
#include "ixbuild/text_form.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_resource.h"
#include "kjv_term_expansion.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_indexes.h"
#include "search/newindex/kardo_new_index_search.h"
#include "search/results/resource_results.h"
#include "search/state/kardo_search_resource.h"
#include "search/state/kardo_search_state.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchindex/word_index.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"
#include "support/files.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {
namespace kjv_search {

using ixbuild::testing::OpenedIndex;

const std::string kQueries = std::string(VESTAMAR_TEST_DATA_DIR) + "/queries/";

std::u16string EnglishStem(std::u16string_view text) {
  static const std::unique_ptr<Stemmer::CStemmer> stemmer =
      Stemmer::CreateStemmer(Stemmer::StemmerTypeForLanguage(u"en"));
  std::u16string stem = test::FoldCase(text);
  Stemmer::StemText(stemmer.get(), stem);
  return stem;
}

VerseList Intersection(const VerseList& a, const VerseList& b) {
  VerseList out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// A hit as (offset in its verse's text, length).
using Place = std::pair<std::uint32_t, std::uint32_t>;
using Places = std::map<std::uint32_t, std::set<Place>>;  // by verse

struct Found {
  VerseList verses;
  Places places;
  bool scoresInRange = true;
  bool hitsInside = true;
  std::vector<std::string> terms;
};

class CollectingSearcher final : public SearchUtil::CSearcher {
 public:
  explicit CollectingSearcher(Found& found) : found_(found) {}

 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    found_.verses.push_back(result.document);
    if (score < 0 || score > 10000) found_.scoresInRange = false;
    if (result.hits.empty()) found_.hitsInside = false;
    // Hits come placed in the first map's unit (the chapter); the result's
    // offset is where the verse begins there.
    std::set<Place>& places = found_.places[result.document];
    for (const SearchUtil::CQueryHit& hit : result.hits) {
      if (hit.unit != result.unit || hit.position < result.offset) found_.hitsInside = false;
      places.insert({hit.position - result.offset, hit.length});
    }
    return true;
  }
  bool OnHit(const unicode::ustring& text, std::uint32_t) override {
    found_.terms.push_back(ixbuild::Utf8(text.view()));
    return true;
  }

 private:
  Found& found_;
};

struct BuiltKjv {
  BuiltKjv()
      : oracle(Oracle::Scan(test::RealKjvExport().osis)),
        index(test::RealKjvIndex()) {
    ixbuild::testing::LoadEverySubIndex(index.manager);
  }
  Oracle oracle;
  OpenedIndex index;
};

class RealKjvSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
    static BuiltKjv* built = new BuiltKjv;  // once for the program
    kjv_ = built;
    ASSERT_TRUE(kjv_->index.opened);
  }

  const Oracle& oracle() const { return kjv_->oracle; }

  Found Search(const std::string& file) {
    vestamar::test::EnglishDefaultLocale english;
    std::string xml = vestamar::test::readFileText(kQueries + file);
    const XmlDom::XmlDocument document =
        XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    EXPECT_FALSE(document.IsNull()) << file;
    const XmlDom::XmlElement root = document.GetDocumentElement();
    Found found;
    CollectingSearcher searcher(found);
    SearchUtil::CSearchRequest request;
    request.manager = &kjv_->index.manager;
    request.query = &root;
    EXPECT_TRUE(searcher.Search(request)) << file << ": " << searcher.ErrorText();
    EXPECT_EQ(searcher.ErrorText(), "") << file;
    return found;
  }

  using Key = std::u16string (*)(std::u16string_view);

  // The places of every word whose key equals the key of one of `words`.
  Places PlacesOfGroup(std::initializer_list<std::u16string_view> words, Key key) const {
    std::set<std::u16string> wanted;
    for (const std::u16string_view word : words) wanted.insert(key(word));
    Places places;
    const auto& verses = oracle().VerseWords();
    for (std::uint32_t v = 0; v < verses.size(); ++v)
      for (const OracleWord& word : verses[v])
        if (wanted.count(key(word.form)) != 0) places[v].insert({word.offset, word.length});
    return places;
  }

  // The places of a phrase: chains of words, each word's key equal to the
  // next key of `phrase` and starting at most `gap` characters after the
  // end of the one before; a chain's place runs from its first word's start
  // to its last word's end.
  Places PlacesOfPhrase(const std::vector<std::u16string>& phrase, Key key, std::uint32_t gap) const {
    Places places;
    const auto& verses = oracle().VerseWords();
    for (std::uint32_t v = 0; v < verses.size(); ++v) {
      const std::vector<OracleWord>& words = verses[v];
      std::vector<std::u16string> keys;
      for (const OracleWord& word : words) keys.push_back(key(word.form));
      for (std::size_t first = 0; first < words.size(); ++first) {
        if (keys[first] != key(phrase[0])) continue;
        std::vector<std::size_t> ends = {first};  // the last word of each chain
        for (std::size_t p = 1; p < phrase.size(); ++p) {
          std::vector<std::size_t> extended;
          for (const std::size_t end : ends) {
            const std::uint32_t after = words[end].offset + words[end].length;
            for (std::size_t next = end + 1; next < words.size() && words[next].offset <= after + gap; ++next)
              if (keys[next] == key(phrase[p])) extended.push_back(next);
          }
          ends.swap(extended);
        }
        for (const std::size_t end : ends)
          places[v].insert({words[first].offset, words[end].offset + words[end].length - words[first].offset});
      }
    }
    return places;
  }

  // The spans a Strong's number is tagged over; `lemma`: only those over
  // text, which a lemma word needs.
  Places PlacesOfStrongs(char testament, std::uint32_t number, bool lemma) const {
    Places places;
    const auto& verses = oracle().VerseStrongs();
    for (std::uint32_t v = 0; v < verses.size(); ++v)
      for (const StrongsSpan& span : verses[v])
        if (span.testament == testament && span.number == number && (!lemma || span.length != 0))
          places[v].insert({span.offset, span.length});
    return places;
  }

 private:
  BuiltKjv* kjv_ = nullptr;
};

VerseList VersesOf(const Places& places) {
  VerseList verses;
  for (const auto& [verse, at] : places) verses.push_back(verse);
  return verses;
}

Places Merged(Places a, const Places& b) {
  for (const auto& [verse, at] : b) a[verse].insert(at.begin(), at.end());
  return a;
}

TEST_F(RealKjvSearch, EachQueryFindsTheOraclesVersesAtTheOraclesPlaces) {
  const Places love = PlacesOfGroup({u"love"}, EnglishStem);
  const Places world = PlacesOfGroup({u"world"}, EnglishStem);
  Places loveAndWorld;
  for (const std::uint32_t verse : Intersection(VersesOf(love), VersesOf(world)))
    loveAndWorld[verse] = Merged({{verse, love.at(verse)}}, {{verse, world.at(verse)}}).at(verse);
  const struct {
    const char* file;
    Places expected;
  } cases[] = {
      {"kjv_beginning.xml", PlacesOfGroup({u"beginning"}, test::FoldCase)},
      {"kjv_love_stem.xml", love},
      {"kjv_love_and_world.xml", loveAndWorld},
      {"kjv_in_the_beginning.xml", PlacesOfPhrase({u"in", u"the", u"beginning"}, test::FoldCase,
                                                  SearchUtil::CQueryPhraseNode::kDefaultGap)},
      {"kjv_strongs_g25.xml", PlacesOfStrongs('G', 25, false)},
      {"kjv_strongs_h430.xml", PlacesOfStrongs('H', 430, false)},
      {"kjv_lemma_g0025.xml", PlacesOfStrongs('G', 25, true)},
      {"kjv_lemma_h0430.xml", PlacesOfStrongs('H', 430, true)},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    ASSERT_FALSE(expected.empty());
    const Found found = Search(file);
    EXPECT_EQ(found.verses.size(), expected.size());
    EXPECT_TRUE(found.verses == VersesOf(expected));
    EXPECT_TRUE(found.places == expected);
    EXPECT_TRUE(found.scoresInRange);
    EXPECT_TRUE(found.hitsInside);
  }
}

// The verse lists of the table of queries, straight from the oracle's lists:
// a Strong's number's lemma words find the verses of its references, and
// the phrase's verses hold each of its words.
TEST_F(RealKjvSearch, LemmaAndPhraseVersesAgreeWithTheOraclesLists) {
  for (const auto& [testament, number] : {std::pair{'G', 25u}, std::pair{'H', 430u}})
    EXPECT_EQ(VersesOf(PlacesOfStrongs(testament, number, true)), oracle().Strongs().at({testament, number}));
  VerseList all = VersesOf(PlacesOfGroup({u"in"}, test::FoldCase));
  for (const char16_t* word : {u"the", u"beginning"})
    all = Intersection(all, VersesOf(PlacesOfGroup({word}, test::FoldCase)));
  const VerseList phrase =
      VersesOf(PlacesOfPhrase({u"in", u"the", u"beginning"}, test::FoldCase, SearchUtil::CQueryPhraseNode::kDefaultGap));
  EXPECT_TRUE(std::includes(all.begin(), all.end(), phrase.begin(), phrase.end()));
  EXPECT_EQ(oracle().VerseIds()[phrase.front()], "Gen.1.1");
  const auto john = std::find(oracle().VerseIds().begin(), oracle().VerseIds().end(), "John.1.1");
  ASSERT_NE(john, oracle().VerseIds().end());
  EXPECT_TRUE(std::binary_search(phrase.begin(), phrase.end(),
                                 static_cast<std::uint32_t>(john - oracle().VerseIds().begin())));
}

// The term list of a stemmed "love" is every form of the oracle with that
// stem.
TEST_F(RealKjvSearch, TermListNamesTheFormsOfLove) {
  const Found found = Search("kjv_love_terms.xml");
  const std::set<std::string> terms(found.terms.begin(), found.terms.end());
  std::set<std::string> expected;
  for (const auto& [form, verses] : oracle().Words())
    if (EnglishStem(form) == EnglishStem(u"love")) expected.insert(ixbuild::Utf8(form));
  EXPECT_TRUE(found.verses.empty());
  EXPECT_GE(expected.size(), 3u);
  EXPECT_EQ(terms, expected);
}

// The same queries through the resource: the KJV in both variants opened
// by path, searched by the new-index search under a search state. Results
// land at the verses' starts in their chapters and hold the oracle's places,
// every case form of a word (found through its variant key) included.
TEST_F(RealKjvSearch, TheResourcesNewIndexSearchFindsTheOraclesVerses) {
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  const ixbuild::Corpus corpus = MakeCorpus(test::RealKjvVerses());
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> verseAt;
  for (std::uint32_t a = 0, v = 0; a < corpus.articles.size(); ++a)
    for (const ixbuild::Unit& unit : corpus.articles[a].units) verseAt[{a, unit.span.start}] = v++;
  const struct {
    const char* file;
    Places expected;
  } cases[] = {
      {"kjv_beginning.xml", PlacesOfGroup({u"beginning"}, test::FoldCase)},
      {"kjv_love_stem.xml", PlacesOfGroup({u"love"}, EnglishStem)},
      {"kjv_strongs_h430.xml", PlacesOfStrongs('H', 430, false)},
      {"kjv_strongs_g25.xml", PlacesOfStrongs('G', 25, false)},
  };
  vestamar::test::TempHome home;
  for (const ResourceVariant variant : {ResourceVariant::kStock, ResourceVariant::kLegacy}) {
    SCOPED_TRACE(variant == ResourceVariant::kStock ? "stock" : "legacy");
    const std::filesystem::path file = home.root() / "kjv.qelres";
    vestamar::test::writeFile(file, test::RealKjvResource(variant));
    vestamar::test::StandInDriver parent((home.root() / "caches").string());
    KardoRes::CKardoResource resource;
    resource.SetParent(&parent);
    const std::string path = file.string();
    ASSERT_EQ(resource.OpenByPath(unicode::ustring(UTF8ToUString(path.data(), path.size())).c_str()), 0);
    ASSERT_EQ(resource.stockIndexes().GetIndexCount(), 1u);
    vestamar::test::DataTypeManagerDouble dataTypes;
    ResUtil::CStockIndex& index = *resource.stockIndexes().GetIndex(0);
    index.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    ixbuild::testing::LoadEverySubIndex(index);
    KardoRes::CKardoSearchResource searched(resource);
    KardoRes::CKardoSearchState state;
    state.SetResource(&searched);
    state.SetIdentifier(u"VM:KJV-STRONGS");
    for (const auto& [query, expected] : cases) {
      SCOPED_TRACE(query);
      vestamar::test::EnglishDefaultLocale english;
      std::string xml = vestamar::test::readFileText(kQueries + query);
      const XmlDom::XmlDocument document =
          XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
      ASSERT_FALSE(document.IsNull());
      const XmlDom::XmlElement root = document.GetDocumentElement();
      KardoRes::CKardoNewIndexSearch search;
      search.SetSearchState(&state);
      ASSERT_TRUE(search.Search(&root, nullptr)) << search.ErrorText();
      const std::unique_ptr<KardoRes::ResourceResults> results = search.TakeResults();
      Places found;
      bool placed = true;
      for (const KardoRes::SearchResult* result : results->OrderedResults()) {
        const auto verse = verseAt.find({result->article, result->offset});
        if (verse == verseAt.end()) {
          placed = false;
          continue;
        }
        for (const KardoRes::SearchResultHit& hit : result->hits) {
          if (hit.article != 0) placed = false;
          found[verse->second].insert({hit.offset, hit.length});
        }
        if (result->score == 0 || result->score > 10000) placed = false;
      }
      EXPECT_TRUE(placed);
      EXPECT_EQ(found.size(), expected.size());
      EXPECT_TRUE(found == expected);
    }
  }
}

}  // namespace kjv_search
}  // namespace
}  // namespace vestamar::kjvimport
