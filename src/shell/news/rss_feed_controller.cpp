/*
 * Owns the three feeds and routes what they produce to the home page, the Alerts window and the
 * tips panel. The constructor builds each feed from a table row and hooks its update callback to
 * this object; a successful download then comes back through that callback, which notifies, hands
 * over the alerts and queues tips. Dismissed identifiers and the last tip date live in the user
 * defaults, which the controller and its feeds share.
 */
#include "shell/news/rss_feed_controller.h"

#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/news/feed_markup.h"

namespace shell {
namespace {

struct FeedPlace {
  const char* addressKey;
  const char* cacheName;
};
// The row order is fixed by the accessors, which take feeds_[0], [1] and [2]: moving a row would
// give a feed another's address and cache. The constructor also reads one row per element of
// feeds_, so the two sizes must agree.
constexpr FeedPlace kFeedPlaces[] = {
    {kKardoNewsURLKey, "KardoNews.qelcache"},
    {kVestamarNewsURLKey, "VestamarNews.qelcache"},
    {kVestamarAlertsURLKey, "VestamarAlerts.qelcache"},
};

}  // namespace

void VRSSFeedController::registerDefaults(platform::UserDefaults& defaults) {
  platform::PropertyDictionary registered;
  for (const FeedPlace& place : kFeedPlaces) registered.emplace(place.addressKey, std::string());
  defaults.registerDefaults(registered);
}

VRSSFeedController::VRSSFeedController(NewsFeedServices services) : services_(std::move(services)) {
  // Must come before the loop, which reads each address through textValue. An address is read only
  // here, so a changed default takes effect with the next controller, not in a running feed.
  registerDefaults(services_.defaults);
  for (std::size_t i = 0; i < feeds_.size(); ++i) {
    const FeedPlace& place = kFeedPlaces[i];
    feeds_[i] = std::make_unique<VRSSFeed>(FeedServices{services_.http, services_.defaults, services_.now, services_.sanitize},
                                           services_.defaults.textValue(place.addressKey),
                                           services_.cacheFolder / place.cacheName);
    // The callback captures this object, which owns the feeds.
    feeds_[i]->onUpdated = [this](VRSSFeed& feed) { feedDataUpdated(feed); };
  }
}

// Members are destroyed in reverse order, so the feeds go first and cancel their transfers while
// services_ still exists.
VRSSFeedController::~VRSSFeedController() = default;

void VRSSFeedController::loadRSSFeeds() {
  kardoNewsFeed().loadFeed();
  vestamarNewsFeed().loadFeed();
  if (services_.defaults.boolValue(kAutomaticallyDownloadAlertsKey, true)) vestamarAlertsFeed().loadFeed();
}

// Any feed's update hands over the alerts held, but only the alerts feed makes tips. The
// queueAlert test has to stand before newAlertTips, because that call moves the stored date on and
// tips with nowhere to go would be lost.
void VRSSFeedController::feedDataUpdated(VRSSFeed& feed) {
  services_.notifications.post({kNewsFeedUpdatedNotification, "VRSSFeedController", {}});
  handAlerts();
  if (&feed != &vestamarAlertsFeed() || !services_.queueAlert) return;
  for (std::vector<TextRun>& tip : feed.newAlertTips()) services_.queueAlert(std::move(tip));
}

void VRSSFeedController::handAlerts() {
  if (services_.alertsParseUpdated) services_.alertsParseUpdated(vestamarAlertsFeed().shownAlerts());
}

// Any index other than 0 or 1, including the alerts feed's position 2, gives an empty string.
std::string VRSSFeedController::news(int feed) {
  if (feed == 0) return kardoNewsFeed().news();
  if (feed == 1) return vestamarNewsFeed().news();
  return {};
}

std::string VRSSFeedController::latestNews(int feed) {
  if (feed == 0) return kardoNewsFeed().recentNews();
  if (feed == 1) return vestamarNewsFeed().recentNews();
  return {};
}

// Adds to the stored list and never shortens it. Dismissing the same identifier twice stores it
// twice, which changes nothing for the lookup. A stored value that is not an array is replaced by
// a new list.
void VRSSFeedController::removeLatestNewsItem(const std::string& identifier) {
  platform::UserDefaults& defaults = services_.defaults;
  platform::PropertyArray dismissed;
  if (std::optional<platform::PropertyValue> value = defaults.value(kDismissedLatestNewsKey))
    if (const platform::PropertyArray* list = value->get<platform::PropertyArray>()) dismissed = *list;
  dismissed.emplace_back(identifier);
  defaults.set(kDismissedLatestNewsKey, std::move(dismissed));
  try {
    // A failed save is only logged; the value has already been set in the defaults object.
    defaults.save();
  } catch (...) {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, "RSSFeed", "Could not save the dismissed news: " + util::DescribeCurrentException());
  }
}

// Shares the stored date with feedDataUpdated: tips returned by one are not given again by the
// other, so the caller must show what it receives.
std::vector<std::vector<TextRun>> VRSSFeedController::allAlerts() { return vestamarAlertsFeed().newAlertTips(); }

void VRSSFeedController::refreshedAlerts() {
  // Without a download to wait for (one already runs, or the feed has no
  // address and read its cache), the alerts held are handed over now.
  if (!vestamarAlertsFeed().loadFeed() || !vestamarAlertsFeed().loading()) handAlerts();
}

}  // namespace shell
