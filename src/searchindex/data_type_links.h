// The search side's links to the data type manager: it compares data type
// references (Bible references, Strong's numbers, ...) without knowing their
// syntax by asking the data type's comparison, and reads the index options of
// a data type's definition. Neither link owns what it points to.
#pragma once

#include <cstdint>
#include <functional>

#include "core/com/method_frame.h"
#include "core/interfaces/datatypes.h"

class IUnknown;
namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

// Runs the test on the root of the named data type's definition
// ("qel-data-type"), as the manager hands it out; false when an interface or
// element on the way is missing. A failing manager call throws its result
// code.
bool DataTypeDefinitionHolds(IQelDataTypeManager& manager, const char16_t* dataType,
                             const std::function<bool(const XmlDom::XmlElement&)>& test);

// A data type's comparison, or nothing.
class CDataTypeCompareLink {
 public:
  CDataTypeCompareLink() = default;
  explicit CDataTypeCompareLink(IQelDataTypeCompare* compare) : compare_(compare) {}

  bool IsEmpty() const { return compare_ == nullptr; }
  // The relation flags of left towards right for the requested relations;
  // 0 without a comparison or when the comparison fails. Inline: a tree
  // search compares at nearly every step, and a call within the engine
  // library is not inlined otherwise.
  std::uint32_t Compare(const char16_t* left, const char16_t* right, std::uint32_t requested) const {
    if (compare_ == nullptr) return 0;
    std::uint32_t relations = 0;
    // The frame turns what a comparison throws into a result code as well.
    const HRESULT hr = MethodFrame([&] { return compare_->Compare(left, right, requested, &relations); });
    if (!Failed(hr)) return relations;
    // A comparison that fails relates nothing.
    LogFailed("comparison", left, right, hr);
    return 0;
  }
  // Whether the named relation holds. True when the comparison fails (a
  // failure rules nothing out); false without a comparison.
  bool CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) const;

 private:
  // The log keeps why a comparison failed; the search goes on past it.
  static void LogFailed(const char* method, const char16_t* left, const char16_t* right, HRESULT result);

  IQelDataTypeCompare* compare_ = nullptr;
  mutable IQelDataTypeCompareEx* compareEx_ = nullptr;  // asked for on first use
};

// The index manager's link to the data type manager.
class CDataTypeManagerLink {
 public:
  CDataTypeManagerLink() = default;
  explicit CDataTypeManagerLink(IUnknown* owner) : owner_(owner) {}

  IUnknown* GetOwner() const { return owner_; }
  // The named data type's comparison; an empty link without an owner or
  // when the owner has no implementations. A failing manager call throws
  // its result code.
  CDataTypeCompareLink GetCompare(const char16_t* dataType);
  // True when the data type's definition has "index-options/reference-index"
  // with "narrow-intersect" exactly "true". False without an owner or when
  // an interface or element on the way is missing; a failing manager call
  // throws its result code.
  bool IsNarrowIntersect(const char16_t* dataType);
  // True when the data type's comparison treats subtypes: its definition has
  // "compare" with subtypes "yes". Asks the process's shared data type
  // manager (GetDataTypeManager), not the owner, and keeps that manager's
  // implementations in the link for the later calls. False without a shared
  // manager; false and throws otherwise as IsNarrowIntersect.
  bool HasSubtypeCompare(const char16_t* dataType);

 private:
  IQelDataTypeImplementations* Implementations();
  // Runs the test on the data type's definition root; false when an
  // interface or element on the way is missing.
  bool DefinitionHolds(const char16_t* dataType, const std::function<bool(const XmlDom::XmlElement&)>& test);

  IUnknown* owner_ = nullptr;
  IQelDataTypeImplementations* implementations_ = nullptr;  // asked for on first use
};

}  // namespace SearchUtil
