// The manager's requests as page scripts make them: results come back as
// objects rather than raw arrays.
#include <memory>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "datatypes/manager/result_objects.h"

namespace DataTypeManager {

// Turns the raw string and score of the inner Parse overload, chosen by its five arguments, into
// one result object. The object is handed out only once it is filled.
HRESULT CQelDataTypeManager::Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                   DIQelDataTypeParseResult** result) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(result);
    WideStrArrayHolder reference;
    int32_t score = 0;
    const HRESULT parsed = Parse(dataType, input, language, reference.receive(), &score);
    // A parse that succeeds without giving a text counts as no result, just like a failing one.
    if (parsed < 0 || reference.get() == nullptr) return S_FALSE;
    auto object = std::make_unique<CQelDataTypeParseResult>();
    // Until release() the unique_ptr owns the object, so a throw from here deletes it.
    ThrowIfFailed(object->Set(unicode::ustring(reference.get()), static_cast<uint32_t>(score)));
    *result = object.release();
    return S_OK;
  });
}

HRESULT CQelDataTypeManager::MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                        DIQelDataTypeMultiParseResult** result) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(result);
    WideStrListHolder references;
    int32_t score = 0;
    // Any failure code becomes S_FALSE. Unlike in Parse, a success is not checked further, so an
    // empty list still yields an object.
    if (MultiParse(dataType, input, language, references.countSlot(), references.textsSlot(), &score) < 0) {
      return S_FALSE;
    }
    auto object = std::make_unique<CQelDataTypeMultiParseResult>();
    object->Set(references.size(), references.get(), static_cast<uint32_t>(score));
    *result = object.release();
    return S_OK;
  });
}

HRESULT CQelDataTypeManager::MultiRender(IUnknown* references, const char16_t* language, const char16_t* style,
                                         char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    // A null list is no error: the method ends before anything is rendered.
    if (references == nullptr) return;
    IQelStrings* strings = nullptr;
    ThrowIfFailed(QueryInterfaceAs(references, &strings));
    uint32_t count = 0;
    ThrowIfFailed(strings->GetCount(&count));
    WideStrListHolder texts;
    // GetStrings takes the texts slot before the count slot, the reverse of MultiParse above. An
    // empty list skips the call.
    if (count != 0) ThrowIfFailed(strings->GetStrings(0, count, texts.textsSlot(), texts.countSlot()));
    ThrowIfFailed(MultiRender(texts.size(), texts.get(), language, style, text));
  });
}

HRESULT CQelDataTypeManager::CompareEx(const char16_t* left, const char16_t* right, const char16_t* op, bool* holds) {
  return MethodFrame([&] {
    if (holds == nullptr) ThrowResult(E_POINTER);
    *holds = false;
    const HRESULT result = CompareEx(left, right, op);
    // S_FALSE is a success code and passes here, so "does not hold" reaches the script as false,
    // while a real failure is thrown with holds already false.
    ThrowIfFailed(result);
    *holds = result == S_OK;
  });
}

HRESULT CQelDataTypeManager::ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                                      DIQelDataTypeScanTextResults** results) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(results);
    uint32_t count = 0;
    DataTypeScanTextHit* hits = nullptr;
    if (ScanText(dataType, text, language, &count, &hits) < 0) return S_FALSE;
    auto object = std::make_unique<CQelDataTypeScanTextResults>();
    // The hits go to the results object whatever happens next.
    object->Set(hits, count);
    // Done before release(), so if linking the parent throws, the results object goes and takes
    // the hits with it.
    ThrowIfFailed(object->SetParent(this));
    *results = object.release();
    return S_OK;
  });
}

}  // namespace DataTypeManager
