// One item of a news feed (`VRSSFeedItem`) and the feed format's reading:
// UTF-8 text beginning "<?xml" whose root's "item" children are the items,
// element and attribute names compared without their prefixes.
//
//   std::vector<VRSSFeedItem> items;
//   if (!ParseFeedItems(bytes, items)) log("not a feed");
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace shell {

struct VRSSFeedItem {
  // kDistantPast when the item has no readable date.
  std::chrono::sys_seconds newsDate = platform::kDistantPast;
  std::string newsID;
  std::string newsTitle;
  std::string newsLink;
  std::string newsDescription;
  std::string newsCategory;
  bool importantFlag = false;

  bool dated() const { return newsDate != platform::kDistantPast; }
  // All seven fields on lines of their own, for debugging.
  std::string description() const;
};

// Appends the feed's items to `items` in document order; false (nothing
// appended) when the bytes are not a feed.
bool ParseFeedItems(std::string_view bytes, std::vector<VRSSFeedItem>& items);

// "2008-05-14T19:22:40Z" and nothing else: the trailing Z is required.
std::optional<std::chrono::sys_seconds> ParseFeedDate(std::string_view text);

// Trimmed, tabs and newlines as blanks, runs of blanks as one.
std::string NormaliseDescription(std::string_view text);

}  // namespace shell
