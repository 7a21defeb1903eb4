/*
 * Checks CWordIndex: the text operations that turn a word into its lookup keys, and the reading of
 * a whole index with its dictionary, variant tables, postings, options and stemmers. The text
 * operations share a calling convention with a caller's buffer and an allocated one, which run()
 * exercises, and BareIndex supplies an index with only a header for them. For the rest,
 * sampleContent makes words and keys with those same operations, Resource writes them to an index
 * file in memory, and resolveAll follows a key back to its words. Keys and lookups thus agree only
 * as long as the operations do, which is why the operations are also tested against fixed strings.
 */
#include "searchindex/word_index.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "searchindex/index_file.h"
#include "searchindex/meta_index.h"
#include "searchindex/posting_list.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "support/meta_index_writer.h"
#include "support/posting_list_writer.h"
#include "support/word_index_writer.h"

namespace {

using SearchUtil::CMetaIndex;
using SearchUtil::CTerm;
using SearchUtil::CWordIndex;
using vestamar::test::Bytes;
using vestamar::test::IxWriter;
using vestamar::test::VariantKeys;
using vestamar::test::WordIndexContent;

// The text operations with a caller's buffer of `capacity` units.
struct TextResult {
  std::u16string text;
  bool allocated = false;
};

template <typename Operation>
TextResult run(Operation operation, std::int32_t capacity) {
  // One unit more than the operation is told about, filled with '#'. That last unit is a guard: it
  // must still be '#' after a result that stayed in the buffer. With capacity 0 the vector still
  // has one unit, but the operation gets a null pointer.
  std::vector<char16_t> buffer(static_cast<std::size_t>(capacity > 0 ? capacity : 0) + 1, u'#');
  std::unique_ptr<char16_t[]> allocated;
  std::int32_t length = -1;
  operation(capacity > 0 ? buffer.data() : nullptr, capacity, allocated, length);
  // An allocated buffer, when there is one, holds the result; otherwise the caller's buffer does.
  const char16_t* result = allocated ? allocated.get() : buffer.data();
  if (capacity > 0 && !allocated) {
    EXPECT_EQ(buffer[static_cast<std::size_t>(capacity)], u'#') << "written past the buffer";
  }
  // The length does not count the terminator, so the unit at that index has to be zero. A result
  // of 3 units therefore needs room for 4.
  EXPECT_EQ(result[length], u'\0');
  return {std::u16string(result, static_cast<std::size_t>(length)), allocated != nullptr};
}

// Static in the product, so no index is needed here, unlike the two helpers below. The default of
// 64 units is ample for the short words used, and tests pass a small capacity when they want the
// allocating path.
std::u16string fold(std::u16string_view text, std::int32_t capacity = 64) {
  return run([&](char16_t* b, std::int32_t c, auto& a, std::int32_t& n) {
           CWordIndex::FoldCase(text.data(), static_cast<std::int32_t>(text.size()), b, c, a, n, u"en");
         }, capacity).text;
}

std::u16string reduce(const CWordIndex& index, std::u16string_view text, const char16_t* tag, std::int32_t capacity = 64) {
  return run([&](char16_t* b, std::int32_t c, auto& a, std::int32_t& n) {
           index.ReduceMark(text.data(), static_cast<std::int32_t>(text.size()), b, c, a, n, tag);
         }, capacity).text;
}

// The stemmer may be null; case and marks are then still removed but the word is not stemmed.
std::u16string normalize(const CWordIndex& index, Stemmer::CStemmer* stemmer, std::u16string_view text,
                         const char16_t* tag, std::int32_t capacity = 64) {
  return run([&](char16_t* b, std::int32_t c, auto& a, std::int32_t& n) {
           index.NormalizeTerm(stemmer, text.data(), static_cast<std::int32_t>(text.size()), b, c, a, n, tag);
         }, capacity).text;
}

// An index of a given version with nothing but its header, for the text
// operations (the version decides the German diaeresis).
Bytes headerOnly(std::uint16_t version) {
  WordIndexContent content;
  content.header.version = version;
  // Leaves the dictionary out, as the text operations do not look at words.
  content.writeWordTable = false;
  return vestamar::test::wordIndexRecord(content);
}

struct BareIndex {
  // Loading goes through the file in the constructor body, after the members have been set up; the
  // index itself starts with two null pointers and so has no base index to ask.
  explicit BareIndex(std::uint16_t version)
      : bytes(headerOnly(version)), source(bytes.data(), bytes.size()), file(source), index(nullptr, nullptr) {
    index.Load(file);
  }
  const CWordIndex& operator*() const { return index; }
  // The order of these members matters. The source is built on the bytes, the file on the source,
  // and members are initialised as declared, so moving bytes down would hand out a pointer into a
  // vector that does not exist yet.
  Bytes bytes;
  input::MemFile<util::op::Noop> source;
  SearchUtil::CIndexFile file;
  CWordIndex index;
};

TEST(WordIndex, TextOperations) {
  vestamar::test::EnglishDefaultLocale locale;
  const BareIndex v3(3);
  const BareIndex v2(2);
  // Type 1 is the English stemmer and type 8 the German one, as the checks by language tag further
  // down confirm.
  auto english = Stemmer::CreateStemmer(1);
  auto german = Stemmer::CreateStemmer(8);
  struct Case {
    const char* what;
    std::u16string got;
    std::u16string expected;
  } const cases[] = {
      {"Éte folds", fold(u"Éte"), u"éte"},
      {"and loses its accent", reduce(*v3, u"éte", u"en"), u"ete"},
      {"Müller, de, version 3", reduce(*v3, u"Müller", u"de"), u"Mu\u0308ller"},
      {"Müller, de, version 2", reduce(*v2, u"Müller", u"de"), u"Muller"},
      {"Müller, en", reduce(*v3, u"Müller", u"en"), u"Muller"},
      {"only marks", reduce(*v3, u"\u0301\u0308\u0327", u"en"), u""},
      {"Ugaritic is not lower-cased", fold(u"\U00010380A\U00010381"), u"\U00010380A\U00010381"},
      {"legacy Ugaritic", fold(u"\U000FFC00\U000FFA30"), u"\U0001038C\U00010383"},
      {"walking stems", normalize(*v3, english.get(), u"walking", u"en"), u"walk"},
      {"walk3 does not", normalize(*v3, english.get(), u"Walk3ing", u"en"), u"walk3ing"},
      {"co-op does not", normalize(*v3, english.get(), u"co-oping", u"en"), u"co-oping"},
      {"a surrogate pair: folded, not stemmed", normalize(*v3, english.get(), u"Walking\U0001D400", u"en"),
       u"walking\U0001D400"},
      {"İ lower-cases to two units", fold(u"İ", 1), u"i\u0307"},
      {"Straße, de, version 3", normalize(*v3, german.get(), u"Straße", u"de", 6), u"strass"},
      {"Greek accents and breathings", normalize(*v3, nullptr, u"Ἀβραάμ ῥῆμα", u"grc"), u"αβρααμ ρημα"},
      {"a lengthened fold, then marks", normalize(*v3, nullptr, u"İSTANBUL", u"en", 3), u"istanbul"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(WordIndex, BuffersAndEmptyInput) {
  vestamar::test::EnglishDefaultLocale locale;
  BareIndex bare(3);
  CWordIndex* index = &bare.index;
  // Zero and negative lengths count as empty text, even though the pointer leads to real
  // characters.
  for (const std::int32_t length : {0, -1, -100}) {
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    std::unique_ptr<char16_t[]> allocated;
    // Starts at 99, and the buffer at 'x', so that a call which returns early without writing its
    // results is noticed.
    std::int32_t result = 99;
    CWordIndex::FoldCase(u"abc", length, buffer, 4, allocated, result, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(allocated, nullptr);
    // Empty text still gets its terminator, so the caller may use the buffer as a string.
    EXPECT_EQ(buffer[0], u'\0');
    index->ReduceMark(u"abc", length, buffer, 4, allocated, result, nullptr);
    EXPECT_EQ(result, 0);
    index->NormalizeTerm(nullptr, u"abc", length, buffer, 4, allocated, result, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(allocated, nullptr);
  }
  // A result that fits with its terminator stays in the caller's buffer;
  // one unit less and a buffer is made; none given and one is made.
  const auto call = [](std::int32_t capacity) {
    return run([&](char16_t* b, std::int32_t c, auto& a, std::int32_t& n) {
      CWordIndex::FoldCase(u"ABC", 3, b, c, a, n, nullptr);
    }, capacity);
  };
  // "ABC" folds to 3 units and needs 4 with the terminator: 4 stays, 3 allocates, and 0 passes no
  // buffer at all.
  EXPECT_FALSE(call(4).allocated);
  EXPECT_TRUE(call(3).allocated);
  EXPECT_TRUE(call(0).allocated);
  EXPECT_EQ(call(3).text, u"abc");
}

// A resource's index: a meta index "text" (languages en, de, la) naming the
// word index "words", whose words and variant keys are given.
struct Resource {
  Resource(const WordIndexContent& content, bool withMeta = true) {
    vestamar::test::MetaIndexContent meta;
    meta.languages = std::vector<std::u16string>{u"en", u"de", u"la"};
    IxWriter writer(3);
    writer.level(100);
    // The meta index is left out to get a word index without a base index, which cannot turn a
    // language tag into a number.
    if (withMeta) writer.subIndex("text", vestamar::test::metaIndexRecord(meta));
    writer.subIndex("words", vestamar::test::wordIndexRecord(content));
    bytes = writer.build();
    source = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<SearchUtil::CIndexFile>(*source);
    manager.Attach(*file);
    // A fatal assertion returns from its function, which gtest does not allow in a constructor, so
    // this one is not fatal. Tests check the pointer from words() before they use it.
    EXPECT_TRUE(manager.ReadHeader());
  }
  CWordIndex* words() {
    // Going through the meta index is tried first because it is what gives the word index its
    // base. A missing "text" yields null, the cast of null is null, and the direct lookup below
    // takes over.
    if (auto* meta = dynamic_cast<CMetaIndex*>(manager.FindIndex("text"))) return dynamic_cast<CWordIndex*>(meta->GetTextIndex());
    return dynamic_cast<CWordIndex*>(manager.FindIndex("words"));
  }
  // The bytes have to outlive the objects built on them. Members are destroyed in reverse order,
  // so the manager goes first, then the file, the source and the bytes.
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> source;
  std::unique_ptr<SearchUtil::CIndexFile> file;
  SearchUtil::CIndexManager manager;
};

// Words with one-document posting lists (document = the word's number), and
// the four variant tables keyed by the product's own operations.
WordIndexContent sampleContent(int termFormat, std::uint32_t options) {
  vestamar::test::EnglishDefaultLocale locale;
  // Positions in this list are the numbers that the variant keys and the posting lists refer to,
  // so adding or moving a word changes the expected results below.
  const std::vector<std::u16string> words = {u"LORD", u"Lord", u"lord", u"walked", u"walking", u"Éte", u"éte"};
  WordIndexContent content;
  content.header.flags = static_cast<std::uint32_t>(termFormat);
  content.header.optionWord = options;
  content.fanOut = 3;
  for (std::size_t i = 0; i < words.size(); ++i) {
    vestamar::test::PostingListShape shape;
    content.words.push_back({words[i], vestamar::test::writePostingList({{static_cast<std::uint32_t>(i), {{1, 4}}}}, shape)});
  }
  const BareIndex v3(3);
  auto english = Stemmer::CreateStemmer(1);
  std::map<std::u16string, std::vector<std::size_t>> tables[4];
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Words with the same key gather under it. "lord" collects 0, 1 and 2 here; without folding,
    // "Ete" in tables[2] gets only 5, while "ete" in tables[1] gets 5 and 6; and "walk" in
    // tables[3] gets 3 and 4.
    tables[0][fold(words[i])].push_back(i);
    tables[1][reduce(*v3, fold(words[i]), u"en")].push_back(i);
    tables[2][reduce(*v3, words[i], u"en")].push_back(i);
    tables[3][normalize(*v3, english.get(), words[i], u"en")].push_back(i);
  }
  for (int t = 0; t < 4; ++t) content.variants[t] = VariantKeys(tables[t].begin(), tables[t].end());
  // Pairs of a language's number in the meta index and a stemmer type: 0 is en with type 1, 1 is
  // de with type 8, and 2 is la with a type that has no stemmer.
  content.stemmers = std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {1, 8}, {2, 999}};
  return content;
}

std::vector<std::u16string> resolveAll(CWordIndex& index, CWordIndex::VariantTable table, const char16_t* key) {
  SearchUtil::CWordTermTree& tree = index.GetVariantTable(table);
  SearchUtil::CTermLookupPathList* list = tree.Find(CTerm(key));
  std::vector<std::u16string> found;
  if (list == nullptr) return found;
  for (std::size_t i = 0; i < list->paths.size(); ++i) {
    const auto it = tree.Resolve(*list, i);
    found.emplace_back(it.IsEnd() ? u"<none>" : std::u16string(it.GetKey().View()));
  }
  return found;
}

TEST(WordIndex, AWrittenIndexFindsItsWordsThroughEveryTable) {
  for (const int format : {0, 2, 4}) {
    SCOPED_TRACE(testing::Message() << "term format " << format);
    Resource resource(sampleContent(format, 0x3F));
    CWordIndex* index = resource.words();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetTermFormat(), static_cast<std::uint32_t>(format));
    // The words come back in the order of their numbers, 0, 1 and 2.
    EXPECT_EQ(resolveAll(*index, CWordIndex::kCaseFolded, u"lord"), (std::vector<std::u16string>{u"LORD", u"Lord", u"lord"}));
    EXPECT_EQ(resolveAll(*index, CWordIndex::kMarkReduced, u"Ete"), (std::vector<std::u16string>{u"Éte"}));
    EXPECT_EQ(resolveAll(*index, CWordIndex::kFoldedMarkReduced, u"ete"), (std::vector<std::u16string>{u"Éte", u"éte"}));
    EXPECT_EQ(resolveAll(*index, CWordIndex::kStems, u"walk"), (std::vector<std::u16string>{u"walked", u"walking"}));
    EXPECT_TRUE(resolveAll(*index, CWordIndex::kStems, u"lord2").empty());

    auto it = index->GetDictionary().Find(CTerm(u"walking"));
    ASSERT_FALSE(it.IsEnd());
    // Postings are read from the same file the index was loaded from, so a call that moved its
    // position would upset a reader in the middle of its work.
    const std::uint32_t before = resource.file->Tell();
    SearchUtil::CPostingList& postings = index->GetPostings(it.GetValue());
    EXPECT_EQ(resource.file->Tell(), before) << "reading postings keeps the file's position";
    EXPECT_EQ(postings.DocumentCount(), 1u);
    // The document number equals the word's position, and "walking" is at 4.
    EXPECT_EQ(postings.CurrentDocument(), 4u);
    // Same address, so the second call returned the object already attached to the entry and did
    // not build another.
    EXPECT_EQ(&index->GetPostings(it.GetValue()), &postings) << "kept with the entry";

    EXPECT_EQ(index->StemmerCount(), 2u) << "type 999 enters no stemmer";
    ASSERT_NE(index->GetStemmer(u"en", false), nullptr);
    EXPECT_EQ(index->GetStemmer(u"en", false)->type(), 1);
    EXPECT_EQ(index->GetStemmer(u"de", false)->type(), 8);
  }
}

TEST(WordIndex, AbsentSectionsLeaveTablesEmpty) {
  WordIndexContent content = sampleContent(2, 0x15);
  // Variants 1 and 3 and the stemmers are taken out, and the offsets that read 0 below are those
  // of sections 3, 5 and 6. An offset of 0 thus means that a section is absent, and looking in its
  // table finds nothing instead of failing.
  content.variants[1].reset();
  content.variants[3].reset();
  content.stemmers.reset();
  Resource resource(content);
  CWordIndex* index = resource.words();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->SectionOffset(3), 0u);
  EXPECT_EQ(index->SectionOffset(5), 0u);
  EXPECT_EQ(index->SectionOffset(6), 0u);
  EXPECT_TRUE(resolveAll(*index, CWordIndex::kStems, u"walk").empty());
  EXPECT_TRUE(resolveAll(*index, CWordIndex::kFoldedMarkReduced, u"ete").empty());
  EXPECT_EQ(resolveAll(*index, CWordIndex::kCaseFolded, u"lord").size(), 3u);
  EXPECT_EQ(index->StemmerCount(), 0u);
  EXPECT_EQ(index->GetStemmer(u"en", false), nullptr);
  // With true, a stemmer missing for a known language is created and kept, as the next lookup with
  // false shows by returning the same object. Latin is known to the meta index but has no stemmer
  // type, so it stays null.
  Stemmer::CStemmer* created = index->GetStemmer(u"en", true);
  ASSERT_NE(created, nullptr) << "made on demand";
  EXPECT_EQ(created->type(), 1);
  EXPECT_EQ(index->GetStemmer(u"en", false), created);
  EXPECT_EQ(index->GetStemmer(u"la", true), nullptr) << "no stemmer type for Latin";

  WordIndexContent noTable = content;
  noTable.writeWordTable = false;
  Resource bare(noTable);
  ASSERT_NE(bare.words(), nullptr);
  EXPECT_TRUE(bare.words()->GetDictionary().Begin().IsEnd());
  // The variant table is still read and still holds three paths for "lord", but with no dictionary
  // behind it none of them leads to a word.
  EXPECT_TRUE(resolveAll(*bare.words(), CWordIndex::kCaseFolded, u"lord") == std::vector<std::u16string>(3, u"<none>"));
}

TEST(WordIndex, Options) {
  // Options are numbered from 1 and take two bits each, option n starting at bit 2(n - 1). In
  // 0x2D, binary 10 11 01, option 1 has only its low bit, option 2 both and option 3 only its high
  // bit; an option is full when both are set.
  struct Case {
    std::uint32_t word;
    bool low[3], high[3], full[3];
  } const cases[] = {
      {0x3F, {true, true, true}, {true, true, true}, {true, true, true}},
      {0x15, {true, true, true}, {false, false, false}, {false, false, false}},
      {0x00, {false, false, false}, {false, false, false}, {false, false, false}},
      {0x2D, {true, true, false}, {false, true, true}, {false, true, false}},
  };
  for (const auto& c : cases) {
    Resource resource(sampleContent(2, c.word));
    CWordIndex* index = resource.words();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Options(), c.word);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(index->OptionLowBit(n), c.low[n - 1]) << c.word << " option " << n;
      EXPECT_EQ(index->OptionHighBit(n), c.high[n - 1]) << c.word << " option " << n;
      EXPECT_EQ(index->OptionIsFull(n), c.full[n - 1]) << c.word << " option " << n;
    }
    // Numbers outside 1 to 3 read as false.
    EXPECT_FALSE(index->OptionLowBit(0));
    EXPECT_FALSE(index->OptionHighBit(4));
  }
  CWordIndex fresh(nullptr, nullptr);
  EXPECT_EQ(fresh.Options(), 0x3Fu);
  EXPECT_EQ(fresh.GetSignature(), CWordIndex::kSignature);
  EXPECT_EQ(fresh.GetVersion(), 3);
  fresh.SetOption(2, 1);
  // Clears the two bits of option 2 and sets them to 01: binary 11 11 11 becomes 11 01 11, or
  // 0x37.
  EXPECT_EQ(fresh.Options(), 0x37u);
  fresh.SetOption(3, 6);  // two bits only
  // 6 is binary 110, of which the lower two bits, 10, are stored: 11 01 11 becomes 10 01 11, or
  // 0x27.
  EXPECT_EQ(fresh.Options(), 0x27u);
  fresh.SetOption(4, 0);
  // There is no option 4, so the word stays as it was.
  EXPECT_EQ(fresh.Options(), 0x27u);
}

TEST(WordIndex, StemmersByLanguage) {
  Resource resource(sampleContent(2, 0x3F));
  CWordIndex* index = resource.words();
  ASSERT_NE(index, nullptr);
  Stemmer::CStemmer* german = index->GetStemmer(u"de", false);
  ASSERT_NE(german, nullptr);
  index->SetStemmer(u"de", 1);
  ASSERT_NE(index->GetStemmer(u"de", false), nullptr);
  EXPECT_EQ(index->GetStemmer(u"de", false)->type(), 1) << "replaced";
  index->SetStemmer(u"de", 777);
  EXPECT_EQ(index->GetStemmer(u"de", false)->type(), 1) << "a type without a stemmer changes nothing";
  EXPECT_EQ(index->GetStemmer(u"fr", true), nullptr) << "a tag the meta index lacks";
  // Tags are looked up in the meta index, which lists en, de and la. For any other tag nothing is
  // stored, even for an explicit type.
  index->SetStemmer(u"fr", 7);
  EXPECT_EQ(index->GetStemmer(u"fr", false), nullptr);
  EXPECT_EQ(index->GetStemmer(nullptr, true), nullptr);
  EXPECT_EQ(index->GetStemmer(u"", true), nullptr);

  Resource alone(sampleContent(2, 0x3F), false);  // no base index
  CWordIndex* orphan = alone.words();
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->GetBaseIndex(), nullptr);
  // The file does hold a stemmer for language number 0, but without a base index the tag "en"
  // cannot be matched to that number, so neither creating nor setting one has an effect.
  EXPECT_EQ(orphan->GetStemmer(u"en", true), nullptr);
  orphan->SetStemmer(u"en", 1);
  EXPECT_EQ(orphan->GetStemmer(u"en", false), nullptr);
}

TEST(WordIndex, HostileIndexes) {
  {
    SCOPED_TRACE("paths to missing entries");
    WordIndexContent content = sampleContent(2, 0x3F);
    // There are seven words, so path 99 leads nowhere while path 0 is "LORD". A bad path must not
    // spoil the good one after it.
    content.variants[0] = VariantKeys{{u"ghost", {99, 0}}};
    Resource resource(content);
    CWordIndex* index = resource.words();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(resolveAll(*index, CWordIndex::kCaseFolded, u"ghost"), (std::vector<std::u16string>{u"<none>", u"LORD"}));
  }
  {
    SCOPED_TRACE("a postings position past the end");
    WordIndexContent content = sampleContent(2, 0x3F);
    // Loading succeeds, because postings are read only when asked for; the error comes from
    // GetPostings.
    content.postingsPosition = 0x7FFFFFF0;
    Resource resource(content);
    CWordIndex* index = resource.words();
    ASSERT_NE(index, nullptr);
    auto it = index->GetDictionary().Find(CTerm(u"lord"));
    ASSERT_FALSE(it.IsEnd());
    const std::uint32_t before = resource.file->Tell();
    EXPECT_THROW(index->GetPostings(it.GetValue()), io::OverrunError);
    // The position is put back on the way out of the exception too, and the entry keeps its null
    // pointer, so no half-read list is left to be returned later.
    EXPECT_EQ(resource.file->Tell(), before);
    EXPECT_EQ(it.GetValue().postings, nullptr);
  }
  {
    SCOPED_TRACE("a stemmer count of 2^31");
    WordIndexContent content = sampleContent(2, 0x3F);
    content.stemmerCount = 0x80000000u;
    Resource resource(content);
    // Stemmers are read while the index is loaded, so here the lookup itself throws once the count
    // runs past the end of the data.
    EXPECT_THROW(resource.words(), io::OverrunError);
  }
}

}  // namespace
