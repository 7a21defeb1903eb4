// Writes the starting corpus of fuzz_news_feed and fuzz_feed_cache: the
// tests' fixture feeds, hostile and damaged feeds, and cache files of them.
#include <filesystem>
#include <iostream>

#include "entry_points.h"
#include "shell/news/feed_cache.h"
#include "support/files.h"

int VESTAMAR_SEED_WRITER_MAIN(make_news_feed_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_news_feed_seeds <corpus folder>\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using vestamar::test::readFileText;
  using vestamar::test::writeFile;
  const fs::path fixtures = VESTAMAR_NEWS_FIXTURES;
  const fs::path feeds = fs::path(argv[1]) / "news_feed";
  const fs::path caches = fs::path(argv[1]) / "feed_cache";
  const std::string news = readFileText(fixtures / "news.xml");
  const std::string alerts = readFileText(fixtures / "alerts.xml");
  writeFile(feeds / "news.xml", news);
  writeFile(feeds / "alerts.xml", alerts);
  writeFile(feeds / "cut_off.xml", news.substr(0, news.size() / 2));
  writeFile(feeds / "hostile.xml",
            "<?xml version=\"1.0\"?><r><item important=\"true\"><title>')&lt;/a&gt;&lt;script&gt;</title>"
            "<link>javascript:alert(1)</link><description>&lt;img src=x onerror=alert(1)&gt;</description>"
            "<identifier>a'\"b</identifier><date>2026-02-28T08:00:00Z</date></item></r>");
  writeFile(caches / "news.qelcache", shell::FeedCacheText({news, std::chrono::sys_seconds{std::chrono::seconds{1210792960}}}));
  writeFile(caches / "undated.qelcache", shell::FeedCacheText({alerts, std::nullopt}));
  writeFile(caches / "bad_date.qelcache",
            "<plist version=\"1.0\"><dict><key>CacheData</key><data>PD94bWw=</data>"
            "<key>CacheLastModified</key><date>2008-05-14T19:22:40</date></dict></plist>");
  return 0;
}
