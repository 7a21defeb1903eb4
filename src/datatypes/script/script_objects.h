// The objects a data type written in JavaScript sees as its globals: the
// manager's script face, the data type, the relation constants, the script
// log, the data elements of its definition (as the shared XML node
// objects of core/script/script_xml.h), string lists and the two parse
// result holders. Each is a host object of the engine layer; all live on the
// main thread with the script site that made them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/datatypes.h"
#include "core/script/script_lists.h"
#include "core/script/script_log.h"
#include "core/script/script_xml.h"
#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

namespace DataTypeStockImpl {

// UTF-8 for the engine layer, and back; null counts as empty.
std::string ScriptText(const char16_t* text);
std::u16string EngineText(const std::string& text);

// The string list scripts make as "Utility.QelStrings".
using ::VStrings;

// Parse's result holder: Reference and Score, both writable.
class VDataTypeParseResult final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::string reference;
  std::int32_t score = 0;
};

// MultiParse's result holder: References (a VStrings) and Score.
class VDataTypeMultiParseResult final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::shared_ptr<VStrings> references = std::make_shared<VStrings>();
  std::int32_t score = 0;
};

// The thirteen relation constants by name, read only.
class VDataTypeConstants final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};

// The script log, shared with the pages (core/script/script_log.h).
using ::VScriptLog;

// The "data" children of the implementation element, handed out one at a
// time by language through GetDataElement.
class VDataTypeDataElement final : public platform::ScriptHostObject {
 public:
  // A null element logs and leaves the list empty.
  explicit VDataTypeDataElement(const XmlDom::XmlElement* implementation);
  const platform::ScriptClass& scriptClass() const override;

  // The data element that fits the language tag best, or null.
  XmlDom::XmlElement Choose(const std::string& language) const;

 private:
  std::vector<XmlDom::XmlElement> dataElements_;
};

// The data type the site serves: Name, Title(language), SortTitle(language).
class VDataType final : public platform::ScriptHostObject {
 public:
  // Takes `dataType` over.
  explicit VDataType(DIQelDataType* dataType);
  const platform::ScriptClass& scriptClass() const override;

  const std::string& name() const { return name_; }
  DIQelDataType& dataType() const { return *dataType_; }

 private:
  std::unique_ptr<DIQelDataType> dataType_;
  std::string name_;
};

// The manager's script face: Parse, Render, Compare, DataTypes, MultiRender,
// Constants and Parent (null). A request the manager fails gets the usable
// stand-in answer (the input, the reference, a code-unit order), logged.
class VDataTypeManager final : public platform::ScriptHostObject {
 public:
  // `manager` (not owned) outlives the object; null answers every request
  // with the stand-in.
  explicit VDataTypeManager(IUnknown* manager);
  const platform::ScriptClass& scriptClass() const override;

  IUnknown* manager() const { return manager_; }
  const std::shared_ptr<VDataTypeConstants>& constants() const { return constants_; }

 private:
  IUnknown* manager_;
  std::shared_ptr<VDataTypeConstants> constants_ = std::make_shared<VDataTypeConstants>();
};

// What `new ActiveXObject(progId)` makes: the string list and the two result
// holders; any other ProgID is a script error naming it.
class VActiveXFactory final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};

}  // namespace DataTypeStockImpl
