#include "resource/textrange/kardo_resource_text_range_impl.h"

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/log/log.h"

namespace KardoRes {
namespace {

// Out arguments are cleared before anything else; every one must be given.
template <class T>
bool ClearOut(T* out) {
  if (out == nullptr) return false;
  *out = T{};
  return true;
}

template <class... T>
HRESULT ClearOuts(T*... outs) {
  bool given = true;
  ((given = ClearOut(outs) && given), ...);
  return given ? S_OK : E_POINTER;
}

// The answer of an operation that works on ranges, until ranges exist.
template <class... T>
HRESULT AwaitingRanges(T*... outs) {
  const HRESULT cleared = ClearOuts(outs...);
  return Failed(cleared) ? cleared : E_NOTIMPL;
}

// The object the ProgID makes: the operations alone, no resource or title.
class CStandaloneTextRangeImpl final : public TextRangeComponent<CStandaloneTextRangeImpl>,
                                       public CKardoResourceTextRangeImpl {};

}  // namespace

HRESULT CKardoResourceTextRangeImpl::GetText(IUnknown*, const char16_t*, std::uint32_t, char16_t** text) {
  return AwaitingRanges(text);
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, IUnknown*) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

HRESULT CKardoResourceTextRangeImpl::CompareEndPoints(IUnknown*, IUnknown*, std::uint32_t, std::uint32_t,
                                                      std::int32_t* comparison) {
  return AwaitingRanges(comparison);
}

HRESULT CKardoResourceTextRangeImpl::SetEndPoint(IUnknown*, IUnknown*, std::uint32_t) { return E_NOTIMPL; }

HRESULT CKardoResourceTextRangeImpl::Move(IUnknown*, std::int32_t, const char16_t*, std::int32_t, std::int32_t,
                                          std::uint32_t, std::int32_t* moved) {
  return AwaitingRanges(moved);
}

HRESULT CKardoResourceTextRangeImpl::GetPositionInfo(IUnknown*, std::int32_t, const char16_t*, std::uint32_t,
                                                     std::int32_t* position) {
  return AwaitingRanges(position);
}

HRESULT CKardoResourceTextRangeImpl::GetPositions(IUnknown*, std::uint32_t, std::int32_t* start,
                                                  std::int32_t* end) {
  return AwaitingRanges(start, end);
}

HRESULT CKardoResourceTextRangeImpl::SetPositions(IUnknown*, std::uint32_t, std::int32_t, std::int32_t) {
  return E_NOTIMPL;
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<5>, void*) { return E_NOTIMPL; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<6>, void*) { return E_NOTIMPL; }

HRESULT CKardoResourceTextRangeImpl::CreateFromPosition(const char16_t*, std::uint32_t, IUnknown** range) {
  return AwaitingRanges(range);
}

HRESULT CKardoResourceTextRangeImpl::CreateFromReference(const char16_t*, std::uint32_t, IUnknown** range) {
  return AwaitingRanges(range);
}

HRESULT CKardoResourceTextRangeImpl::CreateRangesFromReference(const char16_t*, std::uint32_t, std::uint32_t,
                                                               std::uint32_t* count, IUnknown*** ranges) {
  return AwaitingRanges(count, ranges);
}

HRESULT CKardoResourceTextRangeImpl::CreateFromSearchArticle(const char16_t*, const char16_t*, std::uint32_t,
                                                             IUnknown** range) {
  return AwaitingRanges(range);
}

HRESULT CKardoResourceTextRangeImpl::ToPosition(IUnknown*, std::uint32_t, char16_t** position) {
  return AwaitingRanges(position);
}

HRESULT CKardoResourceTextRangeImpl::ToAllReferences(IUnknown*, std::uint32_t, std::uint32_t* count,
                                                     char16_t*** references) {
  return AwaitingRanges(count, references);
}

HRESULT CKardoResourceTextRangeImpl::ToReference(IUnknown*, const char16_t*, std::uint32_t, char16_t** reference) {
  return AwaitingRanges(reference);
}

HRESULT CKardoResourceTextRangeImpl::ToReferences(IUnknown*, const char16_t*, std::uint32_t, std::uint32_t,
                                                  std::uint32_t* count, char16_t*** references) {
  return AwaitingRanges(count, references);
}

HRESULT CKardoResourceTextRangeImpl::Duplicate(IUnknown*, std::uint32_t, IUnknown** copy) {
  return AwaitingRanges(copy);
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, void*) { return S_FALSE; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, void*) { return E_NOTPROVIDED; }

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, IUnknown*, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

HRESULT CKardoResourceTextRangeImpl::Search(const char16_t*, const char16_t*, std::uint32_t, std::uint32_t* count,
                                            char16_t*** positions) {
  return AwaitingRanges(count, positions);
}

HRESULT CKardoResourceTextRangeImpl::Load(const char16_t*, std::uint32_t, IUnknown** range) {
  return AwaitingRanges(range);
}

HRESULT CKardoResourceTextRangeImpl::Save(IUnknown*, std::uint32_t, char16_t** saved) {
  return AwaitingRanges(saved);
}

HRESULT CKardoResourceTextRangeImpl::SaveWithHints(IUnknown*, std::uint32_t, char16_t** saved) {
  return AwaitingRanges(saved);
}

HRESULT CKardoResourceTextRangeImpl::Update(const char16_t*, char16_t** updated) { return AwaitingRanges(updated); }

HRESULT CKardoResourceTextRangeImpl::GetFields(IUnknown*, std::uint32_t, char16_t** fields) {
  return AwaitingRanges(fields);
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<3>, IUnknown*, std::uint32_t, std::uint32_t, std::uint32_t*) {
  VESTAMAR_PORT_NOTICE();
  return E_NOTPROVIDED;
}

HRESULT CKardoResourceTextRangeImpl::Call(SlotTag<4>, IUnknown*, std::uint32_t, std::uint32_t, std::uint32_t*) {
  VESTAMAR_PORT_NOTICE();
  return S_OK;
}

HRESULT CKardoResourceTextRangeImpl::GetElements(IUnknown*, const char16_t*, std::uint32_t, std::uint32_t* count,
                                                 TextRangeElement** elements) {
  return AwaitingRanges(count, elements);
}

}  // namespace KardoRes

const ClassRegistration<KardoRes::CStandaloneTextRangeImpl> kRegisterKardoResourceTextRangeImpl(
    CLSID_KardoRes_KardoResourceTextRangeImpl);
