/*
 * Converts text between font bytes and Unicode through the font map converter and checks both the
 * text and the result code. The fixture's loadMaps installs and loads a small language file with
 * five font maps, run makes one conversion in either direction, and names reads the list of map
 * names. A test that needs maps calls loadMaps first; one test leaves it out to see the converter
 * with none. Null arguments, the trace switch and creation by prog id have tests of their own.
 */
#include "resource/tools/font_map_text_converter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "resource/stream_trace.h"
#include "text/fontmaps/font_map_list.h"
#include "text/language_file_fixture.h"

namespace {

using langtest::LanguageFileContents;
using langtest::LanguageFileTest;
using langtest::Record;
using resource_test::StreamTrace;
using vestamar::test::FontMapFields;
using vestamar::test::TranslationTableFields;

constexpr std::uint16_t kUnitsOut = 2;
constexpr std::uint16_t kRightToLeft = 2;

// A decoding table of single bytes, each to one unit.
TranslationTableFields BytesToUnits(const std::map<std::uint8_t, char16_t>& pairs) {
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> keys;
  // Each unit is stored low byte first: U+03B1 becomes the bytes B1 03.
  for (const auto& [byte, unit] : pairs)
    keys.push_back({byte, {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)}});
  return TranslationTableFields::flat(kUnitsOut, keys);
}

FontMapFields ConvertingMap(std::string name, std::string language, const std::map<std::uint8_t, char16_t>& decoding,
                            const std::map<char16_t, char>& encoding) {
  FontMapFields map(std::move(name));
  map.texts[0] = std::move(language);
  // The first table decodes and the second encodes. They are given separately and need not mirror
  // each other: the Hebrew map below decodes one byte but encodes three letters.
  map.tables = std::make_pair(BytesToUnits(decoding), TranslationTableFields::unitsToBytes(encoding));
  return map;
}

class FontMapTextConverterTest : public LanguageFileTest {
 protected:
  // "*Greek" comes first, so names of no map convert through it.
  void loadMaps() {
    LanguageFileContents contents;
    contents.layout = LanguageFileContents::FontMapLayout::List;
    contents.languages.push_back(Record(1033, 1033, "English"));
    // The one record with the right-to-left flag; the visual-order case converts through the map
    // of this language.
    contents.languages.push_back(Record(1037, 1037, "Hebrew", {}, kRightToLeft));
    contents.fontMaps.push_back(ConvertingMap("*Greek", "Greek", {{0x61, u'\u03B1'}, {0xE1, u'\u03B2'}},
                                              {{u'\u03B1', 'a'}, {u'\u03B2', '\xE1'}}));
    contents.fontMaps.push_back(ConvertingMap("*Hebrew", "Hebrew", {{0xE0, u'\u05D0'}},
                                              {{u'\u05D0', '\xE0'}, {u'\u05D1', '\xE1'}, {u'\u05D2', '\xE2'}}));
    FontMapFields plain("&Plain");
    plain.value = 1;  // passes text through
    contents.fontMaps.push_back(plain);
    // Two maps without tables, present for the list of names. "*Alphabet" is added last yet has to
    // be listed first.
    contents.fontMaps.push_back(FontMapFields("*GreekExtra"));
    contents.fontMaps.push_back(FontMapFields("*Alphabet"));
    // Capturing starts before the file is installed and loaded, so that the assertion below can
    // show what was logged on the way.
    captureLog();
    install(contents);
    load();
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(fontmap::FontMapCount(), 5u) << logText();
  }

  struct Result {
    HRESULT hr;
    std::u16string text;
  };

  Result run(bool toUnicode, const std::u16string& text, const char16_t* font) {
    WideStrArrayHolder out;
    const HRESULT hr = toUnicode ? converter_.ConvertToUnicode(text.c_str(), font, out.receive())
                                 : converter_.ConvertFromUnicode(text.c_str(), font, out.receive());
    // The text is copied out here because the holder that received it ends with this function.
    return {hr, std::u16string(out.view())};
  }

  std::vector<std::u16string> names() {
    IQelStrings* list = nullptr;
    EXPECT_EQ(converter_.GetFontMapNames(&list), S_OK);
    // The list belongs to the caller, so it is owned before the null check and deleted on each way
    // out.
    std::unique_ptr<IQelStrings> owned(list);
    if (list == nullptr) return {};
    WideStrListHolder texts;
    // The largest 32-bit count asks for more than the list holds; the size of the result is what
    // counts the names. The texts are copied below, before their holder goes.
    EXPECT_EQ(list->GetStrings(0, 0xFFFFFFFFu, texts.textsSlot(), texts.countSlot()), S_OK);
    std::vector<std::u16string> found;
    for (std::size_t i = 0; i < texts.size(); ++i) found.emplace_back(texts.get()[i]);
    return found;
  }

  using CQelConverter = KardoRes::CQelKardoFontMapTextConverter;
  CQelConverter converter_;
};

TEST_F(FontMapTextConverterTest, ConvertsThroughTheFontsMap) {
  loadMaps();
  const std::u16string longBytes(400, u'a');
  const std::u16string longAlphas(400, u'\u03B1');
  struct Case {
    const char* name;
    bool toUnicode;
    std::u16string text;
    const char16_t* font;
    HRESULT hr;
    std::u16string expected;
  };
  // S_FALSE marks text passed through unchanged; S_OK stands for a conversion, even one with an
  // empty result. Characters without an entry stay as they are: "ab" through Greek turns 0x61 into
  // U+03B1 and leaves the b. In the right-to-left case the letters encode to E0 E1 E2 and come out
  // reversed as E2 E1 E0, each byte widened to one unit.
  const Case cases[] = {
      {"bytes to units", true, u"ab", u"Greek", S_OK, u"\u03B1b"},
      // Each unit is one byte of the font: 0xE1 is the font's beta, not the
      // UTF-8 of U+00E1.
      {"bytes from 0x80", true, u"\u00E1a", u"Greek", S_OK, u"\u03B2\u03B1"},
      {"leading blanks and punctuation", true, u"a", u"  *Greek", S_OK, u"\u03B1"},
      {"unknown font uses the first map", true, u"a", u"NoSuchFont", S_OK, u"\u03B1"},
      {"null font uses the first map", true, u"a", nullptr, S_OK, u"\u03B1"},
      {"empty text", true, u"", u"Greek", S_OK, u""},
      {"long result", true, longBytes, u"Greek", S_OK, longAlphas},
      {"UTF8 converts nothing", true, u"abc", u"utf8", S_OK, u""},
      {"pass-through map", true, u"a\u00E1", u"Plain", S_FALSE, u"a\u00E1"},
      {"units to bytes", false, u"\u03B1\u03B2x", u"Greek", S_OK, u"a\u00E1x"},
      {"right to left in visual order", false, u"\u05D0\u05D1\u05D2", u"Hebrew", S_OK, u"\u00E2\u00E1\u00E0"},
      {"empty text from Unicode", false, u"", u"Greek", S_OK, u""},
      {"UTF8 from Unicode", false, u"abc", u"UTF8", S_OK, u""},
      {"pass-through from Unicode", false, u"\u05D0b", u"Plain", S_FALSE, u"\u05D0b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = run(c.toUnicode, c.text, c.font);
    EXPECT_EQ(result.hr, c.hr);
    EXPECT_EQ(result.text, c.expected);
  }
}

TEST_F(FontMapTextConverterTest, ListsTheMapNamesSortedWithoutTheirMarker) {
  loadMaps();
  // The order is that of the names without marker. Sorted with it, "&Plain" would come first, as
  // '&' is 0x26 and '*' is 0x2A.
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"Alphabet", u"Greek", u"GreekExtra", u"Hebrew", u"Plain"}));
}

TEST_F(FontMapTextConverterTest, WithoutFontMapsTextPassesThroughAndTheListIsEmpty) {
  // Makes sure no maps are left over from another test, since the results below depend on there
  // being none.
  ASSERT_EQ(fontmap::FontMapCount(), 0u);
  EXPECT_EQ(names(), std::vector<std::u16string>{});
  for (const bool toUnicode : {true, false}) {
    const Result result = run(toUnicode, u"ab", u"Greek");
    EXPECT_EQ(result.hr, S_FALSE);
    EXPECT_EQ(result.text, u"ab");
  }
  // "UTF8" still names the engine's own map.
  EXPECT_EQ(run(true, u"ab", u"UTF8").hr, S_OK);
}

TEST_F(FontMapTextConverterTest, MissingArgumentsFailWithoutHandingOut) {
  loadMaps();
  // A non-null marker that is never dereferenced; the failing call has to replace it with null, so
  // a caller can't free or read a stale pointer.
  char16_t* out = reinterpret_cast<char16_t*>(0x1);
  EXPECT_EQ(converter_.ConvertToUnicode(nullptr, u"Greek", &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<char16_t*>(0x1);
  EXPECT_EQ(converter_.ConvertFromUnicode(nullptr, u"Greek", &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(converter_.ConvertToUnicode(u"a", u"Greek", nullptr), E_FAIL);
  EXPECT_EQ(converter_.ConvertFromUnicode(u"a", u"Greek", nullptr), E_FAIL);
  EXPECT_EQ(converter_.GetFontMapNames(nullptr), E_FAIL);
}

TEST_F(FontMapTextConverterTest, TracesToTheStreamLoggerOnlyWithItsSwitchOn) {
  loadMaps();
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    std::string written;
    {
      StreamTrace trace(on);
      // One conversion through a converting map and one through the pass-through map, both inside
      // the life of the trace.
      run(true, u"a", u"Greek");
      run(true, u"a", u"Plain");
      written = trace.text();
    }
    // Comparing the search result with `on` checks for the line's presence in the first round and
    // its absence in the second.
    EXPECT_EQ(written.find(" text = a\n") != std::string::npos, on) << written;
    EXPECT_EQ(written.find("  5  \n") != std::string::npos, on) << written;
    if (!on) {
      EXPECT_EQ(written, "");
    }
  }
}

TEST(FontMapTextConverterComponent, MadeByProgIdAndAnswersItsTwin) {
  const std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_QelKardoFontMapTextConverter));
  ASSERT_NE(object, nullptr);
  EXPECT_NE(InterfaceCast<DIQelKardoFontMapTextConverter>(object.get()), nullptr);
  // The twin of another tool must not be answered, so the cast gives null.
  EXPECT_EQ(InterfaceCast<DIQelKardoResourceCompiler>(object.get()), nullptr);
}

}  // namespace
