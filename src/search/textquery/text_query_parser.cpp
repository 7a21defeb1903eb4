/*
 * Turns query text into search nodes by recursive descent, writing them in postfix order, so an
 * operator follows both its operands in the output. Parse resets the context and enters
 * ParseCommand at the loosest level; that calls itself down to ParseOperand and picks up operators
 * of its own level on the way back. Reading goes through Peek and Take, which share a queue of
 * characters already stripped of language markers. The scanned operator is cached between levels
 * until Take moves on. When a parse step answers false, status and code are already set and
 * callers just pass the failure up.
 */
#include "search/textquery/text_query_parser.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "search/textquery/boolean_operators.h"
#include "search/textquery/phrase_search.h"
#include "search/textquery/proximity_operators.h"
#include "search/textquery/search_operands.h"
#include "text/tags/language_runs.h"

namespace KardoRes {
namespace {

constexpr char16_t kTab = 0x09;
constexpr char16_t kLineFeed = 0x0A;
constexpr char16_t kSpace = 0x20;
constexpr char16_t kBackslash = 0x5C;
constexpr char16_t kFirstOffPage = 0x0100;
constexpr int kTabStop = 8;

// Operator levels from loosest ("Search Command1") to tightest ("Search
// Command5"); operands are level 6.
constexpr int kXorLevel = 1;
constexpr int kOperandLevel = 6;

// Line feed and carriage return are left out, so either one ends a word and then fails as a syntax
// error.
bool isWhiteSpace(char16_t ch) { return ch == kTab || ch == kSpace; }

bool isAsciiLetter(char16_t ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

// Folds ASCII letters only; the spelling tables must be in upper case to match.
char16_t upper(char16_t ch) { return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - 32) : ch; }

// Characters that stand for themselves in a word or a type-cast's text:
// other, the digits, ampersand, vertical bar, circumflex, equals sign and
// every "Off Page Char". Parentheses, white space, the terminator and the
// control characters are not.
bool isIndexable(char16_t ch) {
  if (ch >= kFirstOffPage) return true;
  if (ch <= kSpace) return false;
  // A backslash passes too, so one that starts no escape stands for itself. Operator symbols also
  // pass: "a&b" is one word, while "a & b" is two words joined by AND.
  return ch != u'(' && ch != u')';
}

// Parentheses need the escape to get into a word; the others listed are indexable anyway and
// merely lose the backslash. An equals sign is not listed, so "\=" keeps its backslash.
bool isEscaped(char16_t ch) {
  switch (ch) {
    case u'(':
    case u')':
    case u'&':
    case u'|':
    case u'^':
    case u'+':
    case u'-':
    case u'\\':
    case u'>':
    case u'<':
      return true;
    default:
      return false;
  }
}

struct Spelling {
  const char* text;
  // When set, an ASCII letter right after the spelling rules the match out. A digit does not, so
  // "a WITHIN5 b" reads as WITHIN with the count 5.
  bool wordBounded;
};

template <class Kind>
struct SpellingGroup {
  Kind kind;
  std::vector<Spelling> spellings;
};

// Indexed by the Token value, so the table must change together with the enum. Entry 0 lies below
// kXorLevel, so kNone belongs to no level.
int levelOf(uint8_t token) {
  // Token order: none, AND, ANDNOT, OR, XOR, ANDEQUALS, NOTEQUALS, then the
  // six counted operators.
  static constexpr int kLevels[] = {0, 5, 5, 2, 1, 4, 4, 3, 3, 3, 3, 3, 3};
  return kLevels[token];
}

}  // namespace

TextQueryParseContext::TextQueryParseContext(CSearchContext* context, CObArray2& output)
    : context_(context), output_(output) {}

// Fills the queue until it holds n + 1 characters from lookAheadStart_. Markers take effect as
// they are read, which is why each Unit stores its own language. The reference points into the
// vector and lasts only until a later Peek grows it or Take clears it.
const TextQueryParseContext::Unit& TextQueryParseContext::Peek(size_t n, bool readAhead) {
  while (lookAhead_.size() - lookAheadStart_ <= n) {
    Unit unit;
    for (;;) {
      const char16_t ch = *input_;
      if (ch == languageruns::kRunStart) {
        // A marker at the very end names no language.
        if (input_[1] == 0) {
          ++input_;
          continue;
        }
        languages_.push_back(input_[1]);
        input_ += 2;
      } else if (ch == languageruns::kRunEnd) {
        // The bottom entry stays even when pops outnumber pushes, so back() has an element to
        // read.
        if (languages_.size() > 1) languages_.pop_back();
        ++input_;
      } else {
        unit.ch = ch;
        unit.language = languages_.back();
        // Marks a character first read while checking a keyword; FailSyntax chooses its wording by
        // this. A character already queued keeps the flag it got then.
        unit.readAhead = readAhead && n > 0;
        // The terminator is never read past.
        if (ch != 0) ++input_;
        break;
      }
    }
    // With input_ resting on the terminator, peeking past the end queues further zeros instead of
    // reading beyond the text.
    lookAhead_.push_back(unit);
  }
  return lookAhead_[lookAheadStart_ + n];
}

TextQueryParseContext::Unit TextQueryParseContext::Take() {
  // Copied, because clearing the queue below would end the reference.
  const Unit unit = Peek(0);
  // An operator scanned at the old position no longer describes what comes next.
  pendingScanned_ = false;
  ++lookAheadStart_;
  if (lookAheadStart_ == lookAhead_.size()) {
    lookAhead_.clear();
    lookAheadStart_ = 0;
  }
  if (unit.ch == kTab) {
    // Moves to the next tab stop, with columns counted from 1: column 3 gives 3 - 2 + 8 = 9, and
    // column 9 gives 9 - 0 + 8 = 17.
    column_ = column_ - (column_ - 1) % kTabStop + kTabStop;
  } else if (unit.ch == kLineFeed) {
    ++line_;
    column_ = 1;
  } else if (unit.ch != 0x0D && unit.ch != 0x0C) {
    ++column_;
  }
  return unit;
}

void TextQueryParseContext::TakeWhiteSpace() {
  while (isWhiteSpace(PeekChar(0))) Take();
}

char16_t TextQueryParseContext::PeekEscape() {
  if (PeekChar(0) != kBackslash) return 0;
  const char16_t next = PeekChar(1);
  return isEscaped(next) ? next : 0;
}

bool TextQueryParseContext::TakeIndexable(bool first) {
  if (first) buffer_.Empty();
  if (const char16_t escaped = PeekEscape(); escaped != 0) {
    // The escaped character gets the language of its backslash, even if a language marker stands
    // between the two.
    const uint16_t language = Peek(0).language;
    Take();
    Take();
    buffer_.AppendChar(escaped, language);
    return true;
  }
  if (!isIndexable(PeekChar(0))) return false;
  const Unit unit = Take();
  buffer_.AppendChar(unit.ch, unit.language);
  return true;
}

// Stops at the first difference. The terminator equals no spelling character, so a comparison does
// not run on past the end of the text.
bool TextQueryParseContext::MatchesText(size_t at, const char* spelling, bool readAhead) {
  for (size_t i = 0; spelling[i] != 0; ++i) {
    if (upper(PeekChar(at + i, readAhead)) != static_cast<char16_t>(spelling[i])) return false;
  }
  return true;
}

// Finds the longest spelling at the next character without consuming it, so "&!" wins over "&". No
// operator is implied between words: "grace hope" scans as kNone and fails at column 7.
TextQueryParseContext::Operator TextQueryParseContext::ScanOperator() {
  static const std::vector<SpellingGroup<Token>> kOperators = {
      {Token::kAnd, {{"AND", true}, {"&", false}}},
      {Token::kAndNot, {{"ANDNOT", true}, {"&!", false}}},
      {Token::kOr, {{"OR", true}, {"|", false}}},
      {Token::kXor, {{"XOR", true}, {"^", false}}},
      {Token::kAndEquals, {{"ANDEQUALS", true}, {"=", false}}},
      {Token::kNotEquals, {{"NOTEQUALS", true}, {"!=", false}}},
      {Token::kWithinWord,
       {{"WITHIN", true}, {"WITHINW", true}, {"WITHINWO", true}, {"WITHINWOR", true}, {"WITHINWORD", true},
        {"WW", true}}},
      {Token::kBeforeWord,
       {{"BEFORE", true}, {"BEFOREW", true}, {"BEFOREWO", true}, {"BEFOREWOR", true}, {"BEFOREWORD", true},
        {"BW", true}}},
      {Token::kAfterWord,
       {{"AFTER", true}, {"AFTERW", true}, {"AFTERWO", true}, {"AFTERWOR", true}, {"AFTERWORD", true},
        {"AW", true}}},
      {Token::kWithinVerse,
       {{"WITHINV", true}, {"WITHINVE", true}, {"WITHINVER", true}, {"WITHINVERS", true}, {"WITHINVERSE", true},
        {"WV", true}}},
      {Token::kBeforeVerse,
       {{"BEFOREV", true}, {"BEFOREVE", true}, {"BEFOREVER", true}, {"BEFOREVERS", true}, {"BEFOREVERSE", true},
        {"BV", true}}},
      {Token::kAfterVerse,
       {{"AFTERV", true}, {"AFTERVE", true}, {"AFTERVER", true}, {"AFTERVERS", true}, {"AFTERVERSE", true},
        {"AV", true}}},
  };
  Operator best;
  for (const auto& group : kOperators) {
    for (const Spelling& spelling : group.spellings) {
      const auto length = static_cast<int32_t>(std::char_traits<char>::length(spelling.text));
      if (length <= best.length || !MatchesText(0, spelling.text, true)) continue;
      // Without this test "a ANDY" would parse as a AND Y. The peek can queue the terminator as
      // read ahead.
      if (spelling.wordBounded && isAsciiLetter(PeekChar(static_cast<size_t>(length), true))) continue;
      best = {group.kind, length};
    }
  }
  return best;
}

// The parenthesis belongs to each spelling, so PHRASE alone, or with a space before its
// parenthesis, is read as a word.
TextQueryParseContext::Cast TextQueryParseContext::ScanCast(int32_t& length) {
  static const std::vector<SpellingGroup<Cast>> kCasts = {
      {Cast::kPhrase, {{"PHRASE(", false}, {"PH(", false}}},
      {Cast::kRef, {{"REF(", false}}},
      {Cast::kKey, {{"KEY(", false}, {"TOPIC(", false}, {"TOP(", false}}},
      {Cast::kXRef, {{"FILTER(", false}, {"FL(", false}}},
  };
  Cast best = Cast::kNone;
  length = 0;
  for (const auto& group : kCasts) {
    for (const Spelling& spelling : group.spellings) {
      const auto n = static_cast<int32_t>(std::char_traits<char>::length(spelling.text));
      if (n > length && MatchesText(0, spelling.text, false)) {
        best = group.kind;
        length = n;
      }
    }
  }
  return best;
}

// An entry is held for each open parenthesis and each operator waiting for its right operand,
// which also bounds the recursion. Parse starts the count at 1, so 3099 can be held at once and
// the next is refused. Failure paths need no pop, since the whole parse ends.
bool TextQueryParseContext::PushEntry() {
  if (stackEntries_ >= kParseStackEntries) {
    status_ = Status::kStackOverflow;
    code_ = kParserStackOverflow;
    message_ = "Parser stack overflow";
    std::fprintf(stderr, "\n%s, line %d, column %d\n", message_.c_str(), line_, column_ - 1);
    return false;
  }
  ++stackEntries_;
  return true;
}

// Sets no message, so a refused node is known by its code alone.
bool TextQueryParseContext::FailNode(int32_t code) {
  status_ = Status::kNodeError;
  code_ = code;
  return false;
}

bool TextQueryParseContext::FailSyntax() {
  const Unit unit = Take();
  std::string what;
  // "grace AND" reports "Unexpected input", because checking the keyword's end already read the
  // terminator. With a space after AND it reports "Unexpected Terminator".
  if (unit.ch == 0) {
    // A terminator already read to end a keyword is no longer one.
    what = unit.readAhead ? "input" : "Terminator";
  } else if (unit.ch == u'(') {
    what = "Left Paren";
  } else if (unit.ch == u')') {
    what = "Right Paren";
  } else if (unit.ch >= kFirstOffPage) {
    what = "Off Page Char";
  } else if (unit.ch >= 0x20 && unit.ch < 0x7F && unit.ch != kBackslash) {
    what = std::string("'") + static_cast<char>(unit.ch) + "'";
  } else {
    what = "input";
  }
  status_ = Status::kSyntaxError;
  code_ = kSearchSyntaxError;
  message_ = "Unexpected " + what;
  std::fprintf(stderr, "%s, line %d, column %d\n", message_.c_str(), line_, column_ - 1);
  return false;
}

// Takes over the node in either case, so a caller must not use it after a false answer.
bool TextQueryParseContext::AddOperand(CSearchNode* node, int32_t code) {
  if (code != 0) {
    delete node;
    return FailNode(code);
  }
  output_.SetAtGrow(output_.GetSize(), node);
  return true;
}

// ParseOperand has already seen an indexable character or an escape, so the first result needs no
// check. Trailing white space is taken before the node sees the text and therefore counts in the
// error column of a refused word.
bool TextQueryParseContext::ParseWord() {
  TakeIndexable(true);
  while (TakeIndexable(false)) {
  }
  TakeWhiteSpace();
  auto* word = new CSearchWord(context_);
  return AddOperand(word, word->Parse(buffer_.GetText().c_str()));
}

bool TextQueryParseContext::ParseCast(Cast cast, int32_t length) {
  // The length covers the cast's name and its opening parenthesis.
  for (int32_t i = 0; i < length; ++i) Take();
  // The text starts with a character, then takes white space as spaces.
  if (!TakeIndexable(true)) return FailSyntax();
  for (;;) {
    if (TakeIndexable(false)) continue;
    if (isWhiteSpace(PeekChar(0))) {
      const Unit unit = Take();
      buffer_.AppendChar(kSpace, unit.language);
      continue;
    }
    // The terminator ends up here too, so an unclosed cast is a syntax error, as is an unescaped
    // "(" inside the text.
    if (PeekChar(0) != u')') return FailSyntax();
    Take();
    break;
  }
  const char16_t* text = buffer_.GetText().c_str();
  bool added = false;
  switch (cast) {
    case Cast::kPhrase: {
      auto* phrase = new CSearchPhrase(context_);
      phrase->SetOperandCount(0);
      added = AddOperand(phrase, phrase->Parse(text));
      break;
    }
    case Cast::kRef: {
      auto* ref = new CSearchRef(context_);
      added = AddOperand(ref, ref->Parse(text));
      break;
    }
    case Cast::kKey: {
      auto* key = new CSearchKey(context_);
      added = AddOperand(key, key->Parse(text));
      break;
    }
    case Cast::kXRef:
    case Cast::kNone: {
      auto* xref = new CSearchXRef(context_);
      added = AddOperand(xref, xref->Parse(text));
      break;
    }
  }
  if (!added) return false;
  TakeWhiteSpace();
  return true;
}

// Parentheses add no node; they only change the order of the output. "grace AND (faith OR hope)"
// comes out as grace, faith, hope, OR, AND.
bool TextQueryParseContext::ParseOperand() {
  if (PeekChar(0) == u'(') {
    Take();
    if (!PushEntry()) return false;
    if (!ParseCommand(kXorLevel)) return false;
    if (PeekChar(0) != u')') return FailSyntax();
    Take();
    PopEntry();
    TakeWhiteSpace();
    return true;
  }
  int32_t length = 0;
  // Casts are tried before words because their letters are indexable: "REF(" would otherwise give
  // the word REF and then an unexpected parenthesis.
  if (const Cast cast = ScanCast(length); cast != Cast::kNone) return ParseCast(cast, length);
  if (PeekEscape() != 0 || isIndexable(PeekChar(0))) return ParseWord();
  return FailSyntax();
}

// On true the caller owns node and must pop the stack entry pushed here once the right operand is
// parsed. On false node is left as the caller set it.
bool TextQueryParseContext::ParseOperator(const Operator& op, CSearchNode*& node) {
  for (int32_t i = 0; i < op.length; ++i) Take();
  if (!PushEntry()) return false;
  TakeWhiteSpace();
  CSearchOperatorParam* counted = nullptr;
  switch (op.token) {
    case Token::kAnd:
      node = new CSearchOperatorAND(context_, 2);
      return true;
    case Token::kAndNot:
      node = new CSearchOperatorANDNOT(context_, 2);
      return true;
    case Token::kOr:
      node = new CSearchOperatorOR(context_, 2);
      return true;
    case Token::kXor:
      node = new CSearchOperatorXOR(context_, 2);
      return true;
    case Token::kAndEquals:
      node = new CSearchOperatorANDEQUALS(context_, 2);
      return true;
    case Token::kNotEquals:
      node = new CSearchOperatorNOTEQUALS(context_, 2);
      return true;
    case Token::kWithinWord:
      counted = new CSearchOperatorWITHINWORD(context_);
      break;
    case Token::kBeforeWord:
      counted = new CSearchOperatorBEFOREWORD(context_);
      break;
    case Token::kAfterWord:
      counted = new CSearchOperatorAFTERWORD(context_);
      break;
    case Token::kWithinVerse:
      counted = new CSearchOperatorWITHINVERSE(context_);
      break;
    case Token::kBeforeVerse:
      counted = new CSearchOperatorBEFOREVERSE(context_);
      break;
    case Token::kAfterVerse:
      counted = new CSearchOperatorAFTERVERSE(context_);
      break;
    case Token::kNone:
      return FailSyntax();
  }
  // Deletes the node on the failing returns below.
  std::unique_ptr<CSearchOperatorParam> owned(counted);
  owned->SetOperandCount(2);
  // "Proximity Value": a first digit 1 to 9, then any digits.
  const char16_t first = PeekChar(0);
  if (first < u'1' || first > u'9') return FailSyntax();
  int64_t value = 0;
  // One past the int32_t range. Holding value here keeps value * 10 within int64_t however many
  // digits follow. 2147483647 is passed on unchanged, while 2147483648 is passed as 0.
  constexpr int64_t kTooLarge = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  while (PeekChar(0) >= u'0' && PeekChar(0) <= u'9') {
    value = value * 10 + (Take().ch - u'0');
    if (value > kTooLarge) value = kTooLarge;
  }
  TakeWhiteSpace();
  // A count that does not fit is refused like one that is not positive.
  const int32_t code = owned->SetCount(value >= kTooLarge ? 0 : static_cast<int32_t>(value));
  if (code != 0) return FailNode(code);
  node = owned.release();
  return true;
}

// Parses a tighter operand, then loops over operators of this level, so "a XOR b XOR c" gives a,
// b, XOR, c, XOR. Right operands are parsed one level tighter, so "a OR b AND c" gives a, b, c,
// AND, OR.
bool TextQueryParseContext::ParseCommand(int level) {
  if (level == kOperandLevel) return ParseOperand();
  if (!ParseCommand(level + 1)) return false;
  for (;;) {
    // As the calls return, successive levels look at the same operator; the flag saves scanning it
    // again for each.
    if (!pendingScanned_) {
      pending_ = ScanOperator();
      pendingScanned_ = true;
    }
    // An operator of another level stays pending for a looser caller to take.
    if (pending_.token == Token::kNone || levelOf(static_cast<uint8_t>(pending_.token)) != level) return true;
    const Operator op = pending_;
    CSearchNode* node = nullptr;
    if (!ParseOperator(op, node)) return false;
    // Held back until the right operand is complete; a failure there deletes the operator, so it
    // never reaches the output without its operands.
    std::unique_ptr<CSearchNode> owned(node);
    if (!ParseCommand(level + 1)) return false;
    output_.SetAtGrow(output_.GetSize(), owned.release());
    PopEntry();
  }
}

// Resets all parse state, so a context can be used again. Null text counts as empty, and empty
// text is a syntax error at column 1 because an operand is required.
int32_t TextQueryParseContext::Parse(const char16_t* text) {
  output_.TruncateDeleting(0);
  static const char16_t kEmpty[] = {0};
  input_ = text != nullptr ? text : kEmpty;
  languages_.assign(1, languageruns::kDefaultLanguage);
  lookAhead_.clear();
  lookAheadStart_ = 0;
  buffer_.Empty();
  pending_ = Operator{};
  pendingScanned_ = false;
  stackEntries_ = 1;
  status_ = Status::kRunning;
  code_ = 0;
  message_.clear();
  line_ = 1;
  column_ = 1;

  // Later white space is taken by the word, cast, closing parenthesis or operator before it; the
  // leading run has nothing before it.
  TakeWhiteSpace();
  if (ParseCommand(kXorLevel)) {
    // A complete query can stop short of the end, as at the stray parenthesis in "a)".
    if (PeekChar(0) != 0) {
      FailSyntax();
    } else {
      Take();
      status_ = Status::kAccepted;
    }
  }
  return code_;
}

int32_t ParseTextQuery(const char16_t* text, CSearchContext* context, CObArray2& output, int32_t* errorColumn) {
  TextQueryParseContext parse(context, output);
  const int32_t code = parse.Parse(text);
  // On success errorColumn keeps the caller's value.
  if (code != 0 && errorColumn != nullptr) *errorColumn = parse.GetErrorColumn();
  return code;
}

}  // namespace KardoRes
