#include "shell/news/feed_cache.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/property_list.h"

namespace shell {
namespace {
constexpr const char* kCacheDataKey = "CacheData";
constexpr const char* kCacheLastModifiedKey = "CacheLastModified";
// A cache holds at most one download's body, 4 MiB, in base64 and markup.
constexpr std::uintmax_t kLargestCacheFile = 8 * 1024 * 1024;
}  // namespace

std::optional<FeedCache> ParseFeedCache(std::string_view text) {
  platform::PropertyValue root;
  try {
    root = platform::readPropertyList(text);
  } catch (const platform::Error&) {
    return std::nullopt;
  }
  const platform::PropertyDictionary* entries = root.get<platform::PropertyDictionary>();
  if (entries == nullptr) return std::nullopt;
  auto data = entries->find(kCacheDataKey);
  if (data == entries->end() || !data->second.is<platform::PropertyData>()) return std::nullopt;
  FeedCache cache;
  const platform::PropertyData& bytes = *data->second.get<platform::PropertyData>();
  cache.data.assign(bytes.begin(), bytes.end());
  auto date = entries->find(kCacheLastModifiedKey);
  if (date != entries->end())
    if (const platform::PropertyDate* when = date->second.get<platform::PropertyDate>()) cache.lastModified = when->time;
  return cache;
}

std::string FeedCacheText(const FeedCache& cache) {
  platform::PropertyDictionary entries;
  entries.emplace(kCacheDataKey, platform::PropertyData(cache.data.begin(), cache.data.end()));
  if (cache.lastModified) entries.emplace(kCacheLastModifiedKey, platform::PropertyDate{*cache.lastModified});
  return platform::writePropertyList(entries);
}

std::optional<FeedCache> ReadFeedCache(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kLargestCacheFile) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return ParseFeedCache(text);
}

void WriteFeedCache(const std::filesystem::path& file, const FeedCache& cache) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) platform::throwSystemError("Could not make the folder", file.parent_path(), error.value());
  platform::saveFileAtomically(file, FeedCacheText(cache));
}

}  // namespace shell
