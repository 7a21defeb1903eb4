// The data type manager's three tables, filled from the library's data type
// definitions or from the definition cache.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/interfaces/datatypes.h"

namespace DataTypeManager {

// One data type: a definition file's metadata element, keyed by the file's
// data-type name, or by that name, '+' and the element's subtype.
struct DataTypeEntry {
  std::u16string path;  // the data type file that defines it
  // The title cache: titles for exactly one language list.
  std::u16string title;
  std::u16string sortTitle;
  std::u16string titleLanguages;
  bool titleCacheValid = false;
  // The entry's records in the alias table, which lie together.
  std::int32_t firstAlias = 0;
  std::int32_t aliasCount = 0;

  bool operator==(const DataTypeEntry&) const = default;
};

struct AliasRecord {
  std::u16string alias;
  std::u16string language;  // may be empty
  std::u16string dataType;  // the key of its entry

  bool operator==(const AliasRecord&) const = default;
};

// One served language of an implementation, and the implementation once it
// has been asked for (null when it was looked for and is missing).
template <class Interface>
struct LanguageImplementation {
  std::u16string language;
  Interface* implementation = nullptr;
  bool created = false;
};

// The implementations of one definition file, shared by every subtype of it.
struct ImplementationRecord {
  IQelDataTypeCompare* compare = nullptr;
  bool compareCreated = false;
  std::vector<LanguageImplementation<IQelDataTypeParseRender>> parseRender;
  std::vector<LanguageImplementation<IQelDataTypeScanText>> scanText;
};

// Ordered by comparing 16-bit units.
using DefinitionTable = std::map<std::u16string, DataTypeEntry>;
using AliasTable = std::vector<AliasRecord>;
using ImplementationRegistry = std::map<std::u16string, ImplementationRecord>;

struct DefinitionTables {
  DefinitionTable definitions;
  AliasTable aliases;
  ImplementationRegistry implementations;
};

}  // namespace DataTypeManager
