// The objects a data type written in JavaScript sees as its globals: the
// manager's script face, the data type, the relation constants, the script
// log, the data elements of its definition (as the shared XML node
// objects of core/script/script_xml.h), string lists and the two parse
// result holders. Each is a host object of the engine layer; all live on the
// main thread with the script site that made them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

class VDataTypeManager;

// A data type: Name, Title(language), SortTitle(language), Parent (its
// manager), Metadata and Baggage.
class VDataType final : public platform::ScriptHostObject {
 public:
  // Takes `dataType` over; without `parent` there is no Parent and no
  // Baggage.
  explicit VDataType(DIQelDataType* dataType, std::shared_ptr<const VDataTypeManager> parent = nullptr);
  const platform::ScriptClass& scriptClass() const override;

  const std::string& name() const { return name_; }
  DIQelDataType& dataType() const { return *dataType_; }
  const std::shared_ptr<const VDataTypeManager>& parent() const { return parent_; }
  // Made on the first read and kept.
  const platform::ScriptValue& baggage();
  // The definition's metadata for the subtype of the name (`VMetadata`),
  // made on the first read and kept; null, logged, when the engine gives no
  // metadata document.
  const platform::ScriptValue& metadata();

 private:
  std::unique_ptr<DIQelDataType> dataType_;
  std::shared_ptr<const VDataTypeManager> parent_;
  std::string name_;
  std::optional<platform::ScriptValue> baggage_;
  std::optional<platform::ScriptValue> metadata_;
};

// The subtype a data type's metadata is read for: the part after the "+" of
// a name with exactly one "+", else empty.
std::string MetadataSubtype(const std::string& name);

struct DataTypeParse {
  std::string reference;
  std::int32_t score = 0;
};

struct DataTypeMultiParse {
  std::vector<std::string> references;
  std::int32_t score = 0;
};

// The one face of the engine's data type manager for windows and pages.
// Every operation answers something usable: a request the manager fails gets
// the stand-in answer (the input with score 0, the reference itself, a
// code-unit order), logged under "DataType". The C++ operations keep no
// state and may run on any thread.
class VDataTypeManager final : public platform::ScriptHostObject,
                               public std::enable_shared_from_this<VDataTypeManager> {
 public:
  // What only the front end can give: the application object for Parent,
  // the baggage object of a data type file, and the usable-names component.
  struct Hooks {
    std::function<platform::ScriptValue()> parent;
    std::function<platform::ScriptValue(const std::string& path)> baggage;
    IUnknown* usableDataTypes = nullptr;
  };

  // `manager` (not owned) outlives the object; null answers every request
  // with the stand-in.
  explicit VDataTypeManager(IUnknown* manager);
  VDataTypeManager(IUnknown* manager, Hooks hooks);
  const platform::ScriptClass& scriptClass() const override;

  IUnknown* manager() const { return manager_; }
  const std::shared_ptr<VDataTypeConstants>& constants() const { return constants_; }

  DataTypeParse parse(const std::string& dataType, const std::string& input, const std::string& language) const;
  DataTypeMultiParse multiParse(const std::string& dataType, const std::string& input,
                                const std::string& language) const;
  std::string render(const std::string& reference, const std::string& language, const std::string& style) const;
  std::string multiRender(const std::vector<std::string>& references, const std::string& language,
                          const std::string& style) const;
  // The relations of `flags` that hold; `flags` is not 0.
  std::uint32_t compare(const std::string& left, const std::string& right, std::uint32_t flags) const;

  // A new data type object, or null (logged when the manager fails).
  std::shared_ptr<VDataType> getDataType(const std::string& name) const;
  std::shared_ptr<VDataType> getDataTypeFromAlias(const std::string& alias, const std::string& language) const;
  std::shared_ptr<VDataType> dataTypeAtIndex(std::uint32_t index) const;
  std::uint32_t dataTypeCount() const;

  // The data type file that defines the name; empty when none does.
  std::string pathToDataType(const std::string& name) const;
  // The name per-data-type settings are kept under; the name itself when no
  // usable-names component is linked.
  std::string getUsableDataType(const std::string& name) const;

  platform::ScriptValue parent() const;
  platform::ScriptValue makeBaggage(const std::string& path) const;

  // The same manager and hooks with another Parent: a face of this manager
  // for callers that must not reach what its Parent gives.
  std::shared_ptr<VDataTypeManager> withParent(std::function<platform::ScriptValue()> parent) const;

 private:
  std::shared_ptr<VDataType> wrap(void* dataType) const;

  IUnknown* manager_;
  Hooks hooks_;
  std::shared_ptr<VDataTypeConstants> constants_ = std::make_shared<VDataTypeConstants>();
};

// The `Parent` a data type script's manager gives it: not the application,
// only the maker of the value classes those scripts need. CreateActiveXObject
// makes the string list ("Utility.QelStrings") and the two parse result
// holders; any other name gives null, logged.
class VDataTypeScriptParent final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  static platform::ScriptValue createActiveXObject(const std::string& name);
};

}  // namespace DataTypeStockImpl
