// The agree constraint over text, topic and reference terms, and the field
// constraint over the field sets of the builder's toy index.
#include "searchindex/query/query_agree_constraint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "constraint_fixture.h"
#include "core/icu/collation.h"
#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "scripted_node.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_field_constraint.h"
#include "searchindex/query/query_term_node.h"
#include "searchindex/query/query_topic_node.h"
#include "searchindex/word_index.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"

namespace {
namespace agree_field_cases {

using constraint_fixture::FakeHitsManager;
using constraint_fixture::Hit;
using constraint_fixture::ReadAs;
using constraint_fixture::ReadConstraint;
using SearchUtil::CQuery;
using SearchUtil::CQueryAgreeConstraint;
using SearchUtil::CQueryConstraint;
using SearchUtil::CQueryFieldConstraint;
using SearchUtil::CQueryTermNode;
using scripted_query::OperatorQuery;

constexpr std::uint32_t kFails = CQueryConstraint::kFails;
constexpr std::uint32_t kPasses = CQueryConstraint::kPasses;
constexpr std::uint32_t kNotApplicable = CQueryConstraint::kDoesNotApply;

// Two terms of the query, a and b, with one hit each; the answer of
// "agree" with the relation names.
struct AgreePair {
  // Declared before the leaves, which are built on its query, so that the leaves are destroyed
  // first.
  OperatorQuery q;
  std::vector<std::unique_ptr<SearchUtil::CQueryNode>> leaves;

  // Makes a term node and returns its number, which is how hits refer to a term. In these tests
  // type 2 is a text, 1 a reference and 0 a location. The node has no postings, since only its
  // name and type matter here.
  std::uint32_t Leaf(std::u16string text, std::uint32_t type) {
    leaves.push_back(std::make_unique<CQueryTermNode>(q.query.get(), text.c_str(), type, nullptr, nullptr));
    return static_cast<CQueryTermNode&>(*leaves.back()).TermNumber();
  }
  // The term numbers are passed in freely, so a test can also give 0 or a number that belongs to
  // no leaf. The type string may hold several relation names parted by spaces.
  std::uint32_t Answer(const std::string& type, std::uint32_t aTerm, std::uint32_t bTerm) {
    const auto agree = ReadAs<CQueryAgreeConstraint>(*q.query, "<agree terms='a b' type='" + type + "'/>");
    // ReadAs has already recorded a failure at this point. The value only avoids using a null
    // constraint.
    if (!agree) return 99;
    FakeHitsManager manager;
    manager.Add("a", {Hit(0, 1, aTerm)});
    manager.Add("b", {Hit(5, 1, bTerm)});
    agree->SetHitsManager(&manager);
    // One hit index for each term, in the order of the terms attribute: the first hit of a and the
    // first of b.
    return agree->Test({0, 0});
  }
};

TEST(QueryAgreeConstraint, RelationNamesOverTexts) {
  // Must live as long as the comparisons below, whose results depend on the rules of the default
  // locale.
  vestamar::test::EnglishDefaultLocale locale;
  struct Case {
    const char16_t *a, *b;
    const char* relations;
    std::uint32_t expected;
  };
  // With several names, all must hold: apple and banana satisfy "less" but not "greater", so that
  // pair fails, while "less not-equal" passes. An unknown name such as "same" fails even for equal
  // texts. The no-case forms still see marks, so light and lïght differ there, and only the
  // no-marks forms let them match. An empty text sorts before any other.
  const Case cases[] = {
      {u"light", u"light", "equal", kPasses},
      {u"Light", u"light", "equal", kFails},
      {u"Light", u"light", "equal-no-case", kPasses},
      {u"Light", u"light", "not-equal", kPasses},
      {u"Light", u"light", "not-equal-no-case", kFails},
      {u"light", u"lïght", "equal-no-case", kFails},
      {u"Light", u"lïght", "equal-no-marks", kPasses},
      {u"apple", u"banana", "less", kPasses},
      {u"apple", u"banana", "less-equal", kPasses},
      {u"apple", u"apple", "less-equal", kPasses},
      {u"apple", u"apple", "less", kFails},
      {u"banana", u"apple", "greater", kPasses},
      {u"banana", u"apple", "greater-equal", kPasses},
      {u"apple", u"banana", "greater-equal", kFails},
      {u"Apple", u"apple", "greater-equal-no-case", kPasses},
      {u"apple", u"banana", "less greater", kFails},
      {u"apple", u"banana", "less not-equal", kPasses},
      {u"apple", u"apple", "same", kFails},
      {u"apple", u"apple", "", kPasses},  // present but empty: "equal"
      {u"", u"apple", "less", kPasses},
      {u"", u"", "equal", kPasses},
      {u"apple", u"", "greater", kPasses},
  };
  for (const Case& c : cases) {
    // The index is added because several rows share a relation name.
    SCOPED_TRACE(std::string(c.relations) + " " + std::to_string(&c - cases));
    AgreePair pair;
    const std::uint32_t a = pair.Leaf(c.a, 2);
    const std::uint32_t b = pair.Leaf(c.b, 2);
    EXPECT_EQ(pair.Answer(c.relations, a, b), c.expected);
  }
}

// CollationHolds must give the same answer as a collator opened here for the relation. Twelve
// texts, each against all twelve, under four relations make 576 comparisons, run through so many
// strengths and texts that anything kept between calls would show as a wrong answer.
TEST(QueryAgreeConstraint, SharedCollatorsAnswerAsOneMadePerPair) {
  vestamar::test::EnglishDefaultLocale locale;
  const std::u16string texts[] = {u"", u"a", u"A", u"á", u"Á", u"b", u"ab", u"Ab", u"æ", u"ae", u"ß", u"ss"};
  const char16_t* relations[] = {u"equal", u"less", u"greater-equal-no-case", u"not-equal-no-marks"};
  for (const char16_t* relation : relations) {
    const std::u16string_view name(relation);
    // The suffix picks the strength. Primary ignores case and marks, secondary ignores case only,
    // and tertiary sees both. Under "not-equal-no-marks", a and á compare as 0, so the relation
    // does not hold.
    const int strength = name.find(u"-no-marks") != name.npos  ? kCollatorPrimary
                         : name.find(u"-no-case") != name.npos ? kCollatorSecondary
                                                               : kCollatorTertiary;
    ScopedCollator own(nullptr, strength);
    for (const auto& x : texts) {
      for (const auto& y : texts) {
        const int r = CompareWithCollator(x.data(), static_cast<int32_t>(x.size()), y.data(),
                                          static_cast<int32_t>(y.size()), own.get());
        // Prefixes are enough for the four names in the list, and "not-equal" falls through to the
        // last branch. A name like "less-equal" would match the "less" branch, so adding it needs
        // an earlier branch of its own.
        const bool expected = name.starts_with(u"equal") ? r == 0 : name.starts_with(u"less") ? r < 0
                              : name.starts_with(u"greater-equal")                            ? r >= 0
                                                                                              : r != 0;
        EXPECT_EQ(CQueryAgreeConstraint::CollationHolds(x.c_str(), y.c_str(), relation), expected)
            << std::string(name.begin(), name.end()) << " " << x.size() << " " << y.size() << " r " << r;
      }
    }
  }
}

TEST(QueryAgreeConstraint, TermClassesAndMissingTerms) {
  AgreePair pair;
  const std::uint32_t text = pair.Leaf(u"jesus", 2);
  const std::uint32_t otherText = pair.Leaf(u"Jesus", 2);
  // The same name as the first text but another type, so only the class can make the two disagree.
  const std::uint32_t location = pair.Leaf(u"jesus", 0);
  const std::uint32_t otherLocation = pair.Leaf(u"moses", 0);
  EXPECT_EQ(pair.Answer("equal-no-case", text, otherText), kPasses);
  EXPECT_EQ(pair.Answer("equal-no-case", text, location), kFails) << "classes differ";
  EXPECT_EQ(pair.Answer("equal", location, otherLocation), kNotApplicable) << "locations compare no name";
  EXPECT_EQ(pair.Answer("equal", 0, text), kFails);
  EXPECT_EQ(pair.Answer("equal", text, 0), kFails);
  EXPECT_EQ(pair.Answer("equal", text, 999), kFails) << "no leaf has the number: class 4";

  // No type attribute at all, which differs from the empty one in the table of relations: that one
  // means "equal", while here there is no relation to test and only the classes are compared.
  const auto noNames = ReadAs<CQueryAgreeConstraint>(*pair.q.query, "<agree terms='a b'/>");
  FakeHitsManager manager;
  manager.Add("a", {Hit(0, 1, text)});
  manager.Add("b", {Hit(0, 1, location)});
  noNames->SetHitsManager(&manager);
  EXPECT_EQ(noNames->Test({0, 0}), kFails) << "the classes differ even without names";
  // Changed through children and not through the reference Add returned, which a later Add can
  // leave dangling when the vector grows. Both terms are now texts, so the class check passes and
  // nothing is left to decide.
  manager.children[1].result.hits[0].termNumber = otherText;
  EXPECT_EQ(noNames->Test({0, 0}), kNotApplicable);

  // A topic matches as a whole: its number is the result's.
  SearchUtil::CQueryTopicNode topic(pair.q.query.get(), u"JESUS");
  SearchUtil::CQueryTopicNode otherTopic(pair.q.query.get(), u"jesus");
  const auto agree = ReadAs<CQueryAgreeConstraint>(*pair.q.query, "<agree terms='a b' type='equal-no-case'/>");
  FakeHitsManager topics;
  // No hits, a whole-document match, and the number set on the result. The hit index 0 passed to
  // Test therefore points at no hit, and the term has to come from the result.
  topics.Add("a", {}, true, pair.q.query->RegisterTerm(&topic));
  topics.Add("b", {}, true, pair.q.query->RegisterTerm(&otherTopic));
  agree->SetHitsManager(&topics);
  EXPECT_EQ(agree->Test({0, 0}), kPasses);
  // With the whole match gone, b has neither a hit nor a number that counts, so it ends like the
  // term number 0 tried above.
  topics.children[1].result.documentLevel = false;
  EXPECT_EQ(agree->Test({0, 0}), kFails) << "no hit and no whole match: term 0";
}

TEST(QueryAgreeConstraint, ReferencesThroughTheDataTypeComparison) {
  struct Case {
    const char* name;
    bool failCompares, failManagerCalls;
    const char* relation;
    std::uint32_t expected;
  };
  // The pair is a chapter and a verse inside it, so "right-in-left" holds and "equal" does not.
  // The last two rows use "equal" again but pass, which shows that a comparison that cannot be
  // made counts as agreement. A relation that is merely unknown still fails.
  const Case cases[] = {
      {"holds", false, false, "right-in-left", kPasses},
      {"does not hold", false, false, "equal", kFails},
      {"unknown relation", false, false, "sideways", kFails},
      {"failing compare", true, false, "equal", kPasses},
      {"failing manager", false, true, "equal", kPasses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vestamar::test::DataTypeDoubleSettings settings;
    // The settings are filled in before the double is built from them.
    settings.failCompares = c.failCompares;
    settings.failManagerCalls = c.failManagerCalls;
    // Declared before the pair, so it outlives the query that is linked to it.
    vestamar::test::DataTypeManagerDouble dataTypes(settings);
    AgreePair pair;
    pair.q.manager.SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
    // The chapter goes in as a, the left side, and the verse as b. Swapped, "right-in-left" would
    // ask for the chapter inside the verse.
    const std::uint32_t chapter = pair.Leaf(u"bible.19.23", 1);
    const std::uint32_t verse = pair.Leaf(u"bible.19.23.1", 1);
    EXPECT_EQ(pair.Answer(c.relation, chapter, verse), c.expected);
  }
}

// Builds the index from the toy corpus on every call and returns its bytes, so each test opens one
// of its own. The expected sets and counts below depend on that corpus file.
std::vector<std::uint8_t> ToyFieldIndex() {
  const auto corpus =
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_TEST_DATA_DIR) + "/ixbuild/toy_corpus.txt");
  vestamar::ixbuild::BuildOptions options;
  options.version = 3;
  return vestamar::ixbuild::BuildIndex(corpus, options);
}

// Gives the number of the one field set that holds all the names, and fails the test if there are
// none or several. EXPECT is used because ASSERT cannot return from a function with a result, and
// the 0 covers the empty set, which has no first element.
std::uint32_t OnlySet(CQuery& query, std::vector<unicode::ustring> names) {
  std::set<std::uint32_t> numbers;
  query.FieldSetNumbersFor(names, numbers);
  EXPECT_EQ(numbers.size(), 1u);
  return numbers.empty() ? 0 : *numbers.begin();
}

TEST(QueryFieldConstraint, NamesOverTheToyIndexFieldSets) {
  vestamar::ixbuild::testing::OpenedIndex index(ToyFieldIndex());
  CQuery query(&index.manager);
  const std::uint32_t title = OnlySet(query, {u"title"});
  const std::uint32_t jesus = OnlySet(query, {u"jesus"});
  // If both names led to one set, the rows that mix title and jesus could not tell a right answer
  // from a wrong one.
  ASSERT_NE(title, jesus);

  struct Case {
    const char* attributes;
    std::uint32_t aField, bField;
    std::uint32_t expected;
  };
  // Every term's hit has to lie in a set that holds all the names, so one hit outside is enough to
  // fail. Names match without regard to case. An empty name and a missing one both leave nothing
  // to test, unlike the agree constraint, where an empty type still means "equal".
  const Case cases[] = {
      {"name='title'", title, title, kPasses},
      {"name='TITLE'", title, title, kPasses},
      {"name='title'", title, jesus, kFails},
      {"name='title'", 0, title, kFails},
      {"name='title jesus'", title, jesus, kFails},  // no set holds both
      {"name='heading'", title, title, kFails},      // in no set
      {"name=''", title, jesus, kNotApplicable},
      {"", title, jesus, kNotApplicable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto field = ReadAs<CQueryFieldConstraint>(query, std::string("<field terms='a b' ") + c.attributes + "/>");
    ASSERT_TRUE(field);
    FakeHitsManager manager;
    manager.Add("a", {Hit(0, 1, 1, c.aField)});
    manager.Add("b", {Hit(9, 1, 1, c.bField)});
    field->SetHitsManager(&manager);
    EXPECT_EQ(field->Test({0, 0}), c.expected);
  }

  // Names go through the query's mapping first.
  const auto mapped = ReadConstraint(query, "<field term='a' name='heading'/>", {},
                                     [](std::vector<unicode::ustring>& names) {
                                       // Changes the names in place. In the table above "heading"
                                       // was in no set and failed. Mapped to "title", it must pass
                                       // for a hit in the title field.
                                       for (auto& name : names)
                                         if (name == u"heading") name = u"title";
                                     });
  FakeHitsManager one;
  one.Add("a", {Hit(0, 1, 1, title)});
  mapped->SetHitsManager(&one);
  EXPECT_EQ(mapped->Test({0}), kPasses);
  // The child stays on the document but has no hit whose field could be looked at, and this counts
  // as a failure, not as a question that does not apply.
  one.children[0].result.hits.clear();
  EXPECT_EQ(mapped->Test({0}), kFails) << "a term without hits";
}

TEST(QueryFieldConstraint, SetsLookedUpLaterAndTermListAnswers) {
  vestamar::ixbuild::testing::OpenedIndex index(ToyFieldIndex());
  CQuery query(&index.manager);
  const std::uint32_t title = OnlySet(query, {u"title"});
  const std::uint32_t jesus = OnlySet(query, {u"jesus"});
  const auto field = ReadAs<CQueryFieldConstraint>(query, "<field terms='a b' name='jesus'/>");
  ASSERT_TRUE(field);
  // The sets are known before any Test call, so they can be compared again after the query has
  // looked up more.
  EXPECT_EQ(field->FieldSets(), (std::set<std::uint32_t>{jesus}));

  // A phrase joining hits of two fields looks their shared set up.
  const std::uint32_t lookups = query.FieldSetLookups();
  // Causes a field set lookup after the constraint was read, which the rising counter confirms.
  query.CombineFields(static_cast<std::int32_t>(title), static_cast<std::int32_t>(jesus));
  EXPECT_GT(query.FieldSetLookups(), lookups);
  // The later lookup must not change which sets the constraint accepts.
  EXPECT_EQ(field->FieldSets(), (std::set<std::uint32_t>{jesus}));

  SearchUtil::CQueryResult result;
  // Hit 0 lies in jesus and hit 1 in title, so the index given to TestHit decides the answer. The
  // id only has to be one of the constraint's terms: a with hit 0 passes, b with hit 1 fails, and
  // index 2 is past the last hit.
  result.hits = {Hit(0, 1, 1, jesus), Hit(5, 1, 1, title)};
  EXPECT_EQ(field->TestHit("a", result, 0), kPasses);
  EXPECT_EQ(field->TestHit("b", result, 1), kFails);
  EXPECT_EQ(field->TestHit("c", result, 0), kNotApplicable) << "another id";
  EXPECT_EQ(field->TestHit("a", result, 2), kFails) << "no such hit";
  const auto noNames = ReadAs<CQueryFieldConstraint>(query, "<field terms='a'/>");
  // Even for its own term, a constraint without names has no opinion.
  EXPECT_EQ(noNames->TestHit("a", result, 0), kNotApplicable);
  // Operators pass the question on.
  const auto either = ReadConstraint(query, "<or><field term='z' name='title'/><field term='a' name='title'/></or>");
  // The first operand names term z and does not apply to a, so the second alone decides: hit 1 is
  // in title and passes, hit 0 is not and fails. An operand that does not apply neither passes the
  // "or" nor hides a failure.
  EXPECT_EQ(either->TestHit("a", result, 1), kPasses);
  EXPECT_EQ(either->TestHit("a", result, 0), kFails);
}

// "God" occurs in the words of Jesus only in John 3; elsewhere the And of
// "God" and "the" keeps no hits.
TEST(QueryFieldConstraint, KeepsTheHitsOfAnAndOfToyWordsInTheirField) {
  vestamar::ixbuild::testing::OpenedIndex index(ToyFieldIndex());
  // The unconstrained turn shows that three documents have hits to begin with, so the single one
  // left in the second turn is the work of the constraint.
  for (const bool constrained : {false, true}) {
    SCOPED_TRACE(constrained);
    // A new query each turn, so the constraint and the term numbers of one turn do not reach the
    // other.
    CQuery query(&index.manager);
    if (constrained) query.SetConstraint(ReadConstraint(query, "<field terms='g' name='jesus'/>"));
    SearchUtil::CQueryAndNode node(&query);
    std::uint32_t godNumber = 0;
    for (const auto& [id, word] : {std::pair{"g", u"God"}, std::pair{"t", u"the"}}) {
      auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
      // The value of an end position must not be read, and a word missing from the corpus would
      // make the counts below meaningless.
      ASSERT_FALSE(found.IsEnd());
      auto leaf = std::make_unique<CQueryTermNode>(&query, word, 2,
                                                   index.words->NewPostingsReader(found.GetValue()), nullptr);
      leaf->SetId(id);
      // Taken before the leaf is moved into the And node, after which this pointer is empty.
      if (id[0] == 'g') godNumber = leaf->TermNumber();
      node.AddChild(std::move(leaf));
    }
    const std::uint32_t jesus = OnlySet(query, {u"jesus"});
    std::size_t documents = 0;
    while (node.CurrentDocument() != SearchUtil::kNoQueryDocument) {
      // Returns the current result and moves on, which is what brings the loop to its end.
      const SearchUtil::CQueryResult& result = node.NextResult();
      // A document can still be returned after the constraint has dropped its hits, so only those
      // with hits left are counted.
      if (result.hits.empty()) continue;
      ++documents;
      if (!constrained) continue;
      for (const auto& hit : result.hits) {
        // The constraint names only the term g, so hits of the other word may lie in any field.
        if (hit.termNumber == godNumber) {
          EXPECT_EQ(hit.field, jesus);
        }
      }
    }
    EXPECT_EQ(documents, constrained ? 1u : 3u);
  }
}

}  // namespace agree_field_cases
}  // namespace
