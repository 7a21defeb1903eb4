// Display settings per data type: the store, its views and collection, and
// their round trip through a preference document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/library.h"
#include "core/log/assertion.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/options/options_views.h"
#include "datatypes/options/qel_data_type_options.h"
#include "support/data_type_library.h"
#include "support/taken_text.h"
#include "support/temp_home.h"

namespace {

using DataTypeOptions::CQelDataTypeOptions;

// A preference document of the preference store, whose writes can be made to
// fail and are counted.
class ScriptedPreferences final : public Component<ScriptedPreferences, IQelPreferences> {
 public:
  ScriptedPreferences()
      : object_(CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPreferences)),
        real_(InterfaceCast<IQelPreferences>(object_.get())) {}

  // A scripted result takes effect only when it is negative; the call then returns it without
  // reaching the real document. Any success code, S_FALSE included, still forwards the call and
  // returns the real result.
  HRESULT setValueResult = S_OK;
  HRESULT deleteKeyResult = S_OK;
  HRESULT createKeyResult = S_OK;
  // Counts attempts at SetValue, CreateKey and DeleteKey. The count goes up before the scripted
  // result is looked at, so a call made to fail is counted too. DeleteValue and SetKeyXml pass
  // through uncounted.
  int writes = 0;

  HRESULT GetValue(const char16_t* key, const char16_t* name, char16_t** text) override {
    return real_->GetValue(key, name, text);
  }
  HRESULT SetValue(const char16_t* key, const char16_t* name, const char16_t* text) override {
    ++writes;
    return setValueResult < 0 ? setValueResult : real_->SetValue(key, name, text);
  }
  HRESULT CreateKey(const char16_t* key) override {
    ++writes;
    return createKeyResult < 0 ? createKeyResult : real_->CreateKey(key);
  }
  HRESULT ValueExists(const char16_t* key, const char16_t* name) override { return real_->ValueExists(key, name); }
  HRESULT KeyExists(const char16_t* key) override { return real_->KeyExists(key); }
  HRESULT DeleteValue(const char16_t* key, const char16_t* name) override { return real_->DeleteValue(key, name); }
  HRESULT DeleteKey(const char16_t* key) override {
    ++writes;
    return deleteKeyResult < 0 ? deleteKeyResult : real_->DeleteKey(key);
  }
  HRESULT GetValueNames(const char16_t* key, std::uint32_t* count, char16_t*** names) override {
    return real_->GetValueNames(key, count, names);
  }
  HRESULT GetKeyNames(const char16_t* key, std::uint32_t* count, char16_t*** names) override {
    return real_->GetKeyNames(key, count, names);
  }
  HRESULT SetKeyXml(const char16_t* key, XmlDom::XmlDocument* document) override {
    return real_->SetKeyXml(key, document);
  }
  HRESULT GetKeyXml(const char16_t* key, XmlDom::XmlDocument* document, InterfaceId iid, void** out) override {
    return real_->GetKeyXml(key, document, iid, out);
  }

  // Reads the real document directly, so scripted failures and the write count play no part. Any
  // result but S_OK becomes "(absent)", which keeps a missing value apart from a stored empty
  // text.
  std::u16string value(const std::u16string& key, const char16_t* name) {
    char16_t* text = nullptr;
    return real_->GetValue(key.c_str(), name, &text) == S_OK ? vestamar::test::TakeText(text) : u"(absent)";
  }
  std::vector<std::u16string> keys(const char16_t* key) {
    WideStrListHolder names;
    EXPECT_GE(real_->GetKeyNames(key, names.countSlot(), names.textsSlot()), 0);
    std::vector<std::u16string> found;
    for (std::uint32_t i = 0; i < names.size(); ++i) found.emplace_back(names.get()[i]);
    return found;
  }

 private:
  // Owns the document. It has to stay declared before real_, because members are initialised in
  // declaration order and real_ is cast from this object.
  std::unique_ptr<IUnknown> object_;
  // Borrowed from object_ and valid only as long as that lives; it is never deleted on its own.
  IQelPreferences* real_;
};

// A view of the store's settings of `name`, owned by the test.
std::unique_ptr<DataTypeOptions::CQelDataTypeOptionsDataType> ViewOf(CQelDataTypeOptions& store,
                                                                      const char16_t* name) {
  // The store hands the view back as an untyped pointer to the interface asked for, so it is cast
  // to exactly that interface first and only then down to the class. If the call fails, out stays
  // null or is nulled, and the test gets an empty pointer after a non-fatal failure.
  void* out = nullptr;
  EXPECT_EQ(store.GetDataTypeOptions(name, IID_IQelDataTypeOptionsDataType, &out), S_OK);
  return std::unique_ptr<DataTypeOptions::CQelDataTypeOptionsDataType>(
      dynamic_cast<DataTypeOptions::CQelDataTypeOptionsDataType*>(static_cast<IQelDataTypeOptionsDataType*>(out)));
}

uint32_t CountOf(CQelDataTypeOptions& store) {
  uint32_t count = 0;
  EXPECT_EQ(store.GetDataTypeOptionsCount(&count), S_OK);
  return count;
}

// The same text gives different entry names depending on the manager: "bible+bhs" becomes "bible"
// in a store linked to a manager that knows the type, and stays "bible+bhs" in a store without
// one.
TEST(DataTypeOptionsTest, EntriesAreKeptUnderUsableNames) {
  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  vestamar::test::DataTypeDefinition bible;
  bible.metadata = {{"", nullptr, {}, {}, "yes"}, {"bhs", nullptr, {}, {}}};
  vestamar::test::addDefinition(home.root(), files, u"bible", bible);
  DataTypeManager::CQelDataTypeManager manager;
  manager.SetFileManager(&files);

  CQelDataTypeOptions linked;
  EXPECT_EQ(linked.IsDirty(), S_FALSE);
  EXPECT_EQ(CountOf(linked), 0u);
  ASSERT_EQ(linked.SetDataTypeManager(static_cast<IQelDataTypeManager*>(&manager)), S_OK);
  char16_t* name = nullptr;
  ASSERT_EQ(ViewOf(linked, u"bible+bhs")->GetName(&name), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(name), u"bible");
  // The view is a temporary that dies with this statement, yet the count below still includes the
  // entry: the settings live in the store, not in the view. The subtype kjv is not in the
  // definition's metadata, and the text still leads to "bible".
  ViewOf(linked, u"bible+kjv.64.3.16");
  EXPECT_EQ(CountOf(linked), 1u) << "the subtypes share one entry";
  EXPECT_EQ(linked.IsDirty(), S_FALSE) << "making an entry is no change";

  CQelDataTypeOptions unlinked;
  ASSERT_EQ(ViewOf(unlinked, u"bible+bhs")->GetName(&name), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(name), u"bible+bhs");
}

TEST(DataTypeOptionsTest, ViewsReadAndWriteEverySetting) {
  CQelDataTypeOptions store;
  auto view = ViewOf(store, u"strongs+h");
  ASSERT_NE(view, nullptr);
  // The script interface of the same view object. Values are written through it here and read back
  // further down through the engine call GetOptions.
  DIQelDataTypeOptionsDataType* script = view.get();

  // Starts at a value no getter should return, so the 0 below proves that the getter wrote its
  // result.
  uint8_t flag = 9;
  ASSERT_EQ(script->get_IsHyperlink(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(script->put_IsHyperlink(7), S_OK);
  ASSERT_EQ(script->get_IsHyperlink(&flag), S_OK);
  EXPECT_EQ(flag, 1) << "any non-zero byte is true";
  EXPECT_EQ(store.IsDirty(), S_OK);

  // Pairs of member pointers let one loop run the same checks on each text setting: empty at
  // first, then the value put, then E_POINTER for a null out pointer.
  struct Text {
    HRESULT (DIQelDataTypeOptionsDataType::*get)(char16_t**);
    HRESULT (DIQelDataTypeOptionsDataType::*put)(const char16_t*);
    const char16_t* value;
  };
  const Text texts[] = {
      {&DIQelDataTypeOptionsDataType::get_TextColor, &DIQelDataTypeOptionsDataType::put_TextColor, u"#336699"},
      {&DIQelDataTypeOptionsDataType::get_HoverAction, &DIQelDataTypeOptionsDataType::put_HoverAction, u"popup"},
      {&DIQelDataTypeOptionsDataType::get_OverAction, &DIQelDataTypeOptionsDataType::put_OverAction, u"status"},
  };
  for (const Text& t : texts) {
    char16_t* text = nullptr;
    ASSERT_EQ((script->*t.get)(&text), S_OK);
    EXPECT_EQ(vestamar::test::TakeText(text), u"");
    ASSERT_EQ((script->*t.put)(t.value), S_OK);
    ASSERT_EQ((script->*t.get)(&text), S_OK);
    EXPECT_EQ(vestamar::test::TakeText(text), t.value);
    EXPECT_EQ((script->*t.get)(nullptr), E_POINTER);
  }
  // The engine side sees the same record.
  DataTypeOptionValues values;
  // The mask leaves out the hover action although it was set to "popup" above, so its member has
  // to stay null.
  ASSERT_EQ(view->GetOptions(kDataTypeOptionTextColor | kDataTypeOptionOverAction, &values), S_OK);
  EXPECT_EQ(vestamar::test::TakeText(values.textColor), u"#336699");
  EXPECT_EQ(vestamar::test::TakeText(values.overAction), u"status");
  EXPECT_EQ(values.hoverAction, nullptr) << "only the masked members are filled";
  // A null target gives E_FAIL here, unlike the script getters, which answer E_POINTER.
  EXPECT_EQ(view->GetOptions(1, nullptr), E_FAIL);

  EXPECT_EQ(script->get_IsHyperlink(nullptr), E_POINTER);
  EXPECT_EQ(script->Name(nullptr), E_POINTER);
  EXPECT_EQ(script->get_UseDefaults(nullptr), E_POINTER);
  // A non-null starting value, so that a call which leaves the out pointer alone cannot pass for
  // one that fills it.
  IUnknown* link = reinterpret_cast<IUnknown*>(0x1);
  ASSERT_EQ(script->Parent(&link), S_OK);
  // The cast names the base through which the store is compared, so that both sides are the
  // address of the same subobject.
  EXPECT_EQ(link, static_cast<IQelDataTypeOptions*>(&store));
  ASSERT_EQ(script->Application(&link), S_OK);
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(script->Parent(nullptr), E_POINTER);
  EXPECT_EQ(script->Application(nullptr), E_POINTER);
}

// Each step begins with a clear change flag, which Save resets when its last argument is true. A
// setter raises the flag only if the stored value really differs, so putting "red" a second time
// leaves it clear.
TEST(DataTypeOptionsTest, OnlyRealChangesMarkTheStore) {
  CQelDataTypeOptions store;
  ScriptedPreferences document;
  auto view = ViewOf(store, u"bible");
  ASSERT_EQ(view->put_TextColor(u""), S_OK);
  EXPECT_EQ(store.IsDirty(), S_FALSE) << "the value it already had";
  ASSERT_EQ(view->put_TextColor(u"red"), S_OK);
  EXPECT_EQ(store.IsDirty(), S_OK);
  ASSERT_EQ(store.Save(&document, u"k", 0, true), S_OK);
  EXPECT_EQ(store.IsDirty(), S_FALSE);
  ASSERT_EQ(view->put_TextColor(u"red"), S_OK);
  EXPECT_EQ(store.IsDirty(), S_FALSE);

  // Use-defaults: only the byte 1 is true.
  uint8_t useDefaults = 0;
  ASSERT_EQ(view->get_UseDefaults(&useDefaults), S_OK);
  EXPECT_EQ(useDefaults, 1);
  // Unlike the hyperlink flag, where 7 is stored as 1, a 2 is stored here as 0. The entry started
  // at 1, so this is a real change and marks the store.
  ASSERT_EQ(view->put_UseDefaults(2), S_OK);
  ASSERT_EQ(view->GetUseDefaults(&useDefaults), S_OK);
  EXPECT_EQ(useDefaults, 0);
  EXPECT_EQ(store.IsDirty(), S_OK);
  ASSERT_EQ(store.Save(&document, u"k", 0, true), S_OK);
  // The script call above already left the entry at 0, so the engine setter finds nothing to
  // change; both setters work on one value.
  ASSERT_EQ(view->SetUseDefaults(0), S_OK);
  EXPECT_EQ(store.IsDirty(), S_FALSE) << "already custom";
  ASSERT_EQ(view->SetUseDefaults(1), S_OK);
  EXPECT_EQ(store.IsDirty(), S_OK);

  ASSERT_EQ(store.Save(&document, u"k", 0, true), S_OK);
  // No setting is altered here: MarkChanged alone raises the flag that the Save just cleared.
  ASSERT_EQ(static_cast<IQelDataTypeOptionsDataType*>(view.get())->MarkChanged(), S_OK);
  EXPECT_EQ(store.IsDirty(), S_OK);
}

TEST(DataTypeOptionsTest, CustomEntriesRoundTripUnderAKeyAndUnderTheTopLevel) {
  // The empty key stands for the top level of the document, where entry keys have no parent path.
  for (const char16_t* key : {u"Display/DataTypes", u""}) {
    SCOPED_TRACE(key[0] ? "under a key" : "top level");
    ScriptedPreferences document;
    CQelDataTypeOptions saved;
    auto strongs = ViewOf(saved, u"strongs+h");
    strongs->put_IsHyperlink(1);
    strongs->put_TextColor(u"blue");
    strongs->put_UseDefaults(0);
    auto bible = ViewOf(saved, u"bible");
    bible->put_HoverAction(u"show verse");
    // An empty text is put on purpose: the entry is saved because it is custom, not because its
    // texts hold anything.
    bible->put_OverAction(u"");
    bible->put_UseDefaults(0);
    ViewOf(saved, u"plain")->put_TextColor(u"grey");  // changed, yet not custom
    ASSERT_EQ(saved.Save(&document, key, 0, false), S_OK);
    EXPECT_EQ(saved.IsDirty(), S_OK) << "the flag stays unless asked to clear";

    // At the top level the path must not begin with a slash, so the separator is added only after
    // a real key.
    const std::u16string prefix = key[0] ? std::u16string(key) + u"/" : u"";
    EXPECT_EQ(document.value(prefix + u"strongs+h", u"IsHyperlink"), u"1");
    // The hyperlink flag and the text colour of "bible" were never set, yet both are in the
    // document: a custom entry is written with its untouched settings as well.
    EXPECT_EQ(document.value(prefix + u"bible", u"IsHyperlink"), u"0");
    EXPECT_EQ(document.value(prefix + u"bible", u"TextColor"), u"");
    EXPECT_EQ(document.value(prefix + u"plain", u"TextColor"), u"(absent)");

    CQelDataTypeOptions loaded;
    ASSERT_EQ(loaded.Load(&document, key), S_OK);
    // The count has to be taken before the views below are requested, since asking for an unknown
    // name would add an entry and hide a loading error.
    EXPECT_EQ(CountOf(loaded), 2u) << "an entry using the defaults is not saved";
    auto again = ViewOf(loaded, u"strongs+h");
    uint8_t flag = 0;
    again->get_IsHyperlink(&flag);
    EXPECT_EQ(flag, 1);
    char16_t* text = nullptr;
    again->get_TextColor(&text);
    EXPECT_EQ(vestamar::test::TakeText(text), u"blue");
    again->get_UseDefaults(&flag);
    EXPECT_EQ(flag, 0);
    ViewOf(loaded, u"bible")->get_HoverAction(&text);
    EXPECT_EQ(vestamar::test::TakeText(text), u"show verse");
  }
}

TEST(DataTypeOptionsTest, SaveWritesOnlyWhenChanged) {
  ScriptedPreferences document;
  CQelDataTypeOptions store;
  ViewOf(store, u"bible")->put_UseDefaults(0);
  ASSERT_EQ(store.Save(&document, u"k", 0, true), S_OK);
  // The baseline is taken after the first save. The second must add nothing to it, not even a key
  // call, because the first cleared the change flag.
  const int writes = document.writes;
  EXPECT_GT(writes, 0);
  ASSERT_EQ(store.Save(&document, u"k", 0, true), S_OK);
  EXPECT_EQ(document.writes, writes) << "nothing changed since";

  // A value that cannot be written ends the save; the flag stays set.
  ViewOf(store, u"bible")->put_TextColor(u"red");
  document.setValueResult = E_INVALIDARG;
  // The document's own error is not passed on: E_INVALIDARG from SetValue comes back as E_FAIL.
  // The flag survives even though the caller asked for it to be cleared, so the change still
  // counts as unsaved.
  EXPECT_EQ(store.Save(&document, u"k", 0, true), E_FAIL);
  EXPECT_EQ(store.IsDirty(), S_OK);
  EXPECT_EQ(store.Save(static_cast<IUnknown*>(&store), u"k", 0, true), E_FAIL) << "no preference document";
}

// The assertion handler is a plain function pointer and cannot carry state, so the list it fills
// is reached through this global. It has to point to a living vector before the handler is
// installed.
std::vector<std::string>* g_reported = nullptr;
// Returns normally instead of throwing, so the asserting code carries on after the report.
void RecordAssertion(AssertionInfo& info) { g_reported->push_back(info.expression); }

TEST(DataTypeOptionsTest, FailingKeyCallsAreReportedAndTheSaveGoesOn) {
  std::vector<std::string> reported;
  g_reported = &reported;
  const AssertionHandler previous = g_assertionHandler;
  g_assertionHandler = &RecordAssertion;

  ScriptedPreferences document;
  document.deleteKeyResult = E_INVALIDARG;
  document.createKeyResult = E_INVALIDARG;
  CQelDataTypeOptions store;
  ViewOf(store, u"bible")->put_UseDefaults(0);
  const HRESULT result = store.Save(&document, u"k", 0, true);
  // Put back before the checks and before the local list ends, so no later assertion reaches the
  // recorder. The second save below also depends on it, as it is meant to run under the previous
  // handler.
  g_assertionHandler = previous;

  EXPECT_EQ(result, S_OK);
  // The texts are the asserted expressions themselves, so renaming a variable inside Save changes
  // them. Their order also fixes the sequence: the entry's key is deleted before a key is created.
  EXPECT_EQ(reported, (std::vector<std::string>{"((HRESULT)(ipPreferences->DeleteKey(bstrDataTypeKey)) >= 0)",
                                                "((HRESULT)(ipPreferences->CreateKey(bstrKey)) >= 0)"}));
  // No key was created, since the scripted result stopped that call, but SetValue still reached
  // the real document, which accepts a value under a key that does not exist yet.
  EXPECT_EQ(document.value(u"k/bible", u"IsHyperlink"), u"0") << "the values were still written";

  // With the default handler, which throws, the save goes on as well.
  CQelDataTypeOptions second;
  // The same document is used, so deleting and creating keys still fail during this save.
  ViewOf(second, u"strongs")->put_UseDefaults(0);
  EXPECT_EQ(second.Save(&document, u"k", 0, true), S_OK);
  EXPECT_EQ(document.value(u"k/strongs", u"IsHyperlink"), u"0");
}

TEST(DataTypeOptionsTest, LoadTakesOnlyKeysNamedWithUsableNames) {
  ScriptedPreferences document;
  // "yes" serves two checks below: it does not read as true, but its mere presence turns the entry
  // custom.
  ASSERT_EQ(document.SetValue(u"k/strongs", u"IsHyperlink", u"yes"), S_OK);
  // The usable part of this name is "bible", which differs from the key's own name, so Load passes
  // the key over and makes no entry from it.
  ASSERT_EQ(document.SetValue(u"k/bible.64", u"TextColor", u"red"), S_OK);
  ASSERT_EQ(document.CreateKey(u"k/empty"), S_OK);

  CQelDataTypeOptions store;
  ViewOf(store, u"earlier");
  ASSERT_EQ(store.Save(&document, u"elsewhere", 0, true), S_OK);
  // Pins a clear flag before the load, so the change seen after it can only come from Load.
  ASSERT_EQ(store.IsDirty(), S_FALSE);
  ASSERT_EQ(store.Load(&document, u"k"), S_OK);
  EXPECT_EQ(store.IsDirty(), S_OK) << "\"earlier\" is not in the document";

  // "strongs" and "empty" are entries now; "bible.64" was skipped.
  EXPECT_EQ(CountOf(store), 3u);
  auto strongs = ViewOf(store, u"strongs");
  // Starts at 1, so the 0 expected next has to come from the getter.
  uint8_t flag = 1;
  strongs->get_IsHyperlink(&flag);
  EXPECT_EQ(flag, 0) << "only \"1\" reads as true";
  strongs->get_UseDefaults(&flag);
  EXPECT_EQ(flag, 0) << "a value read makes the entry custom";
  ViewOf(store, u"empty")->get_UseDefaults(&flag);
  EXPECT_EQ(flag, 1) << "a key without values keeps the defaults";
  // Asking for "empty" would have made an entry with the defaults if Load had not. The count is
  // unchanged, so the entry was already there.
  EXPECT_EQ(CountOf(store), 3u);

  // A store holding exactly the document's entries stays unchanged.
  CQelDataTypeOptions fresh;
  ASSERT_EQ(fresh.Load(&document, u"k"), S_OK);
  // Saving to another key clears the flag without altering "k", so the second load is checked from
  // a clean state.
  ASSERT_EQ(fresh.Save(&document, u"other", 0, true), S_OK);
  ASSERT_EQ(fresh.Load(&document, u"k"), S_OK);
  EXPECT_EQ(fresh.IsDirty(), S_FALSE);
  ASSERT_EQ(fresh.Load(&document, u"missing"), S_OK) << "a missing key has no subkeys";
  EXPECT_EQ(fresh.Load(static_cast<IUnknown*>(&fresh), u"k"), E_FAIL);
}

TEST(DataTypeOptionsTest, NoEntryIsMadeForAnEmptyName) {
  ScriptedPreferences document;
  // A value that does not belong to the store, placed beside the entries it will save. Clearing
  // the whole target key during a save with the empty key would remove it.
  ASSERT_EQ(document.SetValue(u"Other/Component", u"Setting", u"kept"), S_OK);
  CQelDataTypeOptions store;
  // ".64" has nothing before the dot and so counts as empty too. The null needs the cast because
  // the elements of the braced list must all deduce to one pointer type.
  for (const char16_t* name : {u"", u".64", static_cast<const char16_t*>(nullptr)}) {
    // A failed call must also reset the out pointer, which a null starting value could not show.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(store.GetDataTypeOptions(name, IID_IQelDataTypeOptionsDataType, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(CountOf(store), 0u);
  ViewOf(store, u"bible")->put_UseDefaults(0);
  // Saved at the document's top level, the store touches only its own keys.
  ASSERT_EQ(store.Save(&document, u"", 0, true), S_OK);
  EXPECT_EQ(document.value(u"Other/Component", u"Setting"), u"kept");
  EXPECT_EQ(document.value(u"bible", u"IsHyperlink"), u"0");
}

TEST(DataTypeOptionsTest, ScriptCollectionIteratesTheStore) {
  CQelDataTypeOptions store;
  // Added out of alphabetical order on purpose, so that the sorted names checked below cannot
  // simply be the order of insertion.
  for (const char16_t* name : {u"strongs+h", u"bible", u"vp"}) ViewOf(store, name);
  DIQelDataTypeOptionsDataTypes* made = nullptr;
  ASSERT_EQ(store.DataTypes(&made), S_OK);
  const std::unique_ptr<DIQelDataTypeOptionsDataTypes> collection(made);

  uint32_t count = 0;
  ASSERT_EQ(collection->Count(&count), S_OK);
  ASSERT_EQ(count, 3u);
  std::vector<std::u16string> names;
  // Positions run from 0 to count - 1, here 0 to 2, which is why index 3 is among the misses
  // further down.
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    DIQelDataTypeOptionsDataType* item = nullptr;
    ASSERT_EQ(collection->Item(ScriptTaggedValue::Integer(i), &item), S_OK);
    // Each item handed out belongs to the caller, so it is owned here until the end of the pass.
    const std::unique_ptr<DIQelDataTypeOptionsDataType> owned(item);
    char16_t* name = nullptr;
    ASSERT_EQ(item->Name(&name), S_OK);
    names.push_back(vestamar::test::TakeText(name));
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"bible", u"strongs+h", u"vp"}));

  struct Case {
    ScriptTaggedValue index;
    bool found;
  };
  // A miss is not an error: Item still returns S_OK and sets the item to null. An index past the
  // end, a negative one and an empty value all behave this way.
  const Case cases[] = {
      {ScriptTaggedValue::Text(u"vp"), true},
      {ScriptTaggedValue::Integer(3), false},
      {ScriptTaggedValue::Integer(-1), false},
      {ScriptTaggedValue(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index.tag);
    DIQelDataTypeOptionsDataType* item = reinterpret_cast<DIQelDataTypeOptionsDataType*>(0x1);
    EXPECT_EQ(collection->Item(c.index, &item), S_OK);
    const std::unique_ptr<DIQelDataTypeOptionsDataType> owned(item);
    EXPECT_EQ(item != nullptr, c.found);
  }
  ASSERT_EQ(collection->Item(ScriptTaggedValue::Text(u"new"), nullptr), E_POINTER);
  // None of the lookups added an entry, unlike GetDataTypeOptions, which makes one for a name it
  // does not have.
  EXPECT_EQ(CountOf(store), 3u);

  IUnknown* enumerator = reinterpret_cast<IUnknown*>(0x1);
  // Success with a null enumerator: callers have to walk the collection by Count and Item.
  ASSERT_EQ(collection->NewEnum(&enumerator), S_OK);
  EXPECT_EQ(enumerator, nullptr);
  IUnknown* parent = nullptr;
  ASSERT_EQ(collection->Parent(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<IQelDataTypeOptions*>(&store));

  // A collection made without a store. That state is tested before the out pointer: Item with a
  // null pointer gives E_UNEXPECTED here, but E_POINTER on the bound collection above.
  DataTypeOptions::CQelDataTypeOptionsDataTypes unbound;
  EXPECT_EQ(unbound.Count(&count), E_UNEXPECTED);
  EXPECT_EQ(unbound.NewEnum(&enumerator), E_UNEXPECTED);
  EXPECT_EQ(unbound.Item(ScriptTaggedValue::Integer(0), nullptr), E_UNEXPECTED);
  EXPECT_EQ(collection->Count(nullptr), E_POINTER);
}

TEST(DataTypeOptionsTest, EachClassByProgIdAnswersItsInterfaces) {
  struct Case {
    const char* progId;
    std::vector<InterfaceId> answered;
  };
  const Case cases[] = {
      {CLSID_DataTypeOptions_QelDataTypeOptions,
       {IID_DIQelDataTypeOptions, IID_IQelDataTypeOptions, IID_IQelPersistPreferences}},
      {CLSID_DataTypeOptions_QelDataTypeOptionsDataType,
       {IID_DIQelDataTypeOptionsDataType, IID_IQelDataTypeOptionsDataType}},
      {CLSID_DataTypeOptions_QelDataTypeOptionsDataTypes, {IID_DIQelDataTypeOptionsDataTypes}},
      {CLSID_DataTypeOptions_QelDataTypeOptionsEventsBridge, {IID_DIQelDataTypeOptionsEventsBridge}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), c.progId));
    ASSERT_NE(object, nullptr);
    void* out = nullptr;
    for (const InterfaceId iid : c.answered) {
      EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
      EXPECT_NE(out, nullptr);
    }
    // Refused for each of the four classes. The pointer is still set from the last answered
    // interface, so the null check shows that a refusal clears it.
    for (const InterfaceId iid : {IID_IQelHasParent, IID_IQelDataTypeManagerConsumer, IID_IQelHasApplication}) {
      EXPECT_EQ(object->QueryInterface(iid, &out), E_NOINTERFACE) << iid;
      EXPECT_EQ(out, nullptr);
    }
  }
  std::unique_ptr<IUnknown> bridge(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeOptions_QelDataTypeOptionsEventsBridge));
  auto* events = InterfaceCast<DIQelDataTypeOptionsEventsBridge>(bridge.get());
  // The bridge accepts no event sink: both calls report E_NOTPROVIDED.
  EXPECT_EQ(events->Advise(nullptr), E_NOTPROVIDED);
  EXPECT_EQ(events->Unadvise(), E_NOTPROVIDED);

  // A view made by ProgID belongs to no store.
  std::unique_ptr<IUnknown> view(
      CreateObjectByName(GetClassRegistry(), CLSID_DataTypeOptions_QelDataTypeOptionsDataType));
  char16_t* name = nullptr;
  // With no store behind it, the view has neither a name to return nor a flag to raise, so both
  // calls fail instead of reporting an empty success.
  EXPECT_EQ(InterfaceCast<IQelDataTypeOptionsDataType>(view.get())->GetName(&name), E_FAIL);
  EXPECT_EQ(InterfaceCast<IQelDataTypeOptionsDataType>(view.get())->MarkChanged(), E_FAIL);
}

}  // namespace
