// The clipboard writer's RTF form: tables, head, escaping, footnotes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "copy_output.h"
#include "copy_titles.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"
#include "layout/winsys/wnd.h"
#include "refs/system/bible_reference_data.h"

namespace copy_rtf_test {

using copy_testing::Bytes;
using namespace std::string_literals;

// COLORREF keeps red in its lowest byte, so 0x000000FF is pure red and not blue.
constexpr COLORREF kRed = 0x000000FF;

// EscapeRtf appends to the string it is given and returns a byte count. The string starts empty
// here, so that count must equal its whole size, which is checked on every call.
std::string Escaped(const std::u16string& text) {
  std::string out;
  const std::uint64_t count = CCopyData::EscapeRtf(text.data(), text.size(), out);
  EXPECT_EQ(count, out.size());
  return out;
}

TEST(CopyRtfTables, ResetLeavesBlackAndRedThenAddsAndFinds) {
  CCopyData sink(CD_RTF, nullptr, nullptr);
  // This entry exists only so that the reset has something to clear.
  sink.AddFont("Stale", "roman");
  sink.ResetTables();
  EXPECT_TRUE(sink.GetFontNames().empty());
  EXPECT_EQ(sink.GetColors(), (std::vector<COLORREF>{GetSysColor(8), kRed}));
  // The system colour has to be 0 for the next step: AddColor(0x000000) then finds entry 0 instead
  // of adding a third colour.
  EXPECT_EQ(GetSysColor(8), 0u);

  EXPECT_EQ(sink.AddColor(0x000000), 0);
  EXPECT_EQ(sink.AddColor(kRed), 1);
  EXPECT_EQ(sink.AddColor(0x00FF8000), 2);
  // Adding a colour a second time returns the number it already has, so the table stays free of
  // duplicates.
  EXPECT_EQ(sink.AddColor(0x00FF8000), 2);
  EXPECT_EQ(sink.FindColor(COLORREF{0x00FF8000}), 2);
  EXPECT_EQ(sink.FindColor(COLORREF{0x00123456}), -1);

  EXPECT_EQ(sink.AddFont("Times", "roman"), 0);
  EXPECT_EQ(sink.AddFont("Arial", "swiss"), 1);
  // A known face keeps its number and its first family.
  EXPECT_EQ(sink.AddFont("Times", "swiss"), 0);
  EXPECT_EQ(sink.GetFontFamilies(), (std::vector<std::string>{"roman", "swiss"}));
  // A null face or a null family is refused with -1 and adds nothing, which is why the table still
  // counts two names at the end.
  EXPECT_EQ(sink.AddFont(nullptr, "roman"), -1);
  EXPECT_EQ(sink.AddFont("Courier", nullptr), -1);
  EXPECT_EQ(sink.FindFont("Arial"), 1);
  // Faces are compared with case, so "arial" does not find "Arial".
  EXPECT_EQ(sink.FindFont("arial"), -1);
  EXPECT_EQ(sink.FindFont(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(sink.GetFontNames().size(), 2u);
}

TEST(CopyRtfEscape, EachUnitItsRtfForm) {
  struct Case {
    std::u16string text;
    std::string rtf;
  };
  // The space after a control word ends it and is not text. A character above U+FFFF goes out as
  // its two surrogates: U+1F600 is D83D DE00, hence 55357 and 56832. Zero-width characters and the
  // byte order mark vanish.
  const std::vector<Case> cases{
      {u"a{b}c\\d", "a\\{b\\}c\\\\d"},
      {u" ~\u007F", " ~\x7F"},
      {u"\u00A0", "\\u160 "},
      {u"\u00E9", "\\u233 "},
      {u"\uFEFF\u200B\u200C\u200D", ""},
      {u"\uE000", "\\u57344 "},
      {u"\U0001F600", "\\u55357 \\u56832 "},
      {u"\t\r", "\\u9 \\u13 "},
      {u"\u2002\u2003\u2013\u2014", "\\enspace \\emspace \\endash \\emdash "},
      {u"\u2018x\u2019\u201Cy\u201D", "\\lquote x\\rquote \\ldblquote y\\rdblquote "},
      {u"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text), c.rtf);
}

TEST(CopyRtfEscape, LongControlWordsGrowTheOutput) {
  // Eleven bytes per unit, past any fixed room of ten per unit.
  const std::u16string quotes(40, u'\u201D');
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "\\rdblquote ";
  EXPECT_EQ(Escaped(quotes), expected);
  // Ten bytes per unit would give room for only 400.
  EXPECT_EQ(expected.size(), 440u);
}

TEST(CopyRtfEscape, RtfTextGoesOutEscapedAsBytes) {
  CCopyData sink(CD_RTF, nullptr, nullptr);
  sink.Begin();
  // A length of -1 takes the text up to its closing NUL.
  sink.WriteRtfText(u"{\u00E9}", -1);
  sink.End();
  // The last brace is the one End writes to close the document, unescaped, unlike the brace from
  // the text. The s suffix keeps the two closing zeros in the expected string; a plain literal
  // would be cut at the first.
  EXPECT_EQ(Bytes(sink), "\\{\\u233 \\}}\0\0"s);
}

// A title of one article of text, its tables as given.
std::unique_ptr<title_testing::TitleFiles> TableTitle(std::optional<vestamar::test::TtblFields> tables) {
  std::vector<std::vector<std::uint8_t>> records{
      copy_testing::ArticleOf({copy_testing::TextParagraph({{u"Text", ""}})})};
  vestamar::test::TitleFileSpec described = title_testing::TitleWith(records);
  described.ttbl = std::move(tables);
  described.titleData->options = 0;
  // The title is written once beforehand only to learn where its records land, since the book
  // index has to be built from those offsets before the files are made.
  const vestamar::test::TitleFileBytes written = vestamar::test::titleFile(described);
  vestamar::test::BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
  auto files = title_testing::TitleFiles::Make(described, &book);
  files->object->Open();
  return files;
}

class CopyRtfTitles : public testing::Test {
 protected:
  // The data is loaded once per suite and the result kept in a static, so each test only looks at
  // the flag and is skipped when the load failed.
  static void SetUpTestSuite() { haveReferenceData_ = refs::LoadBibleReferenceData(); }
  void SetUp() override {
    if (!haveReferenceData_) GTEST_SKIP() << "no Bible reference data";
  }
  static inline bool haveReferenceData_ = false;
};

TEST_F(CopyRtfTitles, TitleWithoutTablesBeginsNothing) {
  // With nullopt the title has no tables at all, unlike the default TtblFields of the next test,
  // which are present but hold no formats. Begin then returns false and leaves the main output
  // empty.
  auto files = TableTitle(std::nullopt);
  ASSERT_EQ(files->object->GetStyleTable(), nullptr);
  CCopyData sink(CD_RTF, files->object.get(), nullptr);
  EXPECT_FALSE(sink.Begin());
  EXPECT_EQ(sink.GetOutput().GetMain().GetLength(), 0u);
}

// The title gives its plain format even without stored ones; black text
// is the automatic colour and only red is written.
TEST_F(CopyRtfTitles, BlackTextAndNoStylesWriteOnlyRed) {
  vestamar::test::TtblFields tables;
  auto files = TableTitle(tables);
  ASSERT_NE(files->object->GetStyleTable(), nullptr);
  CCopyData sink(CD_RTF, files->object.get(), nullptr);
  ASSERT_TRUE(sink.Begin());
  sink.End();
  // The lone semicolon after \colortbl is the empty entry 0, the automatic colour, which stands in
  // for black. Red therefore becomes colour 1.
  EXPECT_EQ(Bytes(sink),
            "{\\rtf1 \\ansi \\ansicpg1252\\uc0 \\deff0\\deflang1033\r\n"
            "{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n{\\colortbl;\\red255\\green0\\blue0;}\r\n}\0\0"s);
}

TEST_F(CopyRtfTitles, FormatsGiveFontsAndColours) {
  vestamar::test::TtblFields tables;
  tables.formats.resize(3);
  tables.formats[0].font.face = "Times New Roman";
  // The high four bits carry the Windows font family: 0x10 is roman and 0x20 is swiss, giving
  // \froman and \fswiss below. The low bits are the pitch.
  tables.formats[0].font.pitchAndFamily = 0x12;
  tables.formats[1].font.face = "Arial";
  tables.formats[1].font.pitchAndFamily = 0x22;
  // The bytes run blue, green, red from the top: 0x80, 0x40, 0x20 come out as red 32, green 64,
  // blue 128.
  tables.formats[1].textColor = 0x00804020;
  // The third format repeats a known face and the red that is already in the table, so neither
  // table gains an entry from it.
  tables.formats[2].font.face = "Times New Roman";
  tables.formats[2].textColor = kRed;
  auto files = TableTitle(tables);
  CCopyData sink(CD_RTF, files->object.get(), nullptr);
  ASSERT_TRUE(sink.Begin());
  sink.End();
  const std::string rtf = Bytes(sink);
  EXPECT_NE(rtf.find("\r\n{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\r\n"), std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\colortbl;\\red255\\green0\\blue0;\\red32\\green64\\blue128;}\r\n"), std::string::npos) << rtf;
}

TEST(CopyRtfCitation, FootnoteAtTheEndUnlessEmpty) {
  struct Case {
    const char16_t* citation;
    std::string rtf;
  };
  for (const Case& c : {Case{u"KJV {1611}", "\r\n{\\super \\chftn {\\footnote {\\pard\\plain\\super "
                                            "\\chftn }KJV \\{1611\\}}}}\0\0"s},
                        Case{u"", "}\0\0"s}}) {
    CCopyData sink(CD_RTF | CD_CITATION, nullptr, nullptr);
    // The citation is set before Begin, and with nothing written in between it lands just ahead of
    // the closing brace, its own braces escaped. An empty citation writes no group even though
    // CD_CITATION is set.
    sink.SetCitation(c.citation, false);
    sink.Begin();
    sink.End();
    EXPECT_EQ(Bytes(sink), c.rtf);
  }
}

// Deriving gives these tests a suite name of their own while keeping the reference data load and
// the skip.
class CopyRtfNotes : public CopyRtfTitles {};

// Copies the whole body of article 0 under the given flags. Its middle run "a" links to "n1",
// which the context index maps to article 1, the note's text.
std::string NotesRtf(std::uint32_t flags) {
  using copy_testing::TextParagraph;
  std::vector<std::vector<std::uint8_t>> records;
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"Word", ""}, {u"a", "n1"}, {u" end", ""}})}));
  records.push_back(copy_testing::ArticleOf({TextParagraph({{u"Note text.", ""}})}));
  copy_testing::TitleOptions options;
  options.options = 0;
  options.contexts = {{"n1", 1}};
  auto files = copy_testing::OpenTitle(records, options);
  CArticle article;
  EXPECT_TRUE(files->object->LoadArticle(0, &article, nullptr, 0));
  CCopyData sink(flags, files->object.get(), nullptr);
  EXPECT_TRUE(sink.Begin());
  CParaList* body = article.GetBodyParaList();
  body->CopyRange(0, body->m_nLength, sink);
  sink.End();
  return Bytes(sink);
}

TEST_F(CopyRtfNotes, NoteIsAFootnoteGroupWithItsMarker) {
  const std::string rtf = NotesRtf(CD_RTF | CD_FOOTNOTES);
  // The later searches start from this position, so an "a " earlier in the output cannot be taken
  // for the marker.
  const std::size_t group = rtf.find("{\\footnote ");
  ASSERT_NE(group, std::string::npos) << rtf;
  // The marker, its space, then the note's text inside the group.
  const std::size_t marker = rtf.find("a ", group);
  const std::size_t text = rtf.find("Note text.", group);
  ASSERT_NE(marker, std::string::npos) << rtf;
  ASSERT_NE(text, std::string::npos) << rtf;
  EXPECT_LT(marker, text);
  EXPECT_EQ(rtf.find("\\ftnalt"), std::string::npos);
  // The group sits where the marker stood, between the words before it and those after it.
  EXPECT_LT(rtf.find("Word"), group);
  EXPECT_LT(text, rtf.find(" end"));

  // CD_ENDNOTES keeps the same group and adds \ftnalt, the RTF word that makes a footnote an
  // endnote.
  const std::string endnotes = NotesRtf(CD_RTF | CD_FOOTNOTES | CD_ENDNOTES);
  EXPECT_NE(endnotes.find("{\\footnote \\ftnalt "), std::string::npos) << endnotes;
  // No notes asked for: no group.
  EXPECT_EQ(NotesRtf(CD_RTF).find("\\footnote"), std::string::npos);
}

}  // namespace copy_rtf_test
