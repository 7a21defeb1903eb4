/*
 * Checks the helpers that recognise, build, split and escape data type names and references. A
 * table runs the predicates on raw char16_t pointers, null included, and repeats five of them on a
 * unicode::ustring made from the same text, so both overloads have to agree. The later tests pin
 * down which separator counts when a text holds several, and what happens to output arguments.
 * Escaping is checked as a round trip, with the texts that unescaping must leave alone in a test
 * of their own.
 */
#include "resource/names/data_type_names.h"

#include <gtest/gtest.h>

#include <string>

namespace ResUtil {
namespace {

std::u16string NameStr(const unicode::ustring& s) { return std::u16string(s.view()); }

TEST(DataTypeNames, NameTests) {
  struct Case {
    const char16_t* text;
    bool topicPlus, topicDot, textPlus, textDot;
    bool topicName, reference, name, dotName, textName;
  };
  // A name counts when it is exactly "topic" or "text", or when '+' or '.' follows directly.
  // "topics" and "Topic+en" therefore fail every column, while bare "topic" is a name but not a
  // reference.
  const Case cases[] = {
      // text          t+     t.     x+     x.     topic  ref    name   dot    text
      {u"topic+", true, false, false, false, true, true, true, false, false},
      {u"topic+en", true, false, false, false, true, true, true, false, false},
      {u"Topic+en", false, false, false, false, false, false, false, false, false},
      {u"topics", false, false, false, false, false, false, false, false, false},
      {u"topic", false, false, false, false, false, false, true, false, false},
      {u"topic.Abraham", false, true, false, false, true, true, true, true, false},
      {u"text", false, false, false, false, false, false, true, false, false},
      {u"text+en", false, false, true, false, false, true, true, false, true},
      {u"text.x", false, false, false, true, false, true, true, true, true},
      {u"texts", false, false, false, false, false, false, false, false, false},
      {u"tex", false, false, false, false, false, false, false, false, false},
      {u"", false, false, false, false, false, false, false, false, false},
      {nullptr, false, false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // A string_view cannot be built from a null pointer, so the null row gets a label of its own.
    SCOPED_TRACE(c.text != nullptr ? std::string(c.text, c.text + std::u16string_view(c.text).size()) : "null");
    EXPECT_EQ(IsTopicPlusName(c.text), c.topicPlus);
    EXPECT_EQ(IsTopicDotName(c.text), c.topicDot);
    EXPECT_EQ(IsTextPlusName(c.text), c.textPlus);
    EXPECT_EQ(IsTextDotName(c.text), c.textDot);
    EXPECT_EQ(IsTopicDataTypeName(c.text), c.topicName);
    EXPECT_EQ(IsTopicOrTextReference(c.text), c.reference);
    EXPECT_EQ(IsTopicOrTextName(c.text), c.name);
    EXPECT_EQ(IsTextOrTopicDotName(c.text), c.dotName);
    EXPECT_EQ(IsTextName(c.text), c.textName);
    const unicode::ustring text(c.text);
    EXPECT_EQ(IsTopicPlusName(text), c.topicPlus);
    EXPECT_EQ(IsTextPlusName(text), c.textPlus);
    EXPECT_EQ(IsTopicOrTextReference(text), c.reference);
    EXPECT_EQ(IsTopicOrTextName(text), c.name);
    EXPECT_EQ(IsTextOrTopicDotName(text), c.dotName);
  }
}

TEST(DataTypeNames, MakeTopicName) {
  EXPECT_EQ(NameStr(MakeTopicName(u"")), u"topic");
  EXPECT_EQ(NameStr(MakeTopicName(nullptr)), u"topic");
  // The '+' appears only with a language; empty and null both give the bare "topic" above.
  EXPECT_EQ(NameStr(MakeTopicName(u"en")), u"topic+en");
}

TEST(DataTypeNames, JoinAndSplitReferences) {
  // The dot is written even when the value is empty.
  EXPECT_EQ(NameStr(JoinReference(u"bible", u"")), u"bible.");
  EXPECT_EQ(NameStr(JoinReference(u"bible", u"1.2.3")), u"bible.1.2.3");

  unicode::ustring name(u"old");
  unicode::ustring value(u"kept");
  // Without a dot the value argument is not written, so "kept" survives.
  SplitReference(u"bible", name, &value);
  EXPECT_EQ(NameStr(name), u"bible");
  EXPECT_EQ(NameStr(value), u"kept");
  // The cut is at the first dot; later dots stay in the value.
  SplitReference(u"bible.1.2.3", name, &value);
  EXPECT_EQ(NameStr(name), u"bible");
  EXPECT_EQ(NameStr(value), u"1.2.3");
  // A trailing dot does write the value, as empty, unlike a text with no dot.
  SplitReference(u"bible.", name, &value);
  EXPECT_EQ(NameStr(value), u"");
  SplitReference(u"topic+en.Holy_Spirit", name, nullptr);
  EXPECT_EQ(NameStr(name), u"topic+en");
  SplitReference(nullptr, name, &value);
  EXPECT_EQ(NameStr(name), u"");
}

TEST(DataTypeNames, LanguageOfANameOrReference) {
  struct Case {
    const char16_t* text;
    const char16_t* language;
  };
  // The language runs from the first '+' to the first dot. "a+b+c" gives "b+c", and the '+' in
  // "topic.x+y" does not count because it follows the dot.
  for (const Case& c : {Case{u"strongs+h.1234", u"h"}, Case{u"topic+en.x+y", u"en"}, Case{u"topic+en", u"en"},
                        Case{u"topic.x+y", u""}, Case{u"bible", u""}, Case{u"a+b+c", u"b+c"}, Case{nullptr, u""}}) {
    EXPECT_EQ(NameStr(GetDataTypeLanguage(c.text)), c.language);
  }
}

TEST(DataTypeNames, EscapingBothWays) {
  struct Case {
    const char16_t* text;
    const char16_t* escaped;
  };
  // A blank becomes '_', so a real '_' and a backslash each take a backslash in front: the two
  // units \_ become the four units \\\_.
  for (const Case& c :
       {Case{u"a b_c\\d", u"a_b\\_c\\\\d"}, Case{u"", u""}, Case{u"  ", u"__"}, Case{u"\\_", u"\\\\\\_"}}) {
    EXPECT_EQ(NameStr(EscapeSpecialCharacters(c.text)), c.escaped);
    unicode::ustring back;
    UnescapeSpecialCharacters(c.escaped, back);
    EXPECT_EQ(NameStr(back), c.text);
  }
}

TEST(DataTypeNames, UnescapingKeepsWhatNoEscapeExplains) {
  struct Case {
    const char16_t* escaped;
    const char16_t* text;
  };
  // A blank reads as a blank; a backslash before another unit, or last, stays.
  for (const Case& c : {Case{u"x\\y", u"x\\y"}, Case{u"a b", u"a b"}, Case{u"end\\", u"end\\"}}) {
    // The seed ">" shows that unescaping appends to its output instead of replacing it.
    unicode::ustring out(u">");
    UnescapeSpecialCharacters(c.escaped, out);
    EXPECT_EQ(NameStr(out), u">" + std::u16string(c.text));
  }
}

}  // namespace
}  // namespace ResUtil
