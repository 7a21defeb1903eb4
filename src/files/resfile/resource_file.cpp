/*
 * Opens a volume file and hands out its metadata entry and the three entries that the manifest
 * names. open() only maps the file and loads the volume. The first entry request goes through
 * contents() to parseMetadata(), which stores the pointers in Contents for later requests.
 */
#include "files/resfile/resource_file.h"

#include <vector>

#include "core/xml/xml_dom.h"
#include "files/efs/volume.h"
#include "files/input/mmap_file.h"
#include "files/xml/parse_xml_file.h"

namespace qel {
namespace {

constexpr unsigned PagesPerBlock = 32;

// Raises MetadataParsingError naming the item's path unless `present`.
void requireItem(bool present, const char* check, const char* path, int line) {
  // Callers pass their own line and the condition's text, so the report points at the failed check
  // and not at this helper.
  if (!present) util::ThrowFailedCheck(ResourceFile::MetadataParsingError(path), check, __FILE__, line);
}

// Only the pointer type changes. This and text() convert no characters, so both rely on XChar
// being one byte wide.
const XmlDom::XChar* xml(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

std::string text(const XmlDom::XmlString& s) {
  return s.IsNull() ? std::string() : std::string(reinterpret_cast<const char*>(s.c_str()));
}

}  // namespace

// The state of one opened file, replaced as a whole by open(). The four pointers borrow entries of
// the volume and stay null until parseMetadata() finds them.
struct ResourceFile::Contents {
  // The mapped file is declared first so that it outlives the volume's
  // entries, which read through it.
  input::MmapFile mapped{nullptr, PagesPerBlock};
  efs::Volume volume;
  input::File* metadata = nullptr;
  input::File* content = nullptr;
  input::File* index = nullptr;
  input::File* searchIndex = nullptr;
};

ResourceFile::ResourceFile(const char* path) {
  if (path) open(path);
}

ResourceFile::~ResourceFile() = default;

void ResourceFile::open(const std::string& path) {
  // The old contents are destroyed here, so entries handed out earlier are gone even when mapping
  // or loading the new file throws.
  file_ = std::make_unique<Contents>();
  file_->mapped.open(path);
  file_->volume.load(file_->mapped);
}

void ResourceFile::close() {
  // Contents is kept, so entry pointers handed out before still point to existing objects.
  if (file_) file_->mapped.close();
}

ResourceFile::Contents& ResourceFile::contents() {
  VESTAMAR_CHECK(file_ != nullptr, util::RuntimeError());
  // The metadata pointer doubles as the mark that parsing has begun.
  if (!file_->metadata) parseMetadata();
  return *file_;
}

input::File* ResourceFile::metadataEntry() { return contents().metadata; }
input::File* ResourceFile::contentEntry() { return contents().content; }
input::File* ResourceFile::indexEntry() { return contents().index; }
input::File* ResourceFile::searchIndexEntry() { return contents().searchIndex; }

void ResourceFile::parseMetadata() {
  Contents& c = *file_;
  // If this entry is missing, the throw comes before c.metadata is set, so the next request
  // searches again. Later failures are not retried.
  input::File& metadata = efs::findEntry(c.volume, "this.metadata.xml");
  c.metadata = &metadata;

  XmlDom::XmlDocument doc = ParseWholeDataDocument(metadata);
  requireItem(!doc.IsNull(), "doc", "qel-resource", __LINE__);

  XmlDom::XmlElement root = doc.GetDocumentElement();
  // The null test comes first so that no tag name is asked of a null element.
  requireItem(!root.IsNull() && root.GetTagName() == xml("qel-resource"),
              "root.GetTagName() == \"qel-resource\"", "qel-resource", __LINE__);

  // A cover is optional, but the first one declared must have a path that leads to an entry.
  XmlDom::XmlNodeList covers = root.SelectNodes(xml("metadata/image[@type='front-cover']"));
  if (covers.GetLength() > 0) {
    XmlDom::XmlString xstr = XmlDom::XmlElement(covers.GetItem(0)).GetAttribute(xml("path"));
    requireItem(!xstr.IsEmpty(), "! xstr.IsEmpty()", "/qel-resource/metadata/image/@path", __LINE__);
    // The result is dropped: the lookup serves only to throw when the cover's entry is missing.
    efs::findEntry(c.volume, text(xstr));
  }

  XmlDom::XmlElement manifest = root.FindChildElement(xml("manifest"));
  requireItem(!manifest.IsNull(), "manifest", "/qel-resource/manifest", __LINE__);

  // The query selects the attribute itself, so a missing file element and a missing name both give
  // a null node.
  XmlDom::XmlNode node = manifest.SelectSingleNode(xml("file[@type = 'vsf']/@name"));
  requireItem(!node.IsNull(), "node", "/qel-resource/manifest/file[@type='vsf']/@name", __LINE__);
  c.content = &efs::findEntry(c.volume, text(node.GetNodeValue()));

  node = manifest.SelectSingleNode(xml("file[@type = 'vix']/@name"));
  // Pointers are stored one by one: failing here leaves the content set, but the index and search
  // index null.
  requireItem(!node.IsNull(), "node", "/qel-resource/manifest/file[@type='vix']/@name", __LINE__);
  c.index = &efs::findEntry(c.volume, text(node.GetNodeValue()));

  XmlDom::XmlElement index = manifest.FindChildElement(xml("search-index"));
  requireItem(!index.IsNull(), "index", "/qel-resource/manifest/search-index", __LINE__);
  XmlDom::XmlString xstr = index.GetAttribute(xml("name"));
  requireItem(!xstr.IsEmpty(), "! xstr.IsEmpty()", "/qel-resource/manifest/search-index/@name", __LINE__);
  c.searchIndex = &efs::findEntry(c.volume, text(xstr));
}

}  // namespace qel
