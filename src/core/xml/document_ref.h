// A counted hold on a document made by the XML document model: the document
// stays alive while any hold (or node handle) on it does.
#pragma once

struct _xmlDoc;

namespace XmlDom {

// Copies count as holds of their own. There is no move: a moved-from hold
// still holds, so an object keeping raw nodes beside one stays usable. A
// null or foreign document is held without a count.
class DocumentRef {
 public:
  DocumentRef() noexcept = default;
  explicit DocumentRef(_xmlDoc* document) noexcept;
  DocumentRef(const DocumentRef& other) noexcept : DocumentRef(other.document_) {}
  DocumentRef& operator=(const DocumentRef& other) noexcept;
  ~DocumentRef();

  _xmlDoc* get() const noexcept { return document_; }

 private:
  _xmlDoc* document_ = nullptr;
};

}  // namespace XmlDom
