// The Dublin Core element list and its two written forms: "dc-qel"
//
//   <dc-metadata><dc-element name="dc.subject" scheme="lcsh" file-as="Bible">The Bible</dc-element></dc-metadata>
//
// and "dc-kv", one line per element: name[:scheme]=value[|file-as]\n.
#pragma once

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"

namespace MetadataConverter {

struct DublinCoreElement {
  std::u16string name;    // "dc.title", "dc.creator.personalname" ...
  std::u16string scheme;  // "lcsh", "isbn" ...; may be empty
  std::u16string value;
  std::u16string fileAs;  // the sort form; may be empty
};
using DublinCoreList = std::vector<DublinCoreElement>;

// The "dc-element" children of `element`, whatever it is called. Children
// without a name are left out; values are trimmed as the XML layer trims.
DublinCoreList ReadDublinCoreList(const XmlDom::XmlElement& element);
// The "dc-metadata" root of a new document. Elements with an empty name are
// not written.
XmlDom::XmlElement WriteDcQel(const DublinCoreList& list);
std::u16string WriteDcKv(const DublinCoreList& list);

}  // namespace MetadataConverter
