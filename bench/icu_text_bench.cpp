// Collation, title casing and rich-text rendering at the sizes callers use:
// a sorted word list of a resource, a title list, a page of notes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/icu/case_change.h"
#include "core/icu/collation.h"
#include "text/richtext/escape_xml.h"
#include "text/richtext/render_rich_text.h"

namespace {

// Comparisons in one iteration. Words() makes twice as many words, 200 000, because each
// comparison takes two.
constexpr size_t kWordPairs = 100000;
constexpr size_t kTextBytes = 50 * 1024;

// Words with accents and case variants, so comparisons go past the first level.
const std::vector<std::u16string>& Words() {
  // Built at the first call and then shared. Both collation benchmarks call Words() before their
  // loops, so building it is not timed.
  static const std::vector<std::u16string> words = [] {
    const std::u16string stems[] = {u"light", u"Light", u"l\u00EDght", u"heaven", u"earth", u"Earth",
                                    u"waters", u"w\u00E0ters", u"firmament", u"creature", u"Cr\u00E9ature"};
    std::vector<std::u16string> result;
    // The fixed seed gives the same word list in every process, which keeps runs comparable.
    std::mt19937 random(7);
    for (size_t i = 0; i < 2 * kWordPairs; ++i) {
      // Each word takes two draws, first a stem and then a final letter. With 11 stems and 26
      // letters there are 286 different words, so the list holds many duplicates and some pairs
      // compare as equal.
      std::u16string word = stems[random() % std::size(stems)];
      word += static_cast<char16_t>(u'a' + random() % 26);
      result.push_back(std::move(word));
    }
    return result;
  }();
  return words;
}

void BM_CompareWithCollator(benchmark::State& state) {
  ScopedCollator collator(u"en-US", kCollatorTertiary);
  const auto& words = Words();
  for (auto _ : state) {
    int sum = 0;
    // Pair i is the words at 2i and 2i + 1, so the last pair, 99 999, reads entries 199 998 and
    // 199 999 and the list is used up exactly.
    for (size_t i = 0; i < kWordPairs; ++i) {
      const auto& a = words[2 * i];
      const auto& b = words[2 * i + 1];
      sum += CompareWithCollator(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                                 collator.get());
    }
    // The sum depends on every comparison, so handing it over here keeps the compiler from
    // dropping the calls.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kWordPairs));
}
BENCHMARK(BM_CompareWithCollator)->Unit(benchmark::kMillisecond);

void BM_MakeAndCompareCollationKeys(benchmark::State& state) {
  ScopedCollator collator(u"en-US", kCollatorTertiary);
  const auto& words = Words();
  for (auto _ : state) {
    int sum = 0;
    for (size_t i = 0; i < kWordPairs; ++i) {
      // MakeCollationKey hands back arrays that the caller owns and must release with delete[].
      // Both keys are made and freed for every pair, so the time includes the allocations, unlike
      // the direct comparison above.
      uint8_t* keys[2];
      int32_t lengths[2];
      for (int k = 0; k < 2; ++k) {
        const auto& word = words[2 * i + k];
        MakeCollationKey(word.data(), static_cast<int32_t>(word.size()), collator.get(), &keys[k], &lengths[k]);
      }
      sum += CompareCollationKeys(keys[0], lengths[0], keys[1], lengths[1]);
      delete[] keys[0];
      delete[] keys[1];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kWordPairs));
}
BENCHMARK(BM_MakeAndCompareCollationKeys)->Unit(benchmark::kMillisecond);

const unicode::ustring& TitleText() {
  static const unicode::ustring text = [] {
    unicode::ustring result;
    // Whole sentences are appended until the limit is reached, so the text ends at a sentence and
    // can run over by less than one. The limit counts UTF-16 units here, not bytes, which is why
    // the byte counts of the UTF-16 benchmarks are doubled.
    while (result.size() < kTextBytes)
      result.append(u"the book of the prophet isaiah: a commentary on the seventh-day sabbath and iPhone notes. ");
    return result;
  }();
  return text;
}

void BM_ToTitleCase50K(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ToTitleCase(TitleText(), u"en"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TitleText().size() * 2));
}
BENCHMARK(BM_ToTitleCase50K)->Unit(benchmark::kMicrosecond);

const std::string& RichText() {
  static const std::string text = [] {
    std::string result;
    // This text is UTF-8 in a std::string, so its size is already in bytes and the rendering
    // benchmark reports it without doubling.
    while (result.size() < kTextBytes)
      result +=
          "In the <b>beginning</b> God created <span xml:lang=\"el\">\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82</span> "
          "&amp; the <i>earth</i>. ";
    return result;
  }();
  return text;
}

void BM_RenderRichText50K(benchmark::State& state) {
  // The render mode comes from the Arg values of the registration below, so each mode is timed and
  // reported as its own benchmark.
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new output string per iteration keeps one rendering from adding to the text of the last,
    // and its growth is part of the time.
    unicode::ustring out;
    RenderRichText(mode, RichText().c_str(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * RichText().size()));
}
BENCHMARK(BM_RenderRichText50K)->Arg(kRenderText)->Arg(kRenderXml)->Arg(kRenderTaggedText)->Unit(benchmark::kMicrosecond);

void BM_EscapeXml50K(benchmark::State& state) {
  // The input is rendered once before the loop, so that only the escaping is timed.
  unicode::ustring tagged;
  RenderRichText(kRenderTaggedText, RichText().c_str(), tagged);
  for (auto _ : state) {
    // EscapeXml works on the string it is given, so each iteration needs a new copy of the tagged
    // text. The copy is timed too.
    unicode::ustring text = tagged;
    EscapeXml(text, u"span", u"en", 1);
    benchmark::DoNotOptimize(text);
  }
  // Counts the input text at two bytes a unit, not the escaped result.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tagged.size() * 2));
}
BENCHMARK(BM_EscapeXml50K)->Unit(benchmark::kMicrosecond);

}  // namespace
