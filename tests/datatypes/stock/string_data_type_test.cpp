// The string and null data types: free text as a reference, its order and
// its rendering with quotation marks and delimiters chosen by language.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/xml/xml_dom.h"
#include "datatypes/stock/string_data_type.h"
#include "support/captured_log.h"
#include "support/taken_text.h"

namespace {

using DataTypeStockImpl::CQelDataTypeNullImpl;
using DataTypeStockImpl::CQelDataTypeStringImpl;

constexpr uint32_t kStringTypeAll = 0x1FFF;

std::string StringTypeNarrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A string data type initialised from the children of its implementation
// element.
class StringDataTypeTest : public ::testing::Test {
 protected:
  // The children are pasted into the element as raw XML, so they must be well formed. A test may
  // call this more than once on the same object, and the later marks then replace the earlier
  // ones.
  void init(const std::string& children) {
    std::string xml = "<parse-render-impl progid='DataTypeStockImpl.QelDataTypeStringImpl'>" + children +
                      "</parse-render-impl>";
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    ASSERT_FALSE(document.IsNull()) << xml;
    const XmlDom::XmlElement element = document.GetDocumentElement();
    ASSERT_EQ(impl_.Init(nullptr, &element), S_OK);
  }

  // Every successful parse is expected to score 50, whatever the text, so the helper checks it for
  // each caller.
  std::u16string parse(const char16_t* dataType, const char16_t* input) {
    char16_t* reference = nullptr;
    int32_t score = 0;
    EXPECT_EQ(impl_.Parse(dataType, input, u"en", &reference, &score), S_OK);
    EXPECT_EQ(score, 50);
    return vestamar::test::TakeText(reference, u"(null)");
  }

  // A missing rendering comes back as "(null)", which keeps it apart from an empty one. Render
  // answers S_OK in both cases, so the status alone does not tell a caller that there is text.
  std::u16string render(const char16_t* reference, const char16_t* language = u"en",
                        const char16_t* style = u"short") {
    char16_t* text = nullptr;
    EXPECT_EQ(impl_.Render(reference, language, style, &text), S_OK);
    return vestamar::test::TakeText(text, u"(null)");
  }

  // The 0xDEAD start value shows that the output is written even when no relation holds.
  uint32_t compare(const char16_t* left, const char16_t* right, uint32_t mask = kStringTypeAll) {
    uint32_t relations = 0xDEAD;
    EXPECT_EQ(impl_.Compare(left, right, mask, &relations), S_OK);
    return relations;
  }

  CQelDataTypeStringImpl impl_;
};

// A blank is written as "_", so a real "_" needs a backslash, and a backslash is doubled: a_b c\d
// becomes a\_b_c\\d. Null inputs read as empty, which leaves just the '.' between name and text.
TEST_F(StringDataTypeTest, ParseEncodesAndRenderGivesTheTextBack) {
  EXPECT_EQ(parse(u"note", u"a_b c\\d"), u"note.a\\_b_c\\\\d");
  EXPECT_EQ(render(u"note.a\\_b_c\\\\d"), u"a_b c\\d");
  EXPECT_EQ(parse(u"note", u""), u"note.");
  EXPECT_EQ(parse(nullptr, nullptr), u".");

  // The span's language is what stands between "+" and the first '.'. In the case with x"><y the
  // quote and angle brackets are dropped, leaving "xy", so the name cannot end the attribute
  // early.
  const struct {
    const char16_t* reference;
    const char16_t* rendering;
  } cases[] = {
      {u"note.x\\y", u"x\\y"},            // a backslash before another unit stays
      {u"note.x\\", u"x\\"},              // and at the very end
      {u"note.a<b", u"a&lt;b"},           // escaped, no span outside "text+"
      {u"note+sub.a.b", u"a.b"},          // the text starts after the first '.'
      {u"text+he.shalom_olam", u"<span xml:lang=\"he\">shalom olam</span>"},
      {u"text+.plain", u"plain"},         // no language, no span
      {u"text+x\"><y.a", u"<span xml:lang=\"xy\">a</span>"},  // a hostile name stays an attribute value
      {u"noreference", u"(null)"},
      {u"", u"(null)"},
      {nullptr, u"(null)"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(c.reference), c.rendering) << StringTypeNarrow(c.rendering);
}

TEST_F(StringDataTypeTest, BlankInAnEncodedTextIsAStarAndLogged) {
  // The capture must exist before the rendering that logs. Parse would have written the blank as
  // "_", so a bare blank marks a reference that was not encoded; it still renders with S_OK.
  const vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(render(u"note.a b"), u"a*b");
  EXPECT_NE(log.text().find("Found space in string reference: a b"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("DataTypeStringImpl"), std::string::npos) << log.text();
}

// The names before the '.' play no part, unlike in the standard compare. Decoding comes first and
// changes the order: "_" is 0x5F and would sort after "!" at 0x21, but the blank it stands for is
// 0x20 and sorts before it.
TEST_F(StringDataTypeTest, CompareOrdersDecodedTextsWhateverTheNames) {
  EXPECT_EQ(compare(u"a.same_text", u"b+c.same_text"), kCompareOrderedEqual);
  EXPECT_EQ(compare(u"n.ab", u"n.abc"), kCompareOrderedBefore);
  EXPECT_EQ(compare(u"n.Zebra", u"n.apple"), kCompareOrderedBefore);  // code-unit order
  EXPECT_EQ(compare(u"n.b", u"n.a"), kCompareOrderedAfter);
  // "_" decodes to a blank, which sorts before "!".
  EXPECT_EQ(compare(u"n.a_", u"n.a!"), kCompareOrderedBefore);
  // Starts-before and ends-before hold as well, but they were not asked for and are masked out.
  EXPECT_EQ(compare(u"n.a", u"n.b", dtCompareLessThan | dtCompareEqual), dtCompareLessThan);
  EXPECT_EQ(compare(u"n.a", u"nodot"), 0u);
  EXPECT_EQ(compare(nullptr, u"n.a"), 0u);
  EXPECT_EQ(impl_.CompareEx(u"n.a", u"n.b", u"less-than"), S_OK);
  EXPECT_EQ(impl_.CompareEx(u"n.a", u"n.b", u"equal"), S_FALSE);
}

// Marks are added for the "display" style and not for "short". They go inside the language span,
// next to the escaped text.
TEST_F(StringDataTypeTest, DisplayQuotesFollowTheBestLanguage) {
  init("<start-quote xml:lang='de'>\u201E</start-quote><end-quote xml:lang='de'>\u201C</end-quote>");
  // German marks are the only ones, so an English request uses them too.
  EXPECT_EQ(render(u"note.Wort", u"en", u"display"), u"\u201EWort\u201C");
  EXPECT_EQ(render(u"note.Wort", u"en", u"short"), u"Wort");
  EXPECT_EQ(render(u"text+de.a<b", u"de", u"display"), u"<span xml:lang=\"de\">\u201Ea&lt;b\u201C</span>");

  init("<start-quote xml:lang='fr'>\u00AB</start-quote><start-quote xml:lang='en'>\u201C</start-quote>"
       "<end-quote xml:lang='fr'>\u00BB</end-quote><end-quote xml:lang='en'>\u201D</end-quote>");
  // "fr-CA" has no entry of its own and falls back to "fr", which wins over "en" because it is
  // requested first.
  EXPECT_EQ(render(u"note.x", u"fr-CA en", u"display"), u"\u00ABx\u00BB");
  // The second init has no German marks, so the request moves on to "en". Had the marks of the
  // first init survived, German would have been chosen here.
  EXPECT_EQ(render(u"note.x", u"de en", u"display"), u"\u201Cx\u201D");
  EXPECT_EQ(render(u"note.x", u"", u"display"), u"\u00ABx\u00BB");  // any entry rather than none
}

TEST_F(StringDataTypeTest, MultiRenderJoinsWithTheDelimiter) {
  init("<multi-render-delim xml:lang='en' xml:space='preserve'>; </multi-render-delim>"
       "<multi-render-delim xml:lang='de'> und </multi-render-delim>");
  const char16_t* const references[] = {u"n.one", u"nodot", u"n.three"};
  char16_t* text = nullptr;
  // "nodot" renders as nothing but still gets its delimiter: "one" + "; " + "" + "; " + "three".
  ASSERT_EQ(impl_.MultiRender(3, references, u"en", u"short", &text), S_OK);
  // The delimiter goes in before the reference that renders as nothing too.
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"one; ; three");
  // Starting at "nodot", the accumulated text is still empty when "n.three" arrives, so no
  // delimiter is put in front of it.
  ASSERT_EQ(impl_.MultiRender(2, references + 1, u"de", u"short", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"three") << "nothing accumulated yet, so no delimiter";
  // The XML layer trims an unpreserved delimiter.
  ASSERT_EQ(impl_.MultiRender(2, references, u"de", u"short", &text), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(text, u"(null)"), u"oneund");
  // With a count of 0 a null array is accepted, and the result is a null text, not an empty one.
  ASSERT_EQ(impl_.MultiRender(0, nullptr, u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
}

// Each output starts with a non-zero value; references merely borrows the address of count to be
// non-null. The checks show that the outputs are cleared even though the call is refused.
TEST_F(StringDataTypeTest, MultiParseIsNotOffered) {
  uint32_t count = 7;
  char16_t** references = reinterpret_cast<char16_t**>(&count);
  int32_t score = 7;
  EXPECT_EQ(impl_.MultiParse(u"n", u"a b", u"en", &count, &references, &score), E_NOTIMPL);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(references, nullptr);
  EXPECT_EQ(score, 0);
}

TEST_F(StringDataTypeTest, NullOutPointersFail) {
  int32_t score = 0;
  EXPECT_EQ(impl_.Parse(u"n", u"a", u"en", nullptr, &score), E_FAIL);
  EXPECT_EQ(impl_.Render(u"n.a", u"en", u"short", nullptr), E_FAIL);
  EXPECT_EQ(impl_.Compare(u"n.a", u"n.a", kStringTypeAll, nullptr), E_FAIL);
}

// Success here does not mean that there is a result: parsing and rendering answer S_OK with null
// pointers, so callers must test the pointer. Even identical references are not "equal"; Compare
// answers S_OK with 0, while CompareEx answers S_FALSE.
TEST(NullDataType, AcceptsEverythingAndProducesNothing) {
  CQelDataTypeNullImpl impl;
  for (const auto& relation : {u"equal", u"less-than", u"greater-than", u"left-in-right", u"right-in-left",
                               u"intersect", u"starts-before", u"starts-equal", u"starts-after", u"ends-before",
                               u"ends-equal", u"ends-after"}) {
    EXPECT_EQ(impl.CompareEx(u"n.a", u"n.a", relation), S_FALSE) << StringTypeNarrow(relation);
  }
  uint32_t relations = 5;
  EXPECT_EQ(impl.Compare(u"n.a", u"n.a", kStringTypeAll, &relations), S_OK);
  EXPECT_EQ(relations, 0u);
  char16_t stale[] = u"stale";
  // The old value points into a local array, so the implementation must overwrite the pointer
  // without trying to free it.
  char16_t* text = stale;
  EXPECT_EQ(impl.Render(u"n.a", u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
  const char16_t* const references[] = {u"n.a"};
  text = stale;
  EXPECT_EQ(impl.MultiRender(1, references, u"en", u"short", &text), S_OK);
  EXPECT_EQ(text, nullptr);
  char16_t* reference = nullptr;
  int32_t score = 0;
  EXPECT_EQ(impl.Parse(u"n", u"a", u"en", &reference, &score), S_OK);
  EXPECT_EQ(reference, nullptr);
  uint32_t count = 3;
  char16_t** references2 = nullptr;
  EXPECT_EQ(impl.MultiParse(u"n", u"a", u"en", &count, &references2, &score), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(impl.Init(nullptr, nullptr), S_OK);
}

TEST(StringAndNullDataTypes, CreatedByProgIdWithEveryInterface) {
  for (const char* progId :
       {CLSID_DataTypeStockImpl_QelDataTypeStringImpl, CLSID_DataTypeStockImpl_QelDataTypeNullImpl}) {
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    ASSERT_NE(object, nullptr);
    // Both classes must offer the same four interfaces, because a definition can name either one
    // by its progid and the caller then asks for what it needs.
    for (InterfaceId iid : {IID_IQelDataTypeCompare, IID_IQelDataTypeCompareEx, IID_IQelDataTypeParseRender,
                            IID_IQelDataTypeImplInit}) {
      void* out = nullptr;
      EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
      EXPECT_NE(out, nullptr);
    }
    void* out = &out;
    EXPECT_EQ(object->QueryInterface(IID_IQelDataTypeScanText, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

}  // namespace
