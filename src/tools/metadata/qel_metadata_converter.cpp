#include "tools/metadata/qel_metadata_converter.h"

#include <memory>
#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "tools/metadata/dublin_core_list.h"
#include "tools/metadata/marc_xml.h"

namespace MetadataConverter {
namespace {

enum class Form { kUnknown, kUsmarc, kUsmarcBase64, kMarcXml, kDcQel, kDcKv, kCitation };

Form FormOf(const char16_t* name) {
  if (name == nullptr) return Form::kUnknown;
  const std::u16string_view text(name);
  if (text == u"usmarc") return Form::kUsmarc;
  if (text == u"usmarc-base64") return Form::kUsmarcBase64;
  if (text == u"qel-marc-xml") return Form::kMarcXml;
  if (text == u"dc-qel") return Form::kDcQel;
  if (text == u"dc-kv") return Form::kDcKv;
  if (text == u"citation-qel") return Form::kCitation;
  return Form::kUnknown;
}

// The pairs converted so far; the conversions from MARC and Dublin Core to
// the citation data and from MARC to Dublin Core come with the mappings.
bool Supported(Form from, Form to) {
  switch (from) {
    case Form::kUsmarc:
    case Form::kUsmarcBase64:
      return to == Form::kMarcXml;
    case Form::kMarcXml:
      return to == Form::kUsmarc || to == Form::kUsmarcBase64;
    case Form::kDcQel:
      return to == Form::kDcQel || to == Form::kDcKv;
    default:
      return false;
  }
}

void* HandOutText(const std::u16string& text) { return WideStrDupOrThrow(text.c_str()); }

void* HandOutElement(const XmlDom::XmlElement& element) { return new XmlDom::XmlElement(element); }

const XmlDom::XmlElement& ElementInput(const void* input) {
  if (input == nullptr) ThrowIfFailed(E_FAIL);
  return *static_cast<const XmlDom::XmlElement*>(input);
}

}  // namespace

HRESULT CQelMetadataConverter::Application(void** application) { return GetApplication(IID_IUnknown, application); }

HRESULT CQelMetadataConverter::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

HRESULT CQelMetadataConverter::IsSupported(const char16_t* fromForm, const char16_t* toForm, bool* supported) {
  if (supported == nullptr) return E_POINTER;
  *supported = TestConversion(fromForm, toForm) == S_OK;
  return S_OK;
}

HRESULT CQelMetadataConverter::TestConversion(const char16_t* fromForm, const char16_t* toForm) {
  return Supported(FormOf(fromForm), FormOf(toForm)) ? S_OK : S_FALSE;
}

HRESULT CQelMetadataConverter::Convert(const char16_t* fromForm, const void* input, const char16_t* toForm,
                                       const char16_t* /*sensitivity*/, void** result) {
  const Form from = FormOf(fromForm);
  const Form to = FormOf(toForm);
  if (!Supported(from, to)) return S_FALSE;
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return MethodFrame([&]() -> HRESULT {
    // Built whole before anything is handed out.
    void* out = nullptr;
    if (from == Form::kUsmarc || from == Form::kUsmarcBase64) {
      const XmlDom::XmlElement marc =
          MarcUtil::ConvertMarcToXml(static_cast<const char16_t*>(input), from == Form::kUsmarcBase64);
      if (marc.IsNull()) return E_FAIL;
      out = HandOutElement(marc);
    } else if (from == Form::kMarcXml) {
      std::u16string text;
      if (!MarcUtil::ConvertXmlToMarc(ElementInput(input), to == Form::kUsmarcBase64, text)) return E_FAIL;
      out = HandOutText(text);
    } else {
      const DublinCoreList list = ReadDublinCoreList(ElementInput(input));
      if (to == Form::kDcKv)
        out = HandOutText(WriteDcKv(list));
      else
        out = HandOutElement(WriteDcQel(list));
    }
    *result = out;
    return S_OK;
  });
}

}  // namespace MetadataConverter

const ClassRegistration<MetadataConverter::CQelMetadataConverter> kRegisterQelMetadataConverter(
    CLSID_MetadataConverter_QelMetadataConverter);
