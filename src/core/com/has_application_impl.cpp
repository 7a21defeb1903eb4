#include "core/com/has_application_impl.h"

HRESULT IQelHasApplicationImplParent::GetApplication(InterfaceId iid, void** out) {
  InitOutPointer(out);
  auto* hasParent = dynamic_cast<IQelHasParent*>(this);
  if (hasParent == nullptr) return S_OK;
  void* parent = nullptr;
  if (hasParent->GetParent(iid, &parent) < 0 || parent == nullptr) return S_OK;
  // `parent` is already the parent's answer for `iid`.
  *out = parent;
  return S_OK;
}
