// The query text the lexer reads, with what the parse tree needs to know
// about each of its bytes: the language in force and where the byte stood in
// the tagged input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace searchui {

// Query text longer than this many UTF-16 units is refused: the text may come
// from pages, and every byte costs a language and a position.
inline constexpr uint32_t kMaxQueryUnits = 64 * 1024;

struct AdvancedQueryText {
  // UTF-8, language tags removed: exactly what the lexer reads.
  std::string text;
  // One entry per byte of text: the language tag in force ("" when none).
  std::vector<std::string> languages;
  // The language tag in force while decoding.
  std::string currentLanguage;
  // One entry per byte of text: its position in the tagged input, counting
  // 1 per byte of text, a language tag its UTF-16 length, a cancel 4.
  std::vector<int32_t> positions;
  // The next position.
  int32_t counter = 0;

  // The language of byte `index`; "" beyond the text.
  const std::string& LanguageAt(uint32_t index) const noexcept;
  // The position of byte `index`, clamped into the text (0 when it is empty).
  int32_t PositionAt(int64_t index) const noexcept;
};

// False, with a log line, for text longer than kMaxQueryUnits.
bool AcceptQueryLength(uint64_t units);

// Decodes the tagged UTF-16 units [begin, end) into `query` (appending to what
// it holds): plane-14 language tags set the language of the bytes after them,
// everything else becomes UTF-8 text.
void DecodeTaggedQueryText(const char16_t* begin, const char16_t* end, AdvancedQueryText& query);

}  // namespace searchui
