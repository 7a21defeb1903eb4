/*
 * Passes compare, parse and render requests on to a script site that belongs to this object. Init
 * makes the site, and the destructor or a further Init destroys it. The request methods share one
 * pattern: clear the out parameters, refuse with E_UNEXPECTED when there is no site, then return
 * the site's own result unchanged.
 */
#include "datatypes/script/qel_data_type_script_impl.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "datatypes/script/script_site.h"

namespace DataTypeStockImpl {

CQelDataTypeScriptImpl::~CQelDataTypeScriptImpl() { DestroySite(); }

void CQelDataTypeScriptImpl::DestroySite() {
  // Resetting the cell makes a repeated call harmless, which both Init and the destructor rely on.
  // The site has to be destroyed first, because its handle is stored in the cell.
  if (siteCell_) ScriptSiteDestroy(siteCell_.get());
  siteCell_.reset();
}

HRESULT CQelDataTypeScriptImpl::Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                                        uint32_t* relations) {
  return MethodFrame([&] {
    // Cleared before the site is checked, so the caller finds a defined value even with
    // E_UNEXPECTED.
    InitOutValue(relations);
    if (!siteCell_) return E_UNEXPECTED;
    return ScriptSiteCompare(siteCell_.get(), left, right, mask, relations);
  });
}

HRESULT CQelDataTypeScriptImpl::Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                      char16_t** reference, int32_t* score) {
  return MethodFrame([&] {
    InitOutPointer(reference);
    InitOutSigned(score);
    if (!siteCell_) return E_UNEXPECTED;
    return ScriptSiteParse(siteCell_.get(), dataType, input, language, reference, score);
  });
}

HRESULT CQelDataTypeScriptImpl::Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                                       char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    if (!siteCell_) return E_UNEXPECTED;
    return ScriptSiteRender(siteCell_.get(), reference, language, style, text);
  });
}

HRESULT CQelDataTypeScriptImpl::MultiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                           uint32_t* count, char16_t*** references, int32_t* score) {
  return MethodFrame([&] {
    ClearOutParams(references, count);
    InitOutSigned(score);
    if (!siteCell_) return E_UNEXPECTED;
    return ScriptSiteMultiParse(siteCell_.get(), dataType, input, language, count, references, score);
  });
}

HRESULT CQelDataTypeScriptImpl::MultiRender(uint32_t count, const char16_t* const* references,
                                            const char16_t* language, const char16_t* style, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    if (!siteCell_) return E_UNEXPECTED;
    return ScriptSiteMultiRender(siteCell_.get(), count, references, language, style, text);
  });
}

HRESULT CQelDataTypeScriptImpl::Init(IUnknown* dataType, const XmlDom::XmlElement* element) {
  return MethodFrame([&] {
    // The old site goes before the new one is made, so a failed Init leaves the object without a
    // site rather than with the previous one.
    DestroySite();
    auto cell = std::make_unique<VScriptSite*>(nullptr);
    ThrowIfFailed(ScriptSiteCreate(cell.get()));
    // The cell is stored only after creation succeeded, so a non-null siteCell_ means there is a
    // site. It is stored before initialisation, so that if loading the scripts throws, the
    // destructor still destroys the site.
    siteCell_ = std::move(cell);
    ScriptSiteInitialize(siteCell_.get(), dataType, element);
  });
}

const ClassRegistration<CQelDataTypeScriptImpl> kRegisterScriptImpl(CLSID_DataTypeStockImpl_QelDataTypeScriptImpl);

}  // namespace DataTypeStockImpl
