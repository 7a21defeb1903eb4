// The scan patterns of the compiled-in book-name records: compiling all of
// them (what a scan pays once per language) and finding references in about
// 1 MB of running text with the German and the Spanish pattern.

#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datatypes/bible/bible_language.h"
#include "refs/records/book_name_records.h"

namespace {

// Compile turns a record's scan pattern into an ICU regular expression, after Wide has converted
// the string, and returns null when ICU refuses it. One benchmark compiles every record's pattern
// in each iteration. The language benchmarks go through ScanArticle, which compiles one pattern
// and builds one article before timing starts, then measures the matching. A pattern that fails to
// compile, or an article without a match, marks the run as an error, so a broken record cannot
// pass for a fast one.
icu::UnicodeString Wide(const unicode::ustring& text) {
  return icu::UnicodeString(text.c_str(), static_cast<int32_t>(text.size()));
}

// ICU reports failure through the status argument and throws nothing, so the status decides the
// result. Callers must test for null before they use the pattern.
std::unique_ptr<icu::RegexPattern> Compile(const refs::BookNameRecord& record) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(Wide(record.scanPattern), UREGEX_CASE_INSENSITIVE, where, status));
  return U_SUCCESS(status) ? std::move(pattern) : nullptr;
}

// About 1 MB of 16-bit prose with a reference in the record's own writing
// every few sentences.
icu::UnicodeString MakeArticle(const refs::BookNameRecord& record, const std::vector<const char16_t*>& words) {
  // The constant seed gives the same text for the same record and words on each run, which keeps
  // timings comparable.
  std::mt19937 random(21);
  std::u16string text;
  // One MiB at two bytes a unit is 524288 units. The length is tested only between rounds of forty
  // words and a reference, so the text ends slightly above that.
  const std::size_t units = (1u << 20) / sizeof(char16_t);
  const std::u16string verse(record.chapterVerseSeparator.view());
  while (text.size() < units) {
    for (int i = 0; i < 40; ++i) {
      text += words[random() % words.size()];
      // A full stop follows every ninth word, at i = 8, 17, 26 and 35, so a round holds four of
      // them.
      text += i % 9 == 8 ? u". " : u" ";
    }
    const auto& names = record.bookNames[random() % record.bookNames.size()];
    text += u"(";
    // This picks one of the first three writings of the book name, so each entry of bookNames
    // needs at least three.
    text += names[random() % 3].view();
    text += u" " + std::u16string(1, static_cast<char16_t>(u'1' + random() % 9)) + verse +
            std::u16string(1, static_cast<char16_t>(u'1' + random() % 9));
    // About half of the references become ranges. The end lies between 20 and 29 and so is above
    // the one-digit start verse: a verse 7 may become 7-24.
    if (random() % 2) text += u"-2" + std::u16string(1, static_cast<char16_t>(u'0' + random() % 10));
    text += u") ";
  }
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

void BM_CompileAllScanPatterns(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t compiled = 0;
    for (const refs::BookNameRecord& record : refs::BookNameRecords()) compiled += Compile(record) ? 1 : 0;
    if (compiled != refs::BookNameRecords().size()) state.SkipWithError("a pattern does not compile");
    benchmark::DoNotOptimize(compiled);
  }
  // Items are patterns, so the reported rate is patterns compiled per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * refs::BookNameRecords().size()));
}
BENCHMARK(BM_CompileAllScanPatterns)->Unit(benchmark::kMillisecond);

void ScanArticle(benchmark::State& state, const char16_t* tag, const std::vector<const char16_t*>& words) {
  const refs::BookNameRecord& record = DataTypeBibleImpl::ChooseBookNameRecord(tag);
  const auto pattern = Compile(record);
  if (!pattern) {
    state.SkipWithError("the pattern does not compile");
    return;
  }
  const icu::UnicodeString article = MakeArticle(record, words);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    // find continues after the previous match, so a fresh matcher is made for each pass over the
    // whole article. The matcher refers to the article without copying it, so the article must
    // outlive it.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(article, status));
    std::size_t found = 0;
    while (U_SUCCESS(status) && matcher->find(status)) ++found;
    if (found == 0) state.SkipWithError("no reference found");
    benchmark::DoNotOptimize(found);
  }
  // length() counts 16-bit units, hence the factor of two bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * article.length() *
                          static_cast<int64_t>(sizeof(char16_t)));
}

void BM_ScanGermanText(benchmark::State& state) {
  ScanArticle(state, u"de",
              {u"das", u"Wort", u"war", u"bei", u"Licht", u"und", u"Gnade", u"Glaube", u"Geist", u"ihnen", u"welche",
               u"siehe"});
}
BENCHMARK(BM_ScanGermanText)->Unit(benchmark::kMillisecond);

void BM_ScanSpanishText(benchmark::State& state) {
  ScanArticle(state, u"es",
              {u"la", u"palabra", u"era", u"con", u"luz", u"y", u"gracia", u"fe", u"espíritu", u"ellos", u"cual",
               u"véase"});
}
BENCHMARK(BM_ScanSpanishText)->Unit(benchmark::kMillisecond);

}  // namespace
