#include "text/match/wildcard_match.h"

#include <utility>

#include "core/log/log.h"

namespace {

constexpr char16_t kAnyUnit = u'?';
constexpr char16_t kAnyRun = u'*';
constexpr char16_t kSetOpen = u'[';
constexpr char16_t kSetClose = u']';
constexpr char16_t kRange = u'-';
constexpr char16_t kEscape = u'\\';

bool IsComplement(char16_t unit) { return unit == u'!' || unit == u'^'; }

// One member unit at p (a backslash takes the next unit literally); null
// when the pattern ends.
const char16_t* ReadMember(const char16_t* p, char16_t& unit) {
  if (*p == kEscape) ++p;
  if (*p == 0) return nullptr;
  unit = *p;
  return p + 1;
}

// Matches one text unit against the set whose "[" p points at. Answers the
// result (kMatch to go on) and leaves p at the set's "]".
std::int32_t MatchSet(const char16_t*& p, char16_t unit) {
  ++p;
  const bool complement = IsComplement(*p);
  if (complement) ++p;
  if (*p == kSetClose) return match::kMalformedPattern;
  bool member = false;
  while (*p != kSetClose) {
    char16_t low = 0;
    p = ReadMember(p, low);
    if (p == nullptr) return match::kMalformedPattern;
    char16_t high = low;
    if (*p == kRange) {
      ++p;
      if (*p == kSetClose) return match::kMalformedPattern;
      p = ReadMember(p, high);
      if (p == nullptr) return match::kMalformedPattern;
      if (high < low) std::swap(low, high);
    }
    if (unit >= low && unit <= high) {
      member = true;
      break;
    }
  }
  if (member == complement) return match::kNotInSet;
  // The rest of the set after an accepted member.
  while (*p != kSetClose) {
    if (*p == kEscape) ++p;
    if (*p == 0) return match::kMalformedPattern;
    ++p;
  }
  return match::kMatch;
}

}  // namespace

std::int32_t UnicodeWildcardMatch(const char16_t* pattern, const char16_t* text) {
  const char16_t* p = pattern != nullptr ? pattern : u"";
  const char16_t* t = text != nullptr ? text : u"";
  for (;; ++p, ++t) {
    if (*p == 0) return *t == 0 ? match::kMatch : match::kPatternEndedFirst;
    if (*t == 0) return p[0] == kAnyRun && p[1] == 0 ? match::kMatch : match::kTextEndedFirst;
    switch (*p) {
      case kAnyUnit:
        break;
      case kAnyRun:
        VESTAMAR_PORT_NOTICE();
        return match::kStarNotProvided;
      case kSetOpen:
        if (const std::int32_t result = MatchSet(p, *t); result != match::kMatch) return result;
        break;
      case kEscape:
        ++p;
        if (*p == 0) return match::kMalformedPattern;
        if (*p != *t) return match::kUnitDiffers;
        break;
      default:
        if (*p != *t) return match::kUnitDiffers;
        break;
    }
  }
}

int ExpandWordPattern(const char16_t* /*word*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

int ExpandWordPatternInLanguage(const char16_t* /*word*/, int /*languageId*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

const char16_t* PrepareWordPattern(const char16_t* word) {
  VESTAMAR_PORT_NOTICE();
  return word;
}

int ExpandWildcardOverKeys(const char16_t* /*pattern*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}
