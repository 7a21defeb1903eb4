// One rule for Bible reference texts across their readers: a text the rule
// refuses is no reference to Render, Compare and the reference converter
// alike, Parse never writes one, and every text the rule accepts still
// reads.
#include <gtest/gtest.h>

#include <string>

#include "bible_test_support.h"
#include "core/com/wide_str.h"
#include "core/datatypes/compare_relations.h"
#include "core/datatypes/data_type_reference.h"
#include "datatypes/bible/bible_compare.h"
#include "datatypes/bible/bible_parse_render.h"
#include "refs/convert/bible_data_type_reference_converter.h"
#include "refs/system/bible_reference_data.h"

namespace {

using bible_test::Utf8;
using DataTypeBibleImpl::CQelDataTypeBibleCompare;
using DataTypeBibleImpl::CQelDataTypeBibleParseRender;

constexpr uint32_t kRuleAllRelations = 0x1FFF;

class ReferenceTextRule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  std::string render(const char16_t* reference) {
    WideStrArrayHolder text;
    EXPECT_EQ(parseRender_.Render(reference, u"en", u"medium", text.receive()), S_OK);
    return text.get() ? Utf8(text.view()) : "(null)";
  }

  uint32_t compare(const char16_t* left, const char16_t* right) {
    uint32_t relations = 0xDEAD;
    EXPECT_EQ(compare_.Compare(left, right, kRuleAllRelations, &relations), S_OK);
    return relations;
  }

  // S_OK with both keys, or the result and keys 0.
  HRESULT keys(const char16_t* reference, uint32_t& start, uint32_t& end) {
    return converter_.ConvertReferenceToKeys(reference, &start, &end);
  }

  std::string convert(const char16_t* reference, HRESULT expected) {
    WideStrArrayHolder text;
    EXPECT_EQ(converter_.ConvertBibleReference(reference, u"bible+Synodal", text.receive()), expected);
    return text.get() ? Utf8(text.view()) : "(null)";
  }

  std::pair<std::string, int32_t> parse(const char16_t* input) {
    WideStrArrayHolder text;
    int32_t score = -1;
    EXPECT_EQ(parseRender_.Parse(u"bible", input, u"en", text.receive(), &score), S_OK);
    return {text.get() ? Utf8(text.view()) : "(null)", score};
  }

  CQelDataTypeBibleParseRender parseRender_;
  CQelDataTypeBibleCompare compare_;
  KardoRes::CKardoBibleDataTypeReferenceConverter converter_;
};

TEST_F(ReferenceTextRule, EveryReaderRefusesTheSameTexts) {
  const char16_t* hostile[] = {
      u"bible.64.+3.16",                   // a sign
      u"bible.-64.3.16",                   //
      u"bible.64.3.99999999999999999999",  // a 20-digit value
      u"bible+Synodal.19.99999999999999999999.39",
      u"bible.64..16",             // an empty value
      u"bible.64.3.",              // a trailing "."
      u"bible.64.3-64.4.2",        // an end of more parts than its start
      u"bible.64.3.16-64.3.17.1",  //
      u"bible.64.3.16-Foo",        // an end that is no reference
      u"bible.64.3x.16",           // other characters
  };
  const char16_t* john3v16 = u"bible.64.3.16";
  for (const char16_t* text : hostile) {
    SCOPED_TRACE(Utf8(text));
    EXPECT_FALSE(DataTypeReference::Parse(std::u16string_view(text)).has_value());
    EXPECT_EQ(render(text), Utf8(text)) << "Render gives the text back unchanged";
    EXPECT_EQ(compare(text, text), 0u) << "not even equal to itself";
    EXPECT_EQ(compare(text, john3v16), 0u);
    EXPECT_EQ(compare(john3v16, text), 0u);
    uint32_t start = 7;
    uint32_t end = 7;
    EXPECT_EQ(keys(text, start, end), S_FALSE);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(convert(text, S_FALSE), "(null)");
  }
}

TEST_F(ReferenceTextRule, EveryReaderTakesTheTextsTheEngineWrites) {
  // Written by Parse (digits as typed), the converter, CRef and the importers.
  const struct {
    const char16_t* text;
    const char* rendered;
  } accepted[] = {
      {u"bible.64.3.16", "John 3:16"},
      {u"bible.64.03.016", "John 3:16"},
      {u"bible.64.3.16-64.4", "John 3:16-John 4"},
      {u"bible.64.3.16-", "John 3:16"},
      {u"bible+Synodal.19.9.39", "Pslm 9:39"},
      {u"bible.64.3.9999999999999999999", "John 3:2147483647"},  // 19 digits: the largest value
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(Utf8(c.text));
    EXPECT_TRUE(DataTypeReference::Parse(std::u16string_view(c.text)).has_value());
    EXPECT_EQ(render(c.text), c.rendered);
    EXPECT_NE(compare(c.text, c.text) & dtCompareEqual, 0u);
    uint32_t start = 0;
    uint32_t end = 0;
    EXPECT_EQ(keys(c.text, start, end), S_OK);
    EXPECT_NE(convert(c.text, S_OK), "(null)");
  }
}

TEST_F(ReferenceTextRule, ParseWritesOnlyTextsOfTheRule) {
  const struct {
    const char16_t* input;
    const char* reference;
    int32_t score;
  } cases[] = {
      {u"John 3:99999999999999999999", "John 3:99999999999999999999", 0},
      {u"John 3:9999999999999999999", "bible.64.3.9999999999999999999", 100},
      {u"John 3-4:2", "bible.64.3.1-64.4.2", 100},  // a chapter start is read from its first verse
      {u"John 3-4", "bible.64.3-64.4", 100},
      {u"John 3:1-4:2", "bible.64.3.1-64.4.2", 100},
      {u"John 3:16-4:2", "bible.64.3.16-64.4.2", 100},
      {u"[kjv.] John 3:16", "John 3:16", 0},  // a map name holding "." names no data type
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.input));
    const auto [reference, score] = parse(c.input);
    EXPECT_EQ(reference, c.reference);
    EXPECT_EQ(score, c.score);
    if (score > 0) {
      EXPECT_TRUE(DataTypeReference::Parse(std::string_view(reference)).has_value());
    }
  }
}

}  // namespace
