// The page scripting bridge and WordLink as their neighbours reach them: the
// application object (`VApplication`: named files, script utilities, the
// window lists, parameter sets for pages), WordLink (`VWordLinkHandler`, its
// data types and verbs), the front end's data type manager, morphology and
// citation-format helpers, and the script objects other windows hand to pages
// (resources, metadata, librarian lists, XML documents and elements).
//
// What belongs here is only what the shell, the resource window, the reports
// and the search windows call; the bridge's own working stays in src/bridge/.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_value.h"

namespace bridge {

// What a parse of a reference gives: the data-type reference and how well the
// text matched.
struct DataTypeParseResult {
  std::string referenceString;
  std::int32_t score = 0;
};

// The front end's data type manager (`VDataTypeManager`): windows and the
// command executor parse typed references through it. Main thread.
class DataTypeManager {
 public:
  virtual ~DataTypeManager() = default;

  // The name of the data type that `alias` stands for in `language` ("Bible"
  // in "en" → "bible"); nothing when the alias names none.
  virtual std::optional<std::string> getDataTypeFromAlias(const std::string& alias, const std::string& language) = 0;
  // `input` read as a reference of the data type in `language`.
  virtual DataTypeParseResult parse(const std::string& dataType, const std::string& input,
                                    const std::string& language) = 0;
};

// The bridge's entry point, registered by the program (frontend/registry.h).
// The script objects it makes for other windows answer null until the bridge
// builds them.
class Bridge {
 public:
  virtual ~Bridge() = default;

  using ScriptObject = std::shared_ptr<platform::ScriptHostObject>;

  // A resource for pages to read and navigate (`VResourceImpl`).
  virtual ScriptObject openResource(const std::string& /*resourceID*/) { return nullptr; }
  // A metadata object over a metadata document (`VMetadata`); empty text for
  // an empty object.
  virtual ScriptObject metadata(const std::string& /*metadataXml*/) { return nullptr; }
  // A list of catalogue resources, in the order given (`VLibrarianResources`).
  virtual ScriptObject librarianResources(const std::vector<std::string>& /*resourceIDs*/) { return nullptr; }
  // The catalogue's information object (`VLibrarianInformation`).
  virtual ScriptObject librarianInformation() { return nullptr; }
  // Every file of one resource ID (`VLibrarianLocations`).
  virtual ScriptObject librarianLocations(const std::string& /*resourceID*/) { return nullptr; }
  // An XML document for scripts (`VXmlDocument`) over UTF-8 text.
  virtual ScriptObject xmlDocument(const std::string& /*xml*/) { return nullptr; }
};

}  // namespace bridge
