/*
 * Answers, for one dictionary key at a time, whether it is wanted and on which side of it further
 * wanted keys may lie. The pattern matcher compares by code unit, collator or regular expression,
 * the range matcher by collator against a low and a high text, and the reference matcher by the
 * flags of a data type comparison. Collators are made once per strength for the whole process. A
 * compiled expression is shared by the copies of a matcher and changes state during a match, so
 * copies must not match at the same time.
 */
#include "searchindex/term_matcher.h"

#include <array>
#include <algorithm>
#include <mutex>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "core/icu/collation.h"
#include "core/log/log.h"
#include "searchindex/completed_key.h"

namespace SearchUtil {

namespace {

constexpr const char* kFacility = "SearchUtil";
constexpr std::size_t kStrengths = 5;

// Slot i of both arrays belongs to strength i, so a collator is made only for a strength that is
// asked for. The destructor runs at process exit, and pointers handed out must not be used after
// it.
struct SharedCollators {
  std::array<std::once_flag, kStrengths> once;
  std::array<icu::Collator*, kStrengths> collators{};
  ~SharedCollators() {
    for (auto*& collator : collators) ReleaseCollator(&collator);
  }
};

SharedCollators& Collators() {
  static SharedCollators shared;
  return shared;
}

std::size_t UnitLength(const char16_t* text) {
  return text == nullptr ? 0 : std::char_traits<char16_t>::length(text);
}

int CompareUnits(const char16_t* a, std::size_t lengthA, const char16_t* b, std::size_t lengthB) {
  const int r = std::u16string_view(a, lengthA).compare(std::u16string_view(b, lengthB));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int Collate(const char16_t* a, std::size_t lengthA, const char16_t* b, std::size_t lengthB, int strength) {
  return CompareWithCollator(a, static_cast<int32_t>(lengthA), b, static_cast<int32_t>(lengthB),
                             SharedSearchCollator(strength));
}

// Order answers: equal is wanted, a key before the pattern has wanted keys
// after it, a key after it has them before.
std::uint32_t OrderAnswer(int keyAgainstPattern, std::uint32_t onEqual) {
  // The key "cat" against the pattern "dog" compares as -1 and gives kMatchAfter, so a walk can
  // drop "cat" and the keys before it.
  if (keyAgainstPattern == 0) return onEqual;
  return keyAgainstPattern < 0 ? kMatchAfter : kMatchBefore;
}

}  // namespace

const icu::Collator* SharedSearchCollator(int strength) {
  auto& shared = Collators();
  // A strength outside 0 to 4 falls back to slot 3.
  const std::size_t i = (strength >= 0 && static_cast<std::size_t>(strength) < kStrengths) ? strength : 3;
  // Threads that ask for the same strength at once wait here until one of them has made the
  // collator.
  std::call_once(shared.once[i], [&] { CreateCollator(&shared.collators[i], nullptr, static_cast<int>(i)); });
  return shared.collators[i];
}

// The pattern "a*.t?" becomes "a.*\.t.". No unit turns into more than two, so the reserved size is
// enough.
std::u16string WildcardToRegularExpression(std::u16string_view wildcard) {
  static constexpr std::u16string_view kEscaped = u"$()+.[\\]^{}";
  std::u16string out;
  out.reserve(wildcard.size() * 2);
  for (const char16_t c : wildcard) {
    if (c == u'*') {
      out += u".*";
    } else if (c == u'?') {
      out += u'.';
    } else {
      if (kEscaped.find(c) != std::u16string_view::npos) out += u'\\';
      out += c;
    }
  }
  return out;
}

// The matcher refers to the pattern it was made from, so the pattern must outlive it. Members are
// destroyed in reverse order, which makes the order of these two matter. The flag limits the
// warning about a stopped match to one per compiled expression.
struct CTermPatternMatcher::Regex {
  std::unique_ptr<icu::RegexPattern> pattern;
  std::unique_ptr<icu::RegexMatcher> matcher;
  bool timeoutLogged = false;
};

CTermPatternMatcher::CTermPatternMatcher(const char16_t* pattern, int kind, bool ignoreCase, bool ignoreAccents)
    : pattern_(pattern != nullptr ? pattern : u""),
      length_(UnitLength(pattern)),
      kind_(kind),
      ignoreCase_(ignoreCase),
      ignoreAccents_(ignoreAccents) {
  if (kind_ != kTermMatchRegex && kind_ != kTermMatchWildcard) return;
  std::u16string expression(pattern_, length_);
  if (kind_ == kTermMatchWildcard) {
    // A wildcard matcher goes on as a regular expression, so Kind() answers kTermMatchRegex for it
    // and Match has no wildcard case. Match searches inside the key, so the anchors are what keeps
    // "a*t" from matching "beat".
    kind_ = kTermMatchRegex;
    expression = u"^" + WildcardToRegularExpression(expression) + u"$";
  }
  // The length is taken after translation, so escapes and anchors count: 600 dots as a wildcard
  // make 1202 units and are refused. Each early return leaves regex_ null, and Match then wants no
  // key.
  if (expression.size() > kMaxRegexPatternUnits) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Regular expression too long (%zu units)", expression.size());
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  auto regex = std::make_shared<Regex>();
  regex->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString(expression.data(), static_cast<int32_t>(expression.size())),
      ignoreCase_ ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
  if (U_SUCCESS(status) && regex->pattern != nullptr) regex->matcher.reset(regex->pattern->matcher(status));
  if (U_FAILURE(status) || regex->matcher == nullptr) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Bad regular expression: %s", u_errorName(status));
    return;
  }
  regex->matcher->setTimeLimit(kRegexTimeLimit, status);
  regex->matcher->setStackLimit(kRegexStackLimit, status);
  regex_ = std::move(regex);
}

int CTermPatternMatcher::Compare(const char16_t* a, std::size_t lengthA, const char16_t* b,
                                 std::size_t lengthB) const {
  if (!Collated()) return CompareUnits(a, lengthA, b, lengthB);
  // Primary strength ignores accents and case alike, so ignoring accents ignores case too.
  // Secondary strength ignores case but still tells accents apart.
  const int strength = ignoreAccents_ ? kCollatorPrimary : kCollatorSecondary;
  return Collate(a, lengthA, b, lengthB, strength);
}

std::uint32_t CTermPatternMatcher::Match(const CTerm& term) const {
  const char16_t* key = term.IsNull() ? u"" : term.c_str();
  const std::size_t keyLength = term.Length();
  switch (kind_) {
    case kTermMatchExact:
      return OrderAnswer(Compare(key, keyLength, pattern_, length_), kMatchThis);
    case kTermMatchSubstring: {
      // A shorter key cannot hold the pattern. Sort order says nothing about what a key contains,
      // so both directions stay open whether or not a key matches.
      if (keyLength < length_) return kMatchBefore | kMatchAfter;
      bool found = false;
      if (Collated()) {
        // Windows have the pattern's own unit count: a pattern of 2 units on a key of 5 is tried
        // at starts 0 to 3.
        for (std::size_t start = 0; !found && start + length_ <= keyLength; ++start)
          found = Compare(pattern_, length_, key + start, length_) == 0;
      } else {
        found = term.View().find(std::u16string_view(pattern_, length_)) != std::u16string_view::npos;
      }
      return found ? kMatchThis | kMatchBefore | kMatchAfter : kMatchBefore | kMatchAfter;
    }
    case kTermMatchPrefix: {
      // The key is cut to the pattern's length first. For the pattern "car", the key "cart" is cut
      // to "car" and wanted, while "ca" sorts before it and gives kMatchAfter. Keys with the same
      // prefix lie together, so a hit leaves both sides open.
      const int order = Collated() ? Compare(key, std::min(keyLength, length_), pattern_, length_)
                                   : CompareUnits(key, std::min(keyLength, length_), pattern_, length_);
      return OrderAnswer(order, kMatchThis | kMatchBefore | kMatchAfter);
    }
    case kTermMatchRegex: {
      if (regex_ == nullptr) return kMatchBefore | kMatchAfter;
      UErrorCode status = U_ZERO_ERROR;
      // The ICU matcher keeps a reference to this string and not a copy, so it must live until
      // find has returned. The next call resets the matcher to a new string before searching.
      const icu::UnicodeString text(key, static_cast<int32_t>(keyLength));
      regex_->matcher->reset(text);
      const bool found = regex_->matcher->find(status);
      if (U_FAILURE(status)) {
        // A pattern that runs too long or too deep on this key: no match.
        if (!regex_->timeoutLogged && LogLevelEnabled(kLogWarning))
          LogMessage(kLogWarning, kFacility, "Regular expression stopped: %s", u_errorName(status));
        regex_->timeoutLogged = true;
        return kMatchBefore | kMatchAfter;
      }
      return found ? kMatchThis | kMatchBefore | kMatchAfter : kMatchBefore | kMatchAfter;
    }
    default:
      // No bits at all: the key is not wanted, and nothing on either side is either.
      return 0;
  }
}

CTermRangeMatcher::CTermRangeMatcher(const char16_t* pattern, int matchType, int strength) : strength_(strength) {
  low_.assign(pattern != nullptr ? pattern : u"");
  prefix_ = matchType == 13;
  // The star has to go before the high text is built: "ab*" leaves the low text "ab" and the high
  // text "ab" plus U+9FA5.
  if (!low_.empty() && low_.back() == u'*') {
    low_.pop_back();
    prefix_ = true;
  }
  // The last CJK unified ideograph sorts after every text that starts with
  // the low text in the collations in use.
  if (prefix_) high_ = low_ + u'\u9FA5';
}

std::uint32_t CTermRangeMatcher::Match(const CTerm& term) const {
  const char16_t* key = term.IsNull() ? u"" : term.c_str();
  const std::size_t keyLength = term.Length();
  const int r = Collate(key, keyLength, low_.data(), low_.size(), strength_);
  if (!prefix_) return OrderAnswer(r, kMatchThis);
  // Prefix mode wants the keys from the low text up to, but not including, the high one. A key
  // below the low text can only have wanted keys after it.
  if (r < 0) return kMatchAfter;
  const int s = Collate(key, keyLength, high_.data(), high_.size(), strength_);
  if (s < 0) return kMatchThis | kMatchBefore | kMatchAfter;
  return r == 0 ? kMatchBefore | kMatchAfter : kMatchBefore;
}

CReferenceMatcher::CReferenceMatcher(const unicode::ustring& reference, int matchType, const char16_t* dataType,
                                     CDataTypeCompareLink compare)
    : reference_(reference.c_str(), reference.size()),
      matchType_(matchType),
      dataType_(dataType != nullptr ? dataType : u""),
      compare_(compare) {}

std::uint32_t CReferenceMatcher::Match(const CTerm& term) const {
  // Type 0 wants every key, so the comparison is skipped.
  if (matchType_ == 0) return kMatchThis | kMatchBefore | kMatchAfter;
  const CompletedKey complete(dataType_, term.View());
  const std::uint32_t flags = compare_.Compare(complete.c_str(), reference_.c_str(), 0xFFF);
  const auto has = [flags](std::uint32_t bit) { return (flags & bit) != 0; };
  // Keys come in the order of their starts, but may span: a key that starts
  // earlier can still reach the reference or hold it, and one that starts
  // inside it can end past it while later, shorter keys lie inside. Only
  // the starts decide what can be passed by.
  const std::uint32_t keep = (has(dtCompareStartsBefore) ? 0 : kMatchBefore) | (has(dtCompareStartsAfter) ? 0 : kMatchAfter);
  const std::uint32_t all = kMatchThis | kMatchBefore | kMatchAfter;
  // Such a key lies wholly past the reference, and so do the later ones, since they start no
  // earlier.
  const bool pastEnd = has(dtCompareStartsAfter) && !has(dtCompareIntersect);
  switch (matchType_) {
    case 3:
      return (has(dtCompareEqual) ? kMatchThis : 0) | keep;
    case 6:
      return has(dtCompareGreaterThan) ? all : kMatchAfter;
    case 7:
      // The equal key may lie either side of another with its start.
      if (has(dtCompareGreaterThan)) return all;
      return (has(dtCompareEqual) ? kMatchThis : 0) | kMatchAfter | (has(dtCompareStartsBefore) ? 0 : kMatchBefore);
    case 8:
    case 11:
      // For a reference spanning 10 to 20, a key of 25 to 30 leaves only the keys before it open.
      // A key of 5 to 8 leaves both sides open.
      return has(dtCompareIntersect) ? all : kMatchBefore | (pastEnd ? 0 : kMatchAfter);
    case 9:
      // A key that starts before the reference without counting as less keeps the later keys open,
      // because a shorter one among them may still count as less.
      return has(dtCompareLessThan) ? all : kMatchBefore | (has(dtCompareStartsBefore) ? kMatchAfter : 0);
    case 10:
      if (has(dtCompareLessThan)) return all;
      return (has(dtCompareEqual) ? kMatchThis : 0) | kMatchBefore |
             (has(dtCompareStartsAfter) ? 0 : kMatchAfter);
    case 12:
      return has(dtCompareEqual) ? kMatchBefore | kMatchAfter : all;
    case 17:
      // The key is the left operand of the comparison, so type 17 wants keys inside the reference
      // and type 18 keys that hold it.
      if (has(dtCompareLeftInRight)) return all;
      return (has(dtCompareStartsBefore) ? 0 : kMatchBefore) | (pastEnd ? 0 : kMatchAfter);
    case 18:
      // A key that holds the reference cannot start after it, so the way forward closes at the
      // first key that does.
      return (has(dtCompareRightInLeft) ? kMatchThis : 0) | kMatchBefore | (has(dtCompareStartsAfter) ? 0 : kMatchAfter);
    default:
      return 0;
  }
}

}  // namespace SearchUtil
