/*
 * Checks how a VICUFont reads character maps, metrics and raw tables, and how VICUFontManager
 * shares instances. The synthetic tests build sfnt tables in memory, hand them to the font through
 * ByteTables and read the answers back along with the captured log, so a bad table shows both as a
 * zero result and as a message. The last two tests go through the Cairo device to an installed
 * Ezra SIL instead, take HarfBuzz as the reference, and are skipped where the font file is absent.
 */
#include <gtest/gtest.h>
#include <hb.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_font_tables.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/fonts/icu_font.h"
#include "support/sfnt_writer.h"

namespace {

using platform::FontTag;
using platform::VICUFont;
using platform::VICUFontManager;
namespace t = vestamar::test;

using Tables = std::map<std::uint32_t, std::vector<std::uint8_t>>;

// Hand-built tables, counting every fetch by tag.
class ByteTables final : public platform::FontTables {
 public:
  // The fetch counts go into a map owned by the caller, which therefore has to outlive this object
  // and the font that takes it over.
  ByteTables(Tables tables, std::map<std::uint32_t, int>& fetches, bool found = true)
      : tables_(std::move(tables)), fetches_(fetches), found_(found) {}
  bool found() const override { return found_; }
  // The count rises before the lookup, so asking for an absent tag is counted too. An absent table
  // comes back as nullopt, while a table cut to zero bytes comes back as an empty vector; the
  // truncation test relies on that difference.
  std::optional<std::vector<std::uint8_t>> table(std::uint32_t tag) override {
    ++fetches_[tag];
    const auto it = tables_.find(tag);
    if (it == tables_.end()) return std::nullopt;
    return it->second;
  }

 private:
  Tables tables_;
  std::map<std::uint32_t, int>& fetches_;
  bool found_;
};

struct LogLine {
  int level;
  std::string text;
};

// upem 1000, ascender 800, descender -200, lineGap 90; six glyphs, three
// with metrics of their own (500, 600, 700).
Tables BasicTables(std::vector<std::uint8_t> cmap) {
  // The 3 in hhea is the number of full horizontal metrics and the 6 in maxp the number of glyphs,
  // so glyphs 3 to 5 exist without an advance of their own. The advance tests depend on that gap.
  return {{FontTag("head"), t::SfntHead(1000)},
          {FontTag("hhea"), t::SfntHhea(800, -200, 90, 3)},
          {FontTag("maxp"), t::SfntMaxp(6)},
          {FontTag("hmtx"), t::SfntHmtx({500, 600, 700}, 3)},
          {FontTag("cmap"), std::move(cmap)}};
}

// 'A'..'C' by idDelta; four Hebrew letters through idRangeOffset with a 0
// entry; a segment whose idDelta wraps past 65535; the final segment.
std::vector<t::CmapSegment> Segments() {
  // Worked through: 0x41 - 0x40 = 1; 0x5D0 reads 3 and adds 1 for glyph 4, 0x5D2 reads 4 for glyph
  // 5; 0xF005 + 0x1000 = 0x10005, which keeps its low 16 bits, 5; 0xFFFF + 1 wraps to 0. The
  // segments stay in ascending order of end code, as format 4 requires.
  return {{0x41, 0x43, -0x40, {}},
          {0x5D0, 0x5D3, 1, {3, 0, 4, 1}},
          {0xF005, 0xF006, 0x1000, {}},
          {0xFFFF, 0xFFFF, 1, {}}};
}

// Keeps a font together with what it fetched and logged. The log callback holds this object's
// address and the tables refer to its fetches map, so a Font has to stay where it was built. The
// member order matters as well: fetches and log exist before the font, which may log while it is
// being constructed, and are destroyed after it.
struct Font {
  std::map<std::uint32_t, int> fetches;
  std::vector<LogLine> log;
  std::unique_ptr<VICUFont> font;

  explicit Font(Tables tables, float size = 10, bool found = true) {
    font = std::make_unique<VICUFont>(
        "TestFont", size, std::make_unique<ByteTables>(std::move(tables), fetches, found),
        [this](int level, std::string_view facility, std::string_view text) {
          // The facility is checked on each message, in whichever test it is logged.
          EXPECT_EQ(facility, "VICUFont");
          log.push_back({level, std::string(text)});
        });
  }
  // Matches any substring, so a test can name just the telling part of a message.
  bool logged(std::string_view part) const {
    for (const auto& line : log) {
      if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(IcuFontCharacterMap, MapsCharactersThroughFormat4) {
  Font f(BasicTables(t::SfntCmap({{3, 1, Segments()}})));
  struct Case {
    std::uint32_t character;
    std::uint16_t glyph;
    const char* why;
  };
  const Case cases[] = {
      {0x40, 0, "below the first segment"},
      {0x41, 1, "a segment's start"},
      {0x43, 3, "a segment's end"},
      {0x44, 0, "between segments"},
      {0x5D0, 4, "through idRangeOffset, plus idDelta"},
      {0x5D1, 0, "a 0 read stays .notdef, idDelta not added"},
      {0x5D3, 2, "the end of an idRangeOffset segment"},
      {0xF005, 5, "idDelta wraps modulo 65536"},
      {0xF006, 6, "idDelta wraps modulo 65536"},
      {0xFFFF, 0, "through the final segment"},
      {0x10000, 0, "above 16 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(f.font->mapCharToGlyph(c.character), c.glyph) << std::hex << c.character;
  }
  // The loop's last case, 0x10000, left this message; the character is printed in hex without a
  // prefix.
  EXPECT_TRUE(f.logged("cannot deal with 32 bit unicode characters: 10000"));
  EXPECT_TRUE(f.font->wrappedFont().canDisplay(0x41));
  // 0x5D1 lies inside a segment but reads a 0 entry, so being covered by a segment is not enough
  // to count as displayable.
  EXPECT_FALSE(f.font->wrappedFont().canDisplay(0x5D1));
}

TEST(IcuFontCharacterMap, TakesUnicodeRecordsOfFormat4Only) {
  // The two maps differ only in idDelta: plain sends 0x41 to glyph 1 (0x41 - 0x40), other sends it
  // to glyph 2 (0x41 - 0x3F). The glyph found thus tells which record was used.
  const std::vector<t::CmapSegment> plain = {{0x41, 0x41, -0x40, {}}, {0xFFFF, 0xFFFF, 1, {}}};
  const std::vector<t::CmapSegment> other = {{0x41, 0x41, -0x3F, {}}, {0xFFFF, 0xFFFF, 1, {}}};
  struct Case {
    const char* name;
    std::vector<t::CmapRecord> records;
    std::uint16_t glyphOfA;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Unicode (0, 3)", {{0, 3, plain}}, 1, nullptr},
      {"Unicode (0, 4)", {{0, 4, plain}}, 1, nullptr},
      {"Windows BMP (3, 1) alone", {{3, 1, plain}}, 1, nullptr},
      {"Windows full (3, 10)", {{3, 10, plain}}, 1, nullptr},
      {"Macintosh (1, 0) only: no map", {{1, 0, plain}}, 0, nullptr},
      {"Windows symbol (3, 0) only: no map", {{3, 0, plain}}, 0, nullptr},
      {"the last qualifying record wins", {{0, 3, plain}, {3, 1, other}}, 2, nullptr},
      {"a format 12 record is logged, not read", {{3, 1, plain}, {3, 10, {}, 12}}, 1, "Unsupported subtable format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Font f(BasicTables(t::SfntCmap(c.records)));
    EXPECT_EQ(f.font->mapCharToGlyph(0x41), c.glyphOfA);
    if (c.logged != nullptr) {
      EXPECT_TRUE(f.logged(c.logged));
    }
  }
}

TEST(IcuFontCharacterMap, EveryTruncationIsRefusedOrReadWithinTheTable) {
  const std::vector<std::uint8_t> whole = t::SfntCmap({{3, 1, Segments()}});
  const Font reference(BasicTables(whole));
  // Runs from an empty table up to one byte short of the whole, so a cut falls inside the header,
  // the record, and each of the segment arrays in turn.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    Font f(BasicTables(std::vector<std::uint8_t>(whole.begin(), whole.begin() + length)));
    // Samples both ways of mapping: idDelta alone, with and without wrapping, and idRangeOffset,
    // whose entries sit at the end of the table and are the first to be lost.
    for (const std::uint32_t c : {0x41u, 0x43u, 0x5D0u, 0x5D1u, 0x5D3u, 0xF006u, 0xFFFFu}) {
      const std::uint16_t glyph = f.font->mapCharToGlyph(c);
      // A glyph array cut short loses the characters past the cut only.
      EXPECT_TRUE(glyph == 0 || glyph == reference.font->mapCharToGlyph(c)) << std::hex << c;
    }
    // Anything shorter than the arrays is refused as a whole, with a reason.
    if (length < whole.size() - 8) {
      EXPECT_FALSE(f.font->hasCharacterMap());
      EXPECT_TRUE(f.logged("too short")) << length;
    }
  }
}

TEST(IcuFontMetrics, AdvancesShareTheLastPastTheHorizontalMetrics) {
  Font f(BasicTables(t::SfntCmap({{3, 1, Segments()}})));
  struct Case {
    std::uint32_t glyph;
    std::uint16_t advance;
    bool logs;
  };
  // Glyph 2 has the last full metric. Glyphs 3 and 5 are within the six glyphs but past the three
  // metrics, so they take 700 and log. Glyph 6 is the first past the glyph count and gives 0
  // without this message.
  const Case cases[] = {{0, 500, false}, {2, 700, false}, {3, 700, true}, {5, 700, true}, {6, 0, false}, {70000, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    // Without clearing, a message from an earlier case could be found again by a later one.
    f.log.clear();
    EXPECT_EQ(f.font->getGlyphAdvance(c.glyph), c.advance);
    EXPECT_EQ(f.logged("glyphID beyond range of horizontal metrics array: " + std::to_string(c.glyph)), c.logs);
  }
  const auto& instance = f.font->wrappedFont();
  EXPECT_FLOAT_EQ(instance.getGlyphAdvance(1), 6.0f);  // 600 units at 10 points, 1000 per em
  // 800 units at 10 points and 1000 per em are 8 points; the line height below is 8 + 2 + 0.
  EXPECT_EQ(instance.getAscent(), 8);
  EXPECT_EQ(instance.getDescent(), 2);  // the negative descender, turned positive
  EXPECT_EQ(instance.getLeading(), 0);  // 0.9 points truncated
  EXPECT_EQ(instance.getLineHeight(), 10);
  EXPECT_EQ(instance.getUnitsPerEM(), 1000);
}

TEST(IcuFontMetrics, ShortOrMissingTablesMeasureAsEmpty) {
  struct Case {
    const char* name;
    std::uint32_t tag;
    std::vector<std::uint8_t> bytes;  // empty: the table is left out
  };
  // The cut lengths are one byte short of the field needed: unitsPerEm occupies bytes 18 and 19 of
  // head, numberOfHMetrics bytes 34 and 35 of hhea. The hmtx case has two metrics where hhea
  // announces three.
  const std::vector<Case> cases = {
      {"head cut before unitsPerEm", FontTag("head"), std::vector<std::uint8_t>(19)},
      {"no head", FontTag("head"), {}},
      {"hmtx shorter than numberOfHMetrics", FontTag("hmtx"), t::SfntHmtx({500, 600})},
      {"hhea cut before numberOfHMetrics", FontTag("hhea"), std::vector<std::uint8_t>(35)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tables tables = BasicTables(t::SfntCmap({{3, 1, Segments()}}));
    if (c.bytes.empty()) {
      tables.erase(c.tag);
    } else {
      tables[c.tag] = c.bytes;
    }
    Font f(std::move(tables));
    // With intact tables glyph 1 would measure 6.0, so the 0 comes from the damaged or absent
    // table alone.
    EXPECT_EQ(f.font->wrappedFont().getGlyphAdvance(1), 0.0f);
    EXPECT_FALSE(f.log.empty());
  }
}

TEST(IcuFontTables, EachTableIsFetchedOnce) {
  Font f(BasicTables(t::SfntCmap({{3, 1, Segments()}})));
  const auto* cmap = f.font->getFontTable(FontTag("cmap"));
  ASSERT_NE(cmap, nullptr);
  // The same pointer from both objects shows that the wrapped instance reads the font's own buffer
  // and not a second copy.
  EXPECT_EQ(f.font->wrappedFont().getFontTable(FontTag("cmap")), cmap);
  // The count includes whatever construction fetched, besides the two requests above.
  EXPECT_EQ(f.fetches[FontTag("cmap")], 1);
  EXPECT_EQ(f.font->getFontTable(FontTag("GSUB")), nullptr);
  // The tag is logged as a decimal number: "GSUB" is 0x47535542, or 1196643650.
  EXPECT_TRUE(f.logged("Could not get font table buffer size (tag=1196643650; font=TestFont)"));
}

TEST(IcuFontTables, AFontNotFoundHasNoTables) {
  // With found false the message is already in the log when the constructor returns; no query is
  // needed to provoke it. The queries below must then answer zero.
  Font f({}, 10, false);
  EXPECT_TRUE(f.logged("Could not find ATS font: TestFont"));
  EXPECT_EQ(f.font->mapCharToGlyph(0x41), 0);
  EXPECT_EQ(f.font->wrappedFont().getGlyphAdvance(0), 0.0f);
  EXPECT_EQ(f.font->wrappedFont().getLineHeight(), 0);
}

// Gives the same tables for any name and size, so distinct instances in the manager test can come
// only from its cache key. The count of opens shows how often the cache missed.
class CountingSource final : public platform::FontTableSource {
 public:
  std::unique_ptr<platform::FontTables> open(std::string_view, double) override {
    ++opened;
    return std::make_unique<ByteTables>(BasicTables(t::SfntCmap({{3, 1, Segments()}})), fetches);
  }
  int opened = 0;
  std::map<std::uint32_t, int> fetches;
};

TEST(IcuFontManager, OneInstancePerNameAndSizeToOneDecimal) {
  CountingSource source;
  VICUFontManager manager(source);
  // Kept as a reference while more fonts are added, so the comparisons below also require that new
  // cache entries leave the existing instance in place.
  platform::CICUFont& twelve = manager.icuFontForName("EzraSIL", 12.0f);
  EXPECT_EQ(&manager.icuFontForName("EzraSIL", 12.04f), &twelve);
  EXPECT_NE(&manager.icuFontForName("EzraSIL", 12.2f), &twelve);
  EXPECT_NE(&manager.icuFontForName("SBLHebrew", 12.0f), &twelve);
  // Four requests, three opens: 12.04 has the key of 12.0 and finds the first instance, which
  // keeps its own size of 12.0.
  EXPECT_EQ(source.opened, 3);
  EXPECT_EQ(VICUFontManager::cacheKey("EzraSIL", 12.04f), "EzraSIL-12.0");
  EXPECT_FLOAT_EQ(twelve.pointSize(), 12.0f);
}

// Debian's Ezra SIL found by its PostScript name maps a pointed Hebrew word
// exactly as HarfBuzz's own character map does.
TEST(IcuFontEzraSil, GlyphsOfAPointedWordAreHarfBuzzs) {
  const std::filesystem::path file = "/usr/share/fonts/truetype/ezra/SILEOT.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-sil-ezra is not installed";
  platform::CairoDevice device({VESTAMAR_TEST_DATA_DIR "/fonts/fonts.conf"});
  platform::CairoFontTableSource source(device);
  VICUFontManager manager(source);
  const platform::CICUFont& font = manager.icuFontForName("EzraSIL", 14.0f);

  // HarfBuzz reads the file directly, independently of the tables the Cairo source delivers.
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* reference = hb_font_create(face);
  // bereshit with its points: בְּרֵאשִׁית
  const std::u32string word = U"\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA";
  for (const char32_t c : word) {
    hb_codepoint_t glyph = 0;
    // The nominal glyph is the plain character map lookup without any shaping, which is what
    // mapCharToGlyph can be compared with.
    ASSERT_TRUE(hb_font_get_nominal_glyph(reference, c, &glyph));
    EXPECT_EQ(font.mapCharToGlyph(c), glyph) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(font.getUnitsPerEM(), static_cast<int>(hb_face_get_upem(face)));
  EXPECT_GT(font.getGlyphAdvance(font.mapCharToGlyph(0x05D1)), 0.0f);
  hb_font_destroy(reference);
  hb_face_destroy(face);
  hb_blob_destroy(blob);

  // A name that matches no font still yields an object, so callers test found() and not the
  // pointer.
  std::unique_ptr<platform::FontTables> missing = source.open("NoSuchFontPostScriptName", 12);
  EXPECT_FALSE(missing->found());
  EXPECT_FALSE(missing->table(FontTag("cmap")).has_value());
}

// The complex path measures a dropped leading space by the space glyph of
// the font instance of the face it draws with: here "SBLHebrew", which the
// test configuration maps to Ezra SIL.
TEST(IcuFontEzraSil, TheComplexPathMeasuresADroppedSpaceByTheInstance) {
  const std::filesystem::path file = "/usr/share/fonts/truetype/ezra/SILEOT.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "fonts-sil-ezra is not installed";
  platform::CairoDevice device({VESTAMAR_TEST_DATA_DIR "/fonts/fonts.conf"});
  std::vector<std::string> log;
  // Set before anything is measured, so that a message from creating the instance would be caught
  // by the check at the end.
  device.setFontLog([&](int, std::string_view, std::string_view text) { log.emplace_back(text); });
  const auto font = device.makeFont({"DejaVu Sans", 20});
  ASSERT_NE(font, nullptr);
  platform::CairoHostView view(device, {0, 0, 300, 60});
  view.selectFont(font.get());
  view.setLanguage(1037);
  const double word = view.textExtent(u"\u05E9\u05DC\u05D5\u05DD").width;
  // Same word with a space in front; the difference between the two widths is what the dropped
  // space contributed.
  const double spaced = view.textExtent(u" \u05E9\u05DC\u05D5\u05DD").width;
  // The instance must exist already from measuring. Asking for it by name and size next would
  // create one if the view had used another key, and the size would then be 2.
  ASSERT_EQ(device.fontInstances().size(), 1u);
  const platform::CICUFont& instance = device.fontInstances().icuFontForName("EzraSIL", 20);
  EXPECT_EQ(device.fontInstances().size(), 1u);  // the one the view made

  // HarfBuzz's own advance of the space, at 20 points.
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* reference = hb_font_create(face);
  hb_codepoint_t space = 0;
  ASSERT_TRUE(hb_font_get_nominal_glyph(reference, ' ', &space));
  // A new HarfBuzz font is scaled to units per em, so the advance is in font units and needs the
  // factor 20 / upem to become points.
  const double expected = hb_font_get_glyph_h_advance(reference, space) * 20.0 / hb_face_get_upem(face);
  hb_font_destroy(reference);
  hb_face_destroy(face);
  hb_blob_destroy(blob);

  EXPECT_EQ(instance.mapCharToGlyph(' '), space);
  EXPECT_NEAR(instance.getGlyphAdvance(space), expected, 1e-4);
  // The view lays text out in whole-pixel advances (as Pango's own layout of
  // the line does), so the dropped space adds its advance rounded to a pixel.
  EXPECT_NEAR(spaced - word, std::round(expected), 1e-4);
  // log.front() is evaluated only when the expectation fails, that is, when there is an entry to
  // show.
  EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
