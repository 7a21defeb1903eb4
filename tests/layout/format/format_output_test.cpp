/*
 * Checks what a format writes as RTF and as HTML, using a sink that records what it is given. For
 * RTF a format is written against an optional base and the transcript compared; for HTML the
 * opening and closing tags are compared as strings, or the transcript together with the list of
 * tags still to close. Faces and colours become numbers through tables set on the sink, and
 * language names come from a list loaded once per process. The last test runs the tags through
 * libxml, so that the outcome is judged by the elements a parser finds.
 */
#include "layout/format/format_output.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <string>

#include "format_fixture.h"
#include "layout/format/language_list_once.h"
#include "layout/runs/run_fakes.h"
#include "text/fontmaps/unicode_font_map.h"

namespace formattest {
namespace {

using layout_testing::RecordingSink;

constexpr int kArabic = 1025;

class FormatOutputTest : public FormatTest {
 protected:
  // The base set-up goes first, because loading the language list expects the test's own language
  // table to be in place.
  void SetUp() override {
    FormatTest::SetUp();
    layout_testing::LoadLanguageListOnce(home_.root() / "system");
  }

  // A format in Unicode text (the UTF-8 map), as most resources have.
  std::unique_ptr<CFormat> Unicode(std::uint32_t flags, std::uint16_t language = kEnglish,
                                   const FontDescription& font = Font(), COLORREF text = 0x000000) {
    auto format = Make(flags, 0, 0, text, language, font);
    format->SetFontMap(&CUnicodeFontMap::Utf8Map());
    return format;
  }

  // A format whose face takes 8-bit codes.
  std::unique_ptr<CFormat> Coded(const char* face) {
    auto format = Make(0, 0, 0, 0, 1036, Font(240, face));
    format->SetFontMap(&byteMap);
    return format;
  }

  // A member rather than a local, because Coded hands its address to formats that outlive the
  // call.
  CUnicodeFontMap byteMap{""};
  layout_testing::FakeTitle title;

  static FontDescription Styled(std::int32_t height, std::int32_t weight, bool italic,
                                const char* face = "Times New Roman") {
    return MakeFontDescription(face, height, weight, italic);
  }

  static std::string Rtf(const CFormat& format, const CFormat* base, RecordingSink& sink) {
    // Emptied first, so that one sink can serve many comparisons and each result holds a single
    // write.
    sink.transcript.clear();
    format_output::WriteRtf(format, sink, base);
    return sink.transcript;
  }

  std::pair<std::string, std::string> Html(const CFormat& format, std::uint32_t sinkFlags = CD_HTML) {
    RecordingSink sink(sinkFlags, &title);
    std::string opening;
    std::string closing;
    format_output::GetHtmlTags(format, sink, opening, closing);
    return {opening, closing};
  }
};

TEST_F(FormatOutputTest, RtfWritesWhatDiffersFromTheBase) {
  RecordingSink sink(CD_RTF);
  // The position in these tables is the number written: Times New Roman is \f2, and the colour
  // 0x0000FF is \cf1.
  sink.faces = {"Arial", "Gentium", "Times New Roman"};
  sink.colors = {0x000000, 0x0000FF};
  const auto base = Unicode(0);
  const auto same = Unicode(0);
  // Face and size are written even when the base has the same ones. 240 twips are 12 points, and
  // \fs counts half-points, hence 24.
  EXPECT_EQ(Rtf(*same, base.get(), sink), "B(\\f2\\fs24 )");

  // Taking weight away resets everything and writes all of it.
  const auto bold = Unicode(0, kEnglish, Styled(240, 700, false));
  EXPECT_EQ(Rtf(*same, bold.get(), sink), "B(\\plain\\f2\\fs24\\ltrch\\lang1033 )");
  EXPECT_EQ(Rtf(*bold, base.get(), sink), "B(\\f2\\fs24\\b )");
  const auto boldItalic = Unicode(0, kEnglish, Styled(360, 700, true, "Gentium"));
  EXPECT_EQ(Rtf(*boldItalic, nullptr, sink), "B(\\f1\\fs36\\b\\i\\ltrch\\lang1033 )");
  // Both are bold, but the base is also italic. Dropping italic takes a \plain, which clears the
  // weight too, so \b and the language have to be written again.
  EXPECT_EQ(Rtf(*bold, boldItalic.get(), sink), "B(\\plain\\f2\\fs24\\b\\ltrch\\lang1033 )");

  const auto noHeight = Unicode(0, kEnglish, Styled(0, 400, false));
  // A height of 0 is written as 24 half-points, the same as 240 twips.
  EXPECT_EQ(Rtf(*noHeight, base.get(), sink), "B(\\f2\\fs24 )");

  const auto hebrew = Unicode(0, kHebrew);
  // Direction and language appear only where the language differs from the base; against a Hebrew
  // base they are left out.
  EXPECT_EQ(Rtf(*hebrew, base.get(), sink), "B(\\f2\\fs24\\rtlch\\lang1037 )");
  const auto hebrewBase = Unicode(0, kHebrew);
  EXPECT_EQ(Rtf(*hebrew, hebrewBase.get(), sink), "B(\\f2\\fs24 )");

  // Flags in their order; colours by the sink's table.
  struct Case {
    std::uint32_t flags;
    std::uint32_t flags2;
    COLORREF text;
    const char* written;
  };
  const Case cases[] = {
      {CFormat::kUnderline, 0, 0, "\\ul"},
      {0, CFormat::kColoredDoubleUnderline2, 0, "\\uldb"},
      {0, CFormat::kUnderline2, 0, "\\ul"},
      {CFormat::kSmallCaps | CFormat::kAllCaps | CFormat::kSuperscript, 0, 0, "\\scaps\\caps\\super"},
      {CFormat::kRaised, 0, 0, "\\up6"},
      {CFormat::kLowered | CFormat::kSubscript, 0, 0, "\\sub\\dn6"},
      {CFormat::kTextColor, 0, 0x0000FF, "\\cf1"},
      {CFormat::kTextColor, 0, 0x00FF00, ""},  // not in the table
      {CFormat::kBackground, 0, 0, "\\cb-1"},
      {CFormat::kWordsOfChristColor, 0, 0, "\\cf1"},
      {CFormat::kHotColor | CFormat::kGreen, CFormat::kGlow2, 0, ""},
  };
  for (const Case& c : cases) {
    auto format = Make(c.flags, c.flags2, 6, c.text);
    EXPECT_EQ(Rtf(*format, base.get(), sink), std::string("B(\\f2\\fs24") + c.written + " )") << c.written;
  }
}

TEST_F(FormatOutputTest, HtmlTagsSizesAndColours) {
  // Nothing to write: no tags, and the close list is left as it was.
  const auto plain = Unicode(0, 1036);
  RecordingSink sink(CD_HTML);
  std::u16string closeList = u"</p>";
  format_output::WriteHtml(*plain, sink, closeList);
  EXPECT_EQ(sink.transcript, "");
  EXPECT_EQ(closeList, u"</p>");

  const auto english = Unicode(0);
  format_output::WriteHtml(*english, sink, closeList);
  EXPECT_EQ(sink.transcript, "T(<span lang=\"en-US\">)");
  // The new closing tag goes in front of what the list already held, so that inner elements close
  // first.
  EXPECT_EQ(closeList, u"</span></p>");

  struct Case {
    const char* name;
    std::unique_ptr<CFormat> format;
    std::uint32_t sinkFlags;
    const char* opening;
    const char* closing;
  };
  // Sizes are relative to 12 points: 240 writes none, and 360 gives 360 / 240 = 150%. A COLORREF
  // keeps red in its low byte, so 0x0000FF becomes #ff0000. Closing tags mirror the opening ones
  // in reverse order, one </span> for each span.
  const Case cases[] = {
      {"12 points keep their colour", Unicode(CFormat::kTextColor, 1036, Font(240), 0x0000FF), CD_HTML,
       "<span style=\"color: #ff0000;\">", "</span>"},
      {"18 points", Unicode(CFormat::kTextColor, 1036, Font(360), 0x0000FF), CD_HTML,
       "<span style=\"font-size: 150%;color: #ff0000;\">", "</span>"},
      {"no colour given", Unicode(CFormat::kTextColor, 1036, Font(240), CFormat::kNoColor), CD_HTML, "", ""},
      {"Symbol never gets a family", Coded("Symbol"), CD_HTML | CD_FONTS, "", ""},
      {"the title's default face is left out of Unicode text", Unicode(0, 1036, Font(240, "Gentium")),
       CD_HTML | CD_FONTS, "", ""},
      {"a face of 8-bit text", Coded("Gentium"), CD_HTML,
       "<span style=\"font-family: 'Gentium';\">", "</span>"},
      {"a Unicode face when asked", Unicode(0, 1036, Font(240, "Gentium")), CD_HTML | CD_FONTS,
       "<span style=\"font-family: 'Gentium';\">", "</span>"},
      {"the default face is left out", Unicode(0, 1036), CD_HTML | CD_FONTS, "", ""},
      {"bold italic right-to-left Hebrew", Unicode(CFormat::kSuperscript, kHebrew, Styled(240, 700, true)), CD_HTML,
       "<b><i><sup><span lang=\"he\"><span dir=\"RTL\" style=\"direction:rtl; mso-bidi-language:he;\">",
       "</span></span></sup></i></b>"},
      {"underlined Arabic, sink flag 0x40", Unicode(CFormat::kUnderline, kArabic), CD_HTML | CD_RICH_TEXT,
       "<span lang=\"ar-SA\">", "</span>"},
      {"underlined Arabic", Unicode(CFormat::kUnderline | CFormat::kSmallCaps, kArabic), CD_HTML,
       "<u><span lang=\"ar-SA\"><span dir=\"RTL\" style=\"font-variant: small-caps;direction:rtl; "
       "mso-bidi-language:ar-SA;\">",
       "</span></span></u>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name decides the title's default face, so renaming a case can change what it
    // tests.
    title.defaultFontName = std::string(c.name).find("title's") != std::string::npos ? "Gentium" : "";
    const auto [opening, closing] = Html(*c.format, c.sinkFlags);
    EXPECT_EQ(opening, c.opening);
    EXPECT_EQ(closing, c.closing);
  }
}

// The elements of a parsed HTML fragment's body, by name, in document order.
void CollectElements(xmlNode* node, std::string& names) {
  // Text nodes add no name, and a null child list ends the recursion.
  for (xmlNode* child = node; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) names += std::string(reinterpret_cast<const char*>(child->name)) + " ";
    CollectElements(child->children, names);
  }
}

TEST_F(FormatOutputTest, AFaceNameCannotAddMarkup) {
  // The name holds characters that could end the attribute, the tag, the quoted family or the
  // style rule.
  const auto hostile = Make(0, 0, 0, 0, 1036, Font(240, "x\"><b>'a;}\\"));
  const auto [opening, closing] = Html(*hostile, CD_HTML | CD_FONTS);
  const std::string page = "<html><body>" + opening + "text" + closing + "</body></html>";
  htmlDocPtr document = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  ASSERT_NE(document, nullptr);
  std::string names;
  CollectElements(xmlDocGetRootElement(document), names);
  // The names were copied into a string, so the tree can go before the checks.
  xmlFreeDoc(document);
  // A <b> taken from the name would show up here as a fourth element.
  EXPECT_EQ(names, "html body span ") << opening;
  // The first double quote after font-family must also be the last one, the one that closes the
  // style attribute.
  EXPECT_EQ(opening.find('"', opening.find("font-family")), opening.rfind('"')) << opening;
}

}  // namespace
}  // namespace formattest
