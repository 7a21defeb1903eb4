// Phrases: parse codes, the phrase's expansion into words and PHRASEANDs
// (plain, per title language and per language kind), and the adjacency
// search with the two word gaps.
#include "search/textquery/phrase_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_operands.h"
#include "text/langtable/language.h"
#include "text_query_doubles.h"
#include "title_seam_doubles.h"

namespace KardoRes::testing {
namespace {

class PhraseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CLanguage::LoadLanguages(); }
  static void TearDownTestSuite() { CLanguage::UnloadLanguages(); }

  PhraseTest() {
    context.SetIndexes(&indexes);
    context.SetStrings(&strings);
  }

  // The list as words (pattern@language) and operators (keyword/count).
  static std::string listText(const CObArray2& list) {
    std::string out;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
      const auto* node = static_cast<const CSearchNode*>(list.GetAt(i));
      if (!out.empty()) out += " ";
      if (const auto* word = dynamic_cast<const CSearchWord*>(node)) {
        out += narrow(word->GetPattern()) + "@" + std::to_string(word->GetPattern().GetLangId());
      } else if (const auto* phrase = dynamic_cast<const CSearchPhrase*>(node)) {
        out += "PHRASE(" + narrow(phrase->GetPhrase()) + ")@" + std::to_string(phrase->GetPhrase().GetLangId()) + "/" +
               std::to_string(phrase->GetOperandCount());
      } else {
        const auto* op = static_cast<const CSearchOperator*>(node);
        out += (dynamic_cast<const CSearchOperatorPHRASEAND*>(op) != nullptr ? std::string("PHRASEAND")
                                                                              : std::string(op->GetKeyword())) +
               "/" + std::to_string(op->GetOperandCount());
      }
    }
    return out;
  }

  struct Prepared {
    int32_t result;
    std::string list;
  };

  Prepared prepare(const char16_t* text) {
    CSearchNodeArray list;
    auto* phrase = new CSearchPhrase(&context);
    EXPECT_EQ(phrase->Parse(text), 0);
    list.SetAtGrow(0, phrase);
    list.SetAtGrow(1, new CSearchOperatorAND(&context, 1));
    const int32_t result = phrase->Prepare(list, 0);
    return {result, listText(list)};
  }

  CSearchContext context;
  FakeIndexes indexes;
  SimpleStrings strings;
};

TEST_F(PhraseTest, ParseCodes) {
  const struct {
    const char16_t* text;
    int32_t expected;
  } cases[] = {
      {u"in the beginning", 0},
      {u"", kPhraseWithoutWord},
      {u"\u0001\u0407\u0002", kPhraseWithoutWord},
      {u"...", kPhraseWithoutWord},  // only characters left out of words
      {u"in \u0001\u0407dem\u0002", kPhraseLanguages},
  };
  for (const auto& c : cases) EXPECT_EQ(CSearchPhrase(&context).Parse(c.text), c.expected) << std::u16string(c.text).size();

  // The landed string classes find no word in any phrase.
  CSearchContext landed;
  EXPECT_EQ(CSearchPhrase(&landed).Parse(u"in the beginning"), kPhraseWithoutWord);
}

TEST_F(PhraseTest, SettingThePhraseKeepsItsComparisonText) {
  CSearchPhrase phrase(&context);
  ASSERT_EQ(phrase.Parse(u"It's Done"), 0);
  EXPECT_NE(phrase.GetFlags() & CSearchNode::kPhraseFlag, 0u);
  EXPECT_EQ(std::u16string(phrase.GetComparisonText().GetText().c_str()), u"it's done");
  ASSERT_EQ(phrase.Parse(u"well-done"), 0);
  EXPECT_EQ(phrase.GetFlags() & CSearchNode::kPhraseFlag, 0u);
  context.SetFlags(CSearchContext::kType3AsSpace);
  ASSERT_EQ(phrase.Parse(u"well--done"), 0);
  EXPECT_EQ(std::u16string(phrase.GetComparisonText().GetText().c_str()), u"well done");
  EXPECT_STREQ(phrase.GetKeyword(), "PHRASE");
  EXPECT_FALSE(phrase.IsClosePhrase());
  context.SetFlags(CSearchContext::kClosePhrase);
  EXPECT_TRUE(phrase.IsClosePhrase());
}

TEST_F(PhraseTest, ExpansionWithoutLanguages) {
  Prepared p = prepare(u"In the-Beginning.");
  EXPECT_EQ(p.result, 5);
  EXPECT_EQ(p.list, "beginning@1033 the@1033 in@1033 PHRASEAND/3 PHRASE(In the-Beginning.)@1033/1 AND/1");

  Prepared one = prepare(u"grace");
  EXPECT_EQ(one.result, 3);
  EXPECT_EQ(one.list, "grace@1033 PHRASEAND/1 PHRASE(grace)@1033/1 AND/1");
}

TEST_F(PhraseTest, ExpansionPerTitleLanguage) {
  indexes.languages = {1033, 1031, 1036};
  strings.blankLanguages = {1036};  // the phrase normalizes to nothing there
  context.SetFlags(CSearchContext::kExpandByTitleLanguages);
  Prepared p = prepare(u"in the");
  EXPECT_EQ(p.result, 9);
  EXPECT_EQ(p.list,
            "the@1033 in@1033 PHRASEAND/2 PHRASE(in the)@1033/1 "
            "the@1031 in@1031 PHRASEAND/2 PHRASE(in the)@1031/1 OR/2 AND/1");
}

TEST_F(PhraseTest, ExpansionPerKindDropsALanguageWithoutWords) {
  indexes.languages = {1033, 1031, 1036};
  strings.kinds = {{1033, 1}, {1031, 1}, {1036, 2}};
  strings.blankLanguages = {1031};
  context.SetFlags(CSearchContext::kExpandByKind);
  Prepared p = prepare(u"in the");
  EXPECT_EQ(p.result, 4);
  EXPECT_EQ(p.list, "the@1033 in@1033 PHRASEAND/2 PHRASE(in the)@1033/1 AND/1");

  // No language of the phrase's kind: the expansion without languages.
  indexes.languages = {1036};
  Prepared plain = prepare(u"in the");
  EXPECT_EQ(plain.result, 4);
  EXPECT_EQ(plain.list, "the@1033 in@1033 PHRASEAND/2 PHRASE(in the)@1033/1 AND/1");

  // Every language left without words: the phrase stays, stepped over.
  indexes.languages = {1031};
  strings.kinds = {{1033, 1}, {1031, 1}};
  Prepared none = prepare(u"in the");
  EXPECT_EQ(none.result, kSearchStepOver);
  EXPECT_EQ(none.list, "PHRASE(in the)@1033/0 AND/1");
}

// A PHRASEAND over stream doubles: words[0] is the first word.
Evaluation phraseAnd(CSearchContext& context, const std::vector<WordHits>& words, const std::vector<VerseHits>& verses = {}) {
  QueryBuilder q(context);
  const size_t n = std::max(words.size(), verses.size());
  for (size_t i = n; i-- > 0;) {
    q.word("w", i < words.size() ? words[i] : WordHits{}, i < verses.size() ? verses[i] : VerseHits{});
  }
  q.add(new CSearchOperatorPHRASEAND(&context, static_cast<int32_t>(n)));
  return evaluateRoot(context, !words.empty(), !verses.empty());
}

TEST_F(PhraseTest, AdjacentWordsWithTheTwoGaps) {
  // a ends at 1; b starts 6 units later, c 4 units after b.
  const std::vector<WordHits> abc = {{{0, 0, 1}, {2, 0, 1}}, {{0, 7, 1}, {2, 5, 1}}, {{0, 12, 2}, {2, 10, 1}}};
  EXPECT_EQ(phraseAnd(context, abc).words, (WordHits{{0, 0, 14}, {2, 0, 11}}));
  context.SetFlags(CSearchContext::kClosePhrase);
  EXPECT_EQ(phraseAnd(context, abc).words, (WordHits{{2, 0, 11}}));

  // The words must come in their order.
  context.SetFlags(0);
  EXPECT_EQ(phraseAnd(context, {{{0, 7, 1}}, {{0, 0, 1}}}).words, WordHits{});
  // A repeated word needs two hits, the second after the first.
  const WordHits a = {{0, 0, 1}, {0, 2, 1}, {0, 20, 1}};
  EXPECT_EQ(phraseAnd(context, {a, a}).words, (WordHits{{0, 0, 3}}));
  // The nearest first word before the second is the one taken.
  EXPECT_EQ(phraseAnd(context, {{{0, 0, 1}, {0, 30, 2}}, {{0, 34, 3}}}).words, (WordHits{{0, 30, 7}}));
  // Words in different articles do not make a phrase.
  EXPECT_EQ(phraseAnd(context, {{{0, 0, 1}, {3, 0, 1}}, {{1, 2, 1}, {3, 2, 1}}}).words, (WordHits{{3, 0, 3}}));
}

TEST_F(PhraseTest, VersePhrasesCarryTheFirstWordsVerse) {
  Evaluation e = phraseAnd(context, {}, {{verseHit(0, 10, 3, 7)}, {verseHit(0, 15, 2, 8)}});
  EXPECT_EQ(e.verses, (VerseHits{verseHit(0, 10, 7, 7)}));
}

// From the parsed phrase to its hits, through preparation and the word
// operands' look-ups.
TEST_F(PhraseTest, APreparedPhraseGivesItsPhraseAndsHits) {
  indexes.words["in"] = {{0, 0, 2}, {4, 30, 2}};
  indexes.words["the"] = {{0, 3, 3}, {4, 0, 3}};
  indexes.words["beginning"] = {{0, 7, 9}, {4, 40, 9}};
  QueryBuilder q(context);
  auto* phrase = new CSearchPhrase(&context);
  ASSERT_EQ(phrase->Parse(u"In the beginning"), 0);
  q.add(phrase).add(new CSearchOperatorAND(&context, 1));
  CSearchNode* failing = nullptr;
  ASSERT_EQ(PrepareQuery(q.list(), failing), 0);
  Evaluation e = evaluateRoot(context, true, false);
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.words, (WordHits{{0, 0, 16}}));

  QueryBuilder single(context);
  auto* word = new CSearchPhrase(&context);
  ASSERT_EQ(word->Parse(u"the"), 0);
  single.add(word);
  ASSERT_EQ(PrepareQuery(single.list(), failing), 0);
  EXPECT_EQ(evaluateRoot(context, true, false).words, (WordHits{{0, 3, 3}, {4, 0, 3}}));
}

}  // namespace
}  // namespace KardoRes::testing
