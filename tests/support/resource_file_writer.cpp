/*
 * Collects settings for a resource file and turns them into a volume only in build(). The setters
 * just record their choice and return the writer for chaining, so their order does not matter,
 * except that extra entries keep the order in which they were added. Since the default metadata is
 * generated during build(), entry names may be changed up to that call.
 */
#include "support/resource_file_writer.h"

namespace vestamar::test {

ResourceFileWriter& ResourceFileWriter::metadataXml(std::string xml) {
  metadata_ = std::move(xml);
  return *this;
}

ResourceFileWriter& ResourceFileWriter::withoutMetadata() {
  withMetadata_ = false;
  return *this;
}

ResourceFileWriter& ResourceFileWriter::withoutEntries() {
  withEntries_ = false;
  return *this;
}

ResourceFileWriter& ResourceFileWriter::extraEntry(std::string path, std::vector<std::uint8_t> data) {
  extra_.emplace_back(std::move(path), std::move(data));
  return *this;
}

std::string ResourceFileWriter::defaultMetadataXml() const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource>\n";
  if (coverPath) xml += "  <metadata>\n    <image type=\"front-cover\" path=\"" + *coverPath + "\"/>\n  </metadata>\n";
  xml += "  <manifest>\n";
  xml += "    <file type=\"vsf\" name=\"" + contentName + "\"/>\n";
  xml += "    <file type=\"vix\" name=\"" + indexName + "\"/>\n";
  xml += "    <search-index name=\"" + searchIndexName + "\"/>\n";
  xml += "  </manifest>\n</qel-resource>\n";
  return xml;
}

std::vector<std::uint8_t> ResourceFileWriter::build() const {
  EfsWriter volume;
  // Metadata that was set to an empty string still counts as set and is stored empty; the
  // generated document is used only if none was given.
  if (withMetadata_) volume.file("this.metadata.xml", metadata_ ? *metadata_ : defaultMetadataXml());
  if (withEntries_) {
    volume.file(contentName, contentData);
    volume.file(indexName, indexData);
    volume.file(searchIndexName, searchIndexData);
  }
  for (const auto& [path, data] : extra_) volume.file(path, data);
  return volume.build();
}

}  // namespace vestamar::test
