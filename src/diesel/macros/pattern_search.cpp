/*
 * Wraps one compiled expression and answers searches as offset and length pairs. The constructor
 * compiles the pattern and drops the expression on failure, so both searches test for null before
 * they use it.
 */
#include "diesel/macros/pattern_search.h"

#include <string>

#include "core/log/log.h"
#include "core/regex/cregexp.h"
#include "core/unicode/utf8.h"

namespace Diesel {

DieselPattern::DieselPattern(const unicode::ustring& pattern, bool ignoreCase)
    // Compiled through SetPattern, which answers failure, rather than the
    // constructor, which treats it as a broken program.
    : expression_(std::make_unique<CRegExp>(u"")) {
  if (expression_->SetPattern(pattern.c_str(), ignoreCase ? REGEXP_IGNORECASE : 0)) return;
  expression_.reset();
  if (LogLevelEnabled(kLogWarning)) {
    const std::string text = UnicodeRangeToUTF8(pattern.begin(), pattern.end());
    LogMessage(kLogWarning, "Diesel", "Pattern does not compile: %s", text.c_str());
  }
}

DieselPattern::~DieselPattern() = default;

MatchRanges DieselPattern::First(const unicode::ustring& subject) {
  if (!expression_ || subject.empty()) return {};
  return expression_->Match(subject.c_str(), 0);
}

MatchRanges DieselPattern::All(const unicode::ustring& subject) {
  MatchRanges matches;
  if (!expression_) return matches;
  const auto length = static_cast<int32_t>(subject.size());
  int32_t position = 0;
  // An empty match at the very end is not reported, since the loop stops there: x* over "axb"
  // gives (0, 0), (1, 1) and (2, 0).
  while (position < length) {
    const MatchRanges match = expression_->Match(subject.c_str() + position, position > 0 ? REGEXP_NOTBOL : 0);
    if (match.empty() || match.front().first < 0) break;
    // The search ran on a shifted pointer, so its offsets count from position and must be moved
    // back to the whole subject.
    const int32_t start = position + match.front().first;
    const int32_t matchLength = match.front().second;
    matches.emplace_back(start, matchLength);
    // The same empty match would be found again and again.
    position = start + (matchLength > 0 ? matchLength : 1);
  }
  return matches;
}

}  // namespace Diesel
