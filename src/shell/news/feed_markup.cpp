/*
 * Turns feed items into the text and markup the rest of the news code shows, and reads and writes
 * the stored date of the last alert tip. The markup builders walk a date-sorted list of pointers,
 * pass each address through one link filter, and join strings in which feed text is either escaped
 * or sanitised. The alert builders produce styled text runs instead of markup, so they use the
 * feed text as it is and filter only the address. Nothing here keeps state: the current time, the
 * dismissed identifiers and the user defaults all come in as arguments.
 */
#include "shell/news/feed_markup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/user_defaults.h"

namespace shell {
namespace {

// Text and attribute values alike.
std::string EscapeMarkupText(std::string_view text) {
  // The reserved size is only a lower bound, since each escaped character grows. Because both
  // quote characters are replaced too, the result can stand inside a quoted attribute without
  // ending it.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// An empty std::function tests false, so a missing sanitiser leads to escaping and never to raw
// feed markup.
std::string DescriptionMarkup(const std::string& description, const HtmlSanitizer& sanitize) {
  return sanitize ? sanitize(description) : EscapeMarkupText(description);
}

// Opens the anchor only; the caller must add the closing tag. The address has to come from
// FeedLink and be non-empty, because this function escapes but does not check the scheme.
std::string LinkOpening(const std::string& link) {
  const std::string escaped = EscapeMarkupText(link);
  return "<a href=\"" + escaped + "\" data-news-link=\"" + escaped + "\">";
}

// `format` in the local time zone, with English month names whatever the
// process's locale.
std::string FormatLocal(std::chrono::sys_seconds when, const char* format) {
  // localtime_r fills the caller's own struct and returns null when the time cannot be
  // represented; the result is then an empty string, so the line or footer built from it loses its
  // date but is still produced.
  const std::time_t seconds = static_cast<std::time_t>(when.time_since_epoch().count());
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  std::ostringstream out;
  // The classic locale must be set before put_time writes, as put_time takes its month names from
  // the stream's locale.
  out.imbue(std::locale::classic());
  out << std::put_time(&local, format);
  return out.str();
}

struct CategorySwitch {
  const char* category;
  const char* key;
};
// Category names as the feed spells them, each with the user default that switches it.
// KeyForCategory scans this table in order, so a new category needs only a new row.
constexpr CategorySwitch kCategorySwitches[] = {
    {"general", "DisplayGeneralNewsAlerts"},
    {"new-product", "DisplayNewProductsAlerts"},
    {"new-resource", "DisplayNewReleasesAlerts"},
    {"beta-product", "DisplayProductBetaAlerts"},
    {"product-update", "DisplayProductUpdatesAlerts"},
    {"tech-news", "DisplayTechnicalNewsAlerts"},
    {"resource-update", "DisplayUpdatedResourcesAlerts"},
};

// The system font is taken as 13 points; the alert text is 2 below.
constexpr double kAlertParagraphSize = 11;
// Set as the space before the description in a tip, which parts it from the title above.
constexpr double kAlertParagraphSpacing = 16;
constexpr double kAlertFooterSize = 9;

}  // namespace

std::string FeedLink(std::string_view link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(link.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return {};
  // No blanks or controls inside an address.
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7f) return {};
  return std::string(link);
}

// The result points into `items`, so it is valid only while that vector lives and is not changed.
// Items with equal dates keep their feed order because the sort is stable.
std::vector<const VRSSFeedItem*> NewestFirst(const std::vector<VRSSFeedItem>& items) {
  std::vector<const VRSSFeedItem*> sorted;
  sorted.reserve(items.size());
  for (const VRSSFeedItem& item : items) sorted.push_back(&item);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const VRSSFeedItem* a, const VRSSFeedItem* b) { return a->newsDate > b->newsDate; });
  return sorted;
}

std::string NewsMarkup(const std::vector<VRSSFeedItem>& items, std::chrono::sys_seconds now,
                       std::optional<std::chrono::sys_seconds> refreshed, const HtmlSanitizer& sanitize) {
  if (items.empty()) return {};
  std::string markup;
  for (const VRSSFeedItem* item : NewestFirst(items)) {
    const std::string link = FeedLink(item->newsLink);
    // The comparison is strict: an item exactly 7 days old is no longer new, one a second younger
    // still is. A date ahead of `now` gives a negative age and counts as new. Undated items are
    // ruled out first, so the placeholder date never enters the subtraction.
    const bool isNew = item->dated() && now - item->newsDate < kNewItemAge;
    markup += "<h1>";
    if (!link.empty()) markup += LinkOpening(link);
    markup += EscapeMarkupText(item->newsTitle) + "&nbsp;" + (isNew ? kNewIconMarkup : "");
    if (!link.empty()) markup += "</a>";
    markup += "</h1>\n";
    markup += DescriptionMarkup(item->newsDescription, sanitize) + "\n";
    if (!link.empty()) markup += "<span class=\"hideText\">" + LinkOpening(link) + "More... </a></span>\n";
    markup += "\n";
  }
  // The text is escaped as well because its time zone name comes from the system and not from this
  // code.
  if (refreshed) markup += "<p>" + EscapeMarkupText(LastRefreshedText(*refreshed)) + "</p>\n";
  return markup;
}

// Filters while building: an item must be flagged important and its identifier must not be in
// `dismissed`, which is searched by exact match. The sort runs over all items first, so what is
// left stays newest first.
std::string LatestNewsMarkup(const std::vector<VRSSFeedItem>& items, const std::vector<std::string>& dismissed,
                             const HtmlSanitizer& sanitize) {
  std::string markup;
  for (const VRSSFeedItem* item : NewestFirst(items)) {
    if (!item->importantFlag) continue;
    if (std::find(dismissed.begin(), dismissed.end(), item->newsID) != dismissed.end()) continue;
    const std::string link = FeedLink(item->newsLink);
    markup += "<h1>";
    markup += link.empty() ? EscapeMarkupText(item->newsTitle)
                           : LinkOpening(link) + EscapeMarkupText(item->newsTitle) + "</a>";
    markup += "</h1>\n";
    markup += DescriptionMarkup(item->newsDescription, sanitize) + "\n";
    // An item without an identifier cannot be told apart to hide it.
    // The element id lets assistive tools (and the GUI tests) find the link.
    if (!item->newsID.empty()) {
      // The same escaped identifier goes into the element id and the data attribute. Once the
      // page's markup is read the escapes are undone, so the attribute holds the original
      // identifier, the form that the search of `dismissed` compares.
      const std::string id = EscapeMarkupText(item->newsID);
      markup += "<span class=\"hideText\"><a href=\"#\" id=\"hideItem-" + id + "\" data-hide-item=\"" + id +
                "\">Hide This Item</a></span>\n";
    }
    markup += "\n";
  }
  return markup;
}

std::string LastRefreshedText(std::chrono::sys_seconds when) {
  return FormatLocal(when, "Last Refreshed: %B %d, %Y %I:%M:%S %p %Z");
}

// The match is exact and case-sensitive: "tech-news" gives its switch, while "Tech-News" gives
// kUnrecognizedCategory.
std::string KeyForCategory(std::string_view category) {
  for (const CategorySwitch& entry : kCategorySwitches)
    if (category == entry.category) return entry.key;
  return kUnrecognizedCategory;
}

// Unknown categories are shown on purpose of the rule that only a known switch can hide an alert.
// A known category whose switch has no value falls back to off and stays hidden.
bool AlertShown(const VRSSFeedItem& item, const platform::UserDefaults& defaults) {
  if (item.newsCategory.empty()) return true;
  const std::string key = KeyForCategory(item.newsCategory);
  return key == kUnrecognizedCategory || defaults.boolValue(key, false);
}

std::vector<TextRun> AlertTipRuns(const VRSSFeedItem& item) {
  std::vector<TextRun> runs;
  TextRun title;
  title.text = item.newsTitle + "\n";
  title.font.bold = true;
  runs.push_back(std::move(title));
  TextRun body;
  // The two trailing blanks keep the "More..." run, which follows on the same line, apart from the
  // description.
  body.text = item.newsDescription + "  ";
  body.font.size = kAlertParagraphSize;
  body.spacingBefore = kAlertParagraphSpacing;
  runs.push_back(std::move(body));
  const std::string link = FeedLink(item.newsLink);
  if (!link.empty()) {
    TextRun more;
    more.text = "More...";
    more.font.size = kAlertParagraphSize;
    more.link = link;
    more.cursor = platform::ui::CursorShape::kPointingHand;
    runs.push_back(std::move(more));
  }
  return runs;
}

// Walks the feed backwards and does not sort, so the order depends on the feed's own order and not
// on the dates.
std::vector<AlertBlock> AlertsWindowBlocks(const std::vector<VRSSFeedItem>& items, std::chrono::sys_seconds now) {
  std::vector<AlertBlock> blocks;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const VRSSFeedItem& item = *it;
    if (!item.dated()) continue;
    // Floors the age to whole days, so an item 30 days and 23 hours old counts as 30 and stays,
    // while one of 31 days is dropped. A future date gives a negative count and also stays.
    const auto wholeDays = std::chrono::floor<std::chrono::days>(now - item.newsDate).count();
    if (wholeDays > kAlertsWindowDays) continue;
    AlertBlock block;
    TextRun title;
    title.text = item.newsTitle;
    title.link = FeedLink(item.newsLink);
    if (!title.link.empty()) title.cursor = platform::ui::CursorShape::kPointingHand;
    block.body.push_back(std::move(title));
    TextRun description;
    description.text = "\n" + item.newsDescription;
    block.body.push_back(std::move(description));
    // The date is in the local time zone, so it can differ by a day from the UTC date in the feed.
    block.footer.text =
        "ALERT: GENERAL NEWS / Vestamar Corporation / " + FormatLocal(item.newsDate, "%B %d, %Y") + "\n";
    block.footer.font.size = kAlertFooterSize;
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// Writes UTC to match the fixed "+0000", whatever the local zone. ParseAlertTipDate must be able
// to read this text back, so the two have to change together.
std::string FormatAlertTipDate(std::chrono::sys_seconds when) {
  const std::time_t seconds = static_cast<std::time_t>(when.time_since_epoch().count());
  std::tm utc{};
  if (gmtime_r(&seconds, &utc) == nullptr) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d +0000", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return buffer;
}

std::optional<std::chrono::sys_seconds> ParseAlertTipDate(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS ±HHMM
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd sdddd";
  // The length is checked before the loop, which indexes `text` by the shape's positions. In the
  // shape, 'd' stands for a digit, 's' for a sign, and other characters for themselves.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char c = text[i];
    const bool fits = kShape[i] == 'd'   ? (c >= '0' && c <= '9')
                      : kShape[i] == 's' ? (c == '+' || c == '-')
                                         : c == kShape[i];
    if (!fits) return std::nullopt;
  }
  // Does no checking of its own: the shape test above has already proved that the positions read
  // here hold digits.
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  using namespace std::chrono;
  const year_month_day ymd{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                           day{static_cast<unsigned>(number(8, 2))}};
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  const int offsetHours = number(21, 2), offsetMinutes = number(23, 2);
  // The shape lets through values such as month 13 or 30 February; ymd.ok() rejects those, and the
  // other tests bound the time and the offset. A leap second written as 60 is refused.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59 || offsetHours > 23 || offsetMinutes > 59)
    return std::nullopt;
  const seconds offset = hours{offsetHours} + minutes{offsetMinutes};
  const sys_seconds local = sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
  // A zone ahead of UTC has the later clock, so its offset is subtracted: "2008-05-14 21:22:40
  // +0200" gives 19:22:40 UTC, and the same time with "-0200" gives 23:22:40.
  return text[20] == '+' ? local - offset : local + offset;
}

}  // namespace shell
