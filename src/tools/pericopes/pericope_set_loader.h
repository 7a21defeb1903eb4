// Reading one pericope set file into a table record: its document (name,
// guid, data type, where the compiled data and the reference index are),
// the compiled tables and the whole reference tree, each checked against
// the others.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/util/runtime_error.h"
#include "tools/pericopes/pericope_queries.h"

class IUnknown;

namespace LibraryTools {

// The set guids that are never loaded, one a line as the documents write
// them (braces and inner blanks included); blank lines and lines starting
// with "#" are passed over. A missing file is an empty list.
std::vector<unicode::ustring> ReadExcludedSetGuids(const std::filesystem::path& file);
// The shipped list.
std::filesystem::path ExcludedSetGuidsFile();

// A set file whose parts do not fit together (no reference index, a broken
// tree, compiled tables outside their data, a key naming no pericope): the
// set is left out and the others load.
class PericopeSetFormatError : public util::RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

struct LoadedPericopeSet {
  unicode::ustring name;
  PericopeSetRecord record;
};

// Reads the set at `path` (UTF-8) with the compare of its data type from
// `dataTypes` (the data type manager; its own compare for an empty name).
// Nothing for an excluded guid or a set without compiled data (logged).
// Throws PericopeSetFormatError for parts that do not fit together, and what
// the layers throw for a file that cannot be opened or read and for a data
// type without a compare.
std::optional<LoadedPericopeSet> LoadPericopeSet(const std::string& path, IUnknown& dataTypes,
                                                 const std::vector<unicode::ustring>& excludedGuids);

}  // namespace LibraryTools
