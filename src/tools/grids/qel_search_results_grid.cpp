/*
 * Serves one table of search hits to two kinds of callers: C++ code, which passes counted arrays
 * and reads S_OK or S_FALSE, and scripts, which pass list objects and signed numbers.
 * ProcessResults starts the work and ContinueProcessing carries it on; the row calls then read,
 * compare, sort or search what the table holds. The script forms of the column check and of
 * processing go through their C++ namesakes, while the script row calls convert their arguments
 * and go straight to the table. Errors are thrown inside MethodFrame rather than returned step by
 * step.
 */
#include "tools/grids/qel_search_results_grid.h"

#include <algorithm>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/interfaces/search.h"
#include "core/interfaces/utility.h"
#include "tools/common/component_hand_out.h"
#include "tools/common/list_objects.h"

namespace LibraryTools {
namespace {

// The names as the C++ operations take them.
std::vector<const char16_t*> Pointers(const std::vector<unicode::ustring>& texts) {
  std::vector<const char16_t*> pointers;
  pointers.reserve(texts.size());
  // The pointers borrow from the strings, so the caller must keep `texts` alive and unchanged for
  // as long as it uses them.
  for (const auto& text : texts) pointers.push_back(text.c_str());
  return pointers;
}

IQelResourceSearchResults* ResultsOf(IUnknown* results) {
  auto* answer = InterfaceCast<IQelResourceSearchResults>(results);
  // Throwing here means callers get a usable interface or do not go on at all; none of them tests
  // for null.
  if (answer == nullptr) throw kSeeLogFileMessage;
  return answer;
}

// The column indexes of a script integer list, as the C++ operations take
// them; a negative index can match no column.
std::vector<std::uint32_t> ColumnIndexes(IUnknown* list) {
  std::vector<std::uint32_t> indexes;
  // The cast wraps: -1 becomes 0xFFFFFFFF, which is far beyond a real column position.
  for (const std::int32_t value : ReadIntegerList(list)) indexes.push_back(static_cast<std::uint32_t>(value));
  return indexes;
}

// A script count or maximum: negative means all.
std::size_t ScriptCount(std::int32_t value) {
  // The cast of -1 gives the largest size_t, so "all" needs no separate flag on the table's side;
  // 0 stays 0 and asks for nothing.
  return value < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(value);
}

}  // namespace

// The table's yes or no travels as S_OK or S_FALSE. Both are success codes, so a caller that only
// tests for failure cannot tell them apart.
HRESULT CQelSearchResultsGrid::CheckColumns(IQelResourceSearchResults* results, IUnknown* /*dataTypeManager*/,
                                            const char16_t* locale, std::uint32_t columnCount,
                                            const char16_t* const* columnNames) {
  return MethodFrame([&]() -> HRESULT {
    return table_.CheckColumns(results, locale, columnCount, columnNames) ? S_OK : S_FALSE;
  });
}

HRESULT CQelSearchResultsGrid::ProcessResults(IQelResourceSearchResults* results, IUnknown* /*dataTypeManager*/,
                                              const char16_t* locale, std::uint32_t columnCount,
                                              const char16_t* const* columnNames) {
  return MethodFrame([&]() -> HRESULT {
    return table_.ProcessResults(results, locale, columnCount, columnNames) ? S_OK : S_FALSE;
  });
}

// The timeout is not handed to the table, so its value has no influence on how long the call
// works.
HRESULT CQelSearchResultsGrid::ContinueProcessing(std::int32_t /*timeout*/) {
  return MethodFrame([&]() -> HRESULT { return table_.ContinueProcessing() ? S_OK : S_FALSE; });
}

HRESULT CQelSearchResultsGrid::Stop() {
  table_.Stop();
  return S_OK;
}

HRESULT CQelSearchResultsGrid::GetRowCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = static_cast<std::uint32_t>(table_.GetRowCount());
  });
}

HRESULT CQelSearchResultsGrid::GetCells(std::uint32_t columnCount, const std::uint32_t* columns,
                                        std::uint32_t firstRow, std::uint32_t rowCount, std::uint32_t* cellCount,
                                        char16_t*** cells) {
  return MethodFrame([&] {
    // The outputs are reset before the table is asked, so the early return for an empty answer has
    // nothing left to set.
    ClearOutParams(cells, cellCount);
    std::vector<WideStrArrayHolder> made = table_.GetCells(columnCount, columns, firstRow, rowCount);
    if (made.empty()) return;
    // The array is allocated while the holders still own the texts, so a failed allocation leaks
    // none of them. From here on nothing can throw, and release() passes each text to the array
    // the caller receives.
    auto* array = new char16_t*[made.size()];
    for (std::size_t i = 0; i < made.size(); ++i) array[i] = made[i].release();
    *cells = array;
    *cellCount = static_cast<std::uint32_t>(made.size());
  });
}

HRESULT CQelSearchResultsGrid::CompareRows(std::uint32_t columnCount, const std::uint32_t* columns,
                                           std::uint32_t leftRow, std::uint32_t rightRow, std::int32_t* order) {
  return MethodFrame([&] {
    InitOutSigned(order);
    *order = table_.CompareRows(columnCount, columns, leftRow, rightRow);
  });
}

HRESULT CQelSearchResultsGrid::Sort(std::uint32_t columnCount, const std::uint32_t* columns,
                                    std::uint32_t directionCount, const std::int32_t* directions) {
  // The two counts are passed on separately, so it is the table that deals with fewer or more
  // directions than columns.
  return MethodFrame([&] { table_.Sort(columnCount, columns, directionCount, directions); });
}

HRESULT CQelSearchResultsGrid::FindUniqueRows(std::uint32_t columnCount, const std::uint32_t* columns,
                                              std::uint32_t firstRow, std::uint32_t rowCount, std::uint32_t maximum,
                                              std::uint32_t* count, std::uint32_t** rows) {
  return MethodFrame([&] {
    ClearOutParams(rows, count);
    const std::vector<std::uint32_t> found = table_.FindUniqueRows(columnCount, columns, firstRow, rowCount, maximum);
    if (found.empty()) return;
    // A vector cannot give away its storage, so the rows are copied into a plain array that passes
    // to the caller.
    auto* array = new std::uint32_t[found.size()];
    std::copy(found.begin(), found.end(), array);
    *rows = array;
    *count = static_cast<std::uint32_t>(found.size());
  });
}

HRESULT CQelSearchResultsGrid::CheckColumns(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale,
                                            IUnknown* columns, bool* suits) {
  return MethodFrame([&] {
    // Thrown rather than returned because this runs inside the frame; it has to come before the
    // first write through the pointer.
    if (suits == nullptr) ThrowResult(E_POINTER);
    *suits = false;
    const std::vector<unicode::ustring> names = ReadStringList(columns);
    // `names` owns the texts and must stay in scope until the call below is over.
    const std::vector<const char16_t*> pointers = Pointers(names);
    // The count and the array select the C++ overload. With an empty list the count is 0 and the
    // array pointer may be null.
    const HRESULT hr = CheckColumns(ResultsOf(results), dataTypeManager, locale,
                                    static_cast<std::uint32_t>(pointers.size()), pointers.data());
    // The inner call reports by result code, so a failure must be raised again here. Without this
    // line an error would look like a plain false.
    ThrowIfFailed(hr);
    *suits = hr == S_OK;
  });
}

HRESULT CQelSearchResultsGrid::ProcessResults(IUnknown* results, IUnknown* dataTypeManager, const char16_t* locale,
                                              IUnknown* columns, std::int32_t /*timeout*/, bool* done) {
  return MethodFrame([&] {
    if (done == nullptr) ThrowResult(E_POINTER);
    *done = false;
    const std::vector<unicode::ustring> names = ReadStringList(columns);
    const std::vector<const char16_t*> pointers = Pointers(names);
    // Five arguments select the C++ overload; the script's timeout is dropped on the way.
    const HRESULT hr = ProcessResults(ResultsOf(results), dataTypeManager, locale,
                                      static_cast<std::uint32_t>(pointers.size()), pointers.data());
    ThrowIfFailed(hr);
    *done = hr == S_OK;
  });
}

HRESULT CQelSearchResultsGrid::ContinueProcessing(std::int32_t timeout, bool* done) {
  // Tested ahead of the frame, so a null pointer is answered directly and the lambda can write
  // without checking.
  if (done == nullptr) return E_POINTER;
  return MethodFrame([&] {
    *done = false;
    // Every negative timeout is folded into -1, so -500 goes on as -1 while 0 and above pass
    // unchanged.
    const HRESULT hr = ContinueProcessing(timeout < 0 ? -1 : timeout);
    ThrowIfFailed(hr);
    *done = hr == S_OK;
  });
}

HRESULT CQelSearchResultsGrid::GetRowCount(std::int32_t* count) {
  if (count == nullptr) return E_POINTER;
  // Scripts get a signed number, so the count is capped: 3,000,000,000 rows would be reported as
  // 2,147,483,647 instead of turning negative.
  return MethodFrame([&] {
    *count = static_cast<std::int32_t>(std::min<std::size_t>(table_.GetRowCount(), 0x7FFFFFFF));
  });
}

HRESULT CQelSearchResultsGrid::GetCells(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount,
                                        DIQelStrings** cells) {
  return MethodFrame([&] {
    InitOutPointer(cells);
    const std::vector<std::uint32_t> columns = ColumnIndexes(columnIndexes);
    // Checked before the cast, since -1 would otherwise become an enormous row number. A negative
    // rowCount is allowed and means all rows.
    CheckArgument(firstRow >= 0);
    const std::vector<WideStrArrayHolder> made =
        table_.GetCells(columns.size(), columns.data(), static_cast<std::size_t>(firstRow), ScriptCount(rowCount));
    // These pointers borrow from `made`, which keeps the texts alive until the list object has
    // been built.
    std::vector<const char16_t*> texts;
    texts.reserve(made.size());
    for (const auto& text : made) texts.push_back(text.get());
    *cells = static_cast<DIQelStrings*>(HandOut(NewStringList(texts), IID_DIQelStrings));
  });
}

HRESULT CQelSearchResultsGrid::CompareRows(IUnknown* columnIndexes, std::int32_t leftRow, std::int32_t rightRow,
                                           std::int32_t* order) {
  return MethodFrame([&] {
    InitOutSigned(order);
    const std::vector<std::uint32_t> columns = ColumnIndexes(columnIndexes);
    // Unlike a count, a negative row has no special meaning, so it is refused before the casts can
    // wrap it.
    CheckArgument(leftRow >= 0 && rightRow >= 0);
    *order = table_.CompareRows(columns.size(), columns.data(), static_cast<std::size_t>(leftRow),
                                static_cast<std::size_t>(rightRow));
  });
}

HRESULT CQelSearchResultsGrid::Sort(IUnknown* columnIndexes, IUnknown* directions) {
  return MethodFrame([&] {
    const std::vector<std::uint32_t> columns = ColumnIndexes(columnIndexes);
    // Both lists are read before the table is touched, so a list that cannot be read leaves the
    // row order as it was.
    const std::vector<std::int32_t> order = ReadIntegerList(directions);
    table_.Sort(columns.size(), columns.data(), order.size(), order.data());
  });
}

HRESULT CQelSearchResultsGrid::FindUniqueRows(IUnknown* columnIndexes, std::int32_t firstRow, std::int32_t rowCount,
                                              std::int32_t maximum, DIQelIntegers** rows) {
  return MethodFrame([&] {
    InitOutPointer(rows);
    const std::vector<std::uint32_t> columns = ColumnIndexes(columnIndexes);
    CheckArgument(firstRow >= 0);
    // Negative limits mean "no limit" in two widths: rowCount becomes the largest size_t through
    // ScriptCount, and maximum becomes 0xFFFFFFFF because it is passed on as a 32-bit number.
    const std::vector<std::uint32_t> found =
        table_.FindUniqueRows(columns.size(), columns.data(), static_cast<std::size_t>(firstRow),
                              ScriptCount(rowCount), maximum < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(maximum));
    // The rows would go out in a new "Utility.QelIntegers", which takes no
    // values on this platform (reading the indexes has failed already).
    static_cast<void>(found);
    throw kSeeLogFileMessage;
  });
}

}  // namespace LibraryTools

// Constructed during static initialization, which ties the class to its CLSID without any call
// from other code.
const ClassRegistration<LibraryTools::CQelSearchResultsGrid> kRegisterQelSearchResultsGrid(
    CLSID_LibraryTools_QelSearchResultsGrid);
