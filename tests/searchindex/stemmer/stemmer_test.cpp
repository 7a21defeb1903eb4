#include "searchindex/stemmer/stemmer.h"

#include <gtest/gtest.h>

#include <string>

#include "searchindex/stemmer/snowball_stemmer.h"
#include "searchindex/stemmer/stemmer_service.h"
#include "support/readable_text.h"

namespace {

using vestamar::test::readableText;

TEST(StemmerTypeForLanguage, ExactTagThenItsLanguage) {
  struct Case {
    const char16_t* tag;
    int32_t type;
  };
  const Case cases[] = {
      {u"en", 1},  {u"en-GB", 1}, {u"fr-CA", 7}, {u"pl", 4},      {u"EN", 0},  {u"el", 0},
      {u"de", 8},  {u"sv-SE-x", 14}, {u"", 0},   {u"-en", 0},     {u"da", 5},  {u"no", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.tag));
    EXPECT_EQ(Stemmer::StemmerTypeForLanguage(c.tag), c.type);
  }
  EXPECT_EQ(Stemmer::StemmerTypeForLanguage(nullptr), 0);
}

TEST(CreateStemmer, SnowballTypesAndPorter) {
  for (int32_t type = -1; type <= 17; ++type) {
    SCOPED_TRACE(type);
    const std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(type);
    const bool expected = type == 1 || (type >= 5 && type <= 16);
    ASSERT_EQ(stemmer != nullptr, expected);
    if (stemmer == nullptr) continue;
    EXPECT_EQ(stemmer->type(), type);
    EXPECT_TRUE(dynamic_cast<Stemmer::CSnowballStemmer&>(*stemmer).HasAlgorithm());
  }
}

std::u16string Stemmed(int32_t type, std::u16string word) {
  const std::unique_ptr<Stemmer::CStemmer> stemmer = Stemmer::CreateStemmer(type);
  Stemmer::StemText(stemmer.get(), word.data());
  return std::u16string(word.c_str());
}

TEST(StemText, StemsPerLanguage) {
  struct Case {
    int32_t type;
    const char16_t* word;
    const char16_t* stem;
  };
  const Case cases[] = {
      {1, u"connections", u"connect"},    {16, u"generalizations", u"gener"},
      {15, u"running", u"run"},           {5, u"indtager", u"indtag"},
      {6, u"lichamelijk", u"licham"},     {7, u"continuellement", u"continuel"},
      {8, u"h\u00E4user", u"haus"},       {9, u"abbandonata", u"abbandon"},
      {10, u"havnedistrikt", u"havnedistrikt"}, {11, u"quilom\u00E9tricas", u"quilom\u00E9tr"},
      {12, u"\u0432\u0430\u0436\u043D\u0435\u0439\u0448\u0438\u0435", u"\u0432\u0430\u0436\u043D"},
      {13, u"chicas", u"chic"},           {14, u"klokheten", u"klok"},
      {8, u"", u""},                       // nothing to stem
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + readableText(c.word));
    EXPECT_EQ(Stemmed(c.type, c.word), c.stem);
  }
}

TEST(StemText, ToleratesOddInput) {
  // Surrogate pairs pass as units; lone surrogates and unassigned units must
  // not corrupt the text or grow it.
  const std::u16string odd[] = {u"\U0001D400\U0001D401s", std::u16string(1, char16_t{0xD800}) + u"ings",
                                u"\uFFFF\uFFFEing", std::u16string(200, u'a') + u"ational"};
  for (int32_t type = 5; type <= 16; ++type) {
    for (const std::u16string& word : odd) {
      SCOPED_TRACE(std::to_string(type) + " " + readableText(word.c_str()));
      EXPECT_LE(Stemmed(type, word).size(), word.size());
    }
  }
  Stemmer::StemText(nullptr, nullptr);
  char16_t word[] = u"running";
  Stemmer::StemText(nullptr, word);
  EXPECT_EQ(std::u16string(word), u"running");
}

TEST(StemmerService, StemmerForEachLanguage) {
  const Stemmer::StemmerService service;
  EXPECT_EQ(service.StemmerForLanguage(u"el"), nullptr);
  EXPECT_EQ(service.StemmerForLanguage(u"pl"), nullptr);  // its stemmer is not written yet
  const std::unique_ptr<WordStemmer> german = service.StemmerForLanguage(u"de-AT");
  ASSERT_NE(german, nullptr);
  char16_t word[] = u"h\u00E4user";
  german->StemWord(word);
  EXPECT_EQ(std::u16string(word), u"haus");
}

}  // namespace
