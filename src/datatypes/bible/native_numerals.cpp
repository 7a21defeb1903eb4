#include "datatypes/bible/native_numerals.h"

#include <array>
#include <optional>

namespace DataTypeBibleImpl {
namespace {

// Index 0 is zero, 1 to 10 the digits 0 to 9 (index minus one), 11 ten and
// 12 hundred. A unit's index is its first place in its table.
constexpr std::array<char16_t, 13> kIdeographic = {u'\u96F6', u'\u3007', u'\u4E00', u'\u4E8C', u'\u4E09',
                                                   u'\u56DB', u'\u4E94', u'\u516D', u'\u4E03', u'\u516B',
                                                   u'\u4E5D', u'\u5341', u'\u767E'};
constexpr std::array<char16_t, 11> kThai = {u'\u0E50', u'\u0E50', u'\u0E51', u'\u0E52', u'\u0E53', u'\u0E54',
                                            u'\u0E55', u'\u0E56', u'\u0E57', u'\u0E58', u'\u0E59'};
constexpr int kZero = 0;
constexpr int kTen = 11;
constexpr int kHundred = 12;

class NumeralTable {
 public:
  explicit NumeralTable(std::u16string_view units) : units_(units) {}

  std::optional<int> IndexOf(char16_t unit) const {
    const std::size_t at = units_.find(unit);
    if (at == std::u16string_view::npos) return std::nullopt;
    return static_cast<int>(at);
  }
  // Whether the unit at `i` of `text` is a numeral; past the end is none.
  bool IsNumeralAt(std::u16string_view text, std::size_t i) const {
    return i < text.size() && IndexOf(text[i]).has_value();
  }

 private:
  std::u16string_view units_;
};

bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

void ConvertNativeNumerals(std::u16string& text, std::u16string_view languageTag) {
  const std::u16string_view tag = languageTag.substr(0, 2);
  std::u16string_view units;
  if (tag == u"zh" || tag == u"ko" || tag == u"ja") {
    units = std::u16string_view(kIdeographic.data(), kIdeographic.size());
  } else if (tag == u"th") {
    units = std::u16string_view(kThai.data(), kThai.size());
  } else {
    return;
  }
  const NumeralTable table(units);
  const std::u16string_view input = text;
  const char16_t tenUnit = kIdeographic[kTen];
  const char16_t hundredUnit = kIdeographic[kHundred];
  std::u16string out;
  out.reserve(input.size() + 8);
  bool inNumber = false;   // the previous unit ended a numeral, or was a space after one
  bool colonDone = false;  // a colon went between a native number and ASCII digits since the last "-"

  for (std::size_t i = 0; i < input.size(); ++i) {
    const char16_t unit = input[i];
    const std::optional<int> index = table.IndexOf(unit);
    const bool last = i + 1 == input.size();
    const bool nextIsNumeral = table.IsNumeralAt(input, i + 1);
    if (index == kZero) {
      out += u'0';
      inNumber = true;
    } else if (index && *index <= 10) {
      out += static_cast<char16_t>(u'0' + (*index - 1));
      inNumber = true;
    } else if (index == kTen) {
      if (i > 0 && input[i - 1] == hundredUnit) {
        // 百十 is 110; with a digit after it (百十五) the ten is the tens digit.
        const std::optional<int> next = last ? std::nullopt : table.IndexOf(input[i + 1]);
        out += next && *next <= 10 ? u"1" : u"10";
        continue;
      }
      if (!inNumber) out += u'1';  // a leading ten means one ten
      if (last || !nextIsNumeral) out += u'0';
      inNumber = true;
    } else if (index == kHundred) {
      if (i == 0 || !inNumber) out += u'1';
      if (last || !nextIsNumeral) {
        out += u"00";
      } else if (i + 2 == input.size()) {
        if (input[i + 1] != tenUnit) out += u'0';
      } else if (!table.IsNumeralAt(input, i + 2) && input[i + 1] != tenUnit) {
        out += u'0';
      }
      inNumber = true;
    } else {
      if (IsAsciiDigit(unit) && inNumber && !colonDone) {
        out += u':';
        colonDone = true;
      }
      if (unit == u'-') colonDone = false;
      if (unit != u' ') inNumber = false;
      out += unit;
    }
  }
  text = std::move(out);
}

}  // namespace DataTypeBibleImpl
