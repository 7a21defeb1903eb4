#include "diesel/scheme/number_styles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/macro/diesel_policy.h"

namespace Diesel {

namespace {

// Values read from text stop growing here: far past anything that can be
// written within kMaxFormattedUnits, and far from overflowing.
constexpr int64_t kValueCeiling = int64_t{1} << 40;


char16_t FirstUnit(const unicode::ustring& text) { return text.empty() ? u'\0' : text.c_str()[0]; }

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool IsAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool IsRomanLetter(char16_t unit) {
  const char16_t lower = IsAsciiLetter(unit) ? static_cast<char16_t>(unit | 0x20) : unit;
  return std::u16string_view(u"ivxlcdm").find(lower) != std::u16string_view::npos;
}

template <class Test>
bool AllUnits(const unicode::ustring& text, Test&& test) {
  const std::u16string_view units = text.view();
  return std::all_of(units.begin(), units.end(), test);
}

// The leading decimal number (an optional "-", then digits), held at
// kValueCeiling either way; 0 when there is none.
int64_t LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++i;
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), kValueCeiling);
  }
  return negative ? -value : value;
}

unicode::ustring Letters(int64_t number, bool upper) {
  if (number <= 0) return {};
  const int64_t count = (number - 1) / 26 + 1;
  if (count > static_cast<int64_t>(kMaxFormattedUnits)) return {};
  const char16_t letter = static_cast<char16_t>((upper ? u'A' : u'a') + (number - 1) % 26);
  return unicode::ustring(static_cast<unicode::ustring::size_type>(count), letter);
}

// One decimal digit in a place whose symbols are one, five and ten.
void AppendRomanDigit(unicode::ustring& out, int digit, char16_t one, char16_t five, char16_t ten) {
  static constexpr const char* kPatterns[10] = {"", "1", "11", "111", "15", "5", "51", "511", "5111", "1t"};
  for (const char* p = kPatterns[digit]; *p; ++p) out.push_back(*p == '1' ? one : *p == '5' ? five : ten);
}

unicode::ustring Roman(std::u16string_view number, bool upper) {
  const auto symbol = [upper](char ch) -> char16_t {
    return static_cast<char16_t>(upper ? ch : ch | 0x20);
  };
  const size_t places = std::min<size_t>(number.size(), 3);
  const int64_t thousands = std::max<int64_t>(0, LeadingNumber(number.substr(0, number.size() - places)));
  if (thousands > static_cast<int64_t>(kMaxFormattedUnits)) return {};
  unicode::ustring out(static_cast<unicode::ustring::size_type>(thousands), symbol('M'));
  static constexpr char kSymbols[3][3] = {{'C', 'D', 'M'}, {'X', 'L', 'C'}, {'I', 'V', 'X'}};
  for (size_t k = 0; k < places; ++k) {
    const char16_t unit = number[number.size() - places + k];
    const int digit = IsDigit(unit) ? unit - u'0' : 0;
    const char* place = kSymbols[3 - places + k];
    AppendRomanDigit(out, digit, symbol(place[0]), symbol(place[1]), symbol(place[2]));
  }
  if (out.size() > kMaxFormattedUnits) return {};
  return out;
}

int32_t RomanValue(char16_t unit) {
  switch (unit) {
    case u'i': return 1;
    case u'v': return 5;
    case u'x': return 10;
    case u'l': return 50;
    case u'c': return 100;
    case u'd': return 500;
    case u'm': return 1000;
    default: return 0;
  }
}

unicode::ustring Decimal(uint32_t wrapped) {
  return unicode::ustring(std::to_string(static_cast<int32_t>(wrapped)).c_str());
}

// Sums the letters, a smaller one before a larger partner subtracting
// (iv, ix, xl, xc, cd, cm). Any other unit adds nothing and fails the
// reading. Sums wrap in 32 bits, as the decimal text they become.
NumberReading ReadRoman(const unicode::ustring& text) {
  unicode::ustring lower(text);
  DieselPolicyWString::Lower(lower);
  const std::u16string_view units = lower.view();
  NumberReading reading;
  uint32_t total = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const char16_t next = i + 1 < units.size() ? units[i + 1] : u'\0';
    const bool subtracts = (unit == u'i' && (next == u'v' || next == u'x')) ||
                           (unit == u'x' && (next == u'l' || next == u'c')) ||
                           (unit == u'c' && (next == u'd' || next == u'm'));
    if (subtracts) {
      total += static_cast<uint32_t>(RomanValue(next) - RomanValue(unit));
      ++i;
      continue;
    }
    const int32_t value = RomanValue(unit);
    if (value == 0) reading.failed = true;
    total += static_cast<uint32_t>(value);
  }
  reading.value = Decimal(total);
  return reading;
}

// The first letter's place in the alphabet plus 26 for every further
// letter: a 1, z 26, aa 27, bb 28. An empty text names no number.
NumberReading ReadLetters(const unicode::ustring& text) {
  if (text.empty()) return {{}, true};
  unicode::ustring lower(text);
  DieselPolicyWString::Lower(lower);
  const char16_t first = lower.c_str()[0];
  const uint32_t place = first >= u'a' && first <= u'z' ? static_cast<uint32_t>(first - u'a' + 1) : 0;
  return {Decimal(place + 26u * (static_cast<uint32_t>(lower.size()) - 1)), false};
}

NumberReading ReadDigits(const unicode::ustring& text) { return {text, !AllUnits(text, IsDigit)}; }

}  // namespace

unicode::ustring FormatNumber(const unicode::ustring& style, const unicode::ustring& number) {
  switch (FirstUnit(style)) {
    case u'1': return number;
    case u'A': return Letters(LeadingNumber(number.view()), true);
    case u'a': return Letters(LeadingNumber(number.view()), false);
    case u'X': return Roman(number.view(), true);
    case u'x': return Roman(number.view(), false);
    default: return {};
  }
}

NumberReading ReadNumber(const unicode::ustring& style, const unicode::ustring& text) {
  switch (FirstUnit(style)) {
    case u'X':
    case u'x': return ReadRoman(text);
    case u'A':
    case u'a': return ReadLetters(text);
    case u'1': return ReadDigits(text);
    case u'?':
      // "mix" or "c" is a Roman numeral here, not letters.
      if (AllUnits(text, IsDigit)) return ReadDigits(text);
      if (AllUnits(text, IsRomanLetter)) return ReadRoman(text);
      if (AllUnits(text, IsAsciiLetter)) return ReadLetters(text);
      return {{}, true};
    default: return {{}, true};
  }
}

}  // namespace Diesel
