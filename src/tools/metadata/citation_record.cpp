/*
 * Collects the texts of a citation by field index and turns them into an XML document, pairing
 * each text with its code from one table.
 */
#include "tools/metadata/citation_record.h"

#include <new>

#include "core/unicode/utf8.h"

namespace MetadataConverter {
namespace {

// The order must match CitationField, since the enum value is the index: kYr is 3 and gives "yr".
constexpr std::string_view kCodes[CitationRecord::kFieldCount] = {
    "fo", "au", "ro", "yr", "at", "bt", "de", "ct", "ed", "tr", "pl", "pr", "pg",
    "jr", "vo", "is", "dm", "sr", "lc", "ab", "kw", "ap", "rf", "c1", "c2",
};

constexpr char kCitationDataTemplate[] = "<?xml version='1.0'?><citation-data></citation-data>\n";

bool InRange(int index) { return index >= 0 && index < CitationRecord::kFieldCount; }

}  // namespace

std::string_view CitationRecord::Code(int index) { return InRange(index) ? kCodes[index] : std::string_view(); }

void CitationRecord::Set(int index, std::u16string_view text) {
  if (InRange(index)) fields_[static_cast<std::size_t>(index)] = text;
}

void CitationRecord::Append(int index, std::u16string_view text) {
  if (!InRange(index) || text.empty()) return;
  std::u16string& field = fields_[static_cast<std::size_t>(index)];
  // Appending "Smith" and then "Jones" gives "Smith; Jones", with no separator before the first.
  if (!field.empty()) field += kSeparator;
  field += text;
}

const std::u16string& CitationRecord::Get(int index) const {
  // Static because Get returns a reference, which must stay valid after the call.
  static const std::u16string kEmpty;
  return InRange(index) ? fields_[static_cast<std::size_t>(index)] : kEmpty;
}

XmlDom::XmlElement WriteCitationData(const CitationRecord& record) {
  std::string source = kCitationDataTemplate;
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(source.data(), static_cast<int>(source.size()), 0);
  // The template is fixed and well formed, so a null document is taken to mean that memory ran
  // out.
  if (document.IsNull()) throw std::bad_alloc();
  XmlDom::XmlElement root = document.GetDocumentElement();
  for (int index = 0; index < CitationRecord::kFieldCount; ++index) {
    const std::u16string& text = record.Get(index);
    // Empty texts get no element, so a record with nothing set yields a bare root.
    if (text.empty()) continue;
    XmlDom::XmlElement field = document.CreateElement("field");
    field.SetAttribute("name", std::string(CitationRecord::Code(index)).c_str());
    const std::string utf8 = UnicodeRangeToUTF8(text);
    field.AppendChild(document.CreateTextNode(reinterpret_cast<const XmlDom::XChar*>(utf8.c_str())));
    root.AppendChild(field);
  }
  return root;
}

}  // namespace MetadataConverter
