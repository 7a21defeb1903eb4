/*
 * Runs one feed through its life: a request goes out, its answer arrives in a callback, and either
 * the new bytes replace the items and the cache or the cached bytes are parsed again. The cached
 * bytes, the items and the modification date are the shared state, and the markup and alert
 * functions read what the last load left there. Until a load has supplied cached bytes, those that
 * build markup or tips return empty results. Failures to save are logged and do not stop the work.
 */
#include "shell/news/rss_feed.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "platform/user_defaults.h"
#include "shell/news/feed_cache.h"
#include "shell/news/feed_markup.h"

namespace shell {
namespace {

constexpr const char* kFacility = "RSSFeed";

void FeedLog(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

// Swallows every exception so that a failed save cannot keep newAlertTips from returning the tips
// it has gathered.
void SaveDefaults(platform::UserDefaults& defaults) {
  try {
    defaults.save();
  } catch (...) {
    // Kept for this run all the same.
    FeedLog(kLogError, "Could not save the user defaults: " + util::DescribeCurrentException());
  }
}

}  // namespace

VRSSFeed::VRSSFeed(FeedServices services, std::string address, std::filesystem::path cacheFile)
    : services_(std::move(services)), address_(std::move(address)), cacheFile_(std::move(cacheFile)) {}

VRSSFeed::~VRSSFeed() {
  // The download's callback holds a bare `this`, so a running transfer is cancelled before the
  // members go.
  if (transfer_) transfer_->cancel();
}

std::chrono::sys_seconds VRSSFeed::now() const {
  if (services_.now) return services_.now();
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Reads the file only while no bytes are held, so a good download in memory is never replaced by
// an older file. If the file gives nothing, the next loadFeed tries again.
void VRSSFeed::readCacheData() {
  if (!cachedData_.empty()) return;
  if (std::optional<FeedCache> cache = ReadFeedCache(cacheFile_)) cachedData_ = std::move(cache->data);
}

bool VRSSFeed::loadFeed() {
  if (transfer_) return false;
  // Done before the request so that the callback has bytes to fall back on if the download fails.
  readCacheData();
  // This path returns true with no transfer running and without calling onUpdated; a caller that
  // needs to know whether an answer is still to come must ask loading().
  if (address_.empty()) {
    FeedLog(kLogDebug, "No address for the feed cached in " + cacheFile_.filename().string() + "; reading its cache");
    fallBackToCache();
    return true;
  }
  try {
    transfer_ = services_.http.get(address_, [this](platform::HttpResponse response) { finished(std::move(response)); });
  } catch (...) {
    transfer_.reset();
    FeedLog(kLogError, "Failed to create URLConnection for " + address_ + ": " + util::DescribeCurrentException());
  }
  return true;
}

void VRSSFeed::finished(platform::HttpResponse response) {
  // Cleared first, so loading() is already false when onUpdated runs and a handler may start
  // another load.
  transfer_.reset();
  if (!response.succeeded()) {
    // An answer that never completed gives the transport's error text; a complete one with an
    // error status gives, for example, "status 404".
    const std::string why = !response.complete ? response.error : "status " + std::to_string(response.status);
    FeedLog(kLogError, "didFailWithError, failed to create URLConnection -- " + why);
    fallBackToCache();
    return;
  }
  // Parsed into a local list because ParseFeedItems appends; the items held are replaced in one
  // step, and only after the bytes have proved to be a feed.
  std::vector<VRSSFeedItem> items;
  if (!ParseFeedItems(response.body, items)) {
    // The last good feed stays in the cache.
    FeedLog(kLogError, "The answer from " + address_ + " is not a feed; the cache is kept");
    fallBackToCache();
    return;
  }
  newsItems_ = std::move(items);
  cachedData_ = std::move(response.body);
  lastModifiedDate_ = response.lastModified;
  try {
    // Comes after the members are set, so a failed write costs only the file: this run still shows
    // the new items.
    WriteFeedCache(cacheFile_, {cachedData_, response.lastModified});
  } catch (...) {
    FeedLog(kLogError, "Could not save the feed's cache: " + util::DescribeCurrentException());
  }
  if (onUpdated) onUpdated(*this);
}

// Clearing first matters because parseXMLData appends: without it, two failed downloads in a row
// would list every cached item twice. With no cached bytes the feed ends up empty.
void VRSSFeed::fallBackToCache() {
  newsItems_.clear();
  if (!cachedData_.empty()) parseXMLData(cachedData_);
}

bool VRSSFeed::parseXMLData(std::string_view bytes) { return ParseFeedItems(bytes, newsItems_); }

std::string VRSSFeed::news() {
  if (cachedData_.empty() || newsItems_.empty()) return {};
  std::optional<std::chrono::sys_seconds> refreshed;
  if (!lastModifiedDate_) {
    // The news came from the cache: its time shows once.
    const std::optional<FeedCache> cache = ReadFeedCache(cacheFile_);
    // Storing kDistantPast when the cache has no date marks the question as settled. Later calls
    // then find a value, skip the file and show no "Last Refreshed" line.
    lastModifiedDate_ = cache && cache->lastModified ? *cache->lastModified : platform::kDistantPast;
    if (*lastModifiedDate_ != platform::kDistantPast) refreshed = lastModifiedDate_;
  }
  return NewsMarkup(newsItems_, now(), refreshed, services_.sanitize);
}

// The dismissed list is read afresh on each call, so a newly hidden item is gone from the next
// build. A stored value that is not an array counts as no list, and entries that are not strings
// are skipped.
std::string VRSSFeed::recentNews() const {
  if (cachedData_.empty()) return {};
  std::vector<std::string> dismissed;
  if (std::optional<platform::PropertyValue> value = services_.defaults.value(kDismissedLatestNewsKey))
    if (const platform::PropertyArray* list = value->get<platform::PropertyArray>())
      for (const platform::PropertyValue& entry : *list)
        if (const std::string* identifier = entry.get<std::string>()) dismissed.push_back(*identifier);
  return LatestNewsMarkup(newsItems_, dismissed, services_.sanitize);
}

std::vector<VRSSFeedItem> VRSSFeed::shownAlerts() const {
  std::vector<VRSSFeedItem> shown;
  for (const VRSSFeedItem& item : newsItems_)
    if (AlertShown(item, services_.defaults)) shown.push_back(item);
  return shown;
}

std::vector<std::vector<TextRun>> VRSSFeed::newAlertTips() {
  std::vector<std::vector<TextRun>> tips;
  // Leaves before the stored date is touched, so a feed with no data does not start the 30-day
  // window.
  if (cachedData_.empty()) return tips;
  platform::UserDefaults& defaults = services_.defaults;
  std::optional<std::chrono::sys_seconds> threshold = ParseAlertTipDate(defaults.textValue(kLastAlertTipDateKey));
  // Text that ParseAlertTipDate cannot read is treated like a missing date. With a clock at
  // 2008-06-13, the threshold becomes the same time on 2008-05-14.
  if (!threshold) {
    // A first run: the last 30 days, remembered at once.
    threshold = now() - kAlertTipWindow;
    defaults.set(kLastAlertTipDateKey, FormatAlertTipDate(*threshold));
    SaveDefaults(defaults);
  }
  std::optional<std::chrono::sys_seconds> latest;
  for (const VRSSFeedItem& item : newsItems_) {
    // An item dated exactly at the threshold is skipped; otherwise the newest alert, whose date is
    // the one stored, would come back on every call.
    if (!item.dated() || item.newsDate <= *threshold) continue;
    // Moves on before the category test, so hidden alerts count too: with a shown item of 15 May
    // and a hidden one of 16 May, 16 May is stored. Switching that category on later does not
    // bring the old alert up as a tip.
    if (!latest || item.newsDate > *latest) latest = item.newsDate;
    if (AlertShown(item, defaults)) tips.push_back(AlertTipRuns(item));
  }
  if (latest) {
    defaults.set(kLastAlertTipDateKey, FormatAlertTipDate(*latest));
    SaveDefaults(defaults);
  }
  return tips;
}

}  // namespace shell
