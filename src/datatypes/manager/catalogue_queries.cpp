// The manager's answers about the data types it knows: names, positions,
// definition objects by name, position or alias, and aliases by language.
#include <iterator>
#include <memory>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/datatypes/data_type_names.h"
#include "core/icu/collation.h"
#include "core/interfaces/utility.h"
#include "core/unicode/wide_text.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "text/language/language_match.h"

namespace DataTypeManager {

// An unknown key returns with *out untouched. Callers therefore run InitOutPointer first, and a
// miss throws nothing and leaves whatever that call stored.
void CQelDataTypeManager::HandOutDataType(const std::u16string& key, InterfaceId iid, void** out) {
  if (definitions_.definitions().count(key) == 0) return;
  auto dataType = std::make_unique<CQelDataType>();
  ThrowIfFailed(dataType->SetParent(this));
  dataType->Init(&definitions_, key);
  ThrowIfFailed(dataType->QueryInterface(iid, out));
  // Until QueryInterface succeeds, a throw destroys the new object through the unique_ptr. After
  // that the pointer in *out refers to the object, so deleting it here would leave the caller a
  // dangling pointer.
  dataType.release();
}

HRESULT CQelDataTypeManager::GetDataType(const char16_t* name, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    HandOutDataType(std::u16string(DataTypeBaseName(WideStrView(name))), iid, out);
  });
}

// Names are listed in the table's iteration order, the order GetDataTypeByIndex also counts in.
// String number i therefore names the type at index i for as long as the tables are not rebuilt.
HRESULT CQelDataTypeManager::GetDataTypeNames(InterfaceId iid, void** names, uint32_t* count) {
  return MethodFrame([&] {
    // Zeroed ahead of the other out values, so that the caller reads 0 even if InitOutPointer
    // leaves the frame early.
    if (count != nullptr) *count = 0;
    InitOutPointer(names);
    InitOutValue(count);
    std::unique_ptr<IUnknown> list(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
    IQelStrings* strings = InterfaceCast<IQelStrings>(list.get());
    if (strings == nullptr) ThrowResult(E_FAIL);
    uint32_t index = 0;
    for (const auto& [key, entry] : definitions_.definitions()) {
      const char16_t* text = key.c_str();
      ThrowIfFailed(strings->SetStrings(index++, 0, 1, &text));
    }
    *count = index;
    ThrowIfFailed(list->QueryInterface(iid, names));
    list.release();
  });
}

HRESULT CQelDataTypeManager::GetDataTypeCount(uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = static_cast<uint32_t>(definitions_.definitions().size());
  });
}

// An index equal to the table's size is already out of range and hands out nothing. The iterator
// is advanced entry by entry from the start, so a caller that loops over all indexes walks the
// table again for each one.
HRESULT CQelDataTypeManager::GetDataTypeByIndex(uint32_t index, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const DefinitionTable& table = definitions_.definitions();
    if (index >= table.size()) return;
    HandOutDataType(std::next(table.begin(), index)->first, iid, out);
  });
}

// Reports the stamp kept with the tables. The file manager is not asked, so a later change in the
// category does not show until the tables are refreshed.
HRESULT CQelDataTypeManager::GetLastUpdate(int32_t* stamp) {
  return MethodFrame([&] {
    InitOutSigned(stamp);
    *stamp = definitions_.changeStamp();
  });
}

// The language only selects the collator; the language of an alias record is not looked at.
// Records are tried in table order and the first equal one wins, so when two types share an alias,
// the type whose record was added earlier is handed out.
HRESULT CQelDataTypeManager::GetDataTypeFromAlias(const char16_t* alias, const char16_t* language, InterfaceId iid,
                                                  void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // Letters compare by their base form: case and accents do not count.
    // Without any collator no alias can be told equal.
    const ScopedCollator collator(language, kCollatorPrimary);
    if (collator.get() == nullptr) return;
    const std::u16string_view wanted = WideStrView(alias);
    for (const AliasRecord& record : definitions_.aliases()) {
      if (CompareWithCollator(record.alias.c_str(), static_cast<int32_t>(record.alias.size()), wanted.data(),
                              static_cast<int32_t>(wanted.size()), collator.get()) == 0) {
        HandOutDataType(record.dataType, iid, out);
        return;
      }
    }
  });
}

// S_FALSE is returned only when the inner call fails. The cast from void* back to DIQelDataType is
// valid because exactly that interface was asked for.
HRESULT CQelDataTypeManager::GetDataTypeFromAlias(const char16_t* alias, const char16_t* language,
                                                  DIQelDataType** dataType) {
  if (dataType == nullptr) return E_FAIL;
  *dataType = nullptr;
  void* found = nullptr;
  if (GetDataTypeFromAlias(alias, language, IID_DIQelDataType, &found) < 0) return S_FALSE;
  *dataType = static_cast<DIQelDataType*>(found);
  return S_OK;
}

HRESULT CQelDataTypeManager::GetAlias(const char16_t* dataType, const char16_t* language, char16_t** alias) {
  return MethodFrame([&] {
    InitOutPointer(alias);
    const auto found = definitions_.definitions().find(std::u16string(DataTypeBaseName(WideStrView(dataType))));
    if (found == definitions_.definitions().end()) return;
    const AliasTable& aliases = definitions_.aliases();
    const DataTypeEntry& entry = found->second;
    // Keeps the iterator range below inside the alias table. With firstAlias 5 and aliasCount 3
    // the table must hold at least 8 records. The sum is formed in size_t, after negative values
    // are ruled out, so it cannot overflow the 32-bit fields.
    if (entry.firstAlias < 0 || entry.aliasCount <= 0 ||
        static_cast<size_t>(entry.firstAlias) + static_cast<size_t>(entry.aliasCount) > aliases.size()) {
      return;
    }
    const auto first = aliases.begin() + entry.firstAlias;
    const auto last = first + entry.aliasCount;
    // The choice is made only among this entry's own records. A result equal to last means that no
    // language fitted, and *alias then stays as InitOutPointer left it.
    const auto chosen = BestLanguageMatch(LanguageTagRequest(WideStrView(language)), first, last,
                                          [](const AliasRecord& record) { return std::u16string_view(record.language); });
    if (chosen != last) *alias = WideStrDupOrThrow(chosen->alias.c_str());
  });
}

// Positions and alias ranges read before this call may no longer fit the rebuilt tables. Data type
// objects are given the definitions object and a key rather than a table entry.
HRESULT CQelDataTypeManager::Refresh() {
  return MethodFrame([&] { definitions_.RefreshDataTypes(); });
}

}  // namespace DataTypeManager
