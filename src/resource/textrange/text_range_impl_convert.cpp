// The resource's text-range interfaces that read a range out: its position
// string and references, the hits of a search, its fields and elements.
#include <vector>

#include "resource/kardo/kardo_resource.h"
#include "resource/stock/hand_out.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "resource/textrange/text_range_impl_arguments.h"
#include "resource/textrange/text_range_searches.h"

namespace KardoRes {
namespace {

using impl_arguments::ClearOuts;
using impl_arguments::RangeByType;
using impl_arguments::RangeOf;
using impl_arguments::ZeroOrOne;

}  // namespace

// Takes the range by a plain cast, without the IUnknown query that RangeOf makes, and works
// outside MethodFrame, so the code from GetPositionString reaches the caller unchanged. A null
// position gives E_POINTER before the range is looked at; an object of another class gives
// E_INVALIDARG with the position already null.
HRESULT CKardoResourceTextRangeImpl::ToPosition(IUnknown* range, std::uint32_t, char16_t** position) {
  if (const HRESULT cleared = ClearOuts(position); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeByType(range, object); Failed(found)) return found;
  return object->GetPositionString(position);
}

// S_FALSE means there are no references; count is then 0 and the array null, because the outs were
// cleared first and only HandOutList writes them. The list is complete before that call, so a
// throw while gathering leaves the outs cleared.
HRESULT CKardoResourceTextRangeImpl::ToAllReferences(IUnknown* range, std::uint32_t, std::uint32_t* count,
                                                     char16_t*** references) {
  if (const HRESULT cleared = ClearOuts(count, references); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return MethodFrame([&]() -> HRESULT {
    std::vector<unicode::ustring> list;
    if (object->GetAllReferences(list) == 0 || list.empty()) return S_FALSE;
    ResUtil::HandOutList(list, count, references);
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::ToReference(IUnknown* range, const char16_t* dataType, std::uint32_t,
                                                 char16_t** reference) {
  if (const HRESULT cleared = ClearOuts(reference); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeByType(range, object); Failed(found)) return found;
  return MethodFrame([&]() -> HRESULT {
    std::vector<unicode::ustring> list;
    // Same source as ToReferences, but with a maximum of 1 and true as the last argument, where
    // the list form passes the caller's maximum and false. The emptiness test must stay ahead of
    // front(), which is undefined on an empty vector.
    if (object->GetReferences(ResUtil::TextOf(dataType), 1, list, true) == 0 || list.empty()) return S_FALSE;
    ResUtil::HandOutText(list.front(), reference);
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::ToReferences(IUnknown* range, const char16_t* dataType, std::uint32_t maximum,
                                                  std::uint32_t, std::uint32_t* count, char16_t*** references) {
  if (const HRESULT cleared = ClearOuts(count, references); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  return MethodFrame([&]() -> HRESULT {
    std::vector<unicode::ustring> list;
    // The caller's maximum is passed on unchanged, so what 0 or a very large value means is
    // settled in GetReferences.
    if (object->GetReferences(ResUtil::TextOf(dataType), maximum, list, false) == 0 || list.empty())
      return S_FALSE;
    ResUtil::HandOutList(list, count, references);
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::Search(const char16_t* query, const char16_t* options, std::uint32_t reserved,
                                            std::uint32_t* count, char16_t*** positions) {
  if (const HRESULT cleared = ClearOuts(count, positions); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    // Has to precede the two dereferences in the RunSearch call. It throws, so it must stay inside
    // the frame, which turns the throw into a returned code.
    CheckArgument(resource_ != nullptr && title_ != nullptr);
    std::vector<unicode::ustring> hits;
    const HRESULT searched =
        RunSearch(*resource_, *title_, ResUtil::TextOf(query), ResUtil::TextOf(options), reserved, hits);
    // A failure code leaves as a throw; other codes end as S_OK. A search without hits therefore
    // answers S_OK with count 0, where ToReferences answers S_FALSE for an empty list.
    ThrowIfFailed(searched);
    // No hits leave the outs as they were cleared.
    if (!hits.empty()) ResUtil::HandOutList(hits, count, positions);
    return S_OK;
  });
}

HRESULT CKardoResourceTextRangeImpl::GetFields(IUnknown* range, std::uint32_t, char16_t** fields) {
  if (const HRESULT cleared = ClearOuts(fields); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  // There is no S_FALSE path here: whatever text GetFieldNames gives, empty included, goes to
  // HandOutText.
  return MethodFrame([&] { ResUtil::HandOutText(object->GetFieldNames(), fields); });
}

HRESULT CKardoResourceTextRangeImpl::GetElements(IUnknown* range, const char16_t* options, std::uint32_t,
                                                 std::uint32_t* count, TextRangeElement** elements) {
  if (const HRESULT cleared = ClearOuts(count, elements); Failed(cleared)) return cleared;
  CKardoResourceTextRange* object = nullptr;
  if (const HRESULT found = RangeOf(range, object); Failed(found)) return found;
  // GetElements fills the outs directly through the references passed. ZeroOrOne sits outside the
  // frame, so a failure inside, thrown or returned, reaches the caller as S_FALSE: an inner E_FAIL
  // comes out as 1. Error codes can come only from the argument checks above.
  return ZeroOrOne(MethodFrame([&] { return object->GetElements(ResUtil::TextOf(options), *count, *elements); }));
}

}  // namespace KardoRes
