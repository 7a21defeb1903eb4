/*
 * Converts a Dublin Core list between XML and memory and also writes it as plain lines. Reading
 * and both writers drop entries without a name, so a list built by hand is filtered on output just
 * as a parsed one is on input.
 */
#include "tools/metadata/dublin_core_list.h"

#include <new>

#include "core/unicode/utf8.h"
#include "tools/metadata/xml_text.h"

namespace MetadataConverter {
namespace {

constexpr char kDcQelTemplate[] = "<?xml version='1.0'?><dc-metadata></dc-metadata>\n";

}  // namespace

DublinCoreList ReadDublinCoreList(const XmlDom::XmlElement& element) {
  DublinCoreList list;
  if (element.IsNull()) return list;
  for (XmlDom::XmlNode child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Node type 1 is an element in the DOM, so text and comments between the entries are passed
    // over.
    if (child.GetNodeType() != 1 || child.GetNodeName() != "dc-element") continue;
    const XmlDom::XmlElement item(child);
    if (!item.HasAttribute("name")) continue;
    DublinCoreElement entry{TextOf(item.GetAttribute("name")), TextOf(item.GetAttribute("scheme")),
                            TextOf(item.GetText()), TextOf(item.GetAttribute("file-as"))};
    // Catches a name attribute that is present but reads as empty, which the HasAttribute test
    // lets through.
    if (entry.name.empty()) continue;
    list.push_back(std::move(entry));
  }
  return list;
}

XmlDom::XmlElement WriteDcQel(const DublinCoreList& list) {
  std::string source = kDcQelTemplate;
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(source.data(), static_cast<int>(source.size()), 0);
  // The template is constant, so a failed parse is reported as lack of memory.
  if (document.IsNull()) throw std::bad_alloc();
  XmlDom::XmlElement root = document.GetDocumentElement();
  for (const DublinCoreElement& entry : list) {
    if (entry.name.empty()) continue;
    XmlDom::XmlElement item = document.CreateElement("dc-element");
    item.SetAttribute("name", unicode::Utf8(entry.name).c_str());
    if (!entry.scheme.empty()) item.SetAttribute("scheme", unicode::Utf8(entry.scheme).c_str());
    if (!entry.fileAs.empty()) item.SetAttribute("file-as", unicode::Utf8(entry.fileAs).c_str());
    if (!entry.value.empty()) {
      const std::string value = unicode::Utf8(entry.value);
      item.AppendChild(document.CreateTextNode(reinterpret_cast<const XmlDom::XChar*>(value.c_str())));
    }
    root.AppendChild(item);
  }
  return root;
}

std::u16string WriteDcKv(const DublinCoreList& list) {
  std::u16string text;
  for (const DublinCoreElement& entry : list) {
    if (entry.name.empty()) continue;
    // A full entry becomes "dc.subject:lcsh=The Bible|Bible". Without scheme and sort form their
    // marks go too, as in "dc.title=Genesis", while the equals sign is written even before an
    // empty value.
    text += entry.name;
    if (!entry.scheme.empty()) {
      text += u':';
      text += entry.scheme;
    }
    text += u'=';
    text += entry.value;
    if (!entry.fileAs.empty()) {
      text += u'|';
      text += entry.fileAs;
    }
    text += u'\n';
  }
  return text;
}

}  // namespace MetadataConverter
