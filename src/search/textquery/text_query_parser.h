// The parser of the text query language: turns a typed query such as
// "grace AND (faith OR hope)" into the postfix node list that the title
// search evaluates. Hand-written recursive descent over the grammar's
// layers, from loosest to tightest:
//   "Search Command1"  XOR
//   "Search Command2"  OR
//   "Search Command3"  WITHIN, BEFORE, AFTER in words or verses, with a count
//   "Search Command4"  ANDEQUALS, NOTEQUALS
//   "Search Command5"  AND, ANDNOT
//   "Search Command6"  a word, a type-cast (PHRASE(...), REF(...), KEY(...),
//                      FILTER(...)) or a parenthesised query
// Every level is left-associative; keywords are recognised only where the
// grammar can take them, so "and and or" is the word "and", AND and the
// word "or".
//
// The input is NUL-terminated 16-bit text; the units 0x0001 (followed by a
// language id) and 0x0002 push and pop the language of the characters that
// follow and are not characters themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/collections/ob_array.h"
#include "text/mlstring/mlstring.h"

namespace KardoRes {

class CSearchContext;
class CSearchNode;

inline constexpr int32_t kParserStackOverflow = -102;
// Entries of the parse stack; a query that needs more fails with
// kParserStackOverflow.
inline constexpr int32_t kParseStackEntries = 3100;

// All the state of one parse; parses on different threads share nothing.
class TextQueryParseContext {
 public:
  enum class Status { kRunning, kAccepted, kSyntaxError, kStackOverflow, kNodeError };

  // Nodes are made for context and appended to output, which is emptied
  // first.
  TextQueryParseContext(CSearchContext* context, CObArray2& output);
  TextQueryParseContext(const TextQueryParseContext&) = delete;
  TextQueryParseContext& operator=(const TextQueryParseContext&) = delete;

  // 0 when the whole text was accepted, else a negative code.
  int32_t Parse(const char16_t* text);

  Status GetStatus() const { return status_; }
  int32_t GetCode() const { return code_; }
  // The message of a syntax error or a stack overflow, without its place.
  const std::string& GetMessage() const { return message_; }
  int32_t GetLine() const { return line_; }
  // The column counter less one: for a syntax error the column of the
  // offending character, for a refused node the columns up to the end of
  // the production that made it.
  int32_t GetErrorColumn() const { return column_ - 1; }

 private:
  // The operators as scanned after a complete operand.
  enum class Token : uint8_t {
    kNone,
    kAnd,
    kAndNot,
    kOr,
    kXor,
    kAndEquals,
    kNotEquals,
    kWithinWord,
    kBeforeWord,
    kAfterWord,
    kWithinVerse,
    kBeforeVerse,
    kAfterVerse,
  };
  enum class Cast : uint8_t { kNone, kPhrase, kRef, kKey, kXRef };
  struct Unit {
    char16_t ch = 0;
    uint16_t language = 0;
    // Read only to see whether a keyword ended.
    bool readAhead = false;
  };
  struct Operator {
    Token token = Token::kNone;
    int32_t length = 0;
  };

  // Reading: the characters after the next n, language markers taken out.
  const Unit& Peek(size_t n, bool readAhead = false);
  char16_t PeekChar(size_t n, bool readAhead = false) { return Peek(n, readAhead).ch; }
  // Consumes the next character, moving the line and column.
  Unit Take();
  void TakeWhiteSpace();
  // An escape at the next character: its second character, else 0.
  char16_t PeekEscape();
  // The next character as an "Indexable Character" (an escape taken whole)
  // appended to the text buffer; false when it is none.
  bool TakeIndexable(bool first);
  bool MatchesText(size_t at, const char* spelling, bool readAhead);

  Operator ScanOperator();
  Cast ScanCast(int32_t& length);

  bool ParseCommand(int level);
  bool ParseOperand();
  bool ParseWord();
  bool ParseCast(Cast cast, int32_t length);
  bool ParseOperator(const Operator& op, CSearchNode*& node);

  // One more entry of the parse stack; false (after reporting) when full.
  bool PushEntry();
  void PopEntry() { --stackEntries_; }
  // Appends a node whose text parse answered code, or deletes it.
  bool AddOperand(CSearchNode* node, int32_t code);
  bool FailNode(int32_t code);
  bool FailSyntax();

  CSearchContext* context_;
  CObArray2& output_;
  const char16_t* input_ = nullptr;
  std::vector<uint16_t> languages_;
  std::vector<Unit> lookAhead_;
  size_t lookAheadStart_ = 0;
  CMLString buffer_;
  // The operator scanned after the last operand, until a character is taken.
  Operator pending_;
  bool pendingScanned_ = false;
  int32_t stackEntries_ = 0;
  Status status_ = Status::kRunning;
  int32_t code_ = 0;
  std::string message_;
  int32_t line_ = 1;
  int32_t column_ = 1;
};

// Parses text into output (emptied first) with nodes made for context.
// Answers 0 or a negative code: kSearchSyntaxError, kParserStackOverflow,
// an operand's refusal of its text, or kSearchCountNotPositive. On failure
// errorColumn receives the column where the parse stopped; the nodes
// completed so far stay in output.
int32_t ParseTextQuery(const char16_t* text, CSearchContext* context, CObArray2& output, int32_t* errorColumn);

}  // namespace KardoRes
