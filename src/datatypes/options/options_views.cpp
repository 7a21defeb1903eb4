/*
 * Lets scripts read and change data type options that live in a store, through a view of one entry
 * and a view of the collection. The entry view holds no option values: GetOptions and SetOptions
 * reach the stored record through Entry(), and a write that alters something marks the store as
 * changed. The script properties are thin wrappers that pass a single mask bit and a local values
 * struct to those two. The collection checks its store itself and forwards to it.
 */
#include "datatypes/options/options_views.h"

#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "datatypes/options/option_links.h"

namespace DataTypeOptions {
namespace {

// A pointer to member lets one loop handle the text options alike. The default branch serves
// kDataTypeOptionOverAction but also takes any other bit, so pass only bits from kTextBits.
unicode::ustring OptionRecord::*TextMember(std::uint32_t bit) {
  switch (bit) {
    case kDataTypeOptionTextColor: return &OptionRecord::textColor;
    case kDataTypeOptionHoverAction: return &OptionRecord::hoverAction;
    default: return &OptionRecord::overAction;
  }
}

// Must pair each bit with the same option as TextMember, or texts would be copied between
// different options.
char16_t* DataTypeOptionValues::*ValueMember(std::uint32_t bit) {
  switch (bit) {
    case kDataTypeOptionTextColor: return &DataTypeOptionValues::textColor;
    case kDataTypeOptionHoverAction: return &DataTypeOptionValues::hoverAction;
    default: return &DataTypeOptionValues::overAction;
  }
}

// A new text option needs its bit here and a case in both functions above; without the cases it
// would land on overAction.
constexpr std::uint32_t kTextBits[] = {kDataTypeOptionTextColor, kDataTypeOptionHoverAction,
                                       kDataTypeOptionOverAction};

}  // namespace

// Returns the store's own entry, not a copy, so writes through the reference change the stored
// options directly.
OptionEntry& CQelDataTypeOptionsDataType::Entry() const {
  if (store_ == nullptr || entry_ == nullptr) ThrowResult(E_UNEXPECTED);
  return *entry_;
}

HRESULT CQelDataTypeOptionsDataType::GetName(char16_t** name) {
  return MethodFrame([&] {
    InitOutPointer(name);
    *name = WideStrDupOrThrow(Entry().first.c_str());
  });
}

// Only members whose bit is in the mask are written; the others keep what the caller had in them.
// Each text is a fresh duplicate, independent of the record.
HRESULT CQelDataTypeOptionsDataType::GetOptions(std::uint32_t mask, DataTypeOptionValues* values) {
  return MethodFrame([&] {
    if (values == nullptr) ThrowResult(E_POINTER);
    const OptionRecord& record = Entry().second;
    if ((mask & kDataTypeOptionIsHyperlink) != 0) values->isHyperlink = record.isHyperlink ? 1 : 0;
    for (const std::uint32_t bit : kTextBits) {
      if ((mask & bit) != 0) values->*ValueMember(bit) = WideStrDupOrThrow((record.*TextMember(bit)).c_str());
    }
  });
}

// Copies the masked members into the record and compares each with the stored value first, so
// writing back what was read does not mark the store.
HRESULT CQelDataTypeOptionsDataType::SetOptions(std::uint32_t mask, const DataTypeOptionValues* values) {
  return MethodFrame([&] {
    if (values == nullptr) ThrowResult(E_POINTER);
    OptionRecord& record = Entry().second;
    bool changed = false;
    if ((mask & kDataTypeOptionIsHyperlink) != 0) {
      // Any nonzero value is true here, unlike in SetUseDefaults, where only 1 is.
      const bool isHyperlink = values->isHyperlink != 0;
      changed = isHyperlink != record.isHyperlink;
      record.isHyperlink = isHyperlink;
    }
    for (const std::uint32_t bit : kTextBits) {
      if ((mask & bit) == 0) continue;
      const char16_t* given = values->*ValueMember(bit);
      unicode::ustring& stored = record.*TextMember(bit);
      if (WideStrView(given) == stored.view()) continue;
      // A null text is stored as an empty one.
      stored = unicode::ustring(given != nullptr ? given : u"");
      changed = true;
    }
    // Once per call, however many options differ.
    if (changed) store_->MarkChanged();
  });
}

// The record stores the opposite sense: custom set reads as 0, custom clear as 1.
HRESULT CQelDataTypeOptionsDataType::GetUseDefaults(std::uint8_t* useDefaults) {
  return MethodFrame([&] {
    if (useDefaults == nullptr) ThrowResult(E_POINTER);
    *useDefaults = 0;
    *useDefaults = Entry().second.custom ? 0 : 1;
  });
}

HRESULT CQelDataTypeOptionsDataType::SetUseDefaults(std::uint8_t useDefaults) {
  return MethodFrame([&] {
    OptionRecord& record = Entry().second;
    // Only the byte 1 means true, as scripts pass it.
    const bool custom = useDefaults != 1;
    // Compared after the conversion: passing 0 and then 255 means custom both times, so the second
    // call marks nothing.
    if (custom == record.custom) return;
    record.custom = custom;
    store_->MarkChanged();
  });
}

HRESULT CQelDataTypeOptionsDataType::MarkChanged() {
  return MethodFrame([&] {
    // Called only for its check, which throws before store_ is used below.
    Entry();
    store_->MarkChanged();
  });
}

HRESULT CQelDataTypeOptionsDataType::Application(IUnknown** application) {
  // The qualified name reaches the base getter, which this method's own name hides.
  return detail::HandOutLink(IQelHasApplicationImplT::Application(), application);
}

HRESULT CQelDataTypeOptionsDataType::Parent(IUnknown** parent) {
  return detail::HandOutLink(IQelHasParentImpl::Parent(), parent);
}

HRESULT CQelDataTypeOptionsDataType::Name(char16_t** name) {
  if (name == nullptr) return E_POINTER;
  return GetName(name);
}

// Reads through GetOptions with just the hyperlink bit. The result of that call is not passed on:
// with a valid out pointer the answer is S_OK.
HRESULT CQelDataTypeOptionsDataType::get_IsHyperlink(std::uint8_t* isHyperlink) {
  if (isHyperlink == nullptr) return E_POINTER;
  DataTypeOptionValues values;
  GetOptions(kDataTypeOptionIsHyperlink, &values);
  *isHyperlink = values.isHyperlink;
  return S_OK;
}

HRESULT CQelDataTypeOptionsDataType::put_IsHyperlink(std::uint8_t isHyperlink) {
  DataTypeOptionValues values;
  values.isHyperlink = isHyperlink;
  // The mask limits the write to this option, so the text members of the local struct are not
  // looked at.
  SetOptions(kDataTypeOptionIsHyperlink, &values);
  return S_OK;
}

// The duplicate made by GetOptions goes straight to the caller, with no second copy. The bit must
// be a single one from kTextBits: the hyperlink bit would fill isHyperlink, while the text
// returned would come from overAction.
HRESULT CQelDataTypeOptionsDataType::GetText(std::uint32_t bit, char16_t** text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  DataTypeOptionValues values;
  GetOptions(bit, &values);
  *text = values.*ValueMember(bit);
  return S_OK;
}

HRESULT CQelDataTypeOptionsDataType::PutText(std::uint32_t bit, const char16_t* text) {
  DataTypeOptionValues values;
  // The struct serves reading and writing alike, so its text members are not const. SetOptions
  // copies the text into the record and keeps no pointer to it.
  values.*ValueMember(bit) = const_cast<char16_t*>(text);  // only read
  SetOptions(bit, &values);
  return S_OK;
}

HRESULT CQelDataTypeOptionsDataType::get_TextColor(char16_t** text) { return GetText(kDataTypeOptionTextColor, text); }
HRESULT CQelDataTypeOptionsDataType::put_TextColor(const char16_t* text) {
  return PutText(kDataTypeOptionTextColor, text);
}
HRESULT CQelDataTypeOptionsDataType::get_HoverAction(char16_t** text) {
  return GetText(kDataTypeOptionHoverAction, text);
}
HRESULT CQelDataTypeOptionsDataType::put_HoverAction(const char16_t* text) {
  return PutText(kDataTypeOptionHoverAction, text);
}
HRESULT CQelDataTypeOptionsDataType::get_OverAction(char16_t** text) { return GetText(kDataTypeOptionOverAction, text); }
HRESULT CQelDataTypeOptionsDataType::put_OverAction(const char16_t* text) {
  return PutText(kDataTypeOptionOverAction, text);
}

// A null out pointer is an error, but a failure such as a missing entry is softened to S_FALSE.
HRESULT CQelDataTypeOptionsDataType::get_UseDefaults(std::uint8_t* useDefaults) {
  if (useDefaults == nullptr) return E_POINTER;
  return GetUseDefaults(useDefaults) >= 0 ? S_OK : S_FALSE;
}

// Softens failures to S_FALSE in the same way as the getter.
HRESULT CQelDataTypeOptionsDataType::put_UseDefaults(std::uint8_t useDefaults) {
  return SetUseDefaults(useDefaults) >= 0 ? S_OK : S_FALSE;
}

HRESULT CQelDataTypeOptionsDataTypes::Application(IUnknown** application) {
  return detail::HandOutLink(IQelHasApplicationImplT::Application(), application);
}

HRESULT CQelDataTypeOptionsDataTypes::Parent(IUnknown** parent) {
  return detail::HandOutLink(IQelHasParentImpl::Parent(), parent);
}

// The store is checked before the out pointer, so a view without a store answers E_UNEXPECTED even
// for a null count.
HRESULT CQelDataTypeOptionsDataTypes::Count(std::uint32_t* count) {
  if (store_ == nullptr) return E_UNEXPECTED;
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return store_->GetDataTypeOptionsCount(count) >= 0 ? S_OK : S_FALSE;
}

HRESULT CQelDataTypeOptionsDataTypes::NewEnum(IUnknown** enumerator) {
  if (store_ == nullptr) return E_UNEXPECTED;
  if (enumerator == nullptr) return E_POINTER;
  *enumerator = nullptr;
  void* made = nullptr;
  std::uint32_t count = 0;
  return store_->EnumDataTypeOptions(IID_DIQelDataTypeOptions, &made, &count) >= 0 ? S_OK : S_FALSE;
}

// A text index looks up by name, an integer by position; any other tag leaves the item null. The
// lookup's own result is not passed on, so a caller has to test the item rather than the return
// code.
HRESULT CQelDataTypeOptionsDataTypes::Item(const ScriptTaggedValue& index, DIQelDataTypeOptionsDataType** item) {
  if (store_ == nullptr) return E_UNEXPECTED;
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  void* view = nullptr;
  if (index.tag == ScriptTaggedValue::kText) {
    store_->GetDataTypeOptions(index.text, IID_DIQelDataTypeOptionsDataType, &view);
  } else if (index.tag == ScriptTaggedValue::kInteger) {
    // A negative position lies past any count.
    store_->GetDataTypeOptionsByIndex(static_cast<std::uint32_t>(index.integer), IID_DIQelDataTypeOptionsDataType,
                                      &view);
  }
  *item = static_cast<DIQelDataTypeOptionsDataType*>(view);
  return S_OK;
}

// These constants exist for their construction at static initialization, which ties each class to
// its id.
const ClassRegistration<CQelDataTypeOptionsDataType> kRegisterOptionsDataType(
    CLSID_DataTypeOptions_QelDataTypeOptionsDataType);
const ClassRegistration<CQelDataTypeOptionsDataTypes> kRegisterOptionsDataTypes(
    CLSID_DataTypeOptions_QelDataTypeOptionsDataTypes);
const ClassRegistration<CQelDataTypeOptionsEventsBridge> kRegisterOptionsEventsBridge(
    CLSID_DataTypeOptions_QelDataTypeOptionsEventsBridge);

}  // namespace DataTypeOptions
