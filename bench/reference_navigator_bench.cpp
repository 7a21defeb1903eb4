// The reference navigator over a KJV-sized Bible-keyed book: every verse of
// the default map in order, one article per chapter. Finding a verse
// (John 3:16) through the span look-up, and stepping through a book verse
// by verse. Then a title with fields whose phrase index holds 20 000 keys:
// rating a text reference through its field index, exactly and as a prefix.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode/utf8.h"
#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "layout/title/title_fixture.h"
#include "resource/navigation/reference_navigator.h"
#include "search/fields/field_topic_lookup.h"
#include "support/book_index_writer.h"

namespace {

using vestamar::test::ArticleToRefsRecord;
using vestamar::test::MapEntry;
using vestamar::test::RefToArticleRecord;

// Times navigator look-ups on two titles held in memory, each built once by a function-local
// static and shared by the benchmarks that use it. NavigatorBenchTitle walks the reference map,
// collects verse records, article spans and book ranges, writes them as a book index image and
// opens that for the find and step benchmarks. FieldBenchTitle writes a title file with a phrase
// index, which RateTextReference queries through a navigator given a Greek-only topic look-up.
class NavigatorBenchTitle : public indexes::ITitleBook {
 public:
  NavigatorBenchTitle() {
    refs::LoadBibleReferenceData();
    const refs::CRefMap* map = refs::TheRefMaps().FindMap("");
    vestamar::test::BookIndexSpec spec;
    std::vector<RefToArticleRecord> records;
    std::vector<ArticleToRefsRecord> articles;
    std::vector<MapEntry> books;
    std::int32_t article = 0;
    for (int book = map->GetFirstBook(); book <= map->GetLastBook(); ++book) {
      const std::int32_t first = static_cast<std::int32_t>(records.size());
      // Stays 0 until the book's first numbered verse, whose number then becomes the book's key in
      // the map.
      refs::RefNumber bookKey = 0;
      for (int chapter = map->GetFirstChapter(book); chapter > 0 && chapter <= map->GetLastChapter(book); ++chapter) {
        for (int verse = map->GetFirstVerse(book, chapter); verse > 0 && verse <= map->GetLastVerse(book, chapter);
             ++verse) {
          refs::RefNumber number = 0;
          if (map->GetReferenceNumber(book, chapter, verse, number) != 0) continue;
          if (bookKey == 0) bookKey = number;
          // Each verse gets 100 offsets of its own: verse 16 covers 1600 to 1699 and verse 17
          // starts at 1700, so spans in an article never overlap.
          const std::int32_t offset = static_cast<std::int32_t>(verse) * 100;
          records.push_back({number, article, offset, article, offset + 99});
          // The first verse of a chapter opens the article's entry with itself as both ends; later
          // verses only move lastRef. The empty test must come first, since back() needs an
          // element.
          if (articles.empty() || articles.back().article != article)
            articles.push_back({article, number, number});
          else
            articles.back().lastRef = number;
        }
        // Counts on across books and also past a chapter that gave no records, so an article
        // number is never shared by two chapters.
        ++article;
      }
      // The book's records are the run from first to the end. A book that added none gets no
      // entry, so neither an empty range nor a key of 0 is written.
      const std::int32_t count = static_cast<std::int32_t>(records.size()) - first;
      if (count > 0) books.push_back({bookKey, first, count});
    }
    spec.refToArticles = records;
    spec.refBookMap = books;
    spec.articleToRefs = articles;
    verses_ = static_cast<std::int64_t>(records.size());
    bytes_ = vestamar::test::bookIndexFile(spec).build();
    file_ = std::make_unique<input::MemFile<util::op::Noop>>(bytes_.data(), static_cast<io::offset_t>(bytes_.size()));
    book_ = std::make_unique<indexes::CBkIndex>(file_.get());
    indexes::OpenTitleBookIndex(*book_, *file_, "");
  }

  indexes::CBkIndex* GetBkIndex() override { return book_.get(); }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return 1 << 20; }
  std::uint32_t GetOptions() override { return kBibleReferenceIndexes; }
  std::int64_t verses() const { return verses_; }

 private:
  // The order of these members matters: they are destroyed in reverse, so the index goes before
  // the file it was given, and the file before the bytes it points to.
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<input::MemFile<util::op::Noop>> file_;
  std::unique_ptr<indexes::CBkIndex> book_;
  std::int64_t verses_ = 0;
};

NavigatorBenchTitle& BenchTitle() {
  static NavigatorBenchTitle title;
  return title;
}

void BM_NavigatorFindJohn316(benchmark::State& state) {
  KardoRes::CReferenceNavigator navigator(&BenchTitle());
  KardoRes::ReferenceSpan span;
  for (auto _ : state) {
    const bool found = navigator.FindReferenceSpan("bible.64.3.16", span);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(span);
  }
  state.counters["verses"] = static_cast<double>(BenchTitle().verses());
}
BENCHMARK(BM_NavigatorFindJohn316);

// From John 1:1 to the end of John, one verse at a time.
void BM_NavigatorStepThroughJohn(benchmark::State& state) {
  KardoRes::CReferenceNavigator navigator(&BenchTitle());
  refs::CExtScr bible;
  bible.Parse("bible");
  KardoRes::ReferenceSpan start;
  navigator.FindReferenceSpan("bible.64.1.1", start);
  std::int64_t steps = 0;
  for (auto _ : state) {
    KardoRes::SchemeList list;
    std::int32_t index = -1;
    int found = 0;
    // Puts the list and index back at John 1:1 for each iteration; the steps below then move on
    // from there.
    navigator.GetReferenceAtPosition(start.startArticle, start.startOffset, bible, list, index);
    // Stops when there is no next reference or when the step lands outside book 64. The list is
    // read only after a successful step, so index is not used while it may still be -1. Neither
    // John 1:1 nor the step out of the book is counted.
    while (navigator.GetNextReference(list, index, 0, false, 1, found) &&
           list[static_cast<std::size_t>(index)].reference.GetField(0) == 64)
      ++steps;
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_NavigatorStepThroughJohn)->Unit(benchmark::kMillisecond);

// Greek ("el") only.
void GreekIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count) {
  *count = 0;
  // Writes at most one id, and only when there is room. "e" and "el" match, "ell" does not. The
  // null test must precede starts_with, which would read through the pointer.
  if (capacity > 0 && prefix != nullptr && std::string_view("el").starts_with(prefix)) ids[(*count)++] = 1032;
}
const char* GreekTagOf(int id) { return id == 1032 ? "el" : nullptr; }
constexpr KardoRes::FieldLanguageList kGreekOnly{&GreekIdsByPrefix, &GreekTagOf};

constexpr int kFieldKeys = 20000;

// "key00000" to "key19999", all under the letter "k".
struct FieldBenchTitle {
  FieldBenchTitle() {
    // The title's reference map reads the reference data, whichever
    // benchmark runs first.
    refs::LoadBibleReferenceData();
    auto spec = title_testing::TitleWith({title_testing::TextArticle(u"In the beginning")});
    spec.titleData->titleFlags |= 0x0002;
    vestamar::test::TitleFileBytes written = vestamar::test::titleFile(spec);
    // The title is written first because the book index is built from the offsets its records
    // ended up at.
    vestamar::test::BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
    // The same id that GreekIdsByPrefix gives for "el".
    book.languages = std::vector<std::uint16_t>{1032};
    std::vector<vestamar::test::PhraseEntry> phrases;
    for (int i = 0; i < kFieldKeys; ++i) {
      std::string key = std::to_string(i);
      // Pads to five digits, so 7 becomes "key00007" and the keys are in text order as well as
      // number order. This needs i below 100 000: with six digits the unsigned subtraction would
      // wrap.
      key = "key" + std::string(5 - key.size(), '0') + key;
      phrases.push_back({vestamar::test::narrowKey(key), 1, 1});
    }
    book.phrases = phrases;
    // One range, starting at key 0 and covering all the keys, since each begins with "k".
    book.phraseLetters = std::vector<MapEntry>{{u'k', 0, kFieldKeys}};
    files = std::make_unique<title_testing::TitleFiles>(std::move(written.bytes),
                                                        vestamar::test::bookIndexFile(book).build());
    files->object->Open();
  }
  std::unique_ptr<title_testing::TitleFiles> files;
};

FieldBenchTitle& FieldTitle() {
  static FieldBenchTitle title;
  return title;
}

void RateTextReference(benchmark::State& state, const char16_t* reference, int expected) {
  KardoRes::CReferenceNavigator navigator(FieldTitle().files->object.get(),
                                          std::make_unique<KardoRes::CTopicLookup>(kGreekOnly));
  const unicode::ustring text(reference);
  const unicode::ustring dataType(u"text+el");
  for (auto _ : state) {
    std::vector<ResUtil::CResolvedReference> matches;
    const int rating = navigator.RateReference(text, dataType, 0, &matches);
    // Checked in every iteration, so a look-up that misses is reported as an error and not as a
    // fast time.
    if (rating != expected) state.SkipWithError("unexpected rating");
    benchmark::DoNotOptimize(matches);
  }
  state.counters["keys"] = kFieldKeys;
}

void BM_NavigatorRateTextReferenceExactly(benchmark::State& state) {
  RateTextReference(state, u"text+el.key12345", 100);
}
BENCHMARK(BM_NavigatorRateTextReferenceExactly)->Unit(benchmark::kMicrosecond);

// Ten keys begin with "key1234".
void BM_NavigatorRateTextReferenceByPrefix(benchmark::State& state) {
  // Every key has five digits, so "key1234" is no key itself and can match only as the start of
  // key12340 to key12349.
  RateTextReference(state, u"text+el.key1234", 60);
}
BENCHMARK(BM_NavigatorRateTextReferenceByPrefix)->Unit(benchmark::kMicrosecond);

}  // namespace
