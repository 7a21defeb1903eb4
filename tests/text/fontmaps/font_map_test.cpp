/*
 * Checks the font maps that translate between a font's bytes and UTF-16 through two tries, one for
 * each direction, and the search for a map by font name. The helpers build small tables by hand;
 * installOne puts them into a language file, loads it and returns the map. Tables are read on the
 * first translation, not at load, so a corrupt one shows only when Decode or Encode runs. A test
 * that installs several maps unloads each before the next and no longer uses the old reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/language_file_fixture.h"

namespace {

using langtest::LanguageFileContents;
using langtest::LanguageFileTest;
using langtest::Record;
using vestamar::test::FontMapFields;
using vestamar::test::TranslationTableFields;
using vestamar::test::TrieEntryFields;

// These flags mark the 16-bit side of a table: decoding reads bytes and writes units, encoding the
// reverse. Wide input is still matched a byte at a time, low byte first.
constexpr std::uint16_t kWideInput = 1;
constexpr std::uint16_t kWideOutput = 2;

std::vector<std::uint8_t> Unit(char16_t u) { return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)}; }

// Decoding: "a" -> alpha; "ab" -> alpha with psili; "acd" -> beta ("ac" writes
// nothing of its own).
TranslationTableFields GreekDecoding() {
  TranslationTableFields t;
  t.flags = kWideOutput;
  t.topLevelCount = 1;
  // Each output is a length byte and then its data. The offset is taken before anything is added,
  // so the three outputs land at 0, 3 and 6.
  auto out = [&t](char16_t u) {
    const auto offset = static_cast<std::uint16_t>(t.blob.size());
    t.blob.push_back(2);
    for (std::uint8_t b : Unit(u)) t.blob.push_back(b);
    return offset;
  };
  // An entry holds its child count, the index of its first child, its output offset and its byte,
  // with 0xFFFF for no output. 'a' has two children from index 1, 'b' and 'c'; 'c' has one at
  // index 3, 'd'. With a topLevelCount of 1, only 'a' can start a match.
  t.entries.push_back(TrieEntryFields{2, 1, out(0x03B1), 'a'});
  t.entries.push_back(TrieEntryFields{0, 0, out(0x1F00), 'b'});
  t.entries.push_back(TrieEntryFields{1, 3, 0xFFFF, 'c'});
  t.entries.push_back(TrieEntryFields{0, 0, out(0x03B2), 'd'});
  return t;
}

// Encoding: alpha (bytes B1 03) -> "a"; the unit 0x0101 -> "#".
TranslationTableFields GreekEncoding() {
  TranslationTableFields t;
  t.flags = kWideInput;
  t.topLevelCount = 2;
  t.blob = {1, 'a', 1, '#'};
  // 0x0101 goes from entry 0 to its child at 3, whose offset 2 names "#"; alpha goes from entry 1
  // to entry 2, whose offset 0 names "a".
  t.entries.push_back(TrieEntryFields{1, 3, 0xFFFF, 0x01});
  t.entries.push_back(TrieEntryFields{1, 2, 0xFFFF, 0xB1});
  t.entries.push_back(TrieEntryFields{0, 0, 0, 0x03});
  t.entries.push_back(TrieEntryFields{0, 0, 2, 0x01});
  return t;
}

FontMapFields MapWithTables(std::string name, TranslationTableFields decoding = GreekDecoding(),
                          TranslationTableFields encoding = GreekEncoding()) {
  FontMapFields map(std::move(name));
  map.tables = std::make_pair(std::move(decoding), std::move(encoding));
  return map;
}

class FontMapTest : public LanguageFileTest {
 protected:
  CUnicodeFontMap& installOne(FontMapFields map, LanguageFileContents::FontMapLayout layout =
                                                   LanguageFileContents::FontMapLayout::OneChunkEach) {
    LanguageFileContents contents;
    contents.languages.push_back(Record(1033, 1033, "English"));
    contents.layout = layout;
    contents.fontMaps.push_back(std::move(map));
    install(contents);
    load();
    EXPECT_EQ(1u, fontmap::FontMapCount());
    return *fontmap::FontMapAt(0);
  }

  // The buffer has one unit more than the map is told of. Its '~' must survive, which shows that
  // nothing was written just past the capacity, and the terminator must stand right after the n
  // units reported.
  static std::u16string Decode(CUnicodeFontMap& map, const char* in, int capacity = 32) {
    std::vector<char16_t> out(static_cast<std::size_t>(capacity) + 1, u'~');
    const int n = map.ToUnicode(out.data(), capacity, in, -1);
    EXPECT_EQ(0, out[static_cast<std::size_t>(n)]);
    EXPECT_EQ(u'~', out[static_cast<std::size_t>(capacity)]);
    return std::u16string(out.data(), static_cast<std::size_t>(n));
  }

  static std::string Encode(CUnicodeFontMap& map, const std::u16string& in, int capacity = 32) {
    std::vector<char> out(static_cast<std::size_t>(capacity) + 1, '~');
    const int n = map.FromUnicode(out.data(), capacity, in.c_str(), static_cast<int>(in.size()));
    EXPECT_EQ(0, out[static_cast<std::size_t>(n)]);
    EXPECT_EQ('~', out[static_cast<std::size_t>(capacity)]);
    return std::string(out.data(), static_cast<std::size_t>(n));
  }
};

TEST_F(FontMapTest, DecodingTakesTheLongestMatch) {
  CUnicodeFontMap& map = installOne(MapWithTables("QWS System Greek"));
  EXPECT_FALSE(map.TablesLoaded());
  struct Case {
    const char* in;
    std::u16string out;
  };
  const Case cases[] = {
      {"a", u"\u03B1"},
      {"ab", u"\u1F00"},
      {"acd", u"\u03B2"},
      {"ace", u"\u03B1ce"},  // "ac" writes nothing: back to "a", the rest passes through
      {"zab", u"z\u1F00"},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, Decode(map, c.in)) << c.in;
  EXPECT_TRUE(map.TablesLoaded());
  EXPECT_TRUE(map.HasDecodingTable());
  EXPECT_TRUE(map.HasEncodingTable());
  // An explicit length stops early.
  char16_t out[8];
  EXPECT_EQ(1, map.ToUnicode(out, 8, "ab", 1));
  EXPECT_EQ(u'\u03B1', out[0]);
}

TEST_F(FontMapTest, DecodingDefaults) {
  struct Case {
    std::uint16_t defaultUnit;
    std::u16string out;
  };
  // q is in neither table. A default unit of 0 lets it through as it is, 0xFFFF drops it, and '?'
  // takes its place.
  const Case cases[] = {{0, u"\u03B1q"}, {0xFFFF, u"\u03B1"}, {u'?', u"\u03B1?"}};
  for (const Case& c : cases) {
    FontMapFields fields = MapWithTables("QWS System Greek");
    fields.defaultUnit = c.defaultUnit;
    EXPECT_EQ(c.out, Decode(installOne(fields), "aq")) << c.defaultUnit;
    CLanguage::UnloadLanguages();
    // The unload undoes installOne's load, so the fixture's count goes down with it.
    --loads_;
  }
}

TEST_F(FontMapTest, EncodingAndItsDefaults) {
  FontMapFields fields = MapWithTables("QWS System Greek");
  fields.defaultByte = '?';
  CUnicodeFontMap& map = installOne(fields);
  // The Hebrew letter becomes the default byte, while the x, also unmapped, passes through.
  EXPECT_EQ("a#?x", Encode(map, u"\u03B1\u0101\u05D0x"));
}

TEST_F(FontMapTest, EncodingDropsUnmappedWithDefaultByte255) {
  FontMapFields fields = MapWithTables("QWS System Greek");
  fields.defaultByte = 255;
  CUnicodeFontMap& map = installOne(fields);
  // With 255 the x is dropped too, not just the Hebrew letter.
  EXPECT_EQ("aa", Encode(map, u"\u03B1\u05D0x\u03B1"));
}

// The capacity includes the terminator: 3 leaves room for two units and 1 for none. With 0 not
// even the terminator fits, so the buffer must stay untouched.
TEST_F(FontMapTest, FullBuffersKeepRoomForTheTerminator) {
  CUnicodeFontMap& map = installOne(MapWithTables("QWS System Greek"));
  EXPECT_EQ(u"\u03B1\u03B1", Decode(map, "aaaa", 3));
  EXPECT_EQ(u"", Decode(map, "aaaa", 1));
  EXPECT_EQ("a", Encode(map, u"\u03B1\u03B1\u03B1", 2));
  EXPECT_EQ("", Encode(map, u"\u03B1", 1));
  char16_t untouched = u'~';
  EXPECT_EQ(0, map.ToUnicode(&untouched, 0, "a", -1));
  EXPECT_EQ(u'~', untouched);
  char none = '~';
  EXPECT_EQ(0, map.FromUnicode(&none, 0, u"a", 1));
  EXPECT_EQ('~', none);
}

TEST_F(FontMapTest, TablesAreFoundFromTheListLayoutToo) {
  CUnicodeFontMap& map = installOne(MapWithTables("*Graeca"), LanguageFileContents::FontMapLayout::List);
  EXPECT_EQ(u"\u1F00", Decode(map, "ab"));
}

TEST_F(FontMapTest, MapsNotReadOnFirstUseHaveNoTables) {
  FontMapFields fields = MapWithTables("QWS System Greek");
  fields.readOnFirstUse = 0;
  CUnicodeFontMap& map = installOne(fields);
  EXPECT_EQ(u"", Decode(map, "ab"));
  EXPECT_FALSE(map.HasDecodingTable());
}

TEST_F(FontMapTest, CorruptTablesAreDroppedWithALogLine) {
  // The label doubles as the fragment looked for in the log line, so rewording one breaks its
  // case.
  struct Case {
    const char* what;
    TranslationTableFields decoding;
  };
  std::vector<Case> cases;
  {
    TranslationTableFields t = GreekDecoding();
    t.entries[0].firstChild = 3;  // children 3 and 4 of four entries
    cases.push_back({"children outside", t});
  }
  {
    TranslationTableFields t = GreekDecoding();
    // Offset 8 is the last byte of the nine-byte blob, the 03 of U+03B2, so a length read there
    // runs past the end.
    t.entries[1].outputOffset = static_cast<std::uint16_t>(t.blob.size() - 1);  // length byte says 2, 0 left
    cases.push_back({"output outside", t});
  }
  {
    TranslationTableFields t = GreekDecoding();
    t.topLevelCount = 9;
    cases.push_back({"top-level count", t});
  }
  {
    TranslationTableFields t = GreekDecoding();
    // These are an encoding table's flags, 16-bit units in and bytes out, on a table used for
    // decoding.
    t.flags = kWideInput;
    cases.push_back({"do not fit", t});
  }
  captureLog();
  for (const Case& c : cases) {
    CUnicodeFontMap& map = installOne(MapWithTables("QWS System Greek", c.decoding));
    EXPECT_EQ(u"", Decode(map, "ab")) << c.what;
    EXPECT_FALSE(map.HasDecodingTable()) << c.what;
    // The two tables are dropped separately: encoding still works beside a broken decoding table.
    EXPECT_TRUE(map.HasEncodingTable()) << c.what;
    EXPECT_EQ("a", Encode(map, u"\u03B1")) << c.what;
    const std::string log = logText();
    EXPECT_NE(std::string::npos, log.find("Dropping the decoding table of font map \"QWS System Greek\"")) << log;
    EXPECT_NE(std::string::npos, log.find(c.what)) << log;
    CLanguage::UnloadLanguages();
    --loads_;
  }
}

TEST_F(FontMapTest, LookUpByNameWithAliases) {
  LanguageFileContents contents;
  contents.languages.push_back(Record(1033, 1033, "English"));
  contents.layout = LanguageFileContents::FontMapLayout::List;
  contents.fontMaps = {FontMapFields("Unicode"), FontMapFields("*GreekMathSymbols"), FontMapFields("SILDoulosIPA"),
                   FontMapFields("Rashi"), FontMapFields("Graeca")};
  install(contents);

  // Before the table is loaded there are no maps: the UTF-8 map answers.
  EXPECT_TRUE(FindUnicodeFontMap(nullptr)->IsUtf8());
  EXPECT_TRUE(FindUnicodeFontMap("Graeca")->IsUtf8());

  load();
  struct Case {
    const char* name;
    const char* map;
  };
  // A leading "*" may be missing from the name asked for or from the map's own, and some fonts
  // share another's map. Case counts, so "graeca" falls to the map named "Unicode", as do "Times"
  // and null.
  const Case cases[] = {
      {" Symbol", "*GreekMathSymbols"}, {"Symbol", "*GreekMathSymbols"},   {"GreekMathSymbols", "*GreekMathSymbols"},
      {"SILManuscriptIPA", "SILDoulosIPA"}, {"SILSophiaIPA", "SILDoulosIPA"}, {"Yarkon", "Rashi"},
      {"Yam Suf", "Rashi"},             {"*Graeca", "Graeca"},              {"..Graeca", "Graeca"},
      {"graeca", "Unicode"},            {"Times", "Unicode"},               {nullptr, "Unicode"},
  };
  for (const Case& c : cases) {
    CUnicodeFontMap* map = FindUnicodeFontMap(c.name);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(c.map, map->FontName()) << (c.name ? c.name : "(null)");
  }
  EXPECT_TRUE(FindUnicodeFontMap("utf8")->IsUtf8());
  EXPECT_TRUE(FindUnicodeFontMap("UTF8")->IsUtf8());
  EXPECT_FALSE(FindUnicodeFontMap("UTF-8")->IsUtf8());
  EXPECT_EQ(FindUnicodeFontMap("Symbol"), FindUnicodeFontMap("Symbol"));  // cached

  // Unloading forgets the maps and the cached answers.
  CLanguage::UnloadLanguages();
  --loads_;
  EXPECT_TRUE(FindUnicodeFontMap("Symbol")->IsUtf8());
}

TEST(Utf8FontMap, TranslatesNothing) {
  CUnicodeFontMap& utf8 = CUnicodeFontMap::Utf8Map();
  // There is room for more, yet the UTF-8 map reports 0 and writes just a terminator.
  char16_t out[4] = {u'~', u'~', u'~', u'~'};
  EXPECT_EQ(0, utf8.ToUnicode(out, 4, "abc", -1));
  EXPECT_EQ(0, out[0]);
  char bytes[4] = {'~', '~', '~', '~'};
  EXPECT_EQ(0, utf8.FromUnicode(bytes, 4, u"abc", 3));
  EXPECT_EQ(0, bytes[0]);
}

}  // namespace
