// The token table and the lexer of the advanced query language.
#include "searchui/query/query_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using searchui::Lexeme;

TEST(QueryTokenName, FixedIdentifiersAndTheRest) {
  struct Case {
    int token;
    const char* name;
  };
  // 52 and 94 are the lowest and highest numbers named here, and 51 and 95 just outside them get
  // the fallback name. So do 0 and -3, on either side of the two negative tokens.
  const std::vector<Case> cases = {
      {52, "text"},
      {53, "openParen"},
      {79, "operator"},
      {89, "doubleQuoteString"},
      {94, "namedOperatorEnd"},
      {-1, "eof"},
      {-2, "%error"},
      {51, "SSLexTokenNotFound"},
      {95, "SSLexTokenNotFound"},
      {0, "SSLexTokenNotFound"},
      {-3, "SSLexTokenNotFound"},
  };
  for (const Case& c : cases) {
    // Compares the characters, not the pointers.
    EXPECT_STREQ(searchui::AdvancedQueryParserLexClass::TokenName(c.token), c.name) << c.token;
  }
}

// "name text@offset" per token, eof left out.
std::string Tokens(const std::string& text) {
  // "love AND world" becomes "text|love@0 and|AND@5 text|world@9". A lexeme's text may itself hold
  // spaces, as quoted strings do.
  std::string out;
  for (const Lexeme& lexeme : searchui::LexQueryText(text)) {
    // Empty input therefore gives an empty string. An error token is not skipped and would show up
    // as "%error".
    if (lexeme.token == searchui::kTokenEof) break;
    if (!out.empty()) out += ' ';
    out += searchui::QueryTokenName(lexeme.token);
    out += '|' + lexeme.text + '@' + std::to_string(lexeme.offset);
  }
  return out;
}

// Offsets count bytes of the source: the Greek word has five letters of two bytes each, so the
// parenthesis after it and a space is at 11. Keywords match in any letter case and keep the
// spelling that was typed.
TEST(QueryLexer, TokenisesTheLanguageForms) {
  struct Case {
    // The same characters can lex differently by their surroundings. "3-7" before a unit is a
    // numberRange but "3-7a" is one text; "in" between two quoted strings is an operator but after
    // OR it is plain text.
    const char* input;
    // Inside quotes, a backslash before a quote or another backslash is dropped, while the one in
    // \x stays. The closing quote's offset still counts the dropped ones, which is why it is 17 in
    // that case.
    const char* tokens;
  };
  // References depend on what stands before them. "a 3 words 3:16" joins "words 3:16" into one
  // text, but after WITHIN the word is the distance's unit and stays apart. "my 1 John 3:16" keeps
  // "my" out of the reference, and "1 John AND 3:16" joins nothing across the keyword.
  const std::vector<Case> cases = {
      {"love AND world", "text|love@0 and|AND@5 text|world@9"},
      {"\"in the beginning\" NEAR God",
       "doubleQuote|\"@0 doubleQuoteString|in the beginning@1 doubleQuoteEnd|\"@17 near|NEAR@19 text|God@24"},
      {R"("say \"hi\" \\ \x")", R"(doubleQuote|"@0 doubleQuoteString|say "hi" \ \x@1 doubleQuoteEnd|"@17)"},
      {R"(/ab\/c\d/)", R"(slash|/@0 slashString|ab/c\d@1 slashEnd|/@8)"},
      {"a WITHIN 3-7 words b", "text|a@0 within|WITHIN@2 numberRange|3-7@9 text|words@13 text|b@19"},
      {"a near 5+ words b", "text|a@0 near|near@2 number|5@7 plus|+@8 text|words@10 text|b@16"},
      {"3-7a -5 x-ray", "text|3-7a@0 minus|-@5 number|5@6 text|x-ray@8"},
      {"\"bible\" in \"Gen 1:1\" OR in",
       "doubleQuote|\"@0 doubleQuoteString|bible@1 doubleQuoteEnd|\"@6 operator|in@8 doubleQuote|\"@11 "
       "doubleQuoteString|Gen 1:1@12 doubleQuoteEnd|\"@19 or|OR@21 text|in@24"},
      {"lemma:exact(\"x\")",
       "text|lemma@0 colon|:@5 text|exact@6 openParen|(@11 doubleQuote|\"@12 doubleQuoteString|x@13 "
       "doubleQuoteEnd|\"@14 closeParen|)@15"},
      {"hg<=x>y!=z==w !v",
       "text|hg@0 operator|<=@2 text|x@4 operator|>@5 text|y@6 operator|!=@7 text|z@9 "
       "operator|==@10 text|w@12 exclude|!@14 text|v@15"},
      {"love[a]; #a [gender] #2",
       "text|love@0 namedOperatorStart|[@4 namedOperator|a@5 namedOperatorEnd|]@6 "
       "semicolon|;@7 hash|#@9 text|a@10 namedOperatorStart|[@12 namedOperator|gender@13 "
       "namedOperatorEnd|]@19 hash|#@21 number|2@22"},
      {"lov* , +x", "text|lov*@0 comma|,@5 plus|+@7 text|x@8"},
      // Chapter and verse is one text, and so is a word with it: a reference
      // typed without quotes. A field prefix or a label keeps its word.
      {"John 3:16 NEAR 3:16-18", "text|John 3:16@0 near|NEAR@10 text|3:16-18@15"},
      // A book name of several words joins whole, a number in it too; a
      // run of words that names no book leaves only its last word to join.
      {"Gen  1:1 AND 1 John 3:16-4:2", "text|Gen  1:1@0 and|AND@9 text|1 John 3:16-4:2@13"},
      {"a near 2  kings 3:16 song OF solomon 2:1",
       "text|a@0 near|near@2 text|2  kings 3:16@7 text|song OF solomon 2:1@21"},
      {"love 1 3:16 7 John 3:16", "text|love@0 number|1@5 text|3:16@7 number|7@12 text|John 3:16@14"},
      {"my 1 John 3:16", "text|my@0 text|1 John 3:16@3"},
      {"1 John AND 3:16 John OR 3:16",
       "number|1@0 text|John@2 and|AND@7 text|3:16@11 text|John@16 or|OR@21 "
       "text|3:16@24"},
      // The longest run that names a book wins; a minus sign before it is a
      // token of its own, a label or a keyword is never part of it.
      {"of Song of Solomon 2:1 -1 John 3:16 #1 John 3:16 Song AND of Solomon 2:1",
       "text|of@0 text|Song of Solomon 2:1@3 minus|-@23 text|1 John 3:16@24 hash|#@36 number|1@37 "
       "text|John 3:16@39 text|Song@49 and|AND@54 text|of@58 text|Solomon 2:1@61"},
      // The unit after a distance stays the unit.
      {"a WITHIN 3 words 3:16", "text|a@0 within|WITHIN@2 number|3@9 text|words@11 text|3:16@17"},
      {"a near 2-4 Chars 3:16 b within 5+ para 1:1 c before 1 - 2 words 3:16",
       "text|a@0 near|near@2 numberRange|2-4@7 text|Chars@11 text|3:16@17 text|b@22 within|within@24 "
       "number|5@31 plus|+@32 text|para@34 text|1:1@39 text|c@43 before|before@45 number|1@52 minus|-@54 "
       "number|2@56 text|words@58 text|3:16@64"},
      {"a 3 words 3:16", "text|a@0 number|3@2 text|words 3:16@4"},
      {"#a 3:16 x:3:16a 3: 16 3:x",
       "hash|#@0 text|a@1 text|3:16@3 text|x@8 colon|:@9 text|3:16a@10 number|3@16 colon|:@17 number|16@19 "
       "number|3@22 colon|:@23 text|x@24"},
      {"ImPlies iff xor Not andNot FOLLOWEDBY precededby before after andequals notequals",
       "implies|ImPlies@0 iff|iff@8 xor|xor@12 not|Not@16 andnot|andNot@20 followedBy|FOLLOWEDBY@27 "
       "precededBy|precededby@38 before|before@49 after|after@56 andequals|andequals@62 notequals|notequals@72"},
      {"forall forany match filter required optional",
       "forAll|forall@0 forAny|forany@7 match|match@14 "
       "filter|filter@20 required|required@27 optional|optional@36"},
      {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 (x)",
       "text|\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82@0 openParen|(@11 text|x@12 closeParen|)@13"},
      {"\"\"", "doubleQuote|\"@0 doubleQuoteEnd|\"@1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.input), c.tokens) << c.input;
}

TEST(QueryLexer, EscapedStringsKeepTheirSourceSpan) {
  const std::vector<Lexeme> lexemes = searchui::LexQueryText(R"(x "a\"b")");
  // Text, opening quote, string content, closing quote and eof.
  ASSERT_EQ(lexemes.size(), 5u);
  const Lexeme& content = lexemes[2];
  EXPECT_EQ(content.text, "a\"b");
  EXPECT_EQ(content.offset, 3u);
  // Length measures the source, so the backslash counts: four bytes for a text of three.
  EXPECT_EQ(content.length, 4u);
  EXPECT_EQ(content.SourceOffsetOf(0), 3u);
  // Byte 1 of the text is the escaped quote. It maps to 5, the quote itself, and not to the
  // backslash at 4.
  EXPECT_EQ(content.SourceOffsetOf(1), 5u);
  EXPECT_EQ(content.SourceOffsetOf(2), 6u);
  // The content's offset plus its source length, 3 + 4.
  EXPECT_EQ(lexemes[3].offset, 7u);
}

TEST(QueryLexer, BadInputEndsInTheErrorToken) {
  struct Case {
    // A std::string, so the two inputs with control bytes can be given with an explicit length.
    std::string input;
    uint32_t errorOffset;
  };
  // Something left open is reported where it began: the unterminated string at its quote, "/open"
  // at its slash, "[name" at its bracket. A bad byte is reported at its own place, even inside a
  // string, and "[]" at the closing bracket, where a name was still due. The literal with \x01 is
  // split so that the b after it is not read as another hex digit.
  const std::vector<Case> cases = {
      {"a \"unterminated", 2},
      {"a \"ends in a backslash\\", 2},
      {"/open", 0},
      {std::string("a\x01"
                   "b",
                   3),
       1},
      {std::string("\"a\x7F\"", 4), 2},
      {"x [name", 2},
      {"x []", 3},
      {"x ] y", 2},
  };
  for (const Case& c : cases) {
    const std::vector<Lexeme> lexemes = searchui::LexQueryText(c.input);
    // back() below needs at least one lexeme.
    ASSERT_FALSE(lexemes.empty());
    // The list stops at the error with no eof behind it, unlike the list for good input.
    EXPECT_EQ(lexemes.back().token, searchui::kTokenError) << c.input;
    EXPECT_EQ(lexemes.back().offset, c.errorOffset) << c.input;
    // Nothing but eof after the error.
    searchui::AdvancedQueryParserLexClass lexer(c.input);
    // Runs up to and including the error token, which each of these inputs is expected to give.
    while (lexer.Next().token != searchui::kTokenError) {
    }
    // Asked twice, because eof has to repeat however often a caller goes on.
    EXPECT_EQ(lexer.Next().token, searchui::kTokenEof);
    EXPECT_EQ(lexer.Next().token, searchui::kTokenEof);
  }
}

}  // namespace
