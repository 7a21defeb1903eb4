// The feeds over real downloads from a loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/main_thread.h"
#include "shell/news/feed_cache.h"
#include "shell/news/news_fixture.h"
#include "shell/news/rss_feed.h"
#include "support/loopback_http_server.h"

namespace {

using namespace news_test;
using vestamar::test::LoopbackHttpServer;

class FeedDownload : public NewsFixture {
 protected:
  void SetUp() override {
    NewsFixture::SetUp();
    platform::MainThread::setUp();
  }
  void TearDown() override {
    feed_.reset();
    http_.reset();
    platform::MainThread::shutDown();
    NewsFixture::TearDown();
  }

  shell::VRSSFeed& makeFeed(const std::string& address) {
    feed_ = std::make_unique<shell::VRSSFeed>(shell::FeedServices{*http_, *defaults_, clock_}, address, cacheFile());
    feed_->onUpdated = [this](shell::VRSSFeed&) { ++announcements_; };
    return *feed_;
  }
  std::filesystem::path cacheFile() const { return cacheFolder() / "VestamarNews.qelcache"; }
  std::string cacheText() const {
    std::ifstream in(cacheFile(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Until the download ends, 20 s at most.
  void waitForFeed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    platform::MainThread::waitUntil([&] { return !feed_->loading() || std::chrono::steady_clock::now() > deadline; });
    ASSERT_FALSE(feed_->loading()) << "the download did not end within 20 s";
  }

  std::unique_ptr<platform::CurlHttp> http_ = std::make_unique<platform::CurlHttp>();
  std::unique_ptr<shell::VRSSFeed> feed_;
  int announcements_ = 0;
};

TEST_F(FeedDownload, FetchedCachedAndAnnouncedOnce) {
  LoopbackHttpServer server;
  server.serve("/rdf/", LoopbackHttpServer::ok(FixtureFeed("news.xml"), "Sat, 28 Feb 2026 10:00:00 GMT"));
  shell::VRSSFeed& feed = makeFeed(server.address("/rdf/"));
  EXPECT_TRUE(feed.loadFeed());
  // A second load while the first runs starts nothing.
  EXPECT_FALSE(feed.loadFeed());
  waitForFeed();
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(announcements_, 1);
  EXPECT_EQ(feed.newsItems().size(), 4u);
  const std::optional<shell::FeedCache> cache = shell::ReadFeedCache(cacheFile());
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->data, FixtureFeed("news.xml"));
  EXPECT_EQ(cache->lastModified, std::chrono::sys_days{std::chrono::year{2026} / 2 / 28} + 10h);
  EXPECT_EQ(feed.news().find("Last Refreshed"), std::string::npos);
}

TEST_F(FeedDownload, RefusedConnectionReadsTheCache) {
  shell::WriteFeedCache(cacheFile(), {FixtureFeed("news.xml"), std::chrono::sys_days{std::chrono::year{2026} / 2 / 1}});
  shell::VRSSFeed& feed = makeFeed(LoopbackHttpServer::refusedAddress());
  EXPECT_TRUE(feed.loadFeed());
  waitForFeed();
  EXPECT_EQ(announcements_, 0);
  EXPECT_EQ(feed.newsItems().size(), 4u);
  EXPECT_NE(feed.news().find("Last Refreshed: February 01, 2026 12:00:00 AM UTC"), std::string::npos);
  EXPECT_EQ(feed.news().find("Last Refreshed"), std::string::npos);
}

TEST_F(FeedDownload, EmptyAddressContactsNothing) {
  LoopbackHttpServer server;
  shell::VRSSFeed& feed = makeFeed("");
  EXPECT_TRUE(feed.loadFeed());
  EXPECT_FALSE(feed.loading());
  platform::MainThread::pump();
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_TRUE(feed.news().empty());
}

TEST_F(FeedDownload, BadAnswersLeaveTheCacheAlone) {
  shell::WriteFeedCache(cacheFile(), {FixtureFeed("news.xml"), std::chrono::sys_days{std::chrono::year{2026} / 2 / 1}});
  const std::string before = cacheText();
  LoopbackHttpServer server;
  server.serve("/garbage", LoopbackHttpServer::ok("<html><body>Sign in to the hotel network</body></html>"));
  server.serve("/huge", LoopbackHttpServer::ok("<?xml version=\"1.0\"?><r>" + std::string(5 * 1024 * 1024, ' ') + "</r>"));
  server.serve("/away", LoopbackHttpServer::redirect("http://192.0.2.7/rdf/"));
  for (const char* path : {"/garbage", "/huge", "/away"}) {
    SCOPED_TRACE(path);
    shell::VRSSFeed& feed = makeFeed(server.address(path));
    feed.loadFeed();
    waitForFeed();
    EXPECT_EQ(announcements_, 0);
    EXPECT_EQ(cacheText(), before);
    EXPECT_EQ(feed.newsItems().size(), 4u);  // the cached feed's
  }
}

}  // namespace
