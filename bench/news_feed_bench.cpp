// A news feed's update on the main thread: parsing a 1 MiB feed of 500 items
// and building the home page's news and latest-news markup from them (goal:
// under 20 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bridge/html_sanitizer.h"
#include "shell/news/feed_item.h"
#include "shell/news/feed_markup.h"

namespace {

std::string LargeFeed() {
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rdf:RDF xmlns:rdf=\"urn:rdf\" xmlns:dc=\"urn:dc\">\n";
  const std::string paragraph =
      "Vestamar brings <b>new</b> resources for study of the Scriptures, with\ttabs and\n\n  runs of blanks. ";
  // Padding aims at the size of the whole feed, 2080 bytes per item so far, so one item's
  // overshoot shortens the next one's padding. The last target is 500 * 2080 = 1,040,000 bytes.
  for (int i = 0; i < 500; ++i) {
    feed += "<item important=\"" + std::string(i % 10 == 0 ? "true" : "false") + "\">\n<title>News item " +
            std::to_string(i) + "</title>\n<link>https://news.example.org/item/" + std::to_string(i) +
            "</link>\n<description><![CDATA[";
    while (feed.size() < static_cast<std::size_t>(i + 1) * 2080) feed += paragraph;
    // Days run from 10 to 27 and hours from 10 to 22, so both have two digits without padding and
    // the day exists in February. Item 17 gets day 27, hour 14.
    feed += "]]></description>\n<dc:identifier>item-" + std::to_string(i) + "</dc:identifier>\n<dc:date>2026-02-" +
            std::to_string(10 + i % 18) + "T" + std::to_string(10 + i % 13) + ":00:00Z</dc:date>\n<category>general</category>\n</item>\n";
  }
  return feed + "</rdf:RDF>\n";
}

void BM_NewsFeedUpdate(benchmark::State& state) {
  const std::string feed = LargeFeed();
  // A fixed time, later than every date in the feed, keeps runs independent of the clock.
  const std::chrono::sys_seconds now{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}};
  for (auto _ : state) {
    // A new vector for each pass, so parsing starts from no items.
    std::vector<shell::VRSSFeedItem> items;
    shell::ParseFeedItems(feed, items);
    std::string news = shell::NewsMarkup(items, now, now, bridge::SanitizeHtml);
    // "item-10" is the identifier of the feed's eleventh item.
    std::string latest = shell::LatestNewsMarkup(items, {"item-10"}, bridge::SanitizeHtml);
    benchmark::DoNotOptimize(news);
    benchmark::DoNotOptimize(latest);
  }
  state.counters["feed_bytes"] = static_cast<double>(feed.size());
}
BENCHMARK(BM_NewsFeedUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
