#include "core/utility/qel_strings.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"

namespace Utility {

HRESULT CQelStrings::Count(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = texts_.size();
  });
}

HRESULT CQelStrings::Item(std::uint32_t index, char16_t** text) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(text);
    if (index >= texts_.size()) return S_FALSE;
    // A null element (attached as null) comes out as an empty text.
    *text = WideStrDupOrThrow(texts_.at(index));
    return S_OK;
  });
}

HRESULT CQelStrings::GetArray(void** array) {
  std::uint32_t count = 0;
  return GetCollection(IID_IUnknown, array, &count);
}

HRESULT CQelStrings::Add(const char16_t* text, std::int32_t index) {
  return MethodFrame([&] { texts_.Add(text, index); });
}

HRESULT CQelStrings::Remove(std::int32_t index) {
  texts_.Remove(index);
  return S_OK;
}

HRESULT CQelStrings::RemoveAll() {
  texts_.Clear();
  return S_OK;
}

HRESULT CQelStrings::IndexOf(const char16_t* text, std::uint32_t* index) {
  return MethodFrame([&] {
    InitOutValue(index);
    *index = texts_.IndexOf(text);
  });
}

HRESULT CQelStrings::GetCount(std::uint32_t* count) {
  return MethodFrame([&] {
    InitOutValue(count);
    *count = texts_.size();
  });
}

HRESULT CQelStrings::GetStrings(std::uint32_t start, std::uint32_t count, char16_t*** texts,
                                std::uint32_t* returned) {
  ClearOutParams(texts, returned);
  *texts = texts_.CopyRange(start, count, *returned);
  return S_OK;
}

HRESULT CQelStrings::SetStrings(std::uint32_t start, std::uint32_t removeCount,
                                std::uint32_t insertCount, const char16_t* const* texts) {
  return MethodFrame([&] {
    CheckArgument(insertCount == 0 || texts != nullptr);
    texts_.Replace(start, removeCount, insertCount, texts);
  });
}

HRESULT CQelStrings::GetCollection(InterfaceId /*iid*/, void** collection,
                                   std::uint32_t* count) {
  return MethodFrame([&] {
    ClearOutParams(collection, count);
    *count = texts_.size();
  });
}

HRESULT CQelStrings::SetStringsAttach(std::uint32_t start, std::uint32_t removeCount,
                                      std::uint32_t insertCount, char16_t** texts) {
  return MethodFrame([&] {
    CheckArgument(insertCount == 0 || texts != nullptr);
    texts_.ReplaceAttach(start, removeCount, insertCount, texts);
  });
}

const ClassRegistration<CQelStrings> kRegisterStrings(CLSID_Utility_QelStrings);

}  // namespace Utility
