// The news feeds' markup in the real home page under Xvfb: hostile feed items
// (a title that closes its quote and opens a script, a script address, a
// picture whose failure runs code, an identifier with quotes) run nothing,
// and the page's two kinds of news link still reach `HomePage`.
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/html_sanitizer.h"
#include "gui/gtk_toolkit_fixture.h"
#include "platform/fake_http.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "reports/home_page/home_page.h"
#include "shell/news/feed_cache.h"
#include "shell/news/rss_feed_controller.h"
#include "shell/urls/url_handlers.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using vestamar::gui::GtkToolkitTest;

// Each payload, if it ever ran, marks the page.
constexpr char kHostileFeed[] = R"feed(<?xml version="1.0" encoding="UTF-8"?>
<r>
  <item important="true">
    <title>Quote')&lt;/a&gt;&lt;script&gt;window.ran='title'&lt;/script&gt;</title>
    <link>https://news.example.org/one</link>
    <description>First.</description>
    <identifier>one</identifier>
    <date>2026-02-28T08:00:00Z</date>
  </item>
  <item important="true">
    <title>Script address</title>
    <link>javascript:window.ran='link'</link>
    <description>Second.</description>
    <identifier>two</identifier>
    <date>2026-02-27T08:00:00Z</date>
  </item>
  <item important="true">
    <title>Picture</title>
    <link>https://news.example.org/three</link>
    <description>&lt;img src="vshell:///missing.png" onerror="window.ran='picture'"&gt; Third.</description>
    <identifier>three</identifier>
    <date>2026-02-26T08:00:00Z</date>
  </item>
  <item important="true">
    <title>Identifier</title>
    <link>https://news.example.org/four"onclick="window.ran='address'</link>
    <description>Fourth.</description>
    <identifier>four')" onclick="window.ran='identifier'</identifier>
    <date>2026-02-25T08:00:00Z</date>
  </item>
</r>
)feed";

class NeighboursForNews final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

struct NewsSources final : shell::urls::UrlSources {
  fs::path system;
  std::vector<std::string> resourceFilePaths() const override { return {}; }
  std::vector<fs::path> dataRoots() const override { return {}; }
  fs::path systemData() const override { return system; }
};

class NewsMarkupGui : public GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sources_->system = fs::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data";
    toolkit_->registerUrlSchemes(
        [sources = sources_](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
    defaults_ = std::make_unique<platform::UserDefaults>(home_.root() / "defaults.plist");
    application_ = bridge::VApplication::create(toolkit_->loop(), *defaults_, neighbours_);
    // The feeds have no address: they live on their caches.
    const fs::path caches = home_.root() / "RSS";
    shell::WriteFeedCache(caches / "KardoNews.qelcache", {kHostileFeed, std::nullopt});
    shell::WriteFeedCache(caches / "VestamarNews.qelcache", {kHostileFeed, std::nullopt});
    feeds_ = std::make_unique<shell::VRSSFeedController>(
        shell::NewsFeedServices{http_, *defaults_, notifications_, caches, {}, {}, {}, bridge::SanitizeHtml});
    feeds_->loadRSSFeeds();
    ASSERT_TRUE(http_.requests().empty());

    reports::ReportServices services;
    services.toolkit = toolkit_.get();
    services.defaults = defaults_.get();
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    services.frameRectForWindow = [](int) { return platform::ViewRect{100, 100, 760, 640}; };
    reports::HomePageServices home;
    home.defaults = defaults_.get();
    home.preferredBible = [] { return std::optional<std::string>("SAMPLE:KJV"); };
    home.newsFeeds = [this]() -> shell::NewsFeeds* { return feeds_.get(); };
    page_ = std::make_shared<reports::VHomePage>(
        services, home, std::make_shared<bridge::VReport>(reports::VHomePage::kReportName, reports::VHomePage::kPagePath),
        shell::VVestamarParameters("report|name=HomePageWYQ"), 2);
    page_->setWindowKey("home1");
    page_->loadPage();
    page_->makeWindowKeyAndOrderFront();
    ASSERT_TRUE(RunUntil([&] { return evaluate("document.querySelectorAll('[data-hide-item]').length") == "8"; }))
        << evaluate("document.body ? document.body.innerText : 'no body'");
  }
  void TearDown() override {
    if (page_ && page_->window() != nullptr && !page_->window()->isClosed()) page_->window()->close();
    page_.reset();
    if (toolkit_) toolkit_->loop().runFor(std::chrono::milliseconds(20));
  }

  // The value of a page expression as text ("" when it failed).
  std::string evaluate(const std::string& expression) {
    platform::ScriptEngine* engine = page_ && page_->webView() ? page_->webView()->scriptEngine() : nullptr;
    if (engine == nullptr) return "";
    const platform::ScriptResult result = engine->evaluate("String(" + expression + ")", "news-test.js");
    return result.failed() || !result.value().isString() ? "" : result.value().asString();
  }

  vestamar::test::TempHome home_;
  std::shared_ptr<NewsSources> sources_ = std::make_shared<NewsSources>();
  std::unique_ptr<platform::UserDefaults> defaults_;
  platform::NotificationCenter notifications_;
  NeighboursForNews neighbours_;
  std::shared_ptr<bridge::VApplication> application_;
  platform::FakeHttp http_;
  std::unique_ptr<shell::VRSSFeedController> feeds_;
  std::shared_ptr<reports::VHomePage> page_;
};

TEST_F(NewsMarkupGui, HostileItemsRunNothingAndTheNewsLinksStillWork) {
  // Time for a picture's failure to fire, had it a handler left.
  toolkit_->loop().runFor(std::chrono::milliseconds(500));
  EXPECT_EQ(evaluate("typeof window.ran"), "undefined") << evaluate("window.ran");
  const std::string news = "[id^=insertPoint]";
  EXPECT_EQ(evaluate("document.querySelectorAll('" + news + " script').length"), "0");
  EXPECT_EQ(evaluate("document.querySelectorAll('" + news + " [onerror], " + news + " [onclick]').length"), "0");
  EXPECT_EQ(evaluate("document.querySelectorAll('" + news + " a[href^=\"javascript\" i]').length"), "0");
  // The title shows as the text it is.
  EXPECT_NE(evaluate("document.body.innerText").find("Quote')</a><script>window.ran='title'</script>"),
            std::string::npos);

  // A news link asks HomePage to open its address (recorded here, so that
  // no browser starts); "Hide This Item" reaches the feeds through it.
  ASSERT_EQ(evaluate("(function () { var real = window.HomePage; window.opened = [];"
                     " window.HomePage = { OpenURLInBrowser: function (a) { window.opened.push(a); },"
                     " HideLatestNewsItem: function (id) { return real.HideLatestNewsItem(id); } };"
                     " return 'ok'; })()"),
            "ok");
  evaluate("document.querySelector('[data-news-link]').click()");
  EXPECT_EQ(evaluate("window.opened.join(' ')"), "https://news.example.org/one");
  evaluate("document.querySelector('[data-hide-item=\"three\"]').click()");
  ASSERT_TRUE(RunUntil([&] { return evaluate("document.querySelectorAll('[data-hide-item]').length") == "6"; }))
      << evaluate("document.querySelectorAll('[data-hide-item]').length");
  EXPECT_EQ(feeds_->latestNews(0).find("data-hide-item=\"three\""), std::string::npos);
  // The identifier with quotes goes back whole.
  evaluate("document.querySelectorAll('[data-hide-item]')[2].click()");
  ASSERT_TRUE(RunUntil([&] { return evaluate("document.querySelectorAll('[data-hide-item]').length") == "4"; }));
  EXPECT_EQ(feeds_->latestNews(0).find("Identifier"), std::string::npos) << feeds_->latestNews(0);
  EXPECT_EQ(evaluate("typeof window.ran"), "undefined");
}

}  // namespace
