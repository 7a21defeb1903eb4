/*
 * Holds what a script parse found: one class keeps a single reference with its score, the other a
 * list of strings with one score for the whole list. The accessors and Set work on the same
 * fields, so a value put by either is what the getters return next. The list class needs Init
 * before Set, because Init creates the string list that Set fills and GetReferences hands out.
 */
#include "datatypes/script/script_result_components.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"

namespace DataTypeStockImpl {

HRESULT CQelDataTypeScriptParseResult::GetReference(char16_t** reference) {
  return MethodFrame([&] {
    InitOutPointer(reference);
    *reference = WideStrDupOrThrow(reference_.c_str());
  });
}

HRESULT CQelDataTypeScriptParseResult::PutReference(const char16_t* reference) {
  // A null reference is stored as the empty string, because the string is never built from a null
  // pointer.
  return MethodFrame([&] { reference_ = unicode::ustring(reference != nullptr ? reference : u""); });
}

HRESULT CQelDataTypeScriptParseResult::GetScore(std::uint32_t* score) {
  return MethodFrame([&] {
    InitOutValue(score);
    *score = score_;
  });
}

HRESULT CQelDataTypeScriptParseResult::PutScore(std::uint32_t score) {
  score_ = score;
  return S_OK;
}

HRESULT CQelDataTypeScriptParseResult::Set(const char16_t* reference, std::uint32_t score) {
  return MethodFrame([&] {
    reference_ = unicode::ustring(reference != nullptr ? reference : u"");
    score_ = score;
  });
}

HRESULT CQelDataTypeScriptMultiParseResult::Init() {
  return MethodFrame<E_GENERALFAILURE>([&] {
    std::unique_ptr<IUnknown> list(CreateObjectByName(GetClassRegistry(), "Utility.QelStrings"));
    if (InterfaceCast<IQelStrings>(list.get()) == nullptr) ThrowResult(E_GENERALFAILURE);
    // The new list replaces the old one only after the interface check, so an Init that fails
    // leaves an earlier list in place.
    references_ = std::move(list);
  });
}

HRESULT CQelDataTypeScriptMultiParseResult::GetReferences(DIQelStrings** references) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    InitOutPointer(references);
    // S_FALSE is a success code, so a caller has to look at the pointer as well as the HRESULT.
    if (!references_) return S_FALSE;
    *references = InterfaceCast<DIQelStrings>(references_.get());
    return *references != nullptr ? S_OK : S_FALSE;
  });
}

HRESULT CQelDataTypeScriptMultiParseResult::GetScore(std::uint32_t* score) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    InitOutValue(score);
    *score = score_;
  });
}

HRESULT CQelDataTypeScriptMultiParseResult::PutScore(std::uint32_t score) {
  score_ = score;
  return S_OK;
}

HRESULT CQelDataTypeScriptMultiParseResult::Set(const char16_t* const* references, std::uint32_t count,
                                                std::uint32_t score) {
  return MethodFrame<E_GENERALFAILURE>([&] {
    CheckArgument(count == 0 || references != nullptr);
    auto* list = InterfaceCast<IQelStrings>(references_.get());
    if (list == nullptr) ThrowResult(E_GENERALFAILURE);
    std::uint32_t held = 0;
    ThrowIfFailedSeeLog(list->GetCount(&held));
    ThrowIfFailedSeeLog(list->SetStrings(0, held, count, references));
    // The score changes only once the list has taken the strings, so a failed call does not pair
    // the new score with the old list.
    score_ = score;
  });
}

const ClassRegistration<CQelDataTypeScriptParseResult> kRegisterParseResult(
    CLSID_DataTypeStockImpl_QelDataTypeScriptParseResult);
const ClassRegistration<CQelDataTypeScriptMultiParseResult> kRegisterMultiParseResult(
    CLSID_DataTypeStockImpl_QelDataTypeScriptMultiParseResult);

}  // namespace DataTypeStockImpl
