/*
 * Turns Bible reference input into reference texts and back into readable text, one at a time or
 * as lists. The calls share languageRecord_, which remembers the record for the last language
 * list. Parsing goes through ReadWithLanguageRetry, which starts from that record and moves on to
 * others while the score is 0; rendering uses that record alone. Results are copied into newly
 * allocated strings for the caller.
 */
#include "datatypes/bible/bible_parse_render.h"

#include <algorithm>
#include <cstdint>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/bible_parse.h"
#include "datatypes/bible/bible_render.h"

namespace DataTypeBibleImpl {

namespace {

// Entries are handed out in blocks of five.
constexpr std::size_t kArrayGrowth = 5;

bool NothingToRead(const char16_t* dataType, const char16_t* input) {
  return WideStrView(dataType).empty() || WideStrView(input).empty();
}

}  // namespace

HRESULT CQelDataTypeBibleParseRender::Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                            char16_t** reference, int32_t* score) {
  return MethodFrame([&] {
    // Cleared ahead of the score, so that *reference is already null should InitOutSigned throw.
    if (reference != nullptr) *reference = nullptr;
    InitOutSigned(score);
    InitOutPointer(reference);
    if (NothingToRead(dataType, input)) return;
    ReferenceConverterHandle converter;
    // Each request makes a new converter; the local handle outside the lambda keeps it alive while
    // the attempt uses the returned reference.
    const ConverterSource freshConverter = [&]() -> IKardoBibleDataTypeReferenceConvert& {
      converter = ReferenceConverterHandle::Create();
      return *converter;
    };
    // When no record scores above 0, the last attempt's text is still handed out, with score 0.
    const ParsedReference parsed =
        ReadWithLanguageRetry(language, languageRecord_.For(language), [&](const refs::BookNameRecord& record) {
          return ParseOneAttempt(WideStrView(dataType), WideStrView(input), record, freshConverter);
        });
    *reference = WideStrDupOrThrow(parsed.reference.c_str());
    *score = parsed.score;
  });
}

HRESULT CQelDataTypeBibleParseRender::Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                                             char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    const refs::BookNameRecord& record = languageRecord_.For(language);
    const RenderStyle form = ReadRenderStyle(style);
    const std::u16string_view given = WideStrView(reference);
    if (given.empty()) return;
    // Starts out empty, as a single reference has none before it to lean on.
    ReferenceParts previous;
    std::u16string rendered = RenderReference(given, record, form.nameIndex, previous);
    if (form.crossReferenceSpans) rendered = WrapInCrossReferenceSpan(given, rendered);
    *text = WideStrDupOrThrow(rendered.c_str());
  });
}

HRESULT CQelDataTypeBibleParseRender::MultiParse(const char16_t* dataType, const char16_t* input,
                                                 const char16_t* language, uint32_t* count, char16_t*** references,
                                                 int32_t* score) {
  return MethodFrame([&] {
    if (score != nullptr) *score = 0;
    ClearOutParams(references, count);
    InitOutSigned(score);
    if (NothingToRead(dataType, input)) return;
    // A list may ask for the converter once per item, so it is made once and kept in the object
    // for later calls too.
    const ConverterSource keptConverter = [&]() -> IKardoBibleDataTypeReferenceConvert& {
      if (!converter_) converter_ = ReferenceConverterHandle::Create();
      return *converter_;
    };
    const ParsedReferenceList parsed =
        ReadWithLanguageRetry(language, languageRecord_.For(language), [&](const refs::BookNameRecord& record) {
          return MultiParseOneAttempt(WideStrView(dataType), WideStrView(input), record, keptConverter);
        });
    const std::size_t filled = parsed.references.size();
    // Keeps the rounding up to whole blocks within the uint32_t slot count.
    if (filled > UINT32_MAX - kArrayGrowth) ThrowResult(E_OUTOFMEMORY);
    // 6 references take (6 + 4) / 5 * 5 = 10 slots and 5 take 5. With none read, a block of five
    // is still handed out, with a count of 0.
    const std::size_t slots =
        std::max<std::size_t>(kArrayGrowth, (filled + kArrayGrowth - 1) / kArrayGrowth * kArrayGrowth);
    // The holder keeps the array until release(), which comes after the last copy, so a throw
    // midway hands the caller nothing.
    WideStrListHolder list(static_cast<uint32_t>(slots));
    for (std::size_t i = 0; i < filled; ++i)
      list[static_cast<uint32_t>(i)] = WideStrDupOrThrow(parsed.references[i].c_str());
    *references = list.release();
    *count = static_cast<uint32_t>(filled);
    *score = parsed.score;
  });
}

HRESULT CQelDataTypeBibleParseRender::MultiRender(uint32_t count, const char16_t* const* references,
                                                  const char16_t* language, const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    const refs::BookNameRecord& record = languageRecord_.For(language);
    InitOutPointer(text);
    const RenderStyle form = ReadRenderStyle(style);
    // An empty first entry ends the call without text, whatever follows it.
    if (count == 0 || references == nullptr || WideStrView(references[0]).empty()) return;
    const std::u16string separator = std::u16string(record.listSeparator.view()) + u' ';
    std::u16string result;
    // Carried from one pass to the next, so each reference is rendered in the light of those
    // before it.
    ReferenceParts previous;
    for (uint32_t i = 0; i < count; ++i) {
      const std::u16string_view reference = WideStrView(references[i]);
      const std::u16string rendered = RenderReference(reference, record, form.nameIndex, previous);
      if (rendered.empty()) continue;  // nothing new after the reference before
      // Added only once some text stands, so skipped entries leave no leading or doubled
      // separator.
      if (!result.empty()) result += separator;
      // Each reference gets a span of its own, built from its original text; the separators stay
      // outside the spans.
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
