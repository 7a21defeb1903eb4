/*
 * Tests EscapeXml in three ways: exact output for a table of inputs, the undoing of what
 * RenderRichText writes in tagged mode, and a parse of the escaped fragment to show that odd
 * language names add no elements. EscapeXml rewrites a ustring in place, so the first table goes
 * through a helper that copies the text in and the result out. For the parse, a fragment is
 * wrapped in a root element, and a recursive walk totals the elements and joins the text below
 * that root.
 */
#include "text/richtext/escape_xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "support/readable_text.h"
#include "support/tagged_text.h"
#include "text/richtext/render_rich_text.h"

namespace {

using unicode::ustring;
using vestamar::test::kCancelRun;
using vestamar::test::LanguageRun;

// Copies by pointer and size in both directions, so the comparison covers the whole result.
// Element and language may be null, and both are passed on unchanged.
std::u16string Escape(const std::u16string& text, const char16_t* element, const char16_t* language, int useDefault) {
  ustring s(text.data(), text.data() + text.size());
  EscapeXml(s, element, language, useDefault);
  return std::u16string(s.c_str(), s.size());
}

// With a null element the runs are removed and nothing replaces them. The default language wraps
// leading untagged text only when useDefault is set. With 0 it still matters: a run in the default
// language then adds no element, so "a", an el run and "b" give "ab" when el is the default.
TEST(EscapeXml, EntitiesAndLanguageRuns) {
  struct Case {
    const char* name;
    std::u16string text;
    const char16_t* element;
    const char16_t* language;
    int useDefault;
    std::u16string expected;
  };
  const std::u16string en = LanguageRun("en");
  const std::u16string el = LanguageRun("el");
  const std::u16string fr = LanguageRun("fr");
  // In the cases with fr inside en, the en span closes before the fr span opens, so the two are
  // siblings. After the cancel the default does not resume, and "c" stands bare. The literal is
  // split before "c" because a hex escape would otherwise take that letter as one more digit. The
  // last pair, 0xDB40 0xDD00, is U+E0100, beyond the tag block that ends at U+E007F.
  const Case cases[] = {
      {"entities", u"<a & 'b'>", nullptr, nullptr, 0, u"&lt;a &amp; &#39;b&#39;&gt;"},
      {"quote", u"say \"x\"", u"span", nullptr, 0, u"say &quot;x&quot;"},
      {"empty", u"", u"span", u"el", 1, u""},
      {"default wraps", u"text", u"span", u"el", 1, u"<span xml:lang=\"el\">text</span>"},
      {"default unused", u"text", u"span", u"el", 0, u"text"},
      {"run of the default adds nothing", u"a" + el + u"b", u"span", u"el", 0, u"ab"},
      {"run of another language opens", u"a" + fr + u"b", u"span", u"el", 0,
       u"a<span xml:lang=\"fr\">b</span>"},
      {"fr inside en, then cancel", u"a" + fr + u"b" + kCancelRun + u"c", u"span", u"en", 1,
       u"<span xml:lang=\"en\">a</span><span xml:lang=\"fr\">b</span>c"},
      {"bare cancel tag closes too", u"a" + fr + u"b\xDB40\xDC7F" u"c", u"span", u"en", 1,
       u"<span xml:lang=\"en\">a</span><span xml:lang=\"fr\">b</span>c"},
      {"leading run beats the default", fr + u"b", u"span", u"en", 1, u"<span xml:lang=\"fr\">b</span>"},
      {"runs removed without element", u"a" + fr + u"b" + kCancelRun + u"c", nullptr, u"en", 1, u"abc"},
      {"same language twice", el + u"a" + el + u"b", u"span", nullptr, 0, u"<span xml:lang=\"el\">ab</span>"},
      {"element name as given", el + u"x", u"q", nullptr, 0, u"<q xml:lang=\"el\">x</q>"},
      {"lone high unit stays", u"a\xDB40", u"span", nullptr, 0, u"a\xDB40"},
      {"high unit before a letter stays", u"\xDB40z", u"span", nullptr, 0, u"\xDB40z"},
      {"pair above the tags stays", u"\xDB40\xDD00", u"span", nullptr, 0, u"\xDB40\xDD00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Escape(c.text, c.element, c.language, c.useDefault), c.expected);
  }
}

// Rendering turns the span into a plane-14 run and decodes the ampersand; escaping has to restore
// both. With no default language given, the span in the result can only come from the tags in the
// text.
TEST(EscapeXml, UndoesTaggedRendering) {
  const char* markup = "<span xml:lang=\"el\">\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82</span> &amp; more";
  ustring tagged;
  RenderRichText(kRenderTaggedText, markup, tagged);
  EscapeXml(tagged, u"span", nullptr, 0);
  EXPECT_EQ(std::u16string(tagged.c_str(), tagged.size()),
            u"<span xml:lang=\"el\">\u03BB\u03CC\u03B3\u03BF\u03C2</span> &amp; more");
}

// Counts the elements below root and gathers its text, after parsing the
// escaped fragment back.
struct Parsed {
  // Stays false when the parse fails, so a broken fragment cannot pass for one without elements or
  // text.
  bool ok = false;
  int elements = 0;
  std::string text;
};

// Visits the nodes depth first in document order, so text from different depths is joined in
// reading order. Elements are counted and entered; text is taken from the other nodes only.
void Walk(const XmlDom::XmlNode& node, Parsed& parsed) {
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // 1 is the DOM's node type for an element.
    if (child.GetNodeType() == 1) {
      ++parsed.elements;
      Walk(child, parsed);
    } else if (!child.GetRawText().IsNull()) {
      parsed.text += child.GetRawText().chars();
    }
  }
}

Parsed ParseBack(const ustring& fragment) {
  // A fragment may be bare text or several sibling spans, while an XML document needs exactly one
  // root element. The root itself is not counted, because the walk starts at its children.
  std::string document = "<root>" + UnicodeRangeToUTF8(fragment.begin(), fragment.end()) + "</root>";
  Parsed parsed;
  const XmlDom::XmlDocument doc = XmlDom::ParseXmlMemory(document.data(), static_cast<int>(document.size()), 0);
  if (doc.IsNull()) return parsed;
  parsed.ok = true;
  Walk(doc.GetDocumentElement(), parsed);
  return parsed;
}

// A quote or angle bracket in a language name could end the attribute and start an element of its
// own. The element count and the text after parsing would both reveal that.
TEST(EscapeXml, LanguageNamesCannotInjectMarkup) {
  struct Case {
    const char* name;
    std::u16string text;
    const char16_t* language;
    int elements;
    const char* content;
  };
  // In "both", the default wraps "u", the run wraps "t", and "v" follows the cancel without a
  // span. That makes two elements and the text "utv".
  const Case cases[] = {
      {"hostile tag", LanguageRun("x\"><b>") + u"t", nullptr, 1, "t"},
      {"hostile default", u"t", u"e\"n><b x=\"", 1, "t"},
      {"both", u"u" + LanguageRun("a'&<") + u"t" + kCancelRun + u"v", u"q\" onload=\"x", 2, "utv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ustring text(c.text.data(), c.text.data() + c.text.size());
    EscapeXml(text, u"span", c.language, 1);
    SCOPED_TRACE(vestamar::test::readableText(text.c_str()));
    const Parsed parsed = ParseBack(text);
    // Stops here on a failed parse, since the count and text would then only be their initial
    // values.
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.elements, c.elements);
    EXPECT_EQ(parsed.text, c.content);
  }
  // Pins the exact form as well: of the name x"><b> only the letters x and b remain in the
  // attribute.
  const std::u16string hostile = LanguageRun("x\"><b>") + u"t";
  ustring text(hostile.data(), hostile.data() + hostile.size());
  EscapeXml(text, u"span", nullptr, 0);
  EXPECT_EQ(std::u16string(text.c_str(), text.size()), u"<span xml:lang=\"xb\">t</span>");
}

}  // namespace
