/*
 * Walks a scanf-like format and a NUL-terminated 16-bit text side by side and stores what matches
 * into typed targets. WideStrScan builds one Scanner per call; run matches white space and literal
 * units itself and hands conversions to convert, which passes numbers to scanNumber and text runs
 * to scanText. They share the text position in_ and the target cursor next_, and report a Step
 * that run turns into the answer. Text that does not match ends the scan with a result, while a
 * bad format or target list throws; targets assigned before that point keep their values.
 */
#include "core/unicode/wide_scan.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"

namespace {

constexpr char16_t kEmpty[1] = {0};

// The C locale's white space; nothing here looks at the process locale.
bool isSpace(char16_t u) { return u == u' ' || (u >= u'\t' && u <= u'\r'); }

// 99 exceeds both bases used here, 10 and 16, so one comparison with the base rejects every
// non-digit, the closing NUL included.
int digitValue(char16_t u) {
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return 99;
}

[[noreturn]] void throwBadCall(const char* what) { throw std::invalid_argument(what); }

class UnitSet {
 public:
  // Reads the set after "%[" and leaves format after its closing ']'.
  explicit UnitSet(const char16_t*& format) {
    if (*format == u'^') {
      negated_ = true;
      ++format;
    }
    const char16_t* first = format;
    for (;; ++format) {
      const char16_t u = *format;
      if (u == 0) throwBadCall("WideStrScan: unterminated %[ in format");
      // A ']' in first place is a member, not the end, so "%[]a]" holds ']' and 'a'.
      if (u == u']' && format != first) break;
      // A '-' makes a range only between two units in ascending order: in "a-]" it is a literal
      // member before the end, and "z-a" gives the three single units 'z', '-' and 'a'. The tests
      // run left to right, so format[2] is read only once format[1] is known not to be the NUL.
      if (format[1] == u'-' && format[2] != u']' && format[2] != 0 && format[2] >= u) {
        ranges_.emplace_back(u, format[2]);
        format += 2;
      } else {
        ranges_.emplace_back(u, u);
      }
    }
    ++format;
  }

  bool contains(char16_t u) const {
    bool inRanges = false;
    for (const auto& [low, high] : ranges_) inRanges = inRanges || (u >= low && u <= high);
    return inRanges != negated_;
  }

 private:
  bool negated_ = false;
  std::vector<std::pair<char16_t, char16_t>> ranges_;
};

class Scanner {
 public:
  Scanner(const char16_t* text, std::initializer_list<WideScanTarget> targets)
      : text_(text), in_(text), next_(targets.begin()), end_(targets.end()) {}

  int run(const char16_t* format);

 private:
  enum class Step { kDone, kMatchingFailure, kInputFailure };

  Step convert(const char16_t*& format);
  Step scanNumber(int base, size_t width, bool suppress);
  Step scanText(const char16_t* runEnd, const char16_t* runStart, bool suppress);
  const WideScanTarget& take(bool wantsText);
  void storeInteger(const WideScanTarget& target, long long value);
  void skipSpace() {
    while (isSpace(*in_)) ++in_;
  }

  const char16_t* text_;
  const char16_t* in_;
  // Points into the caller's initializer list, whose array must outlive the scan. Surplus targets
  // are left untouched.
  const WideScanTarget* next_;
  const WideScanTarget* end_;
  int assigned_ = 0;
  // Set by a matched number or text run, even a suppressed one, so that text running out later
  // answers the count instead of -1: "%*d %d" on "5" answers 0. %n does not set it.
  bool anyConversion_ = false;
};

int Scanner::run(const char16_t* format) {
  while (*format) {
    Step step = Step::kDone;
    if (isSpace(*format)) {
      while (isSpace(*format)) ++format;
      skipSpace();
    } else if (format[0] == u'%' && format[1] != u'%') {
      ++format;
      step = convert(format);
    } else {
      // A literal skips no white space in the text first. "%%" takes two format units but matches
      // a single '%'.
      const char16_t expected = *format;
      format += expected == u'%' ? 2 : 1;
      if (*in_ == 0) {
        step = Step::kInputFailure;
      } else if (*in_ != expected) {
        step = Step::kMatchingFailure;
      } else {
        ++in_;
      }
    }
    if (step == Step::kInputFailure) return anyConversion_ ? assigned_ : -1;
    if (step == Step::kMatchingFailure) return assigned_;
  }
  return assigned_;
}

// Expects format just after the '%' and leaves it after the whole conversion, for run to go on
// from there.
Scanner::Step Scanner::convert(const char16_t*& format) {
  const bool suppress = *format == u'*';
  if (suppress) ++format;
  size_t width = 0;
  while (*format >= u'0' && *format <= u'9') {
    width = width * 10 + (*format++ - u'0');
    if (width > std::numeric_limits<uint32_t>::max()) throwBadCall("WideStrScan: field width too large");
  }
  while (*format && std::char_traits<char16_t>::find(u"hlLjztq", 7, *format)) ++format;
  const char16_t conversion = *format;
  if (conversion == 0) throwBadCall("WideStrScan: format ends inside a conversion");
  ++format;
  // A missing width and a width of 0 both mean no limit.
  const size_t limit = width == 0 ? SIZE_MAX : width;

  switch (conversion) {
    case u'd':
    case u'u':
      return scanNumber(10, limit, suppress);
    case u'x':
    case u'X':
      return scanNumber(16, limit, suppress);
    case u's': {
      skipSpace();
      if (*in_ == 0) return Step::kInputFailure;
      const char16_t* start = in_;
      const char16_t* p = in_;
      while (*p && !isSpace(*p) && static_cast<size_t>(p - start) < limit) ++p;
      return scanText(p, start, suppress);
    }
    case u'[': {
      const UnitSet set(format);
      const char16_t* start = in_;
      const char16_t* p = in_;
      while (*p && set.contains(*p) && static_cast<size_t>(p - start) < limit) ++p;
      // An empty run is a failure, never an empty result; which kind depends on whether the text
      // has ended.
      if (p == start) return *p == 0 ? Step::kInputFailure : Step::kMatchingFailure;
      return scanText(p, start, suppress);
    }
    case u'n':
      // Stores the offset from the start of the text without adding to assigned_.
      if (!suppress) storeInteger(take(false), in_ - text_);
      return Step::kDone;
    default:
      throwBadCall("WideStrScan: unsupported conversion in format");
  }
}

Scanner::Step Scanner::scanNumber(int base, size_t limit, bool suppress) {
  skipSpace();
  if (*in_ == 0) return Step::kInputFailure;
  const char16_t* p = in_;
  size_t used = 0;
  bool negative = false;
  if ((*p == u'-' || *p == u'+') && used < limit) {
    negative = *p == u'-';
    ++p;
    ++used;
  }
  // The prefix is taken only when a hex digit follows and the width has room for it. "0xg"
  // therefore reads as 0 and leaves "xg", and "%2x" on "0x1F" also reads just the 0.
  if (base == 16 && limit - used > 2 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digitValue(p[2]) < 16) {
    p += 2;
    used += 2;
  }
  unsigned long long magnitude = 0;
  bool overflow = false;
  const char16_t* digits = p;
  while (used < limit && digitValue(*p) < base) {
    const unsigned digit = static_cast<unsigned>(digitValue(*p));
    // Tested before multiplying, since the unsigned product would wrap unnoticed.
    if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / static_cast<unsigned>(base)) overflow = true;
    magnitude = magnitude * static_cast<unsigned>(base) + digit;
    ++p;
    ++used;
  }
  if (p == digits) return Step::kMatchingFailure;
  in_ = p;
  anyConversion_ = true;
  if (suppress) return Step::kDone;
  // Taken before the range checks, so a missing or unsuitable target throws even when the number
  // would not fit.
  const WideScanTarget& target = take(false);
  constexpr unsigned long long kSignedMax = std::numeric_limits<long long>::max();
  if (overflow) return Step::kMatchingFailure;
  if (target.kind() == WideScanTarget::Kind::kUnsigned) {
    // "-0" is still accepted for an unsigned target.
    if (negative && magnitude != 0) return Step::kMatchingFailure;
    // The size test comes first because shifting by the full width of magnitude is undefined. For
    // a 4-byte target, 4294967296 >> 32 is 1, so it fails.
    if (target.size() < sizeof magnitude && magnitude >> (8 * target.size()) != 0) return Step::kMatchingFailure;
    if (target.size() == sizeof(unsigned)) {
      const auto value = static_cast<unsigned>(magnitude);
      std::memcpy(target.pointer(), &value, sizeof value);
    } else {
      std::memcpy(target.pointer(), &magnitude, sizeof magnitude);
    }
    ++assigned_;
    return Step::kDone;
  }
  // The negative side reaches one further than the positive. Negating in unsigned arithmetic keeps
  // that smallest value free of signed overflow.
  if (magnitude > kSignedMax + (negative ? 1 : 0)) return Step::kMatchingFailure;
  const long long value = negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
  if (target.size() == sizeof(int) &&
      (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())) {
    return Step::kMatchingFailure;
  }
  storeInteger(target, value);
  ++assigned_;
  return Step::kDone;
}

Scanner::Step Scanner::scanText(const char16_t* runEnd, const char16_t* runStart, bool suppress) {
  in_ = runEnd;
  anyConversion_ = true;
  if (suppress) return Step::kDone;
  const WideScanTarget& target = take(true);
  const size_t length = static_cast<size_t>(runEnd - runStart);
  if (target.kind() == WideScanTarget::Kind::kString) {
    static_cast<unicode::ustring*>(target.pointer())->assign(runStart, runEnd);
  } else {
    auto* buffer = static_cast<char16_t*>(target.pointer());
    // Equality fails too, as the terminator needs a unit: a buffer of 4 holds 3 units of text. A
    // buffer of size 0 is not written at all.
    if (length >= target.size()) {
      if (target.size() != 0) buffer[0] = 0;
      return Step::kMatchingFailure;
    }
    std::memcpy(buffer, runStart, length * sizeof(char16_t));
    buffer[length] = 0;
  }
  ++assigned_;
  return Step::kDone;
}

// Moves on to the next target, so targets are used up in format order; suppressed conversions must
// not call it.
const WideScanTarget& Scanner::take(bool wantsText) {
  if (next_ == end_) throwBadCall("WideStrScan: more conversions than targets");
  const WideScanTarget& target = *next_++;
  const bool isText = target.kind() == WideScanTarget::Kind::kBuffer || target.kind() == WideScanTarget::Kind::kString;
  if (isText != wantsText) throwBadCall("WideStrScan: target does not suit its conversion");
  return target;
}

// Narrows without a range check; scanNumber makes that check before calling.
void Scanner::storeInteger(const WideScanTarget& target, long long value) {
  if (target.size() == sizeof(int)) {
    const auto narrow = static_cast<int>(value);
    std::memcpy(target.pointer(), &narrow, sizeof narrow);
  } else {
    std::memcpy(target.pointer(), &value, sizeof value);
  }
}

}  // namespace

int WideStrScan(const char16_t* text, const char16_t* format, std::initializer_list<WideScanTarget> targets) {
  Scanner scanner(text ? text : kEmpty, targets);
  return scanner.run(format ? format : kEmpty);
}
