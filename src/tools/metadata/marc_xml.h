// A MARC record and its XML form "qel-marc-xml", both ways, with the text
// forms "usmarc" (one 16-bit unit per record byte) and "usmarc-base64".
//
//   <marc><record type="nam" info="a">
//     <control-field tag="001">ocm123</control-field>
//     <data-field tag="245" ind1="1"><subfield code="a">Title</subfield></data-field>
//   </record></marc>
#pragma once

#include <string>

#include "core/xml/xml_dom.h"
#include "tools/metadata/marc_record.h"

namespace MarcUtil {

// The record bytes of a "usmarc" text: when every unit is at most 0xFF the
// units are the bytes (the form this converter writes); otherwise the text's
// UTF-8. Null gives no bytes.
std::string MarcBytesFromText(const char16_t* text);
// The record bytes of a "usmarc-base64" text.
std::string MarcBytesFromBase64Text(const char16_t* text);
// One unit per byte, or the base64 of the bytes.
std::u16string MarcTextFromBytes(const std::string& bytes, bool base64);

// The XML form of a parsed record: the "marc" element of a new document.
// Null when the record is empty or a field cannot be read.
XmlDom::XmlElement RecordToXml(const CMarcRecord& record);
// The same from a "usmarc" or "usmarc-base64" text.
XmlDom::XmlElement ConvertMarcToXml(const char16_t* recordText, bool base64);

// The record that the first "record" element under `element` describes,
// fields included. False, with `bytes` unchanged, when a tag is bad, a text
// has no MARC-8 form, or the record would pass 99 999 bytes.
bool XmlToRecordBytes(const XmlDom::XmlElement& element, std::string& bytes);
// The same as a "usmarc" or "usmarc-base64" text; false as above.
bool ConvertXmlToMarc(const XmlDom::XmlElement& element, bool base64, std::u16string& text);

}  // namespace MarcUtil
