// The text query parser: the postfix lists it builds for each precedence
// level and spelling, where keywords are keywords, escapes, counts, the
// languages of the characters, and its errors with their codes, messages,
// lines and columns.
#include "search/textquery/text_query_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "search/textquery/phrase_search.h"
#include "search/textquery/proximity_operators.h"
#include "search/textquery/search_context.h"
#include "search/textquery/search_operands.h"
#include "text/langtable/language.h"
#include "title_seam_doubles.h"

namespace KardoRes::testing {
namespace {

std::u16string queryUnits(const std::string& text) {
  std::u16string out;
  // Going through unsigned char keeps bytes above 127 from turning negative and ending up as units
  // near 0xFFFF.
  for (unsigned char c : text) out.push_back(c);
  return out;
}

// The list as "word ... OPERATOR[count]" in postfix order.
std::string describeParsed(const CObArray2& list) {
  std::string out;
  for (int32_t i = 0; i < list.GetSize(); ++i) {
    if (!out.empty()) out += ' ';
    const CObject* node = list.GetAt(i);
    if (const auto* word = dynamic_cast<const CSearchWord*>(node)) {
      out += narrow(word->GetPattern());
    } else if (const auto* key = dynamic_cast<const CSearchKey*>(node)) {
      out += "KEY:" + narrow(key->GetPattern());
    } else if (const auto* counted = dynamic_cast<const CSearchOperatorParam*>(node)) {
      // Tested ahead of the plain operator, because a counted operator is one too and would
      // otherwise lose its count. WITHINWORD and 3 are written together as WITHINWORD3.
      out += std::string(counted->GetKeyword()) + std::to_string(counted->GetCount());
    } else if (const auto* op = dynamic_cast<const CSearchOperator*>(node)) {
      out += op->GetKeyword();
      // The operand count is written only when it is not the usual 2, so a longer list joined by
      // one operator would show up as OR/3.
      if (op->GetOperandCount() != 2) out += "/" + std::to_string(op->GetOperandCount());
    } else {
      out += "?";
    }
  }
  return out;
}

class TextQueryParserTest : public ::testing::Test {
 protected:
  // Characters keep their languages only where the language is known.
  static void SetUpTestSuite() { CLanguage::LoadLanguages(); }
  static void TearDownTestSuite() { CLanguage::UnloadLanguages(); }

  // Holds copies of what the parser reports, since the parser itself ends with the call that fills
  // this.
  struct Parsed {
    int32_t code = 0;
    std::string list;
    std::string message;
    int32_t line = 0;
    int32_t column = 0;
  };

  // The nodes stay in the fixture's list after the call, so a test can look at them directly until
  // the next parse empties it.
  Parsed parse(const std::u16string& text) {
    TextQueryParseContext parser(&context, output);
    Parsed out;
    out.code = parser.Parse(text.c_str());
    out.list = describeParsed(output);
    out.message = parser.GetMessage();
    out.line = parser.GetLine();
    out.column = parser.GetErrorColumn();
    return out;
  }
  Parsed parse(const std::string& text) { return parse(queryUnits(text)); }

  CSearchContext context;
  CSearchStack output;
};

TEST_F(TextQueryParserTest, PostfixOrderFollowsPrecedenceAndLeftAssociation) {
  struct Case {
    const char* query;
    const char* list;
  };
  // In "a OR b AND c" the OR has to wait, because AND binds tighter: b and c are joined first and
  // the OR is written last. In the long row that runs from loosest to tightest, all five operators
  // wait until f has been read; in the opposite row each is complete before the next begins.
  const Case cases[] = {
      {"grace AND (faith OR hope)", "grace faith hope OR AND"},
      {"a OR b AND c", "a b c AND OR"},
      {"a AND b OR c", "a b AND c OR"},
      // Loosest to tightest, then tightest to loosest.
      {"a XOR b OR c WITHIN 3 d = e AND f", "a b c d e f AND ANDEQUALS WITHINWORD3 OR XOR"},
      {"a AND b = c WITHIN 3 d OR e XOR f", "a b AND c ANDEQUALS d WITHINWORD3 e OR f XOR"},
      // Every level associates to the left.
      {"a XOR b XOR c", "a b XOR c XOR"},
      {"a OR b OR c", "a b OR c OR"},
      {"a WITHIN 3 b WITHIN 3 c", "a b WITHINWORD3 c WITHINWORD3"},
      {"a AFTER 2 b BEFOREVERSE 4 c", "a b AFTERWORD2 c BEFOREVERSE4"},
      {"a = b != c", "a b ANDEQUALS c NOTEQUALS"},
      {"a ANDNOT b AND c", "a b ANDNOT c AND"},
      // Parentheses override and create no node.
      {"(a OR b) AND c", "a b OR c AND"},
      {"((a))", "a"},
      {"a AND (b XOR (c OR d))", "a b c d OR XOR AND"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.query);
    EXPECT_EQ(parsed.code, 0) << c.query;
    EXPECT_EQ(parsed.list, c.list) << c.query;
  }
}

TEST_F(TextQueryParserTest, KeywordsAreKeywordsOnlyWhereAnOperatorMayStand) {
  struct Case {
    const char* query;
    const char* list;
  };
  // What decides is the position. In "and and or" an operand is due first, so the first "and" is a
  // word; then an operator may stand, so the second is the keyword; after it "or" is a word again.
  // For the same reason "&b" is a word after an operator, while in "a &b" the sign is the
  // operator.
  const Case cases[] = {
      {"and and or", "and or AND"},
      {"ORANGE OR apple", "ORANGE apple OR"},
      {"WITHIN AND PHRASE", "WITHIN PHRASE AND"},
      // Operator characters inside or at the start of a word are the word's.
      {"a&b", "a&b"},
      {"|a^b=c", "|a^b=c"},
      {"a & &b", "a &b AND"},
      {"a!=b", "a!=b"},
      // After an operand they are operators, with or without spaces.
      {"a &b", "a b AND"},
      {"a & b", "a b AND"},
      {"a &! b", "a b ANDNOT"},
      {"a | b", "a b OR"},
      {"a ^ b", "a b XOR"},
      {"a = b", "a b ANDEQUALS"},
      {"a != b", "a b NOTEQUALS"},
      // A word-bounded spelling followed by a non-letter.
      {"a AND(b)", "a b AND"},
      {"a WITHIN5 b", "a b WITHINWORD5"},
      {"a WITHIN 5b", "a b WITHINWORD5"},
      {"  a  ", "a"},
      {"\ta\t", "a"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.query);
    EXPECT_EQ(parsed.code, 0) << c.query;
    EXPECT_EQ(parsed.list, c.list) << c.query;
  }
}

TEST_F(TextQueryParserTest, EverySpellingInMixedCase) {
  struct Case {
    const char* spelling;
    const char* keyword;
  };
  // The letter after WITHIN, BEFORE or AFTER chooses the unit: W, or nothing at all, means words
  // and V means verses, and any length up to the full WORD or VERSE is taken. Whatever the
  // spelling, the node reports the full keyword, so "ww 2" and "within 2" both give WITHINWORD2.
  const Case cases[] = {
      {"aNd", "AND"},           {"AnDnOt", "ANDNOT"},       {"oR", "OR"},
      {"xOr", "XOR"},           {"AnDeQuAlS", "ANDEQUALS"}, {"NoTeQuAlS", "NOTEQUALS"},
      {"&", "AND"},             {"&!", "ANDNOT"},           {"|", "OR"},
      {"^", "XOR"},             {"=", "ANDEQUALS"},         {"!=", "NOTEQUALS"},
      {"within 2", "WITHINWORD2"},     {"WithinW 2", "WITHINWORD2"},    {"withinwo 2", "WITHINWORD2"},
      {"withinwor 2", "WITHINWORD2"},  {"WITHINWORD 2", "WITHINWORD2"}, {"wW 2", "WITHINWORD2"},
      {"before 2", "BEFOREWORD2"},     {"beforew 2", "BEFOREWORD2"},    {"BeforeWo 2", "BEFOREWORD2"},
      {"beforewor 2", "BEFOREWORD2"},  {"beforeword 2", "BEFOREWORD2"}, {"bw 2", "BEFOREWORD2"},
      {"after 2", "AFTERWORD2"},       {"afterw 2", "AFTERWORD2"},      {"afterwo 2", "AFTERWORD2"},
      {"AfterWor 2", "AFTERWORD2"},    {"afterword 2", "AFTERWORD2"},   {"Aw 2", "AFTERWORD2"},
      {"withinv 2", "WITHINVERSE2"},   {"withinve 2", "WITHINVERSE2"},  {"WithinVer 2", "WITHINVERSE2"},
      {"withinvers 2", "WITHINVERSE2"}, {"withinverse 2", "WITHINVERSE2"}, {"wv 2", "WITHINVERSE2"},
      {"beforev 2", "BEFOREVERSE2"},   {"beforeve 2", "BEFOREVERSE2"},  {"beforever 2", "BEFOREVERSE2"},
      {"BeforeVers 2", "BEFOREVERSE2"}, {"beforeverse 2", "BEFOREVERSE2"}, {"bV 2", "BEFOREVERSE2"},
      {"afterv 2", "AFTERVERSE2"},     {"afterve 2", "AFTERVERSE2"},    {"afterver 2", "AFTERVERSE2"},
      {"aftervers 2", "AFTERVERSE2"},  {"AfterVerse 2", "AFTERVERSE2"}, {"av 2", "AFTERVERSE2"},
  };
  for (const Case& c : cases) {
    // Each spelling is put behind an operand, since at the start of a query it would be read as a
    // word.
    const std::string query = std::string("x ") + c.spelling + " y";
    const Parsed parsed = parse(query);
    EXPECT_EQ(parsed.code, 0) << query;
    EXPECT_EQ(parsed.list, std::string("x y ") + c.keyword) << query;
  }
}

TEST_F(TextQueryParserTest, ProximityCounts) {
  struct Case {
    const char* query;
    int32_t code;
    const char* list;
    int32_t column;
  };
  // Columns count from 1. In "x WITHIN 05 y" the keyword fills columns 3 to 8, so the 0 is at 10.
  // The ten digits of 2147483648 fill 10 to 19 and the space after them still belongs to the
  // count, which gives 20; with 23 digits it is 33. The largest count taken is 2147483647.
  const Case cases[] = {
      {"x AFTERWORD12 y", 0, "x y AFTERWORD12", 0},
      {"x WITHIN 1 y", 0, "x y WITHINWORD1", 0},
      {"x WITHIN\t12\ty", 0, "x y WITHINWORD12", 0},
      {"x WITHIN 2147483647 y", 0, "x y WITHINWORD2147483647", 0},
      // Past 32 bits the count is refused at the end of its production.
      {"x WITHIN 2147483648 y", kSearchCountNotPositive, "x", 20},
      {"x WITHIN 99999999999999999999999 y", kSearchCountNotPositive, "x", 33},
      // The first digit is 1 to 9.
      {"x WITHIN 05 y", kSearchSyntaxError, "x", 10},
      {"x WITHIN y", kSearchSyntaxError, "x", 10},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.query);
    EXPECT_EQ(parsed.code, c.code) << c.query;
    EXPECT_EQ(parsed.list, c.list) << c.query;
    // Rows that parse carry a 0 as column that is only a filler and is not compared.
    if (c.code != 0) {
      EXPECT_EQ(parsed.column, c.column) << c.query;
    }
  }
}

TEST_F(TextQueryParserTest, SyntaxErrorsNameTheirTokenLineAndColumn) {
  struct Case {
    // Held in 16-bit units because some rows contain characters that do not fit in one byte.
    std::u16string query;
    const char* message;
    int32_t line;
    int32_t column;
  };
  const Case cases[] = {
      {u"a b", "Unexpected 'b'", 1, 3},
      {u"(a OR b", "Unexpected Terminator", 1, 8},
      {u"a(b", "Unexpected Left Paren", 1, 2},
      {u"a AND", "Unexpected input", 1, 6},
      {u"", "Unexpected Terminator", 1, 1},
      {u"   ", "Unexpected Terminator", 1, 4},
      {u"x \\& y", "Unexpected input", 1, 3},
      {u"a ORANGE", "Unexpected 'O'", 1, 3},
      {u"a ANDx b", "Unexpected 'A'", 1, 3},
      {u"PHRASE( x)", "Unexpected ' '", 1, 8},
      {u"PHRASE(x", "Unexpected Terminator", 1, 9},
      {u"PHRASE(a(b)", "Unexpected Left Paren", 1, 9},
      {u"( a)", "Unexpected ' '", 1, 2},
      {u"a)", "Unexpected Right Paren", 1, 2},
      {u"a OR )", "Unexpected Right Paren", 1, 6},
      {u"a \u03b1", "Unexpected Off Page Char", 1, 3},
      {u"a !b", "Unexpected '!'", 1, 3},
      {u"a \x7f", "Unexpected input", 1, 3},
      {u"a \x05", "Unexpected input", 1, 3},
      // A tab moves to the next stop of 8.
      {u"a\tb", "Unexpected 'b'", 1, 9},
      {u"\t\tb c", "Unexpected 'c'", 1, 19},
      // A line feed starts a new line; carriage return and form feed move
      // nothing (all three are refused).
      {u"a\nb", "Unexpected input", 2, 0},
      {u"a\rb", "Unexpected input", 1, 1},
      {u"ab\fc", "Unexpected input", 1, 2},
  };
  for (const Case& c : cases) {
    // Only for the failure message: units are cut to one byte, so a Greek letter is not shown as
    // itself.
    const std::string shown(c.query.begin(), c.query.end());
    const Parsed parsed = parse(c.query);
    EXPECT_EQ(parsed.code, kSearchSyntaxError) << shown;
    EXPECT_EQ(parsed.message, c.message) << shown;
    EXPECT_EQ(parsed.line, c.line) << shown;
    EXPECT_EQ(parsed.column, c.column) << shown;
  }
}

TEST_F(TextQueryParserTest, ParseTextQueryStoresTheErrorColumnOnlyOnFailure) {
  // A value that none of these parses would store, so an unwanted write on success is noticed.
  int32_t column = 77;
  EXPECT_EQ(ParseTextQuery(u"a AND b", &context, output, &column), 0);
  EXPECT_EQ(column, 77);
  EXPECT_EQ(output.GetSize(), 3);
  EXPECT_EQ(ParseTextQuery(u"", &context, output, &column), kSearchSyntaxError);
  EXPECT_EQ(column, 1);
  // A null text is answered like an empty one, and the column pointer may be null when the caller
  // does not need it.
  EXPECT_EQ(ParseTextQuery(nullptr, &context, output, nullptr), kSearchSyntaxError);
}

TEST_F(TextQueryParserTest, NodesCompletedBeforeAnErrorStay) {
  // The AND is complete before the stray word; the pending OR is not.
  const Parsed parsed = parse("a AND c b");
  EXPECT_EQ(parsed.code, kSearchSyntaxError);
  EXPECT_EQ(parsed.list, "a c AND");
  // The OR still lacks its right side when the text ends, so its left word alone has been stored.
  EXPECT_EQ(parse("a OR").list, "a");
  // A new parse empties the list first.
  EXPECT_EQ(parse("z").list, "z");
}

TEST_F(TextQueryParserTest, EscapesStandForTheirSecondCharacter) {
  struct Case {
    const char* query;
    const char* list;
  };
  // The backslashes are doubled for C++, so "a\\(b" is the query a\(b. In the KEY row the escaped
  // parenthesis does not close the cast, and the text runs on to the second one. White space is
  // allowed inside a cast, and a tab in it is stored as a space.
  const Case cases[] = {
      {"a\\(b", "a(b"},
      {"\\)x", ")x"},
      {"a\\&b", "a&b"},
      {"x\\|y", "x|y"},
      {"x\\^y", "x^y"},
      {"x\\>y\\<z", "x>y<z"},
      {"x\\+y\\-z", "x+y-z"},
      // A backslash before any other character is itself a character.
      {"a\\b", "a\\b"},
      // Escapes are never operators.
      {"KEY(a\\)b)", "KEY:a)b"},
      {"TOPIC(a b)", "KEY:a b"},
      {"top(a\tb)", "KEY:a b"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.query);
    EXPECT_EQ(parsed.code, 0) << c.query;
    EXPECT_EQ(parsed.list, c.list) << c.query;
  }
}

TEST_F(TextQueryParserTest, TypeCastsMakeTheirOperands) {
  SimpleStrings strings;
  // A phrase needs these string operations to find its words; with none set on the context it is
  // refused, as the test after this one shows.
  context.SetStrings(&strings);
  EXPECT_EQ(parse("KEY(grace)").list, "KEY:grace");
  EXPECT_EQ(parse("TOP(grace)").list, "KEY:grace");
  EXPECT_EQ(parse("Topic(grace) OR x").list, "KEY:grace x OR");
  // A phrase is an operator with no operands until it is prepared.
  for (const char* query : {"PHRASE(in the beginning)", "ph(in the beginning)"}) {
    const Parsed parsed = parse(query);
    ASSERT_EQ(parsed.code, 0) << query;
    ASSERT_EQ(output.GetSize(), 1);
    const auto* phrase = dynamic_cast<const CSearchPhrase*>(output.GetAt(0));
    ASSERT_NE(phrase, nullptr) << query;
    // The phrase is kept as text at this point, so the list holds one node and no separate words.
    EXPECT_EQ(phrase->GetOperandCount(), 0);
    EXPECT_EQ(narrow(phrase->GetPhrase()), "in the beginning");
  }
  // The cross-reference operand refuses every text.
  for (const char* query : {"FL(x)", "FILTER(x)", "filter(gen,1)"}) {
    // The refusal codes of the operands lie below kSearchSyntaxError, so this tells a refused text
    // from one with bad syntax.
    EXPECT_LT(parse(query).code, kSearchSyntaxError) << query;
  }
}

TEST_F(TextQueryParserTest, RefusedOperandsStopAtTheEndOfTheirProduction) {
  // The landed string operations find no word in a phrase.
  Parsed parsed = parse("x OR PHRASE(a b) AND y");
  EXPECT_EQ(parsed.code, kPhraseWithoutWord);
  // The phrase is checked when its closing parenthesis has been read, and that stands at column
  // 16. The OR was still waiting for its right side, so x is alone in the list.
  EXPECT_EQ(parsed.column, 16);
  EXPECT_EQ(parsed.list, "x");
  parsed = parse("*  AND b");
  EXPECT_EQ(parsed.code, kWordStarAlone);
  // The star is at column 1; the two spaces after it belong to the word, so the word ends, and is
  // refused, at column 3.
  EXPECT_EQ(parsed.column, 3);
  EXPECT_EQ(parsed.list, "");
  parsed = parse("FL(x)");
  EXPECT_EQ(parsed.column, 5);
}

TEST_F(TextQueryParserTest, LanguageMarkersSetTheLanguageOfTheCharacters) {
  // A marker 1 takes the next unit as its language, here 1036, and 2 ends the run. Neither the
  // markers nor the language number become part of the word.
  const char16_t french[] = {0x0001, 1036, u'b', u'c', 0x0002, u' ', u'O', u'R', u' ', u'd', 0};
  ASSERT_EQ(parse(french).code, 0);
  ASSERT_EQ(output.GetSize(), 3);
  const auto* first = dynamic_cast<const CSearchWord*>(output.GetAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPattern().GetLangId(), 1036);
  const auto* second = dynamic_cast<const CSearchWord*>(output.GetAt(1));
  ASSERT_NE(second, nullptr);
  // After the closing marker the language falls back to the one the text started with.
  EXPECT_EQ(second->GetPattern().GetLangId(), 1033);

  // Markers are no characters: a keyword may be split by one.
  const char16_t split[] = {u'a', u' ', u'A', 0x0001, 1036, u'N', 0x0002, u'D', u' ', u'b', 0};
  EXPECT_EQ(parse(split).list, "a b AND");

  // A pop below the first entry is ignored; a push marker at the very end
  // reads no language past the terminator.
  const char16_t pops[] = {0x0002, 0x0002, u'a', 0x0002, 0};
  EXPECT_EQ(parse(pops).code, 0);
  // The marker is followed by the terminator instead of a language, so reading on for a language
  // would leave the text.
  const char16_t trailingPush[] = {u'a', 0x0001, 0};
  EXPECT_EQ(parse(trailingPush).code, 0);
  EXPECT_EQ(parse(trailingPush).list, "a");
  const char16_t onlyPush[] = {0x0001, 0};
  EXPECT_EQ(parse(onlyPush).message, "Unexpected Terminator");
}

TEST_F(TextQueryParserTest, DeepNestingOverflowsTheParseStack) {
  const auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '(') + "a" + std::string(static_cast<size_t>(depth), ')');
  };
  // The deepest nesting that still fits: 3099 open parentheses with the word inside them.
  Parsed parsed = parse(nested(3099));
  EXPECT_EQ(parsed.code, 0);
  EXPECT_EQ(parsed.list, "a");
  parsed = parse(nested(3100));
  EXPECT_EQ(parsed.code, kParserStackOverflow);
  EXPECT_EQ(parsed.message, "Parser stack overflow");
  // One parenthesis more and the stack is full at the last of them, in column 3100, before the
  // word in column 3101 is reached.
  EXPECT_EQ(parsed.column, 3100);
  // Pending operators take entries too.
  std::string chain = "a";
  // Each round wraps the whole query again, so 1600 parentheses are open at the deepest point.
  // That is far below the 3099 that fit on their own; the overflow comes from the words and
  // operators waiting beside them.
  for (int i = 0; i < 1600; ++i) chain = "a AND (" + chain + ")";
  EXPECT_EQ(parse(chain).code, kParserStackOverflow);
}

}  // namespace
}  // namespace KardoRes::testing
