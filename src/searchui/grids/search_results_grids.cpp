/*
 * Gives scripts two grids over a search agent's results: a table of rows and columns, and a list
 * of references with the articles each resource has for them. processResults wraps the agent in an
 * AgentSearchResults and works until its timeout; a false answer means there is more to do, which
 * continueProcessing takes up with a new timeout. When the work is done the adapter and the agent
 * are released, and the getters read from the table alone. Arguments are checked before they reach
 * the table, and table calls that may throw run through Guarded, so scripts see script exceptions.
 */
#include "searchui/grids/search_results_grids.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/searchui.h"
#include "searchui/grids/agent_results.h"

namespace searchui {
namespace {

constexpr char kSearchResultsGridsFacility[] = "SearchResults";

// Now plus the timeout in milliseconds (a negative one is already past).
LibraryTools::ProcessingDeadline DeadlineIn(std::int32_t timeout, const LibraryTools::SliceDeadline::Clock& clock) {
  // The same clock gives the start and is handed on with the deadline, so a clock passed to a grid
  // governs both; an empty one means the steady clock. A timeout of 200 gives the start time plus
  // 200 ms.
  const auto now = clock ? clock() : std::chrono::steady_clock::now();
  return LibraryTools::SliceDeadline{now + std::chrono::milliseconds(timeout), clock};
}

// Logs only when errors are logged, but throws in every case. Being [[noreturn]], it can end the
// handlers in Guarded, which have no value to return.
[[noreturn]] void Fail(const std::string& description, const char* method,
                       script::CheckSite where = script::CheckSite::current()) {
  if (LogLevelEnabled(kLogError)) {
    VLogMessage(kLogError, kSearchResultsGridsFacility,
                std::string("*** Assertion failure in ") + method + ", " + where.file + ":" +
                    std::to_string(where.line) + ": " + description);
  }
  throw platform::ScriptException(description);
}

// Runs a table operation, turning what the tables throw into the script
// failure of the call. Script exceptions (the agent's own) pass unchanged.
template <class Operation>
auto Guarded(const char* method, Operation operation) -> decltype(operation()) {
  // Handlers are tried in order, and exception types not listed here leave unchanged.
  try {
    return operation();
  } catch (const platform::ScriptException&) {
    // Must stay the first handler so that the message of an agent's own failure is not replaced.
    throw;
  } catch (const LibraryTools::HitWithoutValues&) {
    Fail("Zero rows not allowed in VSearchResultsGrid", method);
  } catch (const std::bad_alloc&) {
    Fail("Out of memory", method);
  } catch (const char* message) {
    Fail(message, method);
  } catch (long code) {
    Fail("Failed with result " + std::to_string(code), method);
  }
}

std::string Narrow(std::u16string_view text) { return unicode::Utf8(text); }
std::string Narrow(const unicode::ustring& text) { return unicode::Utf8(text.view()); }

// Works for any sized list whose elements fit one of the two Narrow overloads, and keeps the order
// and length, so indexes into the answer match the table's.
template <class Texts>
std::vector<std::string> NarrowAll(const Texts& texts) {
  std::vector<std::string> answer;
  answer.reserve(texts.size());
  for (const auto& text : texts) answer.push_back(Narrow(text));
  return answer;
}

}  // namespace

// The cast gives null both for a value without a host object and for an object of another class.
// processResults then reports the null agent as a parameter failure.
std::shared_ptr<SearchAgent> AgentOfScriptValue(const platform::ScriptValue& value) {
  const std::shared_ptr<platform::ScriptHostObject>& object = value.asHostObject();
  auto* agent = dynamic_cast<SearchAgent*>(object.get());
  if (agent == nullptr) return nullptr;
  return std::shared_ptr<SearchAgent>(object, agent);  // shares the script's ownership
}

// An unknown name gives null, not an exception, so the caller has to test the answer.
std::shared_ptr<platform::ScriptHostObject> MakeResultsGrid(const std::string& name) {
  if (name == kSearchResultsGridName) return std::make_shared<VSearchResultsGrid>();
  if (name == kSearchResultsReferenceGridName) return std::make_shared<VSearchResultsReferenceGrid>();
  return nullptr;
}

// ---- VSearchResultsGrid

VSearchResultsGrid::VSearchResultsGrid(const LibraryTools::ColumnHandlerServices& services,
                                       LibraryTools::SliceDeadline::Clock clock)
    : librarian_(services.librarian), clock_(std::move(clock)) {
  table_.SetServices(services);
  LibraryTools::GridRules rules;
  rules.splitAtEveryTab = true;
  // Makes the table throw for a hit without values; Guarded turns that into the "Zero rows"
  // failure of the running call.
  rules.hitWithoutValuesFails = true;
  // A resource that cannot be opened does not end the search: its ID is logged and collected in
  // skipped_. The rule captures `this` and is kept by table_, so the grid must not change its
  // address.
  rules.resourceSkipped = [this](const unicode::ustring& id) {
    const std::string resourceID = Narrow(id.view());
    if (LogLevelEnabled(kLogWarning)) {
      VLogMessage(kLogWarning, kSearchResultsGridsFacility,
                  "VSearchResultsGrid could not open resource " + resourceID + ": its results are left out");
    }
    skipped_.push_back(resourceID);
  };
  table_.SetRules(std::move(rules));
}

VSearchResultsGrid::~VSearchResultsGrid() = default;

bool VSearchResultsGrid::processResults(std::shared_ptr<SearchAgent> agent, const std::string& locale,
                                        const std::vector<std::string>& columnNames, std::int32_t timeout) {
  // Checked before anything is stopped or replaced, so a call with a null agent leaves the present
  // results as they were.
  script::CheckParameter(agent != nullptr, "searchAgent != nil");
  // Taken before the set-up, so stopping an earlier run and preparing this one count towards the
  // timeout.
  const LibraryTools::ProcessingDeadline deadline = DeadlineIn(timeout, clock_);
  // Ends a run that is still under way. That sets searchFinished_ to true, which is why the flag
  // is reset only after this call.
  finish();
  skipped_.clear();
  searchFinished_ = false;
  // The adapter keeps only a reference to the agent, so agent_ has to own it before results_ is
  // made and for as long as results_ exists.
  agent_ = std::move(agent);
  results_ = std::make_unique<AgentSearchResults>(*agent_, librarian_);
  std::vector<unicode::ustring> names;
  for (const std::string& name : columnNames) names.push_back(UTF8ToUString(name.data(), name.size()));
  // These pointers lead into the strings of `names`, so they are collected only when that vector
  // no longer grows; growing it could move the strings.
  std::vector<const char16_t*> pointers;
  for (const auto& name : names) pointers.push_back(name.c_str());
  const unicode::ustring wideLocale = UTF8ToUString(locale.data(), locale.size());
  const bool done = Guarded("processResults:locale:columns:timeout:", [&] {
    return table_.ProcessResults(results_.get(), wideLocale.c_str(), pointers.size(), pointers.data(), deadline);
  });
  // finish() sets searchFinished_ here because results_ is still held, so the answer below is true
  // exactly when the table was done within the timeout.
  if (done) finish();
  return searchFinished_;
}

bool VSearchResultsGrid::continueProcessing(std::int32_t timeout) {
  // Also true on a grid that was never given an agent, so a script that calls until it gets true
  // does not loop forever.
  if (searchFinished_ || results_ == nullptr) return true;
  const LibraryTools::ProcessingDeadline deadline = DeadlineIn(timeout, clock_);
  if (Guarded("continueProcessing:", [&] { return table_.ContinueProcessing(deadline); })) finish();
  return searchFinished_;
}

// The order matters: the table was given a plain pointer to results_, and results_ refers to the
// agent, so each user goes before what it uses. On a grid without a run searchFinished_ keeps its
// value, so a new grid does not report a finished search.
void VSearchResultsGrid::finish() {
  table_.Stop();
  const bool wasProcessing = results_ != nullptr;
  results_.reset();
  agent_.reset();
  if (wasProcessing) searchFinished_ = true;
}

// Scripts get a signed 32-bit count, so larger tables are reported as 2,147,483,647 rows instead
// of a negative number.
std::int32_t VSearchResultsGrid::getRowCount() const {
  return static_cast<std::int32_t>(std::min<std::size_t>(table_.GetRowCount(), 0x7FFFFFFF));
}

std::int32_t VSearchResultsGrid::getColumnCount() const { return static_cast<std::int32_t>(table_.GetColumnCount()); }

// With 3 columns, 0 to 2 pass and -1 and 3 fail. An empty list passes, so callers that need at
// least one column check that themselves.
void VSearchResultsGrid::checkColumnIndexes(const std::vector<std::int32_t>& columnIndexes) const {
  const std::int32_t columns = getColumnCount();
  for (const std::int32_t index : columnIndexes) {
    script::CheckParameter(index >= 0 && index < columns, "columnIndex >= 0 && columnIndex < nColumnCount");
  }
}

namespace {

// Does no range check: -1 would become 4,294,967,295. Callers validate the indexes first.
std::vector<std::uint32_t> Unsigned(const std::vector<std::int32_t>& values) {
  return std::vector<std::uint32_t>(values.begin(), values.end());
}

// A window of rows from a page: a first row below 0 starts past every row,
// a count below 0 holds none.
std::size_t FirstRow(std::int32_t value) {
  return value < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(value);
}
std::size_t RowCount(std::int32_t value) { return value < 0 ? 0 : static_cast<std::size_t>(value); }

}  // namespace

// Only the columns can fail the check. The row window is adapted instead: a firstRow of -5 becomes
// the largest size_t and a rowCount of -1 becomes 0.
std::vector<std::string> VSearchResultsGrid::getCells(const std::vector<std::int32_t>& columnIndexes,
                                                      std::int32_t firstRow, std::int32_t rowCount) const {
  checkColumnIndexes(columnIndexes);
  const std::vector<std::uint32_t> columns = Unsigned(columnIndexes);
  const auto cells = Guarded("getCells:::", [&] {
    return table_.GetCells(columns.size(), columns.data(), FirstRow(firstRow), RowCount(rowCount));
  });
  std::vector<std::string> answer;
  answer.reserve(cells.size());
  // A null cell becomes an empty string and is not dropped, so the position of every other cell in
  // the answer stays right.
  for (const auto& cell : cells)
    answer.push_back(cell.get() != nullptr ? unicode::Utf8(std::u16string_view(cell.get())) : "");
  return answer;
}

// Works on the table itself, whereas sortRowIndexes leaves the table alone and orders the caller's
// list.
void VSearchResultsGrid::sort(const std::vector<std::int32_t>& columnIndexes,
                              const std::vector<std::int32_t>& directions) {
  const std::int32_t columns = getColumnCount();
  script::CheckParameter(!columnIndexes.empty(), "nColumnIndexes > 0");
  // Together with the check above this refuses every sort on a table without columns: an empty
  // list fails the first, any other list this one. The size is compared as 64 bits so that a long
  // list cannot wrap.
  script::CheckParameter(static_cast<std::int64_t>(columnIndexes.size()) <= columns, "nColumnIndexes <= nColumnCount");
  for (const std::int32_t index : columnIndexes) {
    if (index < 0 || index >= columns) Fail("VSearchResultsGrid sort: Invalid index", "sort::");
  }
  const std::vector<std::uint32_t> keys = Unsigned(columnIndexes);
  // The number of directions is passed along separately and is not compared with the number of
  // keys here.
  Guarded("sort::", [&] { table_.Sort(keys.size(), keys.data(), directions.size(), directions.data()); });
}

void VSearchResultsGrid::sortRowIndexes(std::vector<std::int32_t>& rowIndexes,
                                        const std::vector<std::int32_t>& columnIndexes,
                                        const std::vector<std::int32_t>& directions) const {
  const std::int32_t columns = getColumnCount();
  script::CheckParameter(!columnIndexes.empty() && static_cast<std::int64_t>(columnIndexes.size()) <= columns,
                         "nColumnIndexes > 0 && nColumnIndexes <= nColumnCount");
  for (const std::int32_t index : columnIndexes) {
    script::CheckParameter(index >= 0 && index < columns, "[columnIndexes intAtIndex:nColumnIndex] < nColumnCount");
  }
  const std::int32_t rows = getRowCount();
  // Every row must exist before the conversion to unsigned below, where a negative index would
  // turn into a very large one.
  for (const std::int32_t row : rowIndexes) {
    script::CheckParameter(row >= 0 && row < rows, "rowIndex >= 0 && rowIndex < nTotalRowCount");
  }
  const std::vector<std::uint32_t> keys = Unsigned(columnIndexes);
  // The table sorts a copy, so a failure in the sort leaves the caller's list in its old order.
  std::vector<std::uint32_t> sorted = Unsigned(rowIndexes);
  Guarded("sortRowIndexes:::",
          [&] { table_.SortRowIndexes(sorted, keys.size(), keys.data(), directions.size(), directions.data()); });
  // Writes back into the existing elements without resizing, which relies on the sort only
  // reordering the indexes and never adding any.
  std::copy(sorted.begin(), sorted.end(), rowIndexes.begin());
}

std::int32_t VSearchResultsGrid::compareRows(const std::vector<std::int32_t>& columnIndexes, std::int32_t leftRow,
                                             std::int32_t rightRow) const {
  // Both rows must exist, so on an empty table every comparison is a parameter failure. The sizes
  // are read at the time of the call and can differ while results are still being processed.
  const std::int32_t rows = getRowCount();
  script::CheckParameter(leftRow >= 0 && leftRow < rows, "nLeftRowIndex < nTotalRowCount");
  script::CheckParameter(rightRow >= 0 && rightRow < rows, "nRightRowIndex < nTotalRowCount");
  checkColumnIndexes(columnIndexes);
  const std::vector<std::uint32_t> columns = Unsigned(columnIndexes);
  return Guarded("compareRows:::", [&] {
    return table_.CompareRows(columns.size(), columns.data(), static_cast<std::size_t>(leftRow),
                              static_cast<std::size_t>(rightRow));
  });
}

// The row window is adapted as in getCells, while a bad column index is a parameter failure.
std::vector<std::int32_t> VSearchResultsGrid::findUniqueRows(const std::vector<std::int32_t>& columnIndexes,
                                                             std::int32_t firstRow, std::int32_t rowCount) const {
  checkColumnIndexes(columnIndexes);
  const std::vector<std::uint32_t> columns = Unsigned(columnIndexes);
  const std::vector<std::uint32_t> found = Guarded("findUniqueRows:::", [&] {
    return table_.FindUniqueRows(columns.size(), columns.data(), FirstRow(firstRow), RowCount(rowCount), 0xFFFFFFFFu);
  });
  return std::vector<std::int32_t>(found.begin(), found.end());
}

// ---- VSearchResultsReferenceGrid

VSearchResultsReferenceGrid::VSearchResultsReferenceGrid(LibraryTools::ReferenceGridTable::Compare compare,
                                                         LibraryTools::SliceDeadline::Clock clock)
    : compare_(std::move(compare)), clock_(std::move(clock)) {
  table_.SetSplitAtEveryTab(true);
  // A comparison passed in is used as it is. The default one looks up the data type manager at
  // each comparison, so the manager need not be registered yet when the grid is created.
  if (!compare_) {
    // The data type manager orders what it cannot compare as plain text.
    compare_ = [](const char16_t* left, const char16_t* right, std::uint32_t mask) {
      return frontend::implementation<bridge::DataTypeManager>().compare(
          unicode::Utf8(std::u16string_view(left)), unicode::Utf8(std::u16string_view(right)), mask);
    };
  }
}

VSearchResultsReferenceGrid::~VSearchResultsReferenceGrid() = default;

bool VSearchResultsReferenceGrid::processResults(std::shared_ptr<SearchAgent> agent, const std::string& dataType,
                                                 const std::vector<std::string>& referenceFilter,
                                                 std::int32_t timeout) {
  const LibraryTools::ProcessingDeadline deadline = DeadlineIn(timeout, clock_);
  script::CheckParameter(agent != nullptr, "searchAgent != nil");
  if (!referenceFilter.empty()) {
    Fail("Filter Strings handling not ported in VSearchResultsReferenceGrid processResults",
         "processResults:dataType:referenceFilter:timeout:");
  }
  // Nothing has been changed up to here, so a refused call keeps the previous results. The table
  // has to stop before results_ is replaced, because it may still hold a pointer to the old
  // adapter.
  table_.Stop();
  agent_ = std::move(agent);
  // This grid has no librarian of its own; with null the adapter lends the library's shared one.
  results_ = std::make_unique<AgentSearchResults>(*agent_, nullptr);
  const unicode::ustring wideType = UTF8ToUString(dataType.data(), dataType.size());
  Guarded("processResults:dataType:referenceFilter:timeout:",
          [&] { table_.Begin(results_.get(), compare_, wideType.c_str()); });
  // Begin is given no deadline. The timed work starts here, with whatever is left of the timeout
  // after the set-up.
  return process(deadline);
}

bool VSearchResultsReferenceGrid::continueProcessing(std::int32_t timeout) {
  return process(DeadlineIn(timeout, clock_));
}

bool VSearchResultsReferenceGrid::process(const LibraryTools::ProcessingDeadline& deadline) {
  // Without an adapter there is nothing to continue, either because no run was started or because
  // the last one ended, and the table's own state gives the answer.
  if (results_ == nullptr) return !table_.IsProcessing();
  const bool done = Guarded("continueProcessing:", [&] { return table_.Continue(deadline); });
  // The adapter is released before the agent it refers to. If the deadline came first, both stay
  // for the next continueProcessing call.
  if (done) {
    results_.reset();
    agent_.reset();
  }
  return done;
}

// An ID's position in this list is the resourceIndex that the article getters expect.
std::vector<std::string> VSearchResultsReferenceGrid::getResourceIDs() const {
  return NarrowAll(table_.GetResourceIds());
}

// A reference's position in this list is the referenceIndex that the article getters expect.
std::vector<std::string> VSearchResultsReferenceGrid::getReferences() const {
  std::vector<std::string> references;
  references.reserve(table_.GetEntries().size());
  for (const auto& entry : table_.GetEntries()) references.push_back(Narrow(entry.reference.view()));
  return references;
}

// Compares with the table's sizes at the time of the call, so an empty table refuses every pair of
// indexes.
void VSearchResultsReferenceGrid::checkIndexes(std::int32_t referenceIndex, std::int32_t resourceIndex) const {
  script::CheckParameter(referenceIndex >= 0 && static_cast<std::size_t>(referenceIndex) < table_.GetEntries().size(),
                         "referenceIndex >= 0 && referenceIndex < (int)[references count]");
  script::CheckParameter(resourceIndex >= 0 && static_cast<std::size_t>(resourceIndex) < table_.GetResourceIds().size(),
                         "resourceIndex >= 0 && resourceIndex < (int)[resourceIDs count]");
}

std::string VSearchResultsReferenceGrid::getReferenceArticle(std::int32_t referenceIndex,
                                                             std::int32_t resourceIndex) const {
  checkIndexes(referenceIndex, resourceIndex);
  const unicode::ustring* article =
      table_.GetArticle(static_cast<std::size_t>(referenceIndex), static_cast<std::size_t>(resourceIndex));
  // Valid indexes do not mean there is an article: a resource may have none for the reference, and
  // that gives an empty string, not a failure.
  return article != nullptr ? Narrow(article->view()) : std::string();
}

// Takes the same pair of indexes as getReferenceArticle and getReferenceArticleTermIDs, so one
// pair addresses an article, its hits and its term IDs.
std::vector<std::string> VSearchResultsReferenceGrid::getReferenceArticleHits(std::int32_t referenceIndex,
                                                                              std::int32_t resourceIndex) const {
  checkIndexes(referenceIndex, resourceIndex);
  return NarrowAll(table_.GetHits(static_cast<std::size_t>(referenceIndex), static_cast<std::size_t>(resourceIndex)));
}

std::vector<std::string> VSearchResultsReferenceGrid::getReferenceArticleTermIDs(std::int32_t referenceIndex,
                                                                                 std::int32_t resourceIndex) const {
  checkIndexes(referenceIndex, resourceIndex);
  return NarrowAll(
      table_.GetTermIds(static_cast<std::size_t>(referenceIndex), static_cast<std::size_t>(resourceIndex)));
}

}  // namespace searchui
