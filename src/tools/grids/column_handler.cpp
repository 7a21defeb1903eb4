/*
 * Sets up the columns of a results grid and carries the handlers' values into its cells.
 * SetupColumns records the requested names, lets a fresh handler from each factory claim some of
 * them, keeps the handlers whose Init answers true and moves the columns into the grid. After that
 * the handlers reach their columns through the raw pointers in their slots, so the columns must
 * live as long as the handlers use them. FillRow writes a slot's values at the index of its
 * request, and FillDisplayCells goes the other way, from grid cell to text.
 */
#include "tools/grids/column_handler.h"

#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "library/common_components.h"
#include "tools/grids/column_handlers.h"

namespace LibraryTools {

ColumnHandlerContext::ColumnHandlerContext() {
  ColumnHandlerFactories();  // the registry is filled with the first context
}

ColumnHandlerContext::~ColumnHandlerContext() = default;

void ColumnHandlerContext::SetColumn(std::size_t i, std::unique_ptr<SearchResultsGridColumn> column) {
  slots_.at(i) = std::move(column);
}

std::size_t ColumnHandlerContext::FindUnclaimed(std::u16string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // Claimed names are passed over, so with "Lemma" requested twice the first claim takes index 0
    // and a second claim index 1.
    if (slots_[i] == nullptr && names_[i].view() == name) return i;
  }
  return names_.size();
}

// The services stay, so a context can be set up again without handing them over once more.
void ColumnHandlerContext::Reset() {
  names_.clear();
  slots_.clear();
  handlers_.clear();
  locale_ = unicode::ustring();
  needs_ = 0;
  elementDataTypes_.clear();
}

void SetupColumns(ColumnHandlerContext& context, QelUtil::DataGrid& grid, std::size_t nameCount,
                  const char16_t* const* names, const char16_t* locale) {
  // Names are appended, and names_ and slots_ must agree index by index, so a context that was set
  // up before needs Reset first.
  context.locale_ = unicode::ustring(locale);
  for (std::size_t i = 0; i < nameCount; ++i) {
    context.names_.emplace_back(names != nullptr ? names[i] : nullptr);
    context.slots_.emplace_back();
  }
  for (const auto& factory : ColumnHandlerFactories()) {
    std::unique_ptr<ColumnHandler> handler = factory->Create();
    if (handler->Init(context)) context.handlers_.push_back(std::move(handler));
  }
  // Moving the unique_ptr leaves the column object where it is, so the pointers the handlers took
  // while claiming still hold. A request without a claim hands over a null pointer.
  for (auto& slot : context.slots_) grid.AddColumn(std::move(slot));
  context.slots_.clear();
}

// The casts are unchecked: kind must be the one MakeColumn built the column from. The sort text
// counts only for a sorted column.
DataGridCell ColumnSlot::Store(const char16_t* text, const char16_t* sort) const {
  switch (kind) {
    case ColumnKind::String:
    case ColumnKind::Reference:
      return static_cast<SearchResultsGridStringColumn*>(column)->Store(text);
    case ColumnKind::HashedString:
    case ColumnKind::StrongsNumber:
      return static_cast<SearchResultsGridHashedStringColumn*>(column)->Store(text);
    case ColumnKind::SortedString:
      return static_cast<SearchResultsGridSortedStringColumn*>(column)->Store(text, sort != nullptr ? sort : text);
  }
  return 0;
}

DataGridCell ColumnSlot::ValueAt(std::size_t k) const {
  if (values.empty()) return Store(u"");
  // Past the end the last value repeats: with three values, k = 5 gives values.at(2).
  return values.size() == 1 ? values.front() : values.at(k < values.size() ? k : values.size() - 1);
}

ColumnHandler::~ColumnHandler() = default;

// Overriding Inits call this first, because Services(), Compare() and Locale() answer from what is
// recorded here; they ignore its false.
bool ColumnHandler::Init(ColumnHandlerContext& context) {
  services_ = context.GetServices();
  locale_ = context.GetLocale();
  return false;
}

void ColumnHandler::BeginResource(const HitInfo& /*hit*/) {}
void ColumnHandler::BeginArticle(const HitInfo& /*hit*/) {}
void ColumnHandler::ProcessHit(const HitInfo& /*hit*/) {}
bool ColumnHandler::AcceptsResource(IQelHasMetadata* /*metadata*/) { return true; }

namespace {

std::unique_ptr<SearchResultsGridColumn> MakeColumn(ColumnKind kind, IQelDataTypeCompare* compare) {
  switch (kind) {
    case ColumnKind::String:
      return std::make_unique<SearchResultsGridStringColumn>();
    case ColumnKind::HashedString:
      return std::make_unique<SearchResultsGridHashedStringColumn>();
    case ColumnKind::SortedString:
      return std::make_unique<SearchResultsGridSortedStringColumn>();
    case ColumnKind::Reference:
      return std::make_unique<SearchResultsGridReferenceColumn>(compare);
    case ColumnKind::StrongsNumber:
      return std::make_unique<SearchResultsGridStrongsNumberColumn>(compare);
  }
  return nullptr;
}

}  // namespace

void ColumnHandler::ClaimAt(ColumnHandlerContext& context, std::size_t i, ColumnKind kind, ColumnSlot& slot) {
  std::unique_ptr<SearchResultsGridColumn> column = MakeColumn(kind, context.GetServices().compare);
  // The pointer is taken before the move below, which leaves `column` null.
  slot.column = column.get();
  slot.kind = kind;
  slot.index = i;
  slot.values.clear();
  context.SetColumn(i, std::move(column));
}

bool ColumnHandler::Claim(ColumnHandlerContext& context, std::u16string_view name, ColumnKind kind,
                          ColumnSlot& slot) {
  const std::size_t i = context.FindUnclaimed(name);
  // On failure the slot is untouched and stays unclaimed, which the fill methods test before they
  // use its column.
  if (i == context.GetNameCount()) return false;
  ClaimAt(context, i, kind, slot);
  return true;
}

bool SlotColumnHandler::AnyClaimed() const {
  for (const ColumnSlot* slot : slots_) {
    if (slot->IsClaimed()) return true;
  }
  return false;
}

void SlotColumnHandler::FillRow(std::size_t valueIndex, DataGridCell* row) const {
  for (const ColumnSlot* slot : slots_) {
    // The row is indexed by request position, not by slot order, so it needs room for all
    // requested columns.
    if (slot->IsClaimed()) row[slot->index] = slot->ValueAt(valueIndex);
  }
}

void SlotColumnHandler::FillDisplayCells(const QelUtil::DataGrid& grid, std::size_t displayRow,
                                         char16_t** cells) const {
  for (const ColumnSlot* slot : slots_) {
    // A cell that already has a text is kept; overwriting it would lose the new[] copy it points
    // to.
    if (!slot->IsClaimed() || cells[slot->index] != nullptr) continue;
    cells[slot->index] = slot->column->GetDisplayText(grid.GetCell(slot->index, displayRow));
  }
}

const std::vector<std::unique_ptr<ColumnHandlerFactory>>& ColumnHandlerFactories() {
  // Built once, on the first call. The lambda pushes the factories one by one because an
  // initializer list cannot give up move-only unique_ptrs.
  static const std::vector<std::unique_ptr<ColumnHandlerFactory>> factories = [] {
    std::vector<std::unique_ptr<ColumnHandlerFactory>> list;
    list.push_back(std::make_unique<StockColumnHandlerFactory<ElementColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<LemmaColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<ReferenceColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<ResourceColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<SearchArticleColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<SearchHitColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<StrongsNumberColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<TermIDColumnHandler>>());
    list.push_back(std::make_unique<StockColumnHandlerFactory<TextRangeColumnHandler>>());
    return list;
  }();
  return factories;
}

}  // namespace LibraryTools
