// The metadata of a resource, a company or a data type for scripts
// (`VMetadata`): the document's metadata element with the owner and the
// identifier of the document it came from. XML, Owner and ID; an unset owner
// or identifier reads as "".
//
// Made from the bytes of a metadata document (the first "metadata" child of
// the document element), from the bytes and a subtype (the child whose
// "subtype" attribute equals it, compared as text, so any character of a
// name selects only its own element), or from an element alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/script/script_xml.h"

class VMetadata final : public platform::ScriptHostObject {
 public:
  // Unparseable bytes give an object with no element and no owner or ID.
  static std::shared_ptr<VMetadata> fromXmlData(std::string_view bytes);
  // An empty subtype takes the first "metadata" child; a subtype no child
  // carries is logged under "Metadata".
  static std::shared_ptr<VMetadata> fromXmlData(std::string_view bytes, const std::string& subtype);
  // Keeps the element only (logged: no owner nor identifier).
  static std::shared_ptr<VMetadata> fromElement(const XmlDom::XmlElement& element);

  const platform::ScriptClass& scriptClass() const override;

  // The element object, the same at every read; null when there is none.
  const std::shared_ptr<VXmlElement>& metadataElement() const { return metadataElement_; }
  const std::optional<std::string>& owner() const { return owner_; }
  const std::optional<std::string>& guid() const { return guid_; }

 private:
  void readDocument(std::string_view bytes, const std::string* subtype);

  std::shared_ptr<VXmlElement> metadataElement_;
  std::optional<std::string> owner_;
  std::optional<std::string> guid_;
};
