/*
 * Builds the metadata object scripts read, from XML bytes or from an element. Both fromXmlData
 * overloads go through readDocument, which parses the bytes, picks a metadata child of the root
 * and copies two attributes of the root. The script properties have getters only and read what the
 * factory stored.
 */
#include "core/script/script_metadata.h"

#include <climits>

#include "core/log/log.h"

namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;

constexpr const char* kFacility = "Metadata";

const VMetadata& Self(ScriptHostObject& self) { return static_cast<const VMetadata&>(self); }

// Scripts cannot tell an unset value from an empty one, since both read as ""; C++ callers can,
// through the optional.
ScriptValue TextOrEmpty(const std::optional<std::string>& text) { return ScriptValue::string(text.value_or("")); }

// Keeps a missing attribute apart from an empty one: without an attribute node the result is
// nullopt, while a node whose value has a null c_str gives "", because building a std::string from
// a null pointer is undefined.
std::optional<std::string> Attribute(const XmlDom::XmlElement& element, const char* name) {
  const auto* key = reinterpret_cast<const XmlDom::XChar*>(name);
  if (element.GetAttributeNode(key).IsNull()) return std::nullopt;
  const XmlDom::XmlString value = element.GetAttribute(key);
  if (value.c_str() == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(value.c_str()));
}

const platform::ScriptProperty kProperties[] = {
    {"XML",
     [](ScriptHostObject& self) {
       const auto& element = Self(self).metadataElement();
       return element ? ScriptValue::hostObject(element) : ScriptValue::null();
     }},
    {"Owner", [](ScriptHostObject& self) { return TextOrEmpty(Self(self).owner()); }},
    {"ID", [](ScriptHostObject& self) { return TextOrEmpty(Self(self).guid()); }},
};
const platform::ScriptClass kClass{"VMetadata", {}, kProperties};

}  // namespace

std::shared_ptr<VMetadata> VMetadata::fromXmlData(std::string_view bytes) {
  auto metadata = std::make_shared<VMetadata>();
  // A null subtype takes the first metadata child and also keeps a missing one out of the log. An
  // empty subtype selects the same child but logs an error when there is none.
  metadata->readDocument(bytes, nullptr);
  return metadata;
}

std::shared_ptr<VMetadata> VMetadata::fromXmlData(std::string_view bytes, const std::string& subtype) {
  auto metadata = std::make_shared<VMetadata>();
  metadata->readDocument(bytes, &subtype);
  return metadata;
}

std::shared_ptr<VMetadata> VMetadata::fromElement(const XmlDom::XmlElement& element) {
  auto metadata = std::make_shared<VMetadata>();
  // A null element is not wrapped, so the XML property reads as null instead of as an object over
  // nothing.
  if (!element.IsNull()) metadata->metadataElement_ = std::make_shared<VXmlElement>(element);
  if (LogLevelEnabled(kLogWarning)) LogMessage(kLogWarning, kFacility, "VMetadata initializer is not storing owner nor guid");
  return metadata;
}

const platform::ScriptClass& VMetadata::scriptClass() const { return kClass; }

// Expects a freshly made object: each early return leaves the fields as they were, which for a new
// object means no element, owner or guid.
void VMetadata::readDocument(std::string_view bytes, const std::string* subtype) {
  // ParseXmlBytes is given the length as an int, so a larger size would not survive the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return;
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(bytes.data(), static_cast<int>(bytes.size()));
  if (document.IsNull()) return;
  const XmlDom::XmlElement root = document.GetDocumentElement();
  if (root.IsNull()) return;
  const auto* name = reinterpret_cast<const XmlDom::XChar*>("metadata");
  XmlDom::XmlElement element;
  if (subtype != nullptr && !subtype->empty()) {
    // Compared as text, never spliced into an expression: a quote in a name
    // cannot change what is selected. No attribute holds a NUL, so a name
    // with one selects nothing (rather than what precedes the NUL).
    if (subtype->find('\0') == std::string::npos)
      element = root.FindChildElement(name, reinterpret_cast<const XmlDom::XChar*>("subtype"),
                                    reinterpret_cast<const XmlDom::XChar*>(subtype->c_str()));
  } else {
    element = root.FindChildElement(name);
  }
  if (element.IsNull()) {
    // The element is also null for a subtype containing a NUL, and the logged name then ends at
    // that NUL.
    if (subtype != nullptr && LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, kFacility, "Could not find metadata element for subtype: %s", subtype->c_str());
    }
  } else {
    metadataElement_ = std::make_shared<VXmlElement>(element);
  }
  // Both attributes come from the root, not from the chosen child, so they are filled in even when
  // no metadata element was found.
  owner_ = Attribute(root, "owner");
  guid_ = Attribute(root, "guid");
}
