// Writer of indexed XML packages for tests: a data type file whose main
// entry is the package document (root attributes, "metadata" with
// "indexed-nodes/@max-offset", the manifest), one entry per article and the
// search index "index.dat", with switches for the broken and odd packages
// readers must survive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vestamar::test {

struct PackageArticle {
  std::string name;                // the manifest name and the entry's path (UTF-8)
  std::vector<std::string> nodes;  // the text of each node, in order
  bool nameAttribute = true;       // false: the manifest's "file" has no "name"
  bool stored = true;              // false: listed in the manifest, no entry
  std::optional<std::string> entry = std::nullopt;  // the entry's bytes in place of the nodes' document
};

struct PackageOptions {
  std::string guid = "{5A3D2C1B-0000-4000-8000-00000000A001}";
  std::string name = "Study Notes";
  std::string creator = "Vestamar Tests";
  std::string owner = "Vestamar";
  std::string version = "2024-03-05T10:20:30Z";
  bool metadata = true;                          // false: no "metadata" element
  std::optional<std::string> maxOffset = "1000";  // nullopt: no "max-offset"
  std::optional<std::string> index;               // the bytes of "index.dat"; nullopt: none
  std::optional<std::string> document;            // replaces the package document whole
};

// One article as its entry holds it: "<article>" with one "<p>" per node.
std::string packageArticleXml(const PackageArticle& article);

// The package document for the articles and options.
std::string packageDocument(const std::vector<PackageArticle>& articles, const PackageOptions& options);

std::vector<std::uint8_t> writeIndexedXmlPackage(const std::vector<PackageArticle>& articles,
                                                 const PackageOptions& options);

}  // namespace vestamar::test
