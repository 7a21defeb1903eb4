// The results grids pages create with ActiveXObject: a search agent's
// results as a table of one row per hit ("LibraryTools.QelSearchResultsGrid",
// VSearchResultsGrid) and arranged by reference, one row per reference and
// one column per resource ("LibraryTools.QelSearchResultsReferenceGrid",
// VSearchResultsReferenceGrid). Both fill themselves in time slices: each
// processing call works until its deadline (timeout milliseconds from the
// call), at least one result, and answers whether all are done.
//
// The tables are the library tools' (tools/grids/); these are their drivers
// over the agent and their script faces. Failed checks end the call as a
// platform::ScriptException with the check's text. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/script_value.h"
#include "tools/grids/column_handler.h"
#include "tools/grids/reference_grid.h"
#include "tools/grids/search_results_grid.h"

namespace bridge {
class DataTypeManager;
}

namespace searchui {

class AgentSearchResults;

class SearchAgent;

inline constexpr char kSearchResultsGridName[] = "LibraryTools.QelSearchResultsGrid";
inline constexpr char kSearchResultsReferenceGridName[] = "LibraryTools.QelSearchResultsReferenceGrid";

// A new grid of either name; null for any other.
std::shared_ptr<platform::ScriptHostObject> MakeResultsGrid(const std::string& name);

// The agent behind a script value: the agent's script object (or any host
// object that is an agent); null for anything else.
std::shared_ptr<SearchAgent> AgentOfScriptValue(const platform::ScriptValue& value);

class VSearchResultsGrid final : public platform::ScriptHostObject {
 public:
  // Null services are the engine's shared ones (tests hand fakes); the
  // librarian of the services also opens the results' resources.
  explicit VSearchResultsGrid(const LibraryTools::ColumnHandlerServices& services = {},
                              LibraryTools::SliceDeadline::Clock clock = nullptr);
  ~VSearchResultsGrid() override;

  const platform::ScriptClass& scriptClass() const override;

  // Starts over: one column per name (a name no handler claims stays an
  // empty column), rows from every resource the agent has results in.
  bool processResults(std::shared_ptr<SearchAgent> agent, const std::string& locale,
                      const std::vector<std::string>& columnNames, std::int32_t timeout);
  // YES at once when done.
  bool continueProcessing(std::int32_t timeout);
  bool searchFinished() const { return searchFinished_; }

  std::int32_t getRowCount() const;
  std::int32_t getColumnCount() const;
  // The cells of the window of rows, row by row in the order of the column
  // indexes; the window is cut to the rows there are.
  std::vector<std::string> getCells(const std::vector<std::int32_t>& columnIndexes, std::int32_t firstRow,
                                    std::int32_t rowCount) const;
  // A direction below 0 sorts that key descending; ties keep the order the
  // rows were added in.
  void sort(const std::vector<std::int32_t>& columnIndexes, const std::vector<std::int32_t>& directions);
  void sortRowIndexes(std::vector<std::int32_t>& rowIndexes, const std::vector<std::int32_t>& columnIndexes,
                      const std::vector<std::int32_t>& directions) const;
  std::int32_t compareRows(const std::vector<std::int32_t>& columnIndexes, std::int32_t leftRow,
                           std::int32_t rightRow) const;
  // The rows of the window that start a new group on the columns; never the
  // window's first row.
  std::vector<std::int32_t> findUniqueRows(const std::vector<std::int32_t>& columnIndexes, std::int32_t firstRow,
                                           std::int32_t rowCount) const;

  // Resources left out because they could not be opened for the columns.
  const std::vector<std::string>& skippedResources() const { return skipped_; }

 private:
  void checkColumnIndexes(const std::vector<std::int32_t>& columnIndexes) const;
  void finish();

  LibraryTools::SearchResultsGridTable table_;
  IQelLibrarian* librarian_;
  LibraryTools::SliceDeadline::Clock clock_;
  std::shared_ptr<SearchAgent> agent_;  // while processing
  std::unique_ptr<AgentSearchResults> results_;
  std::vector<std::string> skipped_;
  bool searchFinished_ = false;
};

class VSearchResultsReferenceGrid final : public platform::ScriptHostObject {
 public:
  // `compare` null: the registered bridge::DataTypeManager's comparison.
  explicit VSearchResultsReferenceGrid(LibraryTools::ReferenceGridTable::Compare compare = nullptr,
                                       LibraryTools::SliceDeadline::Clock clock = nullptr);
  ~VSearchResultsReferenceGrid() override;

  const platform::ScriptClass& scriptClass() const override;

  // The data type names the reference asked of the agent ("reference:" and
  // the type); a non-empty filter is refused.
  bool processResults(std::shared_ptr<SearchAgent> agent, const std::string& dataType,
                      const std::vector<std::string>& referenceFilter, std::int32_t timeout);
  bool continueProcessing(std::int32_t timeout);

  std::vector<std::string> getResourceIDs() const;
  std::vector<std::string> getReferences() const;
  // Empty where the resource has no result at the reference.
  std::string getReferenceArticle(std::int32_t referenceIndex, std::int32_t resourceIndex) const;
  std::vector<std::string> getReferenceArticleHits(std::int32_t referenceIndex, std::int32_t resourceIndex) const;
  std::vector<std::string> getReferenceArticleTermIDs(std::int32_t referenceIndex, std::int32_t resourceIndex) const;

 private:
  bool process(const LibraryTools::ProcessingDeadline& deadline);
  void checkIndexes(std::int32_t referenceIndex, std::int32_t resourceIndex) const;

  LibraryTools::ReferenceGridTable table_;
  LibraryTools::ReferenceGridTable::Compare compare_;
  LibraryTools::SliceDeadline::Clock clock_;
  std::shared_ptr<SearchAgent> agent_;  // while processing
  std::unique_ptr<AgentSearchResults> results_;
};

}  // namespace searchui
