// Regular expressions over 16-bit text: a small backtracking matcher with
// its own syntax. Patterns and texts are zero-terminated 16-bit texts, and
// units are compared as 16-bit values.
//
// Syntax: alternatives "a|b"; groups "(...)" numbered by their "(" (at most
// 99); "*", "+", "?" (greedy) after an atom; "." any unit (line breaks
// too); "^" and "$" the start and end of the text only; a backslash makes
// the next unit literal (there are no escape classes). Brackets "[...]" and
// "[^...]": a "]" or "-" written first is a member, "a-z" is a range, a
// backslash makes the next unit a member ("[\]]"), also as a range end.
// "*" and "+" of something that can match the empty string, "a**", and
// patterns compiling to more than 32766 units are rejected.
//
//   CRegExp reference(u"([0-9]+):([0-9]+)");
//   MatchRanges m = reference.Match(text);  // m[1] = chapter, m[2] = verse
#pragma once

#include <cstdint>
#include <memory>

#include "core/regex/match_ranges.h"

namespace detail {
struct Program;
}

// Pattern flag: letters match in either case (the pattern is rewritten).
inline constexpr uint32_t REGEXP_IGNORECASE = 0x1;
// Match flag: the text does not begin at a line start, so "^" fails there.
inline constexpr uint32_t REGEXP_NOTBOL = 0x100;

class CRegExp {
 public:
  // Compiles the pattern; a pattern that does not compile fails an
  // assertion (the handler throws), so such an object is never used.
  // No program until SetPattern succeeds: for patterns that come from users.
  CRegExp();
  explicit CRegExp(const char16_t* pszExp);
  CRegExp(const char16_t* pszExp, uint32_t dwPatternFlags);
  ~CRegExp();
  CRegExp(const CRegExp&) = delete;
  CRegExp& operator=(const CRegExp&) = delete;

  // Drops the current program and compiles the pattern; false (and no
  // program) when it does not compile or is null.
  bool SetPattern(const char16_t* pszExp, uint32_t dwPatternFlags = 0);

  // Whether the expression matches anywhere in text. Only REGEXP_NOTBOL of
  // the flags counts. Without a program, or for a null text, false.
  bool IsMatch(const char16_t* text, uint32_t matchFlags = 0);
  // The first match: (start, length) of the whole match and of each group,
  // relative to text; (-1, 0) for a group that took no part; empty when
  // nothing matches.
  //
  // A search that recurses too deeply or backtracks too long is given up:
  // it answers no match and logs a warning under "RegExp".
  MatchRanges Match(const char16_t* text, uint32_t matchFlags = 0);

 private:
  bool search(const char16_t* text, uint32_t matchFlags);

  // Also holds the positions of the last match, so one user at a time.
  std::unique_ptr<detail::Program> program_;
};
