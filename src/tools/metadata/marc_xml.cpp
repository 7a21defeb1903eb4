/*
 * Turns a parsed MARC record into an XML tree and builds record bytes from such a tree, with
 * helpers that carry the bytes as 16-bit text, plain or base64. Toward XML, the text becomes
 * bytes, CMarcRecord parses them and RecordToXml walks the directory entries. Toward MARC, each
 * field element is first written to a body of its own; only when all the bodies are known can the
 * directory, the base address and the total length be filled in. Both directions give up on the
 * whole record when a field cannot be carried over, rather than return part of it.
 */
#include "tools/metadata/marc_xml.h"

#include <cstdio>
#include <vector>

#include "core/unicode/utf8.h"
#include "library/preferences/lenient_base64.h"
#include "platform/property_list.h"
#include "tools/metadata/marc8.h"
#include "tools/metadata/xml_text.h"

namespace MarcUtil {
namespace {

// The leader gives the record length five digits and the directory gives a field length four, so
// these are the largest values that WriteDigits can write there.
constexpr std::size_t kMaxRecordLength = 99999;
constexpr std::size_t kMaxFieldLength = 9999;
// The info part takes leader positions 17 to 19, so at least 20 characters are needed for the
// substr calls in RecordToXml.
constexpr std::size_t kMinLeaderText = 20;
constexpr std::u16string_view kComputerFileWithBlank = u" [computer file]";

// Texts of the XML form: control characters become "." (an XML text holds
// none); a 0 unit is dropped.
std::string XmlText(std::u16string_view text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == 0) continue;
    // Tab and line breaks are below 0x20 too, so they also become ".".
    shown.push_back(unit < 0x20 ? u'.' : unit);
  }
  return UnicodeRangeToUTF8(shown);
}

// Only the end is trimmed: a leading or inner blank holds a position in the leader, and removing
// it would move the characters after it.
std::u16string TrimTrailingBlanks(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

XmlDom::XmlElement AppendElement(XmlDom::XmlDocument& document, XmlDom::XmlNode& parent, const char* name) {
  XmlDom::XmlElement element = document.CreateElement(name);
  parent.AppendChild(element);
  return element;
}

void SetText(XmlDom::XmlDocument& document, XmlDom::XmlElement& element, std::u16string_view text) {
  const std::string utf8 = XmlText(text);
  // An empty text adds no text node, so the element stays without children.
  if (!utf8.empty()) element.AppendChild(document.CreateTextNode(reinterpret_cast<const XmlDom::XChar*>(utf8.c_str())));
}

std::u16string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  return MetadataConverter::TextOf(element.GetAttribute(name));
}

// The text as stored: blanks at either end belong to the field.
std::u16string ElementText(const XmlDom::XmlElement& element) {
  return MetadataConverter::TextOf(element.GetRawText());
}

// The MARC-8 bytes of a text that goes inside a field; a structure byte in
// it would cut the record apart.
bool FieldBytes(std::u16string_view text, std::string& out) {
  std::string bytes;
  if (!AppendMarc8Bytes(text, bytes)) return false;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == kSubfieldDelimiter || byte == kFieldTerminator || byte == kRecordTerminator) return false;
  }
  out += bytes;
  return true;
}

// One byte from an attribute of at most one character: an indicator or a
// subfield code. A missing attribute gives `absent`.
bool SingleByte(const XmlDom::XmlElement& element, const char* name, int absent, std::string& out) {
  const std::u16string text = AttributeText(element, name);
  if (text.empty()) {
    if (absent < 0) return false;
    out.push_back(static_cast<char>(absent));
    return true;
  }
  std::string bytes;
  if (!FieldBytes(text, bytes) || bytes.size() != 1) return false;
  out += bytes;
  return true;
}

// "001".."999": three digits.
int ParseTag(const XmlDom::XmlElement& element) {
  const XmlDom::XmlString tag = element.GetAttribute("tag");
  if (tag.IsNull()) return -1;
  const char* text = tag.chars();
  int value = 0;
  for (int i = 0; i < 3; ++i) {
    // A shorter text ends in a zero character, which fails this test, so the loop does not read
    // past the end.
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return text[3] == 0 && value > 0 ? value : -1;
}

struct WrittenField {
  int tag;
  // Its size is the length that the directory states for the field, so the terminator counts
  // toward the limit of 9999.
  std::string body;  // with its terminator
};

bool WriteControlField(const XmlDom::XmlElement& element, std::vector<WrittenField>& fields) {
  const int tag = ParseTag(element);
  if (tag < 1 || tag > 9) return false;
  WrittenField field{tag, {}};
  if (!FieldBytes(ElementText(element), field.body)) return false;
  field.body.push_back(static_cast<char>(kFieldTerminator));
  fields.push_back(std::move(field));
  return true;
}

// Builds the body as two indicators, then a delimiter, a code and a text for each subfield, then
// the terminator. With ind1 "1", no ind2 and one subfield a holding "Title" that is 2 + 1 + 1 + 5
// + 1 = 10 bytes.
bool WriteDataField(const XmlDom::XmlElement& element, std::vector<WrittenField>& fields) {
  const int tag = ParseTag(element);
  if (tag < 10) return false;
  WrittenField field{tag, {}};
  if (!SingleByte(element, "ind1", ' ', field.body) || !SingleByte(element, "ind2", ' ', field.body)) return false;
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Node type 1 is an element. White space, comments and elements of another name between the
    // subfields are passed over, not refused.
    if (child.GetNodeType() != 1 || child.GetNodeName() != "subfield") continue;
    const XmlDom::XmlElement subfield(child);
    field.body.push_back(static_cast<char>(kSubfieldDelimiter));
    if (!SingleByte(subfield, "code", -1, field.body)) return false;
    const auto code = static_cast<std::uint8_t>(field.body.back());
    // RecordToXml accepts the same range of codes, so a code written here can be read back.
    if (code < 0x20 || code > 0x7E) return false;
    if (!FieldBytes(ElementText(subfield), field.body)) return false;
  }
  field.body.push_back(static_cast<char>(kFieldTerminator));
  fields.push_back(std::move(field));
  return true;
}

// Fills the places from the right and pads with zeros: 10 in four places gives "0010". Digits that
// do not fit are dropped silently, so callers must check the limits first, and the places must
// already exist in `bytes`.
void WriteDigits(std::string& bytes, std::size_t at, std::size_t count, std::size_t value) {
  for (std::size_t i = count; i-- > 0; value /= 10) bytes[at + i] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string MarcBytesFromText(const char16_t* text) {
  std::string bytes;
  if (text == nullptr) return bytes;
  const std::u16string_view units(text);
  for (char16_t unit : units) {
    // One unit above 0xFF switches the whole text to UTF-8, including the units already looked at;
    // the two readings are not mixed.
    if (unit > 0xFF) return UnicodeRangeToUTF8(units);
  }
  bytes.reserve(units.size());
  for (char16_t unit : units) bytes.push_back(static_cast<char>(unit));
  return bytes;
}

std::string MarcBytesFromBase64Text(const char16_t* text) {
  if (text == nullptr) return {};
  return Preferences::DecodeBase64Lenient(std::u16string_view(text));
}

std::u16string MarcTextFromBytes(const std::string& bytes, bool base64) {
  std::u16string text;
  if (base64) {
    const std::string encoded = platform::encodeBase64(platform::PropertyData(bytes.begin(), bytes.end()));
    text.assign(encoded.begin(), encoded.end());
  } else {
    text.reserve(bytes.size());
    // The step through uint8_t matters where char is signed: byte 0xE9 would otherwise become unit
    // 0xFFE9, and MarcBytesFromText would no longer take the text as bytes.
    for (char c : bytes) text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(c)));
  }
  return text;
}

XmlDom::XmlElement RecordToXml(const CMarcRecord& record) {
  if (record.FieldCount() == 0) return {};
  const std::u16string leader = record.TextAt(0, kLeaderLength);
  if (leader.size() < kMinLeaderText) return {};
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) throw std::bad_alloc();
  XmlDom::XmlElement marc = AppendElement(document, document, "marc");
  // The record element stays detached while it is filled and joins "marc" only after the last
  // field.
  XmlDom::XmlElement recordElement = document.CreateElement("record");
  const std::u16string type = TrimTrailingBlanks(leader.substr(5, 5));
  const std::u16string info = TrimTrailingBlanks(leader.substr(17, 3));
  if (!type.empty()) recordElement.SetAttribute("type", XmlText(type).c_str());
  if (!info.empty()) recordElement.SetAttribute("info", XmlText(info).c_str());
  std::vector<CMarcRecord::SubfieldSpan> subfields;
  for (int index = 1; index < record.FieldCount(); ++index) {
    // One unreadable field gives up the whole conversion, unlike the Dublin Core mapping, which
    // keeps what it can read.
    if (!record.FieldReadable(index)) return {};
    const CMarcRecord::DirectoryEntry& entry = *record.FieldEntry(index);
    char tag[8];
    std::snprintf(tag, sizeof tag, "%03u", static_cast<unsigned>(entry.tag));
    if (entry.tag <= 9) {
      XmlDom::XmlElement field = AppendElement(document, recordElement, "control-field");
      field.SetAttribute("tag", tag);
      SetText(document, field,
              record.TextAt(static_cast<std::size_t>(entry.start), static_cast<std::size_t>(entry.length)));
      continue;
    }
    if (!record.Subfields(index, subfields)) return {};
    XmlDom::XmlElement field = AppendElement(document, recordElement, "data-field");
    field.SetAttribute("tag", tag);
    const char* const indicatorNames[] = {"ind1", "ind2"};
    for (int which = 0; which < 2; ++which) {
      const std::uint8_t indicator = record.Indicator(index, which);
      // A blank indicator is left out of the XML; WriteDataField puts the blank back when the
      // attribute is missing.
      if (indicator == ' ' || indicator == 0) continue;
      field.SetAttribute(indicatorNames[which], XmlText(std::u16string(1, Marc8CodePoint(indicator))).c_str());
    }
    for (const CMarcRecord::SubfieldSpan& span : subfields) {
      if (span.code < 0x20 || span.code > 0x7E) return {};
      std::u16string text = record.TextAt(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.length));
      if (entry.tag == 245) {
        if (const std::size_t at = text.find(kComputerFileWithBlank); at != std::u16string::npos)
          text.erase(at, kComputerFileWithBlank.size());
      }
      XmlDom::XmlElement subfield = AppendElement(document, field, "subfield");
      subfield.SetAttribute("code", XmlText(std::u16string(1, static_cast<char16_t>(span.code))).c_str());
      SetText(document, subfield, text);
    }
  }
  marc.AppendChild(recordElement);
  return marc;
}

XmlDom::XmlElement ConvertMarcToXml(const char16_t* recordText, bool base64) {
  const std::string bytes = base64 ? MarcBytesFromBase64Text(recordText) : MarcBytesFromText(recordText);
  CMarcRecord record;
  // Bytes that do not parse as a record give a null element.
  if (!record.Attach(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) return {};
  return RecordToXml(record);
}

bool XmlToRecordBytes(const XmlDom::XmlElement& element, std::string& bytes) {
  if (element.IsNull()) return false;
  // The search covers descendants only, so `element` must be an ancestor of the record element,
  // such as "marc".
  const XmlDom::XmlElement record(element.SelectSingleNode("descendant::record"));
  if (record.IsNull() || record.GetTagName() != "record") return false;
  std::string leader(kEmptyRecord.substr(0, kLeaderLength));
  const std::u16string type = AttributeText(record, "type");
  const std::u16string info = AttributeText(record, "info");
  // A leader value too long for its place leaves the empty record as it is.
  if (type.size() > 5 || info.size() > 3) {
    bytes.assign(kEmptyRecord);
    return true;
  }
  std::string typeBytes, infoBytes;
  // Each character must take exactly one byte, since the leader has fixed positions.
  if (!FieldBytes(type, typeBytes) || typeBytes.size() != type.size() || !FieldBytes(info, infoBytes) ||
      infoBytes.size() != info.size())
    return false;
  // As many bytes are replaced as are put in, so the leader keeps its length, and places that a
  // short value does not reach keep what the empty record has there.
  leader.replace(5, typeBytes.size(), typeBytes);
  leader.replace(17, infoBytes.size(), infoBytes);

  std::vector<WrittenField> fields;
  std::size_t dataLength = 0;
  for (XmlDom::XmlNode child = record.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() != 1) continue;
    const XmlDom::XmlElement field(child);
    const XmlDom::XmlString name = field.GetTagName();
    if (name == "control-field") {
      if (!WriteControlField(field, fields)) return false;
    } else if (name == "data-field") {
      if (!WriteDataField(field, fields)) return false;
    } else {
      continue;
    }
    if (fields.back().body.size() > kMaxFieldLength) return false;
    dataLength += fields.back().body.size();
    if (dataLength > kMaxRecordLength) return false;
  }
  // The base address is where the field data begins, after the leader, the directory and its
  // terminator. With the 24-byte leader and 12-byte entries of MARC 21, two fields of 7 and 10
  // bytes give base 24 + 24 + 1 = 49 and length 49 + 17 + 1 = 67.
  const std::size_t base = kLeaderLength + kDirectoryEntryLength * fields.size() + 1;
  const std::size_t length = base + dataLength + 1;
  if (length > kMaxRecordLength) return false;

  std::string out = leader;
  out.reserve(length);
  std::size_t start = 0;
  for (const WrittenField& field : fields) {
    const std::size_t at = out.size();
    out.resize(at + kDirectoryEntryLength);
    WriteDigits(out, at, 3, static_cast<std::size_t>(field.tag));
    WriteDigits(out, at + 3, 4, field.body.size());
    // Starts count from the base address, not from the start of the record: bodies of 7 and 10
    // bytes start at 0 and 7. The bodies must therefore be appended in the same order as their
    // entries.
    WriteDigits(out, at + 7, 5, start);
    start += field.body.size();
  }
  out.push_back(static_cast<char>(kFieldTerminator));
  for (const WrittenField& field : fields) out += field.body;
  out.push_back(static_cast<char>(kRecordTerminator));
  WriteDigits(out, 0, 5, length);
  WriteDigits(out, 12, 5, base);
  // `bytes` is assigned only here and for the empty record above, so a failure leaves the caller's
  // string alone.
  bytes = std::move(out);
  return true;
}

bool ConvertXmlToMarc(const XmlDom::XmlElement& element, bool base64, std::u16string& text) {
  std::string bytes;
  if (!XmlToRecordBytes(element, bytes)) return false;
  text = MarcTextFromBytes(bytes, base64);
  return true;
}

}  // namespace MarcUtil
