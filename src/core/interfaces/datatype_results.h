// The objects the data type manager hands to page scripts instead of raw
// arrays: the collection of data types, parse and multi-parse results, and
// the references found by a scan of running text. Each is made new for the
// receiver, which deletes it; each holds copies of what it was given, except
// the collection, which asks its manager on every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/interfaces/datatypes.h"
#include "core/interfaces/script_value.h"
#include "core/unicode/ustring.h"

class DIQelStrings;

// The thirteen relation constants by name ("dtCompareEqual" 1 ...
// "dtCompareCrossSubtype" 4096), as the manager's `Constants` hands them out.
class DataTypeConstantTable {
 public:
  std::map<std::u16string, std::uint32_t> values;
};

// Every data type the manager knows.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypes);
class DIQelDataTypes : public virtual IUnknown {
 public:
  // The parent's DIQelDataTypes: the manager offers none, so null and
  // E_GENERALFAILURE.
  virtual HRESULT Parent(IUnknown** parent) = 0;
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new definition object by name (a text) or by position in name order
  // (an integer); S_FALSE and null when nothing is found.
  virtual HRESULT Item(const ScriptTaggedValue& index, DIQelDataType** dataType) = 0;
  // A new string list of every name; S_FALSE when none could be made.
  virtual HRESULT Names(IUnknown** names) = 0;
  // The change stamp of the definitions as "YYYY-MM-DDTHHZ" (UTC), after
  // rereading them when the catalogue changed.
  virtual HRESULT LastUpdate(char16_t** stamp) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeParseResult);
class DIQelDataTypeParseResult : public virtual IUnknown {
 public:
  virtual HRESULT Reference(char16_t** reference) = 0;
  virtual HRESULT Score(std::uint32_t* score) = 0;
  // Filled once by the manager.
  virtual HRESULT Set(const unicode::ustring& reference, std::uint32_t score) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeMultiParseResult);
class DIQelDataTypeMultiParseResult : public virtual IUnknown {
 public:
  // The result's own string list (it stays the result's); S_FALSE and null
  // when it has none.
  virtual HRESULT References(DIQelStrings** references) = 0;
  virtual HRESULT Score(std::uint32_t* score) = 0;
};

// One reference found in running text.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeScanTextResult);
class DIQelDataTypeScanTextResult : public virtual IUnknown {
 public:
  virtual HRESULT Reference(char16_t** reference) = 0;
  // The first unit of the match in the scanned text.
  virtual HRESULT Start(std::uint32_t* start) = 0;
  virtual HRESULT Length(std::uint32_t* length) = 0;
  // The parse score of the match.
  virtual HRESULT Quality(std::uint32_t* quality) = 0;
};

// Every reference found in one scan.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeScanTextResults);
class DIQelDataTypeScanTextResults : public virtual IUnknown {
 public:
  virtual HRESULT Count(std::uint32_t* count) = 0;
  // A new result object for a hit; null with S_OK for an index outside
  // 0 .. count - 1.
  virtual HRESULT Item(std::int32_t index, DIQelDataTypeScanTextResult** result) = 0;
  // Kept free for a later operation: does nothing, answers S_FALSE.
  virtual HRESULT Reserved() = 0;
};
