// A resource without a search index whose title has fields answers text
// references from its field index, through the topic look-up the search
// layer registers for the resource's navigator.
#include <gtest/gtest.h>

#include "../../resource/resource_operations_fixture.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"
#include "title_fields_fixture.h"

namespace resource_operations_test {
namespace {

class LegacyResourceFields : public ResourceOperationsTest {
 protected:
  // The language list of the source tree's system data names Greek "el".
  void SetUp() override { ASSERT_TRUE(LoadLanguageList()); }
  void TearDown() override { CLanguage::UnloadLanguages(); }

  static MinimalResourceSpec FieldedResource(bool titleFields) {
    MinimalResourceSpec shape = BibleResource(false);
    shape.titleFields = titleFields;
    shape.indexLanguages = {field_testing::kGreek};
    shape.phrases = field_testing::FieldPhrases();
    shape.phraseLetters = field_testing::FieldLetters();
    return shape;
  }
};

TEST_F(LegacyResourceFields, TextReferencesAreScoredFromTheFieldIndex) {
  auto resource = Open(FieldedResource(true));
  ASSERT_NE(resource->title(), nullptr);
  struct Case {
    const char16_t* reference;
    std::int32_t minimum;
    std::int32_t test;
    std::int32_t score;
  };
  const Case cases[] = {
      {u"text+el.grace", 50, 4, 100}, {u"text+el.grac", 50, 4, 60},   {u"text+el.grac", 70, 4, -70},
      {u"text+el.mercy", 50, 0, -50}, {u"text+he.grace", 50, 0, -50},  // the book index has no Hebrew
  };
  for (const Case& c : cases) {
    std::int32_t test = 7;
    EXPECT_EQ(resource->TestReference(c.reference, 0, &test), S_OK);
    EXPECT_EQ(test, c.test) << Narrow(c.reference);
    std::int32_t score = 7;
    EXPECT_EQ(resource->ScoreReference(c.reference, c.minimum, 0, &score), S_OK);
    EXPECT_EQ(score, c.score) << Narrow(c.reference) << " " << c.minimum;
  }
}

TEST_F(LegacyResourceFields, ATitleWithoutFieldsHoldsNoTextReference) {
  auto resource = Open(FieldedResource(false));
  std::int32_t test = 7;
  EXPECT_EQ(resource->TestReference(u"text+el.grace", 0, &test), S_OK);
  EXPECT_EQ(test, 0);
  std::int32_t score = 7;
  EXPECT_EQ(resource->ScoreReference(u"text+el.grace", 50, 0, &score), S_OK);
  EXPECT_LE(score, 0);
}

}  // namespace
}  // namespace resource_operations_test
