// A small but real resource file: a title of text articles with its book
// index, inside the EFS volume with the metadata document and manifest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/resource_file_writer.h"

namespace vestamar::test {

struct MinimalResourceSpec {
  int articles = 3;
  std::uint32_t titleOptions = 0;  // the title data's option word
  std::string guid = "VM:SAMPLE";
  std::string title = "sample resource";
  std::string titleLanguage = "en";
  std::optional<std::string> sortTitle;
  std::optional<std::string> searchIndexVersion;  // the manifest's "version", none when unset
  bool navigationTypes = false;                   // an empty "navigation-types" element
  bool verseNavigationType = false;               // ... already holding "verse"
};

ResourceFileWriter minimalResource(const MinimalResourceSpec& spec);

}  // namespace vestamar::test
