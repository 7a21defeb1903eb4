// "DataTypeOptions.QelDataTypeOptions": the store of display settings per
// usable data-type name (see datatype_options.h), loaded from and saved to a
// key of a preference document:
//
//   <key>/<usable name>   one subkey per data type with settings of its own
//     "IsHyperlink"       "1" or "0" (only "1" reads as true)
//     "TextColor", "HoverAction", "OverAction"   texts
//
// (the name alone when the key is empty). A data type using the defaults has
// no values there. Entries are made on first request and never removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/datatype_options.h"
#include "core/interfaces/library.h"
#include "core/unicode/ustring.h"
#include "datatypes/manager/usable_data_types.h"

namespace DataTypeOptions {

struct OptionRecord {
  bool isHyperlink = false;
  // The settings are the data type's own and are saved.
  bool custom = false;
  unicode::ustring textColor;
  unicode::ustring hoverAction;
  unicode::ustring overAction;
};

using OptionTable = std::map<unicode::ustring, OptionRecord>;
using OptionEntry = OptionTable::value_type;

class CQelDataTypeOptionsDataType;

class CQelDataTypeOptions final
    : public Component<CQelDataTypeOptions, DIQelDataTypeOptions, IQelDataTypeOptions, IQelPersistPreferences>,
      public DataTypeManager::CUsableDataTypesImpl,
      public IQelHasParentImpl,
      public IQelHasApplicationImplT<CQelDataTypeOptions> {
 public:
  // DIQelDataTypeOptions
  HRESULT Application(IUnknown** application) override;
  HRESULT Parent(IUnknown** parent) override;
  HRESULT DataTypes(DIQelDataTypeOptionsDataTypes** collection) override;

  // IQelDataTypeOptions
  HRESULT GetDataTypeOptions(const char16_t* dataType, InterfaceId iid, void** out) override;
  HRESULT EnumDataTypeOptions(InterfaceId iid, void** enumerator, std::uint32_t* count) override;
  HRESULT GetDataTypeOptionsCount(std::uint32_t* count) override;
  HRESULT GetDataTypeOptionsByIndex(std::uint32_t index, InterfaceId iid, void** out) override;

  // IQelPersistPreferences
  HRESULT InitNew() override { return S_OK; }
  HRESULT Load(IUnknown* preferences, const char16_t* key) override;
  HRESULT Save(IUnknown* preferences, const char16_t* key, std::uint32_t reserved, bool clearDirty) override;
  HRESULT IsDirty() override { return changed_ ? S_OK : S_FALSE; }

  void MarkChanged() { changed_ = true; }

 private:
  // A new view of the name's entry, made with the defaults when missing.
  std::unique_ptr<CQelDataTypeOptionsDataType> MakeView(const unicode::ustring& name);
  void HandOut(std::unique_ptr<CQelDataTypeOptionsDataType> view, InterfaceId iid, void** out);

  OptionTable options_;
  bool changed_ = false;
};

}  // namespace DataTypeOptions
