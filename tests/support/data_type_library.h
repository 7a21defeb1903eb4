// Data type definitions for tests: a builder of definition documents over the
// data type file writer, and a whole library of them catalogued in a fake
// file manager.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/data_type_file_writer.h"
#include "support/fake_file_manager.h"

namespace vestamar::test {

struct DefinitionTitle {
  std::string text;
  std::string language;  // xml:lang, none when empty
  std::string type;      // none when empty
  std::string sortAs;    // none when empty
};

struct DefinitionMetadata {
  std::string subtype;  // none when empty
  const char* path = nullptr;  // the path attribute, none when null
  std::vector<std::pair<std::string, std::string>> aliases;  // text, language
  std::vector<DefinitionTitle> titles;
  // A display-options child with this unify-subtypes value; none when null.
  const char* unifySubtypes = nullptr;
  // Further children of the element, as XML text, after the others.
  std::string children = {};
};

struct DataTypeDefinition {
  std::string root = "qel-data-type";
  std::vector<std::pair<std::string, std::string>> rootAttributes;  // guid, version, creator, owner
  std::vector<DefinitionMetadata> metadata;
  std::vector<std::pair<std::string, std::string>> rootAliases;  // alias children of the root
  std::vector<std::string> parseRenderLanguages;  // one parse-render-impl each
  int scanTextElements = 0;
  // The progid of the parse-render and scan-text elements; empty: the
  // elements have no progid attribute.
  std::string progId = "Test.ParseRender";
  // The scan-text elements' progid when it differs from `progId`.
  std::optional<std::string> scanTextProgId;
  // The compare-impl element's progid: none, no element; empty, an element
  // without progid.
  std::optional<std::string> compareProgId;
  // Children of the compare and parse-render elements (the settings their
  // implementation reads), as XML text.
  std::string implementationChildren;
  // The syntax element's type ("numeric-hierarchy", "exact", ...); none:
  // no syntax element.
  std::optional<std::string> syntax;
  // Further children of the root (index options, the compare switches), as
  // XML text, after the others.
  std::string rootChildren;

  std::string xml() const;
};

// Writes the definition as the main entry "main.xml" of a data type file,
// with further entries beside it.
void writeDefinitionFile(const std::filesystem::path& path, const DataTypeDefinition& definition,
                         const std::vector<DataFileEntry>& otherEntries = {});

// Writes the definition to `folder`/<name>.dtp and catalogues it under
// "DataTypes" as `name` (ASCII).
void addDefinition(const std::filesystem::path& folder, FakeFileManager& files, const std::u16string& name,
                   const DataTypeDefinition& definition);

// A library in `folder`, catalogued under "DataTypes" in `files`:
//   "strongs"    subtypes h and g (aliases by language, titles, sort-as);
//   "vp"         one metadata element, no parse-render-impl;
//   "wrongroot"  a document whose root is not qel-data-type;
//   "nometadata" a definition without metadata;
//   "redirect"   subtype x whose metadata lives in the entry "extra.xml";
//   "cycle"      subtypes whose path leads back: "self" (empty path) and
//                "loop" (main -> a.xml -> main);
//   fillers "filler000" ... with one titled metadata element each.
// It gives fillerCount + 6 definition-table entries.
struct DataTypeLibrary {
  static constexpr int kEntriesBesideFillers = 6;
  std::filesystem::path folder;
};
DataTypeLibrary writeDataTypeLibrary(const std::filesystem::path& folder, FakeFileManager& files, int fillerCount);

}  // namespace vestamar::test
