#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace {

constexpr size_t kTextUnits = 1 << 20;  // 1 MB of UTF-8 for the mixed text, about

// Mostly Latin with some Greek, Hebrew and a supplementary character: the
// mix of a Bible resource with original-language notes.
const std::u16string& sampleText() {
  static const std::u16string text = [] {
    const std::u16string verse =
        u"In the beginning God created the heaven and the earth. "
        u"\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "
        u"\xD835\xDC00 ";
    std::u16string result;
    while (result.size() < kTextUnits) result += verse;
    result.resize(kTextUnits);
    return result;
  }();
  return text;
}

const std::string& sampleUtf8() {
  static const std::string utf8 = UnicodeRangeToUTF8(sampleText().data(), sampleText().data() + sampleText().size());
  return utf8;
}

const std::u16string& asciiText() {
  static const std::u16string text = [] {
    std::u16string result;
    while (result.size() < kTextUnits) result += u"And God said, Let there be light: and there was light. ";
    result.resize(kTextUnits);
    return result;
  }();
  return text;
}

// UTF-16 to UTF-8 four ways over the same text, so the ratios can be read
// from one run: the engine into a new string and into a kept one, the two
// passes the engine made before (measure, then encode into a string of that
// size), and ICU into a kept buffer.
enum class Utf8Path { kNewString, kKeptString, kTwoPasses, kIcuKeptBuffer };

void BM_Utf16ToUtf8(benchmark::State& state, Utf8Path path, const std::u16string& (*textOf)()) {
  const std::u16string& text = textOf();
  const char16_t* first = text.data();
  const char16_t* last = first + text.size();
  std::string kept(path == Utf8Path::kIcuKeptBuffer ? text.size() * 3 : 0, '\0');
  for (auto _ : state) {
    switch (path) {
      case Utf8Path::kNewString: {
        std::string utf8 = UnicodeRangeToUTF8(first, last);
        benchmark::DoNotOptimize(utf8.data());
        break;
      }
      case Utf8Path::kKeptString:
        UnicodeRangeToUTF8(first, last, kept);
        break;
      case Utf8Path::kTwoPasses: {
        std::string utf8(Utf8LengthOfUnits(first, last), '\0');
        ConvertUnitsToUtf8Buffer(first, last, utf8.data());
        benchmark::DoNotOptimize(utf8.data());
        break;
      }
      case Utf8Path::kIcuKeptBuffer: {
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8(kept.data(), static_cast<int32_t>(kept.size()), &length, first,
                    static_cast<int32_t>(text.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU conversion failed");
        benchmark::DoNotOptimize(length);
        break;
      }
    }
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Utf8LengthOfUnits(first, last)));
}
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, mixed_new_string, Utf8Path::kNewString, sampleText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, mixed_kept_string, Utf8Path::kKeptString, sampleText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, mixed_two_passes, Utf8Path::kTwoPasses, sampleText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, mixed_icu_kept_buffer, Utf8Path::kIcuKeptBuffer, sampleText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, ascii_new_string, Utf8Path::kNewString, asciiText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, ascii_kept_string, Utf8Path::kKeptString, asciiText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, ascii_two_passes, Utf8Path::kTwoPasses, asciiText);
BENCHMARK_CAPTURE(BM_Utf16ToUtf8, ascii_icu_kept_buffer, Utf8Path::kIcuKeptBuffer, asciiText);

void BM_Utf8ToUtf16(benchmark::State& state) {
  const std::string& utf8 = sampleUtf8();
  for (auto _ : state) {
    unicode::ustring text = UTF8ToUString(utf8.data(), utf8.size());
    benchmark::DoNotOptimize(text.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_Utf8ToUtf16);

void BM_AsciiUtf8ToUtf16(benchmark::State& state) {
  const std::u16string& text = asciiText();
  const std::string utf8 = UnicodeRangeToUTF8(text.data(), text.data() + text.size());
  for (auto _ : state) {
    unicode::ustring decoded = UTF8ToUString(utf8.data(), utf8.size());
    benchmark::DoNotOptimize(decoded.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_AsciiUtf8ToUtf16);

// Building a text unit by unit, as the converters and parsers do.
void BM_PushBack(benchmark::State& state) {
  const std::u16string& text = sampleText();
  for (auto _ : state) {
    unicode::ustring built;
    for (char16_t unit : text) built.push_back(unit);
    benchmark::DoNotOptimize(built.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_PushBack);

// Building a text from words, as the writers of XML and rich text do.
void BM_AppendWords(benchmark::State& state) {
  const std::u16string& text = sampleText();
  for (auto _ : state) {
    unicode::ustring built;
    for (size_t i = 0; i < text.size(); i += 16) built.append(text.data() + i, 16);
    benchmark::DoNotOptimize(built.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_AppendWords);

// A search that runs to the end of the text.
void BM_FindAbsent(benchmark::State& state) {
  const unicode::ustring text(sampleText().data(), sampleText().data() + sampleText().size());
  const unicode::ustring pattern(u"the firmament");
  for (auto _ : state) benchmark::DoNotOptimize(text.find(pattern));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_FindAbsent);

void BM_FindUnitAbsent(benchmark::State& state) {
  const unicode::ustring text(sampleText().data(), sampleText().data() + sampleText().size());
  for (auto _ : state) benchmark::DoNotOptimize(text.find(u'#'));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_FindUnitAbsent);

}  // namespace

namespace {

// The same with the room reserved first: the cost of the units alone.
void BM_PushBackReserved(benchmark::State& state) {
  const std::u16string& text = sampleText();
  for (auto _ : state) {
    unicode::ustring built;
    built.reserve(static_cast<unicode::ustring::size_type>(text.size()));
    for (char16_t unit : text) built.push_back(unit);
    benchmark::DoNotOptimize(built.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_PushBackReserved);

// The standard string for comparison.
void BM_StdPushBack(benchmark::State& state) {
  const std::u16string& text = sampleText();
  for (auto _ : state) {
    std::u16string built;
    for (char16_t unit : text) built.push_back(unit);
    benchmark::DoNotOptimize(built.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_StdPushBack);

}  // namespace
