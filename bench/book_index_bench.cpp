// Opening a whole book's index file (articles, contexts, phrases, two
// scripture index pairs) and the three steps of a navigation by text:
// parsing a position string, writing one, and turning a text (a position
// string or a context name) into a position.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "support/book_index_writer.h"
#include "support/scr_writer.h"

namespace {

// One synthetic book is built in memory on first use and shared by the benchmarks: BookFile writes
// the index bytes, Book wraps them in a memory file and opens an index over it, and TheBook hands
// out the one instance. The open benchmark builds further indexes over the same memory file, while
// the others question the opened book through its title-book interface. Their texts name articles
// and contexts that BookFile generates, so the article count and the naming scheme must stay in
// step with them.
constexpr int kArticles = 5'000;

// Adding 100000 gives every article of this book a six-digit name, so the names sort in article
// order: 0 gives "Section 100000" and 2500 gives "Section 102500".
std::string ContextName(int article) { return "Section " + std::to_string(100'000 + article); }

std::vector<std::uint8_t> BookFile() {
  using namespace vestamar::test;
  BookIndexSpec spec;
  spec.languages = std::vector<std::uint16_t>{1033};
  ArticleIndexSpec articles;
  articles.articleCount = kArticles;
  std::vector<std::uint32_t> counts;
  ContextIndexSpec contexts;
  std::vector<PhraseEntry> phrases;
  ScriptureIndexSpec scriptures;
  scriptures.schemeName = "NONE";
  for (int a = 0; a < kArticles; ++a) {
    articles.headers.push_back({a, 0, true, u"Title", 0, 0, 0, {}});
    // The counts are running totals, not sizes: article 0 gets 1000, article 1 gets 2000 and the
    // last one 5000000.
    counts.push_back(static_cast<std::uint32_t>(1000 * (a + 1)));
    contexts.contexts.push_back({ContextName(a), a});
    phrases.push_back({narrowKey("p" + std::to_string(100'000 + a)), 0, 0});
    // Verses count from 1 while articles count from 0, so article 0 covers verse 1 and each
    // article has a verse of its own.
    const auto verse = static_cast<std::uint32_t>(a + 1);
    scriptures.spans.push_back({compactScr({{}, {1, 1, verse}, {}, {}}), a, 0, a, 10});
    scriptures.articles.push_back({a, {compactScr({{}, {1, 1, verse}, {}, {}})}, {}});
  }
  articles.charCounts = counts;
  spec.articles = articles;
  spec.contexts = contexts;
  spec.phrases = phrases;
  // The same scripture data is given twice, so both index pairs of the file have equal content.
  spec.scriptures = {scriptures, scriptures};
  spec.scriptureMap = std::vector<MapEntry>{{1, 0, kArticles}};
  return bookIndexFile(spec).build();
}

struct Book : indexes::ITitleBook {
  Book() : bytes(BookFile()), file(bytes.data(), static_cast<io::offset_t>(bytes.size())), book(&file) {
    book.Open(file, nullptr, "\\", false);
  }
  indexes::CBkIndex* GetBkIndex() override { return &book; }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return book.GetArticleIndex()->GetArticleCount() - 1; }
  // The order of these three members matters: file takes the data pointer and size of bytes, and
  // book takes the address of file, so each must be initialised before the next and destroyed
  // after it.
  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
  indexes::CBkIndex book;
};

// The function-local static is built by the first call. Callers fetch it before their timing loop,
// so generating the file is not measured.
Book& TheBook() {
  static Book book;
  return book;
}

void BM_OpenBookIndex(benchmark::State& state) {
  Book& book = TheBook();
  for (auto _ : state) {
    // A new index per iteration makes each Open start from nothing; its construction and
    // destruction are timed too.
    indexes::CBkIndex index(&book.file);
    benchmark::DoNotOptimize(index.Open(book.file, nullptr, "\\", false));
  }
  state.SetLabel(std::to_string(book.bytes.size() / 1024) + " KiB");
}
BENCHMARK(BM_OpenBookIndex)->Unit(benchmark::kMicrosecond);

void BM_ParsePositionString(benchmark::State& state) {
  Book& book = TheBook();
  // The context name has to agree with the article number before it: ContextName(2500) is "Section
  // 102500".
  const std::u16string text = u"HVR-AOL:2500<Section 102500>.120.14::OLA:3.4.0";
  for (auto _ : state) {
    HvrUtil::CPositionString position(&book);
    benchmark::DoNotOptimize(position.Parse(text.c_str()));
  }
}
BENCHMARK(BM_ParsePositionString);

void BM_FormatPositionString(benchmark::State& state) {
  Book& book = TheBook();
  const HvrUtil::CPositionString position(&book, 2500, 120, 14);
  for (auto _ : state) benchmark::DoNotOptimize(position.Format(false));
}
BENCHMARK(BM_FormatPositionString);

void BM_PositionFromString(benchmark::State& state) {
  Book& book = TheBook();
  const std::u16string texts[] = {u"HVR-AOL:2500.120.14", u"Section 103999:tail"};
  // The benchmark argument is an index into texts, so the registered arguments must stay within 0
  // and 1. The second text is the context name of article 3999 followed by a colon and a tail.
  const std::u16string& text = texts[state.range(0)];
  for (auto _ : state) {
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    char16_t tail[HvrUtil::kPositionTailUnits];
    benchmark::DoNotOptimize(HvrUtil::GetPositionFromString(&book, text.c_str(), article, offset, length, tail));
  }
  state.SetLabel(state.range(0) == 0 ? "position string" : "context name");
}
BENCHMARK(BM_PositionFromString)->Arg(0)->Arg(1);

}  // namespace
