/*
 * Lets the grids read a search agent through the library's result interfaces. Each call asks the
 * agent afresh, converting UTF-16 arguments to UTF-8 and answers back to newly allocated UTF-16
 * strings; no results are kept here. Unusable arguments come back as result codes, while
 * exceptions pass through to the grid's caller.
 */
#include "searchui/grids/agent_results.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "frontend/searchui.h"
#include "library/common_components.h"

namespace searchui {
namespace {

// Null becomes an empty string, so a null resource ID reaches the agent as "".
std::string Narrow(const char16_t* text) {
  return text != nullptr ? unicode::Utf8(std::u16string_view(text)) : std::string();
}

// The copy is separate from the local string and belongs to whoever receives the pointer.
char16_t* NewWide(const std::string& text) {
  const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  return WideStrDupOrThrow(wide.c_str());
}

}  // namespace

AgentSearchResults::AgentSearchResults(SearchAgent& agent, IQelLibrarian* librarian)
    : agent_(agent), librarian_(librarian) {}

// The agent's 64-bit totals are clamped to the unsigned 32-bit range: -1 is reported as 0 and
// 5,000,000,000 as 4,294,967,295.
HRESULT AgentSearchResults::GetCounts(std::uint32_t* resultCount, std::uint32_t* hitCount) {
  if (resultCount == nullptr || hitCount == nullptr) return E_POINTER;
  *resultCount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(agent_.totalResultCount(), 0, 0xFFFFFFFF));
  *hitCount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(agent_.totalHitCount(), 0, 0xFFFFFFFF));
  return S_OK;
}

HRESULT AgentSearchResults::GetResultResources(std::uint32_t* count, char16_t*** resourceIds) {
  if (count == nullptr || resourceIds == nullptr) return E_POINTER;
  *count = 0;
  *resourceIds = nullptr;
  const std::vector<std::string> ids = agent_.getResultResources();
  if (ids.empty()) return S_OK;
  // The outputs are filled only once the whole list is built, so an exception on the way leaves
  // them at 0 and null.
  WideStrListHolder list(static_cast<std::uint32_t>(ids.size()));
  for (std::uint32_t i = 0; i < list.size(); ++i) list[i] = NewWide(ids[i]);
  *count = list.size();
  *resourceIds = list.release();
  return S_OK;
}

HRESULT AgentSearchResults::GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount,
                                              std::uint32_t* hitCount) {
  if (resultCount == nullptr || hitCount == nullptr) return E_POINTER;
  *hitCount = 0;  // the agent keeps hits per resource only for its delegate
  *resultCount = static_cast<std::uint32_t>(std::max(agent_.getResourceResultCount(Narrow(resourceId)), 0));
  return S_OK;
}

HRESULT AgentSearchResults::GetResultData(const char16_t* resourceId, std::uint32_t nameCount,
                                          const char16_t* const* names, std::uint32_t first, std::uint32_t count,
                                          char16_t** values, std::uint32_t /*reserved*/) {
  if (count == 0) return S_OK;
  if (values == nullptr || (nameCount != 0 && names == nullptr)) return E_POINTER;
  // The agent takes signed 32-bit values; anything larger would turn negative in the casts below.
  if (first > 0x7FFFFFFF || count > 0x7FFFFFFF) return E_INVALIDARG;
  std::vector<std::string> dataNames;
  dataNames.reserve(nameCount);
  for (std::uint32_t i = 0; i < nameCount; ++i) dataNames.push_back(Narrow(names[i]));
  const std::vector<std::string> answer = agent_.getResultData(
      Narrow(resourceId), dataNames, static_cast<std::int32_t>(first), static_cast<std::int32_t>(count));
  // An agent that answers fewer values leaves the rest null.
  const std::size_t wanted = static_cast<std::size_t>(count) * nameCount;
  // For 10 rows and 3 names 30 values are wanted; if the agent answers 24, slots 24 to 29 are not
  // written, so the caller must pass an array that is already null.
  for (std::size_t i = 0; i < std::min(wanted, answer.size()); ++i) values[i] = NewWide(answer[i]);
  return S_OK;
}

HRESULT AgentSearchResults::GetLibrarian(InterfaceId iid, void** librarian) {
  if (librarian == nullptr) return E_POINTER;
  *librarian = nullptr;
  // The leading :: is needed, because the member function of the same name hides the library's
  // global one.
  IQelLibrarian* answer = librarian_ != nullptr ? librarian_ : ::GetLibrarian();
  if (answer == nullptr) return E_FAIL;
  return answer->QueryInterface(iid, librarian);
}

}  // namespace searchui
