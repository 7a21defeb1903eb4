// Moving a text range's end by units over KJV text laid out as a title, a
// chapter an article (its name as a header that flows on, a paragraph per
// verse): word by word through Psalm 119 (the committed cut), and by
// characters through the whole of Genesis (the imported KJV; skipped
// without mod2osis).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "kjv_title_fixture.h"
#include "support/files.h"
#include "refs/system/bible_reference_data.h"
#include "resource/textrange/unit_title_fixture.h"

namespace {

using text_range_testing::FakeTextRangeResource;
using text_range_testing::UnitArticle;
using text_range_testing::UnitTitle;
using text_range_testing::UnitTitleLayout;

// One article per chapter of the verses, in their order.
UnitTitleLayout ChaptersOf(const std::vector<const vestamar::kjvimport::Verse*>& verses, const std::string& name) {
  UnitTitleLayout layout;
  for (const vestamar::kjvimport::Verse* verse : verses) {
    if (layout.articles.empty() || verse->verse == 1) {
      const std::string heading = name + " " + std::to_string(verse->chapter);
      layout.articles.push_back(UnitArticle{{std::u16string(heading.begin(), heading.end())}, {}});
    }
    layout.articles.back().body.push_back(verse->text);
  }
  return layout;
}

std::vector<const vestamar::kjvimport::Verse*> BookVerses(const vestamar::kjvimport::BibleText& text, int book) {
  std::vector<const vestamar::kjvimport::Verse*> verses;
  for (const auto& verse : text.verses)
    if (verse.book == book) verses.push_back(&verse);
  return verses;
}

const vestamar::kjvimport::BibleText* Psalm119() {
  static const vestamar::kjvimport::BibleText text = [] {
    return vestamar::kjvimport::ReadKjvVerses(
        vestamar::test::readFileText(std::string(VESTAMAR_BENCH_DATA_DIR) + "/kjv/psalm119_john3.osis.xml"));
  }();
  return &text;
}

// Word by word from the chapter's start until no word is left.
void BM_TextRangeWordsOverPsalm119(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  std::vector<const vestamar::kjvimport::Verse*> verses;
  for (const auto& verse : Psalm119()->verses)
    if (verse.osisId.rfind("Ps.119.", 0) == 0) verses.push_back(&verse);
  UnitTitle title(ChaptersOf(verses, "Psalm"));
  if (!title.opened || title.ends.size() != 1) {
    state.SkipWithError("Psalm 119 did not become a title");
    return;
  }
  FakeTextRangeResource resource;
  std::int64_t words = 0;
  for (auto _ : state) {
    auto range = title.Range(resource, 0, 0);
    std::int32_t moved = 1;
    while (moved != 0) {
      range->Move(kTextRangeStart, u"word", kTextRangeMoveByCount, 1, &moved);
      words += moved;
    }
    benchmark::DoNotOptimize(range->GetStartPosition());
  }
  state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRangeWordsOverPsalm119)->Unit(benchmark::kMillisecond);

// Through Genesis by characters: one move across the whole book, and steps
// of a verse's length.
void BM_TextRangeCharactersOverGenesis(benchmark::State& state) {
  static const bench_kjv::KjvAsTitle kjv;  // for its check of the export tool
  if (!kjv.missing.empty()) {
    state.SkipWithError(kjv.missing.c_str());
    return;
  }
  refs::LoadBibleReferenceData();
  static const vestamar::kjvimport::BibleText text = [] {
    return vestamar::kjvimport::ReadKjvVerses(vestamar::kjvimport::ExportKjv({}));
  }();
  UnitTitle title(ChaptersOf(BookVerses(text, 1), "Genesis"));
  if (!title.opened || title.ends.empty()) {
    state.SkipWithError("Genesis did not become a title");
    return;
  }
  const auto length = static_cast<std::int32_t>(title.ends.back());
  const auto step = static_cast<std::int32_t>(state.range(0));
  FakeTextRangeResource resource;
  for (auto _ : state) {
    auto range = title.Range(resource, 0, 0);
    std::int32_t moved = 1;
    while (moved != 0) range->Move(kTextRangeStart, u"character", kTextRangeMoveByCount, step, &moved);
    if (range->GetStartPosition() != length) state.SkipWithError("the walk stopped short of the book's end");
  }
  state.counters["characters"] =
      benchmark::Counter(static_cast<double>(length) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRangeCharactersOverGenesis)->Arg(1 << 30)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
