// Searching, splitting and replacing in port strings with a CRegExp.
// Positions are units of the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/port/cstringw.h"
#include "core/regex/match_ranges.h"

class CRegExp;

// The first match at or after start (positions in the whole text); empty
// when start is outside the text (also for start == length) or nothing
// matches. From a start other than 0, "^" does not match.
MatchRanges RegExpSearchFrom(const QelUtil::CStringW& text, CRegExp& expression, int32_t start);
// RegExpSearchFrom over the text up to its first 0 unit, from 0.
MatchRanges RegExpSearch(const QelUtil::CStringW& text, CRegExp& expression);

// The pieces between matches: before the first match, between successive
// matches and after the last (empty when the text ends with a match). An
// empty match at the start of the current piece does not cut it; the search
// then moves on by one unit, so the loop always ends.
MatchRanges RegExpSplit(const QelUtil::CStringW& text, CRegExp& expression);

// Builds the replacement for one match: the current text, the match with
// positions in that text, and the caller's data.
using RegExpReplaceCallback = QelUtil::CStringW (*)(const QelUtil::CStringW& text, const MatchRanges& match,
                                                    void* data);
// Replaces every match, left to right, by what the callback builds; the
// search goes on after the inserted text (one unit further after an empty
// match, so the loop always ends). Answers the number of replacements.
int32_t RegExpReplaceWith(QelUtil::CStringW& text, CRegExp& expression, RegExpReplaceCallback callback,
                          void* data);

// Replaces length units from start by replacement. start is clamped to
// 0..length of text; a range running past the end stops there; a negative
// length counts as 0.
void ReplaceRange(QelUtil::CStringW& text, const QelUtil::CStringW& replacement, int32_t start, int32_t length);

// The maximal runs of text without a delimiter unit, as (start, length);
// delimiters produce no empty pieces.
MatchRanges SplitOnCharacters(const QelUtil::CStringW& text, const QelUtil::CStringW& delimiters);
// The same over the first length units of text.
MatchRanges SplitUnitsOnCharacters(const char16_t* text, uint32_t length, const char16_t* delimiters);

// A group reference "$n" or "$nn" in a replacement template.
struct MatchTemplateReference {
  uint32_t position;  // index of the "$"
  uint32_t length;    // units to replace: 2 for "$n", 3 for "$nn"
  int32_t group;
};
// The group references of a template, in order, for a match of entryCount
// entries: "$" and a digit refer to that group; when the match has more than
// 10 entries and a second digit follows, to the two-digit group. A "$" not
// followed by a digit is literal text.
std::vector<MatchTemplateReference> FindMatchTemplateReferences(const char16_t* templateText, size_t entryCount);
