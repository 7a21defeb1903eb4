// The script data type: a compare and parse/render implementation whose
// requests are all answered by the JavaScript of its definition, through a
// script site of its own (script_site.h). Before Init every request answers
// E_UNEXPECTED. CompareEx throws the "see the log" text when Compare fails,
// E_NOTIMPL (no Compare function) included.
#pragma once

#include <memory>

#include "core/com/component.h"
#include "core/datatypes/compare_ex_impl.h"
#include "core/interfaces/datatypes.h"

namespace DataTypeStockImpl {

class VScriptSite;

class CQelDataTypeScriptImpl final
    : public Component<CQelDataTypeScriptImpl, IQelDataTypeCompare, IQelDataTypeCompareEx, IQelDataTypeParseRender,
                       IQelDataTypeImplInit>,
      public IQelDataTypeCompareExImpl<CQelDataTypeScriptImpl> {
 public:
  CQelDataTypeScriptImpl() = default;
  ~CQelDataTypeScriptImpl() override;

  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask, uint32_t* relations) override;
  HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                int32_t* score) override;
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language, uint32_t* count,
                     char16_t*** references, int32_t* score) override;
  HRESULT MultiRender(uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text) override;
  // Creates the site and loads the scripts; 0 even when scripts are missing.
  HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) override;

 private:
  void DestroySite();

  // The cell that holds the site's handle; null until Init.
  std::unique_ptr<VScriptSite*> siteCell_;
};

}  // namespace DataTypeStockImpl
