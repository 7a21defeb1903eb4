// The operands of the text query language: their parse codes, Prepare's
// expansion per language and of wildcards, evaluation through the title's
// older indexes (a fake here, the landed ones finding nothing), the hit
// index getters, cloning and the written form.
#include "search/textquery/search_operands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indexes/book/bk_index.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "search/textquery/boolean_operators.h"
#include "search/textquery/older_title_indexes.h"
#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "support/recorded_assertions.h"
#include "text/langtable/language.h"
#include "text/mlstring/mlstring.h"
#include "text_query_doubles.h"
#include "title_seam_doubles.h"

namespace KardoRes::testing {
namespace {

// GoogleTest makes a new fixture for each test, so a test may change the fake indexes, the scripts
// or the context flags without affecting the next one. The language table and the Bible reference
// data are loaded once and shared by the suite.
class OperandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    CLanguage::LoadLanguages();
  }
  static void TearDownTestSuite() { CLanguage::UnloadLanguages(); }

  OperandTest() {
    // The context gets the address of the fake, not its contents, so words a test adds to the fake
    // later are seen by the next evaluation.
    context.SetIndexes(&indexes);
    context.SetStrings(&strings);
    context.SetVersificationMap(refs::TheRefMaps().FindMap());
  }

  // The written form of an operand.
  static std::string written(const CSearchOperand& operand) {
    CMLString out;
    operand.FormatText(out);
    std::string text;
    // Each unit is cut to its low byte, so this comparison form works for plain ASCII text but not
    // for other scripts.
    for (char16_t unit : std::u16string(out.GetText().c_str())) text.push_back(static_cast<char>(unit));
    return text;
  }

  CSearchContext context;
  FakeIndexes indexes;
  SimpleStrings strings;
};

// Texts of the parser: 1 and a language open a run, 2 closes it.
const char16_t kGermanRun[] = u"\u0001\u0407abc\u0002\u0001\u040Cdef\u0002";  // 1031 then 1036
// Three units long but without a single character: the markers and the language number do not
// count, so a key made of them is refused as empty.
const char16_t kMarkersOnly[] = u"\u0001\u0407\u0002";
const char16_t kRefPartlyGerman[] = u"Gen \u0001\u04071:1\u0002";
const char16_t kRefAllGerman[] = u"\u0001\u0407Gen 1:1\u0002";

TEST_F(OperandTest, ParseCodes) {
  const struct {
    const char* kind;
    const char16_t* text;
    // The same text can be judged differently by kind: the run in two languages is no pattern for
    // a word or a key, and a cross-reference refuses it as it refuses other text that is not
    // empty.
    int32_t expected;
  } cases[] = {
      {"word", u"grace", 0},
      {"word", u"gr?ce", 0},
      {"word", u"*", kWordStarAlone},
      {"word", u"", kWordNotPattern},
      {"word", kGermanRun, kWordNotPattern},
      {"key", u"grace", 0},
      {"key", u"", kKeyEmpty},
      {"key", kMarkersOnly, kKeyEmpty},
      {"key", u"*", kKeyStarAlone},
      {"key", kGermanRun, kKeyNotPattern},
      {"ref", u"Gen 1:1", 0},
      {"ref", u"", kRefEmpty},
      {"ref", kRefPartlyGerman, kRefLanguage},
      {"ref", kRefAllGerman, kRefLanguage},
      {"ref", u"grace", kRefEmpty},
      {"xref", u"", kXRefEmpty},
      {"xref", u"KJV,12", kXRefRefused},
      {"xref", kGermanRun, kXRefRefused},
  };
  for (const auto& c : cases) {
    const std::string kind = c.kind;
    // Starts at 1 rather than 0, so a row whose kind matches none of the four names cannot pass as
    // a successful parse.
    int32_t result = 1;
    if (kind == "word") result = CSearchWord(&context).Parse(c.text);
    if (kind == "key") result = CSearchKey(&context).Parse(c.text);
    if (kind == "ref") result = CSearchRef(&context).Parse(c.text);
    if (kind == "xref") result = CSearchXRef(&context).Parse(c.text);
    EXPECT_EQ(result, c.expected) << kind << " " << std::u16string(c.text).size();
  }
}

TEST_F(OperandTest, CapabilitiesAndTypeNumbers) {
  EXPECT_EQ(CSearchWord(&context).GetFlags(), CSearchNode::kGivesWordHits | CSearchNode::kGivesVerseHits);
  EXPECT_EQ(CSearchKey(&context).GetFlags(), CSearchNode::kGivesWordHits);
  EXPECT_EQ(CSearchRef(&context).GetFlags(), CSearchNode::kGivesWordHits);
  EXPECT_EQ(CSearchXRef(&context).GetFlags(), CSearchNode::kGivesVerseHits);
  // Compared as plain numbers, so that renumbering the enumeration fails here even though the
  // names still compile.
  EXPECT_EQ(static_cast<int>(CSearchWord(&context).GetObjectType()), 128);
  EXPECT_EQ(static_cast<int>(CSearchXRef(&context).GetObjectType()), 125);
}

TEST_F(OperandTest, WordStreamsItsHitsWithIndexAndCount) {
  indexes.words["grace"] = {{1, 0, 5}, {1, 10, 5}, {4, 2, 5}};
  CSearchWord word(&context);
  ASSERT_EQ(word.Parse(u"grace"), 0);
  // Index and count may be asked for before Evaluate; a parsed word without results answers 0 to
  // both.
  EXPECT_EQ(word.GetWordHitIndex(), 0);
  EXPECT_EQ(word.GetWordHitCount(), 0);
  ASSERT_EQ(word.Evaluate(true, false), 0);
  EXPECT_EQ(word.GetWordHitCount(), 3);
  EXPECT_EQ(word.GetWordHitIndex(), 0);
  ASSERT_NE(word.NextWordHit(), nullptr);
  // The index counts the hits handed out so far: 0 after Evaluate, 1 once the first hit has been
  // read, 3 after the last.
  EXPECT_EQ(word.GetWordHitIndex(), 1);
  EXPECT_EQ(*word.GetCurrentWordHit(), (SearchWordHit{1, 0, 5}));
  word.NextWordHit();
  word.NextWordHit();
  EXPECT_EQ(word.GetWordHitIndex(), 3);
  // Reading past the end gives null and clears the current hit, but the index stays at 3 and does
  // not run on.
  EXPECT_EQ(word.NextWordHit(), nullptr);
  EXPECT_EQ(word.GetCurrentWordHit(), nullptr);
  EXPECT_EQ(word.GetWordHitIndex(), 3);
  EXPECT_EQ(word.GetVerseHitCount(), 0);  // verses were not wanted
}

TEST_F(OperandTest, EvaluationNeedsTheIndexAndAHit) {
  indexes.words["grace"] = {{1, 0, 5}};
  CSearchWord word(&context);
  word.Parse(u"grace");
  CSearchWord other(&context);
  other.Parse(u"mercy");
  EXPECT_EQ(other.Evaluate(true, true), kSearchNothingFound);
  // The hits for the word are still in the fake; it is the missing word index flag alone that
  // makes the search find nothing.
  indexes.flags = ITextQueryIndexes::kPhraseIndex;
  EXPECT_EQ(word.Evaluate(true, true), kSearchNothingFound);
  indexes.flags = ITextQueryIndexes::kWordIndex;
  EXPECT_EQ(word.Evaluate(true, true), 0);
  // The fake holds word hits for this word but no Bible hits, so asking for verses alone comes
  // back empty.
  EXPECT_EQ(word.Evaluate(false, true), kSearchNothingFound);

  context.SetIndexes(nullptr);
  EXPECT_EQ(word.Evaluate(true, true), kSearchNothingFound);
}

// The search's verse ranges are never filled, so a word keeps no verse hit.
TEST_F(OperandTest, VerseHitsOutsideTheRangesAreSkipped) {
  indexes.bibleWords["grace"] = {verseHit(1, 0, 5, 3), verseHit(2, 0, 5, 4)};
  CSearchWord word(&context);
  word.Parse(u"grace");
  // Evaluate succeeds and the count is 2 because both look at the hits as found; the ranges are
  // applied later, while the hits are read.
  ASSERT_EQ(word.Evaluate(false, true), 0);
  EXPECT_EQ(word.GetVerseHitCount(), 2);
  // This one call steps over both hits before it gives null, which is why the index is 2
  // afterwards.
  EXPECT_EQ(word.NextVerseHit(), nullptr);
  EXPECT_EQ(word.GetVerseHitIndex(), 2);
}

TEST_F(OperandTest, KeyAndReferenceEvaluateThroughTheirIndexes) {
  indexes.keys["grace"] = {{3, 0, 0}, {8, 0, 0}};
  CSearchKey key(&context);
  ASSERT_EQ(key.Parse(u"grace"), 0);
  ASSERT_EQ(key.Evaluate(true, true), 0);
  // Before the first hit is read, the current hit of an evaluated key is a placeholder with
  // article -1, not null.
  EXPECT_EQ(*key.GetCurrentWordHit(), (SearchWordHit{-1, 0, 0}));
  EXPECT_EQ(*key.NextWordHit(), (SearchWordHit{3, 0, 0}));
  EXPECT_EQ(key.GetWordHitIndex(), 1);
  EXPECT_EQ(*key.NextWordHit(), (SearchWordHit{8, 0, 0}));
  EXPECT_EQ(key.NextWordHit(), nullptr);
  EXPECT_EQ(key.NextVerseHit(), nullptr);
  // A key gives word hits only, so a search that wants verses alone finds nothing although the key
  // has two hits.
  EXPECT_EQ(key.Evaluate(false, true), kSearchNothingFound);

  CSearchRef ref(&context);
  ASSERT_EQ(ref.Parse(u"Gen 1:2"), 0);
  // The fake looks references up by number, so the text has to be parsed before the hits can be
  // filed under that number.
  indexes.references[ref.GetReference().GetNumber()] = {{0, 40, 12}, {5, 0, 3}};
  ASSERT_EQ(ref.Evaluate(true, false), 0);
  EXPECT_EQ(ref.GetWordHitCount(), 2);
  EXPECT_EQ(*ref.NextWordHit(), (SearchWordHit{0, 40, 12}));
  EXPECT_EQ(*ref.NextWordHit(), (SearchWordHit{5, 0, 3}));
  EXPECT_EQ(ref.NextWordHit(), nullptr);
  EXPECT_EQ(ref.GetWordHitIndex(), 2);

  // Without a phrase index a key finds nothing; it prepares in one step.
  indexes.flags = ITextQueryIndexes::kWordIndex;
  EXPECT_EQ(ref.Evaluate(true, false), kSearchNothingFound);
  EXPECT_EQ(key.Evaluate(true, false), kSearchNothingFound);
  CSearchNodeArray list;
  // The list is empty here: key and reference answer 1, one position to move on, without needing
  // an entry of their own in it.
  EXPECT_EQ(key.Prepare(list, 0), 1);
  EXPECT_EQ(ref.Prepare(list, 0), 1);
}

TEST_F(OperandTest, ClonesReadAfresh) {
  indexes.words["grace"] = {{1, 0, 5}, {2, 0, 5}};
  CSearchWord word(&context);
  word.Parse(u"grace");
  word.Evaluate(true, false);
  // The original has read one hit before it is cloned, so a clone that took over the reading
  // position or the hits would show up below.
  word.NextWordHit();
  std::unique_ptr<CSearchNode> copy = word.Clone();
  EXPECT_EQ(copy->GetWordHitCount(), 0);
  EXPECT_EQ(copy->NextWordHit(), nullptr);
  ASSERT_EQ(copy->Evaluate(true, false), 0);
  EXPECT_EQ(*copy->NextWordHit(), (SearchWordHit{1, 0, 5}));
  // Evaluating and reading the clone leaves the original where it was, at one hit read.
  EXPECT_EQ(word.GetWordHitIndex(), 1);

  CSearchRef ref(&context);
  ref.Parse(u"Gen 1:2");
  auto refCopy = ref.Clone();
  // The clone carries the parsed reference itself, so it can be evaluated without a second Parse.
  EXPECT_EQ(static_cast<CSearchRef&>(*refCopy).GetReference().GetNumber(), ref.GetReference().GetNumber());
  CSearchXRef xref(&context);
  xref.Parse(u"KJV,12");
  auto xrefCopy = xref.Clone();
  // Parse refuses this text, as the table of parse codes shows, but the operand keeps it, and the
  // clone writes it out in full.
  EXPECT_EQ(written(static_cast<CSearchXRef&>(*xrefCopy)), "(KJV,12)");
}

// No string table here: the labels cannot be loaded, are reported and stay
// empty; a word has no label.
TEST_F(OperandTest, WrittenForms) {
  // Has to exist before the first operand is written, since it gathers the reports of the labels
  // that fail to load.
  vestamar::test::RecordedAssertions assertions;
  CSearchWord word(&context);
  word.Parse(u"grace");
  CSearchKey key(&context);
  key.Parse(u"mercy");
  CSearchRef ref(&context);
  ref.Parse(u"Gen 1:2");
  CSearchXRef xref(&context);
  xref.Parse(u"KJV,12");
  EXPECT_EQ(written(word), "grace");
  EXPECT_EQ(written(key), "(mercy)");
  const std::string reference = written(ref);
  // Only the start and the end are compared, so the test does not depend on how much of the book
  // name is written out.
  EXPECT_EQ(reference.substr(0, 4), "(Gen");
  EXPECT_EQ(reference.substr(reference.size() - 5), " 1:2)");
  EXPECT_EQ(written(xref), "(KJV,12)");
  // The reports come in the order of the calls above: key, reference, cross-reference. The word
  // adds none, which shows that it asks for no label.
  EXPECT_EQ(assertions.expressions(),
            (std::vector<std::string>{"Operator.LoadString(109)", "Operator.LoadString(112)", "Operator.LoadString(116)"}));
}

// The prepared list as words and operators.
std::string listText(const CObArray2& list) {
  std::string out;
  for (int32_t i = 0; i < list.GetSize(); ++i) {
    const auto* node = static_cast<const CSearchNode*>(list.GetAt(i));
    if (!out.empty()) out += " ";
    // Has to be settled before the cast below, because static_cast does not check the type of the
    // node. An operator appears as keyword and operand count, such as OR/3, a word as pattern and
    // language, such as grace@1033.
    if (node->IsOperator()) {
      const auto* op = static_cast<const CSearchOperator*>(node);
      out += std::string(op->GetKeyword()) + "/" + std::to_string(op->GetOperandCount());
    } else if (const auto* word = dynamic_cast<const CSearchWord*>(node)) {
      out += narrow(word->GetPattern()) + "@" + std::to_string(word->GetPattern().GetLangId());
    } else {
      out += "?";
    }
  }
  return out;
}

struct Prepared {
  // Either the number of list positions the word now takes up, its OR included, or
  // kSearchStepOver.
  int32_t result;
  std::string list;
};

Prepared prepareWord(CSearchContext& context, const char16_t* text) {
  CSearchNodeArray list;
  auto* word = new CSearchWord(&context);
  EXPECT_EQ(word->Parse(text), 0);
  list.SetAtGrow(0, word);
  // The AND behind the word shows that entries after it survive: expansion has to insert in front
  // of it and leave its operand count at 1.
  list.SetAtGrow(1, new CSearchOperatorAND(&context, 1));
  const int32_t result = word->Prepare(list, 0);
  // The list is local, so its text is taken here, while the nodes can still be read.
  return {result, listText(list)};
}

TEST_F(OperandTest, PrepareExpandsPerLanguage) {
  indexes.languages = {1033, 1031, 1036};
  // 1033 and 1031 share script 0 and 1036 has script 1; expansion by kind below picks languages by
  // this number.
  strings.scripts = {{1033, 0}, {1031, 0}, {1036, 1}};

  Prepared plain = prepareWord(context, u"grace");
  EXPECT_EQ(plain.result, 1);
  EXPECT_EQ(plain.list, "grace@1033 AND/1");

  context.SetFlags(CSearchContext::kExpandByTitleLanguages);
  Prepared all = prepareWord(context, u"grace");
  // Three languages give three words and one OR over them, so 4 positions. The words stand in the
  // reverse order of the title's languages.
  EXPECT_EQ(all.result, 4);
  EXPECT_EQ(all.list, "grace@1036 grace@1031 grace@1033 OR/3 AND/1");

  context.SetFlags(CSearchContext::kExpandByKind);
  Prepared byScript = prepareWord(context, u"grace");
  // 1036 drops out because its script differs from that of the word, which is in 1033. Two words
  // and their OR make 3.
  EXPECT_EQ(byScript.result, 3);
  EXPECT_EQ(byScript.list, "grace@1031 grace@1033 OR/2 AND/1");

  indexes.languages = {1036};
  Prepared one = prepareWord(context, u"grace");
  EXPECT_EQ(one.result, 1);
  EXPECT_EQ(one.list, "grace@1033 AND/1");  // nothing of the word's script
  context.SetFlags(CSearchContext::kExpandByTitleLanguages);
  one = prepareWord(context, u"grace");
  EXPECT_EQ(one.result, 1);
  // With a single language no OR is needed: the word is replaced in place, and it takes the
  // title's language even though its own was 1033.
  EXPECT_EQ(one.list, "grace@1036 AND/1");
}

TEST_F(OperandTest, PrepareExpandsAWildcardIntoIndexWords) {
  indexes.wordKeys = {"apple", "grace", "graces", "grade", "grape", "gross"};
  indexes.bibleWordKeys = {"grace", "grate", "grove"};

  Prepared expanded = prepareWord(context, u"GRA?E");
  // The capitals still match the lower-case keys. The word index gives grace, grade and grape, the
  // Bible index adds grate, and grace, found in both, is listed once: 4 words and their OR make 5.
  // The key graces is one character too long for the pattern.
  EXPECT_EQ(expanded.result, 5);
  EXPECT_EQ(expanded.list, "grate@1033 grape@1033 grade@1033 grace@1033 OR/4 AND/1");

  Prepared one = prepareWord(context, u"gr[o]ss");
  EXPECT_EQ(one.result, 1);
  // A single match replaces the pattern without an OR, so the position count stays 1.
  EXPECT_EQ(one.list, "gross@1033 AND/1");

  // Nothing matches: the word stays and is stepped over.
  Prepared none = prepareWord(context, u"z?");
  EXPECT_EQ(none.result, kSearchStepOver);
  EXPECT_EQ(none.list, "z?@1033 AND/1");

  indexes.flags = ITextQueryIndexes::kPhraseIndex;
  Prepared noIndex = prepareWord(context, u"gra?e");
  EXPECT_EQ(noIndex.result, kSearchStepOver);
  EXPECT_EQ(noIndex.list, "gra?e@1033 AND/1");
}

TEST_F(OperandTest, AWildcardExpandsToAtMostTheCap) {
  indexes.firstCharacterTable = false;
  // Makes 100 keys more than may be taken, and the pattern below matches them all, so the cap
  // alone decides the result.
  for (int i = 0; i < kMostExpandedWords + 100; ++i) {
    // Holds the letter, five digits and the closing null, 7 of the 8 bytes.
    char key[8];
    std::snprintf(key, sizeof key, "w%05d", i);
    indexes.wordKeys.push_back(key);
  }
  CSearchNodeArray list;
  auto* word = new CSearchWord(&context);
  word->Parse(u"w?????");
  list.SetAtGrow(0, word);
  // The cap counts words; the OR that joins them comes on top.
  EXPECT_EQ(word->Prepare(list, 0), kMostExpandedWords + 1);
  EXPECT_EQ(list.GetSize(), kMostExpandedWords + 1);
}

// The whole query through preparation: a word that expands to nothing is
// stepped over and its AND keeps its operand.
TEST_F(OperandTest, PrepareQueryKeepsTheListWhole) {
  indexes.wordKeys = {"grace"};
  indexes.words["grace"] = {{1, 0, 5}};
  QueryBuilder q(context);
  auto* a = new CSearchWord(&context);
  a->Parse(u"gra?e");
  auto* b = new CSearchWord(&context);
  b->Parse(u"x?");
  q.add(a).add(b).op<CSearchOperatorOR>(2);
  CSearchNode* failing = nullptr;
  EXPECT_EQ(PrepareQuery(q.list(), failing), 0);
  // The first pattern has one match and is replaced in place. The second stays as written, so the
  // OR still finds the two operands it counts on.
  EXPECT_EQ(listText(q.list()), "grace@1033 x?@1033 OR/2");
  Evaluation result = evaluateRoot(context, true, false);
  EXPECT_EQ(result.result, 0);
  // The unmatched pattern finds nothing when evaluated, and the OR passes on the hit of the other
  // side.
  EXPECT_EQ(result.words, (WordHits{{1, 0, 5}}));
}

// A book without indexes, or none at all: every operand gives -3.
TEST_F(OperandTest, WithoutAnIndexEveryOperandFindsNothing) {
  ::indexes::CBkIndex book(nullptr);
  COlderTitleIndexes older(book);
  EXPECT_EQ(older.GetIndexFlags(), 0);
  EXPECT_TRUE(older.GetLanguages().empty());
  EXPECT_EQ(older.FindWord(wide("grace")), nullptr);
  EXPECT_EQ(older.FindKey(wide("grace")), nullptr);
  EXPECT_EQ(older.FindReference(refs::CExtRef()), nullptr);
  context.SetIndexes(&older);
  CSearchWord word(&context);
  word.Parse(u"grace");
  CSearchKey key(&context);
  key.Parse(u"grace");
  CSearchRef ref(&context);
  ref.Parse(u"Gen 1:1");
  // Left without any text on purpose of the check below: evaluation must give the same answer for
  // an operand that was not parsed.
  CSearchXRef xref(&context);
  EXPECT_EQ(word.Evaluate(true, true), kSearchNothingFound);
  EXPECT_EQ(key.Evaluate(true, true), kSearchNothingFound);
  EXPECT_EQ(ref.Evaluate(true, true), kSearchNothingFound);
  EXPECT_EQ(xref.Evaluate(true, true), kSearchNothingFound);
  CSearchNodeArray list;
  list.SetAtGrow(0, word.Clone().release());
  // Even a word without a wildcard is stepped over when there is no word index; with the fake's
  // index the same word gives 1.
  EXPECT_EQ(static_cast<CSearchWord*>(list.GetAt(0))->Prepare(list, 0), kSearchStepOver);
}

}  // namespace
}  // namespace KardoRes::testing
