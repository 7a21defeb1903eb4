// Writer of resource files for tests: an EFS volume holding "this.metadata.xml"
// whose manifest names the content, index and search-index entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/efs_writer.h"

namespace vestamar::test {

class ResourceFileWriter {
 public:
  // Names of the entries the manifest points at, and of the cover picture
  // (none by default).
  std::string contentName = "content.vsf";
  std::string indexName = "content.vix";
  std::string searchIndexName = "content.idx";
  std::optional<std::string> coverPath;

  std::vector<std::uint8_t> contentData = bytesOf("content bytes");
  std::vector<std::uint8_t> indexData = bytesOf("index bytes");
  std::vector<std::uint8_t> searchIndexData = bytesOf("search index bytes");

  // Replaces the generated metadata document.
  ResourceFileWriter& metadataXml(std::string xml);
  // Leaves "this.metadata.xml" out of the volume.
  ResourceFileWriter& withoutMetadata();
  // Leaves out the entries that the manifest names (the metadata stays).
  ResourceFileWriter& withoutEntries();
  // Adds a further entry (for example the cover picture).
  ResourceFileWriter& extraEntry(std::string path, std::vector<std::uint8_t> data);

  // The generated document: root "qel-resource", a "metadata" element with the
  // cover image when one is set, and the manifest.
  std::string defaultMetadataXml() const;
  std::vector<std::uint8_t> build() const;

  static std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

 private:
  std::optional<std::string> metadata_;
  bool withMetadata_ = true;
  bool withEntries_ = true;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> extra_;
};

}  // namespace vestamar::test
