/*
 * Gives callers the objects a script data type works with, each through a getter that answers
 * S_FALSE when the object is absent. Init must run first: from its owner, either a manager or a
 * data type definition, it works out the manager, the name and the constants, and the getters read
 * what it stored. The manager and the constant table are borrowed, so both must outlive this
 * object's use of them, while the XML element and the script log are its own.
 */
#include "datatypes/script/qel_data_type_script_globals.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/data_type_script_host.h"
#include "datatypes/script/script_objects.h"

namespace DataTypeStockImpl {

HRESULT CQelDataTypeScriptGlobals::Init(IUnknown* owner, const XmlDom::XmlElement* element) {
  return MethodFrame([&] {
    manager_ = owner;
    // The name and constants are reset so that a second Init with another owner does not keep
    // those of the first.
    name_.clear();
    constants_ = nullptr;
    element_ = element != nullptr ? *element : XmlDom::XmlElement();
    // A definition object brings its name, and its parent is the manager.
    if (auto* dataType = InterfaceCast<DIQelDataType>(owner)) {
      WideStrArrayHolder name;
      if (dataType->Name(name.receive()) == S_OK) name_ = std::u16string(name.view());
      // The owner turned out to be a definition, not the manager. Clearing the pointer first means
      // a definition without a parent leaves no manager at all.
      manager_ = nullptr;
      void* parent = nullptr;
      if (auto* child = dynamic_cast<IQelHasParent*>(owner); child && child->GetParent(IID_IUnknown, &parent) == S_OK) {
        manager_ = static_cast<IUnknown*>(parent);
      }
    }
    scriptLog_.reset(CreateObjectByName(GetClassRegistry(), "Utility.QelScriptLog"));
    if (auto* scriptFace = InterfaceCast<DIQelDataTypeManager>(manager_)) {
      const DataTypeConstantTable* table = nullptr;
      if (scriptFace->Constants(&table) == S_OK) constants_ = table;
    }
  });
}

HRESULT CQelDataTypeScriptGlobals::DataType(DIQelDataType** dataType) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    InitOutPointer(dataType);
    auto* manager = InterfaceCast<IQelDataTypeManager>(manager_);
    // The name is set only when Init was given a definition, so an object initialised with a
    // manager answers S_FALSE here.
    if (name_.empty() || manager == nullptr) return S_FALSE;
    void* out = nullptr;
    // A failing lookup throws, while one that succeeds without an object falls through to S_FALSE.
    ThrowIfFailedSeeLog(manager->GetDataType(name_.c_str(), IID_DIQelDataType, &out));
    *dataType = static_cast<DIQelDataType*>(out);
    return *dataType != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeScriptGlobals::DataElement(const char16_t* language, void** element) {
  return MethodFrame([&] {
    InitOutPointer(element);
    if (element_.IsNull()) return S_FALSE;
    // The chooser is a temporary, but Choose returns an element by value, so the result outlives
    // it. A null language becomes empty text, which matches no tagged language and leaves Choose
    // to its fallbacks. The caller receives a new element of its own.
    const XmlDom::XmlElement chosen = VDataTypeDataElement(&element_).Choose(ScriptText(language));
    if (chosen.IsNull()) return S_FALSE;
    *element = new XmlDom::XmlElement(chosen);
    return S_OK;
  });
}

HRESULT CQelDataTypeScriptGlobals::ScriptUtil(DIQelScriptUtil** scriptUtil) {
  return MethodFrame([&] {
    InitOutPointer(scriptUtil);
    IDataTypeScriptHost* host = GetDataTypeScriptHost();
    if (host != nullptr) *scriptUtil = host->scriptUtilComponent();
    return *scriptUtil != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeScriptGlobals::ScriptLog(DIQelScriptLog** scriptLog) {
  return MethodFrame([&] {
    InitOutPointer(scriptLog);
    *scriptLog = InterfaceCast<DIQelScriptLog>(scriptLog_.get());
    return *scriptLog != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeScriptGlobals::Constants(const DataTypeConstantTable** constants) {
  return MethodFrame([&] {
    InitOutPointer(constants);
    *constants = constants_;
    return constants_ != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeScriptGlobals::DataTypeManager(DIQelDataTypeManager** manager) {
  return MethodFrame([&] {
    InitOutPointer(manager);
    *manager = InterfaceCast<DIQelDataTypeManager>(manager_);
    return *manager != nullptr ? S_OK : S_FALSE;
  });
}

const ClassRegistration<CQelDataTypeScriptGlobals> kRegisterScriptGlobals(
    CLSID_DataTypeStockImpl_QelDataTypeScriptGlobals);

}  // namespace DataTypeStockImpl
