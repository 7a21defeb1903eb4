// The script environment of a data type written in JavaScript, as a
// component for callers that create it by ProgID: the manager, the data
// type, its data elements, the relation constants, a script log and the
// application's script utilities when the front end lends them. The
// script site gives its scripts objects of its own with the same roles.
#pragma once

#include <memory>
#include <string>

#include "core/com/component.h"
#include "core/interfaces/datatype_script.h"
#include "core/xml/xml_dom.h"

namespace DataTypeStockImpl {

class CQelDataTypeScriptGlobals final : public Component<CQelDataTypeScriptGlobals, DIQelDataTypeScriptGlobals> {
 public:
  HRESULT DataType(DIQelDataType** dataType) override;
  HRESULT DataElement(const char16_t* language, void** element) override;
  // The registered host's utilities, kept by the host; 1 without a host.
  HRESULT ScriptUtil(DIQelScriptUtil** scriptUtil) override;
  HRESULT ScriptLog(DIQelScriptLog** scriptLog) override;
  HRESULT Constants(const DataTypeConstantTable** constants) override;
  HRESULT DataTypeManager(DIQelDataTypeManager** manager) override;
  HRESULT Init(IUnknown* owner, const XmlDom::XmlElement* element) override;

 private:
  IUnknown* manager_ = nullptr;  // not owned
  XmlDom::XmlElement element_;
  std::unique_ptr<IUnknown> scriptLog_;
  const DataTypeConstantTable* constants_ = nullptr;  // the manager's
  std::u16string name_;
};

}  // namespace DataTypeStockImpl
