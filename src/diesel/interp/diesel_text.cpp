#include "diesel/interp/diesel_text.h"

#include <unicode/uchar.h>

#include <limits>

#include "core/unicode/numeric_text.h"

namespace Diesel {

bool IsTrue(const unicode::ustring& text) {
  return !(text.empty() || (text.size() == 1 && text.c_str()[0] == u'0'));
}

void SetBool(unicode::ustring& out, bool value) { out.assign(1, value ? u'1' : u'0'); }

namespace {

// The value of unit as a digit of radix, or -1.
int DigitValue(char16_t unit, int radix) {
  int digit = -1;
  if (unit >= u'0' && unit <= u'9') {
    digit = unit - u'0';
  } else if (unit >= u'a' && unit <= u'z') {
    digit = unit - u'a' + 10;
  } else if (unit >= u'A' && unit <= u'Z') {
    digit = unit - u'A' + 10;
  }
  return digit < radix ? digit : -1;
}

}  // namespace

bool ReadInteger(const unicode::ustring& text, int32_t& value, int radix) {
  const char16_t* p = text.begin();
  const char16_t* const end = text.end();
  const bool negative = p != end && *p == u'-';
  if (negative) ++p;
  const char16_t* const digits = p;
  uint32_t magnitude = 0;  // unsigned, so that too many digits wrap
  for (; p != end; ++p) {
    const int digit = DigitValue(*p, radix);
    if (digit < 0) break;
    magnitude = magnitude * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
  }
  if (!negative && p == digits) return false;
  value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

int32_t IntegerOf(const unicode::ustring& text, int32_t fallback) {
  int32_t value = fallback;
  ReadInteger(text, value);
  return value;
}

void AppendInteger(unicode::ustring& out, int32_t value) { AppendNumberInRadix(10, value, out, 0); }

namespace {

char16_t LowerUnit(char16_t unit) {
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
  const UChar32 lower = u_tolower(unit);
  // A surrogate unit maps to itself; only mappings within the BMP fit.
  return lower <= 0xFFFF ? static_cast<char16_t>(lower) : unit;
}

}  // namespace

unicode::ustring MacroKey(const unicode::ustring& name) {
  unicode::ustring key = name;
  char16_t* units = key.data();
  for (unicode::ustring::size_type i = 0; i < key.size(); ++i) units[i] = LowerUnit(units[i]);
  return key;
}

bool MacroNameOrder::operator()(const unicode::ustring& a, const unicode::ustring& b) const noexcept {
  const char16_t* p = a.begin();
  const char16_t* q = b.begin();
  for (; p != a.end() && q != b.end(); ++p, ++q) {
    const char16_t x = LowerUnit(*p);
    const char16_t y = LowerUnit(*q);
    if (x != y) return x < y;
  }
  return p == a.end() && q != b.end();
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  if (c == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(product));
  return product / c;
}

}  // namespace Diesel
