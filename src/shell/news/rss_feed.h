// One news feed (`VRSSFeed`): downloads its address, keeps the last good
// download in its cache file and falls back to that file when the network
// fails, and gives its items as home-page markup and alert tips.
//
// A download's answer replaces the items and the cache only when its bytes
// read as a feed; anything else (a failure, an error status, bytes that are
// not a feed) parses the cache instead and announces nothing. An empty
// address starts no download: the feed lives on its cache.
//
//   VRSSFeed feed({http, defaults, now}, address, Folders::caches() / "RSS" / "VestamarNews.qelcache");
//   feed.onUpdated = [&](VRSSFeed& f) { ... };
//   feed.loadFeed();
//
// Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"
#include "shell/news/feed_item.h"
#include "shell/news/feed_markup.h"
#include "shell/util/text_runs.h"

namespace platform {
class UserDefaults;
}

namespace shell {

struct FeedServices {
  platform::Http& http;
  platform::UserDefaults& defaults;
  // The clock; the system's when empty.
  std::function<std::chrono::sys_seconds()> now{};
  // The descriptions' sanitiser; without one they show as plain text.
  HtmlSanitizer sanitize{};
};

class VRSSFeed {
 public:
  VRSSFeed(FeedServices services, std::string address, std::filesystem::path cacheFile);
  ~VRSSFeed();
  VRSSFeed(const VRSSFeed&) = delete;
  VRSSFeed& operator=(const VRSSFeed&) = delete;

  // Starts a download; false (nothing started) while one runs.
  bool loadFeed();
  bool loading() const { return transfer_ != nullptr; }

  // Appends the bytes' items to newsItems(); true when they read as a feed.
  bool parseXMLData(std::string_view bytes);

  // The home page's markup of all items, with "Last Refreshed" when the
  // news came from the cache (on the first build only); empty without items.
  std::string news();
  // The important items not dismissed; empty when none.
  std::string recentNews() const;
  // The tips of alerts newer than "LastAlertTipDate", which then moves on.
  std::vector<std::vector<TextRun>> newAlertTips();
  // The items that show as alerts under the category switches.
  std::vector<VRSSFeedItem> shownAlerts() const;

  const std::vector<VRSSFeedItem>& newsItems() const { return newsItems_; }
  const std::string& cachedData() const { return cachedData_; }
  const std::filesystem::path& cacheFile() const { return cacheFile_; }
  const std::string& address() const { return address_; }

  // A download's bytes read as a feed (`feedDataUpdated:`).
  std::function<void(VRSSFeed&)> onUpdated;

 private:
  std::chrono::sys_seconds now() const;
  void finished(platform::HttpResponse response);
  void fallBackToCache();
  void readCacheData();

  FeedServices services_;
  std::string address_;
  std::filesystem::path cacheFile_;
  std::shared_ptr<platform::HttpTransfer> transfer_;
  std::string cachedData_;
  std::optional<std::chrono::sys_seconds> lastModifiedDate_;
  std::vector<VRSSFeedItem> newsItems_;
};

}  // namespace shell
