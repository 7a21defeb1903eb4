/*
 * Serves search results regrouped by reference, once as plain arrays for C++ callers and once as
 * string lists for scripts. ProcessResults does the work without passing a deadline, and there is
 * no continuing: both ContinueProcessing forms answer E_NOTPROVIDED. Afterwards a caller fetches
 * the resource and reference lists, whose positions are the indexes for looking up an article or
 * its hits. The getters read the shared table and hand out copies.
 */
#include "tools/grids/qel_search_results_reference_grid.h"

#include <new>
#include <string_view>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/search.h"
#include "core/interfaces/utility.h"
#include "tools/common/component_hand_out.h"
#include "tools/common/list_objects.h"

namespace LibraryTools {
namespace {

// The two overloads let the templates below take owned strings, as for resource IDs, and views, as
// for hits, with the same code.
std::u16string_view ViewOf(const unicode::ustring& text) { return text.view(); }
std::u16string_view ViewOf(std::u16string_view text) { return text; }

// Copies of the texts as a new array; nothing when there are none.
template <class Texts>
void HandOutTexts(const Texts& texts, std::uint32_t* count, char16_t*** out) {
  // Leaves the outputs as the caller has already cleared them, so no empty array is handed out.
  if (texts.empty()) return;
  WideStrListHolder list(static_cast<std::uint32_t>(texts.size()));
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    const std::u16string_view text = ViewOf(texts[i]);
    // Copied by length because a view need not end in a zero: a hit is a slice of a longer tabbed
    // text.
    list[i] = WideStrDupSized(text.data(), text.size());
    // The outputs are set only after the loop, so a copy that fails halfway never shows the caller
    // a partial list.
    if (list[i] == nullptr) throw std::bad_alloc();
  }
  *count = list.size();
  *out = list.release();
}

template <class Texts>
DIQelStrings* StringList(const Texts& texts) {
  // The list is built from zero-terminated texts, which views cannot promise, hence the owned
  // copies.
  std::vector<unicode::ustring> copies;
  for (const auto& text : texts) copies.emplace_back(ViewOf(text).data(), ViewOf(text).size());
  std::vector<const char16_t*> pointers;
  // A second loop on purpose: while `copies` still grows its strings may move, and pointers taken
  // earlier would dangle.
  for (const auto& text : copies) pointers.push_back(text.c_str());
  return static_cast<DIQelStrings*>(HandOut(NewStringList(pointers), IID_DIQelStrings));
}

std::vector<unicode::ustring> References(const ReferenceGridTable& table) {
  std::vector<unicode::ustring> references;
  // Keeps the table's order, so position i here is the `reference` index that the article and hit
  // getters expect.
  for (const auto& entry : table.GetEntries()) references.push_back(entry.reference);
  return references;
}

}  // namespace

HRESULT CQelSearchResultsReferenceGrid::ProcessResults(IQelResourceSearchResults* results, IUnknown* dataTypeManager,
                                                       const char16_t* dataType, IQelStrings* filter,
                                                       std::int32_t /*timeout*/) {
  return MethodFrame([&]() -> HRESULT {
    return table_.ProcessResults(results, dataTypeManager, dataType, filter) ? S_OK : S_FALSE;
  });
}

// Answers the same at any time and does not touch the table, even when processing was stopped or
// failed.
HRESULT CQelSearchResultsReferenceGrid::ContinueProcessing(std::int32_t /*timeout*/) { return E_NOTPROVIDED; }

HRESULT CQelSearchResultsReferenceGrid::Stop() {
  // Ends processing only; references already collected stay readable.
  table_.Stop();
  return S_OK;
}

HRESULT CQelSearchResultsReferenceGrid::GetResourceIDs(std::uint32_t* count, char16_t*** resourceIds) {
  return MethodFrame([&] {
    ClearOutParams(resourceIds, count);
    // The order is that of the table's resource list, so a position here is the `resource` index
    // of the article and hit getters.
    HandOutTexts(table_.GetResourceIds(), count, resourceIds);
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferences(std::uint32_t* count, char16_t*** references) {
  return MethodFrame([&] {
    ClearOutParams(references, count);
    HandOutTexts(References(table_), count, references);
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferenceArticle(std::uint32_t reference, std::uint32_t resource,
                                                            char16_t** article) {
  return MethodFrame([&] {
    InitOutPointer(article);
    const unicode::ustring* text = table_.GetArticle(reference, resource);
    // A missing slot or an index past the end is no error: the call succeeds and hands out no
    // text.
    if (text != nullptr) *article = WideStrDupOrThrow(text->c_str());
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferenceArticleHits(std::uint32_t reference, std::uint32_t resource,
                                                                std::uint32_t* count, char16_t*** hits) {
  return MethodFrame([&] {
    ClearOutParams(hits, count);
    // The table returns views into its own text, so they are copied out before the caller sees
    // them.
    HandOutTexts(table_.GetHits(reference, resource), count, hits);
  });
}

HRESULT CQelSearchResultsReferenceGrid::ProcessResults(IUnknown* results, IUnknown* dataTypeManager,
                                                       const char16_t* dataType, IUnknown* filter,
                                                       std::int32_t timeout, bool* done) {
  return MethodFrame([&] {
    if (done == nullptr) ThrowResult(E_POINTER);
    *done = false;
    auto* searchResults = InterfaceCast<IQelResourceSearchResults>(results);
    if (searchResults == nullptr) throw kSeeLogFileMessage;
    // Scripts always hand a filter list; an empty one keeps every result.
    auto* strings = InterfaceCast<IQelStrings>(filter);
    // Stricter than the C++ form, which passes a null filter on and so keeps every result.
    if (strings == nullptr) throw kSeeLogFileMessage;
    const HRESULT hr = ProcessResults(searchResults, dataTypeManager, dataType, strings, timeout);
    // Turns a failure code of the inner call back into an exception, so that `done` is written
    // only from S_OK or S_FALSE.
    ThrowIfFailed(hr);
    *done = hr == S_OK;
  });
}

HRESULT CQelSearchResultsReferenceGrid::ContinueProcessing(std::int32_t /*timeout*/, bool* done) {
  // A null pointer is tolerated here, since the answer is E_NOTPROVIDED either way.
  if (done != nullptr) *done = false;
  return E_NOTPROVIDED;
}

HRESULT CQelSearchResultsReferenceGrid::GetResourceIDs(DIQelStrings** resourceIds) {
  return MethodFrame([&] {
    InitOutPointer(resourceIds);
    *resourceIds = StringList(table_.GetResourceIds());
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferences(DIQelStrings** references) {
  return MethodFrame([&] {
    // The result pointer is reset first, so a failure while the list is being built leaves no
    // stale pointer behind.
    InitOutPointer(references);
    *references = StringList(References(table_));
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferenceArticle(std::int32_t reference, std::int32_t resource,
                                                            char16_t** article) {
  return MethodFrame([&] {
    InitOutPointer(article);
    // Negative indexes are refused, whereas one past the end, such as 7 among 5 references,
    // succeeds without a text.
    CheckArgument(reference >= 0 && resource >= 0);
    const unicode::ustring* text = table_.GetArticle(static_cast<std::size_t>(reference),
                                                     static_cast<std::size_t>(resource));
    if (text != nullptr) *article = WideStrDupOrThrow(text->c_str());
  });
}

HRESULT CQelSearchResultsReferenceGrid::GetReferenceArticleHits(std::int32_t reference, std::int32_t resource,
                                                                DIQelStrings** hits) {
  return MethodFrame([&] {
    InitOutPointer(hits);
    // Must precede the casts, which would turn -1 into a huge index that the table treats as
    // merely out of range.
    CheckArgument(reference >= 0 && resource >= 0);
    *hits = StringList(table_.GetHits(static_cast<std::size_t>(reference), static_cast<std::size_t>(resource)));
  });
}

}  // namespace LibraryTools

// Ties the class to its CLSID during static initialization.
const ClassRegistration<LibraryTools::CQelSearchResultsReferenceGrid> kRegisterQelSearchResultsReferenceGrid(
    CLSID_LibraryTools_QelSearchResultsReferenceGrid);
