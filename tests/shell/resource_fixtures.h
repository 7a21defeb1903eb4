// Small resource files for the catalogue's tests: a metadata document built
// from its parts, written into a resource container.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/resource_file_writer.h"

namespace resource_fixture {

inline constexpr const char* kDriverGuid = "{63C914A0-40B7-11D3-9AF1-0050040AB2D6}";

struct Metadata {
  std::string guid = "TEST:BOOK";
  std::optional<std::string> version = "2008-01-01T00:00:00Z";
  std::string driverGuid = kDriverGuid;
  std::optional<std::string> driverVersion;
  // dc-element name and text, in document order.
  std::vector<std::pair<std::string, std::string>> elements = {{"dc.title", "A Book"}};
  std::vector<std::string> alternateIDs;
  // The attributes of each data-type element, as written.
  std::vector<std::string> dataTypes;
  // Further elements of the metadata, as written.
  std::string extra;

  Metadata& type(std::string value) {
    elements.emplace_back("dc.type:qel-types", std::move(value));
    return *this;
  }

  std::string xml() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource";
    if (!guid.empty()) text += " guid=\"" + guid + "\"";
    if (version) text += " version=\"" + *version + "\"";
    text += ">\n<metadata>\n<driver guid=\"" + driverGuid + "\"";
    if (driverVersion) text += " version=\"" + *driverVersion + "\"";
    text += "/>\n";
    for (const auto& id : alternateIDs) text += "<alternate-id guid=\"" + id + "\"/>\n";
    text += "<dc-metadata>\n";
    for (const auto& [name, value] : elements) text += "<dc-element name=\"" + name + "\">" + value + "</dc-element>\n";
    text += "</dc-metadata>\n<data-types>\n";
    for (const auto& attributes : dataTypes) text += "<data-type " + attributes + "/>\n";
    text += "</data-types>\n" + extra + "</metadata>\n<manifest>\n<file type=\"vsf\" name=\"content.vsf\"/>\n"
            "<file type=\"vix\" name=\"content.vix\"/>\n<search-index name=\"content.idx\"/>\n</manifest>\n"
            "</qel-resource>\n";
    return text;
  }
};

// A resource with an ID, a title and a version, nothing more.
inline Metadata book(std::string id, std::string title, std::string version = "2008-01-01T00:00:00Z") {
  Metadata m;
  m.guid = std::move(id);
  m.version = std::move(version);
  m.elements = {{"dc.title", std::move(title)}};
  return m;
}

inline std::filesystem::path writeResource(const std::filesystem::path& path, const Metadata& metadata) {
  vestamar::test::ResourceFileWriter writer;
  writer.metadataXml(metadata.xml());
  std::filesystem::create_directories(path.parent_path());
  vestamar::test::writeFile(path, writer.build());
  return path;
}

}  // namespace resource_fixture
