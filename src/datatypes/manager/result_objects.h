// The objects the manager hands to page scripts: the collection of its data
// types, parse and multi-parse results, and scan-text results. The manager
// makes and fills them; the receiver deletes them. All but the collection
// hold copies of what they were given.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/datatype_results.h"
#include "core/interfaces/utility.h"

namespace DataTypeManager {

class CQelDataTypeManager;

// "DataTypeManager.QelDataTypes": asks its manager on every call.
class CQelDataTypes final
    : public Component<CQelDataTypes, DIQelDataTypes, IQelHasParent, IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  // The manager outlives the collection. Without one, every operation
  // answers E_UNEXPECTED.
  void SetManager(CQelDataTypeManager* manager) { manager_ = manager; }

  HRESULT Parent(IUnknown** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(const ScriptTaggedValue& index, DIQelDataType** dataType) override;
  HRESULT Names(IUnknown** names) override;
  HRESULT LastUpdate(char16_t** stamp) override;

 private:
  CQelDataTypeManager& Manager() const;

  CQelDataTypeManager* manager_ = nullptr;
};

// "DataTypeManager.QelDataTypeParseResult"
class CQelDataTypeParseResult final : public Component<CQelDataTypeParseResult, DIQelDataTypeParseResult> {
 public:
  HRESULT Reference(char16_t** reference) override;
  HRESULT Score(std::uint32_t* score) override;
  HRESULT Set(const unicode::ustring& reference, std::uint32_t score) override;

 private:
  unicode::ustring reference_;
  std::uint32_t score_ = 0;
};

// "DataTypeManager.QelDataTypeMultiParseResult"
class CQelDataTypeMultiParseResult final
    : public Component<CQelDataTypeMultiParseResult, DIQelDataTypeMultiParseResult> {
 public:
  HRESULT References(DIQelStrings** references) override;
  HRESULT Score(std::uint32_t* score) override;

  // Copies the texts into a new "Utility.QelStrings" list; without one the
  // result has no references. A failing copy is thrown.
  void Set(std::uint32_t count, const char16_t* const* references, std::uint32_t score);

 private:
  std::uint32_t score_ = 0;
  std::unique_ptr<IUnknown> strings_;
};

// "DataTypeManager.QelDataTypeScanTextResult": one hit, copied.
class CQelDataTypeScanTextResult final
    : public Component<CQelDataTypeScanTextResult, DIQelDataTypeScanTextResult, IQelHasParent, IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  HRESULT Reference(char16_t** reference) override;
  HRESULT Start(std::uint32_t* start) override;
  HRESULT Length(std::uint32_t* length) override;
  HRESULT Quality(std::uint32_t* quality) override;

  void Set(const DataTypeScanTextHit& hit);

 private:
  unicode::ustring reference_{u"bible"};
  std::uint32_t start_ = 0;
  std::uint32_t length_ = 0;
  std::uint32_t quality_ = 0;
};

// "DataTypeManager.QelDataTypeScanTextResults": owns the hits of one scan.
class CQelDataTypeScanTextResults final
    : public Component<CQelDataTypeScanTextResults, DIQelDataTypeScanTextResults, IQelHasParent,
                       IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  HRESULT Count(std::uint32_t* count) override;
  HRESULT Item(std::int32_t index, DIQelDataTypeScanTextResult** result) override;
  HRESULT Reserved() override { return S_FALSE; }

  // Takes over an array of hits made with array new, and its count.
  void Set(DataTypeScanTextHit* hits, std::uint32_t count);

 private:
  std::unique_ptr<DataTypeScanTextHit[]> hits_;
  std::uint32_t count_ = 0;
};

}  // namespace DataTypeManager
