// The data type indexes: "1R" searches over a Bible's 31 102 verse spans
// with its chapter and book spans (equal, subset and narrow-intersect), and
// "1P" look-ups among 14 000 Strong's numbers, both comparing through the
// data type manager double; and both filled in memory by FindOrAdd.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/datatype_index.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/posting_list.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"

namespace {

using namespace SearchUtil;

// Chapters don't divide evenly over books, nor verses over chapters, so Bible hands the remainder
// out one by one from the front and the spans still add up to exactly these totals. kStrongs
// bounds both the stored numbers and the random queries, so each query names a stored number.
constexpr std::uint32_t kBooks = 66;
constexpr std::uint32_t kChapters = 1189;
constexpr std::uint32_t kVerses = 31102;
constexpr std::uint32_t kStrongs = 14000;

// Widens the decimal digits one by one, which is enough because digits are ASCII.
std::u16string Number(std::uint32_t n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// One posting for one document with a single hit, so the postings stay minimal. The end matters to
// the "1R" contents; the "1P" contents pass 0.
vestamar::test::DatatypeIndexEntry Entry(std::u16string key, std::uint64_t end, std::uint32_t document) {
  return {std::move(key), {{document, {{1, 1, 0, 0, 0, 0, 0}}}}, end};
}

// Builds the index bytes in memory and opens them through the index manager. Members are destroyed
// in reverse order: the manager goes first, then the file, its source, the bytes and last the data
// type manager double, so nothing outlives what it was built on. Keep that order when adding
// members.
struct Opened {
  explicit Opened(const vestamar::test::DatatypeIndexContent& content, bool narrow) {
    if (narrow) dtm.settings.narrowIntersect = "true";
    bytes = vestamar::test::IxWriter(3).level(kVerses).subIndex("dt", vestamar::test::datatypeIndexRecord(content)).build();
    source = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    file = std::make_unique<CIndexFile>(*source);
    manager.Attach(*file);
    manager.SetDataTypeManager(CDataTypeManagerLink(&dtm));
    manager.ReadHeader();
    // The cast gives null if the index found under "dt" is of another type; the benchmarks use the
    // pointer without testing it.
    index = dynamic_cast<CDatatypeIndex*>(manager.FindIndex("dt"));
  }
  vestamar::test::DataTypeManagerDouble dtm;
  vestamar::test::Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> source;
  std::unique_ptr<CIndexFile> file;
  CIndexManager manager;
  CDatatypeIndex* index = nullptr;
};

// Books, chapters and verses in key order; an end ranks as (book, chapter,
// verse) with missing parts 0, which is the double's order of ends.
struct Bible {
  Bible() {
    vestamar::test::DatatypeIndexContent content;
    content.dataType = u"bible";
    content.header.signature = "1R";
    content.rangeTree = true;
    content.fanOut = 40;
    // Twenty bits a level keep book, chapter and verse from overlapping as long as each stays
    // below 1,048,576. Ends are exclusive: verse 1.2.3 ends at the rank of 1.2.4, and chapter 1.2
    // at that of 1.3.
    const auto rank = [](std::uint64_t b, std::uint64_t c, std::uint64_t v) { return b << 40 | c << 20 | v; };
    // Both counters run through the whole Bible from 0 without restarting, so they serve as
    // document numbers and equal the positions in chapters_ and verses_.
    std::uint32_t chapter = 0, verse = 0;
    for (std::uint32_t b = 1; b <= kBooks; ++b) {
      // 1189 over 66 is 18 with 1 left, so book 1 gets 19 chapters and the others 18.
      const std::uint32_t chapters = kChapters / kBooks + (b <= kChapters % kBooks ? 1 : 0);
      content.entries.push_back(Entry(Number(b), rank(b + 1, 0, 0), b));
      for (std::uint32_t c = 1; c <= chapters; ++c, ++chapter) {
        // 31102 over 1189 is 26 with 188 left, so the first 188 chapters get 27 verses and the
        // rest 26.
        const std::uint32_t verses = kVerses / kChapters + (chapter < kVerses % kChapters ? 1 : 0);
        const std::u16string ch = Number(b) + u"." + Number(c);
        content.entries.push_back(Entry(ch, rank(b, c + 1, 0), chapter));
        // Queries carry the data type's prefix, while the entry keys leave it out because the
        // content names the type once.
        chapters_.push_back(u"bible." + ch);
        for (std::uint32_t v = 1; v <= verses; ++v, ++verse) {
          content.entries.push_back(Entry(ch + u"." + Number(v), rank(b, c, v + 1), verse));
          verses_.push_back(u"bible." + ch + u"." + Number(v));
        }
      }
    }
    opened = std::make_unique<Opened>(content, true);
  }
  std::vector<std::u16string> verses_, chapters_;
  std::unique_ptr<Opened> opened;
};

// Built on the first call and kept until exit; callers fetch it before their timing loop, so the
// construction isn't measured.
Bible& SharedBible() {
  static Bible bible;
  return bible;
}

// Search callback; context must point to a std::size_t, which goes up by one for each reported
// entry.
bool Count(const std::u16string&, CPostingsEntry&, void* context) {
  ++*static_cast<std::size_t*>(context);
  return true;
}

// The fixed seed repeats the same query order in each run. The matches of all iterations are added
// up and kept alive at the end, so the counting can't be optimized away.
void Search1R(benchmark::State& state, int matchType, bool chapters) {
  Bible& bible = SharedBible();
  const std::vector<std::u16string>& queries = chapters ? bible.chapters_ : bible.verses_;
  std::mt19937 random(7);
  std::size_t found = 0;
  for (auto _ : state) {
    bible.opened->index->Search(queries[random() % queries.size()], matchType, Count, &found);
  }
  benchmark::DoNotOptimize(found);
}

void BM_1R_EqualVerse(benchmark::State& state) { Search1R(state, kMatchEqual, false); }
void BM_1R_SubsetOfChapter(benchmark::State& state) { Search1R(state, kMatchSubset, true); }
void BM_1R_NarrowIntersectVerse(benchmark::State& state) { Search1R(state, kMatchNarrowIntersect, false); }
BENCHMARK(BM_1R_EqualVerse);
BENCHMARK(BM_1R_SubsetOfChapter);
BENCHMARK(BM_1R_NarrowIntersectVerse);

// Numbers sort as numbers under the double: 1, 2, ..., 14000.
Opened& SharedStrongs() {
  static const std::unique_ptr<Opened> strongs = [] {
    vestamar::test::DatatypeIndexContent content;
    content.fanOut = 80;
    // The document number equals the Strong's number, which lets the lower_bound check compare a
    // posting's document directly with the number it found.
    for (std::uint32_t n = 1; n <= kStrongs; ++n) content.entries.push_back(Entry(Number(n), 0, n));
    return std::make_unique<Opened>(content, false);
  }();
  return *strongs;
}

void BM_1P_FindStrongs(benchmark::State& state) {
  Opened* strongs = &SharedStrongs();
  std::mt19937 random(11);
  for (auto _ : state) {
    // Building the query text is timed too, as it is in the lower_bound counterpart, so the two
    // differ only in the look-up.
    benchmark::DoNotOptimize(strongs->index->Find(u"strongs." + Number(1 + random() % kStrongs)));
  }
}
BENCHMARK(BM_1P_FindStrongs);

// The yardsticks: the reference's numbers parsed by hand and a lower_bound
// over the keys, sorted as the index sorts them (by start, then end), each
// checked against the index's answers first.
// Up to four numbers after the data type, without allocating.
struct Numbers {
  std::uint32_t values[4] = {};
  std::size_t count = 0;
};

// Expects decimal digits separated by dots after the first dot: "bible.1.2.3" gives 1, 2, 3 with
// count 3. Numbers past the fourth are dropped.
Numbers ParseNumbers(std::u16string_view text) {
  Numbers numbers;
  std::uint32_t value = 0;
  // Without a dot, npos + 1 wraps to 0 and parsing begins at the start. Running up to i == size
  // closes the last number as a dot would, so count is at least 1 on return.
  for (std::size_t i = text.find(u'.') + 1; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'.') {
      if (numbers.count < 4) numbers.values[numbers.count++] = value;
      value = 0;
    } else {
      value = value * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    }
  }
  return numbers;
}

// (start, end) ranks of a book, chapter or verse: 20 bits a level.
struct Span {
  std::uint64_t start, end;
  friend bool operator<(const Span& a, const Span& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; }
  friend bool operator==(const Span&, const Span&) = default;
};

// Computes the same ranks as Bible does for its ends: "bible.1.2" starts at (1, 2, 0) and ends at
// (1, 3, 0).
Span SpanOf(std::u16string_view reference) {
  std::uint64_t levels[3] = {};
  const Numbers numbers = ParseNumbers(reference);
  const std::size_t count = std::min<std::size_t>(numbers.count, 3);
  for (std::size_t i = 0; i < count; ++i) levels[i] = numbers.values[i];
  const auto rank = [](const std::uint64_t* l) { return l[0] << 40 | l[1] << 20 | l[2]; };
  Span span{rank(levels), 0};
  // Raises the last level given, after the start has been taken. A count of at least 1 from
  // ParseNumbers keeps the subscript in range.
  ++levels[count - 1];
  span.end = rank(levels);
  return span;
}

void BM_1R_EqualVerseLowerBound(benchmark::State& state) {
  Bible& bible = SharedBible();
  std::vector<std::pair<Span, std::size_t>> keys;
  for (std::size_t i = 0; i < bible.verses_.size(); ++i) keys.push_back({SpanOf(bible.verses_[i]), i});
  // Chapters take part so the search runs over as many chapter and verse keys as the index has,
  // but SIZE_MAX marks them as no verse, the same answer as a miss.
  for (std::size_t i = 0; i < bible.chapters_.size(); ++i) keys.push_back({SpanOf(bible.chapters_[i]), SIZE_MAX});
  std::sort(keys.begin(), keys.end());
  const auto find = [&](std::u16string_view reference) -> std::size_t {
    const Span span = SpanOf(reference);
    // Pairing the span with 0, the smallest position, lands on the first key with that span
    // whatever position it carries.
    const auto it = std::lower_bound(keys.begin(), keys.end(), std::make_pair(span, std::size_t{0}));
    return it != keys.end() && it->first == span ? it->second : SIZE_MAX;
  };
  // Every 101st verse, 308 in all, is checked before timing starts.
  for (std::size_t i = 0; i < bible.verses_.size(); i += 101) {
    std::u16string reported;
    bible.opened->index->Search(
        bible.verses_[i], kMatchEqual,
        [](const std::u16string& text, CPostingsEntry&, void* context) {
          *static_cast<std::u16string*>(context) = text;
          return true;
        },
        &reported);
    const std::size_t found = find(bible.verses_[i]);
    if (found == SIZE_MAX || bible.verses_[found] != reported) state.SkipWithError("lower_bound answers otherwise");
  }
  std::mt19937 random(7);
  for (auto _ : state) benchmark::DoNotOptimize(find(bible.verses_[random() % bible.verses_.size()]));
}
BENCHMARK(BM_1R_EqualVerseLowerBound);

void BM_1P_FindStrongsLowerBound(benchmark::State& state) {
  std::vector<std::uint32_t> numbers;
  for (std::uint32_t n = 1; n <= kStrongs; ++n) numbers.push_back(n);
  const auto find = [&](std::u16string_view reference) -> std::uint32_t {
    const std::uint32_t n = ParseNumbers(reference).values[0];
    const auto it = std::lower_bound(numbers.begin(), numbers.end(), n);
    // 0 can stand for "not found" because the stored numbers start at 1.
    return it != numbers.end() && *it == n ? *it : 0;
  };
  Opened& strongs = SharedStrongs();
  for (std::uint32_t n = 1; n <= kStrongs; n += 97) {
    const CPostingList* list = strongs.index->Find(u"strongs." + Number(n));
    if (list == nullptr || list->CurrentDocument() != find(u"strongs." + Number(n)))
      state.SkipWithError("lower_bound answers otherwise");
  }
  std::mt19937 random(11);
  for (auto _ : state) benchmark::DoNotOptimize(find(u"strongs." + Number(1 + random() % kStrongs)));
}
BENCHMARK(BM_1P_FindStrongsLowerBound);

// References added in memory, in random order: every Strong's number into
// an empty "1P", every verse and chapter into a "1R" that holds the books.
void BM_1P_FindOrAddStrongs(benchmark::State& state) {
  std::vector<std::u16string> keys;
  for (std::uint32_t n = 1; n <= kStrongs; ++n) keys.push_back(u"strongs." + Number(n));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
  for (auto _ : state) {
    // FindOrAdd changes the index, so each iteration needs a fresh one; otherwise later rounds
    // would only find what the first had added. Opening and destroying it are kept out of the
    // time.
    state.PauseTiming();
    auto empty = std::make_unique<Opened>(vestamar::test::DatatypeIndexContent{}, false);
    state.ResumeTiming();
    for (const std::u16string& key : keys) benchmark::DoNotOptimize(&empty->index->FindOrAdd(key));
    state.PauseTiming();
    empty.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_1P_FindOrAddStrongs)->Unit(benchmark::kMillisecond);

void BM_1R_FindOrAddVerses(benchmark::State& state) {
  Bible& bible = SharedBible();
  std::vector<std::u16string> keys = bible.verses_;
  // The shuffle mixes chapters among verses, so a chapter may arrive before or after the verses it
  // contains.
  keys.insert(keys.end(), bible.chapters_.begin(), bible.chapters_.end());
  std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
  vestamar::test::DatatypeIndexContent books;
  books.dataType = u"bible";
  books.header.signature = "1R";
  books.rangeTree = true;
  for (std::uint32_t b = 1; b <= kBooks; ++b) books.entries.push_back(Entry(Number(b), b, b));
  for (auto _ : state) {
    state.PauseTiming();
    auto opened = std::make_unique<Opened>(books, false);
    state.ResumeTiming();
    for (const std::u16string& key : keys) benchmark::DoNotOptimize(&opened->index->FindOrAdd(key));
    state.PauseTiming();
    opened.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_1R_FindOrAddVerses)->Unit(benchmark::kMillisecond);

}  // namespace
