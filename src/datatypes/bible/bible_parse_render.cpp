#include "datatypes/bible/bible_parse_render.h"

#include "core/com/class_registry.h"
#include "core/com/progids.h"

namespace DataTypeBibleImpl {

HRESULT CQelDataTypeBibleParseRender::Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**,
                                            int32_t*) {
  return E_NOTIMPL;
}

HRESULT CQelDataTypeBibleParseRender::Render(const char16_t*, const char16_t*, const char16_t*, char16_t**) {
  return E_NOTIMPL;
}

HRESULT CQelDataTypeBibleParseRender::MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*,
                                                 char16_t***, int32_t*) {
  return E_NOTIMPL;
}

HRESULT CQelDataTypeBibleParseRender::MultiRender(uint32_t, const char16_t* const*, const char16_t*,
                                                  const char16_t*, char16_t**) {
  return E_NOTIMPL;
}

namespace {
const ClassRegistration<CQelDataTypeBibleParseRender> kRegisterBibleParseRender(
    CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender);
}  // namespace

}  // namespace DataTypeBibleImpl
