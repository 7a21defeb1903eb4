/*
 * Shows one page in a window, as tip or pop-up, and lets that page measure, size and move the
 * window. A command arrives through setParams, which stores a copy and either starts the page or
 * calls its Reload; the page can then read the copy and write sizes and origins through the
 * `external` object built from the property table below. Frames from the caller and from the page
 * meet in place(), which holds them on a screen, so both sides read the same frame_.
 */
#include "reswindow/tooltip_window.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "frontend/page_roots.h"
#include "platform/script_engine.h"
#include "platform/script_value.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"

namespace reswindow {
namespace {

constexpr const char* kFacility = "TooltipWindow";
// The pop-up's page lies on white whatever its style says; the body comes
// after the window object, so the colour waits for it.
constexpr const char* kWhiteBody =
    "document.addEventListener('DOMContentLoaded', function () {"
    " document.body.style.backgroundColor = '#FFFFFF'; });";

using platform::ScriptHostObject;
using platform::ScriptValue;
using platform::ViewRect;

void logDebug(const std::string& text) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, kFacility, "%s", text.c_str());
}

// A number a page wrote; nothing for anything else, NaN and the infinities.
std::optional<double> finiteNumber(const ScriptValue& value) {
  if (!value.isNumber() || !std::isfinite(value.asNumber())) return std::nullopt;
  return value.asNumber();
}

// The getter is a template argument, so each table entry is a plain function without captures. The
// object is shared with the page's engine and the window detaches it on destruction, hence the
// owner check; without an owner the read gives an empty value.
template <double (VTooltipWindow::*Read)() const>
ScriptValue readNumber(ScriptHostObject& self) {
  VTooltipWindow* window = static_cast<VTooltipWindow::External&>(self).owner();
  return window != nullptr ? ScriptValue::number((window->*Read)()) : ScriptValue();
}

template <void (VTooltipWindow::*Write)(double)>
void writeNumber(ScriptHostObject& self, const ScriptValue& value) {
  VTooltipWindow* window = static_cast<VTooltipWindow::External&>(self).owner();
  const std::optional<double> number = finiteNumber(value);
  if (window != nullptr && number) (window->*Write)(*number);
}

// Keeps what the page writes without changing what it reads: in a window 300 wide, writing 500 to
// UsableWidth fills the stored field, and the next read still gives 300.
template <double VTooltipWindow::ScriptFields::*Field>
void storeNumber(ScriptHostObject& self, const ScriptValue& value) {
  VTooltipWindow* window = static_cast<VTooltipWindow::External&>(self).owner();
  const std::optional<double> number = finiteNumber(value);
  if (window != nullptr && number) window->storedFields().*Field = *number;
}

const platform::ScriptProperty kExternalProperties[] = {
    {"Application",
     [](ScriptHostObject& self) {
       VTooltipWindow* window = static_cast<VTooltipWindow::External&>(self).owner();
       std::shared_ptr<ScriptHostObject> application = window != nullptr ? window->applicationObject() : nullptr;
       return application ? ScriptValue::hostObject(std::move(application)) : ScriptValue::null();
     }},
    {"Parameters",
     [](ScriptHostObject& self) {
       VTooltipWindow* window = static_cast<VTooltipWindow::External&>(self).owner();
       if (window == nullptr || !window->params()) return ScriptValue::null();
       return ScriptValue::hostObject(window->params());
     }},
    {"Width", readNumber<&VTooltipWindow::scriptWidth>, writeNumber<&VTooltipWindow::setScriptWidth>},
    {"Height", readNumber<&VTooltipWindow::scriptHeight>, writeNumber<&VTooltipWindow::setScriptHeight>},
    {"OriginX", readNumber<&VTooltipWindow::scriptOriginX>, writeNumber<&VTooltipWindow::setScriptOriginX>},
    {"OriginY", readNumber<&VTooltipWindow::scriptOriginY>, writeNumber<&VTooltipWindow::setScriptOriginY>},
    {"UsableWidth", readNumber<&VTooltipWindow::usableWidth>,
     storeNumber<&VTooltipWindow::ScriptFields::usableWidth>},
    {"UsableHeight", readNumber<&VTooltipWindow::usableHeight>,
     storeNumber<&VTooltipWindow::ScriptFields::usableHeight>},
    // Pages use this spelling.
    {"AvailbleScreenWidth", readNumber<&VTooltipWindow::availableScreenWidth>,
     storeNumber<&VTooltipWindow::ScriptFields::availbleScreenWidth>},
};
// The page's `external`: nine properties and no methods.
const platform::ScriptClass kExternalClass{"VTooltipWindow", {}, kExternalProperties};

}  // namespace

// services.toolkit must be set, as it is used here without a check. The body reads services_,
// since the argument has been moved from.
VTooltipWindow::VTooltipWindow(TooltipWindowServices services, Form form)
    : services_(std::move(services)), form_(form), external_(std::make_shared<External>(*this, kExternalClass)) {
  const bool popup = form_ == Form::kPopup;
  platform::ui::WindowOptions options;
  options.identifier = popup ? "popupWindow" : "tipWindow";
  options.title = popup ? "Pop-up" : "Tip";
  options.frame = frame_;
  // The tip never takes the keyboard; the pop-up may, never becoming main.
  options.style = popup ? platform::ui::WindowStyle::kBorderless : platform::ui::WindowStyle::kPopUp;
  options.canBecomeMain = false;
  window_ = services_.toolkit->makeWindow(options);
  window_->setKeepAbove(true);
  window_->setHidesOnDeactivate(true);
  if (!popup) {
    window_->setOpacity(1.0);
    window_->setIgnoresMouse(true);
  }
}

bool VTooltipWindow::loadPage() {
  if (pageAsked_) return false;
  // Marked before the lookup, so one failure is final: a missing page or web view is not tried
  // again, and later calls answer false at once.
  pageAsked_ = true;
  const char* name = isPopup() ? "PopupWindow" : "TipWindow";
  std::optional<std::string> path = services_.pathForNamedFile ? services_.pathForNamedFile(name) : std::nullopt;
  if (!path) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "No page is named %s", name);
    return false;
  }
  // The web view comes with the page: a view alone may start a web process.
  const char* view = isPopup() ? "popupView" : "tipView";
  window_->setContent(platform::ui::Layout::webView(view));
  if (platform::ui::Control* control = window_->control(view)) page_ = control->pageHost();
  if (page_ == nullptr) return false;
  // The handlers go in before load(), so that the roots are there when the page's own scripts run.
  page_->onWindowObjectCleared = [this](platform::ScriptEngine& engine) { setRoots(engine); };
  page_->onScriptAlert = [](const std::string& message) {
    if (LogLevelEnabled(kLogNotice)) LogMessage(kLogNotice, kFacility, "TooltipWindow JS: %s", message.c_str());
  };
  page_->load(*path);
  return true;
}

// The page's engine can keep external_ alive and the page's handler holds this window's address,
// so both ties are cut here, while window_ still exists.
VTooltipWindow::~VTooltipWindow() {
  external_->detach();
  if (page_ != nullptr) {
    page_->onWindowObjectCleared = nullptr;
    page_->onScriptAlert = nullptr;
  }
}

// Runs for each new window object, which starts without the roots and without the listener an
// earlier one had. A failure is only logged and does not stop the other steps.
void VTooltipWindow::setRoots(platform::ScriptEngine& engine) {
  if (auto failed = frontend::SetPageRoots(engine, external_, applicationObject())) logDebug("ActiveXObject: " + *failed);
  if (isPopup()) {
    platform::ScriptResult white = engine.evaluate(kWhiteBody, "PopupBackground");
    if (white.failed()) logDebug("Pop-up background: " + white.failure().message);
  }
}

std::shared_ptr<ScriptHostObject> VTooltipWindow::applicationObject() const {
  return services_.application ? services_.application() : nullptr;
}

bool VTooltipWindow::isVisible() const { return window_->isVisible(); }

void VTooltipWindow::orderOut() { window_->hide(); }

ViewRect VTooltipWindow::frame() const { return frame_; }

void VTooltipWindow::setFrame(const ViewRect& frame) {
  // std::clamp hands NaN back unchanged, as its comparisons are all false, so place() could not
  // repair such a frame. Values from the page are filtered by finiteNumber instead.
  if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || !std::isfinite(frame.width) ||
      !std::isfinite(frame.height)) {
    return;
  }
  place(frame);
}

// frame_ takes the held frame, not the asked one, so a page that writes a size and reads it back
// at once sees what was granted.
void VTooltipWindow::place(const ViewRect& frame) {
  frame_ = heldOnScreen(frame);
  window_->setFrame(frame_);
}

void VTooltipWindow::setParams(const shell::VVestamarParameters& parameters) {
  // A copy of its own: the caller's later changes never reach the page.
  params_ = std::make_shared<shell::VVestamarParameters>(parameters);
  // A page loading now draws the set as it loads.
  if (loadPage()) return;
  // Here the page was asked for before, or has just failed to load; without a host or an engine
  // the new set stays in params_.
  platform::ScriptEngine* engine = page_ != nullptr ? page_->scriptEngine() : nullptr;
  if (engine == nullptr) return;
  platform::ScriptResult reloaded = engine->call("Reload", std::span<const ScriptValue>());
  if (reloaded.failed()) logDebug("Reload: " + reloaded.failure().message);
}

void VTooltipWindow::orderFront() {
  loadPage();
  window_->show();
}

double VTooltipWindow::scriptWidth() const { return frame_.width; }
double VTooltipWindow::scriptHeight() const { return frame_.height; }
double VTooltipWindow::scriptOriginX() const { return frame_.x; }
double VTooltipWindow::scriptOriginY() const { return frame_.y; }
// The web view fills the window.
double VTooltipWindow::usableWidth() const { return frame_.width; }
double VTooltipWindow::usableHeight() const { return frame_.height; }

double VTooltipWindow::availableScreenWidth() const {
  const std::vector<platform::ui::Screen> screens = services_.toolkit->screens();
  return screens.empty() ? 0 : screens.front().frame.width;
}

// The width can only shrink here, so setFrame has to give the widest value first. At 300, writing
// 200 is taken and a later 250 is ignored; at the initial width of 1, nothing a page writes makes
// it wider.
void VTooltipWindow::setScriptWidth(double width) {
  ViewRect frame = frame_;
  // A page only ever narrows its window.
  if (!(width < frame.width)) return;
  frame.width = width;
  place(frame);
}

// Unlike the width, the height may grow, and that can move the window: on a single screen from 0
// to 800, a window at y 700 that grows from 50 to 200 ends up at y 600.
void VTooltipWindow::setScriptHeight(double height) {
  ViewRect frame = frame_;
  frame.height = height;
  place(frame);
}

void VTooltipWindow::setScriptOriginX(double x) {
  ViewRect frame = frame_;
  frame.x = x;
  place(frame);
}

void VTooltipWindow::setScriptOriginY(double y) {
  ViewRect frame = frame_;
  frame.y = y;
  place(frame);
}

// On a single 1000 by 800 screen at 0,0, a frame at x 900 and 300 wide has its middle at 1050, on
// no screen; the first screen is used and x becomes 1000 - 300 = 700.
ViewRect VTooltipWindow::heldOnScreen(ViewRect frame) const {
  const std::vector<platform::ui::Screen> screens = services_.toolkit->screens();
  // The screen under the window's middle, else the main one.
  const platform::ui::Screen* screen = screens.empty() ? nullptr : &screens.front();
  const double middleX = frame.x + frame.width / 2;
  const double middleY = frame.y + frame.height / 2;
  for (const platform::ui::Screen& each : screens) {
    const ViewRect& f = each.frame;
    if (middleX >= f.x && middleX < f.x + f.width && middleY >= f.y && middleY < f.y + f.height) {
      screen = &each;
      break;
    }
  }
  if (screen == nullptr) {
    frame.width = std::max(1.0, frame.width);
    frame.height = std::max(1.0, frame.height);
    return frame;
  }
  const ViewRect& area = screen->frame;
  // Sizes come before origins: once the width fits the area, the upper bound for x is not below
  // the lower one, as std::clamp requires.
  frame.width = std::clamp(frame.width, 1.0, std::max(1.0, area.width));
  frame.height = std::clamp(frame.height, 1.0, std::max(1.0, area.height));
  frame.x = std::clamp(frame.x, area.x, area.x + area.width - frame.width);
  frame.y = std::clamp(frame.y, area.y, area.y + area.height - frame.height);
  return frame;
}

}  // namespace reswindow
