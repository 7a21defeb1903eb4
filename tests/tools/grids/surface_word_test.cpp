/*
 * Checks what LibraryTools::SurfaceWord makes of a piece of text, calling it through one helper
 * that copies the result out for comparison. Hand-picked inputs show the main rules: the ends of
 * the text are cut, Hebrew cantillation inside a word goes, and a Greek grave turns into an acute.
 * Two sweeps then go through the dropped Hebrew marks and the varia letters code by code, with
 * neighbouring codes that must stay as they are.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid_fakes.h"
#include "tools/grids/column_handlers.h"

namespace {

// The result is copied into a std::u16string while the word that owns the characters still exists,
// so the caller holds no view into a destroyed local.
std::u16string Word(std::u16string_view text) {
  const unicode::ustring word = LibraryTools::SurfaceWord(text);
  return std::u16string(word.view());
}

TEST(SurfaceWordTest, Cases) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {"Greek in guillemets with a comma", u"\u00AB\u03BB\u03CC\u03B3\u03BF\u03C2\u00BB,",
       u"\u03BB\u03CC\u03B3\u03BF\u03C2"},
      {"a lone alpha with varia", u"\u1F70", u"\u03AC"},
      {"Hebrew keeps points, loses cantillation",
       u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u0596\u05D9\u05EA\u05C3",
       u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA"},
      {"punctuation alone is kept whole", u".,;!", u".,;!"},
      {"spaces alone are kept whole", u"  ", u"  "},
      {"empty", u"", u""},
      {"grave after a Greek letter becomes acute", u"\u03B1\u0300", u"\u03B1\u0301"},
      {"grave after a Latin letter stays", u"a\u0300", u"a\u0300"},
      {"dot marks after Hebrew are dropped", u"\u05D0\u0307\u05D1\u0323", u"\u05D0\u05D1"},
      {"dot marks after Greek stay", u"\u03B1\u0307", u"\u03B1\u0307"},
      {"a mark keeps the script of its base", u"\u05D0\u05B0\u0307", u"\u05D0\u05B0"},
      {"tags in the cut ends are kept", u"\U000E0001\U000E0065\U000E006E \u00AB\u03B1\u00BB \U000E007F",
       u"\U000E0001\U000E0065\U000E006E\u03B1\U000E007F"},
      {"a surrogate pair inside stays", u"(\U0001D538x)", u"\U0001D538x"},
      {"control characters are cut", u"\u0001word\u0009", u"word"},
      {"cantillation kept at U+05A2", u"\u05D0\u05A2", u"\u05D0\u05A2"},
      {"a lone surrogate stays", u"\xD800" u"a", u"\xD800" u"a"},
  };
  for (const auto& test : cases) EXPECT_EQ(Word(test.text), test.expected) << test.name;
}

TEST(SurfaceWordTest, EveryDroppedHebrewMark) {
  // Both ends of a range belong to it. U+05A2 lies in the gap between the first two ranges, which
  // is why it is expected to stay.
  const std::vector<std::pair<char16_t, char16_t>> dropped = {
      {0x0591, 0x05A1}, {0x05A3, 0x05AF}, {0x05BD, 0x05C0}, {0x05C3, 0x05C4}, {0x05F3, 0x05F4}, {0xFB1E, 0xFB1E}};
  for (const auto& [first, last] : dropped) {
    // The loop ends because the highest last value is 0xFB1E; with a last of 0xFFFF, c would wrap
    // round to 0 and the condition would hold for ever.
    for (char16_t c = first; c <= last; ++c) {
      // The mark stands between two letters, so its loss shows the rule for marks inside a word
      // and not the cutting of the ends.
      const std::u16string text = {u'\u05D0', c, u'\u05D1'};
      EXPECT_EQ(Word(text), u"\u05D0\u05D1") << std::hex << static_cast<int>(c);
    }
  }
  // These codes border the ranges above: U+05BC comes just before 0x05BD, U+05C1 and U+05C2 lie
  // between 0x05C0 and 0x05C3, and U+05C5 follows 0x05C4.
  for (const char16_t kept : {u'\u05A2', u'\u05B0', u'\u05BC', u'\u05C1', u'\u05C2', u'\u05C5'}) {
    const std::u16string text = {u'\u05D0', kept, u'\u05D1'};
    EXPECT_EQ(Word(text), text) << std::hex << static_cast<int>(kept);
  }
}

TEST(SurfaceWordTest, EveryVariaBecomesOxia) {
  // Many targets lie two codes up, as U+1F02 to U+1F04, but the distance is not fixed: U+1FCD goes
  // to U+1FCE, and U+1F70 leaves the block for U+03AC.
  const std::vector<std::pair<char16_t, char16_t>> pairs = {
      {0x1F02, 0x1F04}, {0x1F03, 0x1F05}, {0x1F0A, 0x1F0C}, {0x1F0B, 0x1F0D}, {0x1F12, 0x1F14}, {0x1F13, 0x1F15},
      {0x1F1A, 0x1F1C}, {0x1F1B, 0x1F1D}, {0x1F22, 0x1F24}, {0x1F23, 0x1F25}, {0x1F2A, 0x1F2C}, {0x1F2B, 0x1F2D},
      {0x1F32, 0x1F34}, {0x1F33, 0x1F35}, {0x1F3A, 0x1F3C}, {0x1F3B, 0x1F3D}, {0x1F42, 0x1F44}, {0x1F43, 0x1F45},
      {0x1F4A, 0x1F4C}, {0x1F4B, 0x1F4D}, {0x1F52, 0x1F54}, {0x1F53, 0x1F55}, {0x1F5B, 0x1F5D}, {0x1F62, 0x1F64},
      {0x1F63, 0x1F65}, {0x1F6A, 0x1F6C}, {0x1F6B, 0x1F6D}, {0x1F70, 0x03AC}, {0x1F72, 0x03AD}, {0x1F74, 0x03AE},
      {0x1F76, 0x03AF}, {0x1F78, 0x03CC}, {0x1F7A, 0x03CD}, {0x1F7C, 0x03CE}, {0x1F82, 0x1F84}, {0x1F83, 0x1F85},
      {0x1F8A, 0x1F8C}, {0x1F8B, 0x1F8D}, {0x1F92, 0x1F94}, {0x1F93, 0x1F95}, {0x1F9A, 0x1F9C}, {0x1F9B, 0x1F9D},
      {0x1FA2, 0x1FA4}, {0x1FA3, 0x1FA5}, {0x1FAA, 0x1FAC}, {0x1FAB, 0x1FAD}, {0x1FB2, 0x1FB4}, {0x1FBA, 0x0386},
      {0x1FC2, 0x1FC4}, {0x1FC8, 0x0388}, {0x1FCA, 0x0389}, {0x1FCD, 0x1FCE}, {0x1FD2, 0x0390}, {0x1FDA, 0x038A},
      {0x1FDD, 0x1FDE}, {0x1FE2, 0x03B0}, {0x1FEA, 0x038E}, {0x1FED, 0x0385}, {0x1FF2, 0x1FF4}, {0x1FF8, 0x038C},
      {0x1FFA, 0x038F},
  };
  for (const auto& [varia, oxia] : pairs) {
    // Inside a word, and alone (where a symbol such as U+1FED is no letter).
    const std::u16string word = {u'\u03B1', varia, u'\u03B2'};
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(Word(word), (std::u16string{u'\u03B1', oxia, u'\u03B2'})) << std::hex << static_cast<int>(varia);
    EXPECT_EQ(Word(std::u16string(1, varia)), std::u16string(1, oxia)) << std::hex << static_cast<int>(varia);
  }
  // Neighbours that are not in the table stay.
  for (const char16_t other : {u'\u1F00', u'\u1F04', u'\u1F71', u'\u1FF6'}) {
    // U+1F04 is the target of U+1F02 and must not be mapped further. U+1F71 stays although Unicode
    // treats it as equivalent to U+03AC, so full normalization would fail here.
    EXPECT_EQ(Word(std::u16string(1, other)), std::u16string(1, other));
  }
}

}  // namespace
