// The lexer of the advanced query language (docs/query-language.md): reads
// the decoded UTF-8 query text and yields its tokens with their texts, byte
// lengths and byte offsets. Hand-written; nothing is loaded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "searchui/query/query_tokens.h"

namespace searchui {

struct Lexeme {
  int token = kTokenEof;
  // The token's text. For quoted and slash strings the escapes are resolved,
  // so the text may be shorter than the source.
  std::string text;
  // The source bytes the token covers, and where the first one is.
  uint32_t length = 0;
  uint32_t offset = 0;
  // For a text with resolved escapes: the source offset of each text byte.
  // Empty when text byte k is source byte offset + k.
  std::vector<uint32_t> sourceOffsets;

  // Where text byte `index` stood in the source.
  uint32_t SourceOffsetOf(uint32_t index) const noexcept {
    return index < sourceOffsets.size() ? sourceOffsets[index] : offset + index;
  }
};

class AdvancedQueryParserLexClass {
 public:
  // Reads `text`, which the caller keeps alive while lexing.
  explicit AdvancedQueryParserLexClass(std::string_view text) noexcept : text_(text) {}

  // The next token; eof at the end. After an error token (a byte that starts
  // no token, an unterminated string or named operator, a control character)
  // only eof follows.
  Lexeme Next();

  static const char* TokenName(int token) noexcept { return QueryTokenName(token); }

 private:
  Lexeme NextUnrecorded();
  Lexeme LexWord();
  void LexQuoted(char close, int startToken, int stringToken, int endToken);
  void LexNamedOperator();
  Lexeme Error(uint32_t at);
  Lexeme Make(int token, uint32_t start, uint32_t end) const;
  bool NextIsQuote(uint32_t from) const noexcept;
  // The end of the word bytes from `from`.
  uint32_t WordEnd(uint32_t from) const noexcept;
  // The end of a chapter and verse (3:16, 3:16-18, 3:16-4:2) starting at
  // `from`; `from` when none starts there.
  uint32_t ChapterVerseEnd(uint32_t from) const noexcept;
  // True when the last non-blank byte before `at` is "#".
  bool AfterHash(uint32_t at) const noexcept;
  uint32_t SkipBlanks(uint32_t from) const noexcept;
  // The end of a book name of two or more words from `start` (its first word
  // ending at `firstEnd`) and the chapter and verse after it; `start` when
  // the words before the next chapter and verse name no book.
  uint32_t BookReferenceEnd(uint32_t start, uint32_t firstEnd);
  // Where the longest run of two to eight words before the chapter and verse
  // of `colon` that names a book starts, as the lexer would meet its first
  // word; UINT32_MAX when none does. Sets chapterStart_.
  uint32_t BookNameBefore(uint32_t colon);
  // True when the tokens just made are a proximity operator and a distance.
  bool AfterDistance() const noexcept;

  std::string_view text_;
  uint32_t position_ = 0;
  bool failed_ = false;
  // Strings and named operators make three tokens at once.
  std::deque<Lexeme> queued_;
  // The last tokens handed out, oldest first: a distance's context.
  std::vector<int> recent_;
  // The first ":" at or after the last word looked at (the text's size when
  // none); 0 before the first look.
  uint32_t nextColon_ = 0;
  // Where the book name before that colon starts (UINT32_MAX when there is
  // none), and its chapter.
  uint32_t bookStart_ = UINT32_MAX;
  uint32_t chapterStart_ = 0;
};

// Every token of `text` up to and including eof (or the error token).
std::vector<Lexeme> LexQueryText(std::string_view text);

}  // namespace searchui
