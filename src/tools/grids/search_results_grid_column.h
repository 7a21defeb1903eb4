// The typed columns of the search-results grids. Each column keeps the texts
// its cells stand for; a cell is a pointer to a stored text (string and
// reference columns) or the index of a stored distinct text (hashed, sorted
// and Strong's number columns).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/collections/data_grid.h"

class IQelDataTypeCompare;

namespace LibraryTools {

using QelUtil::DataGridCell;

class SearchResultsGridColumn : public virtual QelUtil::DataGridColumn {
 public:
  // The text a cell shows, as a new[] copy (delete[] it).
  virtual char16_t* GetDisplayText(DataGridCell cell) const = 0;
};

class SearchResultsGridStringColumn : public SearchResultsGridColumn {
 public:
  // A null text is stored as the empty text.
  DataGridCell Store(const char16_t* text);
  int Compare(DataGridCell a, DataGridCell b) const override;
  char16_t* GetDisplayText(DataGridCell cell) const override;

  static const char16_t* Text(DataGridCell cell) { return reinterpret_cast<const std::u16string*>(cell)->c_str(); }

 private:
  // A deque keeps every stored text where its cells point.
  std::deque<std::u16string> texts_;
};

class SearchResultsGridHashedStringColumn : public SearchResultsGridColumn {
 public:
  DataGridCell Store(const char16_t* text);
  int Compare(DataGridCell a, DataGridCell b) const override;
  char16_t* GetDisplayText(DataGridCell cell) const override;

  const char16_t* Text(DataGridCell cell) const { return texts_.at(cell).c_str(); }
  std::size_t GetTextCount() const noexcept { return texts_.size(); }

 private:
  std::deque<std::u16string> texts_;  // distinct, first seen first
  std::unordered_map<std::u16string_view, DataGridCell> indexes_;
};

class SearchResultsGridSortedStringColumn : public SearchResultsGridColumn {
 public:
  SearchResultsGridSortedStringColumn();
  ~SearchResultsGridSortedStringColumn() override;

  // Stores a display text ordered by its sort text; a sort text whose key
  // equals an earlier one's answers the earlier index, whose display text
  // stays.
  DataGridCell Store(const char16_t* display, const char16_t* sort);
  DataGridCell Store(const char16_t* text) { return Store(text, text); }
  int Compare(DataGridCell a, DataGridCell b) const override;
  char16_t* GetDisplayText(DataGridCell cell) const override;

  const char16_t* Text(DataGridCell cell) const { return displays_.at(cell).c_str(); }
  std::uint32_t GetRank(DataGridCell cell) const { return ranks_.at(cell); }
  std::size_t GetTextCount() const noexcept { return displays_.size(); }

 private:
  struct Collator;
  std::unique_ptr<Collator> collator_;
  std::deque<std::u16string> displays_;
  std::vector<std::basic_string<std::uint8_t>> keys_;
  std::vector<std::uint32_t> sorted_;  // indexes in key order
  std::vector<std::uint32_t> ranks_;   // ranks_[index]: its place in sorted_
};

// The relation of two references through a data type compare interface, as
// -1, 0 or 1: empty texts first, then the first decisive relation flag, then
// the units. A failing (or missing) compare throws kSeeLogFileMessage.
int CompareDataTypeTexts(IQelDataTypeCompare* compare, const char16_t* p, const char16_t* q);

class SearchResultsGridReferenceColumn : public SearchResultsGridStringColumn {
 public:
  // Null: the shared data type manager's compare.
  explicit SearchResultsGridReferenceColumn(IQelDataTypeCompare* compare = nullptr);
  int Compare(DataGridCell a, DataGridCell b) const override;

 private:
  IQelDataTypeCompare* compare_;
};

class SearchResultsGridStrongsNumberColumn : public SearchResultsGridHashedStringColumn {
 public:
  explicit SearchResultsGridStrongsNumberColumn(IQelDataTypeCompare* compare = nullptr);
  int Compare(DataGridCell a, DataGridCell b) const override;

 private:
  IQelDataTypeCompare* compare_;
};

// The shared data type manager's compare interface, or null.
IQelDataTypeCompare* SharedDataTypeCompare();

}  // namespace LibraryTools
