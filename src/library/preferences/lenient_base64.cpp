/*
 * Decodes base64 in one pass: each character becomes a six-bit value or a negative mark, values
 * and padding are gathered in fours, and DecodeGroup turns each group into one to three bytes.
 */
#include "library/preferences/lenient_base64.h"

#include <array>

namespace Preferences {
namespace {

// The marks are negative so that they cannot collide with the values 0 to 63.
constexpr int kPadding = -2;
constexpr int kSkipped = -3;
constexpr int kStop = -1;

int ClassifyUnit(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return unit - u'A';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 26;
  if (unit >= u'0' && unit <= u'9') return unit - u'0' + 52;
  if (unit == u'+') return 62;
  if (unit == u'/') return 63;
  if (unit == u'=') return kPadding;
  if (unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r') return kSkipped;
  return kStop;
}

// One group of four characters; a padding character stands for zero bits
// and stops the group's output at its position.
void DecodeGroup(const std::array<int, 4>& group, std::string& out) {
  auto bits = [&](int i) { return group[i] < 0 ? 0 : group[i]; };
  // "TWE=" gives 19, 22, 4 and padding: 76 | 1 is 77, then 96 | 1 is 97, and the padding in the
  // last place ends the output after two bytes.
  out.push_back(static_cast<char>((bits(0) << 2) | (bits(1) >> 4)));
  if (group[2] == kPadding) return;
  out.push_back(static_cast<char>(((bits(1) & 15) << 4) | (bits(2) >> 2)));
  if (group[3] == kPadding) return;
  out.push_back(static_cast<char>(((bits(2) & 3) << 6) | bits(3)));
}

}  // namespace

std::string DecodeBase64Lenient(std::u16string_view text) {
  std::string out;
  // Four characters give three bytes; the extra 3 covers an incomplete last group.
  out.reserve(text.size() / 4 * 3 + 3);
  std::array<int, 4> group{};
  int collected = 0;
  for (char16_t unit : text) {
    const int value = ClassifyUnit(unit);
    if (value == kSkipped) continue;
    if (value == kStop) break;
    group[collected++] = value;
    if (collected == 4) {
      DecodeGroup(group, out);
      collected = 0;
    }
  }
  if (collected > 0) {
    for (int i = collected; i < 4; ++i) group[i] = kPadding;
    DecodeGroup(group, out);
  }
  return out;
}

}  // namespace Preferences
