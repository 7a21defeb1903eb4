// The script data type's objects: the result holders a script fills and the
// script environment handed to callers that create it by ProgID.
#pragma once

#include <cstdint>

#include "core/interfaces/datatypes.h"
#include "core/interfaces/unprovided.h"
#include "core/interfaces/utility.h"

namespace XmlDom {
class XmlElement;
}

// The application's script utilities; their operations come with the page
// scripting bridge.
VESTAMAR_DECLARE_INTERFACE(DIQelScriptUtil);
class DIQelScriptUtil : public virtual IUnknown {};

// Parse's result: a reference and its score.
VESTAMAR_DECLARE_INTERFACE(IQelDataTypeScriptParseResult);
class IQelDataTypeScriptParseResult : public virtual IUnknown {
 public:
  // A new copy of the reference.
  virtual HRESULT GetReference(char16_t** reference) = 0;
  virtual HRESULT PutReference(const char16_t* reference) = 0;
  virtual HRESULT GetScore(std::uint32_t* score) = 0;
  virtual HRESULT PutScore(std::uint32_t score) = 0;
  virtual HRESULT Set(const char16_t* reference, std::uint32_t score) = 0;
};

// MultiParse's result: a string list of references and a score.
VESTAMAR_DECLARE_INTERFACE(IQelDataTypeScriptMultiParseResult);
class IQelDataTypeScriptMultiParseResult : public virtual IUnknown {
 public:
  // Creates the (empty) string list.
  virtual HRESULT Init() = 0;
  // The result's own list (it stays the result's); 1 and null before Init.
  virtual HRESULT GetReferences(DIQelStrings** references) = 0;
  virtual HRESULT GetScore(std::uint32_t* score) = 0;
  virtual HRESULT PutScore(std::uint32_t score) = 0;
  // Replaces the whole list by copies of `count` texts.
  virtual HRESULT Set(const char16_t* const* references, std::uint32_t count, std::uint32_t score) = 0;
};

// What a data type written in JavaScript sees, for callers that create it
// by ProgID. Objects handed out stay the globals' unless said otherwise.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeScriptGlobals);
class DIQelDataTypeScriptGlobals : public virtual IUnknown {
 public:
  // A new definition object (the caller deletes it); 1 when no name or
  // manager is kept.
  virtual HRESULT DataType(DIQelDataType** dataType) = 0;
  // A new XmlDom::XmlElement (the caller deletes it): the implementation
  // element's "data" child that fits the language best; 1 and null when none.
  virtual HRESULT DataElement(const char16_t* language, void** element) = 0;
  virtual HRESULT ScriptUtil(DIQelScriptUtil** scriptUtil) = 0;
  virtual HRESULT ScriptLog(DIQelScriptLog** scriptLog) = 0;
  virtual HRESULT Constants(const DataTypeConstantTable** constants) = 0;
  virtual HRESULT DataTypeManager(DIQelDataTypeManager** manager) = 0;
  // `owner` is the data type manager, or a definition object of the data
  // type (its name is kept and its parent taken as the manager).
  virtual HRESULT Init(IUnknown* owner, const XmlDom::XmlElement* element) = 0;
};
