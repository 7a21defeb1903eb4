#include "core/com/has_parent_impl.h"

HRESULT IQelHasParentImpl::SetParent(IUnknown* parent) {
  parent_ = parent;
  return parent != nullptr ? S_OK : E_FAIL;
}

HRESULT IQelHasParentImpl::GetParent(InterfaceId iid, void** out) {
  // This operation has no frame and throws nothing, so a missing out pointer
  // is answered here rather than written through.
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (parent_ == nullptr) return E_GENERALFAILURE;
  parent_->QueryInterface(iid, out);
  return *out != nullptr ? S_OK : E_GENERALFAILURE;
}
