/*
 * Keeps a table of display settings by usable data-type name and moves it between memory and a
 * preference document. Callers reach the table through views: MakeView finds or makes the entry
 * and binds a new view to it, HandOut passes that view on, and Load writes its values through
 * views as well. The flag changed_ ties the parts together: IsDirty answers from it, and Save
 * writes the table when it is set. A throw inside a MethodFrame body skips the rest of that body,
 * so steps such as releasing an object or clearing changed_ come last.
 */
#include "datatypes/options/qel_data_type_options.h"

#include <iterator>
#include <memory>
#include <set>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "core/unicode/wide_text.h"
#include "datatypes/options/option_links.h"
#include "datatypes/options/options_views.h"

namespace DataTypeOptions {
namespace {

constexpr const char16_t* kIsHyperlink = u"IsHyperlink";
constexpr const char16_t* kTextColor = u"TextColor";
constexpr const char16_t* kHoverAction = u"HoverAction";
constexpr const char16_t* kOverAction = u"OverAction";

// The key of one data type's settings below the store's key.
unicode::ustring DataTypeKey(const char16_t* key, const unicode::ustring& name) {
  // The key "Types" and the name "color" give "Types/color"; an empty key gives "color", without a
  // leading slash.
  const std::u16string_view base = WideStrView(key);
  if (base.empty()) return name;
  std::u16string path(base);
  path += u'/';
  path += name.view();
  return unicode::ustring(path.c_str(), path.size());
}

// A preference call whose failure is reported to the assertion handler and
// does not stop the save.
void ReportIfFailed(HRESULT result, const char* expression, int line) {
  if (result >= 0) return;
  AssertionInfo info(expression, __FILE__, line);
  ReportAssertion(info);
}

}  // namespace

HRESULT CQelDataTypeOptions::Application(IUnknown** application) {
  // The qualified name reaches the base's getter, which this method of the same name hides.
  return detail::HandOutLink(IQelHasApplicationImplT::Application(), application);
}

HRESULT CQelDataTypeOptions::Parent(IUnknown** parent) {
  return detail::HandOutLink(IQelHasParentImpl::Parent(), parent);
}

HRESULT CQelDataTypeOptions::DataTypes(DIQelDataTypeOptionsDataTypes** collection) {
  return MethodFrame([&] {
    InitOutPointer(collection);
    // The unique_ptr owns the collection until its parent and store are set, so a failing
    // SetParent destroys it and nothing half set up reaches the caller.
    auto made = std::make_unique<CQelDataTypeOptionsDataTypes>();
    ThrowIfFailedSeeLog(made->SetParent(&static_cast<IQelDataTypeOptions&>(*this)));
    made->Bind(this);
    *collection = made.release();
  });
}

std::unique_ptr<CQelDataTypeOptionsDataType> CQelDataTypeOptions::MakeView(const unicode::ustring& name) {
  // try_emplace leaves an existing entry as it is and otherwise adds one with the defaults. The
  // view keeps the entry's address; that works because std::map does not move its nodes when
  // others are added. Erasing an entry would leave its views dangling.
  OptionEntry& entry = *options_.try_emplace(name).first;
  auto view = std::make_unique<CQelDataTypeOptionsDataType>();
  ThrowIfFailedSeeLog(view->SetParent(static_cast<IQelDataTypeOptions*>(this)));
  view->Bind(this, &entry);
  return view;
}

void CQelDataTypeOptions::HandOut(std::unique_ptr<CQelDataTypeOptionsDataType> view, InterfaceId iid, void** out) {
  // Ownership passes to the caller only once QueryInterface has filled the out pointer; if it
  // fails, the throw leaves the view with the unique_ptr, which destroys it.
  ThrowIfFailedSeeLog(view->QueryInterface(iid, out));
  view.release();
}

HRESULT CQelDataTypeOptions::GetDataTypeOptions(const char16_t* dataType, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // A null name is read as an empty one. Names that map to the same usable name share one entry,
    // so a change through one view shows in the others.
    const unicode::ustring name = GetUsableDataType(unicode::ustring(dataType != nullptr ? dataType : u""));
    // A nameless entry would be saved under the store's own key, and with
    // an empty key deleting "its" key would delete the whole document.
    if (name.size() == 0) ThrowResult(E_INVALIDARG);
    HandOut(MakeView(name), iid, out);
  });
}

HRESULT CQelDataTypeOptions::EnumDataTypeOptions(InterfaceId /*iid*/, void** enumerator, std::uint32_t* count) {
  return MethodFrame([&] {
    // Cleared before count is looked at, so the enumerator is null whatever comes of count.
    if (enumerator != nullptr) *enumerator = nullptr;
    InitOutValue(count);
    InitOutPointer(enumerator);
    *count = static_cast<std::uint32_t>(options_.size());
  });
}

HRESULT CQelDataTypeOptions::GetDataTypeOptionsCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = static_cast<std::uint32_t>(options_.size());
  });
}

HRESULT CQelDataTypeOptions::GetDataTypeOptionsByIndex(std::uint32_t index, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // An index past the end is not an error: the body ends normally and out stays as
    // InitOutPointer left it.
    if (index >= options_.size()) return;
    // The index counts in the map's name order, so it holds only until a new name is added. With
    // "a" and "c", index 1 is "c"; once "b" is requested, index 1 is "b". The walk is linear in
    // the index.
    HandOut(MakeView(std::next(options_.begin(), index)->first), iid, out);
  });
}

HRESULT CQelDataTypeOptions::Load(IUnknown* preferences, const char16_t* key) {
  return MethodFrame([&] {
    IQelPreferences* document = InterfaceCast<IQelPreferences>(preferences);
    if (document == nullptr) ThrowResult(E_NOINTERFACE);

    // Starts as the names held before loading and loses each one the document turns out to have;
    // what is left exists in memory alone.
    std::set<unicode::ustring> notInDocument;
    for (const auto& [name, record] : options_) notInDocument.insert(name);

    WideStrListHolder subkeys;
    ThrowIfFailedSeeLog(document->GetKeyNames(key, subkeys.countSlot(), subkeys.textsSlot()));
    for (std::uint32_t i = 0; i < subkeys.size(); ++i) {
      const unicode::ustring name(subkeys.get()[i] != nullptr ? subkeys.get()[i] : u"");
      // A key named otherwise than its usable name (a subtype, a reference)
      // is not one this store wrote.
      if (GetUsableDataType(name) != name) continue;
      const std::unique_ptr<CQelDataTypeOptionsDataType> view = MakeView(name);
      const unicode::ustring dataTypeKey = DataTypeKey(key, name);

      DataTypeOptionValues values;
      WideStrArrayHolder isHyperlink;
      // These holders own the texts that values points to, so they must live until SetOptions has
      // returned.
      WideStrArrayHolder texts[3];
      const char16_t* const textNames[3] = {kTextColor, kHoverAction, kOverAction};
      const std::uint32_t textBits[3] = {kDataTypeOptionTextColor, kDataTypeOptionHoverAction,
                                         kDataTypeOptionOverAction};
      std::uint32_t mask = 0;
      if (document->GetValue(dataTypeKey.c_str(), kIsHyperlink, isHyperlink.receive()) == S_OK) {
        values.isHyperlink = isHyperlink.view() == u"1" ? 1 : 0;
        mask |= kDataTypeOptionIsHyperlink;
      }
      for (int t = 0; t < 3; ++t) {
        if (document->GetValue(dataTypeKey.c_str(), textNames[t], texts[t].receive()) != S_OK) continue;
        // A value that is present but has no text becomes an owned empty string, so a bit set in
        // the mask goes with a non-null pointer.
        if (texts[t].get() == nullptr) texts[t].reset(WideStrDupOrThrow(u""));
        mask |= textBits[t];
      }
      values.textColor = texts[0].get();
      values.hoverAction = texts[1].get();
      values.overAction = texts[2].get();
      // The mask has the bits of the values that were read. A subkey with none of the four leaves
      // its entry untouched; one value is enough to make the settings the data type's own.
      if (mask != 0) {
        ThrowIfFailedSeeLog(view->SetOptions(mask, &values));
        ThrowIfFailedSeeLog(view->SetUseDefaults(0));
      }
      notInDocument.erase(name);
    }
    // Entries the document lacks stay in the table, so the store now differs from the document and
    // the next Save has something to write.
    if (!notInDocument.empty()) changed_ = true;
  });
}

HRESULT CQelDataTypeOptions::Save(IUnknown* preferences, const char16_t* key, std::uint32_t /*reserved*/,
                                  bool clearDirty) {
  return MethodFrame([&] {
    IQelPreferences* document = InterfaceCast<IQelPreferences>(preferences);
    if (document == nullptr) ThrowResult(E_NOINTERFACE);
    if (changed_) {
      for (OptionEntry& entry : options_) {
        const unicode::ustring dataTypeKey = DataTypeKey(key, entry.first);
        // The old key goes first, so an entry that has returned to the defaults leaves no stale
        // values behind. A failure here is reported and the loop goes on.
        ReportIfFailed(document->DeleteKey(dataTypeKey.c_str()),
                       "((HRESULT)(ipPreferences->DeleteKey(bstrDataTypeKey)) >= 0)", __LINE__);
        ReportIfFailed(document->CreateKey(key), "((HRESULT)(ipPreferences->CreateKey(bstrKey)) >= 0)", __LINE__);
        const OptionRecord& record = entry.second;
        if (!record.custom) continue;
        // Unlike the key calls above, a failed write throws. The entries already handled stay
        // written, and changed_ stays set because the line that clears it is not reached.
        ThrowIfFailedSeeLog(document->SetValue(dataTypeKey.c_str(), kIsHyperlink, record.isHyperlink ? u"1" : u"0"));
        ThrowIfFailedSeeLog(document->SetValue(dataTypeKey.c_str(), kTextColor, record.textColor.c_str()));
        ThrowIfFailedSeeLog(document->SetValue(dataTypeKey.c_str(), kHoverAction, record.hoverAction.c_str()));
        ThrowIfFailedSeeLog(document->SetValue(dataTypeKey.c_str(), kOverAction, record.overAction.c_str()));
      }
    }
    // With clearDirty false the store still counts as changed after a successful save.
    if (clearDirty) changed_ = false;
  });
}

const ClassRegistration<CQelDataTypeOptions> kRegisterOptions(CLSID_DataTypeOptions_QelDataTypeOptions);

}  // namespace DataTypeOptions
