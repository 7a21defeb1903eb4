// Reads arbitrary bytes as a news feed and builds the home page's two kinds
// of markup and the Alerts window's text from its items: a crash, or markup
// that holds a script element, is a finding.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/html_sanitizer.h"
#include "entry_points.h"
#include "shell/news/feed_item.h"
#include "shell/news/feed_markup.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(news_feed)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<shell::VRSSFeedItem> items;
  if (!shell::ParseFeedItems(std::string_view(reinterpret_cast<const char*>(data), size), items)) return 0;
  const std::chrono::sys_seconds now{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}};
  std::vector<std::string> dismissed;
  if (!items.empty()) dismissed.push_back(items.front().newsID);
  for (const std::string& markup :
       {shell::NewsMarkup(items, now, now, bridge::SanitizeHtml), shell::LatestNewsMarkup(items, dismissed, bridge::SanitizeHtml)}) {
    std::string lower(markup);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.find("<script") != std::string::npos) __builtin_trap();
  }
  (void)shell::AlertsWindowBlocks(items, now);
  for (const shell::VRSSFeedItem& item : items) (void)shell::AlertTipRuns(item);
  return 0;
}
