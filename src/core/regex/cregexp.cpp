/*
 * Compiles a pattern into a detail::Program and runs searches over it. SetPattern comes first,
 * directly or through a constructor; IsMatch and Match then share search, which leaves the group
 * positions in the program, where Match picks them up.
 */
#include "core/regex/cregexp.h"

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "core/regex/case_insensitive_pattern.h"
#include "core/regex/regexp_compiler.h"
#include "core/regex/regexp_matcher.h"
#include "core/regex/regexp_program.h"
#include "core/unicode/ustring.h"

// Defined here, like the destructor, because unique_ptr needs the complete detail::Program, which
// the header only declares.
CRegExp::CRegExp() = default;

CRegExp::CRegExp(const char16_t* pszExp) {
  // The pattern is compiled inside the assertion's argument, so the macro has to evaluate it in
  // every build.
  VESTAMAR_ASSERT(this->SetPattern(pszExp));
}

CRegExp::CRegExp(const char16_t* pszExp, uint32_t dwPatternFlags) {
  // No blank after the comma: the assertion reports the expression's text.
  VESTAMAR_ASSERT(this->SetPattern(pszExp,dwPatternFlags));
}

CRegExp::~CRegExp() = default;

bool CRegExp::SetPattern(const char16_t* pszExp, uint32_t dwPatternFlags) {
  // Dropped before any check, so a failed call cannot leave the previous pattern in use.
  program_.reset();
  if (!pszExp) return false;
  if (dwPatternFlags != 0) {
    const unicode::ustring pattern = MakeCaseInsensitivePattern(pszExp, dwPatternFlags);
    program_ = detail::CompileRegExp(pattern.c_str());
  } else {
    program_ = detail::CompileRegExp(pszExp);
  }
  return program_ != nullptr;
}

bool CRegExp::search(const char16_t* text, uint32_t matchFlags) {
  if (!program_ || !text) return false;
  const detail::SearchOutcome outcome = detail::SearchProgram(*program_, text, (matchFlags & REGEXP_NOTBOL) != 0);
  if (outcome.limit != detail::MatchLimit::kNone && LogLevelEnabled(kLogWarning)) {
    if (outcome.limit == detail::MatchLimit::kDepth) {
      LogMessage(kLogWarning, "RegExp", "Search given up: recursion deeper than %u levels", detail::kMatchDepthLimit);
    } else {
      LogMessage(kLogWarning, "RegExp", "Search given up: too much backtracking");
    }
  }
  return outcome.matched;
}

bool CRegExp::IsMatch(const char16_t* text, uint32_t matchFlags) { return search(text, matchFlags); }

MatchRanges CRegExp::Match(const char16_t* text, uint32_t matchFlags) {
  MatchRanges result;
  if (!search(text, matchFlags)) return result;
  const detail::Program& program = *program_;
  result.reserve(static_cast<size_t>(program.groupCount));
  for (int32_t i = 0; i < program.groupCount; ++i) {
    // These pointers lie in text, so subtracting it gives offsets. For "([0-9]+):([0-9]+)" on
    // "John 3:16" the result is (5, 4), (5, 1), (7, 2).
    const char16_t* start = program.startp[i];
    const char16_t* end = program.endp[i];
    if (start && end && end >= start) {
      result.emplace_back(static_cast<int32_t>(start - text), static_cast<int32_t>(end - start));
    } else {
      // The placeholder keeps each index in the result equal to its group number.
      result.emplace_back(-1, 0);
    }
  }
  return result;
}
