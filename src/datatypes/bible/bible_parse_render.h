// The parse-render implementation of the Bible data types ("bible" and
// "bible+<map>"), created by the data type manager by its ProgID. Every
// operation works in the conventions of the compiled-in book-name record
// chosen for the caller's language list (bible_language.h).
//
// Parse, MultiParse, Render and MultiRender are not built yet: each answers
// E_NOTIMPL and leaves its out values untouched.
#pragma once

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeBibleImpl {

class CQelDataTypeBibleParseRender final
    : public Component<CQelDataTypeBibleParseRender, IQelDataTypeParseRender> {
 public:
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
};

}  // namespace DataTypeBibleImpl
