// The Alerts window (`VAlertsWindowController`): the alerts of the last 30
// days as clickable text, newest at the top, with an Update button and Help.
// Titles link to their pages through the text view's allow-list.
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
#include "shell/util/text_runs.h"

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
  // An empty list leaves the text as it is.
  void renderAlerts();

  platform::ui::Window& window() const { return *window_; }
  const std::vector<VRSSFeedItem>& alerts() const { return alerts_; }
  // What the text shows now.
  const std::vector<TextRun>& shownRuns() const { return shown_; }

 private:
  AlertsWindowServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<VClickableTextView> text_;
  std::vector<VRSSFeedItem> alerts_;
  std::vector<TextRun> shown_;
};

}  // namespace shell
