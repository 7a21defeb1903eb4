// The advanced query language on a long query: 1,000 terms joined by the
// boolean and proximity operators, with quoted phrases, fields and markup:
// lexing, parsing and translation into a query element.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/advanced_query_text.h"
#include "searchui/query/language_markup.h"
#include "searchui/query/query_lexer.h"

namespace {

// Builds the query by cycling two tables. Since 7 leaves remainder 1 when divided by 6, (i * 7) %
// 6 equals i % 6, so term i and the join before it use the same index and the text repeats six
// fixed pairs: term 8, for example, is always " NEAR lemma:grace". Changing the length of either
// table changes which pairs occur.
std::u16string ThousandTermAdvancedQuery() {
  static const char16_t* const kForms[] = {u"love", u"\"in the beginning\"", u"lemma:grace", u"{he}\u05D0\u05D1{/}",
                                           u"lov*", u"stem(faith)"};
  static const char16_t* const kJoins[] = {u" AND ", u" OR ", u" NEAR ", u" WITHIN 3-7 words ", u" ", u" ANDNOT "};
  std::u16string text;
  for (int i = 0; i < 1000; ++i) {
    // The first term has no join before it, so " AND " first appears at i = 6.
    if (i > 0) text += kJoins[i % 6];
    text += kForms[(i * 7) % 6];
  }
  return text;
}

void BM_AdvancedQueryLexThousandTerms(benchmark::State& state) {
  const std::u16string query = ThousandTermAdvancedQuery();
  // Markup conversion and decoding run once, ahead of the loop, so the timing covers the lexer
  // alone.
  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(query.data(), static_cast<uint32_t>(query.size()));
  searchui::AdvancedQueryText decoded;
  searchui::DecodeTaggedQueryText(tagged.begin(), tagged.end(), decoded);
  size_t tokens = 0;
  for (auto _ : state) {
    // The vector lives for one pass only, so allocating and freeing the lexemes is part of the
    // measured time.
    const std::vector<searchui::Lexeme> lexemes = searchui::LexQueryText(decoded.text);
    tokens = lexemes.size();
    benchmark::DoNotOptimize(lexemes.data());
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  // The library wants the total over the run, hence the product. The size is that of the decoded
  // text the lexer reads, not of the tagged string.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(decoded.text.size()));
}
BENCHMARK(BM_AdvancedQueryLexThousandTerms);

// References typed without quotes, half of them with book names of several
// words: the lexer looks the words before each chapter and verse up.
void BM_AdvancedQueryLexNumberedBookNames(benchmark::State& state) {
  // With eight forms, (i * 7) % 8 walks this table backwards (0, 7, 6, 5, ...) while the joins go
  // forwards by sixes, so the text repeats after 24 terms, the least common multiple of 6 and 8.
  static const char* const kForms[] = {"1 John 3:16",     "love",       "Song of Solomon 2:1",
                                       "2 Kings 3:16-18", "John 3:16",  "First Corinthians 13:4",
                                       "grace",           "1. Mose 1:1"};
  static const char* const kJoins[] = {" AND ", " OR ", " NEAR ", " WITHIN 3 words ", " ", " ANDNOT "};
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    if (i > 0) text += kJoins[i % 6];
    text += kForms[(i * 7) % 8];
  }
  size_t tokens = 0;
  for (auto _ : state) {
    // This text holds no language markup and goes to the lexer without the conversion and decoding
    // steps.
    const std::vector<searchui::Lexeme> lexemes = searchui::LexQueryText(text);
    tokens = lexemes.size();
    benchmark::DoNotOptimize(lexemes.data());
  }
  state.counters["tokens"] = static_cast<double>(tokens);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_AdvancedQueryLexNumberedBookNames);

// Times the two steps that the lexing benchmark leaves out. Both results are local to the loop, so
// each pass starts from empty objects and pays for their growth and release; only building the
// query is untimed.
void BM_AdvancedQueryMarkupAndDecodeThousandTerms(benchmark::State& state) {
  const std::u16string query = ThousandTermAdvancedQuery();
  for (auto _ : state) {
    const unicode::ustring tagged = searchui::ConvertLanguageMarkup(query.data(), static_cast<uint32_t>(query.size()));
    searchui::AdvancedQueryText decoded;
    searchui::DecodeTaggedQueryText(tagged.begin(), tagged.end(), decoded);
    benchmark::DoNotOptimize(decoded.text.data());
  }
}
BENCHMARK(BM_AdvancedQueryMarkupAndDecodeThousandTerms);

void BM_AdvancedQueryParseThousandTerms(benchmark::State& state) {
  const std::u16string query = ThousandTermAdvancedQuery();
  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(query.data(), static_cast<uint32_t>(query.size()));
  const searchui::CQelAdvancedQueryParser parser;
  // One trial parse ahead of the loop makes sure that a rejected query is reported as an error,
  // since otherwise the figure would be the time of a failed parse.
  if (parser.Parse(tagged.c_str()).IsNull()) {
    state.SkipWithError("the benchmark query does not parse");
    return;
  }
  for (auto _ : state) {
    const XmlDom::XmlElement root = parser.Parse(tagged.c_str());
    benchmark::DoNotOptimize(root.IsNull());
  }
}
BENCHMARK(BM_AdvancedQueryParseThousandTerms);

// Translation alone: the parse tree is copied into a new document each time.
void BM_AdvancedQueryTranslateThousandTerms(benchmark::State& state) {
  const std::u16string query = ThousandTermAdvancedQuery();
  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(query.data(), static_cast<uint32_t>(query.size()));
  const searchui::CQelAdvancedQueryParser parser;
  // Parsed once, and the same tree is the input of every pass, so parsing stays out of the figure.
  const XmlDom::XmlElement root = parser.Parse(tagged.c_str());
  if (root.IsNull()) {
    state.SkipWithError("the benchmark query does not parse");
    return;
  }
  for (auto _ : state) {
    XmlDom::XmlDocument document;
    const XmlDom::XmlElement translated = parser.Translate(root, "en", document);
    // The result exists only inside the loop, so the check sits there too; after SkipWithError the
    // function has to leave the loop, which the return does.
    if (translated.IsNull()) {
      state.SkipWithError("the benchmark query does not translate");
      return;
    }
    benchmark::DoNotOptimize(translated.IsNull());
  }
}
BENCHMARK(BM_AdvancedQueryTranslateThousandTerms)->Unit(benchmark::kMillisecond);

// The search windows' whole road: markup, parse, translate, XML text.
void TranslateTextEachIteration(benchmark::State& state, const std::u16string& query) {
  // Declared outside the loop because the check and the counter after it read the size left by the
  // last pass.
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string translated = searchui::TranslateAdvancedQueryText(query, "en");
    bytes = translated.size();
    benchmark::DoNotOptimize(translated.data());
  }
  // An empty string counts as a failed translation. Testing it after the loop keeps the check out
  // of the timed part.
  if (bytes == 0) state.SkipWithError("the benchmark query does not translate");
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_AdvancedQueryTextTranslationThousandTerms(benchmark::State& state) {
  // The query is built while the argument is evaluated, before the helper's loop starts, so it is
  // not timed.
  TranslateTextEachIteration(state, ThousandTermAdvancedQuery());
}
BENCHMARK(BM_AdvancedQueryTextTranslationThousandTerms)->Unit(benchmark::kMillisecond);

// Three xor operands: the engine has no xor, so the translation writes the
// or/and-not form, whose copies double with each operand.
void BM_AdvancedQueryTextTranslationThreeXorOperands(benchmark::State& state) {
  TranslateTextEachIteration(state, u"(grace XOR law XOR faith) AND \"in the beginning\"");
}
BENCHMARK(BM_AdvancedQueryTextTranslationThreeXorOperands)->Unit(benchmark::kMicrosecond);

}  // namespace
