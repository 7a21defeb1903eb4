// The three news feeds (`VRSSFeedController`): the product news, the
// company news and the alerts, each at the address of its user default
// ("KardoNewsURL", "VestamarNewsURL", "VestamarAlertsURL", registered empty:
// the program contacts no host until one is set) with its cache file in the
// caches folder's "RSS". It is the home page's shell::NewsFeeds; a feed whose
// download reads as a feed posts "VRSSNewsFeedUpdatedNotification", hands the
// alerts to the Alerts window, and, for the alerts feed, queues each new
// alert as a tip.
//
// Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "shell/news/rss_feed.h"

namespace platform {
class NotificationCenter;
}

namespace shell {

inline constexpr const char* kKardoNewsURLKey = "KardoNewsURL";
inline constexpr const char* kVestamarNewsURLKey = "VestamarNewsURL";
inline constexpr const char* kVestamarAlertsURLKey = "VestamarAlertsURL";
inline constexpr const char* kAutomaticallyDownloadAlertsKey = "AutomaticallyDownloadAlerts";

struct NewsFeedServices {
  platform::Http& http;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  // Where the three cache files live (the caches folder's "RSS").
  std::filesystem::path cacheFolder;
  // The tips panel's queueAlertMessage:, when there is a panel.
  std::function<void(std::vector<TextRun>)> queueAlert{};
  // The Alerts window's alertsParseUpdated:.
  std::function<void(const std::vector<VRSSFeedItem>&)> alertsParseUpdated{};
  std::function<std::chrono::sys_seconds()> now{};
  // The descriptions' sanitiser (the bridge's); without one, plain text.
  HtmlSanitizer sanitize{};
};

class VRSSFeedController final : public NewsFeeds {
 public:
  // The three addresses, empty.
  static void registerDefaults(platform::UserDefaults& defaults);

  explicit VRSSFeedController(NewsFeedServices services);
  ~VRSSFeedController() override;

  // Both news feeds, and the alerts when "AutomaticallyDownloadAlerts" is on.
  void loadRSSFeeds();
  void feedDataUpdated(VRSSFeed& feed);

  // NewsFeeds: 0 the product news, 1 the company news.
  std::string news(int feed) override;
  std::string latestNews(int feed) override;
  void removeLatestNewsItem(const std::string& identifier) override;

  // The alerts feed's new tips.
  std::vector<std::vector<TextRun>> allAlerts();
  // Downloads the alerts again; when no download starts, hands the Alerts
  // window the alerts held.
  void refreshedAlerts();

  VRSSFeed& kardoNewsFeed() { return *feeds_[0]; }
  VRSSFeed& vestamarNewsFeed() { return *feeds_[1]; }
  VRSSFeed& vestamarAlertsFeed() { return *feeds_[2]; }

 private:
  void handAlerts();

  NewsFeedServices services_;
  std::array<std::unique_ptr<VRSSFeed>, 3> feeds_;
};

}  // namespace shell
