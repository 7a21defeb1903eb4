// Text ranges over KJV chapters of the committed cut: the elements of John
// 3 (every Strong's link with a range of its own), the references of the
// chapter's verses one by one and as one walk through a table-driven
// navigation, and full saves of ranges across Psalm 119, whose hints are
// searched for in the whole long article at each step of their growth.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/resource_text_range.h"
#include "resource/textrange/fake_reference_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/kjv_chapter_title.h"

namespace {

using KardoRes::CKardoResourceTextRange;

struct ChapterRange {
  ChapterRange(const std::string& osisBook, int chapter, const std::string& referenceBook)
      : made({text_range_testing::KjvCut(osisBook, chapter, referenceBook)}) {
    range = made.Range(resource);
    range->SetStart(0);
    range->SetEnd(-1);
  }
  text_range_testing::KjvChapterTitle made;
  text_range_testing::FakeTextRangeResource resource{u"HVR:KJV"};
  std::unique_ptr<CKardoResourceTextRange> range;
};

void BM_TextRangeElementsOfJohn3(benchmark::State& state) {
  ChapterRange john("John", 3, "John");
  if (!john.made.opened) {
    state.SkipWithError("the chapter's title does not open");
    return;
  }
  std::uint32_t total = 0;
  for (auto _ : state) {
    std::uint32_t count = 0;
    TextRangeElement* elements = nullptr;
    john.range->GetElements(u"", count, elements);
    for (std::uint32_t i = 0; i < count; ++i) {
      delete[] elements[i].text;
      delete[] elements[i].fields;
      delete elements[i].range;
    }
    delete[] elements;
    total += count;
  }
  state.counters["elements"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TextRangeElementsOfJohn3)->Unit(benchmark::kMillisecond);

// One navigation reference per verse of John 3, 36 verses of 40 positions.
void BM_TextRangeReferencesOfJohn3(benchmark::State& state) {
  ChapterRange john("John", 3, "John");
  text_range_testing::FakeReferenceResource navigation;
  const std::int32_t verses = 36;
  navigation.schemes = {text_range_testing::Entry(u"bible", 0, 0, 0, verses * 40)};
  for (std::int32_t v = 0; v < verses; ++v) {
    const std::string number = std::to_string(v + 1);
    const std::u16string name = u"bible.43.3." + std::u16string(number.begin(), number.end());
    navigation.references.push_back(text_range_testing::Entry(name.c_str(), 0, v * 40, 0, v * 40 + 40));
  }
  CKardoResourceTextRange range;
  range.Init(&navigation, &john.made.title());
  const bool single = state.range(0) != 0;
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::int32_t v = 0; v < verses; ++v) {
      range.SetStart(v * 40 + 1);
      range.SetEnd(v * 40 + 60);
      std::vector<unicode::ustring> list;
      found += range.GetReferences(u"bible", 100, list, single);
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TextRangeReferencesOfJohn3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Full saves of ranges spread over Psalm 119, 176 verses in one article.
void BM_TextRangeFullSaveInPsalm119(benchmark::State& state) {
  ChapterRange psalm("Ps", 119, "Ps");
  if (!psalm.made.opened) {
    state.SkipWithError("the chapter's title does not open");
    return;
  }
  const std::int32_t length = psalm.range->GetEndPosition();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::int32_t at = 100; at + 50 < length; at += length / 16) {
      psalm.range->SetStart(at);
      psalm.range->SetEnd(at + 50);
      bytes += psalm.range->Save(CKardoResourceTextRange::kSaveFull).size();
    }
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_TextRangeFullSaveInPsalm119)->Unit(benchmark::kMillisecond);

}  // namespace
