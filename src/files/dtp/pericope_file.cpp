/*
 * Keeps a container open and finds two entries in it: the main one through the container's header,
 * and the reference index through the main document. Both are looked up together by parseHeader on
 * the first request for either, and the pointers kept here belong to the open container.
 */
#include "files/dtp/pericope_file.h"

#include <string>

#include "core/xml/xml_dom.h"
#include "files/dtp/data_file_stack.h"
#include "files/xml/parse_xml_file.h"

namespace {

const XmlDom::XChar* xml(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

}  // namespace

PericopeFile::PericopeFile(const char* path) {
  if (path) open(path);
}

PericopeFile::~PericopeFile() = default;

void PericopeFile::open(const char* path) {
  // The cached pointers refer to entries of the old stack, so they are dropped with it, before
  // opening the new one can throw.
  file_.reset();
  main_ = nullptr;
  referenceIndex_ = nullptr;
  file_ = std::make_unique<dtp::DataFileStack>(path);
}

dtp::DataFileStack& PericopeFile::stack() {
  VESTAMAR_CHECK(file_ != nullptr, util::RuntimeError());
  return *file_;
}

input::File& PericopeFile::mainEntry() {
  if (!main_) parseHeader();
  return *main_;
}

input::File* PericopeFile::referenceIndexEntry() {
  if (!main_) parseHeader();
  return referenceIndex_;
}

input::File& PericopeFile::findEntry(std::string_view name) { return stack().findEntry(name); }

void PericopeFile::parseHeader() {
  dtp::DataFileStack& file = stack();
  main_ = &file.parseHeader();

  XmlDom::XmlDocument doc = ParseWholeDataDocument(*main_);
  // From here on, each early return leaves the reference index null while the main entry stays
  // usable.
  if (doc.IsNull()) return;
  XmlDom::XmlElement root = doc.GetDocumentElement();
  if (root.IsNull()) return;
  XmlDom::XmlNode node = root.SelectSingleNode(xml("reference-index"));
  if (node.IsNull()) return;
  XmlDom::XmlString path = XmlDom::XmlElement(node).GetAttribute(xml("path"));
  // An element without a "path" is still looked up, under an empty name, rather than treated as
  // having no index.
  referenceIndex_ = &file.findEntry(path.IsNull() ? std::string() : std::string(path.chars()));
}
