// The saved catalogue "SystemCache.qeldat" in the caches folder: a text file
// of lines, read once when the system cache starts, before the installed
// resources are added. This system reads it and never writes it.
//
// line                  | meaning
// ----------------------|-------------------------------------------------
// 1                     | any text, ignored
// 2                     | file version (number); read only when > 0x01000204
// resources: header     | any text, ignored
//   version, count n    | 0x01000000; then n records of six lines:
//   records             | ID, driver ProgID, flags, reserved, last modified,
//                       | external ID (8-bit: one unit per byte)
// aliases: header       | any text, ignored
//   version, count n    | 0x01000000; then n pairs: alternate ID, resource ID
// volumes: header       | any text, ignored
//   version, count n    | 0x01010000; then n records: ID, type, name, flags
// locations: header     | any text, ignored
//   version, count n    | 0x01000000; then n records: resource ID, volume ID,
//                       | path, version, flags, added time
//
// Number lines are C integers (decimal, "0x" hexadecimal, leading-0 octal, a
// sign) read from the line's start and kept as their low 32 bits; a line
// without one reads 0. Text lines are UTF-8 without their "\n"; a last line
// without one is taken whole.
#pragma once

#include <filesystem>
#include <string_view>

#include "library/systemcache/system_cache_data.h"

namespace SystemCache {

inline constexpr char kSystemCacheFileName[] = "SystemCache.qeldat";
inline constexpr std::uint32_t kOldestRefusedSystemCacheVersion = 0x01000204;
inline constexpr std::uint32_t kSystemCacheFileVersion = 0x01000205;

// Reads the file at path into data. A path that names no regular file or
// device loads nothing, silently; one that cannot be opened loads nothing
// and is logged.
void LoadSystemCacheFile(const std::filesystem::path& path, SystemCacheData& data);

// Reads the file's text into data. An old version is logged and loads
// nothing. A section of another version is passed over (the next section
// starts on the line after its version line); a count larger than the lines
// left ends the reading, keeping the sections already read.
void ReadSystemCacheText(std::string_view text, SystemCacheData& data);

}  // namespace SystemCache
