/*
 * Decides which interfaces a display control admits to. QueryInterface answers IUnknown itself,
 * tries the ten control interfaces in turn, and nulls the output for any other id.
 */
#include "resource/display/control_text_range_impl.h"

#include "core/com/class_registry.h"

namespace KardoRes {
namespace {

template <class... Interfaces>
bool AnswerOneOf(CKardoResourceControlTextRangeImpl* self, InterfaceId iid, void** out) {
  // The fold stops at the first matching id, and the comma makes that branch true once the pointer
  // is stored. The cast must name the matched interface, because each base may sit at its own
  // address within the object.
  return ((iid == InterfaceIdOf<Interfaces> ? (*out = static_cast<Interfaces*>(self), true) : false) || ...);
}

const ClassRegistration<CKardoResourceControlTextRangeImpl> kRegisterControlTextRange(
    CLSID_KardoRes_KardoResourceControlTextRangeImpl);

}  // namespace

HRESULT CKardoResourceControlTextRangeImpl::QueryInterface(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  if (AnswerOneOf<IQelResourceTextRangePoint, IQelResourceTextRangeSelect, IQelResourceTextRangeView,
                  IQelResourceControlSelection, IQelResourceControlSelectionClipboard,
                  IQelResourceControlSelectionText, IQelResourceControlSelectionConvert,
                  IQelResourceControlSelectionPoint, IQelResourceControlSelectionView,
                  IQelResourceControlSelectionFind>(this, iid, out))
    return S_OK;
  *out = nullptr;
  return E_NOINTERFACE;
}

}  // namespace KardoRes
