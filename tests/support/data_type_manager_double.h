// A stand-in for the data type manager, for tests of code that compares data
// type references through it. It knows dotted numeric references
// ("bible.19.23"): a reference spans everything under it, so bible.19.23
// holds bible.19.23.1, and "A-B" spans from A's start to B's end (B whole,
// "bible.19.23.5", or its numbers only, "19.23.5"). Its
// definitions carry the "narrow-intersect" switch of
// "index-options/reference-index" (whether a comparison treats subtypes is
// asked of the shared data type manager, not of a link's owner), and it can
// be made to fail its calls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"

namespace vestamar::test {

struct DataTypeDoubleSettings {
  // The "narrow-intersect" attribute; unset: no reference-index element.
  std::optional<std::string> narrowIntersect;
  bool failManagerCalls = false;  // GetCompareImpl and GetDataType fail
  bool failCompares = false;      // Compare and CompareEx fail
  // The "syntax/@type" of every definition; unset: no syntax element.
  std::optional<std::string> syntax = std::nullopt;
  // The "syntax/@type" of the definitions of single data types (by the
  // name asked for, its map left off: "bible" for "bible+kjv"), in place
  // of `syntax`.
  std::vector<std::pair<std::u16string, std::string>> syntaxByType = {};
};

// The relation flags of two dotted references (all of them, the mask not
// applied): those of the standard compare within one data type; two maps of
// one type ("bible", "bible+kjv") relate by their numbers and add
// dtCompareCrossSubtype; 0 when either is not a reference or the types
// differ.
std::uint32_t CompareDottedReferences(const char16_t* left, const char16_t* right);

// What the comparison reads of a dotted reference: the numbers it starts at
// and the numbers just past everything under it. References relate as these
// keys do (compared as sequences) within one data type, so a tool can sort
// many references without comparing each pair's text again.
struct DottedSpan {
  std::vector<std::uint32_t> start, end;
};
std::optional<DottedSpan> ParseDottedReference(std::u16string_view reference);

class DottedReferenceCompare final
    : public Component<DottedReferenceCompare, IQelDataTypeCompare, IQelDataTypeCompareEx> {
 public:
  explicit DottedReferenceCompare(const DataTypeDoubleSettings& settings) : settings_(settings) {}
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) override;

  int calls = 0;

 private:
  const DataTypeDoubleSettings& settings_;
};

class DataTypeManagerDouble final
    : public Component<DataTypeManagerDouble, IQelDataTypeImplementations, IQelDataTypeManager> {
 public:
  explicit DataTypeManagerDouble(DataTypeDoubleSettings settings = {});
  ~DataTypeManagerDouble() override;

  DataTypeDoubleSettings settings;
  DottedReferenceCompare compare{settings};
  // Data types compared by a compare of their own (borrowed: it outlives
  // this manager), by the name asked for; every other type is dotted.
  std::vector<std::pair<std::u16string, IQelDataTypeCompare*>> ownCompares;

  HRESULT GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) override;
  HRESULT GetIndexingImpl(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetParseRenderImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetScanTextImpl(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }

  // A new definition object (the caller deletes it) answering IQelHasMetadata.
  HRESULT GetDataType(const char16_t* name, InterfaceId iid, void** out) override;
  HRESULT GetDataTypeNames(InterfaceId, void**, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeByIndex(uint32_t, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetLastUpdate(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
};

}  // namespace vestamar::test
