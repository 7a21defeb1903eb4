/*
 * Checks how fonts are found by script and style, and how display preferences are answered from
 * them. All cases but the last parse a small XML text in memory, load it into a table of their own
 * and compare what lookups return, so they share no table. The preference cases also check how the
 * text buffer passed in is replaced. The last case uses the calls without a table argument, which
 * answer from the shipped data, so its temporary home has to be set up before the first of them.
 */
#include "text/fonts/text_script_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_home.h"

namespace {

using unicode::ustring;

// A text that does not parse leaves the table as constructed, so broken input shows up as an empty
// table and not as a failed test. The parsed document is gone when this returns, so later lookups
// rest on what Load kept.
TextScriptFontTable TableOf(std::string xml) {
  TextScriptFontTable table;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  if (!document.IsNull()) table.Load(document.GetDocumentElement());
  return table;
}

std::u16string FontOf(const TextScriptFontTable& table, const char16_t* script, const char16_t* style) {
  const ustring name = table.Find(ustring(script), ustring(style)).name;
  return std::u16string(name.c_str(), name.size());
}

// The single element, (greek, italic), has to answer all six lookups: (greek, bold) by way of
// (greek, ""), (hebrew, italic) by way of ("", italic), and (hebrew, bold) by way of ("", "").
TEST(TextScriptFonts, FallBackOrder) {
  const TextScriptFontTable table = TableOf(
      "<r><text-scripts><text-script name='greek'><fonts style='italic'><font name='A'/></fonts>"
      "</text-script></text-scripts></r>");
  for (const char16_t* script : {u"greek", u"hebrew"})
    for (const char16_t* style : {u"italic", u"bold", u""}) EXPECT_EQ(FontOf(table, script, style), u"A");
}

// An element replaces an earlier one under its own key but fills the wider keys only while they
// are free. A and B both name (greek, ""), so B wins there, while ("", "") was filled by A first
// and keeps it.
TEST(TextScriptFonts, ExplicitKeysTakeTheLastAndFallBacksTheFirst) {
  const TextScriptFontTable table = TableOf(
      "<r><text-scripts>"
      "<text-script name='greek'><fonts><font name='A'/></fonts><fonts><font name='B'/></fonts>"
      "<fonts style='bold'><font name='C'/></fonts></text-script>"
      "<text-script name='hebrew'><fonts style='bold'><font name='D'/></fonts></text-script>"
      "<text-script><fonts style='italic'><font name='E'/></fonts></text-script>"
      "</text-scripts></r>");
  struct Case {
    const char16_t* script;
    const char16_t* style;
    const char16_t* font;
  };
  const Case cases[] = {
      {u"greek", u"", u"B"},     // the last element naming greek
      {u"greek", u"bold", u"C"},
      {u"greek", u"italic", u"B"},   // (greek, "") before ("", italic)
      {u"hebrew", u"bold", u"D"},
      {u"hebrew", u"", u"D"},        // supplied by (hebrew, bold)
      {u"syriac", u"bold", u"C"},    // ("", bold): C came first
      {u"syriac", u"italic", u"E"},
      {u"syriac", u"", u"A"},        // ("", ""): greek without style is also ("", "")
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script, c.script + std::char_traits<char16_t>::length(c.script)));
    EXPECT_EQ(FontOf(table, c.script, c.style), c.font);
  }
}

TEST(TextScriptFonts, FirstNamedFontCounts) {
  const TextScriptFontTable table = TableOf(
      "<r><text-scripts><text-script name='syriac'><fonts><font name=''/><font/><font name='C'/>"
      "<font name='D'/></fonts><fonts style='x'><font name=''/></fonts></text-script></text-scripts></r>");
  EXPECT_EQ(FontOf(table, u"syriac", u""), u"C");
  EXPECT_EQ(FontOf(table, u"syriac", u"x"), u"C");  // the nameless element added nothing
}

// The last text is well formed and names a font for g, yet gives nothing, because text-scripts is
// its root and not a child of the root.
TEST(TextScriptFonts, EmptyOrBrokenDocumentsGiveNothing) {
  for (const char* xml : {"<r/>", "<r><text-scripts/></r>", "<broken", "<text-scripts><text-script name='g'>"
                          "<fonts><font name='A'/></fonts></text-script></text-scripts>"}) {
    SCOPED_TRACE(xml);
    const TextScriptFontTable table = TableOf(xml);
    EXPECT_TRUE(table.empty());
    const TextScriptFont font = table.Find(u"g", u"");
    EXPECT_TRUE(font.name.empty());
    EXPECT_TRUE(font.flag);
    EXPECT_EQ(font.scale, 1.0);
  }
}

TEST(DefaultDisplayPreference, ScriptFontsOnly) {
  const TextScriptFontTable table =
      TableOf("<r><text-scripts><text-script><fonts><font name='D'/></fonts></text-script></text-scripts></r>");
  char16_t* value = nullptr;
  // The neighbours of 6, 7 and 8 are refused and leave value alone, although the table has a font
  // to offer.
  for (int index : {-1, 0, 5, 9, 15, 16}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(GetDefaultDisplayPreference(table, index, &value));
    EXPECT_EQ(value, nullptr);
  }
  for (int index : {6, 7, 8}) {
    SCOPED_TRACE(index);
    // The test deletes only what value points to after the call, so this array is the call's to
    // release or reuse and has to come from new[].
    value = new char16_t[2]{u'z', 0};
    EXPECT_TRUE(GetDefaultDisplayPreference(table, index, &value));
    EXPECT_EQ(std::u16string(value), u"D");
    delete[] value;
  }
  EXPECT_FALSE(GetDefaultDisplayPreference(table, 6, nullptr));

  // No font: the value is still replaced, by an empty text.
  value = new char16_t[2]{u'z', 0};
  EXPECT_FALSE(GetDefaultDisplayPreference(TextScriptFontTable(), 7, &value));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value[0], 0);
  delete[] value;
}

TEST(TextScriptFonts, ShippedTable) {
  // The build tree's data folder holds the shipped file.
  vestamar::test::TempHome home;
  char16_t* value = nullptr;
  ASSERT_TRUE(GetDefaultDisplayPreference(6, &value));
  EXPECT_EQ(std::u16string(value), u"Gentium Plus");
  ASSERT_TRUE(GetDefaultDisplayPreference(7, &value));
  EXPECT_EQ(std::u16string(value), u"Ezra SIL");
  ASSERT_TRUE(GetDefaultDisplayPreference(8, &value));
  EXPECT_EQ(std::u16string(value), u"Noto Sans Syriac");
  delete[] value;
  // Scripts without their own entry get the first default of the file.
  EXPECT_EQ(GetTextScriptFont(u"coptic").name, ustring(u"Gentium Plus"));
}

}  // namespace
