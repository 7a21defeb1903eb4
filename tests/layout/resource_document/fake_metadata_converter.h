// A metadata converter with answers chosen by the test: "dc-kv" text, a
// "citation-qel" element tagged "xx", a result code, or a throw. It records
// the forms and sensitivity it was asked for.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/interfaces/metadata_converter.h"
#include "core/xml/xml_dom.h"

namespace resource_document_testing {

class FakeMetadataConverter final : public IQelMetadataConverter {
 public:
  HRESULT QueryInterface(InterfaceId iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IQelMetadataConverter ? static_cast<IQelMetadataConverter*>(this)
                                                                    : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }

  HRESULT Convert(const char16_t* fromForm, const void* input, const char16_t* toForm, const char16_t* sensitivity,
                  void** result) override {
    calls.push_back(std::u16string(fromForm) + u">" + toForm + u"/" + sensitivity);
    inputs.emplace_back(static_cast<const char16_t*>(input));
    if (throws) throw std::bad_alloc();
    if (std::u16string(toForm) == u"dc-kv") {
      auto* text = new char16_t[dcKv.size() + 1];
      std::memcpy(text, dcKv.c_str(), (dcKv.size() + 1) * sizeof(char16_t));
      *result = text;
    } else {
      std::string xml = "<citation-data xml:lang=\"xx\"><title>T</title></citation-data>";
      const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
      *result = new XmlDom::XmlElement(document.GetDocumentElement());
    }
    return answer;
  }

  HRESULT TestConversion(const char16_t*, const char16_t*) override { return S_OK; }

  std::u16string dcKv;
  HRESULT answer = S_OK;  // handed back with the result, whatever it is
  bool throws = false;
  std::vector<std::u16string> calls;  // "from>to/sensitivity"
  std::vector<std::u16string> inputs;
};

}  // namespace resource_document_testing
