#include "datatypes/bible/bible_parse_render.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/bible_render.h"

namespace DataTypeBibleImpl {

HRESULT CQelDataTypeBibleParseRender::Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) {
  return E_NOTIMPL;
}

HRESULT CQelDataTypeBibleParseRender::Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                                             char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    const refs::BookNameRecord& record = ChooseBookNameRecord(language);
    const RenderStyle form = ReadRenderStyle(style);
    const std::u16string_view given = WideStrView(reference);
    if (given.empty()) return;
    ReferenceParts previous;
    std::u16string rendered = RenderReference(given, record, form.nameIndex, previous);
    if (form.crossReferenceSpans) rendered = WrapInCrossReferenceSpan(given, rendered);
    *text = WideStrDupOrThrow(rendered.c_str());
  });
}

HRESULT CQelDataTypeBibleParseRender::MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*,
                                                 char16_t***, int32_t*) {
  return E_NOTIMPL;
}

HRESULT CQelDataTypeBibleParseRender::MultiRender(uint32_t count, const char16_t* const* references,
                                                  const char16_t* language, const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    const refs::BookNameRecord& record = ChooseBookNameRecord(language);
    InitOutPointer(text);
    const RenderStyle form = ReadRenderStyle(style);
    if (count == 0 || references == nullptr || WideStrView(references[0]).empty()) return;
    const std::u16string separator = std::u16string(record.listSeparator.view()) + u' ';
    std::u16string result;
    ReferenceParts previous;
    for (uint32_t i = 0; i < count; ++i) {
      const std::u16string_view reference = WideStrView(references[i]);
      const std::u16string rendered = RenderReference(reference, record, form.nameIndex, previous);
      if (rendered.empty()) continue;  // nothing new after the reference before
      if (!result.empty()) result += separator;
      result += form.crossReferenceSpans ? WrapInCrossReferenceSpan(reference, rendered) : rendered;
    }
    *text = WideStrDupOrThrow(result.c_str());
  });
}

namespace {
const ClassRegistration<CQelDataTypeBibleParseRender> kRegisterBibleParseRender(
    CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender);
}  // namespace

}  // namespace DataTypeBibleImpl
