// "LibraryTools.QelSearchResultsGrid": a finished search as a table of one
// row per hit value, over SearchResultsGridTable, with its script twin.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/search_results_grids.h"
#include "tools/grids/search_results_grid.h"

namespace LibraryTools {

// Both interfaces work on the same table, so rows processed or sorted through one are seen in that
// state through the other. The overloads differ only in their parameters: counted arrays on the
// C++ side, list objects and signed numbers on the script side.
class CQelSearchResultsGrid final
    : public Component<CQelSearchResultsGrid, DIQelSearchResultsGrid, IQelSearchResultsGrid> {
 public:
  // Direct access for C++ code that holds the concrete class. The reference is not const, so
  // changes made through it show in both interfaces, and it is valid only as long as the component
  // lives.
  SearchResultsGridTable& Table() noexcept { return table_; }

  // IQelSearchResultsGrid
  HRESULT CheckColumns(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* locale,
                       std::uint32_t columnCount, const char16_t* const* columnNames) override;
  HRESULT ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* locale,
                         std::uint32_t columnCount, const char16_t* const* columnNames) override;
  // S_OK stands for true from the table and S_FALSE for false; the script form turns the same
  // answer into `done`.
  HRESULT ContinueProcessing(std::int32_t timeout) override;
  HRESULT Stop() override;
  HRESULT GetRowCount(std::uint32_t* count) override;
  // On success the caller takes over the array and the texts in it; an empty answer gives no array
  // and a count of zero.
  HRESULT GetCells(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t firstRow,
                   std::uint32_t rowCount, std::uint32_t* cellCount, char16_t*** cells) override;
  HRESULT CompareRows(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t leftRow,
                      std::uint32_t rightRow, std::int32_t* order) override;
  HRESULT Sort(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t directionCount,
               const std::int32_t* directions) override;
  HRESULT FindUniqueRows(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t firstRow,
                         std::uint32_t rowCount, std::uint32_t maximum, std::uint32_t* count,
                         std::uint32_t** rows) override;

  // DIQelSearchResultsGrid (Stop is shared)
  HRESULT CheckColumns(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale, IUnknown* columns,
                       bool* suits) override;
  HRESULT ProcessResults(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale, IUnknown* columns,
                         std::int32_t timeout, bool* done) override;
  HRESULT ContinueProcessing(std::int32_t timeout, bool* done) override;
  HRESULT GetRowCount(std::int32_t* count) override;
  // A negative rowCount means all rows from firstRow on, while a negative firstRow is an invalid
  // argument.
  HRESULT GetCells(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount,
                   DIQelStrings** cells) override;
  HRESULT CompareRows(IUnknown* columnIndexes, std::int32_t leftRow, std::int32_t rightRow,
                      std::int32_t* order) override;
  HRESULT Sort(IUnknown* columnIndexes, IUnknown* directions) override;
  HRESULT FindUniqueRows(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount, std::int32_t maximum,
                         DIQelIntegers** rows) override;

 private:
  // The component's only data of its own; the methods keep nothing between calls outside it.
  SearchResultsGridTable table_;
};

}  // namespace LibraryTools
