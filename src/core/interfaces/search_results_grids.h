// The two tables a finished resource search can be turned into: the grid of
// one row per hit value (columns named by the caller, sorted, grouped and read
// in windows) and the grid of results regrouped by reference. Texts handed out
// are new copies and arrays are new arrays; the receiver deletes both with
// array delete.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

class DIQelIntegers;
class DIQelStrings;
class IQelResourceSearchResults;
class IQelStrings;

VESTAMAR_DECLARE_INTERFACE(IQelSearchResultsGrid);
class IQelSearchResultsGrid : public virtual IUnknown {
 public:
  // 0 when the columns suit every resource that has results, 1 when a handler
  // refuses one or no resource has results. The grid's rows stay as they are.
  // The data type manager is not read.
  virtual HRESULT CheckColumns(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* locale,
                               std::uint32_t columnCount, const char16_t* const* columnNames) = 0;
  // Rebuilds the table from the results; 0 when complete, 1 when a failure
  // left a processing that ContinueProcessing can finish.
  virtual HRESULT ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager, const char16_t* locale,
                                 std::uint32_t columnCount, const char16_t* const* columnNames) = 0;
  // The time-out is not used: work runs to its end on the caller's thread.
  virtual HRESULT ContinueProcessing(std::int32_t timeout) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetRowCount(std::uint32_t* count) = 0;
  // Column indexes are positions among the requested column names; rows are
  // display rows (the order after the last sort). Cells come row by row.
  virtual HRESULT GetCells(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t firstRow,
                           std::uint32_t rowCount, std::uint32_t* cellCount, char16_t*** cells) = 0;
  virtual HRESULT CompareRows(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t leftRow,
                              std::uint32_t rightRow, std::int32_t* order) = 0;
  // A negative direction sorts its column descending; missing ones ascend.
  virtual HRESULT Sort(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t directionCount,
                       const std::int32_t* directions) = 0;
  // The rows after `firstRow` where the columns change value, at most
  // `maximum` of them (0xFFFFFFFF: no limit); count 0 and no array when none.
  virtual HRESULT FindUniqueRows(std::uint32_t columnCount, const std::uint32_t* columns, std::uint32_t firstRow,
                                 std::uint32_t rowCount, std::uint32_t maximum, std::uint32_t* count,
                                 std::uint32_t** rows) = 0;
};

// The script side. Lists are objects: names and cells string lists
// (IQelStrings in, "Utility.QelStrings" out), indexes, directions and rows
// integer lists (IQelIntegers in, "Utility.QelIntegers" out).
VESTAMAR_DECLARE_INTERFACE(DIQelSearchResultsGrid);
class DIQelSearchResultsGrid : public virtual IUnknown {
 public:
  virtual HRESULT CheckColumns(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale,
                               IUnknown* columns, bool* suits) = 0;
  virtual HRESULT ProcessResults(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale,
                                 IUnknown* columns, std::int32_t timeout, bool* done) = 0;
  virtual HRESULT ContinueProcessing(std::int32_t timeout, bool* done) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetRowCount(std::int32_t* count) = 0;
  virtual HRESULT GetCells(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount,
                           DIQelStrings** cells) = 0;
  virtual HRESULT CompareRows(IUnknown* columnIndexes, std::int32_t leftRow, std::int32_t rightRow,
                              std::int32_t* order) = 0;
  virtual HRESULT Sort(IUnknown* columnIndexes, IUnknown* directions) = 0;
  virtual HRESULT FindUniqueRows(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount,
                                 std::int32_t maximum, DIQelIntegers** rows) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelSearchResultsReferenceGrid);
class IQelSearchResultsReferenceGrid : public virtual IUnknown {
 public:
  // Regroups the results by their reference in `dataType` (the results' own
  // reference when null or empty), ordered by that data type's comparison
  // from `dataTypeManager` (an IQelDataTypeManager). With a filter, only
  // results inside its first text are kept. 0 when complete.
  virtual HRESULT ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager,
                                 const char16_t* dataType, IQelStrings* filter, std::int32_t timeout) = 0;
  // Not provided on this platform: -1.
  virtual HRESULT ContinueProcessing(std::int32_t timeout) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetResourceIDs(std::uint32_t* count, char16_t*** resourceIds) = 0;
  virtual HRESULT GetReferences(std::uint32_t* count, char16_t*** references) = 0;
  // Null where the resource has no result for the reference or an index is
  // out of range.
  virtual HRESULT GetReferenceArticle(std::uint32_t reference, std::uint32_t resource, char16_t** article) = 0;
  virtual HRESULT GetReferenceArticleHits(std::uint32_t reference, std::uint32_t resource, std::uint32_t* count,
                                          char16_t*** hits) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelSearchResultsReferenceGrid);
class DIQelSearchResultsReferenceGrid : public virtual IUnknown {
 public:
  // The filter must offer IQelStrings; an empty list keeps every result.
  virtual HRESULT ProcessResults(IUnknown* results, IUnknown* dataTypeManager, const char16_t* dataType,
                                 IUnknown* filter, std::int32_t timeout, bool* done) = 0;
  // Not provided on this platform: -1, and `done` false.
  virtual HRESULT ContinueProcessing(std::int32_t timeout, bool* done) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetResourceIDs(DIQelStrings** resourceIds) = 0;
  virtual HRESULT GetReferences(DIQelStrings** references) = 0;
  virtual HRESULT GetReferenceArticle(std::int32_t reference, std::int32_t resource, char16_t** article) = 0;
  virtual HRESULT GetReferenceArticleHits(std::int32_t reference, std::int32_t resource, DIQelStrings** hits) = 0;
};
