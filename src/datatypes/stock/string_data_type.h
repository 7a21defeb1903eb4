// The string data type: a reference is free text (string_reference_text.h).
// Parse encodes the input under the data type name with score 50; Compare
// orders the decoded texts by code unit, whatever the names; Render gives the
// text back as rich text, in a span of the language named after "text+" in
// the reference, and between the definition's quotation marks for the
// "display" style; MultiRender puts the definition's delimiter between the
// renderings. MultiParse is not offered (E_NOTIMPL).
//
// Init reads the settings from the implementation element's children, each
// with its xml:lang: "multi-parse-split" (kept, unused), "multi-render-delim",
// "start-quote" and "end-quote". A language request picks the entry that fits
// it best, any entry rather than none.
//
// The null data type accepts every request and produces nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"
#include "core/unicode/ustring.h"

namespace DataTypeStockImpl {

class CQelDataTypeStringImpl final
    : public Component<CQelDataTypeStringImpl, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender,
                       IQelDataTypeImplInit>,
      public IQelDataTypeCompareExImpl<CQelDataTypeStringImpl> {
 public:
  struct LanguageText {
    unicode::ustring language;
    unicode::ustring text;
  };

  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
  HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) override;

 private:
  std::vector<LanguageText> splits_;
  std::vector<LanguageText> delimiters_;
  std::vector<LanguageText> startQuotes_;
  std::vector<LanguageText> endQuotes_;
};

class CQelDataTypeNullImpl final
    : public Component<CQelDataTypeNullImpl, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender,
                       IQelDataTypeImplInit>,
      public IQelDataTypeCompareExImpl<CQelDataTypeNullImpl> {
 public:
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
  HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) override;
};

}  // namespace DataTypeStockImpl
