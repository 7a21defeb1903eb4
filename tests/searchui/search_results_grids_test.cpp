// The results grids of pages over an agent with fixed results: rows per hit
// and their order, time slices, reading, sorting and grouping, the checks
// of the indexes pages pass, and the reference grid's placing by reference.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/script/script_lists.h"
#include "search_agent_fixture.h"
#include "search_results_grids_fixture.h"
#include "support/captured_log.h"

namespace search_results_grids_test {
namespace {

using grid_fakes::FakeElement;
using platform::ScriptValue;
using search_agent_test::CallScript;
using searchui::VSearchResultsGrid;

using Strings = std::vector<std::string>;
using Integers = std::vector<std::int32_t>;

// `count` results of one hit each: article "a<i>", hit "h<i>".
std::vector<Fields> Numbered(int count) {
  std::vector<Fields> results;
  for (int i = 0; i < count; ++i) results.push_back(Result("a" + std::to_string(i), "h" + std::to_string(i)));
  return results;
}

// A result's hits are parted by tabs. Its term IDs are parted by tabs into one group per hit, and
// by blanks within a group. Each hit then gives one row for every combination of its columns'
// values.
TEST(SearchResultsGrid, RowsOfAHitAreTheCombinationsOfTheColumnsValues) {
  struct Case {
    const char* name;
    std::vector<Fields> results;
    Strings columns;
    Rows rows;
  };
  GridBench bench;
  // Two lemmas at hit "w" of R1: the Lemma handler comes first, so its
  // values vary fastest; the three term IDs change every two rows.
  bench.resource[0].hitElements[u"w"] = {FakeElement{u"text.l1", 0, u"lemma"}, FakeElement{u"text.l2", 1, u"lemma"}};
  // In the first case the second group "t3 t4" belongs to the second hit, so three hits with two
  // IDs each give 3 x 2 = 6 rows, not 3 x 6. In the second case one hit has three IDs and two
  // lemmas, again six rows, with the lemma changing on every row.
  const std::vector<Case> cases = {
      {"three hits with two term IDs each give six rows",
       {Result("a", "h1\th2\th3", "t1 t2\tt3 t4\tt5 t6")},
       {"SearchHit", "TermID"},
       {{"h1", "t1"}, {"h1", "t2"}, {"h2", "t3"}, {"h2", "t4"}, {"h3", "t5"}, {"h3", "t6"}}},
      {"two and three values give six rows",
       {Result("a", "w", "t1 t2 t3")},
       {"TermID", "Lemma"},
       {{"t1", "l1"}, {"t1", "l2"}, {"t2", "l1"}, {"t2", "l2"}, {"t3", "l1"}, {"t3", "l2"}}},
      {"a result without hits is one hit with an empty position",
       {Result("a", ""), Result("b", "h")},
       {"SearchArticle", "SearchHit"},
       {{"a", ""}, {"b", "h"}}},
      {"an empty part between two tabs is a hit too", {Result("a", "h1\t\th3")}, {"SearchHit"}, {{"h1"}, {""}, {"h3"}}},
      {"a name no handler claims stays an empty column",
       {Result("a", "h")},
       {"NoSuchColumn", "SearchHit"},
       {{"", "h"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bench, and with it the lemmas set for hit "w", is shared by the cases, so the results of
    // the case before must go first.
    bench.agent->resources.clear();
    bench.agent->add("R1", c.results);
    auto grid = bench.makeGrid();
    // True means that all results were taken within the time given; rows are compared only for a
    // finished grid.
    EXPECT_TRUE(grid->processResults(bench.agent, "en", c.columns, 1000));
    EXPECT_EQ(AllCells(*grid), c.rows);
    EXPECT_EQ(grid->getRowCount(), static_cast<std::int32_t>(c.rows.size()));
  }
}

TEST(SearchResultsGrid, ResourcesComeInTheAgentsOrderAndResultsInBatchesOfAThousand) {
  GridBench bench;
  // R2 is added before R1, so a grid that sorted its resources by ID would fail here.
  bench.agent->add("R2", Numbered(2500));
  bench.agent->add("Empty", {});
  bench.agent->add("R1", Numbered(1));
  auto grid = bench.makeGrid();
  // The long timeout keeps the run in one slice on a slow machine, so the single call must finish
  // the grid.
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"ResourceID", "SearchHit", "TermID"}, 60000));
  const Strings names{"article", "hits", "term-ids"};
  // The 2500 results are asked for as 1000, 1000 and the remaining 500, and R1's one result as a
  // request for one. A batch does not run over from one resource into the next, and the resource
  // without results is not asked for data.
  EXPECT_EQ(bench.agent->requests,
            (std::vector<DataRequest>{
                {"R2", names, 0, 1000}, {"R2", names, 1000, 1000}, {"R2", names, 2000, 500}, {"R1", names, 0, 1}}));
  ASSERT_EQ(grid->getRowCount(), 2501);
  // Row 2499 is the last of R2 and row 2500 the only one of R1. Five rows are asked for but two
  // exist, so four cells come back, row by row.
  EXPECT_EQ(grid->getCells({0, 1}, 2499, 5), (Strings{"R2", "h2499", "R1", "h0"}));
  // Without a term-ID column the agent is not asked for them.
  bench.agent->requests.clear();
  // Processing again on the same grid starts anew, so the requests can be compared from the first
  // one on.
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"SearchHit"}, 60000));
  EXPECT_EQ(bench.agent->requests.front().names, (Strings{"article", "hits"}));
}

TEST(SearchResultsGrid, AZeroTimeoutProcessesOneResultPerCall) {
  GridBench bench;
  bench.agent->add("R1", {Result("a", "h1\th2"), Result("b", "h3")});
  bench.agent->add("R2", {Result("c", "h4")});
  auto grid = bench.makeGrid();
  // Even without time a call takes one whole result: "a" brings both of its hits at once, which
  // makes two rows. A result is not split between slices, and every call makes progress.
  EXPECT_FALSE(grid->processResults(bench.agent, "", {"SearchHit"}, 0));
  EXPECT_EQ(grid->getRowCount(), 2);
  EXPECT_FALSE(grid->continueProcessing(0));
  EXPECT_EQ(grid->getRowCount(), 3);
  // The third call moves on to R2 and takes its only result. It answers true itself, so no further
  // call is needed just to learn that the grid is complete.
  EXPECT_TRUE(grid->continueProcessing(0)) << "the last result finishes the grid";
  EXPECT_EQ(grid->getRowCount(), 4);
  // After the end: YES at once, nothing read again, nothing added.
  bench.agent->requests.clear();
  EXPECT_TRUE(grid->continueProcessing(0));
  EXPECT_TRUE(grid->searchFinished());
  EXPECT_TRUE(bench.agent->requests.empty());
  EXPECT_EQ(AllCells(*grid), (Rows{{"h1"}, {"h2"}, {"h3"}, {"h4"}}));
}

TEST(SearchResultsGrid, ASliceEndsAtTheFirstResultAfterItsDeadline) {
  // The clock moves 1 ms per reading, and the grid reads it once per
  // result: 5 ms slices take five results each.
  GridBench bench;
  bench.agent->add("R1", Numbered(12));
  SteppingClock clock;
  // The function from clock() refers back to the SteppingClock, which is declared before the grid
  // so that it is still there whenever the grid reads the time.
  auto grid = bench.makeGrid(clock.clock());
  std::vector<std::int32_t> rowsPerSlice;
  // The first slice belongs to processResults and the later ones to continueProcessing, so the row
  // count is noted after each of them.
  bool done = grid->processResults(bench.agent, "", {"SearchHit"}, 5);
  rowsPerSlice.push_back(grid->getRowCount());
  while (!done) {
    done = grid->continueProcessing(5);
    rowsPerSlice.push_back(grid->getRowCount());
  }
  // The counts are running totals: five results, five more, then the two left of the twelve, at
  // one row each.
  EXPECT_EQ(rowsPerSlice, (Integers{5, 10, 12}));
}

// Where a slice ends is checked against a clock the test moves
// (ASliceEndsAtTheFirstResultAfterItsDeadline); on the real clock a busy
// machine can stop any slice for any time, so here only what the slices
// build is compared.
TEST(SearchResultsGrid, SlicesOfManyHitsBuildTheSameGridAsOneCall) {
  GridBench bench;
  std::vector<Fields> results;
  for (int i = 0; i < 5000; ++i) {
    // Each result has five hits with one term ID apiece and so gives five rows; 5000 results make
    // the 25000 rows checked below. The articles repeat after 97 results, so equal values also
    // occur far apart.
    results.push_back(Result("a" + std::to_string(i % 97), "h1\th2\th3\th4\th5", "t1\tt2\tt3\tt4\tt5"));
  }
  bench.agent->add("R1", results);
  const Strings columns{"ResourceID", "SearchArticle", "SearchHit", "TermID"};
  auto whole = bench.makeGrid();
  // Ten minutes, so that the grid used as the measure is built in a single call even on a busy
  // machine.
  ASSERT_TRUE(whole->processResults(bench.agent, "", columns, 600000));

  auto sliced = bench.makeGrid();
  int slices = 0;
  bool done = false;
  while (!done) {
    const std::int32_t before = sliced->getRowCount();
    // Only the first slice may call processResults, as another call would begin the grid again;
    // the others carry on from where the last one stopped.
    done = slices == 0 ? sliced->processResults(bench.agent, "", columns, 5) : sliced->continueProcessing(5);
    ++slices;
    // This also makes sure the loop ends: a slice that added nothing would stop the test here
    // instead of repeating without end. It holds for the last slice too, which takes the last
    // result and reports the end in the same call.
    ASSERT_GT(sliced->getRowCount() - before, 0) << "every slice takes at least one result";
  }
  EXPECT_EQ(sliced->getRowCount(), 25000);
  // With a single slice the comparison below would only set two uninterrupted runs side by side.
  EXPECT_GT(slices, 1);
  const std::vector<std::int32_t> all{0, 1, 2, 3};
  EXPECT_EQ(sliced->getCells(all, 0, 25000), whole->getCells(all, 0, 25000));
}

TEST(SearchResultsGrid, CellsFindUniqueRowsAndCompareRows) {
  GridBench bench;
  // The article column reads A, A, B, B, A and the hits h0 to h4 are all different; the expected
  // rows below follow from these two columns.
  bench.agent->add("R1",
                   {Result("A", "h0"), Result("A", "h1"), Result("B", "h2"), Result("B", "h3"), Result("A", "h4")});
  auto grid = bench.makeGrid();
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"SearchArticle", "SearchHit"}, 1000));
  // Answers the rows whose values differ from those of the row before: row 2 changes from A to B
  // and row 4 back to A. Row 0 has no row before it and is not listed. "Unique" thus means a
  // change between neighbours, as A counts again at row 4.
  EXPECT_EQ(grid->findUniqueRows({0}, 0, 5), (Integers{2, 4}));
  EXPECT_EQ(grid->findUniqueRows({0}, 1, 2), (Integers{2}));
  // The count may run past the end; the search then stops at the last row.
  EXPECT_EQ(grid->findUniqueRows({0}, 3, 99), (Integers{4}));
  // Without columns no two rows can differ, so there is no change to report.
  EXPECT_EQ(grid->findUniqueRows({}, 0, 5), (Integers{}));
  EXPECT_EQ(grid->findUniqueRows({0}, 9, 5), (Integers{}));
  // A difference in one of the columns is enough: the articles of rows 0 and 1 are equal, but
  // their hits are not.
  EXPECT_EQ(grid->findUniqueRows({0, 1}, 0, 3), (Integers{1, 2}));
  // Cells come in the order the columns are named, here hit before article, and only rows 3 and 4
  // exist of the ten asked for.
  EXPECT_EQ(grid->getCells({1, 0}, 3, 10), (Strings{"h3", "B", "h4", "A"}));
  EXPECT_EQ(grid->getCells({0}, 5, 1), Strings{});
  EXPECT_EQ(grid->getCells({0}, 99, 1), Strings{});
  EXPECT_EQ(grid->getCells({0}, 0, 0), Strings{});
  EXPECT_EQ(grid->getCells({0}, -1, 5), Strings{}) << "a negative first row is past the rows";
  EXPECT_EQ(grid->getCells({0}, 0, -1), Strings{});
  EXPECT_EQ(grid->findUniqueRows({0}, -3, 5), (Integers{}));
  // Only the sign of the answer counts: zero for equal values, below zero when the left row comes
  // first.
  EXPECT_EQ(grid->compareRows({0}, 0, 1), 0);
  EXPECT_LT(grid->compareRows({0}, 1, 2), 0);
  // The articles of rows 4 and 0 are both A, so the second column decides, and h4 comes after h0.
  EXPECT_GT(grid->compareRows({0, 1}, 4, 0), 0);
}

TEST(SearchResultsGrid, SortingKeepsTiesInTheOrderRowsWereAdded) {
  GridBench bench;
  // Article descending, then term ID ascending; h2 and h5 tie on both.
  bench.agent->add("R1", {Result("A", "h0", "2"), Result("B", "h1", "1"), Result("A", "h2", "1"),
                          Result("B", "h3", "2"), Result("A", "h4", "0"), Result("A", "h5", "1")});
  auto grid = bench.makeGrid();
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"SearchArticle", "TermID", "SearchHit"}, 1000));
  // Row 5 stands before row 2 here and after it in the result, which shows that ties follow the
  // row index and not the order in which the caller listed the rows.
  std::vector<std::int32_t> rows{5, 0, 2, 4, 1, 3};
  // Only the article has a direction, -1 for descending; the term ID has none and is sorted
  // ascending. B gives rows 1 and 3 (IDs 1, 2), then A gives rows 4, 2, 5, 0 (IDs 0, 1, 1, 2).
  grid->sortRowIndexes(rows, {0, 1}, {-1});
  EXPECT_EQ(rows, (Integers{1, 3, 4, 2, 5, 0})) << "the listed rows, ties by ascending index";
  // The same keys with both directions spelled out, now moving the grid's own rows; the hit column
  // shows which row went where.
  grid->sort({0, 1}, {-1, 1});
  EXPECT_EQ(CellsOf(*grid, {2}), (Rows{{"h1"}, {"h3"}, {"h4"}, {"h2"}, {"h5"}, {"h0"}}));
  // Ties of a later sort go back to the order the rows were added in.
  grid->sort({0}, {});
  // The sort before had left the A rows as h4, h2, h5, h0. Sorted by article alone they come as
  // h0, h2, h4, h5, so the earlier sort has no influence on ties.
  EXPECT_EQ(CellsOf(*grid, {2}), (Rows{{"h0"}, {"h2"}, {"h4"}, {"h5"}, {"h1"}, {"h3"}}));
}

TEST(SearchResultsGrid, IndexesFromPagesAreCheckedBeforeUse) {
  GridBench bench;
  // Two rows and two columns: 0 and 1 are the only valid indexes of either kind, and the cases go
  // just past them or below zero.
  bench.agent->add("R1", {Result("A", "h0"), Result("B", "h1")});
  auto grid = bench.makeGrid();
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"SearchArticle", "SearchHit"}, 1000));
  // The call is kept as a function so that it runs, and throws, inside the loop's try block and
  // not while the table is built.
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"GetCells past the columns",
       [&] {
         grid->getCells({0, 2}, 0, 1);
       },
       "columnIndex >= 0 && columnIndex < nColumnCount"},
      {"GetCells with a negative column", [&] { grid->getCells({-1}, 0, 1); }, "columnIndex >= 0"},
      {"CompareRows past the columns", [&] { grid->compareRows({7}, 0, 1); }, "nColumnCount"},
      {"CompareRows past the rows", [&] { grid->compareRows({0}, 0, 2); }, "nRightRowIndex < nTotalRowCount"},
      {"CompareRows with a negative row", [&] { grid->compareRows({0}, -1, 0); }, "nLeftRowIndex < nTotalRowCount"},
      {"FindUniqueRows past the columns",
       [&] {
         grid->findUniqueRows({0, 2}, 0, 2);
       },
       "nColumnCount"},
      {"Sort without keys", [&] { grid->sort({}, {}); }, "nColumnIndexes > 0"},
      {"Sort with more keys than columns",
       [&] {
         // Each of these indexes is valid by itself; it is the number of keys, three for two
         // columns, that fails.
         grid->sort({0, 1, 0}, {});
       },
       "nColumnIndexes <= nColumnCount"},
      {"Sort past the columns", [&] { grid->sort({2}, {}); }, "VSearchResultsGrid sort: Invalid index"},
      {"SortRowIndexes past the columns",
       [&] {
         // Both rows exist, so the failure can only come from the column.
         std::vector<std::int32_t> rows{0, 1};
         grid->sortRowIndexes(rows, {3}, {});
       },
       "[columnIndexes intAtIndex:nColumnIndex] < nColumnCount"},
      {"SortRowIndexes past the rows",
       [&] {
         // Row 1 is valid and row 2 is not: every listed row has to be checked, not just the
         // first.
         std::vector<std::int32_t> rows{1, 2};
         grid->sortRowIndexes(rows, {0}, {});
       },
       "rowIndex >= 0 && rowIndex < nTotalRowCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Reached only when the call did not throw. The test goes on, so one run reports every case
      // that fails.
      ADD_FAILURE() << "no failure";
    } catch (const platform::ScriptException& failure) {
      // Only part of the message is compared, which leaves room for other text around the
      // condition.
      EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
    }
  }
  // The sorts that were refused must not have moved any rows before they failed.
  EXPECT_EQ(AllCells(*grid), (Rows{{"A", "h0"}, {"B", "h1"}})) << "the grid is as it was";
}

TEST(SearchResultsGrid, AResourceThatCannotBeOpenedAddsNoRowsWhenTheColumnsNeedIt) {
  // Set up before the grid runs, so that the message about the resource is caught.
  vestamar::test::CapturedLog log(kLogDebug);
  GridBench bench;
  bench.resource[0].hitReferences[u"h1"] = u"bible.1.1.1";
  // The bench's librarian holds only R1 and R2, so this ID has results at the agent but no
  // resource to open.
  bench.agent->add("Gone", {Result("g", "h9")});
  bench.agent->add("R1", {Result("a", "h1")});
  auto grid = bench.makeGrid();
  // The reference column gets its value from the resource, by way of the hit. A resource that
  // cannot be opened does not fail the call: its results are passed over, its ID is kept in
  // skippedResources, and processing still runs to the end.
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"ResourceID", "Reference:bible"}, 1000));
  EXPECT_EQ(AllCells(*grid), (Rows{{"R1", "bible.1.1.1"}}));
  EXPECT_EQ(grid->skippedResources(), Strings{"Gone"});
  EXPECT_NE(log.text().find("could not open resource Gone"), std::string::npos) << log.text();
  // Columns that do not read the resource keep its rows.
  ASSERT_TRUE(grid->processResults(bench.agent, "", {"ResourceID", "SearchHit"}, 1000));
  EXPECT_EQ(AllCells(*grid), (Rows{{"Gone", "h9"}, {"R1", "h1"}}));
  // The list belongs to one run: the second run opens nothing for its columns and so starts and
  // ends with no skipped resource.
  EXPECT_TRUE(grid->skippedResources().empty());
}

// Goes through the script interface as a page does, with lists passed as host objects and numbers
// as script numbers. The first part compares the complete list of method names, so adding,
// renaming or reordering one has to be done here as well.
TEST(SearchResultsGrid, PagesScriptOnlyTheNamedMethods) {
  GridBench bench;
  bench.agent->add("R1", {Result("A", "h0"), Result("A", "h1"), Result("B", "h2")});
  auto grid = bench.makeGrid();
  Strings names;
  for (const auto& method : grid->scriptClass().methods) names.push_back(method.name);
  EXPECT_EQ(names, (Strings{"ProcessResults", "ContinueProcessing", "GetRowCount", "GetCells", "Sort", "SortRowIndexes",
                            "CompareRows", "FindUniqueRows"}));
  EXPECT_TRUE(grid->scriptClass().properties.empty());

  auto columns = std::make_shared<VStrings>(Strings{"SearchArticle", "SearchHit"});
  // With no time the first call takes one of the three results and answers false, which leaves
  // work for ContinueProcessing.
  EXPECT_TRUE(CallScript(*grid, "ProcessResults",
                         {bench.agentValue(), ScriptValue::string("en"), ScriptValue::hostObject(columns),
                          ScriptValue::number(0)})
                  .asBoolean() == false);
  // Each call takes one more result, so the empty loop ends once the third is in.
  while (!CallScript(*grid, "ContinueProcessing", {ScriptValue::number(0)}).asBoolean()) {
  }
  EXPECT_EQ(CallScript(*grid, "GetRowCount").asNumber(), 3);
  auto indexes = std::make_shared<VIntegers>();
  // Column 1 is the hit. Five rows are asked for from row 1 on, and the two that exist come back.
  indexes->integerArray = {1};
  const ScriptValue cells =
      CallScript(*grid, "GetCells", {ScriptValue::hostObject(indexes), ScriptValue::number(1), ScriptValue::number(5)});
  ASSERT_NE(cells.hostObjectAs<VStrings>(), nullptr);
  EXPECT_EQ(cells.hostObjectAs<VStrings>()->items, (Strings{"h1", "h2"}));
  // The same list object now names column 0, the article, for the calls that follow; its only
  // change is at row 2, from A to B.
  indexes->integerArray = {0};
  const ScriptValue unique = CallScript(
      *grid, "FindUniqueRows", {ScriptValue::hostObject(indexes), ScriptValue::number(0), ScriptValue::number(3)});
  ASSERT_NE(unique.hostObjectAs<VIntegers>(), nullptr);
  EXPECT_EQ(unique.hostObjectAs<VIntegers>()->integerArray, Integers{2});
  auto rows = std::make_shared<VIntegers>();
  rows->integerArray = {2, 0, 1};
  auto down = std::make_shared<VIntegers>();
  down->integerArray = {-1};
  // The rows are handed back through the list the page passed in, not as a return value, so the
  // test keeps its own pointer to that list.
  CallScript(*grid, "SortRowIndexes",
             {ScriptValue::hostObject(rows), ScriptValue::hostObject(indexes), ScriptValue::hostObject(down)});
  EXPECT_EQ(rows->integerArray, (Integers{2, 0, 1})) << "sorted in place";
  CallScript(*grid, "Sort", {ScriptValue::hostObject(indexes), ScriptValue::hostObject(down)});
  // Descending by article puts B's h2 first; h0 and h1 tie on A and keep the order they were added
  // in.
  EXPECT_EQ(CellsOf(*grid, {1}), (Rows{{"h2"}, {"h0"}, {"h1"}}));

  // What is not an agent, or not a list, fails the call.
  EXPECT_THROW(CallScript(*grid, "ProcessResults",
                          {ScriptValue::hostObject(columns), ScriptValue::string(""), ScriptValue::hostObject(columns),
                           ScriptValue::number(0)}),
               platform::ScriptException);
  EXPECT_THROW(
      CallScript(*grid, "GetCells", {ScriptValue::string("0"), ScriptValue::number(0), ScriptValue::number(1)}),
      platform::ScriptException);
}

// ---- the reference grid

using searchui::VSearchResultsReferenceGrid;

// Each reference with each resource's article ("-" for none).
Rows ArticlesByReference(const VSearchResultsReferenceGrid& grid) {
  Rows rows;
  // References number the rows and resource IDs the columns; their positions in these two lists
  // are the indexes getReferenceArticle takes.
  const Strings references = grid.getReferences();
  const Strings resources = grid.getResourceIDs();
  for (std::size_t r = 0; r < references.size(); ++r) {
    std::vector<std::string> row{references[r]};
    for (std::size_t c = 0; c < resources.size(); ++c) {
      const std::string article = grid.getReferenceArticle(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c));
      // The grid answers empty text where a resource has no result at a reference; the dash keeps
      // such gaps visible in the expected rows.
      row.push_back(article.empty() ? "-" : article);
    }
    rows.push_back(row);
  }
  return rows;
}

// Results of different resources with the same reference share a row, and each resource keeps a
// column of its own in the agent's order.
TEST(SearchResultsReferenceGrid, ResultsArePlacedByReferenceOneColumnPerResource) {
  struct Case {
    const char* name;
    std::vector<Fields> first, second;
    Rows rows;
  };
  // In the second case R1's two references and R2's three have none in common and make five rows.
  // They are ordered by number and not as text: bible.10.1.1 comes after bible.2.1.1. In the last
  // case a2 takes the place of a1, as a cell holds a single result.
  const std::vector<Case> cases = {
      {"two resources at the same three verses",
       {Result("a1", "h", "", "bible.1.1.1"), Result("a2", "h", "", "bible.1.1.2"),
        Result("a3", "h", "", "bible.1.1.3")},
       {Result("b1", "h", "", "bible.1.1.1"), Result("b2", "h", "", "bible.1.1.2"),
        Result("b3", "h", "", "bible.1.1.3")},
       {{"bible.1.1.1", "a1", "b1"}, {"bible.1.1.2", "a2", "b2"}, {"bible.1.1.3", "a3", "b3"}}},
      {"references only one resource has, in data-type order",
       {Result("a1", "h", "", "bible.1.1.2"), Result("a2", "h", "", "bible.2.1.1")},
       {Result("b1", "h", "", "bible.1.1.1"), Result("b2", "h", "", "bible.1.2.1"),
        Result("b3", "h", "", "bible.10.1.1")},
       {{"bible.1.1.1", "-", "b1"},
        {"bible.1.1.2", "a1", "-"},
        {"bible.1.2.1", "-", "b2"},
        {"bible.2.1.1", "a2", "-"},
        {"bible.10.1.1", "-", "b3"}}},
      {"the later of two results at one reference",
       {Result("a1", "h1", "", "bible.1.1.1"), Result("a2", "h2", "", "bible.1.1.1")},
       {Result("b1", "h", "", "bible.1.1.1")},
       {{"bible.1.1.1", "a2", "b1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so the agent holds only the results of that case.
    GridBench bench;
    bench.agent->add("R1", c.first);
    bench.agent->add("R2", c.second);
    auto grid = bench.makeReferenceGrid();
    // The empty list means no filter; with filter strings the call would fail.
    ASSERT_TRUE(grid->processResults(bench.agent, "bible", {}, 1000));
    EXPECT_EQ(grid->getResourceIDs(), (Strings{"R1", "R2"}));
    EXPECT_EQ(ArticlesByReference(*grid), c.rows);
  }
}

TEST(SearchResultsReferenceGrid, HitsAndTermIdsOfAReferencesResult) {
  GridBench bench;
  // The first and the third result share bible.1.1.1, so a3 replaces a1 with everything that
  // belonged to it: the hit "x" remains, and none of the earlier hits or term IDs are left.
  bench.agent->add("R1", {Result("a1", "h1\th2", "t1 t2\tt3", "bible.1.1.1"), Result("a2", "", "", "bible.1.1.2"),
                          Result("a3", "x", "", "bible.1.1.1")});
  bench.agent->add("R2", {Result("b1", "k1", "t9", "bible.1.1.2")});
  auto grid = bench.makeReferenceGrid();
  ASSERT_TRUE(grid->processResults(bench.agent, "", {}, 1000));
  // Without a data type the grid asks for the plain name "reference"; with "bible", as further
  // down, for "reference:bible". The fake agent answers both from the same field.
  EXPECT_EQ(bench.agent->requests.front().names, (Strings{"reference", "article", "hits", "term-ids"}));
  EXPECT_EQ(grid->getReferenceArticleHits(0, 0), Strings{"x"}) << "the later result replaced the first";
  EXPECT_EQ(grid->getReferenceArticleTermIDs(0, 0), Strings{""});
  // The result a2 exists but has no hits, which gives a list with one empty text. Where a resource
  // has no result at all, as R2 at the first verse, the list itself is empty.
  EXPECT_EQ(grid->getReferenceArticleHits(1, 0), Strings{""}) << "no hits: one empty text";
  EXPECT_EQ(grid->getReferenceArticleHits(1, 1), Strings{"k1"});
  EXPECT_EQ(grid->getReferenceArticleTermIDs(1, 1), Strings{"t9"});
  EXPECT_EQ(grid->getReferenceArticle(0, 1), "") << "R2 has nothing at the first verse";
  EXPECT_EQ(grid->getReferenceArticleHits(0, 1), Strings{});
  EXPECT_EQ(grid->getReferenceArticleTermIDs(0, 1), Strings{});

  // A second bench keeps this run's requests apart, so the first one recorded is the one to
  // compare.
  GridBench other;
  other.agent->add("R1", {Result("a1", "h1\th2", "t1 t2\tt3", "bible.1.1.1")});
  auto second = other.makeReferenceGrid();
  ASSERT_TRUE(second->processResults(other.agent, "bible", {}, 1000));
  EXPECT_EQ(other.agent->requests.front().names, (Strings{"reference:bible", "article", "hits", "term-ids"}));
  EXPECT_EQ(second->getReferenceArticleHits(0, 0), (Strings{"h1", "h2"}));
  // Term IDs stay grouped by hit: "t1 t2" is one text for h1 and is not cut at the blank, so both
  // lists have the same length.
  EXPECT_EQ(second->getReferenceArticleTermIDs(0, 0), (Strings{"t1 t2", "t3"}));
}

TEST(SearchResultsReferenceGrid, FailuresOfTheFilterAndTheIndexes) {
  GridBench bench;
  bench.agent->add("R1", {Result("a1", "h", "", "bible.1.1.1")});
  auto grid = bench.makeReferenceGrid();
  // Filter strings make the call throw. The same grid is then processed without them, so the
  // failure must leave it usable.
  EXPECT_THROW(grid->processResults(bench.agent, "bible", {"bible.1"}, 1000), platform::ScriptException);
  ASSERT_TRUE(grid->processResults(bench.agent, "bible", {}, 1000));
  struct Case {
    std::int32_t reference, resource;
    const char* message;
  };
  // With one reference and one resource, 0 is the only valid index. Each case breaks just one of
  // the two, so the message shows which check failed; an index that is too large and a negative
  // one break the same condition.
  for (const Case& c : std::vector<Case>{{1, 0, "referenceIndex >= 0"},
                                         {-1, 0, "referenceIndex >= 0"},
                                         {0, 1, "resourceIndex >= 0"},
                                         {0, -1, "resourceIndex >= 0"}}) {
    SCOPED_TRACE(std::to_string(c.reference) + "," + std::to_string(c.resource));
    // All three getters must make the same checks, so each pair of indexes is tried on each of
    // them.
    for (const auto& call :
         std::vector<std::function<void()>>{[&] { grid->getReferenceArticle(c.reference, c.resource); },
                                            [&] { grid->getReferenceArticleHits(c.reference, c.resource); },
                                            [&] { grid->getReferenceArticleTermIDs(c.reference, c.resource); }}) {
      try {
        call();
        ADD_FAILURE() << "no failure";
      } catch (const platform::ScriptException& failure) {
        EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
      }
    }
  }
  // Collects the message outside the try block: had the call not thrown, the list would be empty
  // and the comparison below would fail.
  Strings filterText;
  try {
    grid->processResults(bench.agent, "bible", {"bible.1"}, 1000);
  } catch (const platform::ScriptException& failure) {
    filterText.push_back(failure.what());
  }
  EXPECT_EQ(filterText, Strings{"Filter Strings handling not ported in VSearchResultsReferenceGrid processResults"});
}

TEST(SearchResultsReferenceGrid, AZeroTimeoutProcessesOneResultPerCall) {
  GridBench bench;
  // The verses arrive out of order, the second before the first, so a row must also be placed
  // ahead of one that an earlier slice added.
  bench.agent->add("R1", {Result("a1", "h", "", "bible.1.1.2"), Result("a2", "h", "", "bible.1.1.1")});
  bench.agent->add("R2", {Result("b1", "h", "", "bible.1.1.3")});
  auto grid = bench.makeReferenceGrid();
  std::vector<std::size_t> references;
  bool done = grid->processResults(bench.agent, "bible", {}, 0);
  references.push_back(grid->getReferences().size());
  while (!done) {
    done = grid->continueProcessing(0);
    references.push_back(grid->getReferences().size());
  }
  // Each call, the first included, takes one result, and each result brings a new reference. The
  // third call already answers true, so there is no fourth entry.
  EXPECT_EQ(references, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_TRUE(grid->continueProcessing(0));
  EXPECT_EQ(grid->getReferences(), (Strings{"bible.1.1.1", "bible.1.1.2", "bible.1.1.3"}));
}

TEST(SearchResultsReferenceGrid, PagesScriptOnlyTheNamedMethods) {
  GridBench bench;
  bench.agent->add("R1", {Result("a1", "h1\th2", "t1\tt2", "bible.1.1.1")});
  auto grid = bench.makeReferenceGrid();
  Strings names;
  for (const auto& method : grid->scriptClass().methods) names.push_back(method.name);
  // The names are those pages use, which need not match the C++ ones: the last is
  // GetReferenceArticleTermIds here and getReferenceArticleTermIDs in C++.
  EXPECT_EQ(names, (Strings{"ProcessResults", "ContinueProcessing", "GetResourceIDs", "GetReferences",
                            "GetReferenceArticle", "GetReferenceArticleHits", "GetReferenceArticleTermIds"}));
  // The filter must be passed as a list even when there is nothing to filter; an empty one lets
  // the call go through.
  EXPECT_TRUE(CallScript(*grid, "ProcessResults",
                         {bench.agentValue(), ScriptValue::string("bible"),
                          ScriptValue::hostObject(std::make_shared<VStrings>()), ScriptValue::number(100)})
                  .asBoolean());
  EXPECT_EQ(CallScript(*grid, "GetReferences").hostObjectAs<VStrings>()->items, Strings{"bible.1.1.1"});
  EXPECT_EQ(CallScript(*grid, "GetResourceIDs").hostObjectAs<VStrings>()->items, Strings{"R1"});
  // Script numbers serve as the indexes, the reference first and then the resource. An article
  // comes back as a string, while hits and term IDs come back as list objects.
  EXPECT_EQ(CallScript(*grid, "GetReferenceArticle", {ScriptValue::number(0), ScriptValue::number(0)}).asString(),
            "a1");
  EXPECT_EQ(CallScript(*grid, "GetReferenceArticleHits", {ScriptValue::number(0), ScriptValue::number(0)})
                .hostObjectAs<VStrings>()
                ->items,
            (Strings{"h1", "h2"}));
  EXPECT_EQ(CallScript(*grid, "GetReferenceArticleTermIds", {ScriptValue::number(0), ScriptValue::number(0)})
                .hostObjectAs<VStrings>()
                ->items,
            (Strings{"t1", "t2"}));
}

}  // namespace
}  // namespace search_results_grids_test
