// Reads arbitrary bytes as a feed's cache file, writes what it read and reads
// that again: a crash, or a cache that changes on the way, is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "shell/news/feed_cache.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(feed_cache)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::optional<shell::FeedCache> cache =
      shell::ParseFeedCache(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!cache) return 0;
  const std::string written = shell::FeedCacheText(*cache);
  const std::optional<shell::FeedCache> again = shell::ParseFeedCache(written);
  if (!again || again->data != cache->data || again->lastModified != cache->lastModified) __builtin_trap();
  return 0;
}
