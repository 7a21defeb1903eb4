// What the feeds' items become: the home page's news and latest-news markup,
// the alert tips, and the Alerts window's text. Feed text reaches the markup
// escaped (titles, identifiers, addresses) or through the HTML sanitiser
// (descriptions; plain text when none is given); only http and https links are kept, and they are carried
// as data- attributes that the home page's own script reads, so nothing from
// a feed is ever a script address.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/news/feed_item.h"
#include "shell/util/text_runs.h"

namespace platform {
class UserDefaults;
}

namespace shell {

inline constexpr const char* kNewIconMarkup = "<img src=\"images/newIcon.gif\">";
inline constexpr std::chrono::seconds kNewItemAge{7 * 24 * 3600};
inline constexpr std::chrono::seconds kAlertTipWindow{30 * 24 * 3600};
inline constexpr int kAlertsWindowDays = 30;
inline constexpr const char* kUnrecognizedCategory = "UnrecognizedCategory";
inline constexpr const char* kLastAlertTipDateKey = "LastAlertTipDate";
inline constexpr const char* kDismissedLatestNewsKey = "DismissedLatestNewsItems";

// The pages' HTML sanitiser (the bridge's), handed in from above.
using HtmlSanitizer = std::function<std::string(const std::string& html)>;

// The link when it is an http or https address, else empty.
std::string FeedLink(std::string_view link);

// The items newest first (stable), all of them.
std::vector<const VRSSFeedItem*> NewestFirst(const std::vector<VRSSFeedItem>& items);

// The home page's markup of every item, newest first; "new" pictures for
// items under a week old; the "Last Refreshed" line when `refreshed` is
// given. Empty without items.
std::string NewsMarkup(const std::vector<VRSSFeedItem>& items, std::chrono::sys_seconds now,
                       std::optional<std::chrono::sys_seconds> refreshed, const HtmlSanitizer& sanitize);
// The important items whose identifiers are not dismissed, newest first,
// each with its "Hide This Item" link; empty when none qualifies.
std::string LatestNewsMarkup(const std::vector<VRSSFeedItem>& items, const std::vector<std::string>& dismissed,
                             const HtmlSanitizer& sanitize);

// "Last Refreshed: May 14, 2008 07:22:40 PM UTC" in the local time zone.
std::string LastRefreshedText(std::chrono::sys_seconds when);

// The user-defaults switch of an alert category; kUnrecognizedCategory for
// any category outside the seven.
std::string KeyForCategory(std::string_view category);
// Whether an item shows as an alert: no category, an unrecognised one, or
// one whose switch is on.
bool AlertShown(const VRSSFeedItem& item, const platform::UserDefaults& defaults);

// One alert tip: the title in bold, the description and "More..." to the
// item's address.
std::vector<TextRun> AlertTipRuns(const VRSSFeedItem& item);

// One alert of the Alerts window: its title (a link to its page when it has
// one) and description, then the small line naming it and its date, which
// stands against the right edge and leaves a blank line below.
struct AlertBlock {
  std::vector<TextRun> body;
  TextRun footer;
};

// The Alerts window's alerts: the items of the last 30 whole days, last item
// first. Empty when none is recent.
std::vector<AlertBlock> AlertsWindowBlocks(const std::vector<VRSSFeedItem>& items, std::chrono::sys_seconds now);

// "LastAlertTipDate"'s text ("2008-05-14 19:22:40 +0000") and its reading.
std::string FormatAlertTipDate(std::chrono::sys_seconds when);
std::optional<std::chrono::sys_seconds> ParseAlertTipDate(std::string_view text);

}  // namespace shell
