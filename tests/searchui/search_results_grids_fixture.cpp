/*
 * Serves the results grids from a list of results held in memory and builds both kinds of grid
 * over fakes. A test fills the agent, makes a grid from the bench and has it process the agent;
 * the grid then asks for resource IDs, counts and batches of values, and the agent notes the
 * batches it was asked for. The cell helpers cut the grid's flat answer back into rows for
 * comparison. The bench must outlive its grids, which are given pointers to its members.
 */
#include "search_results_grids_fixture.h"

#include <algorithm>

namespace search_results_grids_test {

Fields Result(const std::string& article, const std::string& hits, const std::string& termIds,
              const std::string& reference) {
  Fields fields{{"article", article}, {"hits", hits}};
  // Term IDs and reference are stored only when given; getResultData answers empty text for a
  // field that is not there.
  if (!termIds.empty()) fields["term-ids"] = termIds;
  if (!reference.empty()) fields["reference"] = reference;
  return fields;
}

std::int64_t FakeAgent::totalResultCount() const {
  std::int64_t total = 0;
  // Counts results and not hits: one result with the hits "h1\th2" adds one.
  for (const auto& resource : resources) total += static_cast<std::int64_t>(resource.second.size());
  return total;
}

std::vector<std::string> FakeAgent::getResultResources() const {
  std::vector<std::string> ids;
  for (const auto& resource : resources) ids.push_back(resource.first);
  return ids;
}

std::int32_t FakeAgent::getResourceResultCount(const std::string& resourceID) {
  for (const auto& resource : resources) {
    if (resource.first == resourceID) return static_cast<std::int32_t>(resource.second.size());
  }
  return 0;
}

std::vector<std::string> FakeAgent::getResultData(const std::string& resourceID,
                                                  const std::vector<std::string>& dataNames, std::int32_t start,
                                                  std::int32_t count) {
  // Noted before the lookup, so a request for an unknown resource is recorded too.
  requests.push_back({resourceID, dataNames, start, count});
  std::vector<std::string> values;
  for (const auto& resource : resources) {
    if (resource.first != resourceID) continue;
    const auto& results = resource.second;
    // The end is cut to the results there are: start 2000 and count 1000 over 2500 results reads
    // 2000 to 2499.
    for (std::int32_t i = start; i < std::min<std::int32_t>(start + count, static_cast<std::int32_t>(results.size()));
         ++i) {
      for (const std::string& name : dataNames) {
        // Every name that begins with "reference" answers the plain reference.
        const std::string key = name.rfind("reference", 0) == 0 ? "reference" : name;
        const auto found = results[static_cast<std::size_t>(i)].find(key);
        // A lacking field still takes its place, so each result fills exactly dataNames.size()
        // entries: a0, h0, a1, h1 for article and hits.
        values.push_back(found != results[static_cast<std::size_t>(i)].end() ? found->second : "");
      }
    }
  }
  return values;
}

const platform::ScriptClass kFakeAgentClass{"FakeAgent", {}, {}};
const platform::ScriptClass& FakeAgent::scriptClass() const { return kFakeAgentClass; }

GridBench::GridBench() {
  librarian.resources[u"R1"] = &resource[0];
  librarian.resources[u"R2"] = &resource[1];
}

std::shared_ptr<searchui::VSearchResultsGrid> GridBench::makeGrid(LibraryTools::SliceDeadline::Clock clock) {
  LibraryTools::ColumnHandlerServices services;
  services.compare = &manager.compare;
  services.parseRender = &parseRender;
  services.librarian = &librarian;
  return std::make_shared<searchui::VSearchResultsGrid>(services, std::move(clock));
}

std::shared_ptr<searchui::VSearchResultsReferenceGrid> GridBench::makeReferenceGrid(
    LibraryTools::SliceDeadline::Clock clock) {
  return std::make_shared<searchui::VSearchResultsReferenceGrid>(
      [](const char16_t* left, const char16_t* right, std::uint32_t mask) {
        // The mask keeps just the comparison bits the grid asked for.
        return vestamar::test::CompareDottedReferences(left, right) & mask;
      },
      std::move(clock));
}

Rows CellsOf(const searchui::VSearchResultsGrid& grid, const std::vector<std::int32_t>& columns) {
  const std::vector<std::string> cells = grid.getCells(columns, 0, grid.getRowCount());
  Rows rows;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // A new row starts at each multiple of the column count: with two columns, at cells 0, 2 and
    // 4.
    if (i % columns.size() == 0) rows.emplace_back();
    rows.back().push_back(cells[i]);
  }
  return rows;
}

Rows AllCells(const searchui::VSearchResultsGrid& grid) {
  std::vector<std::int32_t> columns;
  for (std::int32_t i = 0; i < grid.getColumnCount(); ++i) columns.push_back(i);
  return CellsOf(grid, columns);
}

}  // namespace search_results_grids_test
