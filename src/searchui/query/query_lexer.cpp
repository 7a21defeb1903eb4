#include "searchui/query/query_lexer.h"

#include <array>
#include <cstdint>

#include "searchui/query/query_book_names.h"

namespace searchui {

namespace {

struct Keyword {
  std::string_view word;
  int token;
};

// Operator words, matched in any case.
constexpr std::array<Keyword, 21> kKeywords = {{
    {"and", kTokenAnd},
    {"andnot", kTokenAndNot},
    {"or", kTokenOr},
    {"xor", kTokenXor},
    {"not", kTokenNot},
    {"implies", kTokenImplies},
    {"iff", kTokenIff},
    {"followedby", kTokenFollowedBy},
    {"precededby", kTokenPrecededBy},
    {"before", kTokenBefore},
    {"after", kTokenAfter},
    {"within", kTokenWithin},
    {"near", kTokenNear},
    {"andequals", kTokenAndEquals},
    {"notequals", kTokenNotEquals},
    {"forall", kTokenForAll},
    {"forany", kTokenForAny},
    {"match", kTokenMatch},
    {"filter", kTokenFilter},
    {"required", kTokenRequired},
    {"optional", kTokenOptional},
}};

constexpr bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr bool IsControl(unsigned char c) { return (c < 0x20 && !IsBlank(c)) || c == 0x7F; }

// Bytes that end a word (besides blanks and controls).
constexpr std::string_view kDelimiters = "()[],;:#\"/!+<>=";

// Words are scanned more than once (book names are looked for backwards):
// one table read a byte.
constexpr std::array<bool, 256> kWordBytes = [] {
  std::array<bool, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    table[c] =
        !IsBlank(byte) && !IsControl(byte) && kDelimiters.find(static_cast<char>(byte)) == std::string_view::npos;
  }
  return table;
}();

bool IsWordByte(unsigned char c) { return kWordBytes[c]; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

// Digits; or digits, a hyphen and digits.
int NumberKind(std::string_view word) {
  size_t i = 0;
  while (i < word.size() && IsDigit(word[i])) ++i;
  if (i == 0) return kTokenText;
  if (i == word.size()) return kTokenNumber;
  if (word[i] != '-') return kTokenText;
  size_t j = i + 1;
  while (j < word.size() && IsDigit(word[j])) ++j;
  return j > i + 1 && j == word.size() ? kTokenNumberRange : kTokenText;
}

// For each length, the first letters of the keywords of that length (bit
// c - 'a'): most words are no keyword and are told so by one test.
constexpr size_t kLongestKeyword = 10;
constexpr std::array<uint32_t, kLongestKeyword + 1> kKeywordFirstLetters = [] {
  std::array<uint32_t, kLongestKeyword + 1> masks{};
  for (const Keyword& keyword : kKeywords) masks[keyword.word.size()] |= 1u << (keyword.word[0] - 'a');
  return masks;
}();

// The keyword's token, kTokenText for any other word.
int KeywordToken(std::string_view word) {
  if (word.empty() || word.size() > kLongestKeyword) return kTokenText;
  unsigned char first = static_cast<unsigned char>(word[0]);
  if (first >= 'A' && first <= 'Z') first = static_cast<unsigned char>(first - 'A' + 'a');
  if (first < 'a' || first > 'z' || (kKeywordFirstLetters[word.size()] & (1u << (first - 'a'))) == 0) return kTokenText;
  for (const Keyword& keyword : kKeywords) {
    if (EqualsIgnoringCase(word, keyword.word)) return keyword.token;
  }
  return kTokenText;
}

bool IsKeyword(std::string_view word) { return KeywordToken(word) != kTokenText; }

}  // namespace

Lexeme AdvancedQueryParserLexClass::Make(int token, uint32_t start, uint32_t end) const {
  Lexeme lexeme;
  lexeme.token = token;
  lexeme.text.assign(text_.substr(start, end - start));
  lexeme.offset = start;
  lexeme.length = end - start;
  return lexeme;
}

Lexeme AdvancedQueryParserLexClass::Error(uint32_t at) {
  failed_ = true;
  queued_.clear();
  Lexeme lexeme = Make(kTokenError, at, at < text_.size() ? at + 1 : at);
  position_ = static_cast<uint32_t>(text_.size());
  return lexeme;
}

bool AdvancedQueryParserLexClass::NextIsQuote(uint32_t from) const noexcept {
  while (from < text_.size() && IsBlank(static_cast<unsigned char>(text_[from]))) ++from;
  return from < text_.size() && text_[from] == '"';
}

uint32_t AdvancedQueryParserLexClass::WordEnd(uint32_t from) const noexcept {
  while (from < text_.size() && IsWordByte(static_cast<unsigned char>(text_[from]))) ++from;
  return from;
}

uint32_t AdvancedQueryParserLexClass::ChapterVerseEnd(uint32_t from) const noexcept {
  uint32_t at = WordEnd(from);
  if (NumberKind(text_.substr(from, at - from)) == kTokenText) return from;
  bool verse = false;
  while (at + 1 < text_.size() && text_[at] == ':' && IsDigit(static_cast<unsigned char>(text_[at + 1]))) {
    at = WordEnd(at + 1);
    verse = true;
  }
  return verse ? at : from;
}

bool AdvancedQueryParserLexClass::AfterHash(uint32_t at) const noexcept {
  while (at > 0 && IsBlank(static_cast<unsigned char>(text_[at - 1]))) --at;
  return at > 0 && text_[at - 1] == '#';
}

Lexeme AdvancedQueryParserLexClass::LexWord() {
  const uint32_t start = position_;
  position_ = WordEnd(start);
  const std::string_view word = text_.substr(start, position_ - start);
  int token = NumberKind(word);
  // A book name of several words before chapter and verse (1 John 3:16,
  // Song of Solomon 2:1) is one text; a number there is no distance.
  if (token != kTokenNumberRange && !AfterHash(start)) {
    if (const uint32_t end = BookReferenceEnd(start, position_); end > start) {
      position_ = end;
      return Make(kTokenText, start, end);
    }
  }
  // Chapter and verse (3:16, 3:16-18) is one text, not a number and a colon.
  if (token != kTokenText) {
    const uint32_t end = ChapterVerseEnd(start);
    if (end > position_) {
      position_ = end;
      return Make(kTokenText, start, end);
    }
  }
  if (token == kTokenText) token = KeywordToken(word);
  // "in" before a quoted reference is the comparison word.
  if (token == kTokenText && word == "in" && NextIsQuote(position_)) token = kTokenOperator;
  // A word before chapter and verse is a reference typed without quotes
  // (John 3:16): one text with its blanks, as if quoted. A label keeps its
  // own word, and a unit after a distance stays the unit (WITHIN 3 words 3:16).
  if (token == kTokenText && !AfterHash(start)) {
    const uint32_t next = SkipBlanks(position_);
    if (next > position_) {
      const uint32_t end = ChapterVerseEnd(next);
      if (end > next && (DistanceUnit(word).empty() || !AfterDistance())) position_ = end;
    }
  }
  return Make(token, start, position_);
}

uint32_t AdvancedQueryParserLexClass::SkipBlanks(uint32_t from) const noexcept {
  while (from < text_.size() && IsBlank(static_cast<unsigned char>(text_[from]))) ++from;
  return from;
}

uint32_t AdvancedQueryParserLexClass::BookReferenceEnd(uint32_t start, uint32_t firstEnd) {
  // The book name before the next chapter and verse is found once, looking
  // back from its colon, so that the words on the way cost a comparison each.
  if (nextColon_ < firstEnd) {
    size_t found = firstEnd;
    for (;; ++found) {
      found = text_.find(':', found);
      if (found == std::string_view::npos) break;
      // Only a colon between digits can be a chapter and verse.
      if (found > 0 && found + 1 < text_.size() && IsDigit(static_cast<unsigned char>(text_[found - 1])) &&
          IsDigit(static_cast<unsigned char>(text_[found + 1])))
        break;
    }
    nextColon_ = found == std::string_view::npos ? static_cast<uint32_t>(text_.size()) : static_cast<uint32_t>(found);
    bookStart_ = BookNameBefore(nextColon_);
  }
  return start == bookStart_ ? ChapterVerseEnd(chapterStart_) : start;
}

uint32_t AdvancedQueryParserLexClass::BookNameBefore(uint32_t colon) {
  constexpr uint32_t kNone = UINT32_MAX;
  if (colon >= text_.size()) return kNone;
  // The chapter: the whole word before the colon, a number or a range.
  uint32_t chapter = colon;
  while (chapter > 0 && IsWordByte(static_cast<unsigned char>(text_[chapter - 1]))) --chapter;
  if (NumberKind(text_.substr(chapter, colon - chapter)) == kTokenText) return kNone;
  chapterStart_ = chapter;
  // The words before it, nearest first, each after blanks; a keyword or any
  // other byte ends them.
  std::array<uint32_t, kMaxBookNameWords> starts{};
  uint32_t lastEnd = chapter;
  int words = 0;
  for (uint32_t at = chapter; words < kMaxBookNameWords;) {
    const uint32_t end = at;
    while (at > 0 && IsBlank(static_cast<unsigned char>(text_[at - 1]))) --at;
    if (at == end) break;
    const uint32_t wordEnd = at;
    while (at > 0 && IsWordByte(static_cast<unsigned char>(text_[at - 1]))) --at;
    if (at == wordEnd || IsKeyword(text_.substr(at, wordEnd - at))) break;
    if (words == 0) lastEnd = wordEnd;
    starts[static_cast<size_t>(words++)] = at;
  }
  // The longest run of two or more words that names a book, as the lexer
  // meets its first word: after any minus signs, which are tokens of their
  // own, never a label, a keyword or a number range. Eight words of a book
  // name and a chapter number fit in kMostBytesBefore bytes.
  constexpr uint32_t kMostBytesBefore = 160;
  for (int count = words; count >= 2; --count) {
    uint32_t start = starts[static_cast<size_t>(count - 1)];
    while (text_[start] == '-') ++start;
    const uint32_t firstEnd = WordEnd(start);
    if (firstEnd == start || colon - firstEnd > kMostBytesBefore) continue;
    const std::string_view first = text_.substr(start, firstEnd - start);
    if (NumberKind(first) == kTokenNumberRange || !StartsBookName(first) || IsKeyword(first) || AfterHash(start))
      continue;
    if (IsBookName(text_.substr(start, lastEnd - start))) return start;
  }
  return kNone;
}

bool AdvancedQueryParserLexClass::AfterDistance() const noexcept {
  // The tokens before a unit: a proximity operator, then n, n+, n-m or "n-m".
  auto recent = [this](size_t back) { return back < recent_.size() ? recent_[recent_.size() - 1 - back] : kTokenEof; };
  const bool number = recent(0) == kTokenNumber || recent(0) == kTokenNumberRange;
  if (number && IsProximityToken(recent(1))) return true;
  if (recent(0) == kTokenPlus && recent(1) == kTokenNumber && IsProximityToken(recent(2))) return true;
  return recent(0) == kTokenNumber && recent(1) == kTokenMinus && recent(2) == kTokenNumber &&
         IsProximityToken(recent(3));
}

void AdvancedQueryParserLexClass::LexQuoted(char close, int startToken, int stringToken, int endToken) {
  const uint32_t open = position_;
  Lexeme content;
  content.token = stringToken;
  content.offset = open + 1;
  bool escaped = false;
  uint32_t at = open + 1;
  for (;; ++at) {
    if (at >= text_.size()) {
      queued_.push_back(Error(open));
      return;
    }
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (IsControl(c)) {
      queued_.push_back(Error(at));
      return;
    }
    if (c == static_cast<unsigned char>(close)) break;
    // Quoted strings resolve \" and \\; slash strings resolve \/ only, and
    // keep every other backslash for the pattern they hold.
    if (c == '\\' && at + 1 < text_.size()) {
      const char next = text_[at + 1];
      if (next == close || (close == '"' && next == '\\')) {
        escaped = true;
        ++at;
        content.text.push_back(next);
        content.sourceOffsets.push_back(at);
        continue;
      }
    }
    content.text.push_back(static_cast<char>(c));
    content.sourceOffsets.push_back(at);
  }
  if (!escaped) content.sourceOffsets.clear();
  content.length = at - content.offset;
  queued_.push_back(Make(startToken, open, open + 1));
  if (content.length > 0) queued_.push_back(std::move(content));
  queued_.push_back(Make(endToken, at, at + 1));
  position_ = at + 1;
}

void AdvancedQueryParserLexClass::LexNamedOperator() {
  const uint32_t open = position_;
  uint32_t at = open + 1;
  while (at < text_.size()) {
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (c == ']' || c == '[' || c == '"' || IsBlank(c) || IsControl(c)) break;
    ++at;
  }
  if (at == open + 1 || at >= text_.size() || text_[at] != ']') {
    queued_.push_back(Error(at < text_.size() ? at : open));
    return;
  }
  queued_.push_back(Make(kTokenNamedOperatorStart, open, open + 1));
  queued_.push_back(Make(kTokenNamedOperator, open + 1, at));
  queued_.push_back(Make(kTokenNamedOperatorEnd, at, at + 1));
  position_ = at + 1;
}

Lexeme AdvancedQueryParserLexClass::Next() {
  Lexeme lexeme = NextUnrecorded();
  if (recent_.size() == 4) recent_.erase(recent_.begin());
  recent_.push_back(lexeme.token);
  return lexeme;
}

Lexeme AdvancedQueryParserLexClass::NextUnrecorded() {
  if (!queued_.empty()) {
    Lexeme lexeme = std::move(queued_.front());
    queued_.pop_front();
    return lexeme;
  }
  const uint32_t size = static_cast<uint32_t>(text_.size());
  if (failed_) return Make(kTokenEof, size, size);
  position_ = SkipBlanks(position_);
  if (position_ >= size) return Make(kTokenEof, size, size);

  const uint32_t start = position_;
  const unsigned char c = static_cast<unsigned char>(text_[start]);
  const unsigned char next = start + 1 < size ? static_cast<unsigned char>(text_[start + 1]) : 0;
  auto single = [&](int token) {
    position_ = start + 1;
    return Make(token, start, start + 1);
  };
  if (IsControl(c)) return Error(start);
  switch (c) {
    case '(':
      return single(kTokenOpenParen);
    case ')':
      return single(kTokenCloseParen);
    case ',':
      return single(kTokenComma);
    case ';':
      return single(kTokenSemicolon);
    case ':':
      return single(kTokenColon);
    case '#':
      return single(kTokenHash);
    case '+':
      return single(kTokenPlus);
    case '-':
      return single(kTokenMinus);
    case ']':
      return Error(start);
    case '!':
      if (next != '=') return single(kTokenExclude);
      position_ = start + 2;
      return Make(kTokenOperator, start, start + 2);
    case '<':
    case '>':
    case '=':
      position_ = start + (next == '=' ? 2 : 1);
      return Make(kTokenOperator, start, position_);
    case '"':
      LexQuoted('"', kTokenDoubleQuote, kTokenDoubleQuoteString, kTokenDoubleQuoteEnd);
      return NextUnrecorded();
    case '/':
      LexQuoted('/', kTokenSlash, kTokenSlashString, kTokenSlashEnd);
      return NextUnrecorded();
    case '[':
      LexNamedOperator();
      return NextUnrecorded();
    default:
      return LexWord();
  }
}

std::vector<Lexeme> LexQueryText(std::string_view text) {
  AdvancedQueryParserLexClass lexer(text);
  std::vector<Lexeme> lexemes;
  // Most tokens take a few bytes and a blank.
  lexemes.reserve(text.size() / 4 + 2);
  for (;;) {
    lexemes.push_back(lexer.Next());
    const int token = lexemes.back().token;
    if (token == kTokenEof || token == kTokenError) return lexemes;
  }
}

}  // namespace searchui
