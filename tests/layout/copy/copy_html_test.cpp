// The clipboard writer's HTML forms: the citation note, the note list, the
// interlinear tables and the UTF-8 ending.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "copy_output.h"
#include "core/unicode/utf8.h"
#include "layout/copy/copy_data.h"

namespace copy_html_test {

using copy_testing::Bytes;
using copy_testing::Copied;
using copy_testing::Narrow;
using namespace std::string_literals;

// Opens the superscript around a note's number, in the anchor after the text and again in the link
// back from the note list. The expected strings close it with "1</span>".
const std::string kSuper = "<span style='vertical-align: super;'>";

// Writes one word and a citation with no title behind the writer, so nothing but the citation can
// make a note. Callers choose the HTML form and footnotes or endnotes through the flags. The
// result is without the closing NUL, which Units leaves out.
std::string CitationOnly(std::uint32_t flags) {
  CCopyData sink(flags | CD_CITATION, nullptr, nullptr);
  sink.SetCitation(u"KJV", false);
  sink.Begin();
  // A length of -1 takes the literal up to its terminating NUL.
  sink.WriteText(u"Text", -1);
  sink.End();
  return Narrow(copy_testing::Units(sink));
}

// The two links must point at each other: the anchor is named _ftnref1 and leads to #_ftn1, the
// entry in the list is named _ftn1 and leads back to #_ftnref1. If one name changes without its
// partner, the jump between text and note breaks.
TEST(CopyHtmlNotes, CitationAloneGivesItsAnchorAndAListOfNoteOne) {
  EXPECT_EQ(CitationOnly(CD_HTML_UNICODE),
            "Text<a style='mso-footnote-id:ftn1' href='#_ftn1' name='_ftnref1' title=''>" + kSuper +
                "1</span></a>\r\n<div style='mso-element:footnote-list'>\r\n"
                "<div style='mso-element:footnote' id='ftn1'>"
                "<a style='mso-footnote-id:ftn1' href='#_ftnref1' name='_ftn1' title=''>" +
                kSuper + "1</span></a>KJV</div></div>");
  // With CD_ENDNOTES the structure stays the same, and only the names change: ftn becomes edn and
  // footnote becomes endnote, in styles, ids and links alike.
  EXPECT_EQ(CitationOnly(CD_HTML_UNICODE | CD_ENDNOTES),
            "Text<a style='mso-endnote-id:edn1' href='#_edn1' name='_ednref1' title=''>" + kSuper +
                "1</span></a>\r\n<div style='mso-element:endnote-list'>\r\n"
                "<div style='mso-element:endnote' id='edn1'>"
                "<a style='mso-endnote-id:edn1' href='#_ednref1' name='_edn1' title=''>" +
                kSuper + "1</span></a>KJV</div></div>");
}

// An empty citation counts as none even with CD_CITATION set, so no anchor and no empty list
// appear. In the second half each note call is made directly on forms other than HTML, where it
// must write nothing.
TEST(CopyHtmlNotes, EmptyCitationAndOtherFormsWriteNoNote) {
  CCopyData sink(CD_HTML_UNICODE | CD_CITATION, nullptr, nullptr);
  sink.SetCitation(u"", false);
  sink.Begin();
  sink.End();
  // The s suffix keeps both zero bytes in the expected string; a plain literal would end at the
  // first. They are the single closing UTF-16 NUL.
  EXPECT_EQ(Bytes(sink), "\0\0"s);
  for (const std::uint32_t flags : {CD_UNICODE, CD_RTF, CD_TEXT8}) {
    const std::u16string text = Copied(flags, [](CCopyData& s) {
      s.WriteNoteAnchor(1);
      s.WriteNoteStart(1);
      s.WriteNoteBackLink(1);
      s.WriteNoteEnd();
      s.WriteCitationReference();
      s.WriteCitationNote();
    });
    // A lone closing brace is let through because it ends an RTF document; other characters would
    // have come from the note calls.
    EXPECT_TRUE(text.empty() || text == u"}") << flags;
  }
}

// The citation carries markup of its own, and the copied text is a paragraph, so this checks that
// note and text together stay well formed. It does not fix how the <i> is written.
TEST(CopyHtmlNotes, CitationInRichTextParsesAsXml) {
  CCopyData sink(CD_HTML | CD_RICH_TEXT | CD_CITATION, nullptr, nullptr);
  sink.SetCitation(u"King James <i>Version</i>", false);
  sink.Begin();
  sink.WriteText(u"<p>In the beginning</p>", -1);
  sink.End();
  const std::string bytes = Bytes(sink);
  // The last two bytes are the closing zeros, and a NUL inside the root would stop the parse. The
  // root is needed because the paragraph and the note list are separate top-level elements.
  const std::string doc = "<root>" + bytes.substr(0, bytes.size() - 2) + "</root>";
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Without a recover option libxml returns null for malformed input, and its own messages are
  // silenced, so the document is printed here instead.
  EXPECT_NE(parsed, nullptr) << doc;
  xmlFreeDoc(parsed);
}

// Interlinear columns of lines: each a width and its lines' texts.
struct Column {
  // Added up across columns and compared with the table's maximum to decide where a new table
  // starts.
  std::int32_t width;
  // Top to bottom: line n of each column lands in row n of the table.
  std::vector<std::u16string> lines;
};

// Feeds the writer column by column, in the order its interlinear calls expect: begin, then for
// each column its lines, each opened, written and ended as a cell, then the end. The table comes
// out row by row, so the cells have to be held back until their table closes. A maximum of -1 asks
// for the default.
std::string Table(const std::vector<Column>& columns, std::uint32_t flags = CD_HTML_UNICODE | CD_INTERLINEAR_TABLE,
                  std::int32_t maximum = -1) {
  return Narrow(Copied(flags, [&](CCopyData& sink) {
    sink.BeginInterlinear(maximum);
    for (const Column& column : columns) {
      sink.AddInterlinearColumn(column.width);
      for (const std::u16string& line : column.lines) {
        sink.NewInterlinearLine();
        sink.WriteText(line.c_str(), static_cast<std::int32_t>(line.size()));
        sink.EndInterlinearCell();
      }
    }
    sink.EndInterlinear();
  }));
}

// Starts every table, so its count in an expected string is the number of tables the columns were
// split into.
const std::string kOpen = "<table cellspacing='0' cellpadding='0' style='margin-top: 10pt'>";
// Cells of a table's first row carry 10pt of padding above; later rows use kRest.
const std::string kTop = "\r\n<td style='text-align:center;white-space:nowrap;padding:10pt 0 0 0'>";
const std::string kRest = "\r\n<td style='text-align:center;white-space:nowrap;padding:0'>";

// The second column has two lines against three in its neighbours. Its third row gets a bare
// <td></td>, without which "h" would slide left under "e". The widths add up to 300, so all three
// columns share one table.
TEST(CopyHtmlInterlinear, ShortColumnGivesAnEmptyCell) {
  EXPECT_EQ(Table({{100, {u"a", u"b", u"c"}}, {100, {u"d", u"e"}}, {100, {u"f", u"g", u"h"}}}),
            kOpen + "\r\n<tr>" + kTop + "a</td>" + kTop + "d</td>" + kTop + "f</td></tr>" +  //
                "\r\n<tr>" + kRest + "b</td>" + kRest + "e</td>" + kRest + "g</td></tr>" +  //
                "\r\n<tr>" + kRest + "c</td><td></td>" + kRest + "h</td></tr></table>");
}

// HTML drops plain spaces at the edges of a cell, hence the entity. A cell that is one single
// space is leading and trailing at once and must still give one entity, not two; the space inside
// "y z" stays as it is.
TEST(CopyHtmlInterlinear, SpacesAtTheEdgesOfCellTextBecomeNonBreaking) {
  EXPECT_EQ(Table({{10, {u" x ", u" ", u"y z"}}}), kOpen + "\r\n<tr>" + kTop + "&#160;x&#160;</td></tr>" +
                                                      "\r\n<tr>" + kRest + "&#160;</td></tr>" + "\r\n<tr>" + kRest +
                                                      "y z</td></tr></table>");
}

TEST(CopyHtmlInterlinear, WideColumnStandsAloneAndWidthZeroNeverCloses) {
  const std::string a = kTop + "a</td>";
  const std::string wide = kTop + "wide</td>";
  const std::string z = kTop + "z</td>";
  const std::string b = kTop + "b</td>";
  // Wraps cells as a complete table of one row, which is enough here as each column has one line.
  auto table = [](const std::string& cells) { return kOpen + "\r\n<tr>" + cells + "</tr></table>"; };
  // Maximum 528: the wide column closes the first table, the next one
  // closes the wide one's; width 0 joins whatever is open.
  EXPECT_EQ(Table({{100, {u"a"}}, {600, {u"wide"}}, {0, {u"z"}}, {100, {u"b"}}}),
            table(a) + table(wide + z) + table(b));
  // A small maximum stands for the default.
  EXPECT_EQ(Table({{300, {u"a"}}, {200, {u"b"}}}, CD_HTML_UNICODE | CD_INTERLINEAR_TABLE, 50), table(a + b));
  // A maximum of 400 is taken as given: 300 + 200 = 500 passes it, so the second column opens its
  // own table. The same 500 fits the default of 528 in the check before.
  EXPECT_EQ(Table({{300, {u"a"}}, {200, {u"b"}}}, CD_HTML_UNICODE | CD_INTERLINEAR_TABLE, 400), table(a) + table(b));
  // Without the table bit, or outside HTML, the text goes straight out.
  EXPECT_EQ(Table({{100, {u"a"}}, {100, {u"b"}}}, CD_HTML_UNICODE), "ab");
  EXPECT_EQ(Table({{100, {u"a"}}, {100, {u"b"}}}, CD_UNICODE | CD_INTERLINEAR_TABLE), "ab");
}

// The cell is filled by two runs in different fields, and only the run whose field is in the
// filter may reach it.
TEST(CopyHtmlInterlinear, FilteredTextDoesNotReachACell) {
  CCopyData sink(CD_HTML_UNICODE | CD_INTERLINEAR_TABLE, nullptr, nullptr);
  sink.SetFieldFilter(0x1);
  sink.Begin();
  sink.BeginInterlinear(-1);
  sink.AddInterlinearColumn(10);
  sink.NewInterlinearLine();
  sink.PushField(0x1);
  sink.WriteText(u"kept", -1);
  sink.PopField();
  sink.PushField(0x2);
  sink.WriteText(u"dropped", -1);
  sink.PopField();
  sink.EndInterlinearCell();
  // The table is looked at before EndInterlinear, while it is still open. The assertion stops the
  // test if there is none, since the next line reads through the pointer.
  ASSERT_NE(sink.GetInterlinearTable(), nullptr);
  // The last line of the last column is the one cell written above.
  EXPECT_EQ(sink.GetInterlinearTable()->m_columns.back().back(), unicode::ustring(u"kept"));
  sink.EndInterlinear();
  sink.End();
  // Text kept out of the cell must not turn up beside the table either.
  EXPECT_EQ(Narrow(copy_testing::Units(sink)).find("dropped"), std::string::npos);
}

// The text mixes one-, two- and four-byte characters with a lone surrogate. In UTF-8 the pair for
// U+1F600 becomes four bytes, while the unpaired 0xD800 is neither dropped nor replaced but
// written as the three bytes ED A0 80.
TEST(CopyHtmlEnding, Utf8WithTwoZerosOrUnitsWithOneNul) {
  const std::u16string text = u"a\u00E9\U0001F600\xD800z";
  CCopyData utf8(CD_HTML, nullptr, nullptr);
  utf8.Begin();
  utf8.WriteText(text.c_str(), static_cast<std::int32_t>(text.size()));
  utf8.End();
  EXPECT_EQ(Bytes(utf8), "a\xC3\xA9\xF0\x9F\x98\x80\xED\xA0\x80z\0\0"s);

  CCopyData units(CD_HTML_UNICODE, nullptr, nullptr);
  units.Begin();
  units.WriteText(text.c_str(), static_cast<std::int32_t>(text.size()));
  units.End();
  // The length is in bytes and includes the closing NUL: six units of text, as U+1F600 takes two,
  // plus one make 14.
  EXPECT_EQ(units.GetLength(), (text.size() + 1) * 2);
  EXPECT_EQ(copy_testing::Units(units), text);
}

}  // namespace copy_html_test
