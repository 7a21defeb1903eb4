// HTML tables copied out: the CSS of tables, cells, borders and paddings,
// the HTML table of a whole table and of a range inside one cell, the
// cells' text in the plain forms, and rich text that parses as XML.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../copy/copy_output.h"
#include "html_table_fixture.h"
#include "layout/copy/copy_data.h"
#include "text_copy_sink.h"

namespace html_table_copy_test {

using Table = CHtmlTablePara;
using html_table_testing::Border;
using html_table_testing::CellAt;
using html_table_testing::Grid;
using html_table_testing::Text;
using vestamar::test::HtmlTableRecord;

// Tests how an HTML table is copied, in two layers. The CSS tests call the class's builders
// directly with hand-made styles, borders, paddings and cells, and compare the attributes they
// yield. The copy tests read a table from a record, copy a range of positions into a sink and
// compare the text; the sink's flags choose between HTML, the plain forms and rich text. Lengths
// go in as twips, 20 to a point, and colours as 0x00BBGGRR, so the expected CSS shows both
// converted.
constexpr std::uint32_t kRed = 0x0000FF;  // 0x00BBGGRR

// Red is the low byte: 0x123456 has red 0x56, green 0x34 and blue 0x12, and is expected as
// #563412. With `derived` set to 1 the border is expected to yield no CSS, though its width and
// style would.
Table::Border B(std::int16_t width, std::uint32_t style, std::uint32_t colour = 0, std::uint8_t derived = 0) {
  return Table::Border{1, derived, width, style, colour};
}

Table::Borders AllFour(const Table::Border& border) { return {border, border, border, border}; }

// Expects the parts in `text` one after the other.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  // The search resumes behind the last match, so a part listed twice must occur twice. A failed
  // ASSERT leaves this helper alone; the calling test goes on with its next statement.
  std::size_t at = 0;
  for (const std::string& part : parts) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(std::string::npos, found) << "missing after " << at << ": " << part << "\nin: " << text;
    at = found + part.size();
  }
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HtmlTableCss, LengthsInPoints) {
  // Twips divided by 20: 40 gives a whole 2 and no decimals, 30 gives 1.5 and is written with two,
  // and a single twip is still 0.05pt.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0pt"}, {40, "2pt"}, {30, "1.50pt"}, {25, "1.25pt"}, {1, "0.05pt"}, {-30, "-1.50pt"}, {-40, "-2pt"},
  };
  for (const auto& [twips, text] : cases) EXPECT_EQ(text, Table::CssLength(twips)) << twips;
}

TEST(HtmlTableCss, TableStyles) {
  struct Case {
    const char* name;
    Table::TableStyle style;
    const char* text;  // the style attribute; empty: none
  };
  // The stored default flags hold the collapse bit: the cases start without.
  const auto with = [](auto change) {
    Table::TableStyle style;
    style.flags = 0;
    change(style);
    return style;
  };
  // Untouched spacings write nothing, as the first case shows. Where one changes, both are
  // written, horizontal first: spacingV becomes 40, and the 1.50pt before its 2pt is the default
  // spacingH of 30 twips.
  const Case cases[] = {
      {"nothing declared", with([](Table::TableStyle&) {}), ""},
      {"the stored defaults", Table::TableStyle{}, "border-collapse: collapse; "},
      {"collapsed, no spacing, half the width", with([](Table::TableStyle& s) {
         // With the percent flag the width is the number itself, 50 for 50%, not twips. Two equal
         // spacings are written as one value, and zero is written too, since it isn't the default.
         s.flags = Table::kCollapse | Table::kWidthPercent;
         s.width = 50;
         s.spacingH = s.spacingV = 0;
       }),
       "border-collapse: collapse; border-spacing: 0pt; width: 50%; "},
      {"two spacings", with([](Table::TableStyle& s) { s.spacingV = 40; }), "border-spacing: 1.50pt 2pt; "},
      {"twips width before percent", with([](Table::TableStyle& s) {
         // Both width flags are set on purpose: twips win, and 1440 / 20 gives 72pt.
         s.flags = Table::kWidthTwips | Table::kWidthPercent;
         s.width = 1440;
       }),
       "width: 72pt; "},
      {"height", with([](Table::TableStyle& s) {
         s.flags = Table::kHeightTwips;
         s.height = 300;
       }),
       "height: 15pt; "},
      {"padding and border", with([](Table::TableStyle& s) {
         s.padding = CRect{40, 40, 40, 40};
         s.borders = AllFour(B(20, Table::kBorderSolid, kRed));
       }),
       "border: 1pt solid #ff0000; padding: 2pt; "},
  };
  for (const Case& c : cases) {
    Table::CssMap attributes;
    Table::TableCss(c.style, attributes);
    const std::string text = c.text;
    const Table::CssMap expected = text.empty() ? Table::CssMap{} : Table::CssMap{{"style", text}};
    EXPECT_EQ(expected, attributes) << c.name;
  }
}

TEST(HtmlTableCss, Borders) {
  struct Case {
    const char* name;
    Table::Borders borders;
    Table::CssMap css;
  };
  const auto sides = [](Table::Border top, Table::Border left, Table::Border bottom, Table::Border right) {
    return Table::Borders{top, left, bottom, right};
  };
  const Table::Border none;
  // Four equal sides fold into one `border`; when they differ, each side that has something to say
  // gets its own property. `derived` is judged per side: in the fifth case the top is dropped and
  // the left stays.
  const Case cases[] = {
      {"defaults", Table::Borders{}, {}},
      {"four alike", AllFour(B(20, Table::kBorderSolid, kRed)), {{"border", "1pt solid #ff0000"}}},
      {"four alike, derived", AllFour(B(20, Table::kBorderSolid, kRed, 1)), {}},
      {"one side",
       sides(B(30, Table::kBorderGroove, 0x123456), none, none, none),
       {{"border-top", "1.50pt groove #563412"}}},
      {"a derived side is left out",
       sides(B(30, Table::kBorderSolid, 0, 1), B(20, Table::kBorderDotted), none, none),
       {{"border-left", "1pt dotted #000000"}}},
      {"unknown styles are solid",
       sides(B(20, 0), B(20, 99), none, none),
       {{"border-top", "1pt solid #000000"}, {"border-left", "1pt solid #000000"}}},
      {"hidden", sides(B(20, Table::kBorderHidden), none, none, none), {{"border-top", "1pt hidden #000000"}}},
      {"none and no width are left out", sides(B(20, Table::kBorderNone), B(0, Table::kBorderSolid), none, none), {}},
      {"every side",
       sides(B(20, Table::kBorderDouble), B(40, Table::kBorderDashed), B(60, Table::kBorderRidge),
             B(80, Table::kBorderInset)),
       {{"border-top", "1pt double #000000"},
        {"border-left", "2pt dashed #000000"},
        {"border-bottom", "3pt ridge #000000"},
        {"border-right", "4pt inset #000000"}}},
  };
  for (const Case& c : cases) {
    Table::CssMap css;
    Table::BordersCss(c.borders, css);
    EXPECT_EQ(c.css, css) << c.name;
  }
}

TEST(HtmlTableCss, Paddings) {
  struct Case {
    CRect padding;  // left, top, right, bottom
    Table::CssMap css;
  };
  // Neither four zeros nor four 30s write anything, while four 40s fold into one `padding`. Where
  // the sides differ, those at 30 are left out: {30, 20, 30, 30} yields the top alone, 20 / 20 =
  // 1pt. In the last case no side is 30, so all four appear.
  const Case cases[] = {
      {CRect{0, 0, 0, 0}, {}},
      {CRect{30, 30, 30, 30}, {}},
      {CRect{40, 40, 40, 40}, {{"padding", "2pt"}}},
      {CRect{30, 20, 30, 30}, {{"padding-top", "1pt"}}},
      {CRect{40, 40, 10, 10},
       {{"padding-top", "2pt"}, {"padding-left", "2pt"}, {"padding-bottom", "0.50pt"}, {"padding-right", "0.50pt"}}},
  };
  for (const Case& c : cases) {
    Table::CssMap css;
    Table::PaddingCss(c.padding, css);
    EXPECT_EQ(c.css, css) << c.padding.left << " " << c.padding.top << " " << c.padding.right << " "
                          << c.padding.bottom;
  }
}

TEST(HtmlTableCss, Cells) {
  struct Case {
    const char* name;
    void (*change)(Table::Cell&);
    const char* attributes;
  };
  // The default flags hold top alignment, which is why the background cases, leaving the flags
  // alone, end in vertical-align: top. Where two alignments are set, a fixed order decides: left,
  // right, center, and middle before bottom. 0xFFFFFFFE counts as no background here, though
  // drawing paints it.
  const Case cases[] = {
      {"a spanning bordered cell",
       [](Table::Cell& c) {
         c.flags = 0;
         c.colSpan = 2;
         c.style.borders = AllFour(B(20, Table::kBorderSolid, kRed));
       },
       " colspan=\"2\" style=\"border: 1pt solid #ff0000; \""},
      {"nothing to say", [](Table::Cell& c) { c.flags = 0; }, ""},
      {"no background either way", [](Table::Cell& c) { c.background = 0xFFFFFFFE; },
       " style=\"vertical-align: top; \""},
      {"background", [](Table::Cell& c) { c.background = 0x00563412; },
       " style=\"background-color: #123456; vertical-align: top; \""},
      {"left before right", [](Table::Cell& c) { c.flags = Table::kTextLeft | Table::kTextRight; },
       " style=\"text-align: left; \""},
      {"right before center", [](Table::Cell& c) { c.flags = Table::kTextRight | Table::kTextCenter; },
       " style=\"text-align: right; \""},
      {"center", [](Table::Cell& c) { c.flags = Table::kTextCenter; }, " style=\"text-align: center; \""},
      {"justify", [](Table::Cell& c) { c.flags = Table::kTextJustify; }, " style=\"text-align: justify; \""},
      {"middle before bottom", [](Table::Cell& c) { c.flags = Table::kAlignMiddle | Table::kAlignBottom; },
       " style=\"vertical-align: middle; \""},
      {"bottom", [](Table::Cell& c) { c.flags = Table::kAlignBottom; }, " style=\"vertical-align: bottom; \""},
      {"sizes",
       [](Table::Cell& c) {
         c.flags = Table::kCellHeightTwips | Table::kCellWidthTwips | Table::kCellWidthPercent;
         c.height = 200;
         c.width = 2000;
       },
       " style=\"height: 10pt; width: 100pt; \""},
      {"percent width",
       [](Table::Cell& c) {
         c.flags = Table::kCellWidthPercent;
         c.width = 40;
       },
       " style=\"width: 40%; \""},
      {"row span and padding",
       [](Table::Cell& c) {
         c.flags = 0;
         c.rowSpan = 3;
         c.style.padding = CRect{30, 20, 30, 30};
       },
       " rowspan=\"3\" style=\"padding-top: 1pt; \""},
  };
  for (const Case& c : cases) {
    Table::Cell cell;
    // A span of 1 writes no attribute, so a case shows one only where it sets it. This has to come
    // before the change, which would otherwise be overwritten.
    cell.rowSpan = cell.colSpan = 1;
    c.change(cell);
    Table::CssMap attributes;
    Table::CellCss(cell, attributes);
    // Comparing the joined text, not the map, also fixes the order of the attributes and the blank
    // ahead of each one.
    EXPECT_EQ(c.attributes, Table::AttributeText(attributes)) << c.name;
  }
}

struct HtmlTableCopy : ::testing::Test {
  std::string Copied(Table& table, std::uint32_t flags, std::int32_t start, std::int32_t end) {
    layout_testing::TextCopySink sink(flags, &fixture.title);
    table.Copy(start, end, sink);
    return sink.out;
  }

  layout_testing::ArticleFixture fixture;
};

// Two rows: a cell spanning both columns, then "beta" and "gamma".
HtmlTableRecord SpanningTable() {
  // The wide cell's flags are cleared so that its td shows the span and border without an
  // alignment; the other two keep what CellAt gives them and come out with vertical-align: top.
  auto wide = CellAt(0, 0, Text({u"alpha"}), 1, 2);
  wide.flags = 0;
  for (auto& border : wide.borders) border = Border(20, Table::kBorderSolid, kRed);
  HtmlTableRecord record = Grid(2, 2, {wide, CellAt(1, 0, Text({u"beta"})), CellAt(1, 1, Text({u"gamma"}))});
  record.flags = Table::kSeparateBorders;
  return record;
}

TEST_F(HtmlTableCopy, WholeTableAsHtml) {
  auto table = html_table_testing::ReadTable(SpanningTable(), fixture);
  ASSERT_NE(nullptr, table);
  const std::string out = Copied(*table, CD_HTML_UNICODE, 0, table->m_nLength);
  // Found at 0 means that the output starts with this text, line break included.
  EXPECT_EQ(0u, out.find("\r\n<table>\r\n<tr>\r\n<td colspan=\"2\" style=\"border: 1pt solid #ff0000; \">")) << out;
  ExpectInOrder(
      out, {"alpha", "</td>\r\n\r\n<td />", "</tr>", "\r\n<tr>", "\r\n<td style=\"vertical-align: top; \">", "beta",
            "</td>\r\n", "\r\n<td style=\"vertical-align: top; \">", "gamma", "</td>\r\n</tr>\r\n</table>"});
  EXPECT_EQ(out.size() - std::string("\r\n</table>").size(), out.rfind("\r\n</table>")) << "the end";
}

// The range lies inside "two": its row alone, every content cell a td,
// only "two" with text, the uncovered position an empty td.
TEST_F(HtmlTableCopy, RangeInsideOneCellWritesItsRow) {
  HtmlTableRecord record =
      Grid(2, 3,
           {CellAt(0, 0, Text({u"one"})), CellAt(0, 1, Text({u"two"})), CellAt(1, 0, Text({u"six"})),
            CellAt(1, 1, Text({u"ten"})), CellAt(1, 2, Text({u"end"}))});
  record.flags = 0;
  auto table = html_table_testing::ReadTable(record, fixture);
  ASSERT_NE(nullptr, table);
  // "one" and its end are positions 0 to 3; "two" 4 to 7.
  for (const auto& [start, end] : {std::pair{5, 6}, std::pair{6, 5}}) {
    // Each text here has three letters and an end, so position 5 is the "w" of "two" and 6 the
    // letter after it: both orders of the pair select that one letter.
    const std::string out = Copied(*table, CD_HTML_UNICODE, start, end);
    const std::string td = "\r\n<td style=\"vertical-align: top; \">";
    ExpectInOrder(out,
                  {"\r\n<table>\r\n<tr>", td + "</td>\r\n", td, "w", "</td>\r\n", "\r\n<td />", "</tr>\r\n</table>"});
    EXPECT_EQ(1, Count(out, "<tr>")) << out;
    // "tw" would appear if the range were widened to the start of its cell, the others if another
    // cell's text got in.
    for (const char* absent : {"one", "six", "ten", "end", "tw"}) {
      EXPECT_EQ(std::string::npos, out.find(absent)) << absent << " in " << out;
    }
  }
}

TEST_F(HtmlTableCopy, PlainFormsWriteTheCellTextsOnly) {
  auto table = html_table_testing::ReadTable(SpanningTable(), fixture);
  ASSERT_NE(nullptr, table);
  // "alpha" and its end take positions 0 to 5 and "beta" starts at 6, so 5 to 8 is a line feed and
  // "be". The table's own end is the last position: stopping at `all - 1` loses just the second of
  // the two final line feeds.
  const std::int32_t all = table->m_nLength;
  struct Case {
    const char* name;
    std::uint32_t flags;
    std::int32_t start, end;
    const char* text;
  };
  // Each cell's paragraph ends as its list writes it; the table adds only
  // the line feed after its end in the exact plain forms.
  const Case cases[] = {
      {"exact: a line feed after the table", CD_UNICODE | CD_EXACT, 0, all, "alpha\nbeta\ngamma\n\n"},
      {"exact, 8-bit", CD_TEXT8 | CD_EXACT, 0, all, "alpha\nbeta\ngamma\n\n"},
      {"exact, short of the table's end", CD_UNICODE | CD_EXACT, 0, all - 1, "alpha\nbeta\ngamma\n"},
      {"not exact", CD_UNICODE, 0, all, "alpha\r\nbeta\r\ngamma\r\n"},
      {"across two cells", CD_UNICODE | CD_EXACT, 5, 8, "\nbe"},
      {"reversed", CD_UNICODE | CD_EXACT, 8, 5, "\nbe"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, Copied(*table, c.flags, c.start, c.end)) << c.name;
}

TEST_F(HtmlTableCopy, RichTextParsesAsXml) {
  auto table = html_table_testing::ReadTable(SpanningTable(), fixture);
  ASSERT_NE(nullptr, table);
  CCopyData sink(CD_HTML | CD_RICH_TEXT, nullptr, nullptr);
  ASSERT_TRUE(sink.Begin());
  table->Copy(0, table->m_nLength, sink);
  ASSERT_TRUE(sink.End());
  // XML can't hold zero characters, and the parser below is given a length rather than stopping at
  // one, so trailing zeros must go first.
  std::string out = copy_testing::Bytes(sink);
  while (!out.empty() && out.back() == '\0') out.pop_back();
  // Without this check an empty copy would pass, as a bare root element parses too.
  ASSERT_NE(std::string::npos, out.find("<table>")) << out;
  // A document needs exactly one root element, which a copied fragment need not have; the root
  // also binds the prefix qelrt for markup that uses it.
  const std::string doc = "<root xmlns:qelrt=\"urn:qelrt\">" + out + "</root>";
  // Without the recover option the parser returns null for text that isn't well formed, which is
  // what the test looks for. xmlFreeDoc accepts that null, so the EXPECT need not stop the test.
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  EXPECT_NE(nullptr, parsed) << doc;
  xmlFreeDoc(parsed);
}

}  // namespace html_table_copy_test
