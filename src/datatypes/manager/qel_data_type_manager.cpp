/*
 * Serves the manager calls that need no implementation lookup: it passes the file manager to the
 * definitions, hands out the parent, makes a new collection tied to this manager, and builds the
 * table of compare relations.
 */
#include "datatypes/manager/qel_data_type_manager.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/datatypes/compare_relations.h"
#include "datatypes/manager/result_objects.h"

namespace DataTypeManager {

CQelDataTypeManager::CQelDataTypeManager() = default;
CQelDataTypeManager::~CQelDataTypeManager() = default;

HRESULT CQelDataTypeManager::SetFileManager(IUnknown* fileManager) {
  return WithoutMethodFrame([&]() -> HRESULT {
    definitions_.SetFileManager(fileManager);
    return S_OK;
  });
}

HRESULT CQelDataTypeManager::Parent(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  void* out = nullptr;
  // S_FALSE with null stands for "no parent". The cast names the interface asked for, since a void
  // pointer carries no type from which to reach IUnknown.
  if (GetParent(IID_DIQelDataTypeManager, &out) < 0 || out == nullptr) return S_FALSE;
  *parent = static_cast<DIQelDataTypeManager*>(out);
  return S_OK;
}

HRESULT CQelDataTypeManager::DataTypes(DIQelDataTypes** collection) {
  return MethodFrame([&] {
    InitOutPointer(collection);
    auto object = std::make_unique<CQelDataTypes>();
    ThrowIfFailed(object->SetParent(this));
    object->SetManager(this);
    *collection = object.release();
  });
}

HRESULT CQelDataTypeManager::Constants(const DataTypeConstantTable** table) {
  return MethodFrame([&] {
    InitOutPointer(table);
    // Built on the first call and kept by the manager, so callers only borrow it. Filling a local
    // first leaves constants_ null if an insertion throws.
    if (constants_ == nullptr) {
      auto made = std::make_unique<DataTypeConstantTable>();
      for (const CompareRelationName& relation : CompareRelationNames()) made->values[relation.constant] = relation.bit;
      constants_ = std::move(made);
    }
    *table = constants_.get();
  });
}

const ClassRegistration<CQelDataTypeManager> kRegisterDataTypeManager(CLSID_DataTypeManager_QelDataTypeManager);

}  // namespace DataTypeManager
