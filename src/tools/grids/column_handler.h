// Column handlers turn search hits into typed grid cells. A grid hands the
// requested column names to SetupColumns; each handler of the registry
// claims the names it knows, says through the need flags which pieces of a
// hit it wants, and is then driven per resource, result and hit. A name no
// handler claims gets an empty column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "core/collections/data_grid.h"
#include "core/interfaces/resource_text_range.h"
#include "core/unicode/ustring.h"
#include "tools/grids/search_results_grid_column.h"

class IQelDataTypeCompare;
class IQelDataTypeParseRender;
class IQelHasMetadata;
class IQelLibrarian;

namespace LibraryTools {

// What the grid must put into HitInfo (and fetch) for the claimed columns.
inline constexpr std::uint32_t kNeedResourceId = 1;
inline constexpr std::uint32_t kNeedResource = 2;
inline constexpr std::uint32_t kNeedArticle = 4;
inline constexpr std::uint32_t kNeedHit = 8;
inline constexpr std::uint32_t kNeedTermIds = 16;
inline constexpr std::uint32_t kNeedTextRange = 32;
inline constexpr std::uint32_t kNeedAllElements = 64;

// One hit as the grid hands it to the handlers; texts are never null (the
// empty text when absent) and nothing here is owned.
struct HitInfo {
  const char16_t* resourceId = u"";
  IQelResource* resource = nullptr;
  const char16_t* article = u"";
  const char16_t* hit = u"";
  const char16_t* termIds = u"";
  IUnknown* textRange = nullptr;
  std::uint32_t elementCount = 0;
  const TextRangeElement* elements = nullptr;
};

class ColumnHandler;

// An interface of an opened resource: asked for by id, else reached by a
// cast, since a resource carries its text-range operations without
// answering them through QueryInterface. Null when it has neither.
template <class Interface>
Interface* ResourceInterface(IUnknown* resource) {
  if (resource == nullptr) return nullptr;
  Interface* answer = nullptr;
  QueryInterfaceAs(resource, &answer);
  if (answer == nullptr) answer = dynamic_cast<Interface*>(resource);
  return answer;
}

// The kinds of typed column a handler makes for a claimed name.
enum class ColumnKind { String, HashedString, SortedString, Reference, StrongsNumber };

// The services the handlers use. Null members are the engine's shared ones
// (the data type manager, the librarian); tests hand their own.
struct ColumnHandlerServices {
  IQelDataTypeCompare* compare = nullptr;
  IQelDataTypeParseRender* parseRender = nullptr;
  IQelLibrarian* librarian = nullptr;
};

class ColumnHandlerContext {
 public:
  ColumnHandlerContext();
  ~ColumnHandlerContext();
  ColumnHandlerContext(const ColumnHandlerContext&) = delete;
  ColumnHandlerContext& operator=(const ColumnHandlerContext&) = delete;

  bool NeedsAny(std::uint32_t mask) const noexcept { return (needs_ & mask) != 0; }
  std::uint32_t GetNeeds() const noexcept { return needs_; }
  void SetNeeds(std::uint32_t mask) noexcept { needs_ |= mask; }

  bool HasElementDataTypes() const noexcept { return !elementDataTypes_.empty(); }
  void AddElementDataType(const unicode::ustring& name) { elementDataTypes_.insert(name); }
  std::vector<unicode::ustring> GetElementDataTypes() const {
    return {elementDataTypes_.begin(), elementDataTypes_.end()};
  }

  std::size_t GetNameCount() const noexcept { return names_.size(); }
  const unicode::ustring& GetName(std::size_t i) const { return names_.at(i); }
  bool IsClaimed(std::size_t i) const { return slots_.at(i) != nullptr; }
  void SetColumn(std::size_t i, std::unique_ptr<SearchResultsGridColumn> column);
  // The index of the first unclaimed name equal to `name`, or GetNameCount().
  std::size_t FindUnclaimed(std::u16string_view name) const;

  std::size_t GetHandlerCount() const noexcept { return handlers_.size(); }
  ColumnHandler& GetHandler(std::size_t i) const { return *handlers_.at(i); }

  const unicode::ustring& GetLocale() const noexcept { return locale_; }
  const ColumnHandlerServices& GetServices() const noexcept { return services_; }
  void SetServices(const ColumnHandlerServices& services) { services_ = services; }

  // Forgets names, columns, handlers, locale, flags and data types.
  void Reset();

 private:
  friend void SetupColumns(ColumnHandlerContext&, QelUtil::DataGrid&, std::size_t, const char16_t* const*,
                           const char16_t*);

  std::vector<unicode::ustring> names_;
  std::vector<std::unique_ptr<SearchResultsGridColumn>> slots_;
  std::vector<std::unique_ptr<ColumnHandler>> handlers_;
  unicode::ustring locale_;
  std::uint32_t needs_ = 0;
  std::set<unicode::ustring> elementDataTypes_;
  ColumnHandlerServices services_;
};

// Names the grid's columns: every handler of the registry claims what it
// knows, and each name (claimed or not) adds one column to the grid, in
// request order. A null name counts as "", a null locale as "".
void SetupColumns(ColumnHandlerContext& context, QelUtil::DataGrid& grid, std::size_t nameCount,
                  const char16_t* const* names, const char16_t* locale);

// A claimed column and the values of the current hit for it.
struct ColumnSlot {
  SearchResultsGridColumn* column = nullptr;
  ColumnKind kind = ColumnKind::String;
  std::size_t index = 0;
  std::vector<DataGridCell> values;

  bool IsClaimed() const noexcept { return column != nullptr; }
  // Stores a text in the column (a sorted column orders it by `sort`, by
  // itself when null) and answers its cell.
  DataGridCell Store(const char16_t* text, const char16_t* sort = nullptr) const;
  void Add(const char16_t* text, const char16_t* sort = nullptr) { values.push_back(Store(text, sort)); }
  void Set(const char16_t* text, const char16_t* sort = nullptr) {
    values.assign(1, Store(text, sort));
  }
  // Value k; a single value stands for every k.
  DataGridCell ValueAt(std::size_t k) const;
};

class ColumnHandler {
 public:
  virtual ~ColumnHandler();
  // Records the services and the locale; claims nothing.
  virtual bool Init(ColumnHandlerContext& context);
  virtual void BeginResource(const HitInfo& hit);
  virtual void BeginArticle(const HitInfo& hit);
  virtual void ProcessHit(const HitInfo& hit);
  virtual std::size_t GetValueCount() const = 0;
  virtual void FillRow(std::size_t valueIndex, DataGridCell* row) const = 0;
  // Fills the display text (a new[] copy) of each of the handler's columns
  // whose cell is still null.
  virtual void FillDisplayCells(const QelUtil::DataGrid& grid, std::size_t displayRow, char16_t** cells) const = 0;
  virtual bool AcceptsResource(IQelHasMetadata* metadata);

 protected:
  // Claims the first unclaimed request of `name` into `slot`; false when
  // there is none.
  static bool Claim(ColumnHandlerContext& context, std::u16string_view name, ColumnKind kind, ColumnSlot& slot);
  // Claims request i (already matched by the caller).
  static void ClaimAt(ColumnHandlerContext& context, std::size_t i, ColumnKind kind, ColumnSlot& slot);

  IQelDataTypeCompare* Compare() const noexcept { return services_.compare; }
  const ColumnHandlerServices& Services() const noexcept { return services_; }
  const unicode::ustring& Locale() const noexcept { return locale_; }

 private:
  ColumnHandlerServices services_;
  unicode::ustring locale_;
};

// A handler whose claimed columns are a list of slots, each written from its
// own values: value k of a slot (its single value for every k).
class SlotColumnHandler : public virtual ColumnHandler {
 public:
  void FillRow(std::size_t valueIndex, DataGridCell* row) const override;
  void FillDisplayCells(const QelUtil::DataGrid& grid, std::size_t displayRow, char16_t** cells) const override;

 protected:
  // The slots of the handler, claimed or not; set up by the constructor.
  std::vector<ColumnSlot*> slots_;
  bool AnyClaimed() const;
};

class ColumnHandlerFactory {
 public:
  virtual ~ColumnHandlerFactory() = default;
  virtual std::unique_ptr<ColumnHandler> Create() const = 0;
};

template <class Handler>
class StockColumnHandlerFactory final : public ColumnHandlerFactory {
 public:
  std::unique_ptr<ColumnHandler> Create() const override { return std::make_unique<Handler>(); }
};

// The process-wide factories in the order handlers are asked and driven.
const std::vector<std::unique_ptr<ColumnHandlerFactory>>& ColumnHandlerFactories();

}  // namespace LibraryTools
