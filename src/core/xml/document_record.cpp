#include "core/xml/document_record.h"

#include <algorithm>
#include <new>

#include "core/xml/library_setup.h"

namespace XmlDom {
namespace {

// Cuts the notes back to the nodes still outside the tree, each once. Every
// noted node lives until the document goes, so each can still be asked.
void KeepOnlyDetached(DocumentRecord& record) noexcept {
  std::vector<xmlNodePtr>& nodes = record.detached;
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  std::erase_if(nodes, [](xmlNodePtr node) { return node->parent != nullptr; });
}

void FreeDocument(DocumentRecord* record) noexcept {
  // Each node left heads its own subtree: freeing it frees the nodes linked
  // under it, which were dropped from the notes before any is freed.
  KeepOnlyDetached(*record);
  std::vector<xmlNodePtr> heads;
  heads.swap(record->detached);
  for (xmlNodePtr node : heads) xmlFreeNode(node);
  // The notes go before the tree: a large block freed after the tree's many
  // small ones makes glibc sweep all of those at once (a tenth of filling a
  // results document of 25,000 results).
  std::vector<xmlNodePtr>().swap(heads);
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
  DocumentRecord* record = RecordOf(node->doc);
  if (record == nullptr) return;
  if (record->detached.size() >= record->detachedLimit) {
    KeepOnlyDetached(*record);
    record->detachedLimit = std::max<std::size_t>(1024, 2 * record->detached.size());
  }
  record->detached.push_back(node);
}

void NoteEdit(const xmlNode* node) noexcept {
  if (node == nullptr) return;
  const xmlDoc* document = node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE
                               ? reinterpret_cast<const xmlDoc*>(node)
                               : node->doc;
  if (DocumentRecord* record = RecordOf(document)) ++record->edits;
}

std::uint64_t EditCount(const xmlDoc* document) noexcept {
  const DocumentRecord* record = RecordOf(document);
  return record != nullptr ? record->edits : 0;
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
