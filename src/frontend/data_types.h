// The front end's data type manager as the shell and the windows reach it:
// parsing typed references, rendering and comparing them, and finding data
// types by alias. The bridge implements it over the engine's shared data
// type manager (bridge/data_type_bridge.h); every operation answers
// something usable, a failed parse with the input and score 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bridge {

struct ReferenceParse {
  std::string reference;  // the input itself when nothing was read
  std::int32_t score = 0;  // 0 when nothing was read, 100 for a certain reading
};

class DataTypeManager {
 public:
  virtual ~DataTypeManager() = default;

  virtual ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) = 0;
  virtual std::string render(const std::string& reference, const std::string& language,
                             const std::string& style) = 0;
  // The relation bits of `flags` (not 0) that hold between two references.
  virtual std::uint32_t compare(const std::string& left, const std::string& right, std::uint32_t flags) = 0;
  // The name of the data type that `alias` names in `language`; empty when
  // none does.
  virtual std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) = 0;
  // Whether the engine knows a data type of that name.
  virtual bool hasDataType(const std::string& name) = 0;
  // The data type file that defines the name; empty when none does.
  virtual std::string pathToDataType(const std::string& name) = 0;
  // The name per-data-type settings are kept under.
  virtual std::string getUsableDataType(const std::string& name) = 0;
  // The data type's title in the language; empty when the engine knows no
  // data type of that name or it has no title.
  virtual std::string dataTypeTitle(const std::string& /*name*/, const std::string& /*language*/) { return {}; }
};

}  // namespace bridge
