// The table behind "LibraryTools.QelSearchResultsGrid": the results of a
// finished search read block by block, each hit turned into rows by the
// column handlers (the cross product of their values), then read, compared,
// sorted and grouped by column. Failures are thrown (result codes as longs,
// std::bad_alloc); the component turns them into result codes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/collections/data_grid.h"
#include "core/com/wide_str.h"
#include "core/unicode/ustring.h"
#include "tools/grids/column_handler.h"

class IQelLibrarian;
class IQelResource;
class IQelResourceSearchResults;
class IQelResourceSearchResultsEx;
class IQelResourceTextRangeCreate;
class IQelResourceTextRangeElementsAll;

namespace LibraryTools {

// Results are fetched in blocks of this many.
inline constexpr std::uint32_t kResultBlockSize = 1000;

// The resources of the results that have any, in the results' order.
std::vector<unicode::ustring> ResourcesWithResults(IQelResourceSearchResultsEx& results);

// The tab-separated tokens of a hits or term-ids text, runs of tabs skipped.
std::vector<std::u16string_view> SplitTabbedTokens(std::u16string_view text);
// The parts between single tabs: the empty text is one empty part.
std::vector<std::u16string_view> SplitAtEveryTab(std::u16string_view text);

// When a processing slice ends: it stops before the next result (or block,
// or resource) once this time has passed and at least one result of the
// slice is done.
struct SliceDeadline {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  std::chrono::steady_clock::time_point at;
  Clock clock;  // null: the steady clock (tests hand their own)
};
// None: no end.
using ProcessingDeadline = std::optional<SliceDeadline>;
bool DeadlinePassed(const ProcessingDeadline& deadline);

// Where the front end's grids read results differently from the engine's.
struct GridRules {
  // Hits and term IDs split at every tab (a result without hits is one hit
  // with an empty position) instead of between runs of tabs.
  bool splitAtEveryTab = false;
  // A handler with no value for a hit fails the processing (HitWithoutValues)
  // instead of leaving its cells empty.
  bool hitWithoutValuesFails = false;
  // Set: a resource that cannot be opened while the columns need it adds no
  // rows and is reported here, instead of failing the processing.
  std::function<void(const unicode::ustring& resourceId)> resourceSkipped;
};

// Thrown under GridRules::hitWithoutValuesFails.
struct HitWithoutValues {};

// Where a processing stands, so that one interrupted by a failure resumes
// without repeating or skipping rows.
struct GridProcessingState {
  std::vector<const char16_t*> fieldNames;
  int articleField = -1, hitsField = -1, termIdsField = -1;
  std::unique_ptr<WideStrListHolder> values;  // the current block, row-major
  IQelResourceSearchResultsEx* results = nullptr;
  IQelLibrarian* librarian = nullptr;
  IQelResource* resource = nullptr;
  IQelResourceTextRangeCreate* rangeCreator = nullptr;
  IQelResourceTextRangeElementsAll* elementsReader = nullptr;
  std::size_t resourceIndex = 0;
  std::uint32_t resultCount = 0;
  std::uint32_t blockIndex = 0;
  std::uint32_t blockSize = 0;
  std::uint32_t resultIndex = 0;
  std::size_t hitIndex = 0;  // hits of the current result already in rows
  bool resourceBegun = false, blockRead = false, articleBegun = false;
  HitInfo hit;
};

class SearchResultsGridTable {
 public:
  SearchResultsGridTable();
  ~SearchResultsGridTable();
  SearchResultsGridTable(const SearchResultsGridTable&) = delete;
  SearchResultsGridTable& operator=(const SearchResultsGridTable&) = delete;

  // The handlers' compare, parse-render and librarian (tests hand fakes);
  // kept across processings.
  void SetServices(const ColumnHandlerServices& services) { context_.SetServices(services); }
  void SetRules(GridRules rules) { rules_ = std::move(rules); }

  // Whether every handler accepts every resource with results; false when
  // no resource has any. The table is not touched.
  bool CheckColumns(IQelResourceSearchResults* results, const char16_t* locale, std::size_t nameCount,
                    const char16_t* const* names);
  // Starts over from the results; true when the processing is complete,
  // false when the deadline ended the slice first. A failure is thrown with
  // the rows made so far kept and the state left for ContinueProcessing.
  bool ProcessResults(IQelResourceSearchResults* results, const char16_t* locale, std::size_t nameCount,
                      const char16_t* const* names, const ProcessingDeadline& deadline = std::nullopt);
  bool ContinueProcessing(const ProcessingDeadline& deadline = std::nullopt);
  void Stop() noexcept { state_.reset(); }
  bool IsProcessing() const noexcept { return state_ != nullptr; }

  std::size_t GetRowCount() const noexcept { return grid_.GetRowCount(); }
  std::size_t GetColumnCount() const noexcept { return grid_.GetColumnCount(); }
  const std::vector<unicode::ustring>& GetResourceIds() const noexcept { return resources_; }

  // Display texts of the columns for the window of rows, row by row; the
  // window is cut to the rows there are. An unclaimed column shows "".
  std::vector<WideStrArrayHolder> GetCells(std::size_t columnCount, const std::uint32_t* columns,
                                           std::size_t firstRow, std::size_t rowCount) const;
  int CompareRows(std::size_t columnCount, const std::uint32_t* columns, std::size_t left, std::size_t right) const;
  void Sort(std::size_t columnCount, const std::uint32_t* columns, std::size_t directionCount,
            const std::int32_t* directions);
  // Orders the listed rows by the keys as Sort orders the grid; rows equal
  // on every key by ascending index. Every row must exist.
  void SortRowIndexes(std::vector<std::uint32_t>& rows, std::size_t columnCount, const std::uint32_t* columns,
                      std::size_t directionCount, const std::int32_t* directions) const;
  std::vector<std::uint32_t> FindUniqueRows(std::size_t columnCount, const std::uint32_t* columns,
                                            std::size_t firstRow, std::size_t rowCount, std::uint32_t maximum) const;

 private:
  void CheckColumnIndexes(std::size_t columnCount, const std::uint32_t* columns) const;
  std::vector<QelUtil::DataGridSortKey> SortKeys(std::size_t columnCount, const std::uint32_t* columns,
                                                 std::size_t directionCount, const std::int32_t* directions) const;
  int CompareCells(std::uint32_t column, std::size_t left, std::size_t right) const;
  bool RunProcessing(const ProcessingDeadline& deadline);
  void BeginResource(GridProcessingState& state);
  void ReadBlock(GridProcessingState& state);
  void ProcessResult(GridProcessingState& state);
  void ProcessHit(GridProcessingState& state, std::u16string_view hit, std::u16string_view termIds);
  void AddHitRows();

  bool NeedsResource() const;

  ColumnHandlerContext context_;
  GridRules rules_;
  QelUtil::DataGrid grid_;
  std::vector<unicode::ustring> resources_;
  std::unique_ptr<GridProcessingState> state_;
  std::vector<DataGridCell> rowBuffer_, copyBuffer_;
};

}  // namespace LibraryTools
