// The tips panel (`VTipController`): short rich-text hints and alerts shown
// one at a time in a small panel toward the bottom right of the screen, the
// others waiting in a queue and following half a second after each close.
// A message may carry a key; unticking "Show this message in future" before
// closing it lists the key in "TipsToNotShowInFuture", and a message with a
// listed key is never shown again. A link that is a command string closes
// the panel and runs as the user's own command.
//
//   VTipController tips({toolkit, defaults, notifications, workArea, executor, openers});
//   tips.queueTipMessage("WordLink", body, "WordLinkFailed");
//
// Main thread only.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/view/geometry.h"
#include "shell/util/text_runs.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class CommandExecutor;
class VClickableTextView;
class WindowOpeners;

// One queued message.
class VTipItem {
 public:
  VTipItem(std::string titleText, std::vector<TextRun> bodyText, std::optional<std::string> prefsKey)
      : titleText_(std::move(titleText)), bodyText_(std::move(bodyText)), futurePrefsKey_(std::move(prefsKey)) {}

  const std::string& titleText() const { return titleText_; }
  void setTitleText(std::string text) { titleText_ = std::move(text); }
  const std::vector<TextRun>& bodyText() const { return bodyText_; }
  void setBodyText(std::vector<TextRun> body) { bodyText_ = std::move(body); }
  // Nothing: the message cannot be hidden.
  const std::optional<std::string>& futurePrefsKey() const { return futurePrefsKey_; }
  void setFuturePrefsKey(std::optional<std::string> key) { futurePrefsKey_ = std::move(key); }

 private:
  std::string titleText_;
  std::vector<TextRun> bodyText_;
  std::optional<std::string> futurePrefsKey_;
};

struct TipControllerServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  platform::ViewRect availableScreenFrame;  // where the panel is placed
  CommandExecutor& executor;   // links that are command strings
  WindowOpeners& openers;      // the alerts window
};

class VTipController {
 public:
  static constexpr const char* kHiddenKeysKey = "TipsToNotShowInFuture";
  static constexpr const char* kHiddenKeysChangedNotification = "VTipsToNotShowInFutureHaveChangedNotification";
  static constexpr const char* kAlertTitle = "Vestamar Alert";
  static constexpr std::chrono::milliseconds kNextMessageDelay{500};
  static constexpr double kPanelWidth = 360;
  static constexpr double kPanelHeight = 170;
  static constexpr double kBodyWidth = 336;
  static constexpr double kBodyHeight = 100;
  // How far the panel's bottom edge stands above the work area's bottom.
  static constexpr double kBottomMargin = 100;

  // Builds the hidden panel and places it.
  explicit VTipController(TipControllerServices services);
  ~VTipController();
  VTipController(const VTipController&) = delete;
  VTipController& operator=(const VTipController&) = delete;

  // Shows the message, or queues it while the panel is up; a message whose
  // key the user hid is dropped.
  void queueTipMessage(std::string title, std::vector<TextRun> body, std::optional<std::string> key);
  // The same under kAlertTitle, without a key; the alerts button shows.
  void queueAlertMessage(std::vector<TextRun> body);
  void setTipTextAndOpenWindow(const VTipItem& item);
  // Shows the first queued message (the timer after a close).
  void displayNextMessage();
  // As the panel's close button.
  void closeWindow();
  // The alerts window, then the panel closes.
  void viewPreviousAlerts();
  // A link of the body: a command string closes the panel and runs.
  void clickedOnLink(const std::string& link);

  // The hidden keys; a stored value that is not a list reads as none.
  std::vector<std::string> hiddenKeys() const;
  const std::optional<std::string>& prefKey() const { return prefKey_; }
  std::size_t queuedCount() const { return queue_.size(); }
  platform::ui::Window& panel() const { return *panel_; }

 private:
  void buildPanel();
  void placePanel();
  // The panel is closing: the key is kept when the box is unticked, and
  // the next message follows.
  void windowWillClose();
  void addHiddenKey(const std::string& key);

  TipControllerServices services_;
  std::unique_ptr<platform::ui::Window> panel_;
  std::unique_ptr<VClickableTextView> body_;
  std::optional<std::string> prefKey_;
  std::deque<VTipItem> queue_;
  double bodyHeight_ = kBodyHeight;
  platform::TimerId nextTimer_ = 0;
};

}  // namespace shell
