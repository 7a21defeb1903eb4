// The clean-up and escaping of text on its way to the screen, HTML pages and
// RTF, over 50 KB of text shaped like a page of notes: language runs,
// decomposed accents, zero-width spaces and markup characters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/unicode/ustring.h"
#include "text/richtext/clean_rendered_text.h"
#include "text/richtext/escape_rtf_specials.h"
#include "text/richtext/render_text_as_html.h"
#include "text/tags/plane14.h"

namespace {

// In UTF-16 units of two bytes: 50 * 1024 / 2 = 25600 units are 51200 bytes.
constexpr std::size_t kTextUnits = 50 * 1024 / 2;
constexpr std::size_t kRtfBytes = 50 * 1024;

// Leaves the language run open; the caller closes it with a cancel tag. The code must be plain
// ASCII, and the cast keeps a signed char from becoming a negative value.
void AppendRun(unicode::ustring& text, const char* code) {
  plane14::AppendLanguageTag(text);
  for (const char* c = code; *c != 0; ++c) plane14::AppendTagCharacter(text, static_cast<unsigned char>(*c));
}

// Built on the first call and shared after that. Whole passages are added until the limit is
// reached, so the text may run somewhat past kTextUnits, and the byte counts use its real size.
const unicode::ustring& NotesText() {
  static const unicode::ustring text = [] {
    unicode::ustring result;
    while (result.size() < kTextUnits) {
      result.append(u"In the beginning <God> created the ");
      AppendRun(result, "el");
      result.append(u"\u03BB\u03CC\u03B3\u03BF\u03C2 & the e\u0301arth\u200B; ");
      plane14::AppendCancelTag(result);
      AppendRun(result, "he");
      result.append(u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \"light\" ");
      plane14::AppendCancelTag(result);
    }
    return result;
  }();
  return text;
}

void BM_CleanUpText50K(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh copy each round, because the clean-up works in place and a second pass would meet
    // text already cleaned. The copying is part of the measured time.
    unicode::ustring text = NotesText();
    CleanRenderedText(text);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * NotesText().size() * 2));
}
BENCHMARK(BM_CleanUpText50K)->Unit(benchmark::kMicrosecond);

void BM_RenderTextAsHtml50K(benchmark::State& state) {
  for (auto _ : state) {
    unicode::ustring text = NotesText();
    RenderTextAsHtml(text);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * NotesText().size() * 2));
}
BENCHMARK(BM_RenderTextAsHtml50K)->Unit(benchmark::kMicrosecond);

// The 46-byte piece is repeated 1114 times, giving 51244 bytes, the first multiple not below
// kRtfBytes.
void BM_EscapeRtfSpecials50K(benchmark::State& state) {
  std::string source;
  while (source.size() < kRtfBytes) source += "{\\b In the beginning} God created \\the heaven ";
  for (auto _ : state) {
    // Copied each round so that backslashes added by one round are not escaped again in the next.
    std::string text = source;
    benchmark::DoNotOptimize(EscapeRtfSpecials(text, kRtfSpecials, '\\'));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_EscapeRtfSpecials50K)->Unit(benchmark::kMicrosecond);

}  // namespace
