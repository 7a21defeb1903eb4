#pragma once

// Regular-expression searches of the string macros, over CRegExp.

#include <memory>

#include "core/regex/match_ranges.h"
#include "core/unicode/ustring.h"

class CRegExp;

namespace Diesel {

// A pattern as the string macros use it. A pattern that does not compile
// is a fault of the template, not of the program: it is logged and then
// matches nothing.
class DieselPattern {
 public:
  DieselPattern(const unicode::ustring& pattern, bool ignoreCase);
  ~DieselPattern();
  DieselPattern(const DieselPattern&) = delete;
  DieselPattern& operator=(const DieselPattern&) = delete;

  bool IsValid() const { return expression_ != nullptr; }

  // The first match in subject: the whole match, then each group ((-1, 0)
  // for one that took no part). Empty for no match and for an empty
  // subject, even when the pattern matches the empty text.
  MatchRanges First(const unicode::ustring& subject);
  // Every match, left to right, as its whole match only: each search starts
  // where the last match ended (one unit further after an empty match), and
  // after the first a start-of-text anchor no longer matches.
  MatchRanges All(const unicode::ustring& subject);

 private:
  std::unique_ptr<CRegExp> expression_;
};

}  // namespace Diesel
