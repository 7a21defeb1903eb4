/*
 * Hands out one manager per provider, made at the first request and then asked for whichever
 * interface a caller names. The driver is probed before anything is made, and a driver that
 * reaches no manager leaves the field null, which later requests report as S_FALSE.
 */
#include "search/resource_search/data_type_manager_provider.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/interfaces/file_manager.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"

namespace KardoRes {

CDataTypeManagerProvider::CDataTypeManagerProvider(CKardoResourceDriver& driver, IUnknown* fileManager)
    : driver_(driver), fileManager_(fileManager) {}

CDataTypeManagerProvider::~CDataTypeManagerProvider() = default;

HRESULT CDataTypeManagerProvider::QueryDataTypeManager(InterfaceId iid, void** out) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    if (!asked_) {
      // Set before the attempt, so a throw from MakeManager uses it up too, and later requests
      // find null and answer S_FALSE.
      asked_ = true;
      manager_ = MakeManager();
    }
    if (manager_ == nullptr) return S_FALSE;
    if (manager_->QueryInterface(iid, out) != S_OK || *out == nullptr) {
      *out = nullptr;
      return S_FALSE;
    }
    return S_OK;
  });
}

std::unique_ptr<IUnknown> CDataTypeManagerProvider::MakeManager() {
  void* service = nullptr;
  // The service pointer is only tested; the manager returned is the new object below.
  if (driver_.QueryDataTypeManager(IID_IQelDataTypeManager, &service) != S_OK || service == nullptr) return nullptr;
  std::unique_ptr<IUnknown> manager(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeManager_QelDataTypeManager));
  if (manager == nullptr) ThrowResult(E_FAIL);
  auto* consumer = InterfaceCast<IQelFileManagerConsumer>(manager.get());
  if (consumer == nullptr) ThrowResult(E_NOINTERFACE);
  IUnknown* files = fileManager_ != nullptr ? fileManager_ : static_cast<IUnknown*>(GetFileManager());
  // A failure throws while the local pointer still owns the manager, so none without its files is
  // stored.
  ThrowIfFailed(consumer->SetFileManager(files));
  return manager;
}

}  // namespace KardoRes
