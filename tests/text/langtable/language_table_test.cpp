/*
 * Checks what the language file puts into the process-wide tables: languages, default fonts, text
 * ordering, character classes and casing, and font maps. A test normally describes the file as
 * LanguageFileContents, installs it, loads it and then queries static or free functions, so
 * installing has to come before loading. Loads are counted, and a test that loads or unloads
 * directly adjusts the fixture's loads_ itself. The tests of damaged data write the chunks by
 * hand, because the broken bytes cannot be described as contents, and read the log to see what was
 * reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language.h"
#include "text/langtable/tables.h"
#include "support/chunk_writer.h"
#include "text/language_file_fixture.h"

namespace {

using langtest::LanguageFileContents;
using langtest::LanguageFileTest;
using langtest::Record;
using vestamar::test::FontMapFields;

// The shared sample: 1033 is the usual fall-back, 0x0408 and 0x0808 form one dialect group, 1037
// is the one with text ordering, and 0x0101 has no name. Tests depend on there being six records
// and on their order, for instance in the chunk number expected in the log.
LanguageFileContents SampleLanguages() {
  LanguageFileContents contents;
  contents.firstLanguage = 1033;
  // The largest third value, 30, stands in the middle, so taking the first or the last entry would
  // not pass.
  contents.collations.push_back({7, {{1, 2, 9, 4, 5}, {1, 2, 30, 4, 5}, {0, 0, 3, 0, 0}}});
  contents.phonetics.push_back({8, {{1, 2, 3}}});
  auto english = Record(1033, 1033, "English");
  english.version = 0;  // identifier first, no font
  english.collation = 7;
  english.phonetic = 8;
  contents.languages.push_back(english);
  contents.languages.push_back(Record(0x0408, 0x0408, "Greek", "Old Greek Font"));
  contents.languages.push_back(Record(0x0808, 0x0408, "Greek Lemma"));
  contents.languages.push_back(Record(1037, 1037, "Hebrew", "", 2));
  contents.languages.push_back(Record(1031, 1031, "German", "DejaVu Serif"));
  contents.languages.push_back(Record(0x0101, 0x0101, ""));
  return contents;
}

TEST_F(LanguageFileTest, RecordsOfBothVersionsLoad) {
  install(SampleLanguages());
  load();

  CLanguage* english = CLanguage::FindLanguage(1033);
  ASSERT_NE(nullptr, english);
  EXPECT_EQ(1033, english->GetId());
  EXPECT_EQ("English", english->GetName());
  EXPECT_EQ("", english->GetDefaultFontName());
  ASSERT_NE(nullptr, english->GetCollation());
  EXPECT_EQ(30, english->GetCollation()->largestThirdValue);
  ASSERT_NE(nullptr, english->GetPhonetics());
  EXPECT_EQ(3, english->GetPhonetics()->entries.at(0).third);

  CLanguage* greek = CLanguage::FindLanguage(0x0408);
  ASSERT_NE(nullptr, greek);
  EXPECT_EQ("Old Greek Font", greek->GetDefaultFontName());
  EXPECT_EQ(nullptr, greek->GetCollation());

  CLanguage* lemma = CLanguage::FindLanguage(0x0808);
  ASSERT_NE(nullptr, lemma);
  EXPECT_EQ(0x0808, lemma->GetId());
  EXPECT_EQ(0x0408, lemma->GetPrimaryLanguageId());
  // Both records give 0x0408 as their primary language, which puts them in one group of two.
  EXPECT_EQ(greek->GetDialectGroup(), lemma->GetDialectGroup());
  EXPECT_EQ(2u, greek->GetDialectGroup()->Languages().size());

  CLanguage* hebrew = CLanguage::FindLanguage(1037);
  EXPECT_TRUE(hebrew->HasOutputOrdering());
  EXPECT_TRUE(hebrew->HasInputOrdering());
  EXPECT_FALSE(english->HasOutputOrdering());

  // The record's name is empty; the neutral name is supplied in its place.
  EXPECT_EQ("Language Neutral", CLanguage::FindLanguage(0x0101)->GetName());
  EXPECT_EQ(MFCObjectType::Language, english->GetObjectType());
}

TEST_F(LanguageFileTest, UnknownIdentifiersFallBackToTheDefaultLanguage) {
  install(SampleLanguages());
  load();
  CLanguage* english = CLanguage::FindLanguage(1033);
  // Unknown ids are asked for twice, so that the second answer may come from the cache. The
  // fall-back record carries the id 1033 and not the one asked for, so a cached fall-back cannot
  // be recognised by the record's own id.
  EXPECT_EQ(english, CLanguage::FindLanguage(0));
  EXPECT_EQ(english, CLanguage::FindLanguage(0));
  // Fill the cache with other languages, so that 1033 is not among them.
  CLanguage::FindLanguage(0x0408);
  CLanguage::FindLanguage(0x0808);
  CLanguage::FindLanguage(1037);
  EXPECT_EQ(english, CLanguage::FindLanguage(4242));
  EXPECT_EQ(english, CLanguage::FindLanguage(4242));
  // Known identifiers are still found after cached fall-backs.
  EXPECT_EQ(0x0408, CLanguage::FindLanguage(0x0408)->GetId());
  EXPECT_EQ(1031, CLanguage::FindLanguage(1031)->GetId());
  EXPECT_EQ(english, CLanguage::FindLanguage(4243));
}

TEST_F(LanguageFileTest, WithoutLanguage1033TheFirstRecordStandsIn) {
  LanguageFileContents contents;
  contents.languages.push_back(Record(0x0408, 0x0408, "Greek"));
  contents.languages.push_back(Record(1037, 1037, "Hebrew"));
  install(contents);
  load();
  EXPECT_EQ(0x0408, CLanguage::FindLanguage(1033)->GetId());
  EXPECT_EQ(0x0408, CLanguage::FindLanguage(0)->GetId());
}

// The whole name has to match, so a name one letter short finds nothing. Unlike a lookup by id, a
// failed lookup by name gives null and not the default language, so callers have to check it.
TEST_F(LanguageFileTest, NamesAreFoundIgnoringCase) {
  install(SampleLanguages());
  load();
  ASSERT_NE(nullptr, CLanguage::FindLanguageByName("greek lemma"));
  EXPECT_EQ(0x0808, CLanguage::FindLanguageByName("GREEK LEMMA")->GetId());
  EXPECT_EQ(nullptr, CLanguage::FindLanguageByName("Greek Lemm"));
  EXPECT_EQ(nullptr, CLanguage::FindLanguageByName(nullptr));
}

TEST_F(LanguageFileTest, DefaultFontNames) {
  install(SampleLanguages());
  load();
  struct Case {
    int id;
    int faceSize;
    const char* face;
  };
  const Case cases[] = {
      {0x0408, 32, "Gentium"},          // the special-font table wins over the record
      {0x0808, 32, "Gentium"},          // "Greek Lemma"
      {1037, 32, "SBL Hebrew"},
      {1031, 32, "DejaVu Serif"},       // the record's own font
      {1033, 32, "Times New Roman"},    // neither
      {1033, 5, "Time"},
      {1033, 1, ""},
  };
  for (const Case& c : cases) {
    char face[32];
    // The filler shows whether the call writes beyond the size it was given.
    std::memset(face, 'x', sizeof face);
    std::uint8_t pitch = 0;
    GetDefaultFontName(c.id, face, c.faceSize, &pitch);
    EXPECT_STREQ(c.face, face);
    EXPECT_EQ(22, pitch);
    // With the full size of 32, face[c.faceSize] would lie outside the array. For size 5 the name
    // is cut to four letters and a terminator, and face[5] must still be the filler.
    if (c.faceSize < 32) {
      EXPECT_EQ('x', face[c.faceSize]);  // nothing written past the buffer
    }
  }
}

TEST_F(LanguageFileTest, RightToLeftOrdering) {
  install(SampleLanguages());
  load();
  const CLanguage* hebrew = CLanguage::FindLanguage(1037);
  const CLanguage* english = CLanguage::FindLanguage(1033);

  char16_t out[8] = {u'-', u'-', u'-', u'-', u'-', u'-', u'-', u'-'};
  // The result is the number of characters without the terminator. A language without output
  // ordering returns 0 and does not touch the destination, so out still holds the Hebrew result
  // after the English call.
  EXPECT_EQ(3, hebrew->ToVisualOrder(out, 8, u"abc", 3));
  EXPECT_EQ(std::u16string(u"cba"), std::u16string(out));
  EXPECT_EQ(0, english->ToVisualOrder(out, 8, u"xyz", 3));
  EXPECT_EQ(std::u16string(u"cba"), std::u16string(out));

  // A destination too small keeps room for the terminator.
  char16_t small[4] = {u'-', u'-', u'-', u'-'};
  // A length of -1 means up to the terminator. Room for three holds two characters and the
  // terminator, and it is the first two, "ab", that are taken and reversed.
  EXPECT_EQ(2, hebrew->ToVisualOrder(small, 3, u"abcdef", -1));
  EXPECT_EQ(std::u16string(u"ba"), std::u16string(small));
  EXPECT_EQ(u'-', small[3]);

  // 0x202E opens a right-to-left run and 0x202C closes it. Each run is reversed and its marks are
  // dropped: a, xyz, b, pq becomes a, zyx, b, qp. The second run is never closed and ends with the
  // text.
  char16_t logical[] = {u'a', 0x202E, u'x', u'y', u'z', 0x202C, u'b', 0x202E, u'p', u'q', 0};
  EXPECT_EQ(0, hebrew->ToLogicalOrder(logical));
  EXPECT_EQ(std::u16string(u"azyxbqp"), std::u16string(logical));
  char16_t untouched[] = {u'a', 0x202E, u'b', u'c', 0};
  english->ToLogicalOrder(untouched);
  EXPECT_EQ(std::u16string(u"a\u202Ebc"), std::u16string(untouched));

  char16_t text[] = u"abcd";
  CLanguage::ReverseText(text, -1);
  EXPECT_EQ(std::u16string(u"dcba"), std::u16string(text));
  // A length of 2 reverses only the front of the text, so "dcba" becomes "cdba".
  CLanguage::ReverseText(text, 2);
  EXPECT_EQ(std::u16string(u"cdba"), std::u16string(text));
}

TEST_F(LanguageFileTest, CharacterTables) {
  LanguageFileContents contents = SampleLanguages();
  // The file's tables here start at 0x0300, so the values expected below for codes under 0x100 do
  // not come from them. A code may be in one table only: 0x0391 has a class but type 0, and 0x0300
  // a type but class 0.
  contents.classes = {{0x0391, 2}, {0x05D0, 2}, {0x3000, 10}};
  contents.types = {{0x0300, 1}, {0x05D0, 4}};
  // In both tables a pair is the upper-case code followed by the lower-case one. The tables differ
  // in the side they are sorted by, which happens to give the same order for these two pairs.
  contents.upperCasing = {{0x0391, 0x03B1}, {0x0392, 0x03B2}};  // sorted by lower
  contents.lowerCasing = {{0x0391, 0x03B1}, {0x0392, 0x03B2}};  // sorted by upper
  install(contents);
  load();

  struct Case {
    std::uint16_t ch;
    int charClass;
    int type;
  };
  const Case cases[] = {
      {0x20, 10, 0}, {0x00, 10, 0}, {0x0D, 11, 0}, {'A', 2, 4}, {'`', 2, 1}, {'5', 3, 5}, {'-', 4, 3},
      {'\'', 5, 3},  {'(', 6, 3},   {0x9C, 6, 4},  {')', 7, 3}, {',', 8, 3}, {'.', 9, 3}, {0xB4, 2, 1},
      {0xD7, 0, 3},  {0x0E, 0, 5},  {0x0391, 2, 0}, {0x05D0, 2, 4}, {0x0300, 0, 1}, {0x3000, 10, 0}, {0x4E00, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.charClass, GetCharClass(c.ch)) << std::hex << c.ch;
    EXPECT_EQ(c.type, GetCharType(c.ch)) << std::hex << c.ch;
  }
  EXPECT_EQ(2, GetCharClass8(0xE9));

  // A lower-case letter of the tables gives 1 and an upper-case one 2. The plain letter a gives 0
  // because the installed tables do not list it, and for the same reason the conversions below
  // leave it alone.
  EXPECT_EQ(1, GetCaseClass(0x03B1));
  EXPECT_EQ(2, GetCaseClass(0x0391));
  EXPECT_EQ(0, GetCaseClass(u'a'));
  char16_t text[] = {0x0391, u'a', 0x03B2, 0};
  MakeLowerInPlace(text);
  EXPECT_EQ((std::u16string{0x03B1, u'a', 0x03B2}), std::u16string(text));
  MakeUpperInPlace(text);
  EXPECT_EQ((std::u16string{0x0391, u'a', 0x0392}), std::u16string(text));
}

// The system name has to stand at the start: "Old QWS System" contains it further on and is not
// kept.
TEST_F(LanguageFileTest, FontMapsInOneChunkEachKeepOnlySystemMaps) {
  LanguageFileContents contents = SampleLanguages();
  contents.layout = LanguageFileContents::FontMapLayout::OneChunkEach;
  contents.fontMaps = {FontMapFields("QWS System Greek"), FontMapFields("*Graeca"), FontMapFields("QWS System Hebrew"),
                   FontMapFields("Old QWS System")};
  install(contents);
  load();
  ASSERT_EQ(2u, fontmap::FontMapCount());
  EXPECT_EQ("QWS System Greek", fontmap::FontMapAt(0)->FontName());
  EXPECT_EQ("QWS System Hebrew", fontmap::FontMapAt(1)->FontName());
}

// Here the system name leaves a map out wherever it stands, so "Old QWS System" is dropped in this
// layout as well as in the other. The two rules are therefore not opposites, and such a map is
// loaded from neither.
TEST_F(LanguageFileTest, FontMapsInAListLeaveSystemMapsOut) {
  LanguageFileContents contents = SampleLanguages();
  contents.layout = LanguageFileContents::FontMapLayout::List;
  contents.fontMaps = {FontMapFields("QWS System Greek"), FontMapFields("*Graeca"), FontMapFields("Old QWS System"),
                   FontMapFields("&Hebraica")};
  install(contents);
  load();
  ASSERT_EQ(2u, fontmap::FontMapCount());
  EXPECT_EQ("*Graeca", fontmap::FontMapAt(0)->FontName());
  EXPECT_TRUE(fontmap::FontMapAt(0)->NameStartsWithStar());
  EXPECT_EQ("&Hebraica", fontmap::FontMapAt(1)->FontName());
  EXPECT_FALSE(fontmap::FontMapAt(1)->NameWithoutAmpersand());
}

TEST_F(LanguageFileTest, ABadRecordEndsTheLanguagesWithALogLine) {
  captureLog();
  LanguageFileContents contents = SampleLanguages();
  install(contents);
  // Cut the last record short by rewriting the file with a truncated record:
  // a record of version 2 whose texts run past its chunk.
  std::vector<std::uint8_t> bad = vestamar::test::languageRecordBytes(Record(1049, 1049, "Russian", "Font"));
  // Twelve bytes end inside the record's texts: reading 2 bytes at offset 11 would need 13.
  bad.resize(12);
  vestamar::test::ChunkFileWriter writer("LANG");
  for (const auto& record : contents.languages)
    writer.root().add(vestamar::test::ChunkSpec("ldat", "", vestamar::test::languageRecordBytes(record)));
  writer.root().add(vestamar::test::ChunkSpec("ldat", "", bad));
  // This record is sound, but it follows the bad one and is not loaded, so 1036 answers with the
  // default language below.
  writer.root().add(vestamar::test::ChunkSpec("ldat", "", vestamar::test::languageRecordBytes(Record(1036, 1036, "French"))));
  vestamar::test::writeFile(languageFile(), writer.build());
  load();

  EXPECT_EQ(1031, CLanguage::FindLanguage(1031)->GetId());
  EXPECT_EQ(1033, CLanguage::FindLanguage(1049)->GetId());
  EXPECT_EQ(1033, CLanguage::FindLanguage(1036)->GetId());
  const std::string log = logText();
  // Chunks are counted from 0, so the six sample records are 0 to 5 and the cut one is 6.
  EXPECT_NE(std::string::npos, log.find("\"ldat\" chunk 6 cannot be read")) << log;
  // The line says why: the record's texts run past the chunk's end.
  EXPECT_NE(std::string::npos, log.find("(the data ends early (reading 2 bytes at 11 of 12))")) << log;
}

TEST_F(LanguageFileTest, LoadingCountsAndUnloadingFrees) {
  install(SampleLanguages());
  load();
  load();
  CLanguage::UnloadLanguages();
  // The test unloads directly, so it lowers loads_ by hand to keep the fixture's count in step
  // with the loads still open.
  --loads_;
  EXPECT_EQ(1037, CLanguage::FindLanguage(1037)->GetId());
  CLanguage::UnloadLanguages();
  --loads_;
  // After the last unload there is no default language left to fall back to, so even 1033 gives
  // null.
  EXPECT_EQ(nullptr, CLanguage::FindLanguage(1033));
  EXPECT_EQ(nullptr, CLanguage::FindLanguageByName("English"));
  EXPECT_EQ(0, GetCharClass(0x05D0));

  LanguageFileContents other;
  other.languages.push_back(Record(1036, 1036, "French"));
  install(other);
  load();
  // The new file has only French, which now stands in for 1033; a record left from the first load
  // would show up here.
  EXPECT_EQ(1036, CLanguage::FindLanguage(1033)->GetId());
}

TEST_F(LanguageFileTest, AMissingFileIsAnError) {
  // LoadLanguages is called directly and not through load(), so the count is raised by hand, and
  // before the call because that throws.
  ++loads_;
  EXPECT_THROW(CLanguage::LoadLanguages(), io::FileSysError);
  EXPECT_EQ(nullptr, CLanguage::FindLanguage(1033));
}

TEST_F(LanguageFileTest, ABadCharacterTableIsLeftEmptyWithALogLine) {
  captureLog();
  const LanguageFileContents contents = SampleLanguages();
  vestamar::test::ChunkFileWriter writer("LANG");
  for (const auto& record : contents.languages)
    writer.root().add(vestamar::test::ChunkSpec("ldat", "", vestamar::test::languageRecordBytes(record)));
  // A stream-expanded file of version 2, which nothing reads.
  writer.root().add(vestamar::test::ChunkSpec("chrc", "", {2, 0, 0, 16, 0, 4, 0x80, 0, 0, 0}));
  vestamar::test::writeFile(languageFile(), writer.build());
  load();
  EXPECT_EQ(0, GetCharClass(0x05D0));
  // A damaged character table costs only that table; the languages stay usable.
  EXPECT_EQ(1037, CLanguage::FindLanguage(1037)->GetId());
  const std::string log = logText();
  // Chunks are numbered per name: six "ldat" chunks come before this one, yet it is "chrc" chunk
  // 0.
  EXPECT_NE(std::string::npos, log.find("\"chrc\" chunk 0 cannot be read")) << log;
  EXPECT_NE(std::string::npos, log.find("(compressed data of an unknown version)")) << log;
}

}  // namespace
