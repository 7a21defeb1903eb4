// The corpus file format: what a file makes of articles, units, marks and
// words, and the faults it is refused for.
#include "ixbuild/corpus_file.h"

#include <gtest/gtest.h>

#include <string>

#include "ixbuild/builder.h"
#include "ixbuild/word_breaks.h"

namespace {

using vestamar::ixbuild::BuildError;
using vestamar::ixbuild::Corpus;
using vestamar::ixbuild::DataTypeIndexKind;
using vestamar::ixbuild::ParseCorpus;
using vestamar::ixbuild::TextSpan;

std::u16string SpanText(const vestamar::ixbuild::Article& article, const TextSpan& span) {
  return article.text.substr(span.start, span.length);
}

TEST(CorpusFile, StatementsMakeArticlesUnitsAndMarks) {
  const Corpus corpus = ParseCorpus(
      "# comment\n"
      "datatype bible ranges navigation\n"
      "datatype strongs+g points\n"
      "\n"
      "article John.3 en\n"
      "topic topics God's Love\n"
      "unit John.3.16 bible.64.3.16 | <f jesus>For <r strongs+g.2316>God</r> so loved\n"
      "unit John.3.17 bible.64.3.17 | the world \\<sic> \\\\ x.</f>\n"
      "chapter\n"
      "unit John.3.18 | Next chapter\n"
      "book\n"
      "article Ps.1 de\n"
      "unit Ps.1.1 | Wohl dem\n");
  ASSERT_EQ(corpus.dataTypes.size(), 2u);
  EXPECT_EQ(corpus.dataTypes[0].kind, DataTypeIndexKind::kRanges);
  EXPECT_TRUE(corpus.dataTypes[0].navigation);
  EXPECT_EQ(corpus.dataTypes[1].kind, DataTypeIndexKind::kPoints);
  EXPECT_FALSE(corpus.dataTypes[1].navigation);

  ASSERT_EQ(corpus.articles.size(), 2u);
  const auto& john = corpus.articles[0];
  EXPECT_EQ(john.language, u"en");
  EXPECT_EQ(john.text, u"For God so loved the world <sic> \\ x. Next chapter");
  ASSERT_EQ(john.topics.size(), 1u);
  EXPECT_EQ(john.topics[0].term, u"God's Love");
  ASSERT_EQ(john.units.size(), 3u);
  EXPECT_EQ(SpanText(john, john.units[1].span), u"the world <sic> \\ x.");
  EXPECT_EQ(john.units[1].chapter, 0u);
  EXPECT_EQ(john.units[2].chapter, 1u);
  EXPECT_EQ(corpus.articles[1].units[0].chapter, 2u);
  EXPECT_EQ(corpus.articles[1].units[0].book, 1u);

  // The field runs on over the unit boundary.
  ASSERT_EQ(john.fields.size(), 1u);
  EXPECT_EQ(SpanText(john, john.fields[0].span), u"For God so loved the world <sic> \\ x.");
  ASSERT_EQ(john.references.size(), 3u);
  // Marks as they close, then the unit's own references.
  EXPECT_EQ(john.references[0].reference, u"strongs+g.2316");
  EXPECT_EQ(SpanText(john, john.references[0].span), u"God");
  EXPECT_EQ(john.references[1].reference, u"bible.64.3.16");
  EXPECT_EQ(SpanText(john, john.references[1].span), u"For God so loved");

  std::u16string words;
  for (const TextSpan& word : john.words) words += SpanText(john, word) + u"|";
  EXPECT_EQ(words, u"For|God|so|loved|the|world|sic|x|Next|chapter|");
}

TEST(CorpusFile, FaultsNameTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"frobnicate\n", "line 1: unknown statement"},
      {"# c\n| text\n", "line 2: a statement without a keyword"},
      {"unit A.1 | text\n", "no article begun"},
      {"topic topics Love\n", "no article begun"},
      {"article A\n", "a name and a language tag"},
      {"datatype bible lines\n", "points or ranges"},
      {"book 2\n", "takes nothing"},
      {"article A en\nunit A.1 text without a bar\n", "line 2: \"unit\" takes"},
      {"article A en\nunit A.1 | <f title>open\n", "ends with an open mark"},
      {"article A en\nunit A.1 | <f title>x</r>\n", "closes nothing"},
      {"article A en\nunit A.1 | x</f>\n", "closes nothing"},
      {"article A en\nunit A.1 | <b>x\n", "unknown mark"},
      {"article A en\nunit A.1 | <f title\n", "without \">\""},
      {"article A en\nunit A.1 | a \\b\n", "stands only before"},
      {"article A en\nunit A.1 | \xC3\x28\n", "not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseCorpus(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const BuildError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(WordBreaks, WordsHoldALetterOrDigit) {
  const struct {
    std::u16string text;
    std::u16string language;
    std::u16string words;
  } cases[] = {
      {u"the LORD's house, 40 days...", u"en", u"the|LORD's|house|40|days|"},
      {u"Er führet mich", u"de", u"Er|führet|mich|"},
      {u" -- ", u"en", u""},
      {u"", u"en", u""},
      {u"\U00010380\U00010381 x", u"uga", u"\U00010380\U00010381|x|"},
  };
  for (const auto& c : cases) {
    std::u16string words;
    for (const TextSpan& word : vestamar::ixbuild::FindWords(c.text, c.language))
      words += c.text.substr(word.start, word.length) + u"|";
    EXPECT_EQ(words, c.words);
  }
}

}  // namespace
