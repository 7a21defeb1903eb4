/*
 * Builds whole book index files from specs, opens them with CBkIndex and checks which parts come
 * up, which flags are set and how bad input is turned away. Most tests go through a small holder
 * that writes the file, opens the book and keeps the result. Opening fills the sub-indexes, the
 * flags and the counts that the getters report, and closing or reopening clears them first. The
 * title tests also depend on the process-wide reference maps, which have to be loaded before a
 * title is opened.
 */
#include "indexes/book/bk_index.h"

#include <gtest/gtest.h>

#include "files/io/exceptions.h"
#include "indexes/book_fixture.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "support/captured_log.h"
#include "support/temp_home.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using testing::Ref;
using testing::SampleArticleIndex;
using testing::SampleContexts;
using testing::Stored;
using testing::TestScheme;
using vestamar::test::bookIndexFile;
using vestamar::test::BookIndexSpec;
using vestamar::test::BookRecordSpec;
using vestamar::test::CapturedLog;
using vestamar::test::narrowKey;
using vestamar::test::ScriptureIndexSpec;

// Makes one span and one article per record, both pointing at the same verse. Record i covers
// verse i + 1 of chapter 1, so with three records the reference {1, 1, 3} belongs to record 2.
// With zero records the list is present but empty.
ScriptureIndexSpec Scriptures(const std::string& scheme, std::size_t records = 2) {
  ScriptureIndexSpec spec;
  spec.schemeName = scheme;
  for (std::size_t i = 0; i < records; ++i) {
    const auto n = static_cast<std::int32_t>(i);
    spec.spans.push_back({Stored({1, 1, static_cast<std::uint32_t>(i + 1)}), n, 0, n, 5});
    spec.articles.push_back({n, {Stored({1, 1, static_cast<std::uint32_t>(i + 1)})}, {}});
  }
  return spec;
}

// Keeps the file and the book opened on it together. The member order matters: book is built from
// a pointer into file, so file must be constructed before it and destroyed after it. Log output is
// captured only while the constructor runs.
struct OpenBook {
  explicit OpenBook(const BookIndexSpec& spec, bool check = false) : file(bookIndexFile(spec)), book(&file.file) {
    CapturedLog log(1, CapturedLog::StandardError::kSwallow);
    opened = book.Open(file.file, nullptr, "\\", check);
  }
  LoadedIndexFile file;
  CBkIndex book;
  bool opened = false;
};

class BkIndexTest : public ::testing::Test {
 protected:
  // The specs name the test scheme, so a test stops at once if that scheme is not available.
  void SetUp() override { ASSERT_NE(TestScheme(), nullptr); }
};

TEST_F(BkIndexTest, FlagsOfEachKind) {
  struct Case {
    const char* name;
    BookIndexSpec spec;
    std::uint32_t flags;
  };
  BookIndexSpec articlesOnly;
  articlesOnly.articles = SampleArticleIndex();
  BookIndexSpec words = articlesOnly;
  // Two languages give two word indexes, or two phrase indexes in the specs copied from this one;
  // the counts checked after the loop rest on that.
  words.languages = std::vector<std::uint16_t>{1033, 1031};
  words.wordIndexes = true;
  BookIndexSpec bibleWords = words;
  bibleWords.wordIndexes = false;
  bibleWords.bibleWordIndexes = true;
  BookIndexSpec phrases = words;
  phrases.wordIndexes = false;
  phrases.phrases = std::vector<vestamar::test::PhraseEntry>{{narrowKey("alpha"), 1, 1}};
  BookIndexSpec oneBook = articlesOnly;
  oneBook.books = std::vector<BookRecordSpec>{{1, 2, 3, 4}};
  BookIndexSpec twoBooks = articlesOnly;
  twoBooks.books = std::vector<BookRecordSpec>{{1, 2, 3, 4}, {5, 6, 7, 8}};
  BookIndexSpec negativeBooks = twoBooks;
  // Overrides the stored count while the two records stay in the file. The negative count is read
  // as no records, so the flag for several books stays clear.
  negativeBooks.bookCount = -2;
  BookIndexSpec refs = articlesOnly;
  refs.refs = std::vector<vestamar::test::RefIndexRecord>{{100, 1, 2}};
  BookIndexSpec crossRefs = articlesOnly;
  crossRefs.crossRefs = std::vector<vestamar::test::XRefListSpec>{{1, {100, 200}, 0, {}, {}}};
  BookIndexSpec refToArticles = articlesOnly;
  refToArticles.refToArticles = std::vector<vestamar::test::RefToArticleRecord>{{100, 1, 0, 1, 5}};
  // Starts from the spec that already has the reference-to-article index, so both flags are
  // expected, and the two indexes can be checked for being linked.
  BookIndexSpec articleToRefs = refToArticles;
  articleToRefs.articleToRefs = std::vector<vestamar::test::ArticleToRefsRecord>{{1, 100, 100}};
  BookIndexSpec scriptures = articlesOnly;
  scriptures.scriptures = {Scriptures(testing::kTestSchemeName)};
  const Case cases[] = {
      {"AIDX only", articlesOnly, 0},
      {"word indexes", words, CBkIndex::kWordIndexes},
      {"Bible word indexes", bibleWords, CBkIndex::kBibleWordIndexes},
      {"phrase indexes", phrases, CBkIndex::kPhraseIndexes},
      {"one book record", oneBook, 0},
      {"two book records", twoBooks, CBkIndex::kSeveralBooks},
      {"a negative book count", negativeBooks, 0},
      {"a scripture index", scriptures, CBkIndex::kScriptureIndexes},
      {"reference index", refs, CBkIndex::kRefIndex},
      {"cross-reference index", crossRefs, CBkIndex::kXRefIndex},
      {"reference-to-article index", refToArticles, CBkIndex::kRefToArticleIndex},
      {"and article-to-references", articleToRefs, CBkIndex::kRefToArticleIndex | CBkIndex::kArticleToRefsIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBook open(c.spec);
    ASSERT_TRUE(open.opened);
    EXPECT_EQ(open.book.GetFlags(), c.flags);
    ASSERT_NE(open.book.GetArticleIndex(), nullptr);
    ASSERT_NE(open.book.GetContextIndex(), nullptr);
    EXPECT_EQ(open.book.GetArticleIndex()->GetArticleCount(), 5);
    // None of these specs sets any contexts, yet the context index object exists and reports 0
    // headers, so callers get an empty index and not null.
    EXPECT_EQ(open.book.GetContextIndex()->GetHeaderCount(), 0);
  }
  OpenBook withWords(words);
  EXPECT_EQ(withWords.book.GetWordIndexCount(), 2);
  EXPECT_NE(withWords.book.GetWordPrevHits(1), nullptr);
  // Two languages give slots 0 and 1; slot 2 is one past the end and gives null. Phrase hits are
  // null too, as this book has no phrase indexes.
  EXPECT_EQ(withWords.book.GetWordPrevHits(2), nullptr);
  EXPECT_EQ(withWords.book.GetPhrasePrevHits(0), nullptr);
  OpenBook withPhrases(phrases);
  EXPECT_EQ(withPhrases.book.GetPhraseIndexCount(), 2);
  EXPECT_NE(withPhrases.book.GetPhrasePrevHits(0), nullptr);
  OpenBook withRefs(articleToRefs);
  ASSERT_NE(withRefs.book.GetArticleToRefsIndex(), nullptr);
  EXPECT_EQ(withRefs.book.GetArticleToRefsIndex()->GetRefToArticleIndex(), withRefs.book.GetRefToArticleIndex());
  EXPECT_EQ(withRefs.book.GetRefIndex(), nullptr);
  // The cache of earlier reference hits comes with the reference index: it is null here and
  // present in the book below that has one.
  EXPECT_EQ(withRefs.book.GetPrevRefHitsCache(), nullptr);
  OpenBook withRefIndex(refs);
  EXPECT_NE(withRefIndex.book.GetRefIndex(), nullptr);
  EXPECT_NE(withRefIndex.book.GetPrevRefHitsCache(), nullptr);
  EXPECT_EQ(withRefIndex.book.GetXRefIndex(), nullptr);
  OpenBook withTwo(twoBooks);
  ASSERT_EQ(withTwo.book.GetBookRecords().size(), 2u);
  EXPECT_EQ(withTwo.book.GetBookRecords()[1].third, 7u);
  EXPECT_EQ(withTwo.book.GetBookRecords()[1].fourth, 8u);
  EXPECT_TRUE(OpenBook(negativeBooks).book.GetBookRecords().empty());
}

TEST_F(BkIndexTest, ScriptureIndexPairs) {
  BookIndexSpec spec;
  spec.articles = SampleArticleIndex();
  // Four lists: two usable ones with 2 and 3 records, one in an unknown scheme and one without
  // records. The usable ones are numbered 0 and 1 in file order, which is why index 1 has 3
  // headers and index 2 is null.
  spec.scriptures = {Scriptures(testing::kTestSchemeName), Scriptures(testing::kTestSchemeName, 3),
                     Scriptures("NOSUCH"), Scriptures(testing::kTestSchemeName, 0)};
  spec.scriptureMap = std::vector<vestamar::test::MapEntry>{{1, 0, 2}};
  OpenBook open(spec);
  // The map is no list of its own; the unknown scheme and the empty list
  // are filed as unusable.
  EXPECT_EQ(open.book.GetScriptureIndexCount(), 2);
  EXPECT_EQ(open.book.GetUnusableScriptureIndexCount(), 2);
  EXPECT_TRUE(open.book.HasScriptureIndexes());
  EXPECT_EQ(open.book.GetFlags(), CBkIndex::kScriptureIndexes);
  EXPECT_EQ(open.book.GetScriptureIndex(1)->GetHeaderCount(), 3);
  EXPECT_EQ(open.book.GetArticleToScrsIndex(1)->GetPairedIndex(), open.book.GetScriptureIndex(1));
  EXPECT_EQ(open.book.GetScriptureScheme(0), TestScheme());
  EXPECT_EQ(open.book.GetScriptureIndex(2), nullptr);
  // Both usable indexes share the scheme, and the search returns the first of them.
  EXPECT_EQ(open.book.FindScriptureIndex(TestScheme()), 0);
  EXPECT_EQ(open.book.FindScriptureIndex(nullptr), -1);
  ScrSpanRecord found;
  ASSERT_TRUE(open.book.GetScriptureIndex(1)->GetClosestOffsets(Ref({1, 1, 3}), found, false));
  EXPECT_EQ(found.record, 2);

  BookIndexSpec unknownOnly;
  unknownOnly.scriptures = {Scriptures("NOSUCH")};
  OpenBook unknown(unknownOnly);
  EXPECT_EQ(unknown.book.GetScriptureIndexCount(), 0);
  EXPECT_FALSE(unknown.book.HasScriptureIndexes());
  // The flag tells that the file contains scripture indexes, even when none of them can be used.
  // HasScriptureIndexes is the one to ask before relying on an index.
  EXPECT_EQ(unknown.book.GetFlags(), CBkIndex::kScriptureIndexes);
}

// Opening is refused only when the check is asked for and the spec sets pcih; either one alone
// still opens. After a refusal no article index is left behind.
TEST_F(BkIndexTest, CheckFlagWithPcih) {
  BookIndexSpec spec = testing::SampleBookSpec();
  spec.pcih = true;
  OpenBook checked(spec, true);
  EXPECT_FALSE(checked.opened);
  EXPECT_EQ(checked.book.GetArticleIndex(), nullptr);
  OpenBook unchecked(spec, false);
  EXPECT_TRUE(unchecked.opened);
  spec.pcih = false;
  EXPECT_TRUE(OpenBook(spec, true).opened);
}

TEST_F(BkIndexTest, UnprovidedLookUpsAndReopening) {
  BookIndexSpec spec = testing::SampleBookSpec();
  spec.languages = std::vector<std::uint16_t>{1033};
  spec.phrases = std::vector<vestamar::test::PhraseEntry>{{narrowKey("alpha"), 1, 1}};
  OpenBook open(spec);
  // The capture inside OpenBook ended with its constructor, so the look-ups and the second open
  // need one of their own.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(open.book.GetPhraseIndex(-1), nullptr);
  EXPECT_EQ(open.book.GetWordIndex(0), nullptr);
  EXPECT_EQ(open.book.GetBibleWordIndex(0), nullptr);
  // A second open starts afresh.
  ASSERT_TRUE(open.book.Open(open.file.file, nullptr, "\\", false));
  // One and not two: the indexes of the first open are dropped, not added to.
  EXPECT_EQ(open.book.GetPhraseIndexCount(), 1);
  open.book.Close();
  EXPECT_EQ(open.book.GetPhraseIndexCount(), 0);
  EXPECT_EQ(open.book.GetArticleIndex(), nullptr);
  EXPECT_EQ(open.book.GetIndexInfo().GetCount(), 0);
}

TEST_F(BkIndexTest, TitleOpensInItsMapElseDefault) {
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  LoadedIndexFile file(bookIndexFile(testing::SampleBookSpec()));
  CBkIndex book(&file.file);
  ASSERT_TRUE(OpenTitleBookIndex(book, file.file, "Synodal"));
  EXPECT_EQ(book.GetRefMap(), refs::TheRefMaps().FindMap("Synodal"));
  EXPECT_NE(book.GetArticleIndex(), nullptr);
  // An unknown map name is not an error; the book opens with the default map instead. The same
  // book object is opened again here, so the map from the first title must be replaced.
  ASSERT_TRUE(OpenTitleBookIndex(book, file.file, "No Such Map"));
  EXPECT_EQ(book.GetRefMap(), refs::TheRefMaps().FindMap());
  EXPECT_NE(book.GetRefMap(), nullptr);
  // Without even a default map the title gives up, and opens nothing.
  {
    vestamar::test::TempHome empty;
    // Loading from an empty home fails and also leaves the shared maps without a default, which is
    // the state the next open needs.
    EXPECT_FALSE(refs::LoadBibleReferenceData(empty.root()));
  }
  CBkIndex unopened(&file.file);
  EXPECT_FALSE(OpenTitleBookIndex(unopened, file.file, "Synodal"));
  EXPECT_EQ(unopened.GetArticleIndex(), nullptr);
  // Puts the shared reference data back, so that tests running later in the same process find
  // their maps.
  ASSERT_TRUE(refs::LoadBibleReferenceData());
}

TEST_F(BkIndexTest, DamagedBookRecordsThrow) {
  BookIndexSpec spec = testing::SampleBookSpec();
  spec.books = std::vector<BookRecordSpec>{{1, 2, 3, 4}};
  // Three records are announced but only one is written, so reading the second runs past the end
  // of the data.
  spec.bookCount = 3;
  LoadedIndexFile file(bookIndexFile(spec));
  CBkIndex book(&file.file);
  EXPECT_THROW(book.Open(file.file, nullptr, "\\", false), io::OverrunError);
  // Closing must still work on a book whose opening was cut short by the exception.
  book.Close();
}

}  // namespace
}  // namespace indexes
