#include "app/news_parts.h"

#include <utility>

#include "bridge/html_sanitizer.h"
#include "frontend/registry.h"
#include "platform/engine_backends.h"
#include "platform/folders.h"
#include "platform/http.h"
#include "shell/news/alerts_window.h"
#include "shell/news/rss_feed_controller.h"
#include "shell/tips/tip_controller.h"

namespace app {

NewsParts::NewsParts(NewsPartsServices services)
    : toolkit_(services.toolkit),
      defaults_(services.defaults),
      help_(services.help),
      tips_(std::move(services.tips)),
      http_(services.http ? std::move(services.http) : platform::Backends().makeHttp()) {
  std::filesystem::path cacheFolder =
      services.cacheFolder.empty() ? platform::Folders::caches() / "RSS" : std::move(services.cacheFolder);
  feeds_ = std::make_unique<shell::VRSSFeedController>(shell::NewsFeedServices{
      *http_, defaults_, services.notifications, std::move(cacheFolder),
      [this](std::vector<shell::TextRun> tip) {
        if (shell::VTipController* tips = tips_ ? tips_() : nullptr) tips->queueAlertMessage(std::move(tip));
      },
      [this](const std::vector<shell::VRSSFeedItem>& alerts) {
        // Made by the first list handed over, which is fresh: no download.
        makeAlertsWindow().alertsParseUpdated(alerts);
      },
      {},
      [](const std::string& html) { return bridge::SanitizeHtml(html); }});
  registration_ = std::make_unique<frontend::Registration<shell::NewsFeeds>>(*feeds_);
}

NewsParts::~NewsParts() {
  alerts_.reset();
  registration_.reset();
  feeds_.reset();
  http_.reset();
}

void NewsParts::loadRSSFeeds() { feeds_->loadRSSFeeds(); }

shell::VAlertsWindowController& NewsParts::makeAlertsWindow() {
  if (!alerts_)
    alerts_ = std::make_unique<shell::VAlertsWindowController>(
        shell::AlertsWindowServices{toolkit_, help_, [this] { feeds_->refreshedAlerts(); }});
  return *alerts_;
}

void NewsParts::openAlertsWindow() {
  const bool made = alerts_ != nullptr;
  shell::VAlertsWindowController& alerts = makeAlertsWindow();
  if (!made) alerts.awakeFromNib(defaults_);
  alerts.showWindow();
}

}  // namespace app
