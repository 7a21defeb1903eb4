// Wildcard matching of 16-bit text, for the term searchers. In a pattern
// "?" stands for any one unit, "[...]" for one unit of a set ("[!...]" or
// "[^...]" for one unit outside it; members are units or ranges "a-z", in
// either order, and a backslash makes a member literal), a backslash makes
// the next unit literal and "*" is meant for any run of units, which this
// platform does not provide.
#pragma once

#include <cstdint>

namespace match {

enum WildcardResult : std::int32_t {
  kStarNotProvided = 0,  // the pattern reached "*" with text left (logged)
  kMatch = 1,
  kPatternEndedFirst = 2,
  kTextEndedFirst = 3,
  kNotInSet = 4,
  kUnitDiffers = 5,
  kMalformedPattern = 6,
};

}  // namespace match

// Null counts as empty text.
std::int32_t UnicodeWildcardMatch(const char16_t* pattern, const char16_t* text);
inline bool IsWildcardMatch(const char16_t* pattern, const char16_t* text) {
  return UnicodeWildcardMatch(pattern, text) == match::kMatch;
}

// Word and key expansion over wildcard patterns, which this platform does
// not provide: each logs the port notice and answers a neutral value (no
// expansion; the word as it stands).
int ExpandWordPattern(const char16_t* word);
int ExpandWordPatternInLanguage(const char16_t* word, int languageId);
const char16_t* PrepareWordPattern(const char16_t* word);
int ExpandWildcardOverKeys(const char16_t* pattern);
