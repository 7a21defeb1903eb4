// Translation of hand-written parse trees into query elements, each result
// also read by the engine's query reader.
#include "searchui/query/query_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "query_translation_fixture.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/advanced_query_text.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace {

using vestamar::test::AliasDataTypes;
using vestamar::test::EngineArticles;
using vestamar::test::EngineReading;
using vestamar::test::TranslateTree;

// The members point at string literals, so a table whose rows are put together at run time needs a
// struct of its own.
struct TreeCase {
  const char* name;
  const char* tree;
  const char* query;
  // False where the engine is known to refuse the translation.
  bool engineReads = true;
};

// Checks each row twice: the translation must equal the expected text, and the engine must accept
// that same text, so an expectation that is written down wrongly in both places still has to be a
// query the engine reads. Each row gets a new data type manager, so nothing recorded for one
// carries over.
void ExpectTranslations(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    AliasDataTypes dataTypes;
    const std::string query = TranslateTree(c.tree, dataTypes);
    EXPECT_EQ(query, c.query);
    if (c.engineReads) {
      EXPECT_EQ(EngineReading(query), "");
    }
  }
}

// Functions apply in order and a later one overrides only the attributes it sets. EXACT gives
// similar no, case yes, marks yes; Stem then turns similar to yes and nocase turns case to no,
// leaving similar yes, case no, marks yes. For a list the member's own functions come first, then
// the nearer list's, then the outer one's. A list takes one id and its members none, so
// constraints can point at the list only as a whole.
TEST(QueryTranslation, TermsAndLabels) {
  // Comparisons and references are paired by position and end up as parallel lists: ">=" with Gen
  // 1:1 and "in" with John 3:16 give match "greater-equal default" and the two references in the
  // same order. A pair whose reference does not parse is dropped from both lists, so they stay in
  // step. An unknown data type leaves a term with match "any" and no text.
  ExpectTranslations({
      {"one word", "<query><term>love</term></query>", R"(<query type="vestamar"><term id="auto1">love</term></query>)"},
      {"excluded, labelled", R"(<query><and><term>a</term><term exclude="yes" label="x">love</term></and></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><not-term id="idx">love</not-term></and></query>)"},
      {"two fields",
       R"(<query><term fields="2" field1="title" field2="jesus">love</term></query>)",
       R"(<query type="vestamar"><aliases><alias name="alias1">title</alias><alias name="alias2">jesus</alias></aliases>)"
       R"(<term id="auto1">love</term><constraints><field term="auto1" name="alias1 alias2"/></constraints></query>)"},
      {"functions in any case, the later wins",
       R"(<query><term funcs="3" func1="EXACT" func2="Stem" func3="nocase">love</term></query>)",
       R"(<query type="vestamar"><term id="auto1" similar="yes" case="no" marks="yes">love</term></query>)"},
      {"topic and marks", R"(<query><term funcs="2" func1="topic" func2="NoMarks">Light</term></query>)",
       R"(<query type="vestamar"><term id="auto1" type="topic" marks="no">Light</term></query>)"},
      {"a list labels itself, not its members",
       R"(<query><or><terms><term fields="1" field1="title">a</term><term>b</term></terms>)"
       R"(<term>c</term></or></query>)",
       R"(<query type="vestamar"><or><terms id="auto1"><term>a</term><term>b</term></terms>)"
       R"(<term id="auto2">c</term></or></query>)"},
      // exact(a, nocase(b), !c): the list's functions act on every member,
      // after the member's own, as if written around each.
      {"a list's functions reach every member",
       R"(<query><terms funcs="1" func1="Exact"><term>a</term><term funcs="2" func1="nocase" func2="nostem">b</term>)"
       R"(<term exclude="yes">c</term></terms></query>)",
       R"(<query type="vestamar"><terms id="auto1"><term similar="no" case="yes" marks="yes">a</term>)"
       R"(<term case="yes" similar="no" marks="yes">b</term>)"
       R"(<not-term similar="no" case="yes" marks="yes">c</not-term></terms></query>)"},
      {"nested lists, the nearer list first",
       R"(<query><terms funcs="1" func1="stem"><terms funcs="2" func1="nostem" func2="case"><term>a</term></terms>)"
       R"(<term>b</term></terms></query>)",
       R"(<query type="vestamar"><terms id="auto1"><terms><term similar="yes" case="yes">a</term></terms>)"
       R"(<term similar="yes">b</term></terms></query>)"},
      {"ref around a list", R"(<query><terms funcs="1" func1="ref"><term>hg</term><term>love</term></terms></query>)",
       R"(<query type="vestamar"><terms id="auto1"><term match="any">strongs+h</term><term match="any"/></terms>)"
       R"(</query>)"},
      {"comparison partly parsed",
       R"(<query><term ops="2" op1="=" ref1="Gen 1:1" op2="&lt;" ref2="no such verse" refs="2">Bible</term></query>)",
       R"(<query type="vestamar"><term id="auto1" type="reference" match="equal">bible.1.1.1</term></query>)"},
      {"two comparisons by data type name",
       R"(<query><term ops="2" op1="&gt;=" ref1="Gen 1:1" op2="in" ref2="John 3:16" refs="2">bible</term></query>)",
       R"(<query type="vestamar"><term id="auto1" type="reference" match="greater-equal default">)"
       R"(bible.1.1.1 bible.43.3.16</term></query>)"},
      {"ref function alone", R"(<query><term funcs="1" func1="Ref">hg</term></query>)",
       R"(<query type="vestamar"><term id="auto1" match="any">strongs+h</term></query>)"},
      {"unknown data type", R"(<query><term ops="1" op1="=" ref1="x" refs="1">nothing</term></query>)",
       R"(<query type="vestamar"><term id="auto1" match="any"/></query>)"},
      {"language kept", R"(<query><term xml:lang="he">a<span xml:lang="el">b</span></term></query>)",
       R"(<query type="vestamar"><term id="auto1" xml:lang="he">a<span xml:lang="el">b</span></term></query>)"},
  });
}

TEST(QueryTranslation, LabelReferencesResolve) {
  // A number counts unlabelled terms only. In the first row a, c and d are the unlabelled ones, so
  // 3 is d, auto3, although d is the fourth term written. In the second row a term carries the
  // label 3 itself, and labels are looked for before numbers, so 3 is id3 and d can no longer be
  // reached by its number.
  ExpectTranslations({
      {"number names the third unlabelled term",
       R"(<query><natural><term>a</term><term label="b">b</term><term>c</term><term>d</term></natural>)"
       R"(<near><term isLabel="yes">b</term><term isLabel="yes">3</term></near></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="idb">b</term><term id="auto2">c</term>)"
       R"(<term id="auto3">d</term></and><constraints><within terms="idb auto3" max="48"/></constraints></query>)"},
      {"a user label 3 wins over the third term",
       R"(<query><natural><term>a</term><term>b</term><term label="3">c</term><term>d</term></natural>)"
       R"(<near><term isLabel="yes">1</term><term isLabel="yes">3</term></near></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term><term id="id3">c</term>)"
       R"(<term id="auto3">d</term></and><constraints><within terms="auto1 id3" max="48"/></constraints></query>)"},
  });
}

TEST(QueryTranslation, SharedServices) {
  struct Number {
    const char* text;
    int64_t value;
  };
  // Reads an optional sign and the digits after it, and stops at the first other character: 12ab
  // is 12, and text that does not start with a number is 0. Values out of range are clamped to the
  // limits of a signed 32-bit integer instead of wrapping, even though the result is held in 64
  // bits.
  for (const Number& n : {Number{"200", 200}, Number{"-5", -5}, Number{"12ab", 12}, Number{"", 0}, Number{"-", 0},
                          Number{"x1", 0}, Number{"99999999999999999999", 2147483647},
                          Number{"-99999999999999999999", -2147483648LL}}) {
    EXPECT_EQ(searchui::TextToNumber(n.text), n.value) << n.text;
  }
  EXPECT_EQ(searchui::NumberText(-5), "-5");
  struct Words {
    const char* written;
    const char* unit;
  };
  // Case is ignored and plurals and short forms are mapped to the engine's unit. A word that is no
  // known unit comes back exactly as written, capital letter included, so Verses is not lowered.
  for (const Words& w : {Words{"Words", "word"}, Words{"WORDS", "word"}, Words{"para", "paragraph"},
                         Words{"chars", "character"}, Words{"Sent", "sentence"}, Words{"clauses", "clause"},
                         Words{"Verses", "Verses"}}) {
    EXPECT_EQ(searchui::NormaliseUnit(w.written), w.unit) << w.written;
  }
  // Symbols become the engine's words, and anything that is no known comparison passes through
  // unchanged, like the units above.
  EXPECT_EQ(searchui::NormaliseComparison("!="), "not-equal");
  EXPECT_EQ(searchui::NormaliseComparison("gender"), "gender");
}

// A label may hold the character that delimits the attribute it ends up in. The reference must
// still find its term by the raw label, and the quote must be escaped both in the term's id and in
// the list of ids the constraint names, or the two would no longer agree.
TEST(QueryTranslation, LabelWithDoubleQuoteResolves) {
  AliasDataTypes dataTypes;
  EXPECT_EQ(TranslateTree(R"(<query><natural><term label='a"b'>x</term><term>y</term></natural>)"
                          R"(<near><term isLabel="yes">a"b</term><term isLabel="yes">1</term></near></query>)",
                          dataTypes),
            R"(<query type="vestamar"><and><term id="ida&quot;b">x</term><term id="auto1">y</term></and>)"
            R"(<constraints><within terms="ida&quot;b auto1" max="48"/></constraints></query>)");
}

// A proximity operator in the main expression is split in two: its operands go into the term tree
// as an and, and the relation becomes a within among the constraints, tied to them by id. In a
// chain of before, the outer relation starts from the last term of the inner one, so a, b, c give
// auto1 auto2 and auto2 auto3. An and-equals hands on its first term instead, because the second
// exists only inside the for-any.
TEST(QueryTranslation, MainExpression) {
  // Followed-by and preceded-by count the words in between, while within counts positions, so one
  // is added: no distance gives max 1, the next word; max 3 gives 4, and min 5 gives 6. Near and
  // within keep their numbers as written, and a near without any gets 48. In the natural list ids
  // are given in the order of writing, z, y, x, before the terms are sorted into required, plain
  // and excluded; that is why auto3 comes first and auto1 last.
  ExpectTranslations({
      {"or", "<query><or><term>a</term><term>b</term></or></query>",
       R"(<query type="vestamar"><or><term id="auto1">a</term><term id="auto2">b</term></or></query>)"},
      {"before chain",
       "<query><before><before><term>a</term><term>b</term></before><term>c</term></before></query>",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term><term id="auto3">c</term></and>)"
       R"(<constraints><and><within terms="auto1 auto2" type="before"/><within terms="auto2 auto3" type="before"/>)"
       R"(</and></constraints></query>)"},
      {"followed-by", "<query><followed-by><term>a</term><term>b</term></followed-by></query>",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and>)"
       R"(<constraints><within terms="auto1 auto2" type="before" unit="word" max="1"/></constraints></query>)"},
      {"followed-by three words",
       R"(<query><followed-by max="3" unit="words"><term>a</term><term>b</term></followed-by></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and>)"
       R"(<constraints><within terms="auto1 auto2" type="before" unit="word" max="4"/></constraints></query>)"},
      {"preceded-by from five", R"(<query><preceded-by min="5"><term>a</term><term>b</term></preceded-by></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and>)"
       R"(<constraints><within terms="auto1 auto2" type="after" min="6" unit="word"/></constraints></query>)"},
      {"near", "<query><near><term>a</term><terms><term>b</term><term>c</term></terms></near></query>",
       R"(<query type="vestamar"><and><term id="auto1">a</term><terms id="auto2"><term>b</term><term>c</term></terms>)"
       R"(</and><constraints><within terms="auto1 auto2" max="48"/></constraints></query>)"},
      {"near with a distance", R"(<query><near max="5" unit="Para"><term>a</term><term>b</term></near></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and>)"
       R"(<constraints><within terms="auto1 auto2" unit="paragraph" max="5"/></constraints></query>)"},
      {"within a range of verses",
       R"(<query><within min="2" max="5" unit="verses"><term>a</term><term>b</term></within></query>)",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term></and>)"
       R"(<constraints><within terms="auto1 auto2" unit="verses" min="2" max="5"/></constraints></query>)"},
      {"and-equals", R"(<query><and-equals><term>x</term><term fields="1" field1="title">y</term></and-equals></query>)",
       R"(<query type="vestamar"><aliases><alias name="alias1">title</alias></aliases><term id="auto1">x</term>)"
       R"(<constraints><for-any depends="auto1"><term id="auto2">y</term><and><field term="auto2" name="alias1"/>)"
       R"(<within max="0" terms="auto1 auto2"/></and></for-any></constraints></query>)"},
      {"not-equals", "<query><not-equals><term>x</term><term>y</term></not-equals></query>",
       R"(<query type="vestamar"><term id="auto1">x</term><constraints><for-all><term id="auto2">y</term>)"
       R"(<not><within max="0" terms="auto1 auto2"/></not></for-all></constraints></query>)"},
      {"and-equals gives only its first label to a proximity",
       "<query><near><and-equals><term>x</term><term>y</term></and-equals><term>z</term></near></query>",
       R"(<query type="vestamar"><and><term id="auto1">x</term><term id="auto3">z</term></and><constraints><and>)"
       R"(<for-any depends="auto1"><term id="auto2">y</term><within max="0" terms="auto1 auto2"/></for-any>)"
       R"(<within terms="auto1 auto3" max="48"/></and></constraints></query>)"},
      {"natural ordering",
       R"(<query><natural><term minus="yes">z</term><term>y</term><term plus="yes">x</term></natural></query>)",
       R"(<query type="vestamar"><and-not><and><term id="auto3">x</term><term id="auto2">y</term></and>)"
       R"(<term id="auto1">z</term></and-not></query>)"},
  });
}

TEST(QueryTranslation, ConstraintExpression) {
  // All three terms are labelled and so take no numbers. A term that a constraint brings along
  // itself therefore starts at auto1, as in the match row.
  const std::string terms =
      R"(<natural><term label="a">a</term><term label="b">b</term><term label="c">c</term></natural>)";
  const std::string termTree =
      R"(<and><term id="ida">a</term><term id="idb">b</term><term id="idc">c</term></and>)";
  const auto tree = [&terms](const std::string& constraint) { return "<query>" + terms + constraint + "</query>"; };
  // Wraps the part a row is about in the unchanging term tree. Rows that need aliases in front, or
  // no constraints element at all, write their query out in full.
  const auto query = [&termTree](const std::string& constraints) {
    return R"(<query type="vestamar">)" + termTree + "<constraints>" + constraints + "</constraints></query>";
  };
  // Rows are composed from the pieces above, so they must own their strings; TreeCase holds only
  // pointers. The loop at the end therefore repeats the two checks of ExpectTranslations.
  struct Case {
    const char* name;
    std::string tree;
    std::string query;
  };
  // Logic the constraints lack is spelled out with or and not. "A implies B" becomes "not A, or
  // B". Optional with two bodies says the same under a for-all: for each w, either the first body
  // fails or the second holds; when a body yields no constraint, the whole optional is dropped and
  // not half of it kept. Filter turns both its term and its body into negations. A label given by
  // a quantifier's own term, here w, can be referred to inside its body.
  const std::vector<Case> cases = {
      {"near ignores its distance",
       tree(R"(<near max="5" unit="words"><term isLabel="yes">a</term><term isLabel="yes">b</term></near>)"),
       query(R"(<within terms="ida idb" max="48"/>)")},
      {"followed-by", tree(R"(<followed-by><term isLabel="yes">a</term><term isLabel="yes">b</term></followed-by>)"),
       query(R"(<within terms="ida idb" type="before" unit="word" max="1"/>)")},
      {"agree", tree(R"(<agree op1="="><term isLabel="yes">a</term><term isLabel="yes">b</term></agree>)"),
       query(R"(<agree terms="ida idb" type="equal"/>)")},
      {"not over proximity",
       tree(R"(<not><before><term isLabel="yes">a</term><term isLabel="yes">b</term></before></not>)"),
       query(R"(<not><within terms="ida idb" type="before"/></not>)")},
      {"implies",
       tree(R"(<implies><near><term isLabel="yes">a</term><term isLabel="yes">b</term></near>)"
            R"(<after><term isLabel="yes">b</term><term isLabel="yes">c</term></after></implies>)"),
       query(R"(<or><not><within terms="ida idb" max="48"/></not><within terms="idb idc" type="after"/></or>)")},
      {"match with three operands",
       tree(R"(<match><match><term isLabel="yes">a</term><term>x</term></match><term>y</term></match>)"),
       query(R"(<and><match terms="ida"><term id="auto1">x</term></match>)"
             R"(<match terms="ida"><term id="auto2">y</term></match></and>)")},
      {"field on a label reference", tree(R"(<term isLabel="yes" fields="1" field1="jesus">b</term>)"),
       R"(<query type="vestamar"><aliases><alias name="alias1">jesus</alias></aliases>)" + termTree +
           R"(<constraints><field term="idb" name="alias1"/></constraints></query>)"},
      {"for-all", tree(R"(<for-all><term label="w">w</term><near><term isLabel="yes">w</term><term isLabel="yes">a</term></near></for-all>)"),
       query(R"(<for-all><term id="idw">w</term><within terms="idw ida" max="48"/></for-all>)")},
      {"optional with two bodies",
       tree(R"(<optional><term label="w">w</term><near><term isLabel="yes">w</term><term isLabel="yes">a</term></near>)"
            R"(<near><term isLabel="yes">w</term><term isLabel="yes">b</term></near></optional>)"),
       query(R"(<for-all><term id="idw">w</term><or><not><within terms="idw ida" max="48"/></not>)"
             R"(<within terms="idw idb" max="48"/></or></for-all>)")},
      {"optional with an empty body leaves nothing",
       tree(R"(<optional><term label="w">w</term><near><term isLabel="yes">w</term><term isLabel="yes">a</term></near>)"
            R"(<term isLabel="yes">b</term></optional>)"),
       R"(<query type="vestamar">)" + termTree + "</query>"},
      {"filter", tree(R"(<filter><term label="w">w</term><near><term isLabel="yes">w</term><term isLabel="yes">a</term></near></filter>)"),
       query(R"(<for-all><not-term id="idw">w</not-term><not><within terms="idw ida" max="48"/></not></for-all>)")},
      // The engine reads xor among the constraints: only the term tree's xor
      // is rewritten into or/and-not.
      {"xor stays an xor",
       tree(R"(<xor><near><term isLabel="yes">a</term><term isLabel="yes">b</term></near>)"
            R"(<after><term isLabel="yes">b</term><term isLabel="yes">c</term></after></xor>)"),
       query(R"(<xor><within terms="ida idb" max="48"/><within terms="idb idc" type="after"/></xor>)")},
      {"required", tree(R"(<required><term label="w">w</term><near><term isLabel="yes">w</term><term isLabel="yes">a</term></near></required>)"),
       query(R"(<for-any><term id="idw">w</term><within terms="idw ida" max="48"/></for-any>)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AliasDataTypes dataTypes;
    const std::string translated = TranslateTree(c.tree, dataTypes);
    EXPECT_EQ(translated, c.query);
    EXPECT_EQ(EngineReading(translated), "");
  }
}

// In and-not the first child is what is searched and all later children are taken away from it. An
// expression made of negations alone has nothing to search, so a term with match "any" is put
// first to stand for everything. Two negations cancel out, and "A implies B" becomes "not A, or B"
// in that same form.
TEST(QueryTranslation, BooleanNormalisation) {
  // Exclusive or becomes an or of two and-nots, each operand without the other, and iff is that
  // form taken away from match "any". Both operands are thereby written twice, and the copies keep
  // their ids so that a constraint on a term applies to either copy. For a longer chain the
  // finished form of the first two becomes an operand of the next step, which roughly doubles the
  // size each time. In the andnot chain the outer excluded term, C, comes before the inner one, B.
  ExpectTranslations({
      {"not A", "<query><not><term>a</term></not></query>",
       R"(<query type="vestamar"><and-not><term match="any"/><term id="auto1">a</term></and-not></query>)"},
      {"A and not B", "<query><and><term>a</term><not><term>b</term></not></and></query>",
       R"(<query type="vestamar"><and-not><term id="auto1">a</term><term id="auto2">b</term></and-not></query>)"},
      {"not A and not B", "<query><and><not><term>a</term></not><not><term>b</term></not></and></query>",
       R"(<query type="vestamar"><and-not><term match="any"/><term id="auto1">a</term><term id="auto2">b</term>)"
       R"(</and-not></query>)"},
      {"A andnot B andnot C",
       "<query><and-not><and-not><term>a</term><term>b</term></and-not><term>c</term></and-not></query>",
       R"(<query type="vestamar"><and-not><term id="auto1">a</term><term id="auto3">c</term><term id="auto2">b</term>)"
       R"(</and-not></query>)"},
      {"A implies B", "<query><implies><term>a</term><term>b</term></implies></query>",
       R"(<query type="vestamar"><or><and-not><term match="any"/><term id="auto1">a</term></and-not>)"
       R"(<term id="auto2">b</term></or></query>)"},
      // The engine's term tree has no exclusive or: or/and-not copies that
      // keep their ids stand for it.
      {"A iff B", "<query><iff><term>a</term><term>b</term></iff></query>",
       R"(<query type="vestamar"><and-not><term match="any"/><or>)"
       R"(<and-not><term id="auto1">a</term><term id="auto2">b</term></and-not>)"
       R"(<and-not><term id="auto2">b</term><term id="auto1">a</term></and-not></or></and-not></query>)"},
      {"A xor B xor C, flattened and folded from the left",
       "<query><xor><xor><term>a</term><term>b</term></xor><term>c</term></xor></query>",
       R"(<query type="vestamar"><or><and-not><or>)"
       R"(<and-not><term id="auto1">a</term><term id="auto2">b</term></and-not>)"
       R"(<and-not><term id="auto2">b</term><term id="auto1">a</term></and-not></or>)"
       R"(<term id="auto3">c</term></and-not><and-not><term id="auto3">c</term><or>)"
       R"(<and-not><term id="auto1">a</term><term id="auto2">b</term></and-not>)"
       R"(<and-not><term id="auto2">b</term><term id="auto1">a</term></and-not></or></and-not></or></query>)"},
      {"xor of a negation", "<query><xor><not><term>a</term></not><term>b</term></xor></query>",
       R"(<query type="vestamar"><or><and-not><and-not><term match="any"/><term id="auto1">a</term></and-not>)"
       R"(<term id="auto2">b</term></and-not><and-not><term id="auto2">b</term>)"
       R"(<and-not><term match="any"/><term id="auto1">a</term></and-not></and-not></or></query>)"},
      {"flattening", "<query><and><and><term>a</term><term>b</term></and><term>c</term></and></query>",
       R"(<query type="vestamar"><and><term id="auto1">a</term><term id="auto2">b</term><term id="auto3">c</term>)"
       R"(</and></query>)"},
      {"double negation", "<query><not><not><term>a</term></not></not></query>",
       R"(<query type="vestamar"><term id="auto1">a</term></query>)"},
      {"a label reference in the main expression gets an id of its own",
       R"(<query><or><term>a</term><term isLabel="yes">x</term></or></query>)",
       R"(<query type="vestamar"><or><term id="auto1">a</term><term id="auto2">x</term></or></query>)"},
  });
}

using Articles = std::set<std::string>;

// std::set keeps both inputs sorted, as the algorithm requires, and the output arrives in order,
// so the end is the right insertion hint.
Articles Union(const Articles& a, const Articles& b) {
  Articles out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// The articles of a that are not in b; the order of the arguments matters. With the set of all
// articles as a, this is the formula for NOT.
Articles Difference(const Articles& a, const Articles& b) {
  Articles out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// Takes from a whatever b does not hold, and then that remainder from a, which leaves the common
// part. For {Gen.1, Gen.2, John.3} and {Gen.1} the inner difference is {Gen.2, John.3} and the
// result {Gen.1}.
Articles Intersection(const Articles& a, const Articles& b) { return Difference(a, Difference(a, b)); }

// What exactly one of the two sets holds: for God and earth that is {John.3}, as earth has no
// article that God lacks.
Articles Exclusive(const Articles& a, const Articles& b) { return Union(Difference(a, b), Difference(b, a)); }

// The full path from typed text through parser, translation and engine to article names. No data
// type manager is registered in the tests that use it, so their texts must not compare references.
Articles Search(const std::string& text) { return EngineArticles(searchui::TranslateAdvancedQueryText(text, "en")); }

// The toy index's articles of the words the formulas below are made of, and
// all its articles.
struct ToyWords {
  // Each word is searched anew whenever a ToyWords is made. The tests unpack the struct by
  // position, so reordering the members would swap the sets under the same names without any error
  // from the compiler.
  Articles god = Search("God");
  Articles earth = Search("earth");
  Articles light = Search("light");
  Articles world = Search("world");
  // Written out rather than searched, and so to be kept in step with the article names in the
  // fixture.
  Articles all = {"Gen.1", "Gen.2", "John.3", "John.11", "Ps.23"};
};

// Over the toy index, the engine finds for xor and iff what the formula over
// each word's own articles gives.
TEST(QueryTranslation, ExclusiveOrFindsTheFormulasArticles) {
  // The formulas are fed by the engine's own answers for single words. The assertions after this
  // pin those answers by hand; without them an engine that found nothing for any word could agree
  // with many of the formulas.
  const auto [god, earth, light, world, all] = ToyWords();
  // Words that overlap in part, so that every formula tells its operators apart.
  ASSERT_EQ(god, (Articles{"Gen.1", "Gen.2", "John.3"}));
  ASSERT_EQ(earth, (Articles{"Gen.1", "Gen.2"}));
  ASSERT_EQ(light, (Articles{"Gen.1"}));
  ASSERT_EQ(world, (Articles{"John.3"}));
  struct Case {
    const char* text;
    Articles expected;
  };
  // Worked through: God XOR earth is {John.3}, and God IFF earth is all articles but that one.
  // Earth XOR light is {Gen.2}, and XOR God after it gives {Gen.1, John.3}. In the rows with a
  // constraint #2 is world, since God is labelled and light is the first unlabelled term; the xor
  // and world share John.3 alone, where the distance from God decides between an empty result at 2
  // words and a find at 5.
  const std::vector<Case> cases = {
      {"God XOR earth", Exclusive(god, earth)},
      {"earth xor light", Exclusive(earth, light)},
      {"God IFF earth", Difference(all, Exclusive(god, earth))},
      {"earth XOR light XOR God", Exclusive(Exclusive(earth, light), god)},
      {"(earth XOR light) AND God", Intersection(Exclusive(earth, light), god)},
      {"NOT earth XOR light", Exclusive(Difference(all, earth), light)},
      // A constraint on a term inside the xor holds for each copy of it.
      {"(God[g] XOR light) AND world; #g WITHIN 2 words #2", {}},
      {"(God[g] XOR light) AND world; #g WITHIN 5 words #2", Intersection(Exclusive(god, light), world)},
      // The same with the and left implicit: the bracketed xor is searched too.
      {"(God[g] XOR light) world; #g WITHIN 2 words #2", {}},
      {"(God[g] XOR light) world; #g WITHIN 5 words #2", Intersection(Exclusive(god, light), world)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.text), c.expected) << c.text;
  }
}

// A bracketed group in a list of words side by side, or such a list inside
// brackets, is searched as the and of its members like the words around it;
// the rows are chosen so that a group left out finds something else.
TEST(QueryTranslation, BracketedGroupsOfANaturalListAreSearched) {
  const auto [god, earth, light, world, all] = ToyWords();
  struct Case {
    const char* text;
    Articles expected;
  };
  // A group that was left out would show in each row. God alone finds {Gen.1, Gen.2, John.3}, but
  // with the group the first two rows give {Gen.2}, the or rows {Gen.1, John.3}, and the excluded
  // or {Gen.2}. NOT (God earth) takes {Gen.1, Gen.2} from all articles and leaves {John.3,
  // John.11, Ps.23}. The pair of constrained rows shows that a label inside the brackets can still
  // be reached from outside them.
  const std::vector<Case> cases = {
      {"(earth XOR light) God", Intersection(Exclusive(earth, light), god)},
      {"God (earth XOR light)", Intersection(god, Exclusive(earth, light))},
      {"(light OR world) God", Intersection(Union(light, world), god)},
      {"+(light OR world) God", Intersection(Union(light, world), god)},
      {"God -(light OR world)", Difference(god, Union(light, world))},
      {"(earth[e] XOR light) God; #e WITHIN 2 words #2", {}},
      {"(earth[e] XOR light) God; #e WITHIN 20 words #2", Intersection(Exclusive(earth, light), god)},
      {"(earth light) OR world", Union(Intersection(earth, light), world)},
      {"God AND (earth -light)", Intersection(god, Difference(earth, light))},
      {"NOT (God earth)", Difference(all, Intersection(god, earth))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.text), c.expected) << c.text;
  }
}

// A bracketed group beside a proximity operator is searched, and the
// distance holds for whichever of its alternatives matched: before, the
// group was left out and only the word on the other side was searched.
TEST(QueryTranslation, AProximityToABracketedGroupSearchesTheGroup) {
  const auto [god, earth, light, world, all] = ToyWords();
  // Each alternative is searched on its own beside God, and the expected sets are built from these
  // two answers. They are pinned below because two empty sets would make every union in the table
  // empty as well.
  const Articles lightNearGod = Search("light WITHIN 5 words God");
  const Articles worldNearGod = Search("world WITHIN 5 words God");
  // Each alternative is near God in an article of its own.
  ASSERT_EQ(lightNearGod, (Articles{"Gen.1"}));
  ASSERT_EQ(worldNearGod, (Articles{"John.3"}));
  struct Case {
    const char* text;
    Articles expected;
  };
  // The or must find {Gen.1, John.3}, one article through each alternative. The xor finds the
  // same, since light and world share no article. With and, both words must be in the article but
  // only one needs to be near God: earth is in {Gen.1, Gen.2}, light is near God in {Gen.1}, and
  // {Gen.1} remains.
  const std::vector<Case> cases = {
      {"(light OR world) WITHIN 5 words God", Union(lightNearGod, worldNearGod)},
      {"God WITHIN 5 words (light OR world)", Union(lightNearGod, worldNearGod)},
      {"(light OR world) NEAR God", Union(Search("light NEAR God"), Search("world NEAR God"))},
      // Neither alternative near enough: nothing, not every article of God.
      {"(light OR world) WITHIN 1 words God", {}},
      {"(light XOR world) WITHIN 5 words God", Union(lightNearGod, worldNearGod)},
      {"(earth AND light) WITHIN 5 words God", Intersection(earth, lightNearGod)},
      {"(earth light) WITHIN 5 words God", Intersection(earth, lightNearGod)},
  };
  // The translation is added to the message because a wrong result is easiest to trace from the
  // within elements and the ids they name.
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.text), c.expected) << c.text << "\n" << searchui::TranslateAdvancedQueryText(c.text, "en");
  }
  // One pair keeps its single within; alternatives give an or of them.
  EXPECT_EQ(searchui::TranslateAdvancedQueryText("(light OR world) NEAR God", "en"),
            R"(<query type="vestamar"><and><or><term id="auto1">light</term><term id="auto2">world</term></or>)"
            R"(<term id="auto3">God</term></and><constraints><or><within terms="auto1 auto3" max="48"/>)"
            R"(<within terms="auto2 auto3" max="48"/></or></constraints></query>)");
}

// The engine spreads and over or, and the negations of an or/and-not form
// multiply what it spreads: one xor's form has a size limit (five words in
// a xor or four in an iff chain pass it), and the term tree another, which
// only many xors together reach.
TEST(QueryTranslation, AnExclusiveOrPastTheSizeLimitIsRefused) {
  // A hundred plain words beside an xor of four: the words around an xor do not count towards its
  // own limit, so this one must still be translated.
  std::string hundredWords = "w0";
  for (int i = 1; i < 100; ++i) hundredWords += " AND w" + std::to_string(i);
  // An xor of two words takes seven elements: the or, two and-nots and four terms. Each of these
  // 600 stays far below the limit for a single form, but together they need 4200, more than the
  // 4096 allowed for the term tree.
  std::string manyExclusiveOrs = "(a0 XOR b0)";
  for (int i = 1; i < 600; ++i) manyExclusiveOrs += " (a" + std::to_string(i) + " XOR b" + std::to_string(i) + ")";
  struct Case {
    std::string text;
    // 0: translated; else the limit the log line names.
    int refusedPast;
  };
  // Each further word writes the form so far twice. Counting elements, xor grows from 7 for two
  // words to 19, 43 and 91, so four words fit within 48 and five do not. Iff adds an and-not and
  // an any term at each step and grows from 9 to 25 and 57, so it stops a word earlier. Grouping
  // as two pairs repeats smaller parts, 41 elements in all, and the same four words pass.
  const std::vector<Case> cases = {
      {"a0 XOR a1 XOR a2 XOR a3", 0},
      {"a0 XOR a1 XOR a2 XOR a3 XOR a4", 48},
      {"a IFF b IFF c", 0},
      {"a IFF b IFF c IFF d", 48},
      {"(a IFF b) IFF (c IFF d)", 0},
      {hundredWords + " AND (a XOR b XOR c XOR d)", 0},
      {manyExclusiveOrs, 4096},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters, since two of the texts are built from hundreds of words and would bury
    // the failure message.
    SCOPED_TRACE(c.text.substr(0, 40));
    // Made anew for each case, so a refusal logged for an earlier text cannot satisfy the search
    // for a later one.
    vestamar::test::CapturedLog log(kLogDebug);
    const std::string translated = searchui::TranslateAdvancedQueryText(c.text, "en");
    EXPECT_EQ(translated.empty(), c.refusedPast != 0);
    if (c.refusedPast == 0) {
      EXPECT_EQ(EngineReading(translated), "");
      continue;
    }
    // An empty translation alone could also come from a syntax error. The log line shows that the
    // size was the reason, and the number in it tells which of the two limits was passed.
    const std::string expected =
        "Query not translated: an exclusive or needs more than " + std::to_string(c.refusedPast) + " elements";
    bool logged = false;
    for (const std::string& line : vestamar::test::logLines(log)) {
      logged = logged || line.find(expected) != std::string::npos;
    }
    EXPECT_TRUE(logged) << expected;
  }
}

// Pages hand in trees of their own: a quantifier, or the second operand of
// an equals, that is no term gives no constraint, never one the engine
// would read where it expects a term.
TEST(QueryTranslation, QuantifiersOverNoTermAreLeftOut) {
  // In the first three rows the operand where a term belongs is an operator or a constraint. The
  // whole quantifier is dropped, and with nothing left there is no constraints element either,
  // while the main term is still searched. A list of terms does count as a first operand of
  // not-equals and gets its id. The last row is the counterpart with a proper term, which keeps
  // its for-any.
  ExpectTranslations({
      {"for-all over a constraint", "<query><term>x</term><for-all><not><and/></not></for-all></query>",
       R"(<query type="vestamar"><term id="auto1">x</term></query>)"},
      {"filter over an operator", "<query><term>x</term><filter><or><term>a</term></or></filter></query>",
       R"(<query type="vestamar"><term id="auto1">x</term></query>)"},
      {"not-equals to an operator", "<query><not-equals><terms><term/></terms><within/></not-equals></query>",
       R"(<query type="vestamar"><terms id="auto1"><term/></terms></query>)"},
      {"and-equals to a term still constrains", "<query><and-equals><term>a</term><term>b</term></and-equals></query>",
       R"(<query type="vestamar"><term id="auto1">a</term><constraints><for-any depends="auto1">)"
       R"(<term id="auto2">b</term><within max="0" terms="auto1 auto2"/></for-any></constraints></query>)"},
  });
}

// A page's tree may claim any count of fields, functions or references;
// only the attributes the element holds are read, at once.
TEST(QueryTranslation, CountsPastTheAttributesReadWhatIsThere) {
  // The claimed counts run into the billions, so a loop that trusted them would seem to hang. What
  // is missing does no harm for functions and references: an absent function changes no attribute,
  // and an absent comparison adds neither a match word nor a reference, so both rows read as if
  // the count had been 1.
  ExpectTranslations({
      // As with any count past the fields given, the missing ones are empty;
      // the element's three attributes bound them.
      {"fields", R"(<query><term fields="4294967296" field1="title">love</term></query>)",
       R"(<query type="vestamar"><aliases><alias name="alias1">title</alias><alias name="alias2"></alias>)"
       R"(<alias name="alias3"></alias></aliases><term id="auto1">love</term>)"
       R"(<constraints><field term="auto1" name="alias1 alias2 alias3"/></constraints></query>)",
       false},
      {"functions", R"(<query><term funcs="100000000" func1="exact">love</term></query>)",
       R"(<query type="vestamar"><term id="auto1" similar="no" case="yes" marks="yes">love</term></query>)"},
      {"references", R"(<query><term ops="2147483647" refs="2147483647" op1="=" ref1="Gen 1:1">bible</term></query>)",
       R"(<query type="vestamar"><term id="auto1" type="reference" match="equal">bible.1.1.1</term></query>)"},
  });
}

TEST(QueryTranslation, NothingToTranslate) {
  AliasDataTypes dataTypes;
  // Two kinds of nothing are told apart here. Without any operand the translation is null, which
  // TranslateTree gives as an empty string; with an operand that yields no terms, as in the last
  // check, there is a query element, but an empty one.
  EXPECT_EQ(TranslateTree("<query/>", dataTypes), "");
  EXPECT_EQ(TranslateTree("<query><span>x</span></query>", dataTypes), "");
  // A main expression that yields no term tree leaves the query empty.
  EXPECT_EQ(TranslateTree(R"(<query><agree op1="="><term isLabel="yes">a</term></agree></query>)", dataTypes),
            R"(<query type="vestamar"/>)");
}

}  // namespace
