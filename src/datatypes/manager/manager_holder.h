// "DataTypeManager.IQelHasDataTypeManagerImpl": holds a data type manager for
// others. It takes one as a consumer and hands it out as a provider; it never
// owns it, and neither operation raises.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeManager {

class CIQelHasDataTypeManagerImpl final
    : public Component<CIQelHasDataTypeManagerImpl, IQelDataTypeManagerProvider, IQelDataTypeManagerConsumer> {
 public:
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out) override;
  HRESULT SetDataTypeManager(IUnknown* manager) override;

 private:
  IQelDataTypeManager* manager_ = nullptr;
};

}  // namespace DataTypeManager
