// The toy corpus built in every variant of the file and read back through
// every reader: each word and reference finds exactly the places the corpus
// gives it, and the levels, norms, variant tables, stemmers, topics and
// navigation answer what the corpus holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/sections.h"
#include "ixbuild/text_form.h"
#include "opened_index.h"
#include "searchindex/datatype_index.h"
#include "searchindex/navigation_index.h"
#include "searchindex/topic_index.h"

namespace {

using vestamar::ixbuild::Article;
using vestamar::ixbuild::BuildIndex;
using vestamar::ixbuild::BuildOptions;
using vestamar::ixbuild::Corpus;
using vestamar::ixbuild::Utf8;
using vestamar::ixbuild::testing::OpenedIndex;
using vestamar::ixbuild::testing::PlacedHit;
using vestamar::ixbuild::testing::VariantEntries;

const Corpus& Toy() {
  static const Corpus corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  return corpus;
}

std::size_t UnitCount(const Corpus& corpus) {
  std::size_t count = 0;
  for (const Article& article : corpus.articles) count += article.units.size();
  return count;
}

// The field names whose spans hold a position, joined as the index joins them.
std::u16string FieldNamesAt(const Article& article, std::uint32_t position) {
  std::set<std::u16string> names;
  for (const auto& field : article.fields)
    if (position >= field.span.start && position < field.span.end()) names.insert(field.name);
  std::u16string joined;
  for (const auto& name : names) joined += (joined.empty() ? u"" : u" ") + name;
  return joined;
}

// Word form -> its places, straight from the corpus.
std::map<std::u16string, std::vector<PlacedHit>> ExpectedWords(const Corpus& corpus) {
  std::map<std::u16string, std::vector<PlacedHit>> words;
  for (std::uint32_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    for (const auto& word : article.words)
      words[article.text.substr(word.start, word.length)].emplace_back(a, word.start, word.length, article.language,
                                                                       FieldNamesAt(article, word.start));
  }
  return words;
}

// Whole reference -> its places. Every reference of the toy corpus lies in
// one unit, so each gives one hit over its whole span.
std::map<std::u16string, std::vector<PlacedHit>> ExpectedReferences(const Corpus& corpus) {
  std::map<std::u16string, std::vector<PlacedHit>> references;
  for (std::uint32_t a = 0; a < corpus.articles.size(); ++a) {
    const Article& article = corpus.articles[a];
    for (const auto& reference : article.references)
      references[reference.reference].emplace_back(a, reference.span.start, reference.span.length, article.language,
                                                   FieldNamesAt(article, reference.span.start));
  }
  return references;
}

std::vector<PlacedHit> Sorted(std::vector<PlacedHit> hits) {
  std::sort(hits.begin(), hits.end());
  return hits;
}

std::vector<std::u16string> ReferencesFound(SearchUtil::CDatatypeIndex& index, std::u16string_view reference,
                                            int matchType) {
  std::vector<std::u16string> found;
  index.Search(
      reference, matchType,
      [](const std::u16string& text, SearchUtil::CPostingsEntry&, void* context) {
        static_cast<std::vector<std::u16string>*>(context)->push_back(text);
        return true;
      },
      &found);
  return found;
}

// The word-table words that a search finds for a key through a table.
std::vector<std::u16string> VariantWords(SearchUtil::CWordIndex& words, SearchUtil::CWordIndex::VariantTable table,
                                         std::u16string_view key) {
  std::vector<std::u16string> found;
  for (const auto& entry : VariantEntries(words, table, key)) found.emplace_back(entry.GetKey().View());
  return found;
}

struct Variant {
  const char* name;
  BuildOptions options;
};

std::vector<Variant> Variants() {
  std::vector<Variant> variants;
  for (const std::uint16_t version : {1, 2, 3})
    for (const int terms : {0, 2, 4})
      for (const bool vzcs : {false, true}) {
        BuildOptions options;
        options.version = version;
        options.termFormat = terms;
        options.vzcs = vzcs;
        variants.push_back({"", options});
      }
  BuildOptions bare;
  bare.variantTables = false;
  variants.push_back({"no variant tables", bare});
  bare = {};
  bare.stemmerTable = false;
  variants.push_back({"no stemmer table", bare});
  bare = {};
  bare.norms = false;
  variants.push_back({"no norms", bare});
  bare = {};
  bare.version = 1;
  bare.variantTables = bare.stemmerTable = bare.norms = false;
  variants.push_back({"version 1, nothing optional", bare});
  return variants;
}

std::string Describe(const Variant& variant) {
  return std::string(variant.name) + " version " + std::to_string(variant.options.version) + " terms " +
         std::to_string(variant.options.termFormat) + (variant.options.vzcs ? " VZCS" : " plain");
}

TEST(ToyIndex, EveryReaderFindsWhatTheCorpusHoldsInEveryVariant) {
  const Corpus& corpus = Toy();
  const auto units = static_cast<std::uint32_t>(UnitCount(corpus));
  const auto expectedWords = ExpectedWords(corpus);
  const auto expectedReferences = ExpectedReferences(corpus);
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE(Describe(variant));
    const BuildOptions& options = variant.options;
    OpenedIndex index(BuildIndex(corpus, options));
    ASSERT_TRUE(index.opened);
    ASSERT_NE(index.meta, nullptr);
    ASSERT_NE(index.words, nullptr);
    EXPECT_EQ(index.manager.Version(), options.version);

    // Levels: units, articles, chapters, books.
    EXPECT_EQ(index.manager.DocumentCount(0), units);
    EXPECT_EQ(index.manager.DocumentCount(1), corpus.articles.size());
    EXPECT_EQ(index.manager.DocumentCount(2), 5u);
    EXPECT_EQ(index.manager.DocumentCount(3), 3u);
    if (options.version > 1) {
      auto* first = dynamic_cast<SearchUtil::CLevelMap*>(index.manager.FirstLevelMap());
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->GetName(), unicode::ustring(u"article"));
      EXPECT_EQ(first->GetEntryCount(), units);
      for (const char16_t* name : {u"verse", u"chapter", u"book"})
        EXPECT_NE(index.manager.FindLevelMap(name), nullptr) << Utf8(name);
    }
    EXPECT_EQ(index.meta->NormCount(), options.norms ? units : 0u);

    // Every word form, with every place.
    for (const auto& [word, places] : expectedWords) {
      SCOPED_TRACE(Utf8(word));
      auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
      ASSERT_FALSE(found.IsEnd());
      EXPECT_EQ(Sorted(index.Place(index.words->GetPostings(found.GetValue()))), Sorted(places));
    }
    EXPECT_TRUE(index.words->GetDictionary().Find(SearchUtil::CTerm(u"god")).IsEnd());

    // Every reference, through its data type's index.
    for (const auto& [reference, places] : expectedReferences) {
      SCOPED_TRACE(Utf8(reference));
      const std::u16string type = reference.substr(0, reference.find(u'.'));
      auto* dataType = dynamic_cast<SearchUtil::CDatatypeIndex*>(index.manager.FindIndex(Utf8(type).c_str()));
      ASSERT_NE(dataType, nullptr);
      EXPECT_EQ(index.meta->GetFieldIndex(unicode::ustring(type.c_str())), dataType);
      SearchUtil::CPostingList* list = dataType->Find(reference);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(Sorted(index.Place(*list)), Sorted(places));
    }
  }
}

TEST(ToyIndex, PostingListsCountTheUnitsOfEveryLevel) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  // "earth": Gen.1.1, Gen.1.2 (chapter 0), Gen.2.1 (chapter 1), one book.
  auto earth = index.words->GetDictionary().Find(SearchUtil::CTerm(u"earth"));
  ASSERT_FALSE(earth.IsEnd());
  SearchUtil::CPostingList& list = index.words->GetPostings(earth.GetValue());
  EXPECT_EQ(list.DocumentCount(), 3u);
  const std::uint32_t perLevel[] = {3, 2, 2, 1};
  for (std::uint32_t level = 0; level < 4; ++level) EXPECT_EQ(list.LevelDocumentCount(level), perLevel[level]) << level;
  EXPECT_EQ(list.Total(), 3u);
}

TEST(ToyIndex, LevelMapsPlaceUnitsInChaptersAndBooks) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  const std::uint32_t last = index.manager.DocumentCount(0) - 1;
  EXPECT_EQ(index.manager.FindLevelMap(u"chapter")->MapUnit(last).unit, 4u);
  EXPECT_EQ(index.manager.FindLevelMap(u"book")->MapUnit(last).unit, 2u);
  EXPECT_EQ(index.manager.FindLevelMap(u"article")->MapUnit(last).unit, 4u);
  EXPECT_EQ(index.manager.FindLevelMap(u"verse")->MapUnit(last).unit, last);
  // John 3 (article 2) is units 6 to 8 of chapter 2 and book 1, which also
  // holds John 11 behind John 3's text.
  std::uint32_t first = 0, end = 0;
  index.manager.FindLevelMap(u"chapter")->UnitRange(2, first, end);
  EXPECT_EQ(first, 6u);
  EXPECT_EQ(end, 8u);
  const Article& john3 = Toy().articles[2];
  const auto book = index.manager.FindLevelMap(u"book")->MapUnit(9);
  EXPECT_EQ(book.unit, 1u);
  EXPECT_EQ(book.offset, john3.text.size());
}

TEST(ToyIndex, NormsAreTheSquareRootsOfTheUnitsWordCounts) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  std::uint32_t unit = 0;
  for (const Article& article : Toy().articles) {
    for (const auto& span : article.units) {
      const auto words = std::count_if(article.words.begin(), article.words.end(), [&](const auto& word) {
        return word.start >= span.span.start && word.start < span.span.end();
      });
      EXPECT_FLOAT_EQ(index.meta->GetNorm(unit, unit), std::sqrt(static_cast<float>(words))) << Utf8(span.id);
      ++unit;
    }
  }
  // The norm of a chapter: Gen.1 has 1 + 10 + 27 + 10 words... read from the units.
  EXPECT_FLOAT_EQ(index.meta->GetNorm(0, 3) * index.meta->GetNorm(0, 3), [&] {
    float sum = 0;
    for (std::uint32_t u = 0; u <= 3; ++u) sum += index.meta->GetNorm(u, u) * index.meta->GetNorm(u, u);
    return sum;
  }());
}

// Words tagged over the text (Strong's numbers as lemmas) are found like any
// word, in their own field plus the fields at their start, and leave the
// norms to the written words. A form both tagged and written in one article
// still reads back in unit order.
TEST(ToyIndex, TaggedWordsLieInTheirFieldOverTheirSpan) {
  Corpus corpus = vestamar::ixbuild::ParseCorpus(
      "article A.1 en\n"
      "unit A.1.1 | In the beginning\n"
      "unit A.1.2 | was the word\n");
  Article& article = corpus.articles[0];
  article.fields.push_back({u"title", {0, 16}});
  article.taggedWords = {{u"H7225", {7, 9}, u"lemma"}, {u"word", {7, 9}, u"lemma"}, {u"H1961", {17, 3}, u"lemma"}};
  const auto unitNorm = [](const Corpus& c) {
    OpenedIndex index(BuildIndex(c, {}));
    return std::vector<float>{index.meta->GetNorm(0, 0), index.meta->GetNorm(1, 1)};
  };
  Corpus untagged = corpus;
  untagged.articles[0].taggedWords.clear();
  EXPECT_EQ(unitNorm(corpus), unitNorm(untagged));

  OpenedIndex index(BuildIndex(corpus, {}));
  const auto placesOf = [&](std::u16string_view word) {
    auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
    return found.IsEnd() ? std::vector<PlacedHit>{} : index.Place(index.words->GetPostings(found.GetValue()));
  };
  EXPECT_EQ(placesOf(u"H7225"), (std::vector<PlacedHit>{{0, 7, 9, u"en", u"lemma title"}}));
  EXPECT_EQ(placesOf(u"H1961"), (std::vector<PlacedHit>{{0, 17, 3, u"en", u"lemma"}}));
  EXPECT_EQ(placesOf(u"word"), (std::vector<PlacedHit>{{0, 7, 9, u"en", u"lemma title"}, {0, 25, 4, u"en", u""}}));
  EXPECT_EQ(placesOf(u"beginning"), (std::vector<PlacedHit>{{0, 7, 9, u"en", u"title"}}));
  // Case folding finds a tagged word as it finds a written one.
  EXPECT_EQ(VariantWords(*index.words, SearchUtil::CWordIndex::kCaseFolded, u"h7225"),
            (std::vector<std::u16string>{u"H7225"}));
}

TEST(ToyIndex, MetaIndexListsLanguagesFieldSetsAndDataTypes) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  EXPECT_EQ(index.meta->FindLanguage(u"en"), 0);
  EXPECT_EQ(index.meta->FindLanguage(u"de"), 1);
  EXPECT_EQ(index.meta->FindFieldSet(u""), 0);
  EXPECT_GT(index.meta->FindFieldSet(u"title"), 0);
  EXPECT_GT(index.meta->FindFieldSet(u"jesus"), 0);
  std::vector<unicode::ustring> names;
  index.meta->MatchFieldNames(u"strongs.h430", names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], unicode::ustring(u"strongs+g"));
  EXPECT_EQ(names[1], unicode::ustring(u"strongs+h"));
  EXPECT_STREQ(index.meta->GetTextIndexName(), "words");
}

TEST(ToyIndex, VariantTablesLeadToTheWordsAsWritten) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  using Table = SearchUtil::CWordIndex;
  SearchUtil::CWordIndex& words = *index.words;
  EXPECT_TRUE(words.OptionIsFull(1));
  EXPECT_TRUE(words.OptionIsFull(2));
  EXPECT_TRUE(words.OptionHighBit(3));
  const struct {
    Table::VariantTable table;
    std::u16string key;
    std::vector<std::u16string> words;
  } cases[] = {
      {Table::kCaseFolded, u"god", {u"God"}},
      {Table::kCaseFolded, u"herr", {u"HERR"}},
      {Table::kCaseFolded, u"and", {u"And", u"and"}},
      // German keeps its diaeresis (decomposed) in a version 3 word index.
      {Table::kMarkReduced, u"gru\u0308nen", {u"grünen"}},
      {Table::kFoldedMarkReduced, u"straße", {u"Straße"}},
      // English stems join inflected forms; German words stem by German rules.
      {Table::kStems, u"heaven", {u"heaven", u"heavens"}},
      {Table::kStems, u"love", {u"Love", u"loved"}},
      {Table::kStems, u"strass", {u"Straße"}},
      {Table::kStems, u"hirt", {u"Hirte"}},
  };
  for (const auto& c : cases) EXPECT_EQ(VariantWords(words, c.table, c.key), c.words) << Utf8(c.key);
  EXPECT_EQ(words.StemmerCount(), 2u);
  EXPECT_NE(words.GetStemmer(u"de", false), nullptr);

  // What the tables store: only the paths a search cannot find by looking the
  // key up as a word. The word spelled as the key never has a path in the
  // case and mark tables; a key that stood only for it is not stored; a stem
  // table key stays as long as it stands for another word too.
  const struct {
    Table::VariantTable table;
    std::u16string key;
    std::size_t paths;  // 0: the key is not stored
  } stored[] = {
      {Table::kCaseFolded, u"and", 1},                                        // "And"
      {Table::kCaseFolded, u"god", 1},                                        // "God"
      {Table::kCaseFolded, u"earth", 0},                                      // only "earth" itself
      {Table::kMarkReduced, u"earth", 0},                                     // no marks to reduce
      {Table::kFoldedMarkReduced, u"and", 1}, {Table::kStems, u"heaven", 2},  // "heaven" and "heavens"
      {Table::kStems, u"earth", 0},                                           // only "earth" itself
  };
  for (const auto& c : stored) {
    SearchUtil::CTermLookupPathList* paths = words.GetVariantTable(c.table).Find(SearchUtil::CTerm(c.key));
    EXPECT_EQ(paths == nullptr ? 0 : paths->paths.size(), c.paths) << Utf8(c.key) << " in table " << c.table;
  }

  OpenedIndex bare(BuildIndex(Toy(), {.variantTables = false, .stemmerTable = false}));
  EXPECT_FALSE(bare.words->OptionIsFull(1));
  EXPECT_FALSE(bare.words->OptionHighBit(3));
  EXPECT_TRUE(VariantWords(*bare.words, Table::kCaseFolded, u"god").empty());
  EXPECT_EQ(bare.words->StemmerCount(), 0u);
}

TEST(ToyIndex, TextWithoutMarksStoresItsFoldedTablesOnce) {
  Corpus english = Toy();
  std::erase_if(english.articles, [](const Article& article) { return article.language != u"en"; });
  // The word index record: the 27-byte header, then seven 32-bit section
  // offsets; without marks the folded and mark-reduced table is the
  // case-folded one.
  const auto layout = vestamar::ixbuild::detail::LayOut(english);
  const auto record = vestamar::ixbuild::detail::WordIndexRecord(english, layout, {});
  auto offset = [&](int section) {
    std::uint32_t value = 0;
    for (int b = 3; b >= 0; --b) value = value << 8 | record.at(27 + 4 * section + b);
    return value;
  };
  EXPECT_NE(offset(2), 0u);
  EXPECT_EQ(offset(3), offset(2));
  EXPECT_NE(offset(4), offset(2));  // the mark-reduced table, empty here

  OpenedIndex index(BuildIndex(english, {}));
  using Table = SearchUtil::CWordIndex;
  for (const Table::VariantTable table : {Table::kCaseFolded, Table::kFoldedMarkReduced}) {
    EXPECT_EQ(VariantWords(*index.words, table, u"and"), std::vector<std::u16string>({u"And", u"and"}));
    EXPECT_EQ(VariantWords(*index.words, table, u"god"), std::vector<std::u16string>({u"God"}));
  }
  EXPECT_EQ(VariantWords(*index.words, Table::kMarkReduced, u"God"), std::vector<std::u16string>({u"God"}));
}

TEST(ToyIndex, TopicsBelongToTheirArticles) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  auto* topics = dynamic_cast<SearchUtil::CTopicIndex*>(index.manager.FindIndex("topics"));
  ASSERT_NE(topics, nullptr);
  std::vector<std::uint32_t> ids;
  topics->FindIds(u"topics", SearchUtil::CTerm(u"Creation"), ids);
  EXPECT_EQ(ids, std::vector<std::uint32_t>({0}));
  topics->FindIds(u"persons", SearchUtil::CTerm(u"Jesus"), ids);
  EXPECT_EQ(ids, std::vector<std::uint32_t>({2, 3}));
  topics->FindIds(u"persons", SearchUtil::CTerm(u"Creation"), ids);
  EXPECT_TRUE(ids.empty());
  std::vector<SearchUtil::CTerm> terms;
  topics->FindTerms(nullptr, 0, terms);
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[0].View(), u"Creation");
  EXPECT_EQ(terms[1].View(), u"Light");
  topics->FindTerms(u"persons", 4, terms);
  ASSERT_EQ(terms.size(), 1u);
  EXPECT_EQ(terms[0].View(), u"David");

  // A version 1 search reads ids as units: John 3 and John 11 are units 6 to 9.
  OpenedIndex first(BuildIndex(Toy(), {.version = 1}));
  topics = dynamic_cast<SearchUtil::CTopicIndex*>(first.manager.FindIndex("topics"));
  ASSERT_NE(topics, nullptr);
  topics->FindIds(u"persons", SearchUtil::CTerm(u"Jesus"), ids);
  EXPECT_EQ(ids, std::vector<std::uint32_t>({6, 7, 8, 9}));
  topics->FindTerms(u"topics", 3, terms);
  ASSERT_EQ(terms.size(), 2u);
}

TEST(ToyIndex, BibleReferencesAreSearchedAsSpans) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  auto* bible = dynamic_cast<SearchUtil::CDatatypeIndex1R*>(index.manager.FindIndex("bible"));
  ASSERT_NE(bible, nullptr);
  constexpr int kIntersect = 8, kSubset = 17;
  EXPECT_EQ(ReferencesFound(*bible, u"bible.64.3", kSubset),
            std::vector<std::u16string>({u"bible.64.3.16", u"bible.64.3.17"}));
  EXPECT_EQ(ReferencesFound(*bible, u"bible.19.23.2", kIntersect),
            std::vector<std::u16string>({u"bible.19.23.1-19.23.3", u"bible.19.23.2"}));
  EXPECT_EQ(ReferencesFound(*bible, u"bible.1", kSubset).size(), 5u);
  auto* strongs = dynamic_cast<SearchUtil::CDatatypeIndex1P*>(index.manager.FindIndex("strongs+g"));
  ASSERT_NE(strongs, nullptr);
  EXPECT_EQ(strongs->Find(u"strongs+g.2889")->DocumentCount(), 2u);
  EXPECT_EQ(strongs->Find(u"strongs+g.9999"), nullptr);
}

TEST(ToyIndex, NavigationTiesReferencesToArticleSpans) {
  OpenedIndex index(BuildIndex(Toy(), {}));
  auto* navigation = dynamic_cast<SearchUtil::CNavigationIndex*>(index.manager.FindIndex("navindex"));
  ASSERT_NE(navigation, nullptr);
  std::vector<unicode::ustring> types;
  navigation->GetDataTypes(types);
  EXPECT_EQ(types, std::vector<unicode::ustring>({u"bible"}));

  const Article& john3 = Toy().articles[2];
  SearchUtil::CArticleOffsetRange range;
  ASSERT_TRUE(navigation->GetReferenceRange(u"bible.64.3", range));
  EXPECT_EQ(range, SearchUtil::CArticleOffsetRange(2, john3.units[1].span.start, 2, john3.units[2].span.end()));

  const Article& genesis1 = Toy().articles[0];
  std::vector<std::u16string> references;
  navigation->GetReferencesInRange(u"bible", SearchUtil::CArticleOffsetRange(0, genesis1.units[2].span.start, 1),
                                   references);
  EXPECT_EQ(references, std::vector<std::u16string>({u"bible.1.1.2"}));
}

}  // namespace
