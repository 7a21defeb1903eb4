// The objects the options store hands out: the view of one data type's
// settings, the script collection over the store, and the events bridge,
// which this platform does not provide. Views and collections link to their
// store (and a view to its table entry) with plain pointers: they must not be
// used after the store is gone. Unbound, they answer E_UNEXPECTED.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/datatype_options.h"
#include "datatypes/options/qel_data_type_options.h"

namespace DataTypeOptions {

// "DataTypeOptions.QelDataTypeOptionsDataType"
class CQelDataTypeOptionsDataType final
    : public Component<CQelDataTypeOptionsDataType, DIQelDataTypeOptionsDataType, IQelDataTypeOptionsDataType>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplT<CQelDataTypeOptionsDataType> {
 public:
  void Bind(CQelDataTypeOptions* store, OptionEntry* entry) {
    store_ = store;
    entry_ = entry;
  }

  // IQelDataTypeOptionsDataType
  HRESULT GetName(char16_t** name) override;
  HRESULT GetOptions(std::uint32_t mask, DataTypeOptionValues* values) override;
  HRESULT SetOptions(std::uint32_t mask, const DataTypeOptionValues* values) override;
  HRESULT GetUseDefaults(std::uint8_t* useDefaults) override;
  HRESULT SetUseDefaults(std::uint8_t useDefaults) override;
  HRESULT MarkChanged() override;

  // DIQelDataTypeOptionsDataType
  HRESULT Application(IUnknown** application) override;
  HRESULT Parent(IUnknown** parent) override;
  HRESULT Name(char16_t** name) override;
  HRESULT get_IsHyperlink(std::uint8_t* isHyperlink) override;
  HRESULT put_IsHyperlink(std::uint8_t isHyperlink) override;
  HRESULT get_TextColor(char16_t** textColor) override;
  HRESULT put_TextColor(const char16_t* textColor) override;
  HRESULT get_HoverAction(char16_t** hoverAction) override;
  HRESULT put_HoverAction(const char16_t* hoverAction) override;
  HRESULT get_OverAction(char16_t** overAction) override;
  HRESULT put_OverAction(const char16_t* overAction) override;
  HRESULT get_UseDefaults(std::uint8_t* useDefaults) override;
  HRESULT put_UseDefaults(std::uint8_t useDefaults) override;

 private:
  OptionEntry& Entry() const;
  HRESULT GetText(std::uint32_t bit, char16_t** text);
  HRESULT PutText(std::uint32_t bit, const char16_t* text);

  CQelDataTypeOptions* store_ = nullptr;
  OptionEntry* entry_ = nullptr;
};

// "DataTypeOptions.QelDataTypeOptionsDataTypes"
class CQelDataTypeOptionsDataTypes final
    : public Component<CQelDataTypeOptionsDataTypes, DIQelDataTypeOptionsDataTypes>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplT<CQelDataTypeOptionsDataTypes> {
 public:
  void Bind(CQelDataTypeOptions* store) { store_ = store; }

  HRESULT Application(IUnknown** application) override;
  HRESULT Parent(IUnknown** parent) override;
  HRESULT Count(std::uint32_t* count) override;
  HRESULT NewEnum(IUnknown** enumerator) override;
  HRESULT Item(const ScriptTaggedValue& index, DIQelDataTypeOptionsDataType** item) override;

 private:
  CQelDataTypeOptions* store_ = nullptr;
};

// "DataTypeOptions.QelDataTypeOptionsEventsBridge"
class CQelDataTypeOptionsEventsBridge final
    : public Component<CQelDataTypeOptionsEventsBridge, DIQelDataTypeOptionsEventsBridge> {
 public:
  HRESULT Advise(IUnknown*) override { return E_NOTPROVIDED; }
  HRESULT Unadvise() override { return E_NOTPROVIDED; }
};

}  // namespace DataTypeOptions
