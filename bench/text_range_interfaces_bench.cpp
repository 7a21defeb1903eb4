// The cost of the resource's text-range interfaces over the range object's
// own operations: the text of John 3:16-21 and a walk word by word through
// John 3, each through the interfaces and directly, over the KJV cut made
// into a resource by the importer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/com/wide_str.h"
#include "core/interfaces/resource_text_range.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/kjv_cut_resource.h"

namespace {

using KardoRes::CKardoResourceTextRange;

text_range_testing::KjvCutResource& Kjv() {
  static text_range_testing::KjvCutResource kjv;
  return kjv;
}

// The resource object's own interface (reached through the class, as the
// resource answers none of them through QueryInterface).
template <class Interface>
Interface* FaceOf(KardoRes::CKardoResource* resource) {
  return static_cast<Interface*>(resource);
}

// A range of the resource over a reference; null when it cannot be made.
std::unique_ptr<IUnknown> RangeOver(const char16_t* reference) {
  if (!Kjv().opened()) return nullptr;
  IUnknown* range = nullptr;
  FaceOf<IQelResourceTextRangeCreate>(&Kjv().resource())->CreateFromReference(reference, 0, &range);
  return std::unique_ptr<IUnknown>(range);
}

// John 3:16 to the end of verse 21.
std::unique_ptr<IUnknown> Passage() {
  auto range = RangeOver(u"bible.64.3.16");
  auto last = RangeOver(u"bible.64.3.21");
  if (range == nullptr || last == nullptr) return nullptr;
  FaceOf<IQelResourceTextRangeRelative>(&Kjv().resource())->SetEndPoint(range.get(), last.get(),
                                                                         kTextRangeSetEndFromEnd);
  return range;
}

void BM_TextRangeTextThroughInterfaces(benchmark::State& state) {
  auto range = Passage();
  if (range == nullptr) {
    state.SkipWithError("the KJV cut did not open");
    return;
  }
  auto* text = FaceOf<IQelResourceTextRangeText>(&Kjv().resource());
  for (auto _ : state) {
    WideStrArrayHolder out;
    text->GetText(range.get(), u"plain", 0, out.receive());
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_TextRangeTextThroughInterfaces)->Unit(benchmark::kMicrosecond);

void BM_TextRangeTextDirect(benchmark::State& state) {
  auto range = Passage();
  auto* object = dynamic_cast<CKardoResourceTextRange*>(range.get());
  if (object == nullptr) {
    state.SkipWithError("the KJV cut did not open");
    return;
  }
  for (auto _ : state) {
    WideStrArrayHolder out;
    object->GetText(u"plain", out.receive());
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_TextRangeTextDirect)->Unit(benchmark::kMicrosecond);

// Word by word from John 3:1 until no word is left in the title.
void BM_TextRangeWordsThroughInterfaces(benchmark::State& state) {
  auto start = RangeOver(u"bible.64.3.1");
  if (start == nullptr) {
    state.SkipWithError("the KJV cut did not open");
    return;
  }
  auto* relative = FaceOf<IQelResourceTextRangeRelative>(&Kjv().resource());
  auto* duplicate = FaceOf<IQelResourceTextRangeDuplicate>(&Kjv().resource());
  std::int64_t words = 0;
  for (auto _ : state) {
    IUnknown* made = nullptr;
    duplicate->Duplicate(start.get(), 0, &made);
    std::unique_ptr<IUnknown> range(made);
    std::int32_t moved = 1;
    while (moved != 0) {
      if (relative->Move(range.get(), kTextRangeStart, u"word", kTextRangeMoveByCount, 1, 0, &moved) != S_OK) break;
      words += moved;
    }
  }
  state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRangeWordsThroughInterfaces)->Unit(benchmark::kMillisecond);

void BM_TextRangeWordsDirect(benchmark::State& state) {
  auto start = RangeOver(u"bible.64.3.1");
  auto* object = dynamic_cast<CKardoResourceTextRange*>(start.get());
  if (object == nullptr) {
    state.SkipWithError("the KJV cut did not open");
    return;
  }
  std::int64_t words = 0;
  for (auto _ : state) {
    CKardoResourceTextRange range;
    range.CopyFrom(*object);
    std::int32_t moved = 1;
    while (moved != 0) {
      if (range.Move(kTextRangeStart, u"word", kTextRangeMoveByCount, 1, &moved) != S_OK) break;
      words += moved;
    }
  }
  state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRangeWordsDirect)->Unit(benchmark::kMillisecond);

}  // namespace
