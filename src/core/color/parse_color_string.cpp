/*
 * Turns a colour text into a colour value, trying the keyword table first and the hexadecimal
 * forms last. Both tables are maps searched without regard to case, built on first use and shared
 * by later calls. A system colour name is only noticed in the log and then falls through to the
 * failure result. Real colours are zero or positive, so they never collide with the negative
 * markers for no colour and for "hot".
 */
#include "core/color/parse_color_string.h"

#include <iterator>
#include <map>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/radix.h"

namespace {

// Orders the keys by their text. Without it the map would order pointers by address, and a
// caller's text would not match the literal with the same letters.
struct NoCaseLess {
  // The largest 32-bit count makes this a comparison of whole names, not of a prefix, so
  // "cornflower" and "cornflowerblue" stay separate keys.
  bool operator()(const char16_t* a, const char16_t* b) const { return WideStrNCompareNoCase(a, b, 0xFFFFFFFFu) < 0; }
};

using NameTable = std::map<const char16_t*, std::int32_t, NoCaseLess>;

// Swaps the red and blue bytes of 0xRRGGBB and leaves green in place. Rgb(0xFF8C00) moves 0xFF to
// the low byte, keeps 0x8C00 and gives 0x008CFF. The masks keep the top byte 0, so the result is
// never negative.
constexpr std::int32_t Rgb(std::uint32_t rrggbb) {
  return static_cast<std::int32_t>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}

using ColorName = std::pair<const char16_t*, std::int32_t>;

// Written as the standard writes them (#RRGGBB), stored as colour values.
constexpr ColorName kNamedColors[] = {
    {u"auto", kNoColor},
    {u"hot", kHotColor},
    {u"aliceblue", Rgb(0xF0F8FF)},
    {u"antiquewhite", Rgb(0xFAEBD7)},
    {u"aqua", Rgb(0x00FFFF)},
    {u"aquamarine", Rgb(0x7FFFD4)},
    {u"azure", Rgb(0xF0FFFF)},
    {u"beige", Rgb(0xF5F5DC)},
    {u"bisque", Rgb(0xFFE4C4)},
    {u"black", Rgb(0x000000)},
    {u"blanchedalmond", Rgb(0xFFEBCD)},
    {u"blue", Rgb(0x0000FF)},
    {u"blueviolet", Rgb(0x8A2BE2)},
    {u"brown", Rgb(0xA52A2A)},
    {u"burlywood", Rgb(0xDEB887)},
    {u"cadetblue", Rgb(0x5F9EA0)},
    {u"chartreuse", Rgb(0x7FFF00)},
    {u"chocolate", Rgb(0xD2691E)},
    {u"coral", Rgb(0xFF7F50)},
    {u"cornflower", Rgb(0x6495ED)},
    {u"cornflowerblue", Rgb(0x6495ED)},
    {u"cornsilk", Rgb(0xFFF8DC)},
    {u"crimson", Rgb(0xDC143C)},
    {u"cyan", Rgb(0x00FFFF)},
    {u"darkblue", Rgb(0x00008B)},
    {u"darkcyan", Rgb(0x008B8B)},
    {u"darkgoldenrod", Rgb(0xB8860B)},
    {u"darkgray", Rgb(0xA9A9A9)},
    {u"darkgreen", Rgb(0x006400)},
    {u"darkkhaki", Rgb(0xBDB76B)},
    {u"darkmagenta", Rgb(0x8B008B)},
    {u"darkolivegreen", Rgb(0x556B2F)},
    {u"darkorange", Rgb(0xFF8C00)},
    {u"darkorchid", Rgb(0x9932CC)},
    {u"darkred", Rgb(0x8B0000)},
    {u"darksalmon", Rgb(0xE9967A)},
    {u"darkseagreen", Rgb(0x8FBC8B)},
    {u"darkslateblue", Rgb(0x483D8B)},
    {u"darkslategray", Rgb(0x2F4F4F)},
    {u"darkturquoise", Rgb(0x00CED1)},
    {u"darkviolet", Rgb(0x9400D3)},
    {u"deeppink", Rgb(0xFF1493)},
    {u"deepskyblue", Rgb(0x00BFFF)},
    {u"dimgray", Rgb(0x696969)},
    {u"dodgerblue", Rgb(0x1E90FF)},
    {u"firebrick", Rgb(0xB22222)},
    {u"floralwhite", Rgb(0xFFFAF0)},
    {u"forestgreen", Rgb(0x228B22)},
    {u"fuchsia", Rgb(0xFF00FF)},
    {u"gainsboro", Rgb(0xDCDCDC)},
    {u"ghostwhite", Rgb(0xF8F8FF)},
    {u"gold", Rgb(0xFFD700)},
    {u"goldenrod", Rgb(0xDAA520)},
    {u"gray", Rgb(0x808080)},
    {u"green", Rgb(0x008000)},
    {u"greenyellow", Rgb(0xADFF2F)},
    {u"honeydew", Rgb(0xF0FFF0)},
    {u"hotpink", Rgb(0xFF69B4)},
    {u"indianred", Rgb(0xCD5C5C)},
    {u"indigo", Rgb(0x4B0082)},
    {u"ivory", Rgb(0xFFFFF0)},
    {u"khaki", Rgb(0xF0E68C)},
    {u"lavender", Rgb(0xE6E6FA)},
    {u"lavenderblush", Rgb(0xFFF0F5)},
    {u"lawngreen", Rgb(0x7CFC00)},
    {u"lemonchiffon", Rgb(0xFFFACD)},
    {u"lightblue", Rgb(0xADD8E6)},
    {u"lightcoral", Rgb(0xF08080)},
    {u"lightcyan", Rgb(0xE0FFFF)},
    {u"lightgoldenrodyellow", Rgb(0xFAFAD2)},
    {u"lightgray", Rgb(0xD3D3D3)},
    {u"lightgreen", Rgb(0x90EE90)},
    {u"lightgrey", Rgb(0xD3D3D3)},
    {u"lightpink", Rgb(0xFFB6C1)},
    {u"lightsalmon", Rgb(0xFFA07A)},
    {u"lightseagreen", Rgb(0x20B2AA)},
    {u"lightskyblue", Rgb(0x87CEFA)},
    {u"lightslategray", Rgb(0x778899)},
    {u"lightsteelblue", Rgb(0xB0C4DE)},
    {u"lightyellow", Rgb(0xFFFFE0)},
    {u"lime", Rgb(0x00FF00)},
    {u"limegreen", Rgb(0x32CD32)},
    {u"linen", Rgb(0xFAF0E6)},
    {u"magenta", Rgb(0xFF00FF)},
    {u"maroon", Rgb(0x800000)},
    {u"mediumaquamarine", Rgb(0x66CDAA)},
    {u"mediumblue", Rgb(0x0000CD)},
    {u"mediumorchid", Rgb(0xBA55D3)},
    {u"mediumpurple", Rgb(0x9370DB)},
    {u"mediumseagreen", Rgb(0x3CB371)},
    {u"mediumslateblue", Rgb(0x7B68EE)},
    {u"mediumspringgreen", Rgb(0x00FA9A)},
    {u"mediumturquoise", Rgb(0x48D1CC)},
    {u"mediumvioletred", Rgb(0xC71585)},
    {u"midnightblue", Rgb(0x191970)},
    {u"mintcream", Rgb(0xF5FFFA)},
    {u"mistyrose", Rgb(0xFFE4E1)},
    {u"moccasin", Rgb(0xFFE4B5)},
    {u"navajowhite", Rgb(0xFFDEAD)},
    {u"navy", Rgb(0x000080)},
    {u"oldlace", Rgb(0xFDF5E6)},
    {u"olive", Rgb(0x808000)},
    {u"olivedrab", Rgb(0x6B8E23)},
    {u"orange", Rgb(0xFFA500)},
    {u"orangered", Rgb(0xFF4500)},
    {u"orchid", Rgb(0xDA70D6)},
    {u"palegoldenrod", Rgb(0xEEE8AA)},
    {u"palegreen", Rgb(0x98FB98)},
    {u"paleturquoise", Rgb(0xAFEEEE)},
    {u"palevioletred", Rgb(0xDB7093)},
    {u"papayawhip", Rgb(0xFFEFD5)},
    {u"peachpuff", Rgb(0xFFDAB9)},
    {u"peru", Rgb(0xCD853F)},
    {u"pink", Rgb(0xFFC0CB)},
    {u"plum", Rgb(0xDDA0DD)},
    {u"powderblue", Rgb(0xB0E0E6)},
    {u"purple", Rgb(0x800080)},
    {u"red", Rgb(0xFF0000)},
    {u"rosybrown", Rgb(0xBC8F8F)},
    {u"royalblue", Rgb(0x4169E1)},
    {u"saddlebrown", Rgb(0x8B4513)},
    {u"salmon", Rgb(0xFA8072)},
    {u"sandybrown", Rgb(0xF4A460)},
    {u"seagreen", Rgb(0x2E8B57)},
    {u"seashell", Rgb(0xFFF5EE)},
    {u"sienna", Rgb(0xA0522D)},
    {u"silver", Rgb(0xC0C0C0)},
    {u"skyblue", Rgb(0x87CEEB)},
    {u"slateblue", Rgb(0x6A5ACD)},
    {u"slategray", Rgb(0x708090)},
    {u"snow", Rgb(0xFFFAFA)},
    {u"springgreen", Rgb(0x00FF7F)},
    {u"steelblue", Rgb(0x4682B4)},
    {u"tan", Rgb(0xD2B48C)},
    {u"teal", Rgb(0x008080)},
    {u"thistle", Rgb(0xD8BFD8)},
    {u"tomato", Rgb(0xFF6347)},
    {u"turquoise", Rgb(0x40E0D0)},
    {u"violet", Rgb(0xEE82EE)},
    {u"wheat", Rgb(0xF5DEB3)},
    {u"white", Rgb(0xFFFFFF)},
    {u"whitesmoke", Rgb(0xF5F5F5)},
    {u"yellow", Rgb(0xFFFF00)},
    {u"yellowgreen", Rgb(0x9ACD32)},
};

// The table is built on the first call, and the reference stays valid for later ones. The map
// stores only pointers, which is sound because the keys are string literals that live as long as
// the program.
const NameTable& NamedColors() {
  static const NameTable table(std::begin(kNamedColors), std::end(kNamedColors));
  return table;
}

// Name to the Windows index of the system colour it stands for.
const NameTable& SystemColors() {
  // Different names may share an index: "buttonface" and "threedface" are both 15. The keys are
  // unique even when case is ignored, as the map would keep only one entry for equal names.
  static const NameTable table = {
      {u"activeborder", 10},   {u"activecaption", 2},    {u"appworkspace", 12},
      {u"background", 1},      {u"buttonface", 15},      {u"buttonhighlight", 20},
      {u"buttonshadow", 16},   {u"buttontext", 18},      {u"captiontext", 9},
      {u"graytext", 17},       {u"highlight", 13},       {u"highlighttext", 14},
      {u"inactiveborder", 11}, {u"inactivecaption", 3},  {u"inactivecaptiontext", 19},
      {u"infobackground", 24}, {u"infotext", 23},        {u"menu", 4},
      {u"menutext", 7},        {u"scrollbar", 0},        {u"threeddarkshadow", 21},
      {u"threedface", 15},     {u"threedhighlight", 20}, {u"threedlightshadow", 16},
      {u"threedshadow", 16},   {u"window", 5},           {u"windowframe", 6},
      {u"windowtext", 8},
  };
  return table;
}

// "#rgb" or "#rrggbb"; kNoColor for any other length or a unit that is no
// hexadecimal digit.
std::int32_t ParseHexColor(const unicode::ustring& text) {
  // The size counts the leading '#', so 4 units mean one digit per channel and 7 mean two. The '#'
  // itself is not checked here; the caller has done that.
  const unicode::ustring::size_type size = text.size();
  if (size != 4 && size != 7) return kNoColor;
  const int digitsPerChannel = size == 4 ? 1 : 2;
  // Channels are in text order: red, green, blue. They must start at zero because the digits are
  // accumulated into them.
  std::int32_t channels[3] = {};
  for (int channel = 0; channel < 3; ++channel) {
    for (int digit = 0; digit < digitsPerChannel; ++digit) {
      // The 1 skips the '#'. In "#rrggbb" the first green digit is at 1 + 1 * 2 + 0 = 3; in "#rgb"
      // it is at 1 + 1 * 1 + 0 = 2.
      const char16_t unit = text.begin()[1 + channel * digitsPerChannel + digit];
      // Two digits build up from the left: "8C" gives 8, then 8 * 16 + 12 = 140. One bad digit
      // rejects the whole text, so no partly read colour gets out.
      if (!AccumulateRadixDigit(16, unit, channels[channel])) return kNoColor;
    }
    // Multiplying by 17 equals digit * 16 + digit, so 0 stays 0 and 15 becomes 255, and the short
    // form covers the full range.
    if (digitsPerChannel == 1) channels[channel] *= 17;  // 'a' stands for 0xaa
  }
  // Red goes to the low byte, as in Rgb. "#f80" has channels 255, 136 and 0, giving 255 + 136 *
  // 256 = 35071, or 0x0088FF. No channel exceeds 255, so none carries into the next.
  return channels[0] + channels[1] * 256 + channels[2] * 65536;
}

}  // namespace

std::int32_t ParseColorString(const unicode::ustring& text) {
  // Must come first, since the test for '#' below reads the first unit.
  if (text.empty()) return kNoColor;
  const NameTable& named = NamedColors();
  // "auto" is found here but its value is kNoColor, so callers cannot tell it from a text that
  // failed to parse.
  if (const auto found = named.find(text.c_str()); found != named.end()) return found->second;
  const NameTable& system = SystemColors();
  // Only the presence of the name counts; its index is not used. No system name begins with '#',
  // so control goes on to the last return.
  if (system.find(text.c_str()) != system.end()) VESTAMAR_PORT_NOTICE();
  // With no trimming, a space before the '#' makes the text fail.
  if (text.begin()[0] == u'#') return ParseHexColor(text);
  return kNoColor;
}
