#include "shell/news/alerts_window.h"

#include <string>
#include <utility>

#include "frontend/shell.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "shell/controls/clickable_text_view.h"
#include "shell/news/feed_markup.h"
#include "shell/news/rss_feed_controller.h"

namespace shell {

namespace ui = platform::ui;

VAlertsWindowController::VAlertsWindowController(AlertsWindowServices services) : services_(std::move(services)) {
  window_ = services_.toolkit.makeWindow({kWindowId, "Vestamar Alerts", {0, 0, 480, 420}, ui::WindowStyle::kTitled});
  ui::Layout blocks = ui::Layout::box(kTextId, true, {});
  blocks.size = {420, 0};
  // A month of alerts is longer than the window.
  ui::Layout scroller = ui::Layout::scrolled("alertsScroller", std::move(blocks));
  scroller.size = {440, 340};
  ui::Layout buttons = ui::Layout::box("alertsButtons", false,
                                       {ui::Layout::button(kHelpButtonId, "Help"),
                                        ui::Layout::button(kUpdateButtonId, "Update")});
  ui::Layout content = ui::Layout::box("alertsContent", true, {std::move(scroller), std::move(buttons)});
  content.padding = 20;
  window_->setContent(std::move(content));
  window_->control(kUpdateButtonId)->onClick = [this] { doUpdateAlerts(); };
  window_->control(kHelpButtonId)->onClick = [this] { openAlertsHelp(); };
  // Closing hides the window; it is made once.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
}

VAlertsWindowController::~VAlertsWindowController() {
  if (window_) window_->shouldClose = nullptr;
  texts_.clear();
}

void VAlertsWindowController::awakeFromNib(const platform::UserDefaults& defaults) {
  if (defaults.boolValue(kAutomaticallyDownloadAlertsKey, true)) doUpdateAlerts();
}

void VAlertsWindowController::showWindow() { window_->makeKeyAndOrderFront(); }

void VAlertsWindowController::doUpdateAlerts() {
  if (services_.refreshedAlerts) services_.refreshedAlerts();
}

void VAlertsWindowController::openAlertsHelp() {
  if (services_.help != nullptr) services_.help->openHelpAnchor(kHelpAnchor);
}

void VAlertsWindowController::alertsParseUpdated(std::vector<VRSSFeedItem> alerts) {
  alerts_ = std::move(alerts);
  renderAlerts();
}

void VAlertsWindowController::renderAlerts() {
  if (alerts_.empty()) return;
  const std::chrono::sys_seconds now =
      services_.now ? services_.now() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  shown_ = AlertsWindowBlocks(alerts_, now);
  std::vector<ui::Layout> blocks;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const std::string number = std::to_string(i);
    ui::Layout footer = ui::Layout::label("alertFooter" + number, shown_[i].footer.text);
    footer.textStyle.points = shown_[i].footer.font.size;
    footer.textStyle.rightAligned = true;
    blocks.push_back(
        ui::Layout::box("alert" + number, true,
                        {ui::Layout::richText("alertText" + number, ToolkitRuns(shown_[i].body)), std::move(footer)}));
  }
  // The views let go of the old blocks' controls first.
  texts_.clear();
  window_->replaceChildren(kTextId, blocks);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    // Titles are addresses: the view opens those on its allow-list.
    texts_.push_back(
        std::make_unique<VClickableTextView>(*window_->control("alertText" + std::to_string(i)), services_.toolkit));
  }
}

}  // namespace shell
