// The engine's regular expressions beside ICU's RegexMatcher on the same
// text and pattern, so the ratio can be read from one run. Each run first
// checks that both find the same matches with the same groups.

#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/port/cstringw.h"
#include "core/regex/cregexp.h"
#include "core/regex/regexp_text.h"

namespace {

// About 1 MB of 16-bit prose with a Bible reference every few sentences.
QelUtil::CStringW MakeArticle() {
  static const char16_t* const kWords[] = {u"the",   u"word",  u"was",    u"with",  u"light", u"and",
                                           u"grace", u"faith", u"spirit", u"unto",  u"them",  u"which"};
  static const char16_t* const kBooks[] = {u"Gen", u"Exod", u"Ps", u"John", u"Rom", u"1 Cor", u"Rev"};
  // The fixed seed makes every call in a run build the same text, so the benchmarks that each call
  // this function search identical input.
  std::mt19937 random(14);
  std::u16string text;
  // The size is counted in bytes, so 1,048,576 / 2 gives 524,288 units. The loop tests it only
  // between rounds, so the text ends a little above that, after a whole reference.
  const size_t units = (1u << 20) / sizeof(char16_t);
  while (text.size() < units) {
    for (int i = 0; i < 40; ++i) {
      text += kWords[random() % 12];
      // Words 8, 17, 26 and 35 end a sentence; the last four words of a round run straight into
      // the parenthesis.
      text += i % 9 == 8 ? u". " : u" ";
    }
    text += u"(see ";
    text += kBooks[random() % 7];
    text += u" " + std::u16string(1, static_cast<char16_t>(u'1' + random() % 9)) + u":" +
            std::u16string(1, static_cast<char16_t>(u'1' + random() % 9));
    // About half the references get a range ending in 20 to 29. The rest leave groups 5 and 6 out
    // of the match, so the comparison also covers groups that took no part.
    if (random() % 2) text += u"-2" + std::u16string(1, static_cast<char16_t>(u'0' + random() % 10));
    text += u") ";
  }
  return QelUtil::CStringW(text.c_str(), static_cast<int>(text.size()));
}

// In "1 Cor 3:7-24", group 0 is (0, 12), group 1 (0, 2) with its space, group 2 (2, 3), group 3
// (6, 1), group 4 (8, 1), group 5 (9, 3) with its hyphen and group 6 (10, 2).
const char16_t kReferencePattern[] =
    u"([1-3] )?(Gen|Exod|Ps|John|Rom|Cor|Rev)[a-z]*\\.? ([0-9]+):([0-9]+)(-([0-9]+))?";

// Every match with its groups, as (start, length); (-1, 0) for a group that
// took no part.
using AllMatches = std::vector<MatchRanges>;

AllMatches EngineMatches(const QelUtil::CStringW& article, CRegExp& expression) {
  AllMatches all;
  for (int32_t at = 0;;) {
    MatchRanges match = RegExpSearchFrom(article, expression, at);
    if (match.empty()) break;
    // The end is read before the match is moved away. The search advances because a match of this
    // pattern is never empty; a pattern that can match nothing could leave the position unchanged
    // and loop forever.
    at = match[0].first + match[0].second;
    all.push_back(std::move(match));
  }
  return all;
}

AllMatches IcuMatches(icu::RegexMatcher& matcher) {
  AllMatches all;
  UErrorCode status = U_ZERO_ERROR;
  matcher.reset();
  while (matcher.find(status) && U_SUCCESS(status)) {
    MatchRanges match;
    // ICU's groupCount leaves out group 0, hence the <=: six groups give seven entries.
    for (int32_t group = 0; group <= matcher.groupCount(); ++group) {
      const int32_t start = matcher.start(group, status);
      // ICU gives -1 as the start of a group that took no part, which becomes the (-1, 0) pair
      // that the comparison expects.
      match.emplace_back(start, start < 0 ? 0 : matcher.end(group, status) - start);
    }
    all.push_back(std::move(match));
  }
  return all;
}

// The matcher refers to the text without copying it, so the caller's string must outlive the
// matcher.
std::unique_ptr<icu::RegexMatcher> IcuMatcher(const icu::UnicodeString& text, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  auto matcher = std::make_unique<icu::RegexMatcher>(
      icu::UnicodeString(kReferencePattern), text, (flags & REGEXP_IGNORECASE) ? UREGEX_CASE_INSENSITIVE : 0,
      status);
  return U_SUCCESS(status) ? std::move(matcher) : nullptr;
}

// Skips the benchmark unless both engines agree on every match and group.
bool SameMatches(benchmark::State& state, const QelUtil::CStringW& article, uint32_t flags) {
  CRegExp expression(kReferencePattern, flags);
  // This constructor aliases the article's buffer, with false meaning that no terminator is
  // promised. The article must stay alive and unchanged while the text is in use.
  const icu::UnicodeString text(false, article.GetString(), article.GetLength());
  const std::unique_ptr<icu::RegexMatcher> matcher = IcuMatcher(text, flags);
  if (!matcher) {
    state.SkipWithError("ICU does not compile the pattern");
    return false;
  }
  const AllMatches engine = EngineMatches(article, expression);
  // Two empty lists would compare equal, so finding nothing counts as a failure too.
  if (engine.empty() || engine != IcuMatches(*matcher)) {
    state.SkipWithError("the engine and ICU disagree on the matches");
    return false;
  }
  return true;
}

void FindAllReferences(benchmark::State& state, uint32_t flags) {
  const QelUtil::CStringW article = MakeArticle();
  if (!SameMatches(state, article, flags)) return;
  CRegExp expression(kReferencePattern, flags);
  int64_t found = 0;
  for (auto _ : state) {
    // Starting again from zero makes the reported counter the matches of one pass, not a sum over
    // iterations.
    found = 0;
    for (int32_t at = 0;;) {
      const MatchRanges match = RegExpSearchFrom(article, expression, at);
      if (match.empty()) break;
      ++found;
      at = match[0].first + match[0].second;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["references"] = static_cast<double>(found);
  state.SetBytesProcessed(state.iterations() * article.GetLength() * static_cast<int64_t>(sizeof(char16_t)));
}

void FindAllReferencesWithIcu(benchmark::State& state, uint32_t flags) {
  const QelUtil::CStringW article = MakeArticle();
  if (!SameMatches(state, article, flags)) return;
  const icu::UnicodeString text(false, article.GetString(), article.GetLength());
  const std::unique_ptr<icu::RegexMatcher> matcher = IcuMatcher(text, flags);
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    UErrorCode status = U_ZERO_ERROR;
    matcher->reset();
    while (matcher->find(status) && U_SUCCESS(status)) {
      ++found;
      // Only the start of group 1 is read here, while the engine's loop receives the ranges of all
      // groups for each match.
      benchmark::DoNotOptimize(matcher->start(1, status));
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["references"] = static_cast<double>(found);
  state.SetBytesProcessed(state.iterations() * article.GetLength() * static_cast<int64_t>(sizeof(char16_t)));
}

void BM_RegExpReferencesIn1MB(benchmark::State& state) { FindAllReferences(state, 0); }
BENCHMARK(BM_RegExpReferencesIn1MB)->Unit(benchmark::kMillisecond);

void BM_IcuRegexReferencesIn1MB(benchmark::State& state) { FindAllReferencesWithIcu(state, 0); }
BENCHMARK(BM_IcuRegexReferencesIn1MB)->Unit(benchmark::kMillisecond);

void BM_RegExpReferencesIn1MBIgnoringCase(benchmark::State& state) { FindAllReferences(state, REGEXP_IGNORECASE); }
BENCHMARK(BM_RegExpReferencesIn1MBIgnoringCase)->Unit(benchmark::kMillisecond);

void BM_IcuRegexReferencesIn1MBIgnoringCase(benchmark::State& state) {
  FindAllReferencesWithIcu(state, REGEXP_IGNORECASE);
}
BENCHMARK(BM_IcuRegexReferencesIn1MBIgnoringCase)->Unit(benchmark::kMillisecond);

void BM_RegExpSplitSentencesIn1MB(benchmark::State& state) {
  const QelUtil::CStringW article = MakeArticle();
  CRegExp expression(u"\\. +");
  size_t pieces = 0;
  for (auto _ : state) {
    // The pieces are a temporary, so building and freeing them are both part of the measured time.
    pieces = RegExpSplit(article, expression).size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  state.SetBytesProcessed(state.iterations() * article.GetLength() * static_cast<int64_t>(sizeof(char16_t)));
}
BENCHMARK(BM_RegExpSplitSentencesIn1MB)->Unit(benchmark::kMillisecond);

}  // namespace
