// How the resource's text-range interfaces take their arguments and hand
// out their answers: the range object behind a range argument, outs
// cleared first (a null one refused), new ranges made over the
// implementation's resource and title, and lists handed out whole or not
// at all. Internal to the text-range implementation files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/unknown.h"
#include "resource/textrange/kardo_resource_text_range.h"

class CTitle;

namespace KardoRes {

class CKardoResource;

namespace impl_arguments {

// Out arguments are cleared before anything else; every one must be given
// (each given one is still cleared when another is missing).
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

// The range object behind a range argument, asked for IUnknown first.
// E_INVALIDARG for null or an object that is no range of ours, E_FAIL when
// it does not answer IUnknown.
inline HRESULT RangeOf(IUnknown* argument, CKardoResourceTextRange*& range) {
  range = nullptr;
  if (argument == nullptr) return E_INVALIDARG;
  void* unknown = nullptr;
  if (Failed(argument->QueryInterface(IID_IUnknown, &unknown)) || unknown == nullptr) return E_FAIL;
  range = dynamic_cast<CKardoResourceTextRange*>(static_cast<IUnknown*>(unknown));
  return range != nullptr ? S_OK : E_INVALIDARG;
}

// The range object by the argument's type alone.
inline HRESULT RangeByType(IUnknown* argument, CKardoResourceTextRange*& range) {
  range = argument != nullptr ? dynamic_cast<CKardoResourceTextRange*>(argument) : nullptr;
  return range != nullptr ? S_OK : E_INVALIDARG;
}

// 0 when the inner answer was 0, else 1.
inline HRESULT ZeroOrOne(HRESULT inner) { return inner == S_OK ? S_OK : S_FALSE; }

// A new range bound to the resource and title; a missing one is thrown as
// E_INVALIDARG.
std::unique_ptr<CKardoResourceTextRange> NewRange(CKardoResource* resource, CTitle* title);

// The range as the IUnknown handed out; the receiver owns it from then on.
inline IUnknown* HandOutRange(std::unique_ptr<CKardoResourceTextRange> range) {
  void* unknown = nullptr;
  ThrowIfFailed(range->QueryInterface(IID_IUnknown, &unknown));
  range.release();
  return static_cast<IUnknown*>(unknown);
}

// A count and a new array of the ranges as IUnknown; the outs were cleared.
void HandOutRanges(std::vector<std::unique_ptr<CKardoResourceTextRange>>& ranges, std::uint32_t* count,
                   IUnknown*** out);

}  // namespace impl_arguments
}  // namespace KardoRes
