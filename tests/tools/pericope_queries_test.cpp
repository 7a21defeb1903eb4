// The pericope set's reference index and the three queries, over the dotted
// references of the data type double.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "core/util/runtime_error.h"
#include "searchindex/index_file.h"
#include "support/data_type_manager_double.h"
#include "support/pericope_set_writer.h"
#include "tools/pericopes/pericope_queries.h"
#include "core/unicode/case_mapping.h"
#include "core/utility/string_similarity.h"

namespace {

using LibraryTools::CQelPericopeSetIndexer;
using LibraryTools::PericopeCompiledData;
using LibraryTools::PericopeRecord;
using LibraryTools::PericopeSetRecord;
using LibraryTools::PericopeSetTable;
using vestamar::test::PericopeFixture;

// Sorted by reference already, so index i is the i-th key; fan-out 2 makes
// three levels: root -> two nodes -> four leaves of two keys.
const std::vector<PericopeFixture> kThreeLevels = {
    {u"Creation", u"bible.1.1-bible.1.3"},   {u"Rest", u"bible.1.4-bible.1.6"},
    {u"Garden", u"bible.1.7"},               {u"Garden again", u"bible.1.7"},
    {u"Flood", u"bible.2.1-bible.2.10"},     {u"Ark", u"bible.2.5"},
    {u"Covenant", u"bible.2.11-bible.3.2"},  {u"Babel", u"bible.3.3-bible.3.9"},
};


// The manager is declared before the table, so at teardown the indexers go first and the compare
// they were given outlives them. Tests fill the table through AddSet, then either search one index
// with Find or hand the whole table to the LibraryTools queries.
class PericopeQueriesTest : public testing::Test {
 protected:
  // Builds both halves of a record from the same fixtures: the reference tree yields pericope
  // indexes, and the compiled data turns an index into a title and reference. The two must keep
  // the same order, or a hit would appear under another pericope's title.
  void AddSet(const char16_t* name, const std::vector<PericopeFixture>& pericopes, unsigned fanOut,
              const char16_t* dataType = u"bible") {
    const auto tree = vestamar::test::pericopeReferenceTree(pericopes, fanOut);
    // The tree bytes, the memory file and the index file are locals, so Load has to take over what
    // it needs; nothing in the record may lean on them once AddSet returns.
    input::MemFile<util::op::Noop> source(tree.data(), tree.size());
    SearchUtil::CIndexFile file(source);
    PericopeSetRecord record;
    record.dataTypeName = dataType;
    record.data = PericopeCompiledData(vestamar::test::pericopeCompiledData(pericopes));
    record.index = std::make_unique<CQelPericopeSetIndexer>(manager.compare);
    record.index->Load(file);
    table[name] = std::move(record);
  }

  // Searches one index below the query layer and returns pericope indexes in the order the search
  // records them. An unknown set name throws from at() instead of being skipped.
  std::vector<std::uint32_t> Find(const char16_t* name, const char16_t* reference, const char16_t* code) {
    std::vector<std::uint32_t> found;
    table.at(name).index->Find(reference, LibraryTools::CompareCodeFromText(code), found);
    return found;
  }

  vestamar::test::DataTypeManagerDouble manager;
  PericopeSetTable table;
};

TEST_F(PericopeQueriesTest, FindReferenceOverThreeLevelsFollowsEveryCode) {
  AddSet(u"Genesis", kThreeLevels, 2);
  const auto& root = *table.at(u"Genesis").index->root();
  ASSERT_FALSE(root.leaf);
  ASSERT_FALSE(root.children[0]->leaf);
  ASSERT_TRUE(root.children[0]->children[0]->leaf);

  struct Case {
    const char16_t* code;
    const char16_t* reference;
    std::vector<std::uint32_t> expected;
  };
  // For bible.2.5, keys 0 to 3 end before it, key 4 (2.1-2.10) contains it, key 5 equals it, and
  // keys 6 and 7 start after it. Key 4 is therefore absent from less, greater and their or-equal
  // forms, yet counts for not-equal, superset and intersect. For the subset of bible.2, key 6
  // drops out because it runs on to 3.2. In the last row, key 1 (1.4-1.6) is found by overlap; a
  // real equal test on 1.5 would find nothing.
  const Case cases[] = {
      // Two equal keys inside a child the whole-child test takes: both.
      {u"equal", u"bible.1.7", {2, 3}},
      {u"equal", u"bible.2.5", {5}},
      {u"equal", u"bible.2.6", {}},
      {u"not-equal", u"bible.2.5", {0, 1, 2, 3, 4, 6, 7}},
      {u"less", u"bible.2.5", {0, 1, 2, 3}},
      {u"less-equal", u"bible.2.5", {0, 1, 2, 3, 5}},
      {u"greater", u"bible.2.5", {6, 7}},
      // The equal key lies in a child whose last key is that key.
      {u"greater-equal", u"bible.2.5", {5, 6, 7}},
      {u"superset", u"bible.2.5", {4, 5}},
      {u"superset", u"bible.3.4", {7}},
      {u"subset", u"bible.2.5", {5}},
      {u"subset", u"bible.1", {0, 1, 2, 3}},
      {u"subset", u"bible.2", {4, 5}},
      // Unknown, empty and wrongly cased texts intersect.
      {u"intersect", u"bible.2.5", {4, 5}},
      {u"", u"bible.2.10-bible.3.3", {4, 6, 7}},
      {u"Equal", u"bible.1.5", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code, c.code + std::char_traits<char16_t>::length(c.code)));
    EXPECT_EQ(Find(u"Genesis", c.reference, c.code), c.expected);
  }
}

// A fan-out of 4 puts all three keys in one leaf, where an equal search stops at a single hit. The
// three-level tree returns both equal keys for the same reference, so the number of hits depends
// on the tree's shape.
TEST_F(PericopeQueriesTest, EqualInOneLeafRecordsOneOfTwoEqualKeys) {
  AddSet(u"Leaf", {{u"a", u"bible.1.5"}, {u"b", u"bible.1.7"}, {u"c", u"bible.1.7"}}, 4);
  ASSERT_TRUE(table.at(u"Leaf").index->root()->leaf);
  const auto found = Find(u"Leaf", u"bible.1.7", u"equal");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0] == 1 || found[0] == 2);
  EXPECT_EQ(Find(u"Leaf", u"bible.1.6", u"equal"), std::vector<std::uint32_t>{});
}

TEST_F(PericopeQueriesTest, FailingCompareMeansNoRelation) {
  AddSet(u"Genesis", kThreeLevels, 2);
  // The switch is thrown after AddSet, so the tree loads with a working compare and the failures
  // begin with the searches. It takes effect at all only because the indexer asks the manager's
  // compare at search time.
  manager.settings.failCompares = true;
  // Tests that ask for a relation find nothing; those that ask for its
  // absence (superset: "not ends before") take what they reach.
  for (const char16_t* code : {u"equal", u"less", u"greater", u"greater-equal"})
    EXPECT_TRUE(Find(u"Genesis", u"bible.2.5", code).empty());
}

TEST_F(PericopeQueriesTest, FindReferenceListsSetsInListOrderAndSkipsUnknownNames) {
  AddSet(u"A", kThreeLevels, 2);
  AddSet(u"B", {{u"Whole", u"bible.2"}}, 4);
  // Results are grouped by the caller's list, not by the order in which the sets were added: B's
  // only pericope covers the whole of chapter 2, then A adds its indexes 4 and 5.
  const auto records = LibraryTools::FindReferenceRecords(table, {u"B", u"missing", u"A"}, u"bible.2.5",
                                                          LibraryTools::kCompareSuperset);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].setName, u"B");
  EXPECT_EQ(records[0].title, u"Whole");
  EXPECT_EQ(records[1].setName, u"A");
  EXPECT_EQ(records[1].title, u"Flood");
  EXPECT_EQ(records[1].reference, u"bible.2.1-bible.2.10");
  EXPECT_EQ(records[2].index, 5u);
}

// A subtype is the type followed by a plus sign and more text, so bible+kjv belongs to bible,
// while biblex, which only shares the first letters, does not. The flag admits subtypes, and the
// relation runs one way: asking for bible+kjv does not bring back bible.
TEST_F(PericopeQueriesTest, FindDataTypeMatchesTypeAndSubtypes) {
  AddSet(u"b1", {{u"x", u"bible.1"}}, 4, u"bible");
  AddSet(u"b2", {{u"x", u"bible.1"}}, 4, u"bible+kjv");
  AddSet(u"b3", {{u"x", u"bible.1"}}, 4, u"biblex");
  AddSet(u"b4", {{u"x", u"bible.1"}}, 4, u"");
  using Names = std::vector<unicode::ustring>;
  EXPECT_EQ(LibraryTools::FindDataTypeNames(table, u"bible", true), (Names{u"b1", u"b2"}));
  EXPECT_EQ(LibraryTools::FindDataTypeNames(table, u"bible", false), (Names{u"b1"}));
  EXPECT_EQ(LibraryTools::FindDataTypeNames(table, u"bible+kjv", true), (Names{u"b2"}));
  EXPECT_EQ(LibraryTools::FindDataTypeNames(table, u"", false), (Names{u"b4"}));
}

std::vector<std::u16string> Titles(const std::vector<PericopeRecord>& records) {
  std::vector<std::u16string> titles;
  for (const auto& record : records) titles.emplace_back(record.title.c_str());
  return titles;
}

TEST_F(PericopeQueriesTest, MatchTitleRanksByScoreThenListThenIndex) {
  AddSet(u"A", {{u"The Flood", u"bible.1"}, {u"Babel", u"bible.2"}, {u"the flood", u"bible.3"}}, 4);
  AddSet(u"B", {{u"THE FLOOD", u"bible.1"}, {u"Floods", u"bible.2"}}, 4);
  using T = std::vector<std::u16string>;
  struct Case {
    std::vector<unicode::ustring> names;
    const char16_t* title;
    std::uint32_t maximum, minimum;
    bool exact;
    T expected;
  };
  // The maximum is applied after ranking. In exact mode with minimum 0, A yields indexes 0 and 2
  // and B yields index 0, all at 100, so a maximum of 2 keeps just A's two. In the similarity row
  // that lists B before A, a maximum of 2 leaves Floods at 91 and then THE FLOOD, the first found
  // of the three titles tied at 71. A score equal to the minimum is admitted.
  const Case cases[] = {
      // Exact: equal after lower-casing scores 100, the rest 0 in the order found.
      {{u"B", u"A"}, u"The FLOOD", 10, 100, true, {u"THE FLOOD", u"The Flood", u"the flood"}},
      {{u"A", u"B"}, u"The FLOOD", 10, 0, true, {u"The Flood", u"the flood", u"THE FLOOD", u"Babel", u"Floods"}},
      {{u"A", u"B"}, u"The FLOOD", 2, 0, true, {u"The Flood", u"the flood"}},
      {{u"A", u"B"}, u"The FLOOD", 0, 0, true, {}},
      {{u"missing"}, u"The FLOOD", 10, 0, true, {}},
      // Similarity to "flood": "floods" 91, "the flood" 71, "babel" 20.
      {{u"A", u"B"}, u"fLoOd", 10, 92, false, {}},
      {{u"A", u"B"}, u"fLoOd", 10, 91, false, {u"Floods"}},
      {{u"A", u"B"}, u"fLoOd", 10, 60, false, {u"Floods", u"The Flood", u"the flood", u"THE FLOOD"}},
      {{u"B", u"A"}, u"fLoOd", 2, 0, false, {u"Floods", u"THE FLOOD"}},
      {{u"A"}, u"fLoOd", 10, 101, false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Titles(LibraryTools::MatchTitleRecords(table, c.names, c.title, c.maximum, c.minimum, c.exact)),
              c.expected);
  const auto records = LibraryTools::MatchTitleRecords(table, {u"A"}, u"the flood", 10, 100, false);
  ASSERT_EQ(records.size(), 2u);
  // The index is the pericope's place in its set, not its rank. Babel at index 1 scores below 100
  // and is dropped, so the second record carries index 2.
  EXPECT_EQ(records[1].index, 2u);
  EXPECT_EQ(records[1].reference, u"bible.3");
  EXPECT_EQ(records[1].setName, u"A");
}

// The similar titles are those the measure itself ranks, whatever the
// letters (repeated, accented, Greek) and the minimum and list size: each
// answer equals the measure run over every title, sorted by score with
// ties in the order found, and cut to the maximum.
TEST_F(PericopeQueriesTest, MatchTitleAnswersAsTheMeasureOverEveryTitle) {
  const std::vector<std::u16string> titles = {
      u"Sermon on the Mount", u"The Sermon on the Plain", u"Mount of Olives", u"Moses on the mountain",
      u"Bénédiction sur la montagne", u"Ἡ ἐπὶ τοῦ ὄρους ὁμιλία", u"ὄρος", u"aaaa", u"a", u"Noah",
      u"Sermón del monte", u"On the Mount", u"mmmmmmmm", u"The Lord's Prayer"};
  std::vector<PericopeFixture> set;
  for (std::size_t i = 0; i < titles.size(); ++i)
    set.push_back({titles[i], u"bible." + std::u16string(1, static_cast<char16_t>(u'1' + i % 9))});
  AddSet(u"A", set, 4);
  for (const char16_t* query : {u"sermon on the mount", u"ὄρους", u"aa", u"montagne", u"m", u"x"}) {
    std::u16string lowered(query);
    WideStrLowerInPlace(lowered.data());
    std::vector<std::pair<int, std::u16string>> scored;
    for (const std::u16string& title : titles) {
      std::u16string candidate = title;
      WideStrLowerInPlace(candidate.data());
      scored.emplace_back(StringSimilarity(candidate.c_str(), lowered.c_str()), title);
    }
    // Stability keeps tied titles in set order; a plain sort could swap them, and the expected
    // lists would then disagree with a correct answer.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::uint32_t minimum : {0u, 20u, 40u, 60u, 80u}) {
      for (std::uint32_t maximum : {1u, 3u, 15u}) {
        std::vector<std::u16string> expected;
        for (const auto& [score, title] : scored)
          if (score >= static_cast<int>(minimum) && expected.size() < maximum) expected.push_back(title);
        EXPECT_EQ(Titles(LibraryTools::MatchTitleRecords(table, {u"A"}, query, maximum, minimum, false)), expected)
            << "minimum " << minimum << ", maximum " << maximum;
      }
    }
  }
}

}  // namespace

namespace {

// Reads a 32-bit little-endian value: the bytes 10 01 00 00 in hex make 272. The top byte is made
// unsigned before its shift, because a value of 128 or more moved up by 24 would run into the sign
// bit of int. Four bytes must exist from the given position on.
std::uint32_t WordAt(const std::vector<std::uint8_t>& data, std::size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

TEST(PericopeCompiledDataTest, ChecksTablesAndTextsAgainstTheData) {
  const std::vector<PericopeFixture> two = {{u"First", u"bible.1"}, {u"Second", u"bible.2"}};
  {
    vestamar::test::CompiledDataSwitches open;
    open.lastTitleUnterminated = true;
    const PericopeCompiledData data(vestamar::test::pericopeCompiledData(two, open));
    EXPECT_EQ(data.Title(1), u"Second");  // ends at the data's end
    EXPECT_EQ(data.Reference(0), u"bible.1");
    EXPECT_EQ(data.Title(2), u"");  // past the count
  }
  // Member pointers let one loop set a single switch per pass, so each refusal stems from one kind
  // of damage. The constructor itself must throw, before a title is asked for.
  for (auto broken : {&vestamar::test::CompiledDataSwitches::titleOffsetPastData,
                      &vestamar::test::CompiledDataSwitches::tableOffsetPastData}) {
    vestamar::test::CompiledDataSwitches switches;
    switches.*broken = true;
    EXPECT_THROW(PericopeCompiledData(vestamar::test::pericopeCompiledData(two, switches)), util::RuntimeError);
  }
  auto shortHeader = vestamar::test::pericopeCompiledData(two);
  shortHeader.resize(20);
  EXPECT_THROW(PericopeCompiledData{shortHeader}, util::RuntimeError);
  EXPECT_TRUE(PericopeCompiledData({}).empty());

  // Many pericopes sharing one long title: refused before a whole-set list
  // would copy it for each of them.
  std::vector<PericopeFixture> many(4000, PericopeFixture{u"t", u"bible.1"});
  many[0].title = std::u16string(2000, u'x');
  auto shared = vestamar::test::pericopeCompiledData(many);
  // The title table's offset is read from byte 12 of the header. Zeroing each four-byte entry
  // makes 4000 pericopes name one title of 2000 characters, which would expand to 8,000,000
  // characters.
  const std::uint32_t titleTable = WordAt(shared, 12);
  for (std::size_t i = 0; i < many.size(); ++i)
    for (int b = 0; b < 4; ++b) shared[titleTable + i * 4 + b] = 0;
  EXPECT_THROW(PericopeCompiledData{shared}, util::RuntimeError);
  // Rebuilt without the patched table, the long title is still there but belongs to one pericope
  // alone, so the size check has to let it pass.
  many.resize(40);
  EXPECT_NO_THROW(PericopeCompiledData{vestamar::test::pericopeCompiledData(many)});
}

}  // namespace
