// Reads arbitrary text as the data type definition cache: damaged counts,
// flags and lines must be rejected without crashing or reserving what the
// text cannot fill, and whatever loads must write back to the same tables.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "datatypes/manager/definition_cache.h"
#include "entry_points.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(definition_cache)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The seeds are written at stamp 1000; other stamps reach the stale path.
  auto read = DataTypeManager::ReadDefinitionCache(text, 1000);
  if (read.status != DataTypeManager::CacheReadStatus::kLoaded) return 0;
  const auto again = DataTypeManager::WriteDefinitionCache(read.tables, read.stamp);
  if (!again) return 0;
  const auto reread = DataTypeManager::ReadDefinitionCache(*again, 1000);
  if (reread.status != DataTypeManager::CacheReadStatus::kLoaded ||
      reread.tables.definitions != read.tables.definitions || reread.tables.aliases != read.tables.aliases) {
    std::abort();
  }
  return 0;
}
