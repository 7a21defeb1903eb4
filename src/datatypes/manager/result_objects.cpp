/*
 * Wraps the manager's answers in objects that scripts can read. The data type collection holds no
 * list: count, items, names and stamp are asked of the manager each time, so SetManager has to
 * come before them. The parse and scan results work the other way, being filled through Set and
 * then read through getters that give out copies. The list of scan results owns its array of hits
 * and makes an object for one hit when asked.
 */
#include "datatypes/manager/result_objects.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/time/iso8601.h"
#include "datatypes/manager/qel_data_type_manager.h"

namespace DataTypeManager {
namespace {

// The change stamp down to the hour, as scripts are shown it.
constexpr int kStampPrecisionHours = 3;

}  // namespace

// Throws instead of returning null, so it belongs inside a MethodFrame, as in the callers below.
CQelDataTypeManager& CQelDataTypes::Manager() const {
  if (manager_ == nullptr) ThrowResult(E_UNEXPECTED);
  return *manager_;
}

HRESULT CQelDataTypes::Parent(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  void* out = nullptr;
  const HRESULT result = GetParent(IID_DIQelDataTypes, &out);
  *parent = static_cast<DIQelDataTypes*>(out);
  return result;
}

HRESULT CQelDataTypes::Count(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    return Manager().GetDataTypeCount(count);
  });
}

HRESULT CQelDataTypes::Item(const ScriptTaggedValue& index, DIQelDataType** dataType) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(dataType);
    CQelDataTypeManager& manager = Manager();
    void* found = nullptr;
    // A text names a data type and an integer counts one; nothing else
    // selects anything. Scripts learn only whether a data type came back.
    if (index.tag == ScriptTaggedValue::kText) {
      manager.GetDataType(index.text, IID_DIQelDataType, &found);
    } else if (index.tag == ScriptTaggedValue::kInteger && index.integer >= 0) {
      // The sign test above guards this cast, which would turn -1 into 4294967295.
      manager.GetDataTypeByIndex(static_cast<std::uint32_t>(index.integer), IID_DIQelDataType, &found);
    }
    *dataType = static_cast<DIQelDataType*>(found);
    return found != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypes::Names(IUnknown** names) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(names);
    void* list = nullptr;
    std::uint32_t count = 0;
    // The result code is not looked at, as in Item: the list pointer alone decides between S_OK
    // and S_FALSE.
    Manager().GetDataTypeNames(IID_IUnknown, &list, &count);
    *names = static_cast<IUnknown*>(list);
    return list != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypes::LastUpdate(char16_t** stamp) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(stamp);
    CQelDataTypeManager& manager = Manager();
    // Done before the stamp is read, so that the time belongs to the catalogue as it is now and
    // not to definitions loaded earlier.
    manager.ReloadIfStale();
    std::int32_t time = 0;
    if (manager.GetLastUpdate(&time) < 0) return S_FALSE;
    *stamp = WideStrDupOrThrow(FormatIsoDateTime(time, kStampPrecisionHours).c_str());
    return S_OK;
  });
}

HRESULT CQelDataTypeParseResult::Reference(char16_t** reference) {
  return MethodFrame([&] {
    InitOutPointer(reference);
    *reference = WideStrDupOrThrow(reference_.c_str());
  });
}

HRESULT CQelDataTypeParseResult::Score(std::uint32_t* score) {
  return MethodFrame([&] {
    InitOutValue(score);
    *score = score_;
  });
}

HRESULT CQelDataTypeParseResult::Set(const unicode::ustring& reference, std::uint32_t score) {
  return MethodFrame([&] {
    // The text goes first: if copying it throws, the old score still stands beside the old
    // reference.
    reference_ = reference;
    score_ = score;
  });
}

HRESULT CQelDataTypeMultiParseResult::References(DIQelStrings** references) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(references);
    // Null until a Set has stored a list. The list handed out below stays owned by strings_, so a
    // later Set that replaces it destroys it.
    if (strings_ == nullptr) return S_FALSE;
    ThrowIfFailed(QueryInterfaceAs(strings_.get(), references));
    return S_OK;
  });
}

HRESULT CQelDataTypeMultiParseResult::Score(std::uint32_t* score) {
  return MethodFrame([&] {
    InitOutValue(score);
    *score = score_;
  });
}

void CQelDataTypeMultiParseResult::Set(std::uint32_t count, const char16_t* const* references, std::uint32_t score) {
  std::unique_ptr<IUnknown> strings(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
  if (auto* list = InterfaceCast<IQelStrings>(strings.get())) {
    std::uint32_t present = 0;
    ThrowIfFailed(list->GetCount(&present));
    // Replaces the entries from 0 to present, that is all of them, with the new ones. A null array
    // counts as no entries, whatever count says.
    ThrowIfFailed(list->SetStrings(0, present, references != nullptr ? count : 0, references));
    // Stored only once it is filled, so an exception above leaves the previous list and score in
    // place.
    strings_ = std::move(strings);
  }
  score_ = score;
}

HRESULT CQelDataTypeScanTextResult::Reference(char16_t** reference) {
  return MethodFrame([&] {
    InitOutPointer(reference);
    *reference = WideStrDupOrThrow(reference_.c_str());
  });
}

HRESULT CQelDataTypeScanTextResult::Start(std::uint32_t* start) {
  return MethodFrame([&] {
    InitOutValue(start);
    *start = start_;
  });
}

HRESULT CQelDataTypeScanTextResult::Length(std::uint32_t* length) {
  return MethodFrame([&] {
    InitOutValue(length);
    *length = length_;
  });
}

HRESULT CQelDataTypeScanTextResult::Quality(std::uint32_t* quality) {
  return MethodFrame([&] {
    InitOutValue(quality);
    *quality = quality_;
  });
}

void CQelDataTypeScanTextResult::Set(const DataTypeScanTextHit& hit) {
  // A hit may carry no reference; it is kept as an empty text, since a string cannot be built from
  // null. The copy makes the result independent of the array it came from.
  reference_ = unicode::ustring(hit.reference != nullptr ? hit.reference : u"");
  start_ = hit.start;
  length_ = hit.length;
  quality_ = hit.quality;
}

HRESULT CQelDataTypeScanTextResults::Count(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = count_;
  });
}

HRESULT CQelDataTypeScanTextResults::Item(std::int32_t index, DIQelDataTypeScanTextResult** result) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(result);
    // An index outside the list gives S_OK with null, where the data type collection answers
    // S_FALSE, so callers have to test the pointer. Valid values run from 0 to count_ - 1.
    if (index < 0 || static_cast<std::uint32_t>(index) >= count_) return S_OK;
    // Each call makes a new object that passes to the caller; until the release, an exception
    // frees it.
    auto item = std::make_unique<CQelDataTypeScanTextResult>();
    ThrowIfFailed(item->SetParent(this));
    item->Set(hits_[static_cast<std::size_t>(index)]);
    *result = item.release();
    return S_OK;
  });
}

void CQelDataTypeScanTextResults::Set(DataTypeScanTextHit* hits, std::uint32_t count) {
  // Takes ownership of the array and deletes the one held before, so the caller must not free it.
  hits_.reset(hits);
  // A null array forces the count to 0, which keeps Item from reading an array that is not there.
  count_ = hits != nullptr ? count : 0;
}

// A collection created through this registration still needs SetManager before its count, items,
// names or stamp can be read.
const ClassRegistration<CQelDataTypes> kRegisterDataTypes(CLSID_DataTypeManager_QelDataTypes);
const ClassRegistration<CQelDataTypeParseResult> kRegisterParseResult(CLSID_DataTypeManager_QelDataTypeParseResult);
const ClassRegistration<CQelDataTypeMultiParseResult> kRegisterMultiParseResult(
    CLSID_DataTypeManager_QelDataTypeMultiParseResult);
const ClassRegistration<CQelDataTypeScanTextResult> kRegisterScanTextResult(
    CLSID_DataTypeManager_QelDataTypeScanTextResult);
const ClassRegistration<CQelDataTypeScanTextResults> kRegisterScanTextResults(
    CLSID_DataTypeManager_QelDataTypeScanTextResults);

}  // namespace DataTypeManager
