/*
 * Converts metadata between forms chosen by name. Convert turns the two names into Form values,
 * checks the pair against Supported and then takes one of four ways: MARC to a mapped list or
 * citation, MARC to XML, XML to MARC, or a Dublin Core list to another form. The result leaves as
 * an untyped pointer, to a text or to an XmlElement depending on the target form, so callers must
 * read it according to the name they asked for.
 */
#include "tools/metadata/qel_metadata_converter.h"

#include <memory>
#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "tools/metadata/dublin_core_list.h"
#include "tools/metadata/marc_mappings.h"
#include "tools/metadata/marc_xml.h"

namespace MetadataConverter {
namespace {

enum class Form { kUnknown, kUsmarc, kUsmarcBase64, kMarcXml, kDcQel, kDcKv, kCitation };

// Names must match exactly, including case. A null or unknown name gives kUnknown, which Supported
// accepts on neither side.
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

// Thirteen pairs; "dc-kv" is written, never read.
bool Supported(Form from, Form to) {
  switch (from) {
    case Form::kUsmarc:
    case Form::kUsmarcBase64:
      return to == Form::kMarcXml || to == Form::kDcKv || to == Form::kDcQel || to == Form::kCitation;
    case Form::kMarcXml:
      return to == Form::kUsmarc || to == Form::kUsmarcBase64;
    case Form::kDcQel:
      return to == Form::kDcQel || to == Form::kDcKv || to == Form::kCitation;
    default:
      return false;
  }
}

// The HandOut functions allocate what they return, and the pointer passes to the caller of
// Convert.
void* HandOutText(const std::u16string& text) { return WideStrDupOrThrow(text.c_str()); }

void* HandOutElement(const XmlDom::XmlElement& element) { return new XmlDom::XmlElement(element); }

void* HandOutList(const DublinCoreList& list, Form to) {
  if (to == Form::kDcKv) return HandOutText(WriteDcKv(list));
  return HandOutElement(WriteDcQel(list));
}

// The mappings from MARC; a text that is no record maps as an empty record.
void* ConvertFromMarc(const char16_t* text, bool base64, Form to, const char16_t* sensitivity) {
  const std::string bytes = base64 ? MarcUtil::MarcBytesFromBase64Text(text) : MarcUtil::MarcBytesFromText(text);
  MarcUtil::CMarcRecord record;
  record.Attach(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (to == Form::kCitation) return HandOutElement(WriteCitationData(MapMarcToCitation(record, sensitivity)));
  return HandOutList(MapMarcToDublinCore(record, sensitivity), to);
}

// The pointer carries no type, so it must really be an XmlElement whenever the source form is XML.
// A null input throws, which is why this is called only inside the MethodFrame lambda.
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

// S_FALSE is a success code, so callers must compare with S_OK, as IsSupported does; a SUCCEEDED
// test would accept every pair.
HRESULT CQelMetadataConverter::TestConversion(const char16_t* fromForm, const char16_t* toForm) {
  return Supported(FormOf(fromForm), FormOf(toForm)) ? S_OK : S_FALSE;
}

HRESULT CQelMetadataConverter::Convert(const char16_t* fromForm, const void* input, const char16_t* toForm,
                                       const char16_t* sensitivity, void** result) {
  const Form from = FormOf(fromForm);
  const Form to = FormOf(toForm);
  // An unsupported pair returns before `result` is looked at, so *result keeps its old value;
  // after this point a failure leaves it null.
  if (!Supported(from, to)) return S_FALSE;
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return MethodFrame([&]() -> HRESULT {
    // Built whole before anything is handed out.
    void* out = nullptr;
    const bool fromMarc = from == Form::kUsmarc || from == Form::kUsmarcBase64;
    // The sensitivity matters only on this way; the other conversions ignore it.
    if (fromMarc && to != Form::kMarcXml) {
      out = ConvertFromMarc(static_cast<const char16_t*>(input), from == Form::kUsmarcBase64, to, sensitivity);
    } else if (fromMarc) {
      const XmlDom::XmlElement marc =
          MarcUtil::ConvertMarcToXml(static_cast<const char16_t*>(input), from == Form::kUsmarcBase64);
      if (marc.IsNull()) return E_FAIL;
      out = HandOutElement(marc);
    } else if (from == Form::kMarcXml) {
      std::u16string text;
      if (!MarcUtil::ConvertXmlToMarc(ElementInput(input), to == Form::kUsmarcBase64, text)) return E_FAIL;
      out = HandOutText(text);
    } else {
      // "dc-qel" to itself is no plain copy: the list is read and a new element is written from
      // it.
      const DublinCoreList list = ReadDublinCoreList(ElementInput(input));
      if (to == Form::kCitation)
        out = HandOutElement(WriteCitationData(MapDublinCoreToCitation(list)));
      else
        out = HandOutList(list, to);
    }
    *result = out;
    return S_OK;
  });
}

}  // namespace MetadataConverter

// An object at namespace scope, so its constructor runs during static initialization and ties the
// class to its CLSID without a call from elsewhere.
const ClassRegistration<MetadataConverter::CQelMetadataConverter> kRegisterQelMetadataConverter(
    CLSID_MetadataConverter_QelMetadataConverter);
