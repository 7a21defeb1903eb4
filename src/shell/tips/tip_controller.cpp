/*
 * Shows short messages in one reused panel and keeps later ones in a queue while it is up. A
 * message is either shown at once or queued; closing the panel records the user's choice about the
 * message's key and starts a timer that shows the next one. All ways of closing meet in the
 * panel's shouldClose handler, which hides the window instead of letting it go. prefKey_ and
 * bodyHeight_ describe the message last shown, and nextTimer_ is 0 while no follow-up is pending.
 */
#include "shell/tips/tip_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "shell/controls/clickable_text_view.h"
#include "shell/menus/window_openers.h"

namespace shell {

namespace ui = platform::ui;

namespace {

constexpr const char* kTipControllerFacility = "VTipController";
constexpr const char* kPanelId = "tipPanel";
constexpr const char* kBodyId = "bodyText";
constexpr const char* kCheckboxId = "showInFutureCheckbox";
constexpr const char* kAlertsButtonId = "viewPreviousAlertsButton";
constexpr const char* kCloseButtonId = "closeButton";

}  // namespace

// The panel must be built first, because placing it reads its frame.
VTipController::VTipController(TipControllerServices services) : services_(services) {
  buildPanel();
  placePanel();
}

VTipController::~VTipController() {
  // The timer's callback and the close handler both hold this, so they are detached before the
  // members go. The body view is dropped while the panel that owns its control still exists.
  if (nextTimer_ != 0) services_.toolkit.loop().cancel(nextTimer_);
  if (panel_) panel_->shouldClose = nullptr;
  body_.reset();
}

void VTipController::buildPanel() {
  panel_ = services_.toolkit.makeWindow({kPanelId, "", {0, 0, kPanelWidth, kPanelHeight}, ui::WindowStyle::kPanel});
  ui::Layout body = ui::Layout::richText(kBodyId, {});
  body.size = {kBodyWidth, kBodyHeight};
  ui::Layout buttons = ui::Layout::box(
      "tipButtons", false,
      {ui::Layout::checkBox(kCheckboxId, "Show this message in future"),
       ui::Layout::button(kAlertsButtonId, "View Previous Alerts"), ui::Layout::button(kCloseButtonId, "Close")});
  ui::Layout content = ui::Layout::box("tipContent", true, {std::move(body), std::move(buttons)});
  // With the present widths this is (360 - 336) / 2 = 12.
  content.padding = (kPanelWidth - kBodyWidth) / 2;  // the body's margin on every side
  panel_->setContent(std::move(content));
  body_ = std::make_unique<VClickableTextView>(*panel_->control(kBodyId), services_.toolkit);
  body_->setDelegate([this](const std::string& link, std::size_t) { clickedOnLink(link); });
  panel_->control(kAlertsButtonId)->onClick = [this] { viewPreviousAlerts(); };
  panel_->control(kCloseButtonId)->onClick = [this] { closeWindow(); };
  // The panel is made once: closing hides it.
  panel_->shouldClose = [this] {
    windowWillClose();
    panel_->hide();
    return false;
  };
}

// The left edge leaves out the work area's own x, as the panel always has;
// on a desktop whose work area starts at the left of the screen it is the
// same.
void VTipController::placePanel() {
  const platform::ViewRect area = services_.availableScreenFrame;
  const platform::ViewRect frame = panel_->frame();
  // The panel is centred on the line three quarters across the area: for a width of 1600 and a
  // frame 360 wide, the left edge is 1200 - 180 = 1020.
  panel_->setFrame({area.width * 0.75 - frame.width / 2, area.y + kBottomMargin, frame.width, frame.height});
}

void VTipController::queueTipMessage(std::string title, std::vector<TextRun> body, std::optional<std::string> key) {
  // Tested before the key is moved into the item. A message without a key cannot have been hidden
  // and skips the lookup.
  if (key) {
    const std::vector<std::string> hidden = hiddenKeys();
    if (std::find(hidden.begin(), hidden.end(), *key) != hidden.end()) return;
  }
  VTipItem item(std::move(title), std::move(body), std::move(key));
  if (panel_->isVisible()) {
    queue_.push_back(std::move(item));
  } else {
    setTipTextAndOpenWindow(item);
  }
}

void VTipController::queueAlertMessage(std::vector<TextRun> body) {
  queueTipMessage(kAlertTitle, std::move(body), std::nullopt);
}

void VTipController::setTipTextAndOpenWindow(const VTipItem& item) {
  panel_->setTitle(item.titleText());
  // An alert is recognised by its title alone, so any message titled kAlertTitle shows the button.
  panel_->control(kAlertsButtonId)->setHidden(item.titleText() != kAlertTitle);
  body_->setRuns(ToolkitRuns(item.bodyText()));
  // Copied, because the item may be gone by the time the panel closes and windowWillClose needs
  // the key.
  prefKey_ = item.futurePrefsKey();
  ui::Control& checkbox = *panel_->control(kCheckboxId);
  checkbox.setHidden(!prefKey_.has_value());
  // The same checkbox serves every message, so it is ticked again here; otherwise an unticked box
  // would carry over and hide the next key too.
  if (prefKey_) {
    checkbox.setEnabled(true);
    checkbox.setChecked(true);
  }
  // The body takes the height its text needs; the panel grows or shrinks
  // by as much above its bottom edge.
  ui::Control& bodyControl = *panel_->control(kBodyId);
  // Measured after the new runs are set. The change is taken from the previous body height, not
  // the initial one: from 100, a need of 140 adds 40 to the panel, and a following need of 60
  // takes 80 away.
  const double needed = std::max(1.0, bodyControl.heightForWidth(kBodyWidth));
  const double change = needed - bodyHeight_;
  bodyHeight_ = needed;
  bodyControl.setSize({kBodyWidth, needed});
  const platform::ViewRect frame = panel_->frame();
  panel_->setFrame({frame.x, frame.y, frame.width, frame.height + change});
  panel_->show();
}

void VTipController::displayNextMessage() {
  // Cleared first, since the timer has fired; windowWillClose starts another only when this is 0.
  nextTimer_ = 0;
  if (queue_.empty()) {
    VLogMessage(3, kTipControllerFacility, "Queue underflow in VTipController");
    return;
  }
  // Taken out of the queue before it is shown, so the item does not depend on the deque.
  VTipItem item = std::move(queue_.front());
  queue_.pop_front();
  setTipTextAndOpenWindow(item);
}

void VTipController::closeWindow() {
  if (panel_->isVisible()) panel_->performClose();
}

void VTipController::windowWillClose() {
  // Runs before the panel is hidden, while the checkbox still holds the user's choice for
  // prefKey_.
  if (prefKey_ && !panel_->control(kCheckboxId)->isChecked()) addHiddenKey(*prefKey_);
  if (!queue_.empty() && nextTimer_ == 0) {
    nextTimer_ = services_.toolkit.loop().after(kNextMessageDelay, [this] { displayNextMessage(); });
  }
}

void VTipController::viewPreviousAlerts() {
  services_.openers.openAlertsWindow();
  closeWindow();
}

void VTipController::clickedOnLink(const std::string& link) {
  // Closed first: the command may open a window, or queue another tip.
  closeWindow();
  services_.executor.executeCommandString(link);
}

std::vector<std::string> VTipController::hiddenKeys() const {
  const std::optional<platform::PropertyValue> stored = services_.defaults.value(kHiddenKeysKey);
  std::vector<std::string> keys;
  if (!stored) return keys;
  const platform::PropertyArray* list = stored->get<platform::PropertyArray>();
  if (list == nullptr) {
    VLogMessage(4, kTipControllerFacility, std::string(kHiddenKeysKey) + " is not a list; read as empty");
    return keys;
  }
  for (const platform::PropertyValue& value : *list) {
    // Elements that are not strings are skipped, and so are dropped from the stored list when
    // addHiddenKey next writes it.
    if (const std::string* key = value.get<std::string>()) keys.push_back(*key);
  }
  return keys;
}

void VTipController::addHiddenKey(const std::string& key) {
  // Defaults are replaced as a whole list, so the kept keys are read back first and the new one
  // goes last.
  platform::PropertyArray list;
  for (std::string& kept : hiddenKeys()) list.emplace_back(std::move(kept));
  list.emplace_back(key);
  services_.defaults.set(kHiddenKeysKey, std::move(list));
  try {
    services_.defaults.save();
  } catch (const std::exception&) {
    // Kept for this run all the same.
    VLogMessage(3, kTipControllerFacility,
                std::string("Could not save the hidden tips: ") + util::DescribeCurrentException());
  }
  // Posted even when saving failed, as the value in the defaults has been set by then.
  services_.notifications.post({.name = kHiddenKeysChangedNotification});
}

}  // namespace shell
