// Bible Render and MultiRender: display text in a language record, ranges and
// lists written relative to the reference before, forms and cross-reference
// spans, and rich text that outside text cannot add markup to.
#include "datatypes/bible/bible_render.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "bible_test_support.h"
#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"
#include "datatypes/bible/read_one_reference.h"

namespace {

using bible_test::RecordFor;
using bible_test::Utf16;
using bible_test::Utf8;
using DataTypeBibleImpl::CQelDataTypeBibleParseRender;

// The result that both calls give below when the out pointer itself is null. The literal is
// unsigned with its top bit set, so it needs the cast to become an HRESULT.
constexpr HRESULT kRenderFailed = static_cast<HRESULT>(0x80000008u);

// The out text of Render, "(null)" when there is none.
std::string Render(const char16_t* reference, const char16_t* style = u"medium", const char16_t* language = u"en") {
  // A new component for each call, so no case can lean on what an earlier one left behind. Mind
  // the order of arguments: the helper takes style before language, the component takes language
  // before style.
  CQelDataTypeBibleParseRender component;
  WideStrArrayHolder text;
  EXPECT_EQ(component.Render(reference, language, style, text.receive()), S_OK);
  // "(null)" keeps a missing text apart from an empty one, which would come out as "".
  return text.get() ? Utf8(text.view()) : "(null)";
}

std::string MultiRender(const std::vector<const char16_t*>& references, const char16_t* style = u"medium",
                        const char16_t* language = u"en") {
  CQelDataTypeBibleParseRender component;
  WideStrArrayHolder text;
  // The count comes from the vector, so an empty list goes in as count 0, and single entries may
  // be null.
  EXPECT_EQ(component.MultiRender(static_cast<uint32_t>(references.size()), references.data(), language, style,
                                  text.receive()),
            S_OK);
  return text.get() ? Utf8(text.view()) : "(null)";
}

TEST(BibleRender, WritesReferencesInTheEnglishRecord) {
  struct Case {
    const char16_t* reference;
    const char16_t* style;
    const char* text;
  };
  // A reference is book, chapter and verse after the data type. The end of a range drops what it
  // shares with the start: 64.3.18 after 64.3.16 leaves "18", 64.4.2 leaves "4:2". An end without
  // a verse after a start with one repeats the name, "John 3:16-John 4", since "3:16-4" would read
  // as verse 4. Book 86 leaves out chapter 1 ("Jude 5") but keeps chapter 2. An unknown book shows
  // its reference text in place of a name.
  const Case cases[] = {
      {u"bible.64.3.16", u"medium", "John 3:16"},
      {u"bible.64.3.16-64.3.18", u"medium", "John 3:16-18"},
      {u"bible.64.3.16\u201364.3.18", u"medium", "John 3:16-18"},
      {u"bible.64.3.16-64.4.2", u"medium", "John 3:16-4:2"},
      {u"bible.64.3-64.4", u"medium", "John 3-4"},
      {u"bible.64.3.16-64.4", u"medium", "John 3:16-John 4"},
      {u"bible.64.3.16-65.1.1", u"medium", "John 3:16-Acts 1:1"},
      {u"bible.64.3.16-64.3.16", u"medium", "John 3:16"},
      {u"bible.86.1.5", u"medium", "Jude 5"},
      {u"bible.86.1.5-86.1.7", u"medium", "Jude 5-7"},
      {u"bible.86.2.3", u"medium", "Jude 2:3"},
      {u"bible.64", u"medium", "John"},
      {u"bible+bhs.64.3.16", u"medium", "John 3:16"},
      {u"bible.1.1.1", u"long", "Genesis 1:1"},
      {u"bible.1.1.1", u"display", "Genesis 1:1"},
      {u"bible.1.1.1", u"browse", "Genesis 1:1"},
      {u"bible.1.1.1", u"short", "Ge 1:1"},
      {u"bible.1.1.1", u"xyz", "Gen 1:1"},
      {u"bible.1.1.1", u"", "Gen 1:1"},
      {u"bible.1.1.1", nullptr, "Gen 1:1"},
      {u"bible.1.1.1", u"xyz short long", "Ge 1:1"},  // the first word that matches decides
      {u"bible.1.1.1", u"LONG", "Gen 1:1"},           // form words match case-sensitively
      {u"bible.0.1.1", u"medium", "bible.0.1.1"},
      {u"foo", u"medium", "foo"},
      {u"bible.99.1.1", u"medium", "99.1.1 1:1"},
      {u"bible.64.0.1-64.0.3", u"medium", "John 1:1-3"},
      {u"bible.64.0.1", u"medium", "John"},
      {u"bible.064.03.016", u"medium", "John 3:16"},
      {u"bible.64.3.16-", u"medium", "John 3:16"},
      {u"bible.99999999999999999999.1", u"medium", "99999999999999999999.1 1"},
  };
  for (const Case& c : cases) {
    // A null style is shown as empty text, so the row with nullptr can be named in a failure
    // message too.
    EXPECT_EQ(Render(c.reference, c.style), c.text) << Utf8(c.reference) << " / " << (c.style ? Utf8(c.style) : "");
  }
  // The helper also checks for S_OK, so a null or empty reference counts as success without a
  // text.
  EXPECT_EQ(Render(nullptr), "(null)");
  EXPECT_EQ(Render(u""), "(null)");
  CQelDataTypeBibleParseRender component;
  EXPECT_EQ(component.Render(u"bible.64.3.16", u"en", u"long", nullptr), kRenderFailed);
}

TEST(BibleRender, WritesInTheRecordOfTheLanguage) {
  EXPECT_EQ(Render(u"bible.64.3.16", u"medium", u"de"), "Joh 3,16");
  // The first language of the list decides, and its region does not keep the French record from
  // being used: a comma follows the name and a dot stands before the verse.
  EXPECT_EQ(Render(u"bible.64.3.16", u"medium", u"fr-CA en"), "Jean,3.16");
  EXPECT_EQ(Render(u"bible.64.3.16-64.4.2", u"long", u"zh-TW"), "約翰福音 3:16-4:2");
  // Every form of every record reads back to the same reference.
  const char16_t* references[] = {u"bible.1.1.1", u"bible.19.23.1", u"bible.19.23.1-19.24.2"};
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    SCOPED_TRACE(Utf8(record.languageTag.view()));
    for (const char16_t* style : {u"long", u"medium", u"short"}) {
      for (const char16_t* reference : references) {
        const std::string text = Render(reference, style, record.languageTag.c_str());
        // Range ends are read as the parse does: the end with the start's context.
        const std::u16string rendered = Utf16(text);
        // For a single reference this is npos, and substr(0, npos) then takes the whole text. The
        // first hyphen counts as the range mark, so the names of these two books must not contain
        // one.
        const std::size_t dash = rendered.find(u'-');
        // Shared by the two readings of one range and new for each reference. The start leaves its
        // book here, and an end such as "24:2", which names no book, is read with it.
        DataTypeBibleImpl::ReferenceParseContext context;
        std::u16string read =
            DataTypeBibleImpl::ReadOneReference(u"bible", record, rendered.substr(0, dash), context).text;
        if (dash != std::u16string::npos) {
          const std::u16string end =
              DataTypeBibleImpl::ReadOneReference(u"", record, rendered.substr(dash + 1), context).text;
          // The end is read with an empty data type. Cutting through its first dot must leave
          // "19.24.2", so that the joined text is "bible.19.23.1-19.24.2" again.
          read += u"-" + end.substr(end.find(u'.') + 1);
        }
        EXPECT_EQ(Utf8(read), Utf8(reference)) << text << " / " << Utf8(style);
      }
    }
  }
}

TEST(BibleMultiRender, WritesEachReferenceRelativeToTheOneBefore) {
  // The second entry shares book and chapter with the first and shrinks to its verse; the third
  // changes the book and gets a name again.
  EXPECT_EQ(MultiRender({u"bible.64.3.16", u"bible.64.3.18", u"bible.65.1.1"}), "John 3:16; 18; Acts 1:1");
  EXPECT_EQ(MultiRender({u"bible.64.3.16-64.3.18", u"bible.64.3.20"}), "John 3:16-18; 20");
  // Text that is no reference goes out as it stands and does not disturb the context: "18" still
  // counts from John 3.
  EXPECT_EQ(MultiRender({u"bible.64.3.16", u"foo", u"bible.64.3.18"}), "John 3:16; foo; 18");
  // A repeat of the entry before writes nothing, not even a separator, and 4:1 still follows from
  // John 3.
  EXPECT_EQ(MultiRender({u"bible.64.3.16", u"bible.64.3.16", u"bible.64.4.1"}), "John 3:16; 4:1");
  // A null entry in the middle is passed over, unlike one at the head of the list.
  EXPECT_EQ(MultiRender({u"bible.64.3.16", nullptr, u"bible.64.3.17"}), "John 3:16; 17");
  EXPECT_EQ(MultiRender({u"bible.64.3.16", u"bible.64.3.18"}, u"medium", u"de"), "Joh 3,16; 18");
  EXPECT_EQ(MultiRender({}), "(null)");
  // A null or empty first entry leaves the whole list without a text, even though a good reference
  // follows.
  EXPECT_EQ(MultiRender({nullptr, u"bible.64.3.16"}), "(null)");
  EXPECT_EQ(MultiRender({u"", u"bible.64.3.16"}), "(null)");
  CQelDataTypeBibleParseRender component;
  const char16_t* list[] = {u"bible.64.3.16"};
  EXPECT_EQ(component.MultiRender(1, list, u"en", u"long", nullptr), kRenderFailed);
  WideStrArrayHolder text;
  // A count without an array is answered like an empty list, with success and no text.
  EXPECT_EQ(component.MultiRender(3, nullptr, u"en", u"long", text.receive()), S_OK);
  EXPECT_EQ(text.get(), nullptr);
}

TEST(BibleRender, SpansComeOnlyWithAParameterList) {
  // The part before the bar picks the form, the part after it holds parameters. Without a bar,
  // "xrefs=yes" is just a form word that matches nothing.
  EXPECT_EQ(Render(u"bible.64.3.16", u"long|xrefs=yes"), "<span qelrt:xref=\"bible.64.3.16\">John 3:16</span>");
  EXPECT_EQ(Render(u"bible.64.3.16", u"xrefs=yes"), "John 3:16");
  // An escaped bar does not split the style, so no parameter is seen and no span is written.
  EXPECT_EQ(Render(u"bible.64.3.16", u"long%7Cxrefs=yes"), "John 3:16");
  EXPECT_EQ(Render(u"bible.64.3.16", u"short|xrefs=yes%7Cno"), "Jn 3:16");  // xrefs is "yes|no"
  EXPECT_EQ(Render(u"bible.64.3.16", u"|xrefs=YES"), "John 3:16");
  EXPECT_EQ(Render(u"bible.64.3.16", u"|xrefs=yes"), "<span qelrt:xref=\"bible.64.3.16\">John 3:16</span>");
  // The separator stays outside the spans, and the second span carries the full reference although
  // its text is only "18".
  EXPECT_EQ(MultiRender({u"bible.64.3.16", u"bible.64.3.18"}, u"short|xrefs=yes"),
            "<span qelrt:xref=\"bible.64.3.16\">Jn 3:16</span>; <span qelrt:xref=\"bible.64.3.18\">18</span>");
}

// The number of elements below the root when the text is parsed as XML
// content; -1 when it is not well-formed.
int ElementsIn(const std::string& text) {
  // XML content needs a single root, and the root also declares the qelrt prefix that the
  // attribute of the spans uses.
  const std::string document = "<root xmlns:qelrt=\"urn:vestamar:test\">" + text + "</root>";
  // Without a recover option, libxml2 returns null for text that is not well-formed, which becomes
  // -1 below. The holder frees the tree on each way out.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return -1;
  int count = 0;
  // Holds the first node of each sibling list still to be walked, in place of recursion. It starts
  // below the root, so the root is not counted; for empty text the first entry is null and the
  // inner loop ends at once.
  std::vector<xmlNode*> pending = {xmlDocGetRootElement(doc.get())->children};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    for (; node != nullptr; node = node->next) {
      if (node->type == XML_ELEMENT_NODE) ++count;
      if (node->children) pending.push_back(node->children);
    }
  }
  return count;
}

TEST(BibleRender, OutsideTextNeverBecomesMarkup) {
  // The markup stands after a whole reference, in place of the book, in text without a data type,
  // inside a book number, and in the end of a range.
  const char16_t* hostile[] = {u"bible.64.3.16\"><b>x</b>", u"bible.<i>", u"<b>", u"bible.99<b>.1.1",
                               u"bible.64.3.16-99<b>.1"};
  for (const char16_t* reference : hostile) {
    SCOPED_TRACE(Utf8(reference));
    const std::string plain = Render(reference, u"long");
    // Comparing with 0 also proves the text well-formed, since broken text would give -1.
    EXPECT_EQ(ElementsIn(plain), 0) << plain;
    const std::string spanned = Render(reference, u"long|xrefs=yes");
    // The one element is the span itself. A quote that got through into its attribute would break
    // the XML or let the <b> in.
    EXPECT_EQ(ElementsIn(spanned), 1) << spanned;
    // Between two good references, the hostile text also passes through the relative writing of a
    // list; three entries give three spans and nothing more.
    const std::string list = MultiRender({u"bible.1.1.1", reference, u"bible.2.1.1"}, u"long|xrefs=yes");
    EXPECT_EQ(ElementsIn(list), 3) << list;
  }
  EXPECT_EQ(Render(u"bible.99<b>.1.1"), "99&lt;b&gt;.1.1 1:1");
  EXPECT_EQ(Render(u"foo<"), "foo&lt;");
}

}  // namespace
