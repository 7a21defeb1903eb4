// Feeds arbitrary bytes to the metadata converter. The first byte picks the
// input form: 0 the bytes as a "usmarc" text (one unit per byte) and as a
// record read in place, 1 as a "usmarc-base64" text, 2 as XML read as
// "qel-marc-xml", 3 as XML read as "dc-qel"; its bit 2 asks for the full
// conversion instead of the basic one. Every output form of that input is
// asked for, so all 13 pairs are reached, and a converted record goes back
// the other way. The record
// is read from a buffer of exactly the bytes given, so the sanitizer sees any
// read past them; failures are result codes, anything else is a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/metadata_converter.h"
#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "tools/metadata/marc_record.h"

namespace {

constexpr const char16_t* kForms[] = {u"usmarc", u"usmarc-base64", u"qel-marc-xml",
                                      u"dc-qel", u"dc-kv",         u"citation-qel"};

bool IsElementForm(const char16_t* form) {
  const std::u16string_view name(form);
  return name == u"qel-marc-xml" || name == u"dc-qel" || name == u"citation-qel";
}

void Release(const char16_t* form, void* out) {
  if (out == nullptr) return;
  if (IsElementForm(form))
    delete static_cast<XmlDom::XmlElement*>(out);
  else
    delete[] static_cast<char16_t*>(out);
}

void ReadInPlace(const std::vector<std::uint8_t>& bytes) {
  MarcUtil::CMarcRecord record;
  record.Attach(bytes.data(), bytes.size());
  std::vector<MarcUtil::CMarcRecord::SubfieldSpan> subfields;
  for (int index = 0; index < record.FieldCount(); ++index) {
    record.SubfieldCount(index);
    record.Indicator(index, 0);
    record.Subfields(index, subfields);
    if (const auto* entry = record.FieldEntry(index); entry != nullptr && record.FieldReadable(index))
      record.TextAt(static_cast<std::size_t>(entry->start), static_cast<std::size_t>(entry->length));
  }
  for (const std::uint32_t tag : {1u, 8u, 41u, 100u, 245u, 650u}) {
    record.GetFirstSubfield(tag, 'a', 0);
    record.GetSubfieldValues(tag, 'a', 1, u";");
    record.GetAllSubfieldValues(tag, 'a', u";");
  }
}

// Converts `input` from `from` into every form, and each record that came
// out as XML back into the text forms.
void ConvertToEveryForm(IQelMetadataConverter* converter, const char16_t* from, const void* input,
                        const char16_t* sensitivity) {
  for (const char16_t* to : kForms) {
    void* out = nullptr;
    if (converter->Convert(from, input, to, sensitivity, &out) != S_OK) continue;
    if (std::u16string_view(to) == u"qel-marc-xml") {
      for (const char16_t* back : {u"usmarc", u"usmarc-base64"}) {
        void* text = nullptr;
        if (converter->Convert(to, out, back, nullptr, &text) == S_OK) Release(back, text);
      }
    }
    Release(to, out);
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(metadata_converter)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 200000) return 0;
  static IUnknown* const object = CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter);
  auto* converter = InterfaceCast<IQelMetadataConverter>(object);
  if (converter == nullptr) __builtin_trap();
  const std::uint8_t mode = data[0] % 4;
  const char16_t* sensitivity = (data[0] & 4) != 0 ? nullptr : u"basic";
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (mode <= 1) {
    if (mode == 0) ReadInPlace(bytes);
    std::u16string text;
    for (const std::uint8_t byte : bytes) text.push_back(byte);
    ConvertToEveryForm(converter, mode == 0 ? u"usmarc" : u"usmarc-base64", text.c_str(), sensitivity);
    return 0;
  }
  std::string xml(bytes.begin(), bytes.end());
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) return 0;
  const XmlDom::XmlElement root = document.GetDocumentElement();
  ConvertToEveryForm(converter, mode == 2 ? u"qel-marc-xml" : u"dc-qel", &root, sensitivity);
  return 0;
}
