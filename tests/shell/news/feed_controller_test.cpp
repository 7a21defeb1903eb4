/*
 * Checks how the news and alert feeds are loaded, cached, announced and shown. A controller sends
 * its requests to a fake HTTP object in a fixed order, Kardo news, Vestamar news, alerts, and a
 * test answers or fails them by index. Cache folder, defaults and clock come from the fixture and
 * are shared by the controllers of one test, so a second controller plays a restarted program.
 * Alerts leave the controller as tips and as a list, and the last two tests give such lists to the
 * alerts window and read its controls.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "platform/fake_http.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "shell/news/alerts_window.h"
#include "shell/news/feed_cache.h"
#include "shell/news/feed_markup.h"
#include "shell/news/news_fixture.h"
#include "shell/news/rss_feed_controller.h"

namespace {

using namespace news_test;
using platform::FakeHttp;
using platform::HttpResponse;
using platform::ui::FakeControl;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;

HttpResponse Answer(const std::string& body, std::chrono::sys_seconds lastModified = platform::kDistantPast) {
  HttpResponse response;
  // A complete answer with status 200. A test that wants a failure changes a field afterwards, as
  // the 404 below does.
  response.complete = true;
  response.status = 200;
  response.body = body;
  response.lastModified = lastModified;
  return response;
}

std::string Text(const std::vector<shell::TextRun>& runs) {
  std::string text;
  // Joins the runs and drops their links and styles, so a tip can be compared as plain text.
  for (const shell::TextRun& run : runs) text += run.text;
  return text;
}

class FeedController : public NewsFixture {
 protected:
  void SetUp() override {
    // Runs before the lines below use the fixture's defaults and notification center.
    NewsFixture::SetUp();
    for (const char* key : {"KardoNewsURL", "VestamarNewsURL", "VestamarAlertsURL"})
      defaults_->set(key, "https://" + std::string(key) + ".example.org/rdf/");
    token_ = center_.addObserver(shell::kNewsFeedUpdatedNotification, std::nullopt,
                                 platform::NotificationDelivery::PostingThread,
                                 [this](const platform::Notification&) { ++announcements_; });
  }

  std::unique_ptr<shell::VRSSFeedController> makeController() {
    // Tips are added up over the controllers of a test, while handed_ is replaced by the latest
    // list. Both lambdas write to the fixture, which therefore has to outlive the controller.
    return std::make_unique<shell::VRSSFeedController>(shell::NewsFeedServices{
        http_, *defaults_, center_, cacheFolder(), [this](std::vector<shell::TextRun> tip) { tips_.push_back(Text(tip)); },
        [this](const std::vector<shell::VRSSFeedItem>& alerts) { handed_ = alerts; }, clock_});
  }

  FakeHttp http_;
  platform::NotificationToken token_;
  int announcements_ = 0;
  std::vector<std::string> tips_;
  std::vector<shell::VRSSFeedItem> handed_;
};

TEST_F(FeedController, LoadsEachFeedAtItsAddress) {
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  ASSERT_EQ(http_.requests().size(), 3u);
  EXPECT_EQ(http_.requests()[0]->address, "https://KardoNewsURL.example.org/rdf/");
  EXPECT_EQ(http_.requests()[2]->address, "https://VestamarAlertsURL.example.org/rdf/");
  // A second load while the first runs starts nothing.
  EXPECT_FALSE(feeds->kardoNewsFeed().loadFeed());
  EXPECT_EQ(http_.requests().size(), 3u);

  // With alerts switched off a new controller asks for the two news feeds only, which takes the
  // count from 3 to 5.
  defaults_->set("AutomaticallyDownloadAlerts", false);
  auto quiet = makeController();
  quiet->loadRSSFeeds();
  EXPECT_EQ(http_.requests().size(), 5u);
}

TEST_F(FeedController, EmptyAddressesContactNothingAndLiveOnTheCache) {
  // Only the second feed gets a cache, so news(0) has to stay empty while news(1) shows the saved
  // item. Reading a cache is no update and must not be announced.
  shell::WriteFeedCache(cacheFolder() / "VestamarNews.qelcache", {FixtureFeed("news.xml"), std::nullopt});
  for (const char* key : {"KardoNewsURL", "VestamarNewsURL", "VestamarAlertsURL"}) defaults_->remove(key);
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  EXPECT_TRUE(http_.requests().empty());
  EXPECT_TRUE(feeds->news(0).empty());
  EXPECT_NE(feeds->news(1).find("Fresh release"), std::string::npos);
  EXPECT_EQ(announcements_, 0);
}

TEST_F(FeedController, AFeedAnswerIsCachedAndAnnouncedOnce) {
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  using namespace std::chrono;
  const sys_seconds modified = sys_days{2026y / February / 28} + 10h;
  // Index 1 is the request of the Vestamar news. The answer is handled within this call, so the
  // checks below need not wait.
  http_.answer(1, Answer(FixtureFeed("news.xml"), modified));
  EXPECT_EQ(announcements_, 1);
  const std::optional<shell::FeedCache> cache = shell::ReadFeedCache(cacheFolder() / "VestamarNews.qelcache");
  ASSERT_TRUE(cache);
  // The cache keeps the body as it was received, together with the modification time of the
  // answer.
  EXPECT_EQ(cache->data, FixtureFeed("news.xml"));
  EXPECT_EQ(cache->lastModified, modified);
  // A fresh download: no "Last Refreshed".
  EXPECT_EQ(feeds->news(1).find("Last Refreshed"), std::string::npos);
  EXPECT_TRUE(feeds->news(0).empty());
}

TEST_F(FeedController, FailuresFallBackToTheCacheAndKeepIt) {
  using namespace std::chrono;
  const sys_seconds cached = sys_days{2026y / February / 1} + 9h;
  const std::filesystem::path file = cacheFolder() / "KardoNews.qelcache";
  shell::WriteFeedCache(file, {FixtureFeed("news.xml"), cached});
  // The exact text the file has to hold after a failure; a rewrite with other data or a newer time
  // would show.
  const std::string before = shell::FeedCacheText({FixtureFeed("news.xml"), cached});

  struct Case {
    const char* name;
    HttpResponse answer;
  };
  HttpResponse refused;
  refused.error = "Connection refused";
  // The body is a well-formed feed, so nothing but the status can turn it down. The garbage case
  // is the reverse: status 200 with a body that is no feed.
  HttpResponse notFound = Answer("<?xml version=\"1.0\"?><r><item><title>Error page</title></item></r>");
  notFound.status = 404;
  const Case cases[] = {
      {"refused", refused},
      {"garbage", Answer("<html>Proxy login</html>")},
      {"error status", notFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto feeds = makeController();
    feeds->loadRSSFeeds();
    // The HTTP object is shared by the rounds, and a load adds three requests. The third last is
    // the first feed of this round: index 0, then 3, then 6.
    http_.answer(http_.requests().size() - 3, c.answer);
    EXPECT_EQ(announcements_, 0);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    // The cached news, with its time on the first build only.
    const std::string first = feeds->news(0);
    EXPECT_NE(first.find("Fresh release"), std::string::npos);
    EXPECT_NE(first.find("Last Refreshed: February 01, 2026 09:00:00 AM UTC"), std::string::npos) << first;
    EXPECT_EQ(feeds->news(0).find("Last Refreshed"), std::string::npos);
    EXPECT_EQ(feeds->news(0).find("Error page"), std::string::npos);
  }
}

TEST_F(FeedController, DismissedItemStaysHiddenAfterARestart) {
  shell::WriteFeedCache(cacheFolder() / "KardoNews.qelcache", {FixtureFeed("news.xml"), std::nullopt});
  {
    auto feeds = makeController();
    feeds->loadRSSFeeds();
    // Failing the request makes the controller turn to the cache written above.
    http_.fail(0);
    ASSERT_NE(feeds->latestNews(0).find("Week-old update"), std::string::npos);
    // The item is named by its identifier and not by its title. Its neighbour must stay, which the
    // second check below covers.
    feeds->removeLatestNewsItem("week-old");
    EXPECT_EQ(feeds->latestNews(0).find("Week-old update"), std::string::npos);
    EXPECT_NE(feeds->latestNews(0).find("Month-old notice"), std::string::npos);
  }
  // The first controller is gone by now, so the second can know of the dismissal only from what
  // was stored.
  restartDefaults();
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  // Six requests exist by now, so this is index 3, the first feed of the second controller.
  http_.fail(http_.requests().size() - 3);
  const std::string latest = feeds->latestNews(0);
  EXPECT_EQ(latest.find("Week-old update"), std::string::npos) << latest;
  EXPECT_NE(latest.find("Month-old notice"), std::string::npos);
}

TEST_F(FeedController, AlertTipsByCategoryAndThreshold) {
  struct Case {
    bool beta;
    bool resources;
    std::vector<std::string> tips;
  };
  // Alerts without a category or with an unknown one show under every setting; the two switches
  // govern the beta and the resource alerts alone.
  const Case cases[] = {
      {false, true, {"No category", "Odd category", "Resource update"}},
      {true, true, {"No category", "Beta build", "Odd category", "Resource update"}},
      {false, false, {"No category", "Odd category"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "beta " << c.beta << " resources " << c.resources);
    // Makes each round a first run. The round before has stored 28 February as its threshold, and
    // with that left in place nothing in the feed would be new.
    defaults_->remove(shell::kLastAlertTipDateKey);
    defaults_->set("DisplayProductBetaAlerts", c.beta);
    defaults_->set("DisplayUpdatedResourcesAlerts", c.resources);
    tips_.clear();
    auto feeds = makeController();
    feeds->loadRSSFeeds();
    // The alerts are asked for last, so theirs is the last request.
    http_.answer(http_.requests().size() - 1, Answer(FixtureFeed("alerts.xml")));
    // Items older than 30 days are not offered on a first run.
    ASSERT_EQ(tips_.size(), c.tips.size());
    for (std::size_t i = 0; i < tips_.size(); ++i) {
      // A tip opens with the title and a line break. Testing for both at position 0 rules out a
      // longer title that merely starts alike.
      EXPECT_EQ(tips_[i].rfind(c.tips[i] + "\n", 0), 0u) << tips_[i];
      // "More..." only to a web page.
      EXPECT_EQ(tips_[i].find("  More...") != std::string::npos, c.tips[i] != "Resource update") << tips_[i];
    }
    // The latest date among all newer items is kept, shown or not.
    EXPECT_EQ(defaults_->textValue(shell::kLastAlertTipDateKey), "2026-02-28 08:00:00 +0000");
    // Nothing is offered twice.
    EXPECT_TRUE(feeds->allAlerts().empty());
  }
}

TEST_F(FeedController, FirstRunStoresItsThresholdAtOnce) {
  shell::WriteFeedCache(cacheFolder() / "VestamarAlerts.qelcache",
                        {"<?xml version=\"1.0\"?><r><item><title>Undated</title></item></r>", std::nullopt});
  defaults_->remove("VestamarAlertsURL");
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  EXPECT_TRUE(feeds->allAlerts().empty());
  // Thirty days before the fixture's time, noon on 1 March 2026. The restart below shows that the
  // value was written out and not just held in memory.
  EXPECT_EQ(defaults_->textValue(shell::kLastAlertTipDateKey), "2026-01-30 12:00:00 +0000");
  restartDefaults();
  EXPECT_EQ(defaults_->textValue(shell::kLastAlertTipDateKey), "2026-01-30 12:00:00 +0000");
}

// The window as the user reads it: a block per alert of the last 30 days,
// newest first, each title and description over that alert's own footer,
// small and against the right edge.
TEST_F(FeedController, AlertsWindowShowsTheLastThirtyDaysNewestFirst) {
  auto feeds = makeController();
  feeds->loadRSSFeeds();
  http_.answer(2, Answer(FixtureFeed("alerts.xml")));
  // The window is handed the shown alerts (beta off), old ones included.
  ASSERT_EQ(handed_.size(), 5u);
  FakeToolkit toolkit;
  shell::VAlertsWindowController alerts({toolkit, nullptr, {}, clock_});
  alerts.alertsParseUpdated(handed_);
  FakeWindow& window = toolkit.window(shell::VAlertsWindowController::kWindowId);

  struct Block {
    std::string text;
    std::string link;
    std::string footer;
  };
  const Block expected[] = {
      // A link that is no web page leaves the title plain.
      {"Resource update\nSwitched off below.", "", "February 28, 2026"},
      {"Odd category\nUnknown categories show.", "https://alerts.example.org/odd", "February 25, 2026"},
      {"No category\nAlways shown.", "https://alerts.example.org/plain", "February 10, 2026"},
  };
  // Blocks are numbered from 0, so three alerts end at alertText2.
  EXPECT_EQ(window.control("alertText3"), nullptr) << "the 31- and 40-day-old alerts are left out";
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].text);
    FakeControl& text = window.fakeControl("alertText" + std::to_string(i));
    std::string shown;
    for (const platform::ui::TextRun& run : text.runs()) shown += run.text;
    EXPECT_EQ(shown, expected[i].text);
    // The first run is the title, and it carries the link; it is empty where the address is no web
    // page.
    EXPECT_EQ(text.runs().front().link, expected[i].link);
    FakeControl& footer = window.fakeControl("alertFooter" + std::to_string(i));
    // Each footer's date is its own alert's, and a blank line follows it.
    EXPECT_EQ(footer.text(), "ALERT: GENERAL NEWS / Vestamar Corporation / " + expected[i].footer + "\n");
    EXPECT_TRUE(footer.textStyle().rightAligned);
    EXPECT_EQ(footer.textStyle().points, 9);
  }
  // A title opens its page.
  window.fakeControl("alertText2").clickRun(0);
  EXPECT_EQ(toolkit.openedAddresses(), std::vector<std::string>{"https://alerts.example.org/plain"});
  // The 31-day-old item is still news.
  EXPECT_NE(shell::NewsMarkup(handed_, kNow, std::nullopt, {}).find("Thirty-one days"), std::string::npos);
}

// Update hands the alerts over while its own press is handled: the blocks
// are rebuilt, the old ones' controls go, and the buttons stay.
TEST_F(FeedController, AlertsWindowUpdateRebuildsTheBlocksUnderItsOwnButton) {
  std::vector<shell::VRSSFeedItem> next;
  FakeToolkit toolkit;
  // Declared before it is filled, because the update callback refers to it. The callback runs on a
  // click, and by then the pointer is set.
  std::unique_ptr<shell::VAlertsWindowController> alerts;
  alerts = std::make_unique<shell::VAlertsWindowController>(
      shell::AlertsWindowServices{toolkit, nullptr, [&] { alerts->alertsParseUpdated(next); }, clock_});
  using namespace std::chrono;
  const auto item = [](std::string title, sys_seconds date) {
    shell::VRSSFeedItem alert;
    alert.newsTitle = std::move(title);
    // Reads alert.newsTitle, not title, which was moved from in the line before.
    alert.newsDescription = "About " + alert.newsTitle + ".";
    alert.newsDate = date;
    return alert;
  };
  FakeWindow& window = toolkit.window(shell::VAlertsWindowController::kWindowId);
  // The reference is held across the rebuilds. Comparing its address at the end shows that the
  // button was kept and not made again, which matters because its own click handler is still
  // running while the blocks change.
  FakeControl& update = window.fakeControl(shell::VAlertsWindowController::kUpdateButtonId);
  next = {item("First", kNow - days{3}), item("Second", kNow - days{2}), item("Third", kNow - days{1})};
  update.click({1, 1});
  ASSERT_NE(window.control("alertText2"), nullptr);
  next = {item("Only", kNow - days{5})};
  update.click({1, 1});
  // Going from three alerts to one must remove the text and footer of the surplus blocks, not
  // merely leave them unused.
  EXPECT_EQ(window.control("alertText1"), nullptr);
  EXPECT_EQ(window.control("alertFooter1"), nullptr);
  EXPECT_EQ(window.fakeControl("alertText0").runs().front().text, "Only");
  // Five days before noon on 1 March 2026 is 24 February.
  EXPECT_EQ(window.fakeControl("alertFooter0").text(),
            "ALERT: GENERAL NEWS / Vestamar Corporation / February 24, 2026\n");
  EXPECT_EQ(window.control(shell::VAlertsWindowController::kUpdateButtonId), &update);
  // An empty list keeps what shows.
  next.clear();
  update.click({1, 1});
  EXPECT_EQ(window.fakeControl("alertText0").runs().front().text, "Only");
}

}  // namespace
