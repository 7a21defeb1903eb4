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
  record->xpathContext.reset();
  record->document->_private = nullptr;
  xmlFreeDoc(record->document);
  delete record;
}

}  // namespace

namespace detail {

XmlDocument Access::Adopt(XmlDocHandle document) noexcept {
  if (!document) return {};
  auto* record = new (std::nothrow) DocumentRecord;
  if (record == nullptr) return {};
  record->document = document.release();
  record->document->_private = record;
  return XmlDocument(record->document);
}

}  // namespace detail

DocumentRef::DocumentRef(xmlDocPtr document) noexcept : document_(document) { Retain(document_); }

DocumentRef& DocumentRef::operator=(const DocumentRef& other) noexcept {
  Retain(other.document_);
  xmlDocPtr old = document_;
  document_ = other.document_;
  Release(old);
  return *this;
}

DocumentRef::~DocumentRef() { Release(document_); }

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
  if (!record->xpathContext) {
    record->xpathContext.reset(xmlXPathNewContext(document));
    if (record->xpathContext) RouteXPathErrors(record->xpathContext.get());
  }
  return record->xpathContext.get();
}

}  // namespace XmlDom
