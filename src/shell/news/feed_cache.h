// A feed's cache file: a property-list dictionary of the last good download
// ("CacheData", the bytes unchanged) and its Last-Modified time
// ("CacheLastModified", a date).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct FeedCache {
  std::string data;
  std::optional<std::chrono::sys_seconds> lastModified;
};

// Nothing when the text is not such a dictionary or holds no data.
std::optional<FeedCache> ParseFeedCache(std::string_view text);
std::string FeedCacheText(const FeedCache& cache);

// Nothing when the file is missing or unreadable.
std::optional<FeedCache> ReadFeedCache(const std::filesystem::path& file);
// Creates the folder when missing and saves atomically; throws
// platform::Error, leaving the old file whole.
void WriteFeedCache(const std::filesystem::path& file, const FeedCache& cache);

}  // namespace shell
