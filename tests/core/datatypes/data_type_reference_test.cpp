// The data-type reference value: texts read into typed fields and written
// back unchanged, the one rule that refuses everything else, and the loose
// reading that Bible texts of older writers are read with.
#include "core/datatypes/data_type_reference.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> DigitsOf(const std::vector<DataTypeReferenceValue>& values) {
  std::vector<std::string> digits;
  for (const DataTypeReferenceValue& value : values) digits.push_back(value.digits);
  return digits;
}

std::vector<int32_t> NumbersOf(const std::vector<DataTypeReferenceValue>& values) {
  std::vector<int32_t> numbers;
  for (const DataTypeReferenceValue& value : values) numbers.push_back(value.number);
  return numbers;
}

TEST(DataTypeReference, ReadsFieldsAndWritesTheSameText) {
  struct Case {
    const char* text;
    const char* type;
    const char* qualifier;  // null: none
    std::vector<int32_t> start;
    std::vector<int32_t> end;
  };
  const Case cases[] = {
      {"bible.64.3.16", "bible", nullptr, {64, 3, 16}, {}},
      {"bible.64", "bible", nullptr, {64}, {}},
      {"bible+kjv.64.3.16-64.3.18", "bible", "kjv", {64, 3, 16}, {64, 3, 18}},
      {"bible+Test-Map.65.1.4", "bible", "Test-Map", {65, 1, 4}, {}},  // a "-" in the name is no range
      {"bible+.64.3.16", "bible", "", {64, 3, 16}, {}},
      {"BIBLE.64.3-64.4", "BIBLE", nullptr, {64, 3}, {64, 4}},
      {"bible.64.3.16-64.4", "bible", nullptr, {64, 3, 16}, {64, 4}},  // an end may be shorter
      {"bible.64.03.016", "bible", nullptr, {64, 3, 16}, {}},          // digits stay as written
      {"bible.1.2.3.4.5", "bible", nullptr, {1, 2, 3, 4, 5}, {}},
      {"strongs+h.430", "strongs", "h", {430}, {}},
      {"hvr-morph+he.7", "hvr-morph", "he", {7}, {}},
      {"bible.9999999999999999999", "bible", nullptr, {INT32_MAX}, {}},  // 19 digits saturate
      {"bible+\xC3\xA9.1", "bible", "\xC3\xA9", {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DataTypeReference> read = DataTypeReference::Parse(std::string_view(c.text));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, c.type);
    EXPECT_EQ(read->qualifier.has_value(), c.qualifier != nullptr);
    if (c.qualifier) {
      EXPECT_EQ(read->qualifier.value_or(""), c.qualifier);
    }
    EXPECT_EQ(NumbersOf(read->start), c.start);
    EXPECT_EQ(NumbersOf(read->end), c.end);
    EXPECT_EQ(read->Format(), c.text);
    // The same through 16-bit text, and again from the written form.
    const std::u16string wide = read->FormatWide();
    EXPECT_EQ(DataTypeReference::Parse(std::u16string_view(wide)), read);
  }
}

TEST(DataTypeReference, RangeSeparators) {
  // U+2013 reads as "-"; a separator with nothing after it ends the start.
  const auto dashed = DataTypeReference::Parse(std::u16string_view(u"bible.64.3.16\u201364.3.18"));
  ASSERT_TRUE(dashed.has_value());
  EXPECT_EQ(dashed->Format(), "bible.64.3.16-64.3.18");
  const auto trailing = DataTypeReference::Parse(std::string_view("bible.64.3.16-"));
  ASSERT_TRUE(trailing.has_value());
  EXPECT_TRUE(trailing->end.empty());
  EXPECT_EQ(trailing->Format(), "bible.64.3.16");
}

TEST(DataTypeReference, RefusesTextsOutsideTheRule) {
  const char* hostile[] = {
      "",
      "bible",                            // no values
      ".64.3.16",                         // no type
      "+kjv.64.3.16",                     // no type before the qualifier
      "bible.",                           // a trailing "."
      "bible.64.3.",                      //
      "bible.64..16",                     // an empty value
      "bible..64",                        //
      "bible.64.3.16-64.3.",              // in the end too
      "bible.64.3.16-64..18",             //
      "bible.+64.3.16",                   // signs
      "bible.64.-3.16",                   // (a "-" there starts an empty end's start)
      "bible.-1.-1.-1",                   //
      "bible.64.3.16-+64",                //
      "bible. 64.3.16",                   // blanks
      "bible.64.3.16 ",                   //
      "bible.64.3x.16",                   // other characters
      "bible.64.3.16-Foo",                //
      "bible.\xD9\xA3.1",                 // digits of other scripts
      "bible.99999999999999999999.1",     // a 20-digit value
      "bible.64.3.00000000000000000016",  // leading zeros count
      "bible.64.3-64.3.18",               // an end of more parts than its start
      "bible.64-64.3",                    //
      "bible.64.3.16-64.3.17-64.3.18",    // two range separators
  };
  for (const char* text : hostile) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DataTypeReference::Parse(std::string_view(text)).has_value());
    const std::string utf8(text);
    EXPECT_FALSE(DataTypeReference::Parse(std::u16string(utf8.begin(), utf8.end())).has_value());
  }
}

TEST(DataTypeReference, ValuesFromDigits) {
  EXPECT_EQ(DataTypeReferenceValue::FromDigits(std::string_view("016")), (DataTypeReferenceValue{"016", 16}));
  EXPECT_EQ(DataTypeReferenceValue::FromDigits(std::u16string_view(u"2147483648")),
            (DataTypeReferenceValue{"2147483648", INT32_MAX}));
  for (const char16_t* digits : {u"", u"-1", u"+1", u"1 ", u"12345678901234567890", u"\u0663"}) {
    EXPECT_FALSE(DataTypeReferenceValue::FromDigits(std::u16string_view(digits)).has_value());
  }
  EXPECT_EQ(DataTypeReferenceValue::FromNumber(-1).digits, "-1");
}

TEST(DataTypeReference, NamesAlone) {
  const auto name = DataTypeReference::ParseName("bible+Synodal");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(name->type, "bible");
  EXPECT_EQ(name->qualifier.value_or(""), "Synodal");
  EXPECT_TRUE(name->start.empty());
  EXPECT_EQ(name->Format(), "bible+Synodal");
  EXPECT_FALSE(DataTypeReference::ParseName("bible+Synodal.1").has_value());
  EXPECT_FALSE(DataTypeReference::ParseName("").has_value());
  EXPECT_FALSE(DataTypeReference::ParseName("+h").has_value());
  // Written from a type and a map: an empty map is the default one.
  EXPECT_EQ(DataTypeReference::Named("bible", "kjv").Name(), "bible+kjv");
  EXPECT_EQ(DataTypeReference::Named("bible", "").Name(), "bible");
  EXPECT_EQ(DataTypeReference::Named("bible", "").Format(), "bible");
}

// Ranges as link and pericope sets write them, and which references lie in
// them.
TEST(DataTypeReference, RangesWithTheNameRepeatedAndWhatTheyHold) {
  struct Read {
    const char* text;
    const char* read;  // null: refused
  } const reads[] = {
      {"bible.40.3.13-bible.40.3.17", "bible.40.3.13-40.3.17"},
      {"bible+kjv.1.1-bible+kjv.1.3", "bible+kjv.1.1-1.3"},
      {"bible.40.3.13-40.3.17", "bible.40.3.13-40.3.17"},
      {"bible.40.3.13\xE2\x80\x93"
       "bible.40.3.17",
       "bible.40.3.13-40.3.17"},  // U+2013
      {"bible.1.2", "bible.1.2"},
      {"bible.1.2-bible.", nullptr},           // a name and no end
      {"bible.1.2-strongs.3", nullptr},        // another name
      {"bible.1.2-bible.1.2.3", nullptr},      // more end values than start values
      {"bible.1.2-bible.bible.1.2", nullptr},  // the name repeated twice
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.text);
    const auto range = DataTypeReference::ParseRange(r.text);
    ASSERT_EQ(range.has_value(), r.read != nullptr);
    if (range) {
      EXPECT_EQ(range->Format(), r.read);
    }
  }

  struct Hold {
    const char* range;
    const char* place;
    bool held;
  } const holds[] = {
      {"bible.1.2.4", "bible.1.2.4", true},
      {"bible.1.2.4", "bible.01.2.4", false},  // without an end: equal as written
      {"bible.1.2.4", "bible+kjv.1.2.4", false},
      {"bible.1.2.3-1.2.5", "bible.1.2.3", true},
      {"bible.1.2.3-1.2.5", "bible.1.2.5", true},
      {"bible.1.2.3-1.2.5", "bible.1.2.6", false},
      {"bible.1.2.3-1.2.5", "bible+kjv.1.2.4", true},  // a range compares values alone
      {"bible.1.2.3-1.2.5", "bible.1.2.4.7", true},    // a word inside a verse
      {"bible.1.2.3-1.2.5", "bible.1.2", false},       // the chapter starts before the range
      {"bible.8.4-9", "bible.9.31.13", true},          // to the end of book 9
      {"bible.8.4-9", "bible.10.1.1", false},
      {"bible.8.4.1-9.1.28", "bible.8.3.99", false},
      {"bible.1.2147483647-1.2147483647", "bible.1.99999999999", true},  // saturated alike
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(std::string(h.place) + " in " + h.range);
    const auto range = DataTypeReference::ParseRange(h.range);
    const auto place = DataTypeReference::Parse(h.place);
    ASSERT_TRUE(range && place);
    EXPECT_EQ(range->Holds(*place), h.held);
  }
}

TEST(DataTypeReference, LooseReadingIsAtoiPerField) {
  struct Case {
    const char* text;
    std::vector<int32_t> numbers;
    std::vector<std::string> digits;
  };
  const Case cases[] = {
      {"bible", {}, {}},
      {"bible.", {0}, {""}},
      {"bible.64.3x.16abc", {64, 3, 16}, {"64", "3x", "16abc"}},
      {"bible. 64.+3.-16", {64, 3, -16}, {" 64", "+3", "-16"}},
      {"bible.64.3.16-64.3.18", {64, 3, 16, 3, 18}, {"64", "3", "16-64", "3", "18"}},
      {"bible.99999999999999999999.-99999999999999999999", {INT32_MAX, -INT32_MAX}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = DataTypeReference::ParseLoosely(std::string_view(c.text));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, "bible");
    EXPECT_TRUE(read->end.empty());
    EXPECT_EQ(NumbersOf(read->start), c.numbers);
    if (!c.digits.empty()) {
      EXPECT_EQ(DigitsOf(read->start), c.digits);
    }
  }
  EXPECT_FALSE(DataTypeReference::ParseLoosely(std::string_view(".1.2")).has_value());
  EXPECT_FALSE(DataTypeReference::ParseLoosely(std::string_view("")).has_value());
}

}  // namespace
