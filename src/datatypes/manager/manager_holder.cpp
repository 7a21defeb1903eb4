#include "datatypes/manager/manager_holder.h"

#include "core/com/class_registry.h"
#include "core/com/progids.h"

namespace DataTypeManager {

HRESULT CIQelHasDataTypeManagerImpl::QueryDataTypeManager(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // Without a manager the out pointer is left as the caller set it.
  if (manager_ == nullptr) return S_FALSE;
  return manager_->QueryInterface(iid, out) >= 0 ? S_OK : S_FALSE;
}

HRESULT CIQelHasDataTypeManagerImpl::SetDataTypeManager(IUnknown* manager) {
  // The previous manager is dropped, never deleted.
  manager_ = dynamic_cast<IQelDataTypeManager*>(manager);
  return manager_ != nullptr ? S_OK : S_FALSE;
}

const ClassRegistration<CIQelHasDataTypeManagerImpl> kRegisterManagerHolder(
    CLSID_DataTypeManager_IQelHasDataTypeManagerImpl);

}  // namespace DataTypeManager
