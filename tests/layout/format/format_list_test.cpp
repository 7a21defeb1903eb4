/*
 * Tests the format list as a store in which equal attributes give the same CFormat: loading it
 * from a chunk, finding or adding formats, deriving one format from another, replacing faces,
 * zooming and writing the font table out. Formats reach their fonts through font objects shared in
 * the list's font table, and a face that begins with a star is looked up in the list's name table,
 * so most tests check the format, its font object and the name table together. Pointer equality is
 * how the tests tell a found format from a new one. Names must be in the table before a starred
 * face can resolve, and device fonts are made only when a font is asked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "format_fixture.h"
#include "layout/format/font_object.h"
#include "layout/format/format_kind_colors.h"
#include "layout/format/format_list.h"
#include "layout/format/rtf_table_sink.h"
#include "support/ttbl_writer.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"

namespace formattest {
namespace {

using vestamar::test::FontNameFields;
using vestamar::test::FormatRecordFields;
using vestamar::test::TtblFields;
using ListFile = input::MemFile<util::op::Noop>;

FormatRecordFields ListRecord(const std::string& face, std::int32_t height = 240, std::uint32_t flags = 0) {
  FormatRecordFields record;
  record.flags = flags;
  record.font.face = face;
  record.font.height = height;
  return record;
}

// Asks for the record with a starred face replaced by its real one. The result of the call can be
// ignored, since the record is filled in for unresolved faces too. GetFontRecord without an
// argument gives the object's own record instead.
std::string ResolvedFace(const CFormat* format) {
  FontDescription font;
  format->GetFontObject()->GetFontRecord(&font);
  return FaceName(font);
}

// The list starts empty for each test, on top of the language table that the base fixture loads.
class FormatListTest : public FormatTest {
 protected:
  // Loads the chunk; answers the count and leaves the file's end position.
  int LoadList(const TtblFields& fields) {
    // Kept in a member so that a test can compare the end position with the size of the chunk.
    bytes = vestamar::test::ttblBytes(fields);
    ListFile file(bytes.data(), bytes.size());
    const int count = list.Load(file);
    position = file.position();
    return count;
  }

  // Three ways to name a face: a starred name as spelt in the table, a plain face, and a starred
  // name whose case differs from its entry "Greek".
  static TtblFields Table() {
    TtblFields fields;
    fields.fontNames = {{"Runtime Text", "Times New Roman"}, {"Greek", "SymbolGreek"}};
    fields.formats = {ListRecord("*Runtime Text"), ListRecord("Arial", 360, CFormat::kTextColor),
                      ListRecord("*greek", 200)};
    return fields;
  }

  // Creates when nothing matches and fixes all the other attributes, so two calls differ only in
  // font, flags and colour.
  CFormat* Add(const FontDescription& font, std::uint32_t flags = 0, COLORREF color = 0) {
    return list.FindOrAdd(font, flags, color, 1033, 0, 0xFFFFFF, 0, true, 0, 0xFFFFFF, 0xFFFFFF);
  }

  std::vector<std::uint8_t> bytes;
  io::offset_t position = 0;
  CFormatList list;
};

// The maps go with the language table; the default format, made once for
// the process, must not keep a map of a table that has been unloaded.
TEST_F(FormatListTest, TheDefaultFormatFollowsTheLanguageTableLoadedAnew) {
  CLanguage::UnloadLanguages();
  // The unload above was done by hand, so the base fixture's count of loads has to come down with
  // it.
  --loads_;
  EXPECT_EQ(GetDefaultFormat().GetFontMap(), &CUnicodeFontMap::Utf8Map());

  loadLanguages(true);
  ASSERT_EQ(fontmap::FontMapCount(), 1u);
  // A face without a map of its own takes the table's first.
  EXPECT_EQ(GetDefaultFormat().GetFontMap(), fontmap::FontMapAt(0));
  // The format and its font object each answer for the map, so both have to follow the new table.
  EXPECT_EQ(GetDefaultFormat().GetFontObject()->GetFontMap(), fontmap::FontMapAt(0));

  // Now the map seen above goes away with its table; a pointer kept from that time would no longer
  // be valid.
  CLanguage::UnloadLanguages();
  --loads_;
  EXPECT_EQ(GetDefaultFormat().GetFontMap(), &CUnicodeFontMap::Utf8Map());
  EXPECT_EQ(GetDefaultFormat().GetFontObject()->GetFontMap(), &CUnicodeFontMap::Utf8Map());
}

TEST_F(FormatListTest, LoadNumbersFormatsAndAppendsTheHebrewName) {
  ASSERT_EQ(3, LoadList(Table()));
  // The two bytes left over belong to the style table, so loading has to stop exactly here.
  EXPECT_EQ(bytes.size() - 2, position);  // the style table is left to its reader
  EXPECT_EQ(100, list.GetZoom());
  EXPECT_EQ(96, list.GetResolution());
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(nullptr, list.GetFormat(i));
    EXPECT_EQ(i, list.GetFormat(i)->GetIndex());
    EXPECT_EQ(&list, list.GetFormat(i)->GetOwnerList());
  }
  const CFontMap& names = list.GetFontMap();
  // Two names come from the chunk and loading adds the third, always after the stored ones so that
  // their indexes stay as they were.
  ASSERT_EQ(3, names.GetCount());
  EXPECT_EQ("Greek", names.GetAt(1)->GetName());
  EXPECT_EQ("SymbolGreek", names.GetAt(1)->GetLoadedFace());
  EXPECT_EQ("Hack_Hebrew", names.GetAt(2)->GetName());
  EXPECT_EQ("Lucida Grande", names.GetAt(2)->GetFace());
  EXPECT_EQ("Lucida Grande", names.GetAt(2)->GetLoadedFace());
  EXPECT_EQ("Times New Roman", ResolvedFace(list.GetFormat(0)));
  // "*greek" is found under "Greek" and gives that entry's face, not its name.
  EXPECT_EQ("SymbolGreek", ResolvedFace(list.GetFormat(2)));
  EXPECT_EQ(CFormat::kTextColor, list.GetFormat(1)->GetFlags());

  // Loading again replaces, it does not append.
  ASSERT_EQ(3, LoadList(Table()));
  // Neither the two stored names nor the added Hebrew one is doubled.
  EXPECT_EQ(3, list.GetFontMap().GetCount());
}

// A load that fails must throw, put the file back at its start and leave the list empty, even of
// what an earlier good load had put there.
TEST_F(FormatListTest, HostileTablesKeepNothing) {
  const TtblFields good = Table();
  // The last two bytes are not read by Load, so a cut inside them would not fail; only shorter
  // cuts belong among the cases.
  const std::size_t whole = vestamar::test::ttblBytes(good).size() - 2;
  std::vector<std::pair<std::string, TtblFields>> cases;
  TtblFields names = good;
  names.fontNameCount = 5000;
  cases.emplace_back("name count past the chunk", names);
  TtblFields formats = good;
  // Three records are stored, so the read of the fourth runs over the end.
  formats.formatCount = 4;
  cases.emplace_back("one format more than stored", formats);
  formats.formatCount = 0xFFFF;
  cases.emplace_back("format count past the chunk", formats);
  // Cuts at every length from 0 to one byte short, so that each field in turn is the one that
  // breaks off.
  for (std::size_t cut = 0; cut < whole; ++cut) {
    TtblFields truncated = good;
    truncated.cutTo = cut;
    cases.emplace_back("cut to " + std::to_string(cut), truncated);
  }
  for (const auto& [name, fields] : cases) {
    SCOPED_TRACE(name);
    // Refilled for each case, otherwise the zero counts below would hold without Load having
    // cleared anything.
    ASSERT_EQ(3, LoadList(good));
    const auto hostile = vestamar::test::ttblBytes(fields);
    ListFile file(hostile.data(), hostile.size());
    EXPECT_THROW(list.Load(file), io::OverrunError);
    EXPECT_EQ(0u, file.position());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.GetFontMap().GetCount());
    // The font table is checked apart from the formats because it holds font objects of its own.
    EXPECT_EQ(0u, list.GetFontTable().GetCount());
  }
}

TEST_F(FormatListTest, FacesOfThirtyTwoBytesAreCut) {
  // 32 letters leave no room for the closing zero in a face field of 32 bytes, so 31 are kept.
  const std::string longFace(32, 'F');
  const std::string longName(40, 'N');
  TtblFields fields;
  fields.fontNames = {{"Wide", std::string(40, 'W')}};
  fields.formats = {ListRecord(longFace), ListRecord("*wide")};
  ASSERT_EQ(2, LoadList(fields));
  EXPECT_EQ(std::string(31, 'F'), FaceName(list.GetFormat(0)->GetFontObject()->GetFontRecord()));
  // This face comes from the name table, so the cut must also happen when a long name is copied in
  // on resolving.
  EXPECT_EQ(std::string(31, 'W'), ResolvedFace(list.GetFormat(1)));
  // Drawing reads no byte past the face either.
  ASSERT_NE(nullptr, list.GetFormat(1)->GetFontObject()->GetFont(dc));
  // The at() call throws if no font was requested, where an index would read past the vector.
  EXPECT_EQ(std::string(31, 'W'), device.fontRequests.at(0).face);
}

// Only a star followed by a whole name resolves. The beginning of a name, a name without the star
// and a star alone all stay as given.
TEST_F(FormatListTest, StarFacesResolveThroughTheNameTableIgnoringCase) {
  list.GetFontMap().Add("Runtime Text", "Times New Roman", "Times New Roman");
  struct Case {
    const char* face;
    bool resolved;
    const char* expected;
  };
  const Case cases[] = {
      {"*Runtime Text", true, "Times New Roman"},
      {"*runtime text", true, "Times New Roman"},
      {"*RUNTIME TEXT", true, "Times New Roman"},
      {"*Runtime", false, "*Runtime"},
      {"Runtime Text", false, "Runtime Text"},
      {"*", false, "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    FontDescription font = Font(240, c.face);
    // Set to 0 first, so that the 1 expected below can only come from resolving.
    font.charSet = 0;
    CFontObject* object = Add(font)->GetFontObject();
    FontDescription resolved;
    EXPECT_EQ(c.resolved, object->GetFontRecord(&resolved));
    EXPECT_EQ(c.expected, FaceName(resolved));
    // A resolved face asks for the Unicode character set.
    EXPECT_EQ(c.resolved ? 1 : 0, object->GetFontRecord().charSet);
  }
  // Find takes the name without its star and answers the index, or -1 for part of a name or an
  // empty one.
  EXPECT_EQ(0, list.GetFontMap().Find("RUNTIME text"));
  EXPECT_EQ(-1, list.GetFontMap().Find("Runtime Tex"));
  EXPECT_EQ(-1, list.GetFontMap().Find(""));
}

TEST_F(FormatListTest, ZoomDropsFontsAndMakesNoneUntilDrawing) {
  ASSERT_EQ(3, LoadList(Table()));
  CFormat* format = list.GetFormat(0);
  // The base size is 16, so 150 percent gives 24 and 50 percent gives 8.
  const std::pair<int, double> cases[] = {{100, 16}, {150, 24}, {50, 8}};
  for (const auto& [zoom, size] : cases) {
    SCOPED_TRACE(zoom);
    device.fontRequests.clear();
    list.SetZoom(zoom);
    // Changing the zoom alone asks the device for nothing; the request comes with GetFont below.
    EXPECT_TRUE(device.fontRequests.empty());
    EXPECT_EQ(zoom, list.GetZoom());
    EXPECT_EQ(zoom, list.GetFontMap().GetZoom());
    EXPECT_TRUE(list.GetFontMap().IsZoomSet());
    EXPECT_EQ(zoom, format->GetFontObject()->GetZoom());
    ASSERT_NE(nullptr, format->GetFontObject()->GetFont(dc));
    ASSERT_EQ(1u, device.fontRequests.size());
    EXPECT_EQ(size, device.fontRequests[0].size);
    EXPECT_EQ("Times New Roman", device.fontRequests[0].face);
  }
  // A format added later is scaled to the list's zoom.
  list.SetZoom(150);
  // The superscript flag gives the format a second, smaller font object, which must take the zoom
  // as well.
  EXPECT_EQ(150, Add(Font(480, "Gentium"), CFormat::kSuperscript)->GetSmallFontObject()->GetZoom());
}

TEST_F(FormatListTest, FindOrAddFindsEveryAttribute) {
  const FontDescription font = Font();
  CFormat* first = Add(font, CFormat::kTextColor, 0x123456);
  EXPECT_EQ(first, Add(font, CFormat::kTextColor, 0x123456));
  EXPECT_EQ(1, list.GetCount());
  EXPECT_EQ(0, first->GetIndex());
  EXPECT_EQ(&list, first->GetOwnerList());

  // Each attribute that differs makes another format; without create, none.
  struct Case {
    // The defaults below repeat the attributes of first, so a case that changes one member differs
    // from it in that attribute alone.
    const char* name;
    FontDescription font;
    std::uint32_t flags = CFormat::kTextColor;
    COLORREF color = 0x123456;
    std::uint16_t language = 1033;
    std::uint16_t offset = 0;
    COLORREF back = 0xFFFFFF;
    std::int32_t fourth = 0;
    std::uint32_t flags2 = 0;
    COLORREF color2 = 0xFFFFFF;
    COLORREF color3 = 0xFFFFFF;
  };
  // A new attribute in the search needs a row here and a larger count.
  std::vector<Case> cases(10);
  for (Case& c : cases) c.font = font;
  cases[0].name = "font";
  // A single field of the font record is enough to make another font and so another format.
  cases[0].font.quality = 2;
  cases[1].name = "flags";
  cases[1].flags = 0;
  cases[2].name = "colour";
  cases[2].color = 0x123457;
  cases[3].name = "language";
  cases[3].language = 1037;
  cases[4].name = "offset";
  cases[4].offset = 4;
  cases[5].name = "background";
  cases[5].back = 0;
  cases[6].name = "fourth value";
  cases[6].fourth = 20;
  cases[7].name = "second flags";
  cases[7].flags2 = CFormat::kGlow2;
  cases[8].name = "second colour";
  cases[8].color2 = 1;
  cases[9].name = "third colour";
  cases[9].color3 = 1;
  int count = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without create the search must fail and add nothing; the index checked below would otherwise
    // be one too high.
    EXPECT_EQ(nullptr, list.FindOrAdd(c.font, c.flags, c.color, c.language, c.offset, c.back, c.fourth, false,
                                      c.flags2, c.color2, c.color3));
    CFormat* made = list.FindOrAdd(c.font, c.flags, c.color, c.language, c.offset, c.back, c.fourth, true,
                                   c.flags2, c.color2, c.color3);
    ASSERT_NE(first, made);
    // The index of a new format is the count before it was added: 1 for the first case, since
    // first holds 0.
    EXPECT_EQ(count, made->GetIndex());
    EXPECT_EQ(++count, list.GetCount());
    EXPECT_EQ(made, list.FindOrAdd(c.font, c.flags, c.color, c.language, c.offset, c.back, c.fourth, false,
                                   c.flags2, c.color2, c.color3));
  }
  EXPECT_EQ(nullptr, list.GetFormat(count));
  EXPECT_EQ(nullptr, list.GetFormat(-1));

  // Byte-equal records share one font object; one byte apart they do not.
  EXPECT_EQ(first->GetFontObject(), list.GetFormat(2)->GetFontObject());
  EXPECT_NE(first->GetFontObject(), list.GetFormat(1)->GetFontObject());
  EXPECT_EQ(first->GetFontObject(), list.GetFontTable().FindFont(font));

  // A face resolved through the name table takes character set 1 in its
  // object; asking again with the record as given finds it.
  list.GetFontMap().Add("Runtime Text", "Times New Roman", "Times New Roman");
  FontDescription named = Font(240, "*Runtime Text");
  named.charSet = 0;
  const int before = list.GetCount();
  CFormat* namedFormat = Add(named);
  // The request has character set 0 while the stored object has 1, so comparing the two records
  // directly would add a second format here.
  EXPECT_EQ(namedFormat, Add(named));
  EXPECT_EQ(before + 1, list.GetCount());

  // A bold record makes a bold format: asking again finds it.
  FontDescription bold = font;
  bold.weight = 700;
  CFormat* boldFormat = Add(bold);
  // Add passed flags of 0 and the weight brought in the bold flag. The search has to allow for
  // that, or each request would add another bold format.
  EXPECT_EQ(CFormat::kBold, boldFormat->GetFlags());
  EXPECT_EQ(boldFormat, Add(bold));
}

// A plain record has no effect members, so the second flags become 0 and both effect colours
// white.
TEST_F(FormatListTest, FindOrAddFromRecordTakesTheRecordAndWhiteEffects) {
  FormatRecord record;
  record.font = Font(300, "Gentium");
  record.flags = CFormat::kLowered;
  record.color = 0x010203;
  record.language = 1032;
  record.offset = 6;
  record.backColor = 0x0A0B0C;
  record.fourth = -15;
  EXPECT_EQ(nullptr, list.FindOrAddFromRecord(record, false));
  CFormat* format = list.FindOrAddFromRecord(record, true);
  ASSERT_NE(nullptr, format);
  EXPECT_EQ(format, list.FindOrAddFromRecord(record, false));
  EXPECT_EQ(300, format->GetFontObject()->GetFontRecord().height);
  EXPECT_EQ(CFormat::kLowered, format->GetFlags());
  EXPECT_EQ(0u, format->GetFlags2());
  EXPECT_EQ(0x010203u, format->GetTextColor());
  EXPECT_EQ(1032, format->GetLanguage());
  EXPECT_EQ(6, format->GetOffset());
  EXPECT_EQ(0x0A0B0Cu, format->GetBackColor());
  // The fourth value of the record is read back as character spacing, with its sign kept.
  EXPECT_EQ(-15, format->GetCharSpacing());
  EXPECT_EQ(0xFFFFFFu, format->GetEffectColor());
  EXPECT_EQ(0xFFFFFFu, format->GetEffectColor2());
}

// Each of the first five rows sets two kinds and expects the colour of the stronger, which gives
// the order 0x80, 0x100, 0x400, 0x1000, 0x800, 0x200. Without any kind, or with bold alone, the
// colour is red, 0x0000FF.
TEST_F(FormatListTest, NoColourTakesTheDefaultOfTheFirstKind) {
  ASSERT_EQ(3, LoadList(Table()));
  const std::pair<std::uint32_t, COLORREF> cases[] = {
      {0x80 | 0x100, 0x0000FF},   {0x100 | 0x400, 0xFF0000}, {0x400 | 0x1000, 0x008000}, {0x1000 | 0x800, 0x800000},
      {0x800 | 0x200, 0xFF0000},  {0x200, 0x0000FF},         {0, 0x0000FF},              {CFormat::kBold, 0x0000FF},
  };
  for (const auto& [flags, color] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << flags);
    CFormat* format = list.FindOrAdd(Font(), flags, CFormat::kNoColor, 1033, 0, 0xFFFFFF, 0, true, 0, 0xFFFFFF,
                                     0xFFFFFF);
    EXPECT_EQ(color, format->GetTextColor());
    // The default is stored as the format's own colour, so asking for that colour outright finds
    // the same format.
    EXPECT_EQ(format, list.FindOrAdd(Font(), flags, color, 1033, 0, 0xFFFFFF, 0, false, 0, 0xFFFFFF, 0xFFFFFF));
  }
  // The resource window may change a kind's colour.
  const COLORREF saved = GetDefaultFormatColor(0x400);
  SetDefaultFormatColor(0x400, 0x00AA00);
  EXPECT_EQ(0x00AA00u, DefaultFormatColor(0x400 | 0x1000));
  SetDefaultFormatColor(0x400, saved);
  EXPECT_EQ(0x008000u, DefaultFormatColor(0x400));
}

TEST_F(FormatListTest, ApplyChangeRestylesAndFindsTheSameFormat) {
  CFormat* base = Add(Font(240), 0, 0x111111);
  CFormatChange bold;
  bold.setFlags = CFormat::kBold;
  CFormat* bolded = list.ApplyChange(*base, bold);
  ASSERT_NE(base, bolded);
  EXPECT_EQ(700, bolded->GetFontObject()->GetFontRecord().weight);
  EXPECT_EQ(CFormat::kBold, bolded->GetFlags());
  CFormatChange unbold;
  unbold.clearFlags = CFormat::kBold;
  // Clearing bold must bring back the normal weight of 400 exactly, or this would be a third
  // format and not base.
  EXPECT_EQ(base, list.ApplyChange(*bolded, unbold));
  EXPECT_EQ(2, list.GetCount());

  struct SizeCase {
    std::int32_t percent;
    std::int32_t height;
  };
  // Percentages of 10 and 400 still scale, to 24 and 960; 5, 401 and -1 leave the height at 240.
  for (const SizeCase c : {SizeCase{5, 240}, {401, 240}, {-1, 240}, {50, 120}, {10, 24}, {400, 960}}) {
    SCOPED_TRACE(c.percent);
    CFormatChange change;
    change.sizePercent = c.percent;
    EXPECT_EQ(c.height, list.ApplyChange(*base, change)->GetFontObject()->GetFontRecord().height);
  }
}

TEST_F(FormatListTest, ApplyChangeTakesTheValuesOfItsSetFlags) {
  CFormat* base = Add(Font(240, "Arial"), CFormat::kHotColor, 0x111111);
  // The cast lets the address of a temporary be passed to the constructor; the temporary itself is
  // gone when this statement ends.
  CFontObject source(nullptr, &static_cast<const FontDescription&>(Font(480, "Gentium")), 96, 100, nullptr);
  CFormatChange change;
  // 0x1000000, 0x2000000 and 0x40000000 steer the change and are not kept: they are missing from
  // the flags expected of the result. The first two bring in the source's face and height.
  change.setFlags = 0x1000000 | 0x2000000 | CFormat::kRaised | CFormat::kCharSpacing | CFormat::kTextColor |
                    CFormat::kBackground | CFormat::kItalic | CFormat::kUnderline | CFormat::kStrikeOut |
                    CFormat::kOverline | 0x40000000;
  change.setFlags2 = CFormat::kGlow2 | CFormat::kHalo2;
  change.fontSource = &source;
  change.color = 0x0000AA;
  change.backColor = 0x00BB00;
  change.language = 1037;
  change.offset = 8;
  change.fourth = 30;
  change.color2 = 0x222222;
  change.color3 = 0x333333;
  change.sizePercent = 50;  // the source's height wins
  CFormat* changed = list.ApplyChange(*base, change);
  const FontDescription& font = changed->GetFontObject()->GetFontRecord();
  EXPECT_EQ("Gentium", FaceName(font));
  // Scaling would have given 120 from the base or 240 from the source, so 480 shows that the
  // percentage was left out.
  EXPECT_EQ(480, font.height);
  EXPECT_EQ(1, font.italic);
  EXPECT_EQ(1, font.underline);
  EXPECT_EQ(1, font.strikeOut);
  // kHotColor was not in the change; it comes from base, because set flags are added to those
  // already there.
  EXPECT_EQ(CFormat::kHotColor | CFormat::kRaised | CFormat::kCharSpacing | CFormat::kTextColor |
                CFormat::kBackground | CFormat::kItalic | CFormat::kUnderline | CFormat::kStrikeOut |
                CFormat::kOverline,
            changed->GetFlags());
  EXPECT_EQ(CFormat::kGlow2 | CFormat::kHalo2, changed->GetFlags2());
  EXPECT_EQ(0x0000AAu, changed->GetTextColor());
  EXPECT_EQ(0x00BB00u, changed->GetBackColor());
  EXPECT_EQ(1037, changed->GetLanguage());
  EXPECT_EQ(8, changed->GetOffset());
  EXPECT_EQ(30, changed->GetCharSpacing());
  // The names cross over: color2 is read back with GetEffectColor2 and color3 with GetEffectColor.
  EXPECT_EQ(0x222222u, changed->GetEffectColor2());
  EXPECT_EQ(0x333333u, changed->GetEffectColor());

  // Clearing takes the flags away but keeps values; of the second flags only
  // the coloured lines are cleared.
  CFormatChange clear;
  clear.clearFlags = CFormat::kRaised | CFormat::kItalic | CFormat::kUnderline | CFormat::kStrikeOut |
                     CFormat::kOverline | CFormat::kTextColor | CFormat::kBackground | CFormat::kHotColor;
  clear.clearFlags2 = CFormat::kGlow2 | CFormat::kHalo2 | CFormat::kBackground2;
  CFormat* cleared = list.ApplyChange(*changed, clear);
  EXPECT_EQ(CFormat::kCharSpacing, cleared->GetFlags());
  // Both flags were in clearFlags2 and still stand.
  EXPECT_EQ(CFormat::kGlow2 | CFormat::kHalo2, cleared->GetFlags2());
  // The font record has to follow the flags, or text would still be drawn slanted after its italic
  // flag is gone.
  EXPECT_EQ(0, cleared->GetFontObject()->GetFontRecord().italic);
  EXPECT_EQ(0, cleared->GetFontObject()->GetFontRecord().underline);
  EXPECT_EQ(8, cleared->GetOffset());

  // Without a source font the face and height stay.
  CFormatChange sourceless;
  sourceless.setFlags = 0x1000000 | 0x2000000;
  // With no source the two bits change nothing, and an unchanged result is found as base itself.
  EXPECT_EQ(base, list.ApplyChange(*base, sourceless));
}

// A format matches by its resolved face, so "*Greek" is changed along with "SymbolGreek". Unlike
// the lookup of starred names this comparison minds case, and "symbolgreek" stays.
TEST_F(FormatListTest, ReplaceFaceRemakesOnlyTheMatchingFormats) {
  list.GetFontMap().Add("Greek", "SymbolGreek", "SymbolGreek");
  CFormat* named = Add(Font(240, "*Greek"));
  CFormat* direct = Add(Font(360, "SymbolGreek"), CFormat::kSuperscript);
  CFormat* lower = Add(Font(240, "symbolgreek"));
  CFormat* other = Add(Font(240, "Arial"));
  CFontObject* lowerFont = lower->GetFontObject();
  CFontObject* otherFont = other->GetFontObject();
  // Set before the replacement, so that the remade font objects have to take over a zoom other
  // than 100.
  list.SetZoom(150);
  list.ReplaceFace("SymbolGreek", "Gentium");
  for (CFormat* changed : {named, direct}) {
    EXPECT_EQ("Gentium", ResolvedFace(changed));
    EXPECT_EQ(150, changed->GetFontObject()->GetZoom());
  }
  EXPECT_EQ(360, direct->GetFontObject()->GetFontRecord().height);
  // The superscript's small font is a separate object and must change its face too.
  EXPECT_EQ("Gentium", FaceName(direct->GetSmallFontObject()->GetFontRecord()));
  // The same pointers as before show that the formats which do not match were left alone, not
  // remade with equal contents.
  EXPECT_EQ(lowerFont, lower->GetFontObject());
  EXPECT_EQ(otherFont, other->GetFontObject());
}

TEST_F(FormatListTest, ClearMarksZeroesBothCountersOfEveryFormat) {
  ASSERT_EQ(3, LoadList(Table()));
  for (int i = 0; i < list.GetCount(); ++i) {
    // Starts at 1, so no format begins with a first counter that is already 0.
    list.GetFormat(i)->SetMark(0, i + 1);
    list.GetFormat(i)->SetMark(1, 7);
  }
  list.ClearMarks();
  for (int i = 0; i < list.GetCount(); ++i) {
    EXPECT_EQ(0, list.GetFormat(i)->GetMark(0));
    EXPECT_EQ(0, list.GetFormat(i)->GetMark(1));
  }
}

// Keeps every font and colour in the order given, repeats included, and answers its index, so the
// tests can see exactly what the list sent.
class CapturingSink : public RtfTableSink {
 public:
  int AddFont(const char* face, const char* family) override {
    fonts.emplace_back(face, family);
    return static_cast<int>(fonts.size()) - 1;
  }
  int AddColor(COLORREF color) override {
    colors.push_back(color);
    return static_cast<int>(colors.size()) - 1;
  }
  int FindColor(COLORREF color) const override {
    for (std::size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == color) return static_cast<int>(i);
    // Tells the caller that the colour is not in the table yet.
    return -1;
  }
  std::vector<std::pair<std::string, std::string>> fonts;
  std::vector<COLORREF> colors;
};

TEST_F(FormatListTest, WriteFontTableNamesFacesFamiliesAndColours) {
  list.GetFontMap().Add("Runtime Text", "Times New Roman", "Times New Roman");
  // The upper four bits choose the family and the lower ones do not matter: 0x22 is still swiss.
  // Values outside the five known families, such as 0x60 and 0xF1, give nil.
  const std::pair<std::uint8_t, const char*> families[] = {
      {0x10, "roman"}, {0x22, "swiss"}, {0x30, "modern"}, {0x40, "script"},
      {0x50, "decor"}, {0x00, "nil"},   {0x60, "nil"},    {0xF1, "nil"},
  };
  std::vector<std::pair<std::string, std::string>> expected;
  // Goes up by one for each format, so the list of colours below also proves the order in which
  // formats are written.
  COLORREF color = 0x100;
  for (const auto& [pitch, family] : families) {
    FontDescription font = Font(240, "*Runtime Text");
    font.pitchAndFamily = pitch;
    Add(font, CFormat::kTextColor, color++);
    // The face expected is the resolved one; the starred name must not reach the sink.
    expected.emplace_back("Times New Roman", family);
    EXPECT_STREQ(family, RtfFamilyName(pitch));
  }
  CapturingSink sink;
  list.WriteFontTable(sink);
  EXPECT_EQ(expected, sink.fonts);
  EXPECT_EQ((std::vector<COLORREF>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}), sink.colors);
}

}  // namespace
}  // namespace formattest
