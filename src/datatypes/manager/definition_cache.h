// The definition cache: the manager's tables as a text file, so that start-up
// need not read every definition again.
//
//   line(s)           meaning
//   "CMTD"            signature
//   "1"               format version
//   stamp             the category's change stamp the tables were built at
//   N                 definition-table entries, at least kMinimumCachedEntries
//   M                 alias records in all
//   N entries:        name; path; title cache flag (0 or 1); with flag 1:
//                     title, sort title, title languages; alias count A;
//                     A pairs of lines: alias, language
//   K                 implementation-registry records
//   K records:        key; P; P parse/render languages; S; S scan-text languages
//
// Every value is one line ending in "\n"; texts are UTF-8, numbers decimal,
// an empty text an empty line. A line may be of any length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "datatypes/manager/definition_tables.h"

namespace DataTypeManager {

// Fewer entries than this mean a library that was not fully catalogued when
// the cache was written: such a cache is not trusted.
inline constexpr std::int64_t kMinimumCachedEntries = 82;

// The cache text of the tables; nullopt when a value holds a line break,
// which the line format cannot carry.
std::optional<std::string> WriteDefinitionCache(const DefinitionTables& tables, std::int32_t stamp);

enum class CacheReadStatus {
  kLoaded,
  kWrongSignature,  // not "CMTD" or not version 1
  kOutOfDate,       // built before the current stamp
  kTooFewEntries,
  kMalformed,  // counts, flags or lines that do not fit the format
};

struct CacheReadResult {
  CacheReadStatus status = CacheReadStatus::kMalformed;
  std::int32_t stamp = 0;  // set from kOutOfDate on
  DefinitionTables tables;  // filled only when kLoaded
};

// Tables or a cache built at `builtAt` are out of date when the catalogue
// changed after that: its stamp only grows. A stamp of 0 is saved as 1, so a
// cache built at 0 stays current while the catalogue is at 0.
inline bool IsOutOfDate(std::int32_t builtAt, std::int32_t currentStamp) { return builtAt < currentStamp; }

// Reads a whole cache text; kOutOfDate by IsOutOfDate.
CacheReadResult ReadDefinitionCache(std::string_view text, std::int32_t currentStamp);

}  // namespace DataTypeManager
