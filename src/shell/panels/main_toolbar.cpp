/*
 * Runs a small floating panel of image buttons, remembers where it stands and whether it shows,
 * and fades it while the pointer is away. The window is built on demand and usually hidden rather
 * than closed; if it is really closed, windowWillClose lets it go and the next open builds
 * another. Moves pass through the defaults: windowDidMove stores the origin, then
 * positionMainToolbar reads it back and clamps it. The fade refers to the window, so it has to be
 * dropped first.
 */
#include "shell/panels/main_toolbar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/property_list.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"

namespace shell {
namespace {

using platform::ViewPoint;
using platform::ViewRect;

constexpr const char* kShift = "\u21e7";
constexpr const char* kCommand = "\u2318";

// One row of the table that the toolbar is built from. The action goes to the perform service as
// it stands, while the label is looked up and joined with the keys for the tool tip.
struct Button {
  const char* identifier;
  const char* image;
  const char* action;
  const char* label;  // a key of the string table
  std::string keys;   // the key symbols of its menu item
};

// The order here is the order in the column, and the count sets the window's height: four buttons
// of 36 make 144.
std::vector<Button> buttons() {
  return {
      {"mainToolbarHome", "Home.png", "openHomePage:", "Home", std::string(kShift) + kCommand + "H"},
      {"mainToolbarMyLibrary", "MyLibrary.png", "openMyLibrary:", "My Library", std::string(kCommand) + "L"},
      {"mainToolbarTopicBrowser", "TopicBrowser.png", "openTopicBrowser:", "Topic Browser",
       std::string(kCommand) + "T"},
      {"mainToolbarSearch", "Search.png", "openSearch:", "Search", std::string(kShift) + kCommand + "S"},
  };
}

// The comparisons are strict, so rectangles that merely touch don't count: one ending at x = 36
// and one starting there do not intersect.
bool intersects(const ViewRect& a, const ViewRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// --- The fade ---

FloatingWindowFade::~FloatingWindowFade() { cancel(); }

void FloatingWindowFade::cancel() {
  // Zero stands for no pending timer, which makes a second cancel do nothing.
  if (timer_ != 0) loop_.cancel(timer_);
  timer_ = 0;
}

void FloatingWindowFade::mouseEntered() {
  // Stops a countdown or a fade under way; no new one starts until the pointer leaves.
  cancel();
  alpha_ = 100;
  window_.setOpacity(1.0);
}

void FloatingWindowFade::startFadeTimer() {
  // Drops any earlier timer, so two countdowns never run side by side.
  cancel();
  timer_ = loop_.after(kFadeDelay, [this] {
    timer_ = 0;
    fadeOneStep();  // initiateWindowFade:
  });
}

// Each call takes one hundredth off and books the next, so going from 100 to 60 takes 40 steps,
// about two seconds at 50 ms each. The call after that finds the limit reached and books nothing
// more.
void FloatingWindowFade::fadeOneStep() {
  timer_ = 0;
  if (alpha_ <= kFadedAlpha) return;
  --alpha_;
  window_.setOpacity(alpha_ / 100.0);
  timer_ = loop_.after(kFadeStep, [this] { fadeOneStep(); });
}

// --- The toolbar ---

MainToolbar::MainToolbar(MainToolbarServices services) : services_(std::move(services)) {}

MainToolbar::~MainToolbar() {
  // The fade goes before the window because it holds a reference to it and may have a timer
  // pending. The handlers then come off, as they capture this.
  fade_.reset();
  if (window_) {
    window_->shouldClose = nullptr;
    window_->onClosed = nullptr;
    window_->onFrameChanged = nullptr;
  }
}

std::string MainToolbar::text(std::string_view key) const {
  // With no localizer the key itself is shown, so the keys have to be readable English.
  return services_.localize ? services_.localize(key) : std::string(key);
}

std::optional<ViewPoint> MainToolbar::parsePoint(std::string_view text) {
  // As "{x, y}" is read: the first two numbers, whatever lies around them.
  double values[2] = {0, 0};
  int found = 0;
  std::size_t at = 0;
  while (found < 2 && at < text.size()) {
    const char c = text[at];
    // For "{12, -3.5}" the brace is skipped, "12" is read up to the comma, the comma and space are
    // skipped, and "-3.5" ends at the closing brace.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
      std::size_t end = at + 1;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == '.' ||
                                   text[end] == 'e' || text[end] == 'E')) {
        ++end;
      }
      std::string number(text.substr(at, end - at));
      // std::from_chars does not accept a leading plus sign.
      if (number[0] == '+') number.erase(0, 1);
      double value = 0;
      auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
      // A run that is no number, such as a lone "-", is passed over without using up a place in
      // values.
      if (error == std::errc() && ptr != number.data()) values[found++] = value;
      at = end;
    } else {
      ++at;
    }
  }
  if (found < 2) return std::nullopt;
  return ViewPoint{values[0], values[1]};
}

std::string MainToolbar::formatPoint(ViewPoint point) {
  // %g writes at most 13 characters here, as in "-1.23457e+308", so two numbers and the
  // punctuation fit easily.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "{%g, %g}", point.x, point.y);
  return buffer;
}

void MainToolbar::initializeMainToolbar() {
  if (window_) return;
  const std::vector<Button> all = buttons();
  const double height = kButtonHeight * static_cast<double>(all.size());
  // A floating panel: titled with a close box, above the other windows, and
  // never key, so a click on a button leaves the typing where it was.
  window_ = services_.toolkit.makeWindow(
      {"mainToolbarWindow", text(kTitle), {0, 0, kWidth, height}, platform::ui::WindowStyle::kPanel});
  std::vector<platform::ui::Layout> column;
  for (const Button& button : all) {
    platform::ui::Layout layout = platform::ui::Layout::button(button.identifier, {});
    layout.size = {kWidth, kButtonHeight};
    column.push_back(std::move(layout));
  }
  window_->setContent(platform::ui::Layout::box("mainToolbarButtons", true, std::move(column)));
  for (const Button& button : all) {
    platform::ui::Control* control = window_->control(button.identifier);
    control->setImage(services_.imagesFolder / button.image);
    control->setToolTip(text(button.label) + " (" + button.keys + ")");
    control->onClick = [this, action = std::string(button.action)] {
      if (services_.perform) services_.perform(action);
    };
  }
  window_->setKeepAbove(true);
  // The close box hides the toolbar; it is shown again from the menu.
  window_->shouldClose = [this] {
    window_->hide();
    windowWillClose();
    return false;
  };
  // A real close, unlike the hide above, reaches windowWillClose with isClosed true, which makes
  // it release the window.
  window_->onClosed = [this] { windowWillClose(); };
  window_->onFrameChanged = [this] {
    const ViewRect frame = window_->frame();
    // The window reports moves and resizes through one handler; comparing with the last size seen
    // tells them apart.
    const bool resized = frame.width != size_.width || frame.height != size_.height;
    size_ = {frame.width, frame.height};
    if (resized && services_.windowDidResize) services_.windowDidResize();
    windowDidMove();
  };
  positionMainToolbar();
  // Taken from the real frame, so the first move is not mistaken for a resize.
  size_ = {window_->frame().width, window_->frame().height};
  fade_ = std::make_unique<FloatingWindowFade>(services_.toolkit.loop(), *window_);
  window_->onMouseEntered = [this] { fade_->mouseEntered(); };
  window_->onMouseExited = [this] { fade_->mouseExited(); };
  // Counts from the building of the window, so a toolbar the pointer never enters fades too.
  fade_->startFadeTimer();
}

void MainToolbar::positionMainToolbar() {
  if (!window_) return;
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (screens.empty()) return;
  const ViewRect visible = screens.front().workArea;
  const ViewRect frame = window_->frame();
  // The greatest origin that keeps the whole frame inside the work area: from x = 0 with a width
  // of 1440, a 36-wide frame gives 1404. With no stored position the toolbar goes here.
  const ViewPoint largest{visible.x + visible.width - frame.width, visible.y + visible.height - frame.height};
  ViewPoint origin = largest;
  if (auto stored = services_.defaults.value(kPositionKey)) {
    const std::string* textValue = stored->get<std::string>();
    // A stored value that is not text, or holds no point, counts as {0, 0}.
    const ViewPoint point = parsePoint(textValue != nullptr ? *textValue : std::string()).value_or(ViewPoint{0, 0});
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. With a largest x of 1404, a stored 2000 becomes 1404.
    origin.x = std::clamp(point.x, 0.0, std::max(0.0, largest.x));
    origin.y = std::clamp(point.y, 0.0, std::max(0.0, largest.y));
    // Off every screen (a monitor gone, a main screen away from the
    // origin): into the main screen's work area.
    const ViewRect placed{origin.x, origin.y, frame.width, frame.height};
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const platform::ui::Screen& screen) { return intersects(placed, screen.frame); });
    if (!seen) {
      // Clamps the stored point again, this time from the work area's own corner: if that starts
      // at x = 1920, a stored 100 becomes 1920.
      origin.x = std::clamp(point.x, visible.x, std::max(visible.x, largest.x));
      origin.y = std::clamp(point.y, visible.y, std::max(visible.y, largest.y));
    }
  }
  window_->setFrame({origin.x, origin.y, frame.width, frame.height});
}

void MainToolbar::updateToggledMenuItem(bool show) {
  // The title names what the next click will do, so show is true when the toolbar is hidden. The
  // second key begins with a space, which separates the two words.
  if (services_.setMenuTitle) services_.setMenuTitle(text(show ? "Show" : "Hide") + text(" Main Toolbar"));
}

void MainToolbar::openMainToolbar() {
  if (!window_) initializeMainToolbar();
  updateToggledMenuItem(false);
  if (!window_->isVisible()) window_->show();
  services_.defaults.set(kVisibleKey, platform::PropertyValue(std::string("YES")));
}

// Updates the menu title and the stored flag without touching the window; toggleMainToolbar and
// the close box hide it before they get here.
void MainToolbar::closeMainToolbar() {
  updateToggledMenuItem(true);
  services_.defaults.set(kVisibleKey, platform::PropertyValue(std::string("NO")));
}

void MainToolbar::toggleMainToolbar() {
  if (window_ && window_->isVisible()) {
    // Hidden, not closed: the window lives on for the next show.
    window_->hide();
    windowWillClose();
  } else {
    openMainToolbar();
  }
}

void MainToolbar::windowWillClose() {
  closeMainToolbar();
  if (window_ && window_->isClosed()) {
    // Closed for good by the user: the next show builds it anew.
    fade_.reset();
    // This may be running inside the window's own onClosed handler, so the window must outlive the
    // call. The move leaves window_ null, which makes openMainToolbar build a new one.
    services_.toolkit.loop().releaseLater(std::move(window_));
  }
}

void MainToolbar::windowDidMove() {
  if (!window_) return;
  const ViewRect frame = window_->frame();
  // Stored first because positionMainToolbar places the window from the stored text; otherwise the
  // panel would jump back to its former place.
  services_.defaults.set(kPositionKey, platform::PropertyValue(formatPoint({frame.x, frame.y})));
  positionMainToolbar();
}

}  // namespace shell
