// The Alerts window (`VAlertsWindowController`): the alerts of the last 30
// days, newest at the top, with an Update button and Help. Each alert is a
// block of clickable text (its title linking to its page through the text
// view's allow-list, then its description) over its own small right-aligned
// line with its date.
//
//   VAlertsWindowController alerts({toolkit, help, [&] { feeds.refreshedAlerts(); }});
//   alerts.awakeFromNib(defaults);  // downloads when automatic downloads are on
//   alerts.showWindow();
//
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "shell/news/feed_item.h"
#include "shell/news/feed_markup.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class Help;
class VClickableTextView;

struct AlertsWindowServices {
  platform::ui::Toolkit& toolkit;
  Help* help = nullptr;
  // The feeds' refreshedAlerts.
  std::function<void()> refreshedAlerts{};
  std::function<std::chrono::sys_seconds()> now{};
};

class VAlertsWindowController {
 public:
  static constexpr const char* kWindowId = "alertsWindow";
  // The scrolled box of the alerts' blocks; block i holds the text
  // "alertText<i>" over the label "alertFooter<i>".
  static constexpr const char* kTextId = "alertsView";
  static constexpr const char* kUpdateButtonId = "updateAlertsButton";
  static constexpr const char* kHelpButtonId = "alertsHelpButton";
  static constexpr const char* kHelpAnchor = "VestamarAlerts";

  // Builds the hidden window.
  explicit VAlertsWindowController(AlertsWindowServices services);
  ~VAlertsWindowController();
  VAlertsWindowController(const VAlertsWindowController&) = delete;
  VAlertsWindowController& operator=(const VAlertsWindowController&) = delete;

  // Reads the alerts when "AutomaticallyDownloadAlerts" is on.
  void awakeFromNib(const platform::UserDefaults& defaults);
  void showWindow();
  void doUpdateAlerts();
  void openAlertsHelp();
  // Keeps the list and shows it.
  void alertsParseUpdated(std::vector<VRSSFeedItem> alerts);
  // An empty list leaves the blocks as they are.
  void renderAlerts();

  platform::ui::Window& window() const { return *window_; }
  const std::vector<VRSSFeedItem>& alerts() const { return alerts_; }
  // What the blocks show now.
  const std::vector<AlertBlock>& shownBlocks() const { return shown_; }

 private:
  AlertsWindowServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  std::vector<std::unique_ptr<VClickableTextView>> texts_;
  std::vector<VRSSFeedItem> alerts_;
  std::vector<AlertBlock> shown_;
};

}  // namespace shell
