/*
 * Tests the rendering of UTF-8 rich text into UTF-16. Markup is parsed and the content of its
 * wrapper rendered according to the mode, while plain text is decoded directly. A table runs the
 * modes through a helper that starts from an empty string, so input that cannot be parsed shows up
 * as an empty result. The other tests cover appending to existing output, the namespace prefix,
 * UTF-16 input and the UTF-8 form of lone surrogates.
 */
#include "text/richtext/render_rich_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tagged_text.h"

namespace {

using unicode::ustring;
using vestamar::test::kCancelRun;
using vestamar::test::LanguageRun;

std::u16string Render(int mode, const char* text) {
  ustring out;
  RenderRichText(mode, text, out);
  return std::u16string(out.c_str(), out.size());
}

// For markup, kRenderXml keeps the elements, kRenderText keeps only their text, and
// kRenderTaggedText writes their languages as tag runs. A mode outside these still decodes plain
// text but gives nothing for markup.
TEST(RenderRichText, ModesOverMarkupAndPlainText) {
  struct Case {
    const char* name;
    int mode;
    const char* text;
    std::u16string expected;
  };
  const std::u16string el = LanguageRun("el");
  // "fish & chips" gives nothing because its bare ampersand is not well-formed XML. With nested
  // languages, the end of the inner element writes a cancel and the outer language is not tagged
  // again, so "c" follows the cancel directly and the outer element then adds a second one. The
  // bytes F3 A0 80 81 are U+E0001, which becomes the pair 0xDB40 0xDC01.
  const Case cases[] = {
      // Plain text is decoded; modes other than 2 clean it (NFC, no tags, no U+200B).
      {"decomposed accent composed", kRenderText, "cafe\xCC\x81", u"caf\u00E9"},
      {"tagged mode keeps it raw", kRenderTaggedText, "cafe\xCC\x81", u"cafe\u0301"},
      {"zero width space dropped", kRenderXml, "a\xE2\x80\x8B" "b", u"ab"},
      {"unknown mode still renders plain text", 9, "plain", u"plain"},
      {"language tags dropped", kRenderText, "\xF3\xA0\x80\x81\xF3\xA0\x81\xA5x", u"x"},
      {"language tags kept raw", kRenderTaggedText, "\xF3\xA0\x80\x81x", u"\xDB40\xDC01x"},
      {"empty", kRenderText, "", u""},
      // Markup: the children of the wrapper, never the wrapper itself.
      {"xml of three children", kRenderXml, "one <b>two</b> three", u"one <b>two</b> three"},
      {"text of three children", kRenderText, "one <b>two</b> three", u"one two three"},
      {"blanks kept in a fragment", kRenderText, " <i>x</i> ", u" x "},
      {"entities decoded", kRenderText, "a &amp; b &lt;c&gt;", u"a & b <c>"},
      {"whole document loses the blanks", kRenderText, "<?xml version=\"1.0\"?><p> x </p>", u"x"},
      {"unclosed tag", kRenderText, "one <b>two", u""},
      {"stray ampersand", kRenderText, "fish & chips", u""},
      {"unknown mode over markup", 7, "<b>x</b>", u""},
      // Languages become plane-14 runs, cancelled after each element.
      {"el span", kRenderTaggedText, "<span xml:lang=\"el\">\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82</span>",
       el + u"\u03BB\u03CC\u03B3\u03BF\u03C2" + kCancelRun},
      {"lang without prefix", kRenderTaggedText, "<b lang=\"el\">x</b>", el + u"x" + kCancelRun},
      {"empty or missing language", kRenderTaggedText, "<b xml:lang=\"\">x</b><i>y</i>", u"xy"},
      {"nested languages", kRenderTaggedText, "<p xml:lang=\"en\">a<b xml:lang=\"el\">b</b>c</p>",
       LanguageRun("en") + u"a" + el + u"b" + kCancelRun + u"c" + kCancelRun},
      {"comments give nothing", kRenderTaggedText, "a<!-- note -->b", u"ab"},
      {"cdata kept", kRenderTaggedText, "<b><![CDATA[<x>]]></b>", u"<x>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(c.mode, c.text), c.expected);
  }
}

// One buffer goes through three calls. The first appends "bold"; the unclosed tag and the null
// text must each add nothing and leave the earlier text in place.
TEST(RenderRichText, AppendsAndKeepsWhatWasThere) {
  ustring out(u"before:");
  RenderRichText(kRenderText, "<b>bold</b>", out);
  RenderRichText(kRenderText, "<b>broken", out);
  RenderRichText(kRenderText, nullptr, out);
  EXPECT_EQ(std::u16string(out.c_str(), out.size()), u"before:bold");
}

// The input uses the prefix without declaring it, so the renderer has to supply the binding.
TEST(RenderRichText, RichTextNamespaceIsBound) {
  EXPECT_EQ(Render(kRenderText, "<qelrt:note>n</qelrt:note>"), u"n");
}

// U+1D11E lies outside the basic plane: it enters as a surrogate pair, takes four bytes in UTF-8
// and must come out as the same pair.
TEST(RenderRichTextUnicode, ConvertsToUtf8First) {
  ustring out;
  RenderRichTextUnicode(kRenderText, u"<b>\u00E9t\u00E9</b> \U0001D11E", out);
  EXPECT_EQ(std::u16string(out.c_str(), out.size()), u"\u00E9t\u00E9 \U0001D11E");
  // Only has to return; the buffer is not compared afterwards.
  RenderRichTextUnicode(kRenderText, nullptr, out);
}

// 0xD834 0xDD1E is a pair and becomes the four bytes F0 9D 84 9E. 0xDC00 and 0xD800 have no
// partner, so each is written as three bytes, ED B0 80 and ED A0 80, which strict UTF-8 does not
// allow. The leading "x" shows that the function appends.
TEST(AppendUnicodeAsUtf8, LoneSurrogatesInTheirOwnForm) {
  const char16_t units[] = {u'a', 0xD834, 0xDD1E, 0xDC00, u'b', 0xD800};
  std::string out = "x";
  // The end pointer is one past the last unit. The array has no terminator, so the range alone
  // sets the length.
  AppendUnicodeAsUtf8(units, units + 6, out);
  EXPECT_EQ(out, "xa\xF0\x9D\x84\x9E\xED\xB0\x80" "b\xED\xA0\x80");
}

}  // namespace
