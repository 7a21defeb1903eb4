/*
 * Makes the converter through the class registry, then queries it for the conversion interface. A
 * missing object or a failed query throws, so callers of Create never receive a half-filled
 * handle, unlike a default-constructed one, which is empty.
 */
#include "datatypes/bible/reference_converter_handle.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"

namespace DataTypeBibleImpl {

ReferenceConverterHandle ReferenceConverterHandle::Create() {
  ReferenceConverterHandle handle;
  handle.object_.reset(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoBibleDataTypeReferenceConverter));
  if (handle.object_ == nullptr) ThrowResult(E_FAIL);
  void* converter = nullptr;
  ThrowIfFailed(handle.object_->QueryInterface(IID_IKardoBibleDataTypeReferenceConvert, &converter));
  handle.converter_ = static_cast<IKardoBibleDataTypeReferenceConvert*>(converter);
  return handle;
}

}  // namespace DataTypeBibleImpl
