// The script forms of the search agent: counts one at a time, the
// librarian's script twin, and lists handed out as "Utility.QelStrings".
#include <memory>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "search/agent/qel_search_agent.h"

namespace SearchAgent {
namespace {

// A new "Utility.QelStrings" holding `count` texts, as its script twin.
DIQelStrings* MakeStringList(std::uint32_t count, const char16_t* const* texts) {
  // Owned here until release(), so a missing interface or a failed SetStrings frees the new object
  // instead of leaking it.
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
  if (made == nullptr) ThrowResult(E_UNEXPECTED);
  IQelStrings* list = InterfaceCast<IQelStrings>(made.get());
  DIQelStrings* script = InterfaceCast<DIQelStrings>(made.get());
  if (list == nullptr || script == nullptr) ThrowResult(E_NOINTERFACE);
  // With a count of 0 `texts` is not read and may be null, which GetResultData uses to make an
  // empty list.
  if (count > 0) ThrowIfFailedSeeLog(list->SetStrings(0, 0, count, texts));
  made.release();
  return script;
}

}  // namespace

HRESULT CQelSearchAgent::GetApplication(IUnknown** application) {
  return MethodFrame([&] {
    InitOutPointer(application);
    ThrowIfFailed(IQelHasApplicationImplParent::GetApplication(IID_IUnknown, reinterpret_cast<void**>(application)));
  });
}

HRESULT CQelSearchAgent::GetParent(IUnknown** parent) {
  // Checked by hand because this forwarder has no MethodFrame to turn a thrown error into a
  // result.
  if (parent == nullptr) return E_POINTER;
  return IQelHasParentImpl::GetParent(IID_IUnknown, reinterpret_cast<void**>(parent));
}

HRESULT CQelSearchAgent::GetQuery(XmlDom::XmlElement** query) { return GetQuery(0, query); }

HRESULT CQelSearchAgent::GetResultCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    // GetCounts delivers both numbers together, so the one not asked for goes into a local and is
    // dropped. GetHitCount does the same the other way round.
    std::uint32_t hits = 0;
    ThrowIfFailed(GetCounts(count, &hits));
  });
}

HRESULT CQelSearchAgent::GetHitCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    std::uint32_t results = 0;
    ThrowIfFailed(GetCounts(&results, count));
  });
}

HRESULT CQelSearchAgent::GetLibrarian(IUnknown** librarian) {
  return GetLibrarian(IID_DIQelLibrarian, reinterpret_cast<void**>(librarian));
}

HRESULT CQelSearchAgent::GetResultResources(DIQelStrings** resources) {
  return MethodFrame([&] {
    InitOutPointer(resources);
    WideStrListHolder ids;
    // The two-argument overload takes the count slot before the text slot, the opposite of
    // IQelStrings::GetStrings below.
    ThrowIfFailed(GetResultResources(ids.countSlot(), ids.textsSlot()));
    *resources = MakeStringList(ids.size(), ids.get());
  });
}

HRESULT CQelSearchAgent::GetResourceResultCount(const char16_t* resourceId, std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    std::uint32_t hits = 0;
    // The check of the resource id and the choice between the direct call and the template are
    // left to GetResourceCounts.
    ThrowIfFailed(GetResourceCounts(resourceId, count, &hits));
  });
}

HRESULT CQelSearchAgent::GetResourceHitCount(const char16_t* resourceId, std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    std::uint32_t results = 0;
    ThrowIfFailed(GetResourceCounts(resourceId, &results, count));
  });
}

// Turns the script arguments into the array form, calls that overload and packs the cells into one
// flat list. A negative `count` means up to the last result.
HRESULT CQelSearchAgent::GetResultData(const char16_t* resourceId, IUnknown* names, std::int32_t first,
                                       std::int32_t count, std::uint32_t flags, DIQelStrings** values) {
  return MethodFrame([&] {
    InitOutPointer(values);
    if (names == nullptr) ThrowResult(E_POINTER);
    // Success without a list, decided before the resource id is looked at. The array overload
    // would refuse a count of 0.
    if (count == 0) return;
    std::uint32_t results = 0;
    ThrowIfFailed(GetResourceResultCount(resourceId, &results));
    if (results == 0) {
      // With no results, 0 is the one start accepted, and the answer is an empty list rather than
      // none.
      CheckArgument(first == 0);
      *values = MakeStringList(0, nullptr);
      return;
    }
    // The sign is tested before the cast, since a negative start would turn into a huge unsigned
    // number. It also ensures that `left` is at least 1.
    CheckArgument(first >= 0 && static_cast<std::uint32_t>(first) < results);
    const std::uint32_t left = results - static_cast<std::uint32_t>(first);
    // With 10 results and first 7, `left` is 3, so a count of 5 or -1 gives 3 rows and a count of
    // 2 gives 2.
    const std::uint32_t rows =
        count < 0 || static_cast<std::uint32_t>(count) > left ? left : static_cast<std::uint32_t>(count);

    IQelStrings* list = nullptr;
    ThrowIfFailedSeeLog(QueryInterfaceAs(names, &list));
    if (list == nullptr) ThrowResult(E_NOINTERFACE);
    std::uint32_t nameCount = 0;
    ThrowIfFailedSeeLog(list->GetCount(&nameCount));
    WideStrListHolder nameTexts;
    ThrowIfFailedSeeLog(list->GetStrings(0, nameCount, nameTexts.textsSlot(), nameTexts.countSlot()));
    const std::uint32_t columns = nameTexts.size();

    // Multiplied in 64 bits because the holder takes a 32-bit size: 70000 rows of 70000 names make
    // 4.9e9 cells, which would wrap to a far too small array.
    const std::uint64_t cells = std::uint64_t{rows} * columns;
    if (cells > 0xFFFFFFFFu) ThrowResult(E_OUTOFMEMORY);
    WideStrListHolder cellTexts(static_cast<std::uint32_t>(cells));
    // Without names there are no cells, and &cellTexts[0] would refer to an element that does not
    // exist; the caller then gets an empty list.
    if (columns > 0) {
      ThrowIfFailed(GetResultData(resourceId, columns, nameTexts.get(), static_cast<std::uint32_t>(first), rows,
                                  &cellTexts[0], flags));
    }
    *values = MakeStringList(cellTexts.size(), cellTexts.get());
  });
}

}  // namespace SearchAgent
