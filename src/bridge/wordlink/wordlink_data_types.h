// `VWordLinkDataTypes`: the WordLink model, one `VWordLinkDataType` per usable
// data type name. Built from the data type manager's data types and the
// non-resource verbs of "DataTypeVerbs.xml"; resources add their verbs
// through addResourceInfo. The map is an immutable snapshot replaced whole at
// each change, so a WordLink run on another thread may read it while the
// main thread adds resources.
//
// "DataTypeVerbs.xml" (root "qel-user-interface") lies at the top of the
// program's data folder. Each element /qel-user-interface/data-type-verb is
// one verb:
//
//   <data-type-verb data-type="bible" name="SearchLibrary" priority="0"
//                   score="50" command="command|name=SearchLibrary">
//     <title>Search My Library</title>
//   </data-type-verb>
//
// All six items must be non-empty (an element missing one is logged and
// skipped); the title is the first child element's text, trimmed unless it
// has xml:space="preserve"; the numbers are read as their leading decimal
// integer. A verb whose data type the manager lacks is dropped. A missing,
// unreadable or broken file is logged and only the manager's data types are
// kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/wordlink/wordlink_data_type.h"
#include "frontend/shell.h"

namespace bridge {

// One element of the verb file: the data type it names (as written) and
// its verb.
struct DataTypeVerbEntry {
  std::string dataType;
  WordLinkVerbRef verb;
};

// The verbs of the file in document order; empty (logged) when the file is
// missing, unreadable or not XML.
std::vector<DataTypeVerbEntry> ReadDataTypeVerbs(const std::filesystem::path& file);

// The leading decimal integer of the text after any blanks, with its sign;
// 0 when there is none; beyond 32 bits it stops at the nearest end.
// "12abc" is 12, "x" is 0.
std::int32_t LeadingInteger(std::string_view text);

class VWordLinkDataTypes {
 public:
  using DataTypeMap = std::map<std::string, WordLinkDataTypeRef>;

  // <program data>/DataTypeVerbs.xml.
  static std::filesystem::path defaultVerbFile();

  // Builds the model from the manager's data types and the verb file.
  explicit VWordLinkDataTypes(WordLinkServices services, const std::filesystem::path& verbFile = defaultVerbFile());
  // A model of these data types, as the archive restores it.
  VWordLinkDataTypes(WordLinkServices services, DataTypeMap dataTypes);

  VWordLinkDataTypes(const VWordLinkDataTypes&) = delete;
  VWordLinkDataTypes& operator=(const VWordLinkDataTypes&) = delete;

  const WordLinkServices& services() const { return services_; }

  // The current snapshot; never null.
  std::shared_ptr<const DataTypeMap> dataTypeMap() const { return dataTypes_.load(); }

  // Adds or upgrades the verbs of the resources for each of their WordLink
  // data types: a resource's verb stays unless the new priority is higher
  // (the duplicate is logged).
  void addResourceInfo(const std::vector<shell::ResourceRef>& resources);

  // The data type filed under the reference's usable data type; null when
  // there is none.
  WordLinkDataTypeRef dataTypeForReference(const std::string& reference) const;
  // Every data type by sort title, without regard to case.
  std::vector<WordLinkDataTypeRef> sortedDataTypes() const;
  // Applies the user's promoted and disabled verbs of the user defaults.
  void loadUserPrefs();

 private:
  WordLinkServices services_;
  // Serialises the changes of the map; a read only copies the snapshot pointer.
  std::mutex editing_;
  wordlink_detail::Snapshot<DataTypeMap> dataTypes_;
};

}  // namespace bridge
