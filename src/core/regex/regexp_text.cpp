/*
 * Searches, splits and replaces in a text by regular expression, and splits on plain delimiter
 * units. MatchFrom runs the expression on the rest of the text and shifts the result back to
 * whole-text positions; the split and replace loops call it repeatedly, stepping one unit further
 * after an empty match so that they end. Replacements come from a callback, for which
 * RegExpReplace passes ExpandMatchTemplate.
 */
#include "core/regex/regexp_text.h"

#include <algorithm>

#include "core/regex/cregexp.h"
#include "core/regex/range_text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The match of expression at or after from in text, with positions in text.
MatchRanges MatchFrom(const QelUtil::CStringW& text, CRegExp& expression, int32_t from) {
  MatchRanges match = expression.Match(text.GetString() + from, from != 0 ? REGEXP_NOTBOL : 0);
  if (from != 0) {
    for (MatchRange& range : match) {
      // With from 4, a match at (2, 3) becomes (6, 3); the -1 of an unused group must stay as it
      // is.
      if (range.first != -1) range.first += from;
    }
  }
  return match;
}

}  // namespace

MatchRanges RegExpSearchFrom(const QelUtil::CStringW& text, CRegExp& expression, int32_t start) {
  // A start at the end is refused, so an empty text has no match even for a pattern that can be
  // empty.
  if (start < 0 || start >= text.GetLength()) return {};
  return MatchFrom(text, expression, start);
}

MatchRanges RegExpSearch(const QelUtil::CStringW& text, CRegExp& expression) {
  const QelUtil::CStringW copy(text);  // up to the first 0 unit
  return RegExpSearchFrom(copy, expression, 0);
}

// Pieces may be empty: splitting "a," on "," gives (0, 1) and (2, 0), and an empty text gives the
// one piece (0, 0).
MatchRanges RegExpSplit(const QelUtil::CStringW& text, CRegExp& expression) {
  MatchRanges pieces;
  int32_t pieceStart = 0;
  int32_t searchFrom = 0;
  while (searchFrom < text.GetLength()) {
    const MatchRanges match = MatchFrom(text, expression, searchFrom);
    if (match.empty()) break;
    const int32_t matchStart = match[0].first;
    const int32_t matchEnd = matchStart + match[0].second;
    if (matchEnd == pieceStart) {
      // An empty match where the piece starts cuts nothing: look further.
      searchFrom = pieceStart + 1;
      continue;
    }
    pieces.emplace_back(pieceStart, matchStart - pieceStart);
    pieceStart = matchEnd;
    // With x* on "abc", the empty matches at 1 and 2 cut the text into "a", "b" and "c".
    searchFrom = match[0].second == 0 ? matchEnd + 1 : matchEnd;
  }
  pieces.emplace_back(pieceStart, text.GetLength() - pieceStart);
  return pieces;
}

int32_t RegExpReplaceWith(QelUtil::CStringW& text, CRegExp& expression, RegExpReplaceCallback callback,
                          void* data) {
  int32_t count = 0;
  int32_t searchFrom = 0;
  while (searchFrom < text.GetLength()) {
    const MatchRanges match = MatchFrom(text, expression, searchFrom);
    if (match.empty()) break;
    // The callback sees the text with earlier replacements already made, and match holds positions
    // in that text.
    const QelUtil::CStringW replacement = callback(text, match, data);
    ReplaceRange(text, replacement, match[0].first, match[0].second);
    ++count;
    // Going on behind the replacement keeps inserted text from being matched again. Replacing x*
    // by "-" in "ab" gives "-ab", then from 2 "-a-b", and stops at 4.
    searchFrom = match[0].first + replacement.GetLength() + (match[0].second == 0 ? 1 : 0);
  }
  return count;
}

// A start outside the text moves to the nearer end; a length of 0 or less makes this a plain
// insertion.
void ReplaceRange(QelUtil::CStringW& text, const QelUtil::CStringW& replacement, int32_t start, int32_t length) {
  const int32_t at = std::clamp(start, 0, text.GetLength());
  if (length > 0) text.Delete(at, length);
  text.Insert(at, replacement.GetString());
}

// Runs of delimiters count as one and no piece is empty: ",,a,b," on "," gives (2, 1) and (4, 1).
// Null or empty delimiters leave a non-empty text whole.
MatchRanges SplitUnitsOnCharacters(const char16_t* text, uint32_t length, const char16_t* delimiters) {
  MatchRanges pieces;
  auto isDelimiter = [delimiters](char16_t c) {
    for (const char16_t* d = delimiters; d && *d != 0; ++d) {
      if (*d == c) return true;
    }
    return false;
  };
  uint32_t i = 0;
  while (i < length) {
    while (i < length && isDelimiter(text[i])) ++i;
    const uint32_t start = i;
    while (i < length && !isDelimiter(text[i])) ++i;
    if (i > start) pieces.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(i - start));
  }
  return pieces;
}

MatchRanges SplitOnCharacters(const QelUtil::CStringW& text, const QelUtil::CStringW& delimiters) {
  return SplitUnitsOnCharacters(text.GetString(), static_cast<uint32_t>(text.GetLength()), delimiters.GetString());
}

// data must point to the template, a CStringW. A reference to a group the match does not have is
// replaced by nothing.
QelUtil::CStringW ExpandMatchTemplate(const QelUtil::CStringW& text, const MatchRanges& match, void* data) {
  const QelUtil::CStringW& templateText = *static_cast<const QelUtil::CStringW*>(data);
  QelUtil::CStringW result(templateText);
  const auto references = FindMatchTemplateReferences(templateText.GetString(), match.size());
  // From the last to the first, so earlier positions stay valid.
  for (auto ref = references.rbegin(); ref != references.rend(); ++ref) {
    QelUtil::CStringW groupText;
    if (ref->group < static_cast<int32_t>(match.size())) {
      const unicode::ustring part = GetRangeText(text, match[static_cast<size_t>(ref->group)]);
      groupText = part.c_str();
    }
    ReplaceRange(result, groupText, static_cast<int32_t>(ref->position), static_cast<int32_t>(ref->length));
  }
  return result;
}

int32_t RegExpReplace(QelUtil::CStringW& text, CRegExp& expression, const QelUtil::CStringW& templateText) {
  // The cast only fits the callback's void pointer; ExpandMatchTemplate reads the template as
  // const.
  return RegExpReplaceWith(text, expression, ExpandMatchTemplate,
                           const_cast<QelUtil::CStringW*>(&templateText));
}

std::vector<MatchTemplateReference> FindMatchTemplateReferences(const char16_t* templateText, size_t entryCount) {
  std::vector<MatchTemplateReference> references;
  if (!templateText) return references;
  for (uint32_t i = 0; templateText[i] != 0; ++i) {
    if (templateText[i] != u'$' || !IsDigit(templateText[i + 1])) continue;
    const int32_t first = templateText[i + 1] - u'0';
    // entryCount includes the whole match, so a second digit counts only when group 10 exists:
    // "$12" is group 12 with 13 entries, but group 1 followed by a literal "2" with 5.
    if (entryCount > 10 && IsDigit(templateText[i + 2])) {
      references.push_back({i, 3, first * 10 + (templateText[i + 2] - u'0')});
      i += 2;
    } else {
      references.push_back({i, 2, first});
      i += 1;
    }
  }
  return references;
}
