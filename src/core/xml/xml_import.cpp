#include "core/xml/xml_import.h"

#include <libxml/tree.h>

#include <new>

#include "core/xml/document_record.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

XmlNode ImportNode(const XmlDocument& document, const XmlNode& node, bool deep) {
  static const char kOperation[] = "XmlDom::ImportNode";
  xmlDocPtr target = document.document();
  if (target == nullptr) ThrowDomError(kOperation, kInvalidStateError);
  xmlNodePtr source = detail::Access::Raw(node);
  if (source == nullptr) return {};
  switch (source->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
      break;
    default:
      ThrowDomError(kOperation, kNotSupportedError, static_cast<int>(source->type));
  }
  // The copy takes the target's dictionary and namespaces; the source is
  // only read. Kept in the target's detached notes until it is linked.
  XmlNodeHandle copy(xmlDocCopyNode(source, target, deep ? 1 : 2));
  if (!copy) throw std::bad_alloc();
  Detach(copy.get());
  return detail::Access::Node(copy.release());
}

}  // namespace XmlDom
