/*
 * Opens a file as three layers, each reading through the one before it, and turns the root
 * attributes of the volume's header blob into a map. Construction opens all the layers; the
 * attribute map stays empty until parseHeader runs, which then uses the "ref" attribute to look up
 * the main entry.
 */
#include "files/dtp/data_file_stack.h"

#include <cstdint>
#include <vector>

#include "core/log/assertion.h"
#include "core/xml/xml_dom.h"

namespace dtp {
namespace {

constexpr unsigned PagesPerBlock = 32;

std::string text(const XmlDom::XmlString& s) { return s.IsNull() ? std::string() : std::string(s.chars()); }

}  // namespace

DataFileStack::DataFileStack(const char* path) : mapped_(nullptr, PagesPerBlock) {
  mapped_.open(path);
  zlib_.open(mapped_);
  volume_.load(zlib_);
}

input::File& DataFileStack::parseHeader() {
  attrs_.clear();
  const std::vector<std::uint8_t>& blob = volume_.headerBlob();
  XmlDom::XmlDocument doc;
  if (!blob.empty() && blob.size() <= static_cast<std::size_t>(INT32_MAX)) {
    // The parse works on a copy, because the volume hands out its blob as const and
    // DisableXhtmlNamespace gets a writable buffer.
    std::vector<char> bytes(blob.begin(), blob.end());
    const int length = static_cast<int>(bytes.size());
    DisableXhtmlNamespace(bytes.data(), length);
    doc = XmlDom::ParseXmlMemory(bytes.data(), length, 1);
  }
  if (!doc.IsNull()) {
    XmlDom::XmlElement root = doc.GetDocumentElement();
    if (!root.IsNull()) {
      XmlDom::XmlNamedNodeMap attributes = root.GetAttributes();
      for (unsigned i = 0; i < attributes.GetLength(); ++i) {
        XmlDom::XmlAttr attribute(attributes.GetItem(i));
        attrs_[text(attribute.GetName())] = text(attribute.GetValue());
      }
    }
  }

  // An empty, oversized or unparsable blob leaves the map empty, so it ends here as a missing
  // "ref".
  auto ref = this->attrs_.find("ref");
  VESTAMAR_ASSERT(ref != this->attrs_.end());
  return efs::findEntry(volume_, ref->second);
}

}  // namespace dtp
