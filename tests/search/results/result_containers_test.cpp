// The result containers of searches over resources: per-resource results
// finished into position and score order, the records of a search found by
// identifier, and term lists sorted without repeats.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "search/results/resource_results.h"
#include "search/results/search_results.h"
#include "search/results/term_list_results.h"

namespace KardoRes::testing {
namespace {

// Fills the containers by hand, finishes them and checks order, counts and lookup, with no worker
// involved. Candidates pass through MakeRecord into a finished ResourceResults, which the tests
// inspect directly or hand to a SearchResults. Adding and finishing are separate steps: the
// ordered views and counts are read after Finish, and asking for a result again takes the finished
// mark away. The collections of both kinds keep records with a repeated identifier and count them,
// while a lookup gives the first.
struct Candidate {
  std::uint32_t article;
  std::uint32_t offset;
  std::uint16_t score;
  int hits;
};

// A candidate with 0 hits still calls GetResult, so it is collected but has nothing to show. The
// record comes back already finished.
std::unique_ptr<ResourceResults> MakeRecord(const char16_t* id, const std::vector<Candidate>& candidates) {
  auto record = std::make_unique<ResourceResults>(id);
  for (const Candidate& c : candidates) {
    SearchResult& result = record->GetResult(c.article, c.offset);
    result.score = c.score;
    // Hits stand 10 apart so that none share a place and join: 2 hits at offset 5 land on 5 and
    // 15, and the hit count equals the number asked for.
    for (int h = 0; h < c.hits; ++h) result.AddHit(c.article, c.offset + static_cast<std::uint32_t>(h) * 10, 3, "t" + std::to_string(h));
  }
  record->Finish();
  return record;
}

std::vector<std::tuple<std::uint32_t, std::uint32_t>> Places(const std::vector<SearchResult*>& results) {
  std::vector<std::tuple<std::uint32_t, std::uint32_t>> places;
  for (const SearchResult* result : results) places.emplace_back(result->article, result->offset);
  return places;
}

// Five places are collected but only four have hits, which gives 1 + 2 + 1 + 3 = 7 hits.
TEST(ResourceResultsTest, FinishOrdersByPlaceAndScoreAndLeavesOutResultsWithoutHits) {
  // Added out of order; (2, 0) has no hit; (1, 5) and (3, 1) tie on score.
  const auto record = MakeRecord(u"res", {{3, 1, 50, 1}, {1, 5, 50, 2}, {2, 0, 90, 0}, {1, 0, 20, 1}, {4, 9, 70, 3}});
  using Place = std::tuple<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(Places(record->OrderedResults()), (std::vector<Place>{{1, 0}, {1, 5}, {3, 1}, {4, 9}}));
  // Highest score first: 70, then the two with 50, then 20. The tie is settled by place, so (1, 5)
  // precedes (3, 1) although it was added later. The 90 of (2, 0) would lead if it had a hit.
  EXPECT_EQ(Places(record->SortedResults()), (std::vector<Place>{{4, 9}, {1, 5}, {3, 1}, {1, 0}}));
  EXPECT_EQ(record->GetResultCount(), 4u);
  EXPECT_EQ(record->GetHitCount(), 7u);
  EXPECT_EQ(record->CollectedCount(), 5u);
  EXPECT_TRUE(record->IsFinished());
}

TEST(ResourceResultsTest, GetResultFindsThePlaceAndUnfinishes) {
  auto record = MakeRecord(u"res", {{1, 2, 10, 1}});
  // Asking for an existing place returns the same result, with its score of 10 and no second
  // entry, but the record must be finished again even if nothing is added.
  SearchResult& again = record->GetResult(1, 2);
  EXPECT_FALSE(record->IsFinished());
  EXPECT_EQ(again.score, 10);
  EXPECT_EQ(record->CollectedCount(), 1u);
  // With sorting off, Finish still counts both results but leaves the score order empty.
  record->SetSort(false);
  record->GetResult(0, 0).AddHit(0, 0, 1, "g");
  record->Finish();
  EXPECT_EQ(record->GetResultCount(), 2u);
  EXPECT_TRUE(record->SortedResults().empty());
}

// The two hits at offset 30 become one with both term ids and length 6, so four calls leave three
// hits. They are kept by offset, not in the order added: 10, 30, 40.
TEST(ResourceResultsTest, HitsAtOnePlaceJoinTheirTerms) {
  SearchResult result;
  result.AddHit(1, 30, 4, "a");
  result.AddHit(1, 10, 2, "a");
  result.AddHit(1, 30, 6, "b");
  // A hit of a whole document carries no id.
  result.AddHit(1, 40, 0, "");
  ASSERT_EQ(result.hits.size(), 3u);
  EXPECT_EQ(result.hitCount, 3u);
  EXPECT_EQ(result.hits[0].offset, 10u);
  EXPECT_EQ(result.hits[1].length, 6u);
  EXPECT_EQ(result.hits[1].termIds, (std::set<std::string>{"a", "b"}));
  EXPECT_TRUE(result.hits[2].termIds.empty());
}

// The second record named "a" cannot be reached through Find, yet it counts in the totals: 2 + 1 +
// 1 results and 3 + 4 + 1 hits.
TEST(SearchResultsTest, FindAtCountsAndClear) {
  SearchResults results;
  results.Add(MakeRecord(u"a", {{1, 0, 5, 2}, {2, 0, 5, 1}}));
  results.Add(MakeRecord(u"b", {{1, 0, 5, 4}}));
  results.Add(MakeRecord(u"a", {{7, 0, 5, 1}}));
  EXPECT_EQ(results.Count(), 3u);
  // A repeated identifier keeps its first place in the index.
  EXPECT_EQ(results.Find(u"a"), results.At(0));
  EXPECT_EQ(results.Find(u"b"), results.At(1));
  EXPECT_EQ(results.Find(u"c"), nullptr);
  EXPECT_EQ(results.At(3), nullptr);
  EXPECT_EQ(results.GetResultCount(), 4u);
  EXPECT_EQ(results.GetHitCount(), 8u);
  results.Clear();
  EXPECT_EQ(results.Count(), 0u);
  // Clear has to empty the identifier index as well, or Find would return a pointer to a destroyed
  // record.
  EXPECT_EQ(results.Find(u"a"), nullptr);
  EXPECT_EQ(results.GetResultCount(), 0u);
}

// A repeat is the same text with the same type, so "moses" stays twice, once as type 2 and once as
// type 3. Terms are ordered by text first and then by type, which brings the five added down to
// three.
TEST(TermListTest, FinishSortsAndDropsRepeats) {
  TermListResourceData data(u"res");
  data.AddTerm(u"moses", 2);
  data.AddTerm(u"abraham", 3);
  data.AddTerm(u"moses", 2);
  data.AddTerm(u"moses", 3);
  data.AddTerm(u"abraham", 3);
  data.Finish();
  ASSERT_EQ(data.TermCount(), 3u);
  const struct {
    const char16_t* text;
    std::int32_t type;
  } expected[] = {{u"abraham", 3}, {u"moses", 2}, {u"moses", 3}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(data.TermText(i), unicode::ustring(expected[i].text)) << i;
    EXPECT_EQ(data.TermType(i), expected[i].type) << i;
  }
  // An index past the end is answered, not refused: the text is empty and the type is 4.
  EXPECT_TRUE(data.TermText(3).empty());
  EXPECT_EQ(data.TermType(3), 4);
}

TEST(TermListTest, NullIdentifierIsEmpty) {
  TermListResourceData data(nullptr);
  EXPECT_TRUE(data.GetIdentifier().empty());
  data.SetIdentifier(u"x");
  EXPECT_EQ(data.GetIdentifier(), unicode::ustring(u"x"));
}

TEST(TermListTest, ResultsFindTheFirstAndCountEveryTerm) {
  TermListResults results;
  auto first = std::make_unique<TermListResourceData>(u"same");
  first->AddTerm(u"a", 2);
  // Taken before the move below leaves first empty. The list then owns the object, so the address
  // stays good until Clear.
  TermListResourceData* firstAddress = first.get();
  auto second = std::make_unique<TermListResourceData>(u"same");
  second->AddTerm(u"b", 2);
  second->AddTerm(u"c", 3);
  results.Add(std::move(first));
  results.Add(std::move(second));
  EXPECT_EQ(results.Find(u"same"), firstAddress);
  EXPECT_EQ(results.Find(u"other"), nullptr);
  EXPECT_EQ(results.At(2), nullptr);
  EXPECT_EQ(results.Count(), 2u);
  // 1 + 2 terms: the second list counts although Find does not reach it.
  EXPECT_EQ(results.TotalTerms(), 3u);
  results.Clear();
  EXPECT_EQ(results.Count(), 0u);
  EXPECT_EQ(results.TotalTerms(), 0u);
}

}  // namespace
}  // namespace KardoRes::testing
