// Feeds arbitrary bytes, read as a metadata document, to the steps that read
// a resource's metadata: the standard field descriptions (run twice; the
// second run must change nothing) and citation data from its base64 MARC
// record through the engine's metadata converter. The metadata element is
// the root's "metadata" child when the root is "qel-resource", else the
// root. The title has no files (no book index, an empty title text).
#include <cstdint>
#include <string>

#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "layout/resource_document/marc_citation_data.h"
#include "layout/resource_document/standard_fields.h"
#include "layout/title/title.h"

namespace {

std::string Serialised(const XmlDom::XmlNode& node) {
  const XmlDom::XmlString xml = node.GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(resource_document_metadata)(const std::uint8_t* data, std::size_t size) {
  if (size > 100000) return 0;
  std::string xml(reinterpret_cast<const char*>(data), size);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
  if (document.IsNull()) return 0;
  XmlDom::XmlElement metadata = document.GetDocumentElement();
  if (metadata.IsNull()) return 0;
  if (metadata.GetTagName() == "qel-resource") metadata = metadata.FindChildElement("metadata");
  if (metadata.IsNull()) return 0;

  CTitle title;
  HvrUtil::AddStandardFieldDescriptions(&title, metadata);
  const std::string once = Serialised(document);
  HvrUtil::AddStandardFieldDescriptions(&title, metadata);
  if (Serialised(document) != once) __builtin_trap();

  const XmlDom::XmlElement citation = HvrUtil::MetadataCitationData(&title, metadata);
  if (!citation.IsNull()) (void)Serialised(citation);
  return 0;
}
