/*
 * Turns a data file into its catalogue attributes. DataFileKindOfName picks the storage form from
 * the name alone, and ReadDataFileAttributes opens the file in that form, parses the document and
 * copies the attributes of its root element.
 */
#include "library/filemanager/data_file_reader.h"

#include <array>

#include "core/time/iso8601.h"
#include "core/xml/xml_dom.h"
#include "files/dtp/data_type_file.h"
#include "files/input/mmap_file.h"
#include "files/xml/parse_xml_file.h"

namespace FileManager {
namespace {

constexpr std::array<std::string_view, 3> kPlainXmlExtensions = {".qelcol", ".qelras", ".qelcbv"};
constexpr std::array<std::string_view, 9> kDataTypeFileExtensions = {
    ".qelcit", ".qelcmp", ".qeldat", ".qelplp", ".qeldtp", ".qeladd", ".qelshl", ".qelper", ".qelrtp"};

// The namespace the XML standard binds to the prefix "xml".
constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

// A null string from the DOM becomes empty text, so a missing attribute and an empty one look the
// same to callers.
std::string TextOf(const XmlDom::XmlString& value) { return value.IsNull() ? std::string() : value.chars(); }

DataFileAttributes AttributesOf(const XmlDom::XmlDocument& document) {
  DataFileAttributes attributes;
  const XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return attributes;
  attributes.category = TextOf(root.GetAttribute("category"));
  attributes.guid = TextOf(root.GetAttribute("guid"));
  const std::string version = TextOf(root.GetAttribute("version"));
  // Empty text is never given to the date parser; the version then keeps its default of 0.
  if (!version.empty()) attributes.version = ParseW3CDateTime(version.c_str());
  attributes.name = TextOf(root.GetAttribute("name"));
  // Looked up by namespace and local name, as "xml:lang" belongs to the XML namespace.
  attributes.language = TextOf(root.GetAttributeNS(XmlDom::XmlString(kXmlNamespace), XmlDom::XmlString("lang")));
  attributes.creator = TextOf(root.GetAttribute("creator"));
  attributes.owner = TextOf(root.GetAttribute("owner"));
  return attributes;
}

}  // namespace

DataFileKind DataFileKindOfName(std::string_view fileName) {
  // The first dot counts, not the last: "Ride.qelcol" gives ".qelcol", but "a.b.qelcol" gives
  // ".b.qelcol", which matches nothing. The comparison is exact, so ".QELCOL" is unknown as well.
  const std::size_t dot = fileName.find('.');
  if (dot == std::string_view::npos) return DataFileKind::kUnknown;
  const std::string_view extension = fileName.substr(dot);
  for (std::string_view known : kPlainXmlExtensions) {
    if (extension == known) return DataFileKind::kPlainXml;
  }
  for (std::string_view known : kDataTypeFileExtensions) {
    if (extension == known) return DataFileKind::kDataTypeFile;
  }
  return DataFileKind::kUnknown;
}

DataFileAttributes ReadDataFileAttributes(const std::string& path, DataFileKind kind) {
  if (kind == DataFileKind::kPlainXml) {
    input::MmapFile file(path.c_str());
    return AttributesOf(ParseWholeDataDocument(file));
  }
  // Every kind other than kPlainXml arrives here, so callers must sort out kUnknown beforehand.
  DataTypeFile file(path.c_str());
  return AttributesOf(ParseWholeDataDocument(file.mainEntry()));
}

}  // namespace FileManager
