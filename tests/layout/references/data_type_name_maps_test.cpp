/*
 * Checks the conversion of data type names between an older and a current spelling, and the
 * helpers around it. A name has the form type.value-suffix; splitting takes it apart, the two
 * conversions replace the type and move a member number in or out, and joining puts it together
 * again. Further tests cover language tags spelled in Unicode tag characters, text references
 * built from them, and link and colour answers that come from a registered table. The last test
 * runs the name conversion through the mark parser.
 */
#include "layout/references/data_type_name_maps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/interfaces/word_link_data_types.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "layout/title/parsed_references.h"
#include "support/log_lines.h"
#include "text/tags/plane14.h"

namespace {

using HvrUtil::JoinDataTypeName;
using HvrUtil::SplitDataTypeName;
using HvrUtil::ToNewDataTypeName;
using HvrUtil::ToOldDataTypeName;

// Results are compared as UTF-8 so that a failing check prints readable text.
std::string NameUtf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }
unicode::ustring NameText(const char* utf8) { return UTF8ToUString(utf8, std::char_traits<char>::length(utf8)); }

struct NameConversion {
  const char* text;
  const char* want;
};

// The member letter after the plus sign becomes a number at the front of the value, h as 1 and g
// as 2, and a range repeats it at both ends: strongs+h.1234-1240 gives strg.1.1234-1.1240. Without
// a value the number stands alone, as in strg.2.
TEST(DataTypeNameMapsTest, ToOldNames) {
  const NameConversion cases[] = {
      {"strongs+h.1234", "strg.1.1234"},
      {"strongs+h.1234-1240", "strg.1.1234-1.1240"},
      {"strongs+g", "strg.2"},
      {"strongs+g.12-13", "strg.2.12-2.13"},
      {"gk+h.7", "gk.1.7"},
      {"gk+g.7-9", "gk.2.7-2.9"},
      {"dayofyear.45", "date.45"},
      {"page.3-5", "p.3-5"},
      {"page", "p"},
      {"bible.1.2.3", "bible.1.2.3"},
      {"rben.x", "rben.x"},
      {"topic.Moses-Aaron", "topic.Moses-Aaron"},
      {"topic+en.page-x", "topic+en.page-x"},
      // Names the table does not convert keep even what a join would drop.
      {"unknown.-x", "unknown.-x"},
      {"strg.1.1234", "strg.1.1234"},
      {"", ""},
  };
  for (const NameConversion& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameUtf8(ToOldDataTypeName(NameText(c.text))), c.want);
  }
}

// The reverse step reads the number before the first dot of the value, turns it into the member
// letter and drops it from both ends of a range. An unknown number leaves the name untouched, as
// gk.3.7 shows. Names already in the current form pass through unchanged, so converting twice does
// no harm to them.
TEST(DataTypeNameMapsTest, ToNewNames) {
  const NameConversion cases[] = {
      {"strg.1.1234", "strongs+h.1234"},
      {"strg.1.1234-1.1240", "strongs+h.1234-1240"},
      {"strg.2", "strongs+g"},
      {"strg.2.5-7", "strongs+g.5-7"},
      {"gk.1.7", "gk+h.7"},
      {"gk.2.7", "gk+g.7"},
      {"hgk.12", "gk+h.12"},
      {"rbenjump.x", "rben.x"},
      {"gk.3.7", "gk.3.7"},
      // An empty member number is no member.
      {"strg", "strg."},
      {"p", "page"},
      {"p.12-14", "page.12-14"},
      {"date.45", "dayofyear.45"},
      {"page.3", "page.3"},
      {"strongs+h.1234", "strongs+h.1234"},
      {"topic.Moses-Aaron", "topic.Moses-Aaron"},
      {"bible.1.2.3-1.2.4", "bible.1.2.3-1.2.4"},
      {"", ""},
  };
  for (const NameConversion& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameUtf8(ToNewDataTypeName(NameText(c.text))), c.want);
  }
}

// The round trip holds from the current form. It does not hold from the older one, where several
// names share a target: hgk.12 becomes gk+h.12, and that goes back as gk.1.12.
TEST(DataTypeNameMapsTest, CurrentNamesSurviveTheOlderForm) {
  for (const char* text : {"strongs+h.1234", "strongs+h.1234-1240", "strongs+g", "gk+g.7-9", "gk+h.7",
                           "dayofyear.45", "page.3-5", "bible.1.2.3", "topic.a-b"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(NameUtf8(ToNewDataTypeName(ToOldDataTypeName(NameText(text)))), text);
  }
}

// The type ends at the first dot and the value at the first hyphen after it, so a.1-2-3 has value
// 1 and suffix 2-3. The two topic rows keep their hyphens inside the value and have no suffix.
// Where joinsBack is false, the join drops something: "strg." loses its dot, "a.-x" comes back as
// "a" because a suffix needs a value, and ".x" comes back empty because it has no type.
TEST(DataTypeNameMapsTest, SplitAndJoin) {
  struct Case {
    const char* text;
    const char* type;
    const char* value;
    const char* suffix;
    bool joinsBack;
  };
  const Case cases[] = {
      {"strongs+h.1234-1240", "strongs+h", "1234", "1240", true},
      {"strg.1.1234-1.1240", "strg", "1.1234", "1.1240", true},
      {"bible.1.2.3", "bible", "1.2.3", "", true},
      {"text+en.a\\_b", "text+en", "a\\_b", "", true},
      {"rben.x", "rben", "x", "", true},
      {"topic.Moses-Aaron", "topic", "Moses-Aaron", "", true},
      {"topic+en.a-b-c", "topic+en", "a-b-c", "", true},
      {"a.1-2-3", "a", "1", "2-3", true},
      {"strg", "strg", "", "", true},
      {"strg.", "strg", "", "", false},
      {"a.-x", "a", "", "x", false},
      {".x", "", "x", "", false},
      {"+h.1", "+h", "1", "", true},
      {"", "", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Stale text shows that the split overwrites all three outputs, also for an empty name.
    unicode::ustring type(u"stale");
    unicode::ustring value(u"stale");
    unicode::ustring suffix(u"stale");
    SplitDataTypeName(NameText(c.text), type, &value, &suffix);
    EXPECT_EQ(NameUtf8(type), c.type);
    EXPECT_EQ(NameUtf8(value), c.value);
    EXPECT_EQ(NameUtf8(suffix), c.suffix);
    // The flag is compared with the outcome, so a row marked false fails if the join does restore
    // the text.
    EXPECT_EQ(NameUtf8(JoinDataTypeName(type, value, suffix)) == c.text, c.joinsBack);
  }

  // Without an out suffix the value runs to the end; without either only
  // the type is read.
  unicode::ustring type;
  unicode::ustring value;
  SplitDataTypeName(NameText("strongs+h.1-2"), type, &value, nullptr);
  EXPECT_EQ(NameUtf8(value), "1-2");
  SplitDataTypeName(NameText("strongs+h.1-2"), type, nullptr, nullptr);
  EXPECT_EQ(NameUtf8(type), "strongs+h");

  EXPECT_EQ(NameUtf8(JoinDataTypeName(u"", u"1", u"2")), "");
  EXPECT_EQ(NameUtf8(JoinDataTypeName(u"bible", u"", u"2")), "bible");
  // The join copies its parts as they are. The 1 before 1240 comes from the suffix passed in, and
  // the join adds no member number itself.
  EXPECT_EQ(NameUtf8(JoinDataTypeName(u"strg.1", u"1234", u"1.1240")), "strg.1.1234-1.1240");
}

TEST(DataTypeNameMapsTest, InitialisedOnceFromAnyThread) {
  std::vector<std::thread> threads;
  // Sized before the threads start: each thread writes its own element and the vector never
  // reallocates, so the results need no lock.
  std::vector<std::string> results(8);
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] {
      HvrUtil::InitDataTypeNameMaps();
      results[i] = NameUtf8(ToNewDataTypeName(u"strg.2.5"));
    });
  }
  // Joining comes before the results are read, since it is what makes the threads' writes visible
  // here.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, "strongs+g.5");
  // A further call after the maps are in use must leave them working.
  HvrUtil::InitDataTypeNameMaps();
  EXPECT_EQ(NameUtf8(ToOldDataTypeName(u"gk+g.3")), "gk.2.3");
}

// The two names that convert one way, rbenjump and hgk, are irregular, and so is lbdb. Case is
// ignored, but the whole name must match: hgk+x and hgk.1 count as regular, as do an empty name
// and a null pointer.
TEST(DataTypeNameMapsTest, RegularNames) {
  const struct {
    const char16_t* name;
    bool regular;
  } cases[] = {
      {u"rbenjump", false}, {u"hgk", false}, {u"HGK", false},  {u"LbDb", false},    {u"hgk+x", true},
      {u"hgk.1", true},     {u"rben", true}, {u"bible", true}, {u"", true},         {nullptr, true},
  };
  for (const auto& c : cases) {
    // The null row has no text to convert, so the trace names it directly.
    SCOPED_TRACE(c.name == nullptr ? std::string("null") : NameUtf8(c.name));
    EXPECT_EQ(HvrUtil::IsRegularDataTypeName(c.name), c.regular);
  }
}

// Tag characters of `tag` after U+E0001, then `text`.
std::u16string TagCharacters(std::string_view tag, std::u16string_view text, bool cancelFirst = false) {
  // Tag characters lie above U+FFFF, so each takes two UTF-16 units: the shared high unit, then a
  // low unit found by adding the ASCII code to kTagLowFirst. An empty tag leaves U+E0001 directly
  // before the text, which the tests use for a tag that spells nothing.
  std::u16string out;
  if (cancelFirst) out += {kTagHigh, kCancelTagLow};
  out += {kTagHigh, kLanguageTagLow};
  for (char c : tag) out += {kTagHigh, static_cast<char16_t>(kTagLowFirst + static_cast<unsigned char>(c))};
  out += text;
  return out;
}

TEST(DataTypeNameMapsTest, LanguageTags) {
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(TagCharacters("en-US", u"Hello").c_str())), "en-US");
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(TagCharacters("x-tl", u"").c_str())), "x-tl");
  // Ordinary characters straight after the language tag: no tag.
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(TagCharacters("", u"Hello").c_str())), "");
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(u"Hello")), "");
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(u"")), "");
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(nullptr)), "");
  // Leading cancel tags are skipped.
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(TagCharacters("he", u"x", true).c_str())), "he");
  // A cancel tag ends the tag; it spells nothing.
  std::u16string ended = TagCharacters("de", u"");
  // The x after the cancel tag would be ordinary text, so reading has to stop at the cancel tag
  // and still return de.
  ended += {kTagHigh, kCancelTagLow, u'x'};
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(ended.c_str())), "de");
  // A lone high unit at the end is no pair.
  const char16_t lone[] = {kTagHigh, kLanguageTagLow, kTagHigh, 0};
  EXPECT_EQ(NameUtf8(HvrUtil::GetLanguageTag(lone)), "");
}

TEST(DataTypeNameMapsTest, TaggedTextReferences) {
  const std::u16string english = TagCharacters("en-US", u"In the_beginning\\");
  std::u16string want = u"text+en.";
  want += TagCharacters("en-US", u"In_the\\_beginning\\\\");
  EXPECT_EQ(HvrUtil::MakeTaggedTextReference(english.c_str()).view(), std::u16string_view(want));

  const std::u16string transliterated = TagCharacters("x-tl", u"bara");
  std::u16string wantTl = u"text+x-tl.";
  // This text has no space, underscore or backslash, so it is expected unchanged after the prefix.
  wantTl += transliterated;
  EXPECT_EQ(HvrUtil::MakeTaggedTextReference(transliterated.c_str()).view(), std::u16string_view(wantTl));

  // With no language spelled out there is nothing to put after text+, so the whole reference is
  // empty, not just its tag.
  EXPECT_TRUE(HvrUtil::MakeTaggedTextReference(TagCharacters("", u"plain").c_str()).empty());
  EXPECT_TRUE(HvrUtil::MakeTaggedTextReference(u"plain").empty());
  EXPECT_TRUE(HvrUtil::MakeTaggedTextReference(u"").empty());
  EXPECT_TRUE(HvrUtil::MakeTaggedTextReference(nullptr).empty());
}

// Answers data type queries from a map the test fills. It registers itself on construction and
// clears the registration on destruction, so that later tests do not reach a destroyed object. One
// table should exist at a time, because destroying any of them clears the registration.
class WordLinkTable : public IWordLinkDataTypes {
 public:
  WordLinkTable() { RegisterWordLinkDataTypes(this); }
  ~WordLinkTable() override { RegisterWordLinkDataTypes(nullptr); }
  bool FindDataType(std::u16string_view name, WordLinkDataTypeInfo& info) override {
    const auto found = types.find(std::u16string(name));
    // An unknown name returns false and leaves info as the caller passed it.
    if (found == types.end()) return false;
    info = found->second;
    return true;
  }
  std::map<std::u16string, WordLinkDataTypeInfo> types;
};

TEST(DataTypeNameMapsTest, WordLinkAnswers) {
  // Asked before a table is registered, where the answer must be false even for a name that the
  // table below marks as a link.
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"strongs+h"));
  WordLinkTable table;
  table.types[u"strongs+h"] = {true, u"#ff0000"};
  // A known type can still be no link: page has an entry and a colour text, but its flag is false.
  table.types[u"page"] = {false, u"hot"};
  EXPECT_TRUE(HvrUtil::IsHyperlinkDataTypeName(u"strongs+h"));
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"page"));
  EXPECT_FALSE(HvrUtil::IsHyperlinkDataTypeName(u"bible"));

  // Level 3 lets the debug line through as well as the warning. The log is opened after the link
  // queries, so it holds one line for each colour request, in call order.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(NameUtf8(HvrUtil::GetDataTypeColorText(u"strongs+h")), "#ff0000");
  EXPECT_EQ(NameUtf8(HvrUtil::GetDataTypeColorText(u"bible")), "");
  EXPECT_EQ(vestamar::test::logLines(log),
            (std::vector<std::string>{"DEBUG DataType: color for data-type 'strongs+h': #ff0000",
                                      "WARNING DataType: color requested for data-type 'bible', but unavailable."}));
}

// At level 1 the debug line for a colour that was found is dropped and the warning stays. The
// colour itself is returned whatever the level.
TEST(DataTypeNameMapsTest, ColourLogLinesFollowTheLevel) {
  WordLinkTable table;
  table.types[u"strongs+h"] = {true, u"#ff0000"};
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(NameUtf8(HvrUtil::GetDataTypeColorText(u"strongs+h")), "#ff0000");
  EXPECT_EQ(NameUtf8(HvrUtil::GetDataTypeColorText(u"gk+g")), "");
  EXPECT_EQ(vestamar::test::logLines(log),
            (std::vector<std::string>{"WARNING DataType: color requested for data-type 'gk+g', but unavailable."}));
}

// Marks written in the older form reach the caller with current type names, and the member number
// is gone from the text: strg.1.1234 gives strongs+h and 1234. Case is ignored in the type, as
// STRG.2.55 shows.
TEST(DataTypeNameMapsTest, MarksInOlderNames) {
  struct Case {
    const char* mark;
    const char* type;
    const char* text;
  };
  const Case cases[] = {
      {"strg.1.1234", "strongs+h", "1234"},
      {"STRG.2.55", "strongs+g", "55"},
      {"date.45", "dayofyear", "45"},
      {"gk.1.7", "gk+h", "7"},
      {"hgk.12", "gk+h", "12"},
      {"p.xii", "page", "xii"},
      {"bible.1.2.3", "bible", "1.2.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    HvrUtil::ParsedReferences parser;
    // Stops the test on any other count, because the lines below read reference 0.
    ASSERT_EQ(parser.ParseMarkText(c.mark, 0, 0, 0), 1);
    EXPECT_EQ(NameUtf8(parser.GetReference(0).GetDataType()), c.type);
    EXPECT_EQ(NameUtf8(parser.GetReference(0).GetReferenceText()), c.text);
  }
  // A family name alone has no value: no reference.
  HvrUtil::ParsedReferences parser;
  EXPECT_EQ(parser.ParseMarkText("strg", 0, 0, 0), 0);
}

}  // namespace
