#include "tools/grids/search_results_grid_column.h"

#include <algorithm>

#include "core/com/check.h"
#include "core/icu/collation.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/wide_text.h"
#include "library/common_components.h"

namespace LibraryTools {
namespace {

std::u16string_view View(const char16_t* text) { return WideStrView(text); }

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

DataGridCell SearchResultsGridStringColumn::Store(const char16_t* text) {
  texts_.emplace_back(View(text));
  return reinterpret_cast<DataGridCell>(&texts_.back());
}

int SearchResultsGridStringColumn::Compare(DataGridCell a, DataGridCell b) const {
  return UStrCmp(Text(a), Text(b));
}

char16_t* SearchResultsGridStringColumn::GetDisplayText(DataGridCell cell) const {
  return WideStrDupNew(Text(cell));
}

DataGridCell SearchResultsGridHashedStringColumn::Store(const char16_t* text) {
  const std::u16string_view view = View(text);
  const auto found = indexes_.find(view);
  if (found != indexes_.end()) return found->second;
  texts_.emplace_back(view);
  const DataGridCell index = texts_.size() - 1;
  indexes_.emplace(std::u16string_view(texts_.back()), index);
  return index;
}

int SearchResultsGridHashedStringColumn::Compare(DataGridCell a, DataGridCell b) const {
  return UStrCmp(Text(a), Text(b));
}

char16_t* SearchResultsGridHashedStringColumn::GetDisplayText(DataGridCell cell) const {
  return WideStrDupNew(Text(cell));
}

struct SearchResultsGridSortedStringColumn::Collator {
  ScopedCollator collator{nullptr, kCollatorTertiary};
};

SearchResultsGridSortedStringColumn::SearchResultsGridSortedStringColumn()
    : collator_(std::make_unique<Collator>()) {}

SearchResultsGridSortedStringColumn::~SearchResultsGridSortedStringColumn() = default;

DataGridCell SearchResultsGridSortedStringColumn::Store(const char16_t* display, const char16_t* sort) {
  const std::u16string_view sortText = View(sort);
  std::basic_string<std::uint8_t> key;
  if (!sortText.empty()) {
    std::uint8_t* bytes = nullptr;
    std::int32_t length = 0;
    MakeCollationKey(sortText.data(), static_cast<std::int32_t>(sortText.size()), collator_->collator.get(), &bytes,
                     &length);
    std::unique_ptr<std::uint8_t[]> owned(bytes);
    if (bytes != nullptr && length > 0) key.assign(bytes, static_cast<std::size_t>(length));
  }
  const auto keyLess = [&](std::uint32_t index, const std::basic_string<std::uint8_t>& wanted) {
    const auto& stored = keys_[index];
    return CompareCollationKeys(stored.data(), static_cast<std::int32_t>(stored.size()), wanted.data(),
                                static_cast<std::int32_t>(wanted.size())) < 0;
  };
  const auto place = std::lower_bound(sorted_.begin(), sorted_.end(), key, keyLess);
  if (place != sorted_.end() && keys_[*place] == key) return *place;

  const auto index = static_cast<std::uint32_t>(displays_.size());
  const auto rank = static_cast<std::size_t>(place - sorted_.begin());
  displays_.emplace_back(View(display));
  keys_.push_back(std::move(key));
  ranks_.push_back(0);
  // A new key in the middle moves every rank behind it: O(n) per new key.
  sorted_.insert(sorted_.begin() + static_cast<std::ptrdiff_t>(rank), index);
  for (std::size_t i = rank; i < sorted_.size(); ++i) ranks_[sorted_[i]] = static_cast<std::uint32_t>(i);
  return index;
}

int SearchResultsGridSortedStringColumn::Compare(DataGridCell a, DataGridCell b) const {
  const std::uint32_t left = ranks_.at(a);
  const std::uint32_t right = ranks_.at(b);
  return left < right ? -1 : (left > right ? 1 : 0);
}

char16_t* SearchResultsGridSortedStringColumn::GetDisplayText(DataGridCell cell) const {
  return WideStrDupNew(Text(cell));
}

int CompareDataTypeTexts(IQelDataTypeCompare* compare, const char16_t* p, const char16_t* q) {
  const bool pEmpty = View(p).empty();
  const bool qEmpty = View(q).empty();
  if (pEmpty && qEmpty) return 0;
  if (pEmpty) return -1;
  if (qEmpty) return 1;
  if (compare == nullptr) ThrowIfFailedSeeLog(E_FAIL);
  std::uint32_t relations = 0;
  ThrowIfFailedSeeLog(compare->Compare(p, q, 4095, &relations));
  // The first flag present decides.
  static constexpr struct {
    std::uint32_t flag;
    int order;
  } kDecisive[] = {{0x1, 0},    {0x2, -1},   {0x4, 1},  {0x40, -1}, {0x100, 1},
                   {0x200, -1}, {0x800, 1}, {0x8, -1}, {0x10, 1}};
  for (const auto& rule : kDecisive) {
    if ((relations & rule.flag) != 0) return rule.order;
  }
  return Sign(UStrCmp(p, q));
}

IQelDataTypeCompare* SharedDataTypeCompare() {
  IQelDataTypeManager* manager = GetDataTypeManager();
  if (manager == nullptr) return nullptr;
  IQelDataTypeCompare* compare = nullptr;
  QueryInterfaceAs(manager, &compare);
  return compare;
}

SearchResultsGridReferenceColumn::SearchResultsGridReferenceColumn(IQelDataTypeCompare* compare)
    : compare_(compare != nullptr ? compare : SharedDataTypeCompare()) {}

int SearchResultsGridReferenceColumn::Compare(DataGridCell a, DataGridCell b) const {
  return CompareDataTypeTexts(compare_, Text(a), Text(b));
}

SearchResultsGridStrongsNumberColumn::SearchResultsGridStrongsNumberColumn(IQelDataTypeCompare* compare)
    : compare_(compare != nullptr ? compare : SharedDataTypeCompare()) {}

int SearchResultsGridStrongsNumberColumn::Compare(DataGridCell a, DataGridCell b) const {
  const std::u16string_view p = View(Text(a));
  const std::u16string_view q = View(Text(b));
  // The ninth unit is the h of "strongs+h": Hebrew before Greek.
  if (p.size() > 8 && q.size() > 8) {
    const bool pHebrew = p[8] == u'h';
    const bool qHebrew = q[8] == u'h';
    if (pHebrew != qHebrew) return pHebrew ? -1 : 1;
  }
  return CompareDataTypeTexts(compare_, Text(a), Text(b));
}

}  // namespace LibraryTools
