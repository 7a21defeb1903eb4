// The parse-render implementation of the Bible data types ("bible" and
// "bible+<map>"), created by the data type manager by its ProgID. Every
// operation works in the conventions of the compiled-in book-name record
// chosen for the caller's language list (bible_language.h).
//
// Render and MultiRender write reference texts as display text
// (bible_render.h); a null out text fails with E_FAIL, and a null or empty
// reference (the first, for MultiRender) leaves the out text null.
//
// Parse and MultiParse read input into reference texts (bible_parse.h); when
// the record of the whole language list reads nothing (score 0), the records
// chosen for the rest of the list, tag by tag, are tried in turn. A null or
// empty data type or input answers S_OK with the outputs cleared; a null out
// pointer fails with E_FAIL. MultiParse hands out an array with room for a
// multiple of five entries (at least five), of which `count` are filled.
// Parse makes a reference converter for each conversion; MultiParse makes
// one on first need and keeps it with the object.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/reference_converter_handle.h"

namespace DataTypeBibleImpl {

class CQelDataTypeBibleParseRender final : public Component<CQelDataTypeBibleParseRender, IQelDataTypeParseRender> {
 public:
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style, char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;

 private:
  ReferenceConverterHandle converter_;
  RememberedBookNameRecord languageRecord_;
};

}  // namespace DataTypeBibleImpl
