// Runs the query language's front half over arbitrary text: the bytes are
// 16-bit units (little endian), converted from markup, decoded and lexed. The
// decoded text must carry one language and one position per byte, and every
// token must lie inside the text and end the stream in eof or the error token.
#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "searchui/query/advanced_query_text.h"
#include "searchui/query/language_markup.h"
#include "searchui/query/query_lexer.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(advanced_query_lexer)(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return 0;
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(units.data(), static_cast<uint32_t>(units.size()));
  searchui::AdvancedQueryText query;
  searchui::DecodeTaggedQueryText(tagged.begin(), tagged.end(), query);
  if (query.languages.size() != query.text.size() || query.positions.size() != query.text.size()) __builtin_trap();
  for (std::size_t i = 1; i < query.positions.size(); ++i) {
    if (query.positions[i] <= query.positions[i - 1]) __builtin_trap();
  }

  const std::vector<searchui::Lexeme> lexemes = searchui::LexQueryText(query.text);
  if (lexemes.empty()) __builtin_trap();
  const int last = lexemes.back().token;
  if (last != searchui::kTokenEof && last != searchui::kTokenError) __builtin_trap();
  for (const searchui::Lexeme& lexeme : lexemes) {
    if (std::uint64_t{lexeme.offset} + lexeme.length > query.text.size()) __builtin_trap();
    if (lexeme.token != searchui::kTokenEof && lexeme.token != searchui::kTokenError &&
        (lexeme.token < searchui::kTokenText || lexeme.token > searchui::kTokenNamedOperatorEnd)) {
      __builtin_trap();
    }
    for (std::uint32_t k = 0; k < lexeme.text.size(); ++k) {
      if (lexeme.SourceOffsetOf(k) >= query.text.size()) __builtin_trap();
    }
  }
  return 0;
}
