/*
 * Turns a MARC record into a citation element. The two entry points differ in where the record
 * comes from, the base64 text of a metadata element or the title itself; both widen it from UTF-8
 * and pass it to CitationDataFromMarc, which converts it and adds the language tag.
 */
#include "layout/resource_document/marc_citation_data.h"

#include <exception>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/metadata_converter.h"
#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_namespaces.h"
#include "layout/resource_document/title_language.h"
#include "layout/title/title.h"

namespace HvrUtil {

namespace {

unicode::ustring FromUtf8(const char* text, std::size_t length) {
  unicode::ustring out;
  out.assign_utf8(text, static_cast<unicode::ustring::size_type>(length));
  return out;
}

}  // namespace

XmlDom::XmlElement CitationDataFromMarc(CTitle* title, const char16_t* marc, bool base64,
                                        IQelMetadataConverter* converter) {
  if (title == nullptr || marc == nullptr || *marc == 0) return {};
  try {
    // Owns a converter made here and must outlive its use below; a converter passed in stays the
    // caller's.
    std::unique_ptr<IUnknown> made;
    if (converter == nullptr) {
      made.reset(CreateObjectByName(GetClassRegistry(), CLSID_MetadataConverter_QelMetadataConverter));
      converter = InterfaceCast<IQelMetadataConverter>(made.get());
      if (converter == nullptr) return {};
    }
    void* out = nullptr;
    const HRESULT hr =
        converter->Convert(base64 ? u"usmarc-base64" : u"usmarc", marc, u"citation-qel", u"long", &out);
    // Whatever a failed conversion handed out is not citation data.
    const std::unique_ptr<XmlDom::XmlElement> result(static_cast<XmlDom::XmlElement*>(out));
    // Only S_OK counts: another success code, such as S_FALSE, also gives null.
    if (hr != S_OK || result == nullptr || result->IsNull()) return {};
    unicode::ustring tag;
    GetTitleLanguageTag(title, tag);
    if (!tag.empty()) {
      // The copy refers to the same node, so the language set through it is on the element
      // returned below.
      XmlDom::XmlElement element = *result;
      XmlDom::SetXmlLangAttribute(element, UnicodeRangeToUTF8(tag.c_str(), tag.c_str() + tag.size()).c_str());
    }
    // The answer is copied out before the holder frees the converter's wrapper object.
    return *result;
  } catch (const std::exception&) {
    return {};
  }
}

XmlDom::XmlElement MetadataCitationData(CTitle* title, const XmlDom::XmlElement& metadata,
                                        IQelMetadataConverter* converter) {
  if (metadata.IsNull()) return {};
  const XmlDom::XmlElement record = metadata.FindChildElement(reinterpret_cast<const XmlDom::XChar*>("marc-record"),
                                                              reinterpret_cast<const XmlDom::XChar*>("scheme"),
                                                              reinterpret_cast<const XmlDom::XChar*>("base64"));
  if (record.IsNull()) return {};
  const XmlDom::XmlString text = record.GetText();
  if (text.IsNull()) return {};
  // The length runs to the terminating zero, since the XML text arrives as a plain character
  // pointer.
  const unicode::ustring marc = FromUtf8(text.chars(), std::char_traits<char>::length(text.chars()));
  return CitationDataFromMarc(title, marc.c_str(), true, converter);
}

XmlDom::XmlElement TitleCitationData(CTitle* title, IQelMetadataConverter* converter) {
  if (title == nullptr || !title->HasMarcRecord()) return {};
  std::string record;
  // A failed read is reported but does not stop the work; if the record is still empty,
  // CitationDataFromMarc answers null.
  if (!title->GetMarcRecord(record)) {
    AssertionInfo info("pTitle->GetMarcRecord(strMarcRecord)", __FILE__, __LINE__);
    ReportAssertion(info);
  }
  const unicode::ustring marc = FromUtf8(record.data(), record.size());
  return CitationDataFromMarc(title, marc.c_str(), false, converter);
}

}  // namespace HvrUtil
