/*
 * Checks paragraph styles from the byte stream to their written forms. Most loading tests describe
 * styles as StyleSpec values, turn them into bytes and read them back through
 * CParaStyleTable::Load, which covers the record versions, cut streams and false counts. The
 * others set fields on CParaStyle directly and look at border joining, assignment, and the CSS and
 * RTF texts. A style with a picture holds a use of the title's entry, so the title has to outlive
 * the table.
 */
#include "layout/style/para_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../graphics/picture_fakes.h"
#include "../runs/run_fakes.h"
#include "../runs/run_stream.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/format/format_list.h"
#include "layout/graphics/hgraph.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/style/para_style_table.h"
#include "support/picture_stream_writer.h"
#include "support/style_table_writer.h"

namespace {

using layout_testing::FakeColorTable;
using layout_testing::FakePictureTitle;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using vestamar::test::BorderSpec;
using vestamar::test::StyleSpec;

// Load returns the number of styles read, and the stream must then be at its end, so a field read
// with the wrong size fails here for every caller. The stream dies on return while the table lives
// on. The base formats point into the caller's list, which must therefore outlive the table.
std::unique_ptr<CParaStyleTable> LoadStyleTable(const std::vector<StyleSpec>& styles, ITitle* title = nullptr,
                                           CFormatList* formats = nullptr) {
  RunStream data(vestamar::test::styleTable(styles));
  auto table = std::make_unique<CParaStyleTable>();
  EXPECT_EQ(static_cast<std::int32_t>(styles.size()), table->Load(data.file, formats, title));
  EXPECT_TRUE(data.file.atEnd());
  return table;
}

// The fields mostly carry values of their own, some of them negative, so a field read from the
// wrong place or without its sign shows up.
StyleSpec FullStyleSpec() {
  StyleSpec s;
  s.version = 4;
  // A border is given as type, width, spacing and colour.
  s.left = {1, 15, 20, 0x000000FF};
  s.right = {4, 30, 0, 0x0000FF00};
  s.top = {5, 0, 0, 0x00FF0000};
  s.bottom = {6, 40, 40, 0x00123456};
  s.patternFore = 0x00010203;
  s.patternBack = 0x00040506;
  s.number = 12;
  s.aux = -3;
  s.startIndent = 720;
  s.endIndent = 360;
  s.firstIndent = -180;
  s.spaceBefore = 120;
  s.spaceAfter = 240;
  s.shading = 11002;
  // Counts from zero, so this names the second format of a list.
  s.formatIndex = 1;
  s.name = "Body Text";
  s.lineSpacing = -240;
  s.dropCapLines = 3;
  s.dropCapChars = 1;
  s.flags = 0x0112;
  s.tabs = {{1, 720}, {2, -1440}};
  return s;
}

TEST(ParaStyleLoadTest, ReadsEveryFieldOfAVersion4Record) {
  CFormatList formats;
  formats.Add(std::make_unique<CFormat>());
  // The list owns the format. The pointer is kept to show below that the style refers to this very
  // object and not to a copy.
  CFormat* second = formats.Add(std::make_unique<CFormat>());
  auto table = LoadStyleTable({FullStyleSpec()}, nullptr, &formats);
  const CParaStyle& s = *table->GetAt(0);
  EXPECT_EQ(MFCObjectType::ParaStyle, s.GetObjectType());
  EXPECT_EQ(MFCObjectType::ParaStyleTable, table->GetObjectType());
  EXPECT_EQ(12, s.m_nNumber);
  EXPECT_EQ(-3, s.m_nAux);
  EXPECT_EQ("Body Text", s.m_strName);
  EXPECT_EQ(0x0112, s.m_wStyleFlags);
  EXPECT_EQ(720, s.m_nStartIndent);
  EXPECT_EQ(360, s.m_nEndIndent);
  EXPECT_EQ(-180, s.m_nFirstIndent);
  EXPECT_EQ(120, s.m_nSpaceBefore);
  EXPECT_EQ(240, s.m_nSpaceAfter);
  EXPECT_EQ(11002, s.m_nShading);
  EXPECT_EQ(0x00010203u, s.m_crPatternFore);
  EXPECT_EQ(0x00040506u, s.m_crPatternBack);
  EXPECT_EQ(-240, s.m_nLineSpacing);
  EXPECT_EQ(3, s.m_wDropCapLines);
  EXPECT_EQ(1, s.m_wDropCapChars);
  EXPECT_EQ(second, s.GetBaseFormat());
  EXPECT_EQ(4, s.m_brRight.m_wBorderType);
  EXPECT_EQ(30, s.m_brRight.m_nBorderWidth);
  EXPECT_EQ(40, s.m_brBottom.m_nBorderSpacing);
  EXPECT_EQ(0x00123456u, s.m_brBottom.m_crBorderColor);
  ASSERT_EQ(2, s.m_Tabs.GetSize());
  EXPECT_EQ(2, s.m_Tabs.GetAt(1).m_wTabType);
  EXPECT_EQ(-1440, s.m_Tabs.GetAt(1).m_nTabPos);
  EXPECT_EQ(nullptr, s.GetPicture());
  EXPECT_EQ(0, s.m_wHasPicture);

  // A format index the list does not hold keeps the default format.
  StyleSpec unknown;
  // The list holds indexes 0 and 1, so 2 is the first one past its end.
  unknown.formatIndex = 2;
  EXPECT_EQ(&GetDefaultFormat(), LoadStyleTable({unknown}, nullptr, &formats)->GetAt(0)->GetBaseFormat());
}

TEST(ParaStyleLoadTest, VersionsDecideLineSpacingDropCapAndFlags) {
  struct Case {
    std::uint16_t version;
    std::int16_t shading;
    std::uint32_t patternFore;
    std::uint16_t dropLines, dropChars;
    // From here on the members are the values expected after loading; those above go into the
    // record.
    std::int32_t lineSpacing;
    std::uint16_t lines, chars, flags;
  };
  // Line spacing counts from version 3 and the drop cap from version 4. Only version 1 touches the
  // flags: 0x0605 without 0x0600 is 0x0005, unless a shading or a pattern colour is set.
  const Case cases[] = {
      // v2: no line spacing or drop cap fields; flags kept.
      {2, 0, 0, 3, 1, 0, 0, 0, 0x0605},
      // v1 without shading or shading colours drops 0x0600.
      {1, 0, 0, 3, 1, 0, 0, 0, 0x0005},
      {1, 5, 0, 3, 1, 0, 0, 0, 0x0605},
      {1, 0, 0x10, 3, 1, 0, 0, 0, 0x0605},
      {3, 0, 0, 3, 1, 360, 0, 0, 0x0605},
      // v4: a drop cap with a zero part is none.
      {4, 0, 0, 3, 0, 360, 0, 0, 0x0605},
      {4, 0, 0, 0, 2, 360, 0, 0, 0x0605},
      {4, 0, 0, 3, 2, 360, 3, 2, 0x0605},
  };
  for (const Case& c : cases) {
    StyleSpec spec;
    spec.version = c.version;
    spec.shading = c.shading;
    spec.patternFore = c.patternFore;
    spec.dropCapLines = c.dropLines;
    spec.dropCapChars = c.dropChars;
    // Every version is given the same 360, so the 0 expected for versions 1 and 2 shows that they
    // do not take it up.
    spec.lineSpacing = 360;
    spec.flags = 0x0605;
    spec.name = "n";
    spec.tabs = {{1, 100}};
    auto table = LoadStyleTable({spec});
    const CParaStyle& s = *table->GetAt(0);
    SCOPED_TRACE(c.version);
    EXPECT_EQ(c.lineSpacing, s.m_nLineSpacing);
    EXPECT_EQ(c.lines, s.m_wDropCapLines);
    EXPECT_EQ(c.chars, s.m_wDropCapChars);
    EXPECT_EQ(c.flags, s.m_wStyleFlags);
    // The name and the tab have to survive in every version, which shows that the reader kept its
    // place around the fields that depend on the version.
    EXPECT_EQ("n", s.m_strName);
    EXPECT_EQ(1, s.m_Tabs.GetSize());
    EXPECT_EQ(&GetDefaultFormat(), s.GetBaseFormat());
  }
}

// Every proper prefix of a valid table must throw and leave the table empty. The second style
// carries a picture with a hot spot, so the cuts fall inside nested picture data as well.
TEST(ParaStyleLoadTest, EveryTruncationFailsCleanly) {
  StyleSpec withPicture = FullStyleSpec();
  withPicture.formatIndex = -1;
  vestamar::test::PictureStreamSpec stream;
  stream.image = layout_testing::ImageBytes(10, 10);
  stream.hotSpots = {{1, 2, 3, 4, 0, "jump"}};
  vestamar::test::ByteWriter record;
  vestamar::test::writePictureRunRecord(record, {0, "link", {}, {}}, "", vestamar::test::pictureStream(stream));
  withPicture.pictureValue = 97;
  withPicture.pictureRecord = record.take();
  const std::vector<std::uint8_t> full = vestamar::test::styleTable({FullStyleSpec(), withPicture});

  // Installed before any table loads the picture, and removed only after the last of those tables
  // is gone.
  layout_testing::PictureDevice device;
  platform::DeviceInstallation installation(device);
  {
    // The uncut bytes must load first. Otherwise the failures below could come from a bad record
    // and not from the cut.
    RunStream data(full);
    CParaStyleTable table;
    ASSERT_EQ(2, table.Load(data.file, nullptr, nullptr));
    const CHGraphRun* picture = table.GetAt(1)->GetPicture();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(1, table.GetAt(1)->m_wHasPicture);
    EXPECT_EQ(97, picture->GetStoredValue());
    EXPECT_EQ(1, const_cast<CHGraphRun*>(picture)->GetHotSpotCount());
    EXPECT_STREQ("link", picture->GetLink());
  }
  // Starts at 0, the empty stream, and stops one byte short of the full length.
  for (std::size_t length = 0; length < full.size(); ++length) {
    RunStream data(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(length)));
    CParaStyleTable table;
    // A style already in the table shows that a failed Load also drops the old content: a count of
    // 1 would mean that it, or a half-read table, was left behind.
    table.Add(std::make_unique<CParaStyle>());
    EXPECT_THROW(table.Load(data.file, nullptr, nullptr), io::Exception) << length;
    EXPECT_EQ(0, table.GetCount()) << length;
  }
}

TEST(ParaStyleLoadTest, CountsAreCheckedAgainstTheBytesLeft) {
  // A count of styles or tabs the bytes cannot hold is refused before
  // anything is made for it.
  RunStream many(vestamar::test::styleTable({StyleSpec()}, 0xFFFF));
  CParaStyleTable table;
  // The stream claims 65535 styles and holds one.
  EXPECT_THROW(table.Load(many.file, nullptr, nullptr), io::OverrunError);
  StyleSpec tabs;
  // Overrides the written tab count with 65535 although no tabs are set here.
  tabs.tabCount = 0xFFFF;
  RunStream manyTabs(vestamar::test::styleTable({tabs}));
  EXPECT_THROW(table.Load(manyTabs.file, nullptr, nullptr), io::OverrunError);
  // One table went through both failures and must still hold no styles.
  EXPECT_EQ(0, table.GetCount());
}

// Numbers need not be unique. Styles 0 and 2 both have number 4, and the search returns the one
// that was loaded first.
TEST(ParaStyleTableTest, FindStyleAnswersTheFirstOfANumber) {
  StyleSpec a, b, c;
  a.number = 4;
  a.name = "first";
  b.number = 7;
  c.number = 4;
  c.name = "second";
  auto table = LoadStyleTable({a, b, c});
  ASSERT_NE(nullptr, table->FindStyle(4));
  EXPECT_EQ("first", table->FindStyle(4)->m_strName);
  EXPECT_EQ(table->GetAt(1), table->FindStyle(7));
  EXPECT_EQ(nullptr, table->FindStyle(5));
  table->RemoveAll();
  EXPECT_EQ(nullptr, table->FindStyle(4));
}

TEST(ParaStyleTableTest, AddColorsRegistersSixColoursPerStyle) {
  StyleSpec a = FullStyleSpec();
  StyleSpec b;
  b.patternFore = 0x000000FF;  // already there from the first style
  b.patternBack = 0x00ABCDEF;
  auto table = LoadStyleTable({a, b});
  FakeColorTable colors;
  table->AddColors(colors);
  // The order within a style is pattern foreground, pattern background, then the left, right, top
  // and bottom borders. The list keeps every request, so 0x000000FF appears twice.
  EXPECT_EQ((std::vector<COLORREF>{0x00010203, 0x00040506, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00123456,
                                   0x000000FF, 0x00ABCDEF, 0, 0, 0, 0}),
            colors.added);
  // FindColor counts from 1 over the distinct colours. The repeated 0x000000FF takes no new place,
  // so black, ninth in the list above, is found at 8.
  EXPECT_EQ(3, colors.FindColor(0x000000FF));
  EXPECT_EQ(8, colors.FindColor(0));
}

// Number 0 replaces whatever name the style has. With 7, a name is made up only when there is none
// yet.
TEST(ParaStyleTest, SetNumberNamesStyles) {
  CParaStyle named;
  named.m_strName = "Heading";
  named.SetNumber(0);
  EXPECT_EQ(0, named.m_nNumber);
  EXPECT_EQ("Normal", named.m_strName);
  // Set again because SetNumber(0) has just overwritten it.
  named.m_strName = "Heading";
  named.SetNumber(7);
  EXPECT_EQ("Heading", named.m_strName);
  CParaStyle unnamed;
  unnamed.SetNumber(7);
  EXPECT_EQ(7, unnamed.m_nNumber);
  EXPECT_EQ("Style#7", unnamed.m_strName);
}

TEST(ParaStyleTest, DefaultsFollowTheRecordTable) {
  CParaStyle s;
  EXPECT_EQ(-1, s.m_nNumber);
  EXPECT_EQ(5, s.m_wStyleFlags);
  // A new border already has type 1; it is the width of 0 that makes it no border.
  EXPECT_EQ(1, s.m_brLeft.m_wBorderType);
  EXPECT_EQ(0, s.m_brLeft.m_nBorderWidth);
  EXPECT_EQ(&GetDefaultFormat(), s.GetBaseFormat());
  EXPECT_EQ(0, s.m_Tabs.GetSize());
  EXPECT_FALSE(s.IsRightToLeft());
}

// Two styles join when their left and right borders match, the tops are equal or the lower style
// has none, and the bottoms are equal or the upper style has none. The rule is not symmetric: the
// style the method is called on is the upper one.
TEST(ParaStyleTest, BordersJoinWhenTheSidesMatch) {
  const CBorder line(1, 15, 0);
  const CBorder thick(2, 30, 0);
  // Width 0 makes a border count as missing, whatever its type.
  const CBorder none(1, 0, 0);
  struct Case {
    CBorder upperTop, upperBottom, lowerTop, lowerBottom;
    bool sideDiffers;
    bool joined;
  };
  const Case cases[] = {
      {line, line, line, line, false, true},     // all equal
      {line, line, none, line, false, true},     // the lower one has no top
      {line, none, line, thick, false, true},    // the upper one has no bottom, tops equal
      {line, line, thick, line, false, false},   // tops differ, both present
      {line, thick, line, line, false, false},   // bottoms differ, upper bottom present
      {line, none, thick, line, false, false},   // no bottom but the tops differ
      {line, line, line, line, true, false},     // a side differs
  };
  for (const Case& c : cases) {
    CParaStyle upper, lower;
    upper.m_brLeft = upper.m_brRight = lower.m_brLeft = lower.m_brRight = line;
    // One differing side is enough, even with equal tops and bottoms.
    if (c.sideDiffers) lower.m_brRight = thick;
    upper.m_brTop = c.upperTop;
    upper.m_brBottom = c.upperBottom;
    lower.m_brTop = c.lowerTop;
    lower.m_brBottom = c.lowerBottom;
    // The minus binds before the shift, so this prints the index of the failing row.
    EXPECT_EQ(c.joined, upper.HasSameBorders(lower)) << &c - cases;
  }
  // Colour counts as part of a border.
  CParaStyle a, b;
  a.m_brLeft = b.m_brLeft = line;
  b.m_brLeft.m_crBorderColor = 0xFF;
  EXPECT_FALSE(a.HasSameBorders(b));
}

// Follows the use count of one title entry: 1 after loading, 2 after the copy, 1 once the copy
// loses its picture, and 0 when the table is gone.
TEST(ParaStyleTest, AssignmentCopiesMembersAndRemakesThePicture) {
  FakePictureTitle title;
  title.entries.push_back({"map", std::make_unique<CHGraph>(), 0});
  StyleSpec spec = FullStyleSpec();
  spec.formatIndex = -1;
  vestamar::test::ByteWriter record;
  // The record names the title's entry "map" with an attribute in front. The copy must keep the
  // whole text, since its own picture run is made anew.
  vestamar::test::writePictureRunRecord(record, {}, "[Percent=50]!map");
  spec.pictureValue = 97;
  spec.pictureRecord = record.take();
  auto table = LoadStyleTable({spec}, &title);
  const CParaStyle& original = *table->GetAt(0);
  ASSERT_NE(nullptr, original.GetPicture());
  EXPECT_EQ(1, title.entries[0].uses);
  {
    CParaStyle copy;
    copy = original;
    EXPECT_EQ("Body Text", copy.m_strName);
    EXPECT_EQ(original.m_nLineSpacing, copy.m_nLineSpacing);
    EXPECT_EQ(3, copy.m_wDropCapLines);
    EXPECT_TRUE(copy.m_brBottom == original.m_brBottom);
    ASSERT_EQ(2, copy.m_Tabs.GetSize());
    // The tabs are copied one by one, so changing a tab in the copy leaves the original alone.
    EXPECT_NE(&copy.m_Tabs.GetAt(0), &original.m_Tabs.GetAt(0));
    ASSERT_NE(nullptr, copy.GetPicture());
    // The picture runs are two objects, but further down both lead to the same picture in the
    // title.
    EXPECT_NE(original.GetPicture(), copy.GetPicture());
    EXPECT_EQ("[Percent=50]!map", copy.GetPicture()->GetSpecification());
    EXPECT_EQ(original.GetPicture()->GetAttributes(), copy.GetPicture()->GetAttributes());
    EXPECT_EQ(original.GetPicture()->GetPicture(), copy.GetPicture()->GetPicture());
    EXPECT_EQ(2, title.entries[0].uses);
    // Assigning a style without a picture drops it.
    copy = CParaStyle();
    EXPECT_EQ(nullptr, copy.GetPicture());
    EXPECT_EQ(1, title.entries[0].uses);
  }
  // Destroys the style behind the reference "original", which must not be used after this.
  table.reset();
  EXPECT_EQ(0, title.entries[0].uses);
}

// --- The CSS and RTF forms ---

struct StyleOutputCase {
  const char* what;
  void (*set)(CParaStyle&);
  const char* css;
  const char* rtf;
};

// CSS turns the stored twentieths of a point into whole points, 720 / 20 = 36pt, while RTF writes
// the number unchanged. A row that leaves the flags at their default of 5 gets left alignment from
// bit 0x0004. Line spacing becomes a CSS length only when negative: -240 gives 12pt, 360 gives
// "normal".
const StyleOutputCase kStyleOutputCases[] = {
    {"bare", [](CParaStyle& s) { s.m_wStyleFlags = 0x0001; }, "line-height: normal;", ""},
    {"bare right to left", [](CParaStyle& s) { s.m_wStyleFlags = 0x0002; }, "direction: rtl; line-height: normal;",
     "\\rtlpar "},
    {"right to left, start indent 720",
     [](CParaStyle& s) {
       // Right to left puts the start indent on the right in both forms.
       s.m_wStyleFlags = 0x0002;
       s.m_nStartIndent = 720;
     },
     "direction: rtl; margin-right: 36pt; line-height: normal;", "\\rtlpar \\ri720 "},
    {"direction 3",
     [](CParaStyle& s) {
       // With both direction bits set the forms part: CSS still runs right to left and puts the
       // start indent on the right, while RTF treats the paragraph as left to right.
       s.m_wStyleFlags = 0x0003;
       s.m_nStartIndent = 720;
       s.m_nEndIndent = 40;
     },
     "direction: rtl; margin-right: 36pt; margin-left: 2pt; line-height: normal;", "\\li720 \\ri40 "},
    {"alignment, first of the bits",
     [](CParaStyle& s) {
       // 0x0039 sets the bits 0x0008, 0x0010 and 0x0020 together. The lowest of them wins, which
       // is right alignment.
       s.m_wStyleFlags = 0x0039;
       s.m_nFirstIndent = -360;
     },
     "text-align: right; text-indent: -18pt; line-height: normal;", "\\qr \\fi-360 "},
    {"spacing",
     [](CParaStyle& s) {
       // 10 / 20 is 0 whole points, so CSS leaves out the bottom margin, while RTF still writes
       // \sa10.
       s.m_wStyleFlags = 0x0021;
       s.m_nSpaceBefore = 100;
       s.m_nSpaceAfter = 10;
     },
     "text-align: justify; margin-top: 5pt; line-height: normal;", "\\qj \\sb100 \\sa10 "},
    {"line spacing -240", [](CParaStyle& s) { s.m_nLineSpacing = -240; },
     "text-align: left; line-height: 12pt; ", "\\ql \\sl-240\\slmult0 "},
    {"line spacing 360", [](CParaStyle& s) { s.m_nLineSpacing = 360; }, "text-align: left; line-height: normal;",
     "\\ql \\sl360\\slmult0 "},
    {"border of width 10 and one of width 0",
     [](CParaStyle& s) {
       // Width 10 would come to 0 points but is raised to 1 so that the line stays visible. The
       // top border has width 0 and is left out of both forms, in spite of its spacing of 60.
       s.m_wStyleFlags = 0x0011;
       s.m_brLeft = CBorder(1, 10, 0);
       s.m_brLeft.m_crBorderColor = 0x00332211;
       s.m_brTop = CBorder(4, 0, 60);
     },
     "text-align: center; line-height: normal;border-left: 1pt solid #112233; ",
     "\\qc \\brdrl\\brdrs\\brdrw10\\brsp0\\brdrcf2 "},
    {"border with spacing",
     [](CParaStyle& s) {
       // 15 / 20 is raised to 1pt; the spacings 20 and 100 become paddings of 1pt and 5pt. The
       // stored 0x000000FF is red, so CSS writes #ff0000.
       s.m_wStyleFlags = 0x0001;
       s.m_brLeft = CBorder(1, 15, 20);
       s.m_brLeft.m_crBorderColor = 0x000000FF;
       s.m_brBottom = CBorder(6, 60, 100);
     },
     "line-height: normal;border-left: 1pt solid #ff0000; padding-left: 1pt; border-bottom: 3pt dashed #000000; "
     "padding-bottom: 5pt; ",
     "\\brdrl\\brdrs\\brdrw15\\brsp20\\brdrcf3 \\brdrb\\brdrdash\\brdrw60\\brsp100\\brdrcf1 "},
    {"shading 11002",
     [](CParaStyle& s) {
       // A hatch becomes a pattern word in RTF, followed by the table positions of its two
       // colours. CSS says nothing about the shading.
       s.m_wStyleFlags = 0x0001;
       s.m_nShading = 11002;
       s.m_crPatternFore = 0x000000FF;
       s.m_crPatternBack = 0x00332211;
     },
     "line-height: normal;", "\\bgfdiag\\cfpat3\\cbpat2 "},
    {"shading amount",
     [](CParaStyle& s) {
       // The pattern colours stay at their default, which is found at place 1 of the table.
       s.m_wStyleFlags = 0x0001;
       s.m_nShading = 2500;
     },
     "line-height: normal;", "\\shading2500\\cfpat1\\cbpat1 "},
    {"shading past the patterns",
     [](CParaStyle& s) {
       // The first value past the hatches, for which RTF leaves out the pattern colours too.
       s.m_wStyleFlags = 0x0001;
       s.m_nShading = 11006;
     },
     "line-height: normal;", ""},
};

// The order fixes the numbers in the expected RTF: black is 1, 0x00332211 is 2 and 0x000000FF is
// 3.
FakeColorTable StyleOutputColors() {
  FakeColorTable colors;
  colors.AddColor(0);
  colors.AddColor(0x00332211);
  colors.AddColor(0x000000FF);
  return colors;
}

TEST(ParaStyleOutputTest, CssAndRtfFollowTheStyle) {
  const FakeColorTable colors = StyleOutputColors();
  for (const StyleOutputCase& c : kStyleOutputCases) {
    CParaStyle style;
    c.set(style);
    EXPECT_EQ(c.css, style.CssText()) << c.what;
    EXPECT_EQ(c.rtf, style.RtfText(colors)) << c.what;
  }
}

TEST(ParaStyleOutputTest, EveryBorderTypeHasItsWord) {
  const FakeColorTable colors = StyleOutputColors();
  // CSS has one word, "solid", for types 1, 2, 3 and 7, which RTF tells apart. Type 9 has no word
  // of its own and is written like type 1.
  const struct {
    std::uint16_t type;
    const char* css;
    const char* rtf;
  } cases[] = {{1, "solid", "\\brdrs"},     {2, "solid", "\\brdrth"},   {3, "solid", "\\brdrsh"},
               {4, "double", "\\brdrdb"},   {5, "dotted", "\\brdrdot"}, {6, "dashed", "\\brdrdash"},
               {7, "solid", "\\brdrhair"},  {9, "solid", "\\brdrs"}};
  for (const auto& c : cases) {
    CParaStyle style;
    style.m_wStyleFlags = 0x0001;
    // Width 40 gives 2pt. Spacing 0 adds no padding in CSS, while RTF writes \brsp0 all the same.
    style.m_brTop = CBorder(c.type, 40, 0);
    EXPECT_EQ(std::string("line-height: normal;border-top: 2pt ") + c.css + " #000000; ", style.CssText()) << c.type;
    EXPECT_EQ(std::string("\\brdrt") + c.rtf + "\\brdrw40\\brsp0\\brdrcf1 ", style.RtfText(colors)) << c.type;
  }
}

TEST(ParaStyleOutputTest, WritersSendTheTextToTheSink) {
  const FakeColorTable colors = StyleOutputColors();
  CParaStyle style;
  style.m_wStyleFlags = 0x0002;
  style.m_nStartIndent = 720;
  RecordingSink html(CD_HTML);
  // A tag from an outer element, to show that WriteHtml adds its closing tag at the end and leaves
  // earlier ones in place.
  std::vector<std::string> closeTags{"</span>"};
  style.WriteHtml(html, closeTags);
  EXPECT_EQ("T(\r\n<div style=\"direction: rtl; margin-right: 36pt; line-height: normal;\" dir=\"rtl\">)",
            html.transcript);
  EXPECT_EQ((std::vector<std::string>{"</span>", "</div>"}), closeTags);
  RecordingSink rtf(CD_RTF);
  style.WriteRtf(rtf, colors);
  EXPECT_EQ("B(\\rtlpar \\ri720 )", rtf.transcript);

  CParaStyle bare;
  bare.m_wStyleFlags = 0x0001;
  RecordingSink bareHtml(CD_HTML), bareRtf(CD_RTF);
  bare.WriteHtml(bareHtml, closeTags);
  bare.WriteRtf(bareRtf, colors);
  // A style with nothing special still opens its div, but without a dir attribute. Its empty RTF
  // text never reaches the sink.
  EXPECT_EQ("T(\r\n<div style=\"line-height: normal;\">)", bareHtml.transcript);
  EXPECT_EQ("", bareRtf.transcript);
}

}  // namespace
