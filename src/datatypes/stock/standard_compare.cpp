/*
 * Compares two dotted references by reading each as a range of signed numbers and testing how the
 * ends of the two ranges lie. DottedCompare carries the whole path: it drops the common prefix,
 * reads both ranges, orders four pairs of ends and turns the signs into relation bits, cut down to
 * the caller's mask. The two component classes differ in the function that gives a component its
 * value. All working data lives on the stack of one call.
 */
#include "datatypes/stock/standard_compare.h"

#include <array>
#include <cstdint>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/unicode/numeric_text.h"
#include "datatypes/stock/reference_prefix.h"

namespace DataTypeStockImpl {

namespace {

// The capacity of a part's array; ReadPart checks it before each write.
constexpr uint32_t kMaxComponents = 63;
// The largest signed 32-bit value, so no readable component sorts after an unreadable one.
constexpr int32_t kUnreadable = 2147483647;
// Offsets of roman numerals below every number; upper case after lower.
constexpr uint32_t kLowerRomanOffset = 0x80000000u;  // -2147483648
// This lies 100000 above the lower-case offset, which leaves room for the lower-case numerals
// beneath the upper-case ones.
constexpr uint32_t kUpperRomanOffset = 0x800186A0u;  // -2147383648
// Keeps runs of up to four letters negative, below ordinary numbers: "zzzz" is 531440 before the
// subtraction.
constexpr uint32_t kLetterOffset = 10000000u;

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool IsLowerLetter(char16_t unit) { return unit >= u'a' && unit <= u'z'; }
bool IsUpperLetter(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }

// Values wrap modulo 2^32 and are then taken as signed.
int32_t ReadDigits(const char16_t* text) {
  // Unsigned arithmetic makes the wrap well defined where a signed overflow would not be:
  // 4294967297 reads as 1.
  uint32_t value = 0;
  for (; IsDigit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - u'0');
  return static_cast<int32_t>(value);
}

int32_t StandardComponentValue(const char16_t* text) {
  if (IsDigit(*text)) return ReadDigits(text);
  if (IsRomanNumeralChar(*text)) {  // the end of the text reads as the numeral 0
    // The first letter alone picks the offset, whatever the case of those after it.
    const uint32_t offset = IsUpperLetter(*text) ? kUpperRomanOffset : kLowerRomanOffset;
    return static_cast<int32_t>(static_cast<uint32_t>(RomanNumeralToInt(text)) + offset);
  }
  return kUnreadable;
}

int32_t LetterComponentValue(const char16_t* text) {
  if (IsDigit(*text)) return ReadDigits(text);
  if (IsLowerLetter(*text)) {
    uint32_t value = 0;
    // "ab" reads as 1 * 27 + 2 = 29 and so ends as -9999971. Upper-case letters do not reach this
    // loop and are unreadable here.
    for (; IsLowerLetter(*text); ++text) value = value * 27u + static_cast<uint32_t>(*text - u'a' + 1);
    return static_cast<int32_t>(value - kLetterOffset);
  }
  return kUnreadable;
}

using ComponentValue = int32_t (*)(const char16_t*);

// Entries from size on are uninitialised and must not be read.
struct Part {
  std::array<int32_t, kMaxComponents> values;
  uint32_t size = 0;
};

// Reads components up to a NUL or a '-', leaving `text` on the unit that
// stopped it. Throws when the part has too many components.
void ReadPart(const char16_t*& text, ComponentValue valueOf, Part& part) {
  for (;;) {
    CheckArgument(part.size < kMaxComponents);
    // The value function gets a copy of the pointer, so the skip below passes the entire component
    // however much of it was read. Even an empty part yields one component, so size is at least 1
    // afterwards.
    part.values[part.size++] = valueOf(text);
    while (*text != 0 && *text != u'.' && *text != u'-') ++text;
    if (*text != u'.') return;
    ++text;
  }
}

// Orders two parts; `leftShorter` and `rightShorter` answer when one is a
// proper prefix of the other.
int Order(const Part& left, const Part& right, int leftShorter, int rightShorter) {
  const uint32_t common = left.size < right.size ? left.size : right.size;
  for (uint32_t i = 0; i < common; ++i) {
    if (left.values[i] != right.values[i]) return left.values[i] < right.values[i] ? -1 : 1;
  }
  if (left.size == right.size) return 0;
  return left.size < right.size ? leftShorter : rightShorter;
}

struct Range {
  Part start;
  Part end;
  bool hasEnd = false;
  // Without an end part the start serves as both ends, so a single reference compares as a range
  // of one unit.
  const Part& last() const { return hasEnd ? end : start; }
};

// Reading stops at a second '-'; what follows it has no effect on the result.
void ReadRange(const char16_t* text, ComponentValue valueOf, Range& range) {
  ReadPart(text, valueOf, range.start);
  if (*text == u'-') {
    ++text;
    range.hasEnd = true;
    ReadPart(text, valueOf, range.end);
  }
}

// The arguments are signs, left against right: s start to start, se left start to right end, es
// left end to right start, e end to end. Exactly one starts bit and one ends bit are set, before
// any masking.
uint32_t Relations(int s, int se, int es, int e) {
  uint32_t held = 0;
  if (s == 0 && e == 0) held |= dtCompareEqual;
  if (es < 0) held |= dtCompareLessThan;
  if (se > 0) held |= dtCompareGreaterThan;
  if (s >= 0 && e <= 0) held |= dtCompareLeftInRight;
  if (s <= 0 && e >= 0) held |= dtCompareRightInLeft;
  if (es >= 0 && se <= 0) held |= dtCompareIntersect;
  held |= s < 0 ? dtCompareStartsBefore : s == 0 ? dtCompareStartsEqual : dtCompareStartsAfter;
  held |= e < 0 ? dtCompareEndsBefore : e == 0 ? dtCompareEndsEqual : dtCompareEndsAfter;
  return held;
}

HRESULT DottedCompare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations,
                      ComponentValue valueOf) {
  return MethodFrame([&] {
    InitOutValue(relations);
    // The out value is set first, so this early return reports no relation. That covers null texts
    // and texts without a '.', even identical ones.
    if (!detail::SkipCommonPrefix(left, right)) return;
    // Two ranges of 63 components each stay well within the stack.
    Range first;
    Range second;
    ReadRange(left, valueOf, first);
    ReadRange(right, valueOf, second);
    // A shorter part names a whole unit: it starts no later and ends no
    // earlier than its sub-units.
    const int s = Order(first.start, second.start, -1, 1);
    // When one part is a prefix of the other the two overlap, so a start never counts as after the
    // opposite end, nor an end as before the opposite start, whichever is shorter. For 1.2 against
    // 1.2.3, s and se are -1, es and e are 1: the right lies in the left and they intersect.
    const int se = Order(first.start, second.last(), -1, -1);
    const int es = Order(first.last(), second.start, 1, 1);
    const int e = Order(first.last(), second.last(), 1, -1);
    *relations = Relations(s, se, es, e) & mask;
  });
}

}  // namespace

HRESULT StandardCompare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) {
  return DottedCompare(left, right, mask, relations, StandardComponentValue);
}

HRESULT CQelDataTypeStandardCompare::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                             uint32_t* relations) {
  return StandardCompare(left, right, mask, relations);
}

HRESULT CQelDataTypeStandardCompareWithLetter::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                                       uint32_t* relations) {
  return DottedCompare(left, right, mask, relations, LetterComponentValue);
}

namespace {
// These constants exist for their constructors, which run during static initialisation with the
// class ids.
const ClassRegistration<CQelDataTypeStandardCompare> kRegisterStandardCompare(
    CLSID_DataTypeStockImpl_QelDataTypeStandardCompare);
const ClassRegistration<CQelDataTypeStandardCompareWithLetter> kRegisterStandardCompareWithLetter(
    CLSID_DataTypeStockImpl_QelDataTypeStandardCompareWithLetter);
}  // namespace

}  // namespace DataTypeStockImpl
