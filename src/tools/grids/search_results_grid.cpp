/*
 * Turns a finished search into grid rows and answers questions about those rows. ProcessResults
 * sets up the columns and the fields to fetch, then RunProcessing walks resources, blocks, results
 * and hits, and the column handlers supply the values from which each hit's rows are made.
 * Progress lives in state_, so ContinueProcessing can pick up after a deadline or an exception;
 * finishing or stopping drops it. Rows hold cells rather than texts: GetCells goes back to the
 * handlers for display texts, while comparing, sorting and grouping work on the cells.
 */
#include "tools/grids/search_results_grid.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/com/check.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/text_range_element_array.h"
#include "core/interfaces/search.h"
#include "core/interfaces/utility.h"
#include "core/unicode/wide_text.h"
#include "tools/grids/column_handlers.h"

namespace LibraryTools {
namespace {

constexpr char16_t kArticleField[] = u"article";
constexpr char16_t kHitsField[] = u"hits";
constexpr char16_t kTermIdsField[] = u"term-ids";

// Stands in every cell nobody asked for, so that handlers make display
// texts only for the requested columns. Never handed out.
char16_t kNotRequestedText[] = u"";
// Recognized by its address, not its content, since a handler may well answer an empty text of its
// own for a requested column.
char16_t* const kNotRequested = kNotRequestedText;

// A null object and an object that answers no interface end the same way, with kSeeLogFileMessage,
// so callers can use the result without a check.
template <class Interface>
Interface* Required(IUnknown* object) {
  Interface* answer = nullptr;
  if (object != nullptr) ThrowIfFailedSeeLog(QueryInterfaceAs(object, &answer));
  if (answer == nullptr) throw kSeeLogFileMessage;
  return answer;
}

IQelLibrarian* LibrarianOf(IQelResourceSearchResults& results) {
  auto* provider = Required<IQelLibrarianProvider>(&results);
  void* answer = nullptr;
  ThrowIfFailedSeeLog(provider->GetLibrarian(IID_IQelLibrarian, &answer));
  if (answer == nullptr) throw kSeeLogFileMessage;
  return static_cast<IQelLibrarian*>(answer);
}

// a × b, or std::bad_alloc when the product cannot be held.
std::size_t CheckedProduct(std::size_t a, std::size_t b) {
  // Tested by division because an unsigned product would wrap silently; the test for zero comes
  // first to keep the division valid.
  if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) throw std::bad_alloc();
  return a * b;
}

}  // namespace

std::vector<unicode::ustring> ResourcesWithResults(IQelResourceSearchResultsEx& results) {
  WideStrListHolder ids;
  ThrowIfFailedSeeLog(results.GetResultResources(ids.countSlot(), ids.textsSlot()));
  std::vector<unicode::ustring> kept;
  for (std::uint32_t i = 0; i < ids.size(); ++i) {
    std::uint32_t resultCount = 0;
    std::uint32_t hitCount = 0;
    // The call reports both counts, but only the result count decides; a resource with zero
    // results is dropped here, so the later loops do not meet it.
    ThrowIfFailedSeeLog(results.GetResourceCounts(ids[i], &resultCount, &hitCount));
    if (resultCount != 0) kept.emplace_back(ids[i]);
  }
  return kept;
}

std::vector<std::u16string_view> SplitTabbedTokens(std::u16string_view text) { return SplitTokens(text, u'\t'); }

// A text with n tabs gives n + 1 parts, so "a", tab, tab, "b" becomes "a", "" and "b". The parts
// are views into the text and must not outlive it.
std::vector<std::u16string_view> SplitAtEveryTab(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = text.find(u'\t', start);
    if (tab == std::u16string_view::npos) break;
    parts.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool DeadlinePassed(const ProcessingDeadline& deadline) {
  if (!deadline.has_value()) return false;
  const auto now = deadline->clock ? deadline->clock() : std::chrono::steady_clock::now();
  // Reaching the exact time already counts as passed.
  return now >= deadline->at;
}

SearchResultsGridTable::SearchResultsGridTable() = default;
SearchResultsGridTable::~SearchResultsGridTable() = default;

bool SearchResultsGridTable::CheckColumns(IQelResourceSearchResults* results, const char16_t* locale,
                                          std::size_t nameCount, const char16_t* const* names) {
  if (results == nullptr) throw kSeeLogFileMessage;
  // A context and grid of its own keep the check apart from a table that is filled or still
  // processing; only the services are shared.
  ColumnHandlerContext context;
  context.SetServices(context_.GetServices());
  QelUtil::DataGrid grid;
  SetupColumns(context, grid, nameCount, names, locale);

  auto* ex = Required<IQelResourceSearchResultsEx>(results);
  const std::vector<unicode::ustring> resources = ResourcesWithResults(*ex);
  if (resources.empty()) return false;
  IQelLibrarian* librarian = LibrarianOf(*results);
  bool suits = true;
  for (const unicode::ustring& id : resources) {
    // The librarian's own metadata lookup is not provided here; the opened
    // resource (kept by its driver) carries the same metadata.
    void* answer = nullptr;
    ThrowIfFailedSeeLog(librarian->OpenResource(id.c_str(), IID_IQelHasMetadata, &answer));
    auto* metadata = static_cast<IQelHasMetadata*>(answer);
    for (std::size_t h = 0; h < context.GetHandlerCount(); ++h) {
      if (!context.GetHandler(h).AcceptsResource(metadata)) {
        suits = false;
        // Leaves the handler loop only. The remaining resources are still opened, so one that
        // fails to open throws even when the answer is already false.
        break;
      }
    }
  }
  return suits;
}

bool SearchResultsGridTable::ProcessResults(IQelResourceSearchResults* results, const char16_t* locale,
                                            std::size_t nameCount, const char16_t* const* names,
                                            const ProcessingDeadline& deadline) {
  // Checked before anything is cleared, so a null argument leaves the former table and its state
  // as they were.
  if (results == nullptr) throw kSeeLogFileMessage;
  state_.reset();
  context_.Reset();
  grid_.Clear();
  resources_.clear();
  auto state = std::make_unique<GridProcessingState>();
  // The reference stays good after the move below, because only the pointer changes hands and not
  // the object.
  GridProcessingState& s = *state;
  state_ = std::move(state);

  SetupColumns(context_, grid_, nameCount, names, locale);
  // These indexes are positions in fieldNames, and ProcessResult uses them to find a result's
  // texts in the block. Change both together.
  s.articleField = 0;
  s.hitsField = 1;
  s.fieldNames = {kArticleField, kHitsField};
  // Term IDs are fetched only when a column needs them; otherwise termIdsField stays -1 and the
  // block has two texts per result instead of three.
  if (context_.NeedsAny(kNeedTermIds)) {
    s.termIdsField = 2;
    s.fieldNames.push_back(kTermIdsField);
  }
  s.results = Required<IQelResourceSearchResultsEx>(results);
  resources_ = ResourcesWithResults(*s.results);
  s.librarian = LibrarianOf(*results);
  return RunProcessing(deadline);
}

bool SearchResultsGridTable::ContinueProcessing(const ProcessingDeadline& deadline) {
  // Without a state there is nothing left to do, so a finished or stopped processing reports
  // itself complete.
  return state_ == nullptr || RunProcessing(deadline);
}

// The loops start from the indexes in the state and advance them only after a piece of work has
// succeeded. If result 20 of block 1 throws, the next call finds blockIndex 1, blockRead true and
// resultIndex 20, and goes on there without fetching the block again.
bool SearchResultsGridTable::RunProcessing(const ProcessingDeadline& deadline) {
  GridProcessingState& s = *state_;
  // The slice ends before the next piece of work once a result is done and
  // the deadline has passed; the state says where to resume.
  bool resultDone = false;
  // resultDone is local to the call, so even a deadline that has already passed lets each slice
  // finish one result, and repeated short slices still get to the end.
  const auto due = [&] { return resultDone && DeadlinePassed(deadline); };
  for (; s.resourceIndex < resources_.size(); ++s.resourceIndex) {
    if (!s.resourceBegun) {
      if (due()) return false;
      BeginResource(s);
    }
    // Blocks while one starts below the result count.
    for (; static_cast<std::uint64_t>(s.blockIndex) * kResultBlockSize < s.resultCount; ++s.blockIndex) {
      if (!s.blockRead) {
        if (due()) return false;
        ReadBlock(s);
      }
      for (; s.resultIndex < s.blockSize; ++s.resultIndex) {
        if (due()) return false;
        ProcessResult(s);
        resultDone = true;
      }
      // The next block starts at its first result and has to be fetched anew.
      s.resultIndex = 0;
      s.blockRead = false;
    }
    s.resourceBegun = false;
    s.resultCount = 0;
    s.blockIndex = 0;
    // The block can go because ProcessResult has already emptied hit.article, which pointed into
    // it.
    s.values.reset();
  }
  state_.reset();
  return true;
}

bool SearchResultsGridTable::NeedsResource() const {
  // Text ranges and elements are made from the opened resource, so columns asking for either, or
  // for elements of certain data types, depend on it as well.
  return context_.NeedsAny(kNeedResource | kNeedTextRange | kNeedAllElements) || context_.HasElementDataTypes();
}

// resourceBegun is set last. If anything here throws, the next call runs the whole method again,
// and handlers that were already told of this resource are told once more.
void SearchResultsGridTable::BeginResource(GridProcessingState& s) {
  const unicode::ustring& id = resources_[s.resourceIndex];
  std::uint32_t hitCount = 0;
  ThrowIfFailedSeeLog(s.results->GetResourceCounts(id.c_str(), &s.resultCount, &hitCount));
  void* opened = nullptr;
  if (rules_.resourceSkipped) {
    // A resource that is not there serves columns that do not read it.
    if (Failed(s.librarian->OpenResource(id.c_str(), IID_IQelResource, &opened))) opened = nullptr;
    if (opened == nullptr && NeedsResource()) {
      rules_.resourceSkipped(id);
      // With no results the block loop in RunProcessing does not run, so the resource adds no rows
      // and the walk moves on to the next one.
      s.resultCount = 0;
    }
  } else {
    ThrowIfFailedSeeLog(s.librarian->OpenResource(id.c_str(), IID_IQelResource, &opened));
    if (opened == nullptr) throw kSeeLogFileMessage;
  }
  s.resource = static_cast<IQelResource*>(opened);
  // Either interface may be null; ProcessHit then goes without the text range or the elements.
  s.rangeCreator = ResourceInterface<IQelResourceTextRangeCreate>(s.resource);
  s.elementsReader = ResourceInterface<IQelResourceTextRangeElementsAll>(s.resource);
  // Starts from an empty record and fills in only what some column needs. The id is lent from
  // resources_, which must therefore stay unchanged while processing runs.
  s.hit = HitInfo();
  if (context_.NeedsAny(kNeedResourceId)) s.hit.resourceId = id.c_str();
  if (context_.NeedsAny(kNeedResource)) s.hit.resource = s.resource;
  for (std::size_t h = 0; h < context_.GetHandlerCount(); ++h) context_.GetHandler(h).BeginResource(s.hit);
  s.blockIndex = 0;
  s.resultIndex = 0;
  s.hitIndex = 0;
  s.blockRead = false;
  s.articleBegun = false;
  s.resourceBegun = true;
}

void SearchResultsGridTable::ReadBlock(GridProcessingState& s) {
  // The last block may be short: with 2500 results, block 2 holds min(2500 - 2000, 1000) = 500.
  // The loop condition in RunProcessing keeps the subtraction from going below zero.
  s.blockSize = std::min(s.resultCount - s.blockIndex * kResultBlockSize, kResultBlockSize);
  const auto fieldCount = static_cast<std::uint32_t>(s.fieldNames.size());
  s.values.reset();
  // Filled apart and moved into the state only after the call succeeds, so a failed fetch leaves
  // blockRead false and is simply tried again.
  auto values = std::make_unique<WideStrListHolder>(s.blockSize * fieldCount);
  ThrowIfFailedSeeLog(s.results->GetResultData(resources_[s.resourceIndex].c_str(), fieldCount,
                                               s.fieldNames.data(), s.blockIndex * kResultBlockSize, s.blockSize,
                                               &(*values)[0], 0));
  s.values = std::move(values);
  s.resultIndex = 0;
  s.hitIndex = 0;
  s.articleBegun = false;
  s.blockRead = true;
}

void SearchResultsGridTable::ProcessResult(GridProcessingState& s) {
  // The block is row-major: with three fields, result 4 has its article at 12, its hits at 13 and
  // its term IDs at 14.
  const std::size_t base = static_cast<std::size_t>(s.resultIndex) * s.fieldNames.size();
  const auto field = [&](int index) -> const char16_t* {
    // Null stands for a field that was not fetched, while a fetched field without text reads as
    // empty.
    if (index < 0) return nullptr;
    const char16_t* text = s.values->get()[base + static_cast<std::size_t>(index)];
    return text != nullptr ? text : u"";
  };
  const char16_t* article = field(s.articleField);
  // Skipped when a failure interrupted this result among its hits: the handlers already know the
  // article, and hitIndex still points at the hit to repeat.
  if (!s.articleBegun) {
    s.hitIndex = 0;
    if (context_.NeedsAny(kNeedArticle)) s.hit.article = article;
    for (std::size_t h = 0; h < context_.GetHandlerCount(); ++h) context_.GetHandler(h).BeginArticle(s.hit);
    s.articleBegun = true;
  }
  // The choice decides what a result without hits yields: splitting at every tab gives one empty
  // hit, which is still processed, while skipping runs of tabs gives none and therefore no rows.
  const auto split = rules_.splitAtEveryTab ? SplitAtEveryTab : SplitTabbedTokens;
  const std::vector<std::u16string_view> hits = split(field(s.hitsField));
  const std::vector<std::u16string_view> termIds =
      s.termIdsField >= 0 ? split(field(s.termIdsField)) : std::vector<std::u16string_view>();
  for (; s.hitIndex < hits.size(); ++s.hitIndex) {
    // Hits and term IDs are paired by position; a hit beyond the last term ID gets an empty one.
    ProcessHit(s, hits[s.hitIndex], s.hitIndex < termIds.size() ? termIds[s.hitIndex] : std::u16string_view());
  }
  s.hitIndex = 0;
  s.articleBegun = false;
  // The article pointed into the current block, which is released before the next one is read.
  s.hit.article = u"";
}

void SearchResultsGridTable::ProcessHit(GridProcessingState& s, std::u16string_view hitToken,
                                        std::u16string_view termIdsToken) {
  // The tokens are views into a longer text and do not end in a null character, so they are copied
  // to get strings that c_str can hand out.
  const unicode::ustring hit(hitToken.data(), hitToken.size());
  const unicode::ustring termIds(termIdsToken.data(), termIdsToken.size());
  // Whatever happens below, the hit's fields do not outlive it.
  struct ClearHit {
    HitInfo& info;
    ~ClearHit() {
      info.hit = u"";
      info.termIds = u"";
      info.textRange = nullptr;
      info.elementCount = 0;
      info.elements = nullptr;
    }
  } clear{s.hit};
  if (context_.NeedsAny(kNeedHit)) s.hit.hit = hit.c_str();
  if (context_.NeedsAny(kNeedTermIds)) s.hit.termIds = termIds.c_str();

  const bool elementTypes = context_.HasElementDataTypes();
  std::unique_ptr<IUnknown> range;
  // Elements are read from a range, so a column that wants only elements has the range made as
  // well.
  if ((context_.NeedsAny(kNeedTextRange | kNeedAllElements) || elementTypes) && s.rangeCreator != nullptr) {
    // Taken from the block and not from s.hit.article, which is filled only when a column needs
    // the article.
    const char16_t* article = s.values->get()[static_cast<std::size_t>(s.resultIndex) * s.fieldNames.size() +
                                             static_cast<std::size_t>(s.articleField)];
    IUnknown* made = nullptr;
    ThrowIfFailedSeeLog(s.rangeCreator->CreateFromSearchArticle(article != nullptr ? article : u"", hit.c_str(), 0,
                                                                &made));
    range.reset(made);
    s.hit.textRange = made;
  }
  TextRangeElementArray elements;
  if ((context_.NeedsAny(kNeedAllElements) || elementTypes) && s.elementsReader != nullptr && range != nullptr) {
    unicode::ustring filter;
    // Once any column needs all elements the filter stays empty and null is passed. Otherwise the
    // wanted types are joined with spaces: types a and b give "data-type=a b".
    if (!context_.NeedsAny(kNeedAllElements)) {
      filter = unicode::ustring(u"data-type=");
      const std::vector<unicode::ustring> types = context_.GetElementDataTypes();
      for (std::size_t i = 0; i < types.size(); ++i) {
        if (i != 0) filter.push_back(u' ');
        filter.append(types[i].view());
      }
    }
    ThrowIfFailedSeeLog(s.elementsReader->GetElements(range.get(), filter.empty() ? nullptr : filter.c_str(), 0,
                                                      elements.countSlot(), elements.elementsSlot()));
    s.hit.elementCount = elements.size();
    s.hit.elements = elements.data();
  }
  // Each handler must have seen the hit before the rows are made, because AddHitRows reads the
  // values they keep from it. Both steps come before the hit's range and elements go away.
  for (std::size_t h = 0; h < context_.GetHandlerCount(); ++h) context_.GetHandler(h).ProcessHit(s.hit);
  AddHitRows();
}

// The rows of one hit: the cross product of the handlers' values, the first
// handler's varying fastest. A handler without values leaves its cells
// empty (every stock handler answers at least one value) unless the rules
// make it a failure.
void SearchResultsGridTable::AddHitRows() {
  const std::size_t width = grid_.GetColumnCount();
  // Without columns there is no cell to fill, and the row addresses below would have nothing to
  // point at.
  if (width == 0) return;
  // Begins with a single row of zeros; a handler that has no values leaves its zeros standing.
  rowBuffer_.assign(width, 0);
  std::size_t rows = 1;
  for (std::size_t h = 0; h < context_.GetHandlerCount(); ++h) {
    const ColumnHandler& handler = context_.GetHandler(h);
    const std::size_t n = handler.GetValueCount();
    if (n == 0 && rules_.hitWithoutValuesFails) throw HitWithoutValues{};
    if (n == 0) continue;
    if (n == 1) {
      // A single value does not multiply the rows, so it is written into those already there.
      for (std::size_t r = 0; r < rows; ++r) handler.FillRow(0, &rowBuffer_[r * width]);
      continue;
    }
    const std::size_t total = CheckedProduct(rows, n);
    const std::size_t cells = CheckedProduct(total, width);
    copyBuffer_.resize(cells);
    // Each value gets its own copy of the rows so far. Handlers with 2 and 3 values grow the rows
    // from 1 to 2 to 6; value 1 of the second handler goes to rows 2 and 3, next to values 0 and 1
    // of the first.
    for (std::size_t k = 0; k < n; ++k) {
      std::copy_n(rowBuffer_.begin(), rows * width, copyBuffer_.begin() + static_cast<std::ptrdiff_t>(k * rows * width));
      for (std::size_t r = 0; r < rows; ++r) handler.FillRow(k, &copyBuffer_[(k * rows + r) * width]);
    }
    // Swapping avoids another copy and leaves both buffers for later hits to reuse.
    rowBuffer_.swap(copyBuffer_);
    rows = total;
  }
  // Rows reach the grid only after every handler has filled its cells, so a handler that throws
  // earlier leaves no partial rows and the hit can be repeated.
  for (std::size_t r = 0; r < rows; ++r) grid_.AddRow(&rowBuffer_[r * width]);
}

void SearchResultsGridTable::CheckColumnIndexes(std::size_t columnCount, const std::uint32_t* columns) const {
  // A null list is accepted only with a count of zero.
  if (columnCount != 0 && columns == nullptr) throw kSeeLogFileMessage;
  for (std::size_t i = 0; i < columnCount; ++i) {
    if (columns[i] >= grid_.GetColumnCount()) throw kSeeLogFileMessage;
  }
}

std::vector<WideStrArrayHolder> SearchResultsGridTable::GetCells(std::size_t columnCount,
                                                                 const std::uint32_t* columns, std::size_t firstRow,
                                                                 std::size_t rowCount) const {
  CheckColumnIndexes(columnCount, columns);
  const std::size_t rows = grid_.GetRowCount();
  const std::size_t first = std::min(firstRow, rows);
  // Subtracting first avoids the overflow that firstRow + rowCount could cause. With 10 rows, a
  // window of 5 from row 8 gives 2 rows, and one from row 12 gives none.
  const std::size_t count = std::min(rows - first, rowCount);
  std::vector<WideStrArrayHolder> result;
  result.reserve(CheckedProduct(columnCount, count));
  const std::size_t width = grid_.GetColumnCount();
  std::vector<char16_t*> cells(width);
  std::vector<WideStrArrayHolder> made(width);
  for (std::size_t r = first; r < first + count; ++r) {
    std::fill(cells.begin(), cells.end(), kNotRequested);
    // Null marks a cell as wanted. If no handler fills it, it stays null and reads as an empty
    // text below.
    for (std::size_t i = 0; i < columnCount; ++i) cells[columns[i]] = nullptr;
    for (std::size_t h = 0; h < context_.GetHandlerCount(); ++h) {
      context_.GetHandler(h).FillDisplayCells(grid_, r, cells.data());
    }
    // Each display text is owned once, even when a column is asked twice.
    for (std::size_t c = 0; c < width; ++c) made[c].reset(cells[c] != kNotRequested ? cells[c] : nullptr);
    for (std::size_t i = 0; i < columnCount; ++i) {
      const char16_t* text = made[columns[i]].get();
      // Every requested position gets a copy of its own, so asking for columns 2, 2 returns two
      // separate texts from one display text.
      result.emplace_back(WideStrDupOrThrow(text != nullptr ? text : u""));
    }
  }
  return result;
}

int SearchResultsGridTable::CompareCells(std::uint32_t column, std::size_t left, std::size_t right) const {
  const DataGridCell a = grid_.GetCell(column, left);
  const DataGridCell b = grid_.GetCell(column, right);
  // Equal cells are settled without asking the column; a column without a type falls back to the
  // order of the raw cell values.
  if (a == b) return 0;
  const QelUtil::DataGridColumn* typed = grid_.GetColumn(column);
  if (typed == nullptr) return a < b ? -1 : 1;
  return typed->Compare(a, b);
}

int SearchResultsGridTable::CompareRows(std::size_t columnCount, const std::uint32_t* columns, std::size_t left,
                                        std::size_t right) const {
  CheckColumnIndexes(columnCount, columns);
  const std::size_t rows = grid_.GetRowCount();
  if (left >= rows || right >= rows) throw kSeeLogFileMessage;
  for (std::size_t i = 0; i < columnCount; ++i) {
    const int order = CompareCells(columns[i], left, right);
    // The first column that differs decides, and later ones only break ties. Without columns, any
    // two existing rows compare equal.
    if (order != 0) return order;
  }
  return 0;
}

std::vector<QelUtil::DataGridSortKey> SearchResultsGridTable::SortKeys(std::size_t columnCount,
                                                                       const std::uint32_t* columns,
                                                                       std::size_t directionCount,
                                                                       const std::int32_t* directions) const {
  // Sorting needs at least one key, unlike CompareRows, which accepts an empty list.
  if (columnCount == 0 || columnCount > grid_.GetColumnCount()) throw kSeeLogFileMessage;
  CheckColumnIndexes(columnCount, columns);
  if (directionCount != 0 && directions == nullptr) throw kSeeLogFileMessage;
  std::vector<QelUtil::DataGridSortKey> keys(columnCount);
  for (std::size_t i = 0; i < columnCount; ++i) {
    keys[i].column = columns[i];
    // Only a negative direction means descending, and missing ones mean ascending: three columns
    // with the single direction -1 sort descending, ascending, ascending.
    keys[i].descending = i < directionCount && directions[i] < 0;
  }
  return keys;
}

// Moves the rows of the grid itself, so row indexes obtained earlier may refer to other rows
// afterwards.
void SearchResultsGridTable::Sort(std::size_t columnCount, const std::uint32_t* columns, std::size_t directionCount,
                                  const std::int32_t* directions) {
  const std::vector<QelUtil::DataGridSortKey> keys = SortKeys(columnCount, columns, directionCount, directions);
  grid_.SortRows(keys.size(), keys.data());
}

void SearchResultsGridTable::SortRowIndexes(std::vector<std::uint32_t>& rows, std::size_t columnCount,
                                            const std::uint32_t* columns, std::size_t directionCount,
                                            const std::int32_t* directions) const {
  const std::vector<QelUtil::DataGridSortKey> keys = SortKeys(columnCount, columns, directionCount, directions);
  for (const std::uint32_t row : rows) {
    // Checked before the grid follows the indexes, and before the caller's list is changed.
    if (row >= grid_.GetRowCount()) throw kSeeLogFileMessage;
  }
  // The grid sorts size_t indexes, so the list is widened for it. Copying back loses nothing, as
  // the values came from 32-bit indexes.
  std::vector<std::size_t> indexes(rows.begin(), rows.end());
  grid_.SortIndexes(indexes.size(), indexes.data(), keys.size(), keys.data());
  std::copy(indexes.begin(), indexes.end(), rows.begin());
}

// Returns the rows where a new group starts, as grid indexes and not offsets into the window. The
// window's first row is not reported: values A A B B C in rows 0 to 4 give 2 and 4. Only
// neighboring groups are told apart, so A B A gives 1 and 2; sort by the same columns first to get
// each value once.
std::vector<std::uint32_t> SearchResultsGridTable::FindUniqueRows(std::size_t columnCount,
                                                                 const std::uint32_t* columns, std::size_t firstRow,
                                                                 std::size_t rowCount, std::uint32_t maximum) const {
  CheckColumnIndexes(columnCount, columns);
  const std::size_t rows = grid_.GetRowCount();
  const std::size_t first = std::min(firstRow, rows);
  const std::size_t count = std::min(rows - first, rowCount);
  std::vector<std::uint32_t> found;
  // A maximum of zero has to be answered here, because the size test in the loop would miss it as
  // soon as one row had been added.
  if (count == 0 || columnCount == 0 || maximum == 0) return found;
  std::size_t start = first;
  for (std::size_t i = first + 1; i < first + count; ++i) {
    for (std::size_t c = 0; c < columnCount; ++c) {
      // A difference in any one column is enough to start a new group, whose first row then serves
      // as the one to compare with.
      if (CompareCells(columns[c], start, i) == 0) continue;
      found.push_back(static_cast<std::uint32_t>(i));
      start = i;
      break;
    }
    if (found.size() == maximum) break;
  }
  return found;
}

}  // namespace LibraryTools
