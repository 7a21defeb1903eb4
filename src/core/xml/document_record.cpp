#include "core/xml/document_record.h"

#include <new>

#include "core/xml/library_setup.h"

namespace XmlDom {
namespace {

void FreeDocument(DocumentRecord* record) noexcept {
  // Free each detached subtree once, through its topmost ancestor; nodes
  // attached again under the document go with the document itself.
  std::set<xmlNodePtr> roots;
  for (xmlNodePtr node : record->detached) {
    xmlNodePtr top = node;
    while (top->parent != nullptr) top = top->parent;
    if (top != reinterpret_cast<xmlNodePtr>(record->document)) roots.insert(top);
  }
  for (xmlNodePtr root : roots) xmlFreeNode(root);
  if (record->xpathContext != nullptr) xmlXPathFreeContext(record->xpathContext);
  record->document->_private = nullptr;
  xmlFreeDoc(record->document);
  delete record;
}

}  // namespace

bool AttachRecord(xmlDocPtr document) noexcept {
  auto* record = new (std::nothrow) DocumentRecord;
  if (record == nullptr) {
    xmlFreeDoc(document);
    return false;
  }
  record->document = document;
  document->_private = record;
  return true;
}

DocumentRecord* RecordOf(const xmlDoc* document) noexcept {
  return document != nullptr ? static_cast<DocumentRecord*>(document->_private) : nullptr;
}

void Retain(xmlDocPtr document) noexcept {
  if (DocumentRecord* record = RecordOf(document)) ++record->count;
}

void Release(xmlDocPtr document) noexcept {
  DocumentRecord* record = RecordOf(document);
  if (record == nullptr) return;
  if (--record->count == 0) FreeDocument(record);
}

void Detach(xmlNodePtr node) {
  if (DocumentRecord* record = RecordOf(node->doc)) record->detached.insert(node);
}

xmlXPathContextPtr XPathContextOf(xmlDocPtr document) {
  DocumentRecord* record = RecordOf(document);
  if (record == nullptr) return nullptr;
  if (record->xpathContext == nullptr) {
    record->xpathContext = xmlXPathNewContext(document);
    if (record->xpathContext != nullptr) RouteXPathErrors(record->xpathContext);
  }
  return record->xpathContext;
}

}  // namespace XmlDom
