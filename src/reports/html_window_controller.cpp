/*
 * Puts a report's HTML page into a native window and carries calls both ways between them. The
 * constructor builds the window, wires its callbacks, applies the zoom and then subscribes to
 * notifications; loadPage starts the page as a separate step. The page's script reaches the
 * controller through the method and property tables, and the controller reaches the page through
 * the engine kept when the page's window object appears. Closing sets closed_, forgets that engine
 * and unregisters the controller, and the page itself is dropped on a later turn of the loop.
 */
#include "reports/html_window_controller.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/bridge.h"
#include "frontend/page_roots.h"
#include "frontend/shell.h"
#include "frontend/zoom_steps.h"
#include "platform/event_loop.h"
#include "platform/script_engine.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu_validator.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;

namespace {

constexpr const char* kZoomSettingsChanged = "VZoomSettingsChanged";
// Hiding the progress after a stop, and clearing tips after the window
// resigned main.
constexpr std::chrono::milliseconds kShortDelay{100};
// Only a starting size: the constructor replaces it when frameRectForWindow is supplied.
constexpr platform::ViewRect kNibFrame{0, 0, 640, 560};

// A stored zoom as its leading integer ("150", "150%", " -20"); 0 when the
// text starts with none.
int LeadingInteger(const std::string& text) {
  // For " -20" the scan starts at the minus sign, reads 20 and returns -20. A sign with no digits
  // after it gives 0, which callers take as no stored zoom.
  std::size_t at = text.find_first_not_of(" \t\n");
  if (at == std::string::npos) return 0;
  bool negative = false;
  // The increment steps over either sign, while the comparison is true for a minus alone.
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Capping at every digit keeps the next multiplication far inside long long, however many
    // digits the text has. The cap lies above INT_MAX, so an overlong number still ends as INT_MAX
    // in the clamp below.
    value = std::min<long long>(value * 10 + (text[at] - '0'), 1LL << 40);
  }
  return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

// A zoom a page or the user may have stored anywhere, held to the steps'
// bounds so the text neither vanishes nor explodes.
int BoundedZoom(int percent) { return std::clamp(percent, frontend::kSmallestZoom, frontend::kLargestZoom); }

// The cast is unchecked, so these handlers may only be put on script classes whose host objects
// are VHTMLWindowControllers.
VHTMLWindowController& Controller(ScriptHostObject& self) { return static_cast<VHTMLWindowController&>(self); }

// An absent object reaches the page as script null, which a script can test for, instead of a host
// object with nothing behind it.
ScriptValue HostValue(std::shared_ptr<ScriptHostObject> object) {
  return object ? ScriptValue::hostObject(std::move(object)) : ScriptValue::null();
}

// --- `external`: the seven methods and eight properties every report
// window's page sees ---

const platform::ScriptMethod kBaseMethods[] = {
    {"LinkCommandChanged", 1,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       Controller(self).linkCommandChanged();
       return ScriptValue();
     }},
    {"QueryActionText", 1,
     [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       return ScriptValue::string(Controller(self).queryActionText(script::OptionalText(arguments, 0)));
     }},
    {"FocusCommandBar", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       Controller(self).focusCommandBar();
       return ScriptValue();
     }},
    {"UpdateCommandBars", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       Controller(self).updateCommandBars();
       return ScriptValue();
     }},
    {"SetProgress", 1,
     [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
       // Anything but a number is no fraction: the bar shows none done.
       Controller(self).setProgress(arguments[0].isNumber() ? arguments[0].asNumber() : 0.0);
       return ScriptValue();
     }},
    {"HideProgress", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       Controller(self).hideProgress();
       return ScriptValue();
     }},
    {"Activate", 0,
     [](ScriptHostObject& self, std::span<const ScriptValue>) {
       Controller(self).activate();
       return ScriptValue();
     }},
};

// Only Caption takes a page's writes; the others are read-only.
const platform::ScriptProperty kBaseProperties[] = {
    {"Application",
     [](ScriptHostObject& self) {
       // The application is looked up at each read, so the page sees null while there is none and
       // the object once there is one.
       bridge::Application* application = Controller(self).applicationObject();
       return HostValue(application != nullptr ? application->pageObject() : nullptr);
     }},
    {"Parent", [](ScriptHostObject& self) { return HostValue(Controller(self).pageSelf()); }},
    {"Parameters", [](ScriptHostObject& self) { return HostValue(Controller(self).parameters()); }},
    {"Report", [](ScriptHostObject& self) { return HostValue(Controller(self).report()); }},
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(Controller(self).windowKey()); }},
    {"Caption", [](ScriptHostObject& self) { return ScriptValue::string(Controller(self).caption()); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       // A value that isn't a string is ignored and leaves both the stored caption and the window
       // title as they were.
       if (value.isString()) Controller(self).setCaption(value.asString());
     }},
    {"Active", [](ScriptHostObject& self) { return ScriptValue::boolean(Controller(self).isActive()); }},
    {"Type", [](ScriptHostObject& self) { return ScriptValue::string(Controller(self).typeString()); }},
};

// Both respondsToAction and the validation of menu entries read this list. An action added here
// also needs its branch in MenuFace::performAction, or choosing it does nothing.
constexpr std::string_view kMenuActions[] = {"performSetScale:", "setAsBookmark:", "addToFavorites:"};

}  // namespace

// --- The script class ---

ReportScriptClass::ReportScriptClass(const char* name, std::span<const platform::ScriptMethod> methods,
                                     std::span<const platform::ScriptProperty> properties, bool baseProperties)
    : class_{name, {}, {}} {
  // The base methods come first and the subclass's own follow.
  methods_.assign(std::begin(kBaseMethods), std::end(kBaseMethods));
  methods_.insert(methods_.end(), methods.begin(), methods.end());
  // With baseProperties false the page still gets the base methods, but no properties except those
  // passed in.
  if (baseProperties) properties_.assign(std::begin(kBaseProperties), std::end(kBaseProperties));
  properties_.insert(properties_.end(), properties.begin(), properties.end());
  // The lists are handed over only when complete, so the class describes the subclass's entries as
  // well as the base's.
  class_.methods = methods_;
  class_.properties = properties_;
}

const platform::ScriptClass& VHTMLWindowController::scriptClass() const {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and all controllers of this class share one description.
  static const ReportScriptClass kClass("VHTMLWindowController", {});
  return kClass.scriptClass();
}

// --- The window's menu actions ---

class VHTMLWindowController::MenuFace final : public ui::MenuTarget {
 public:
  // Borrows the controller that owns it through menuFace_, and so must not be used after that
  // controller is gone; showContextMenu checks for this before it hands the face out.
  explicit MenuFace(VHTMLWindowController& owner) : owner_(owner) {}
  bool respondsToAction(std::string_view action) const override {
    return std::find(std::begin(kMenuActions), std::end(kMenuActions), action) != std::end(kMenuActions);
  }
  // validateMenuItem is virtual, so a subclass such as VHomePage applies its own rules here.
  bool validateMenuEntry(ui::MenuEntry& entry) override { return owner_.validateMenuItem(entry); }
  void performAction(std::string_view action, ui::MenuEntry& sender) override {
    if (action == "performSetScale:") {
      // The entry's tag is either a zoom percentage or one of the two step tags; performSetScale
      // tells them apart.
      owner_.performSetScale(sender.tag);
    } else if (action == "setAsBookmark:") {
      owner_.setAsBookmark(sender.tag);
    } else if (action == "addToFavorites:") {
      owner_.addToFavorites();
    }
  }

 private:
  VHTMLWindowController& owner_;
};

// --- Creation ---

VHTMLWindowController::VHTMLWindowController(ReportServices services, std::shared_ptr<bridge::Report> report,
                                             shell::VVestamarParameters parameters, int windowType)
    : services_(std::move(services)),
      report_(std::move(report)),
      params_(std::make_shared<shell::VVestamarParameters>(std::move(parameters))),
      windowType_(windowType) {
  // Must come first: the caption, the frame and the zoom below all work on the window and web view
  // made here.
  buildWindow();
  ReportContextMenuServices menuServices = services_.contextMenu;
  // Looks the page up at each copy instead of capturing it, because dropPage takes the web view
  // away while the controller may live on.
  menuServices.copy = [this] {
    if (web::PageHost* page = webView()) page->copySelection();
  };
  contextMenu_ = std::make_unique<ReportContextMenu>(std::move(menuServices));
  if (services_.makeVisualCue) cue_ = services_.makeVisualCue();
  if (window_ != nullptr) {
    caption_ = window_->title();
    if (services_.frameRectForWindow) window_->setFrame(services_.frameRectForWindow(windowType_));
  }
  // Without a report there is no name to look a zoom up under, so the page keeps the scale it has.
  if (report_) applyStoredZoom(true);
  observeNotifications();
  setStatusText("");
}

VHTMLWindowController::~VHTMLWindowController() {
  // The callbacks hold a bare pointer to this controller. They are all cleared before close()
  // runs, since closing would otherwise call windowWillClose on an object already being destroyed.
  cue_.reset();
  observers_.clear();
  if (web::PageHost* page = webView()) {
    page->onWindowObjectCleared = nullptr;
    page->onScriptAlert = nullptr;
    page->onConsoleMessage = nullptr;
    page->onWebProcessGone = nullptr;
  }
  if (window_ != nullptr) {
    window_->shouldClose = nullptr;
    window_->onClosed = nullptr;
    window_->onBecameKey = nullptr;
    window_->onResignedKey = nullptr;
    if (!window_->isClosed()) window_->close();
  }
}

void VHTMLWindowController::buildWindow() {
  ui::WindowOptions options{services_.windowId.empty() ? std::string(kWindowId) : services_.windowId, "", kNibFrame,
                            ui::WindowStyle::kTitled};
  // A supplied report frame wins over a plain toolkit window. Ownership stays with frame_ or
  // plainWindow_; window_ only points into whichever of them was filled.
  if (services_.makeReportWindow) frame_ = services_.makeReportWindow(options);
  if (frame_) {
    window_ = &frame_->window();
  } else if (services_.toolkit != nullptr) {
    plainWindow_ = services_.toolkit->makeWindow(options);
    window_ = plainWindow_.get();
  }
  // The controller goes on without a window: control and webView then answer null, and the methods
  // that use them do nothing.
  if (window_ == nullptr) {
    if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kFacility, "Unable to make the report window");
    return;
  }
  using ui::Layout;
  Layout web = Layout::webView(kWebViewId);
  web.expands = true;
  Layout status = Layout::statusLine(kStatusId);
  status.expands = true;
  Layout progress = Layout::progress(kProgressId);
  progress.size = {160, 0};
  Layout bar = Layout::box(
      "statusBar", false,
      {std::move(status), std::move(progress), Layout::button(kPauseId, "Pause"), Layout::button(kStopId, "Stop")});
  window_->setContent(Layout::box("reportContent", true, {std::move(web), std::move(bar)}));
  // The bar and the Stop button come into view with the first setProgress and go again with
  // hideProgress.
  for (const char* hidden : {kProgressId, kPauseId, kStopId}) {
    if (ui::Control* item = control(hidden)) item->setHidden(true);
  }
  if (ui::Control* stop = control(kStopId)) stop->onClick = [this] { handleStopAction(); };
  if (ui::Control* pause = control(kPauseId)) pause->onClick = [this] { handlePauseAction(); };

  window_->shouldClose = [this] {
    // The page stops its work while the window is still there to show it.
    page().executeAction("ProgressStop");
    // Tells windowWillClose that the page has had its stop, so it isn't sent twice. A close that
    // doesn't pass through this callback leaves the flag unset, and windowWillClose sends the stop
    // itself. Returning true means the page can't hold the window open.
    progressStopSent_ = true;
    return true;
  };
  window_->onClosed = [this] { windowWillClose(); };
  window_->onBecameKey = [this] { windowDidBecomeMain(); };
  window_->onResignedKey = [this] { windowDidResignMain(); };

  if (web::PageHost* page = webView()) {
    // Goes through the virtual method, so a subclass such as VHomePage can decide which roots its
    // page gets.
    page->onWindowObjectCleared = [this](platform::ScriptEngine& engine) { windowScriptObjectAvailable(engine); };
    page->onScriptAlert = [this](const std::string& message) {
      if (LogLevelEnabled(alertLog_.level))
        VLogMessage(alertLog_.level, alertLog_.facility, alertLog_.prefix + message);
    };
    page->onConsoleMessage = [](const std::string& message, const std::string& source, unsigned line) {
      if (LogLevelEnabled(kLogNotice)) {
        VLogMessage(kLogNotice, kFacility,
                    "JavaScript Runtime: " + message + " (" + source + ":" + std::to_string(line) + ")");
      }
    };
    // The engine went with its process. Clearing the pointer makes pageEngine answer null until a
    // new page brings its own engine through keepPageEngine.
    page->onWebProcessGone = [this] { webScriptObject_ = nullptr; };
  }
}

void VHTMLWindowController::observeNotifications() {
  // Without a notification centre the window merely doesn't follow screen and zoom changes. The
  // handlers capture a bare this, so the tokens in observers_ must be dropped before the
  // controller goes; both windowWillClose and the destructor do that. Delivery is on the posting
  // thread, and the handlers touch the window, so posters must be on the window's thread.
  if (services_.notifications == nullptr) return;
  observers_.push_back(services_.notifications->addObserver(
      shell::kAvailableScreenFrameHasChangedNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
      [this](const platform::Notification&) { handleAvailableScreenChanged(); }));
  observers_.push_back(services_.notifications->addObserver(
      kZoomSettingsChanged, std::nullopt, platform::NotificationDelivery::PostingThread,
      [this](const platform::Notification&) { zoomSettingsChanged(); }));
}

void VHTMLWindowController::loadPage() {
  // buildWindow has wired the page's callbacks by now; loading before that would let a page start
  // without its roots.
  if (web::PageHost* page = webView(); page != nullptr && report_) page->load(report_->reportPath());
}

// True means only that printing was started; the outcome arrives later through finished, where
// anything but kPrinted counts as false. When this returns false, finished is not called at all.
bool VHTMLWindowController::printPage(std::function<void(bool printed)> finished) {
  web::PageHost* page = webView();
  if (page == nullptr || closed_) return false;
  page->print([finished = std::move(finished)](web::PageHost::PrintOutcome outcome) {
    if (finished) finished(outcome == web::PageHost::PrintOutcome::kPrinted);
  });
  return true;
}

// --- Window ---

platform::ui::Window* VHTMLWindowController::window() { return window_; }

ui::Control* VHTMLWindowController::control(const char* identifier) const {
  return window_ != nullptr ? window_->control(identifier) : nullptr;
}

// Looked up anew each time, since dropPage replaces the window's content. Null before a window
// exists and after the page was dropped, so callers test it.
web::PageHost* VHTMLWindowController::webView() const {
  ui::Control* view = control(kWebViewId);
  return view != nullptr ? view->pageHost() : nullptr;
}

void VHTMLWindowController::showWindow() {
  if (window_ != nullptr && !closed_) window_->makeKeyAndOrderFront();
}

void VHTMLWindowController::makeWindowKeyAndOrderFront() { showWindow(); }

// Asks the registry to let go of this controller under its key; the native window isn't touched
// here. A controller with no key was never registered under one and has nothing to remove.
void VHTMLWindowController::closeWindow() {
  if (!windowKey_.empty() && services_.removeWindowController) services_.removeWindowController(windowKey_);
}

platform::ui::MenuTarget* VHTMLWindowController::menuTarget() {
  // Made on first use and then kept, so the bare pointer handed out stays good as long as the
  // controller lives.
  if (!menuFace_) menuFace_ = std::make_shared<MenuFace>(*this);
  return menuFace_.get();
}

void VHTMLWindowController::setCaption(const std::string& caption) {
  caption_ = caption;
  if (window_ != nullptr) window_->setTitle(caption);
}

bool VHTMLWindowController::isActive() const { return window_ != nullptr && !closed_ && window_->isMain(); }

bridge::Application* VHTMLWindowController::applicationObject() const {
  return services_.application ? services_.application() : nullptr;
}

std::string VHTMLWindowController::statusText() const {
  ui::Control* status = control(kStatusId);
  return status != nullptr ? status->text() : std::string();
}

void VHTMLWindowController::setStatusText(const std::string& text) {
  if (ui::Control* status = control(kStatusId)) status->setText(text);
}

// Null without a toolkit; the delayed steps are then skipped rather than run at once.
platform::EventLoop* VHTMLWindowController::loop() const {
  return services_.toolkit != nullptr ? &services_.toolkit->loop() : nullptr;
}

// --- The page ---

void VHTMLWindowController::windowScriptObjectAvailable(platform::ScriptEngine& engine) {
  bridge::Application* application = applicationObject();
  const auto failed =
      frontend::SetPageRoots(engine, pageSelf(), application != nullptr ? application->pageObject() : nullptr);
  // A failure is logged and no more: the engine is still kept below, so calls into the page go on
  // working.
  if (failed && LogLevelEnabled(kLogError))
    VLogMessage(kLogError, kFacility, "The page's ActiveXObject failed: " + *failed);
  keepPageEngine(engine);
}

void VHTMLWindowController::keepPageEngine(platform::ScriptEngine& engine) {
  // A page that sets up its window object late, after the close, can't bring the engine back.
  webScriptObject_ = closed_ ? nullptr : &engine;
}

std::shared_ptr<ScriptHostObject> VHTMLWindowController::pageSelf() {
  // Not owning: the page lives inside this controller's window and goes
  // with it, so it never keeps the controller alive.
  return std::shared_ptr<ScriptHostObject>(std::shared_ptr<void>(), static_cast<ScriptHostObject*>(this));
}

platform::ScriptEngine* VHTMLWindowController::pageEngine() const {
  if (webScriptObject_ == nullptr || closed_) return nullptr;
  // A page that went (a reload, a crashed web process) left its engine
  // behind: only the page host's current one is called.
  web::PageHost* page = webView();
  return page != nullptr && page->scriptEngine() == webScriptObject_ ? webScriptObject_ : nullptr;
}

std::string VHTMLWindowController::getLinkCommand() const { return pageCalls_.linkCommand().value_or(std::string()); }

frontend::WorkspaceProperties VHTMLWindowController::getWorkspaceProperties() const {
  frontend::WorkspaceProperties properties;
  properties["Type"] = "report";
  // The key is left out when the page gives no link command, so a reader can tell that from an
  // empty one.
  if (std::optional<std::string> link = pageCalls_.linkCommand()) properties["LinkCommand"] = *link;
  frontend::PutWindowState(properties, window_);
  return properties;
}

void VHTMLWindowController::setWorkspaceProperties(const frontend::WorkspaceProperties& properties) {
  if (window_ != nullptr) frontend::RestoreWindowState(properties, *window_);
}

void VHTMLWindowController::setAsBookmark(int tag) {
  // The link command is what a bookmark opens, so a page that gives none gets no bookmark;
  // addToFavorites follows the same rule.
  std::optional<std::string> link = pageCalls_.linkCommand();
  if (link && services_.setBookmark) services_.setBookmark(tag, caption_, *link);
}

void VHTMLWindowController::addToFavorites() {
  std::optional<std::string> link = pageCalls_.linkCommand();
  if (link && services_.addFavorite) services_.addFavorite(caption_, *link);
}

void VHTMLWindowController::showContextMenu(const shell::VVestamarParameters& parameters) {
  if (closed_) return;
  std::shared_ptr<ui::Menu> menu = contextMenu_->reloadContextMenu(parameters);
  ui::Control* view = control(kWebViewId);
  if (view == nullptr) return;
  // The menu asks for its targets later, when the window may be closed or the controller gone. The
  // weak pointer lets the chain come back empty then, and keeps an open menu from holding the
  // controller. The context menu's own actions are offered before the window's.
  std::weak_ptr<VHTMLWindowController> weak = weak_from_this();
  auto popUp = std::make_shared<ui::ContextMenu>(std::move(menu), [weak] {
    std::vector<ui::MenuTarget*> chain;
    if (std::shared_ptr<VHTMLWindowController> self = weak.lock(); self && !self->closed_) {
      chain.push_back(self->contextMenu_.get());
      chain.push_back(self->menuTarget());
    }
    return chain;
  });
  auto coordinate = [&parameters](const char* key) {
    const std::string value = parameters.getValueJS(key);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // Text that doesn't start with a number, and "inf" or "nan", gives 0, while "12px" gives 12.
    // The menu thus opens at a usable point whatever the page sent.
    return end != value.c_str() && std::isfinite(number) ? number : 0.0;
  };
  view->popUpContextMenu(std::move(popUp), platform::ViewPoint{coordinate("x"), coordinate("y")});
}

void VHTMLWindowController::showVisualCue(const std::string& cueType, platform::ViewPoint point) {
  if (!cue_ || window_ == nullptr || services_.defaults == nullptr ||
      !services_.defaults->boolValue("ShowVisualCues")) {
    return;
  }
  ui::Control* view = control(kWebViewId);
  if (view == nullptr) return;
  // The page counts from its top left; the cue's point is the screen's,
  // from the bottom left.
  const platform::ViewRect inWindow = view->frameInWindow();
  const platform::ViewRect frame = window_->frame();
  cue_->setCueType(cueType);
  // The page's y is turned over within the view's height. With the window at y 100, the view 24
  // above its bottom and 500 high, a page y of 30 becomes 100 + 24 + 500 - 30 = 594.
  cue_->orderFrontAtPoint({frame.x + inWindow.x + point.x, frame.y + inWindow.y + view->size().height - point.y},
                          window_);
}

// --- Zoom ---

int VHTMLWindowController::storedZoom() const {
  // 0 stands for no zoom of the report's own, whether there is no application, no report, no
  // preferences or no number in the text. The value is kept under the report's name, so windows
  // showing the same report share it.
  bridge::Application* application = applicationObject();
  if (application == nullptr || !report_) return 0;
  std::shared_ptr<bridge::UserPreferences> preferences = application->userPreferences(kZoomPreferencesPath);
  return preferences ? LeadingInteger(preferences->getValue(report_->reportName(), kZoomValueName, "0")) : 0;
}

int VHTMLWindowController::defaultZoom() const {
  const std::int64_t zoom = services_.defaults != nullptr ? services_.defaults->integerValue("DefaultZoom", 100) : 100;
  // A stored 0 means 100 percent. It is caught before BoundedZoom, which would turn it into the
  // smallest step instead.
  if (zoom == 0) return 100;
  return BoundedZoom(static_cast<int>(std::clamp<std::int64_t>(zoom, INT_MIN, INT_MAX)));
}

void VHTMLWindowController::applyStoredZoom(bool keep) {
  const int stored = storedZoom();
  // The raw value is kept, 0 included, because the menu's check mark and the next zoom step start
  // from it. zoomSettingsChanged passes false, so a changed setting redraws the page without
  // altering the zoom chosen in this window.
  if (keep) zoomFactor_ = stored;
  if (stored != 0) {
    // The report's own zoom comes first. Failing that, the page is shown at 100 when the default
    // zoom is reserved for resources, and at the user's default otherwise.
    setTextZoom(BoundedZoom(stored));
  } else if (services_.defaults != nullptr && services_.defaults->boolValue("UseDefaultZoomOnlyWithResources")) {
    setTextZoom(100);
  } else {
    setTextZoom(defaultZoom());
  }
}

void VHTMLWindowController::setTextZoom(int percent) {
  // The page host takes a factor, so 150 percent becomes 1.5.
  if (web::PageHost* page = webView()) page->setTextZoom(static_cast<float>(percent) / 100.0f);
}

void VHTMLWindowController::zoomSettingsChanged() {
  if (report_) applyStoredZoom(false);
}

void VHTMLWindowController::performSetScale(std::optional<int> tag) {
  // 0 goes back to the default zoom and is what a call without a tag ends with; it is stored as
  // "0", which storedZoom reads as none.
  int zoom = 0;
  if (tag && (*tag == frontend::kZoomInTag || *tag == frontend::kZoomOutTag)) {
    // A step starts from what is on screen: the window's own zoom held to the bounds, or the
    // default when it has none.
    zoom = frontend::SteppedZoom(*tag, zoomFactor_ != 0 ? BoundedZoom(zoomFactor_) : defaultZoom());
  } else if (tag) {
    zoom = *tag;
  }
  bridge::Application* application = applicationObject();
  if (application != nullptr && report_) {
    if (auto preferences = application->userPreferences(kZoomPreferencesPath)) {
      preferences->setValue(report_->reportName(), kZoomValueName, std::to_string(zoom));
    }
  }
  // Kept as chosen and bounded only for display, so that validateMenuItem can match it against the
  // menu entry's tag.
  zoomFactor_ = zoom;
  setTextZoom(zoom == 0 ? defaultZoom() : BoundedZoom(zoom));
}

bool VHTMLWindowController::validateMenuItem(platform::ui::MenuEntry& item) const {
  // Other entries are enabled when this window has their action and disabled otherwise; the zoom
  // rules below don't concern them.
  if (item.action != "performSetScale:") {
    return std::find(std::begin(kMenuActions), std::end(kMenuActions), item.action) != std::end(kMenuActions);
  }
  item.state = item.tag == zoomFactor_ ? ui::MenuState::kOn : ui::MenuState::kOff;
  const int current = zoomFactor_ != 0 ? BoundedZoom(zoomFactor_) : 0;
  if (item.tag == frontend::kZoomInTag) return current < frontend::kLargestZoom;
  // With no zoom of its own, current is 0, which would fail the comparison with the smallest step,
  // so that case is let through by name. Zooming in needs no such exception, as 0 is below the
  // largest step.
  if (item.tag == frontend::kZoomOutTag) return current == 0 || current > frontend::kSmallestZoom;
  return true;
}

// --- Progress ---

void VHTMLWindowController::setProgress(double fraction) {
  if (ui::Control* bar = control(kProgressId)) {
    bar->setFraction(ui::shownFraction(fraction));
    bar->setHidden(false);
  }
  if (ui::Control* stop = control(kStopId)) stop->setHidden(false);
  // Fills the status line only when it is empty, so a message already shown there stays.
  if (statusText().empty()) setStatusText(kGenerating);
}

void VHTMLWindowController::hideProgress() {
  // Takes back only the text setProgress put there; any other status outlives the progress bar.
  if (statusText() == kGenerating) setStatusText("");
  if (ui::Control* bar = control(kProgressId)) bar->setHidden(true);
  if (ui::Control* stop = control(kStopId)) stop->setHidden(true);
}

void VHTMLWindowController::handlePauseAction() {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kFacility, "VHTMLWindowController Paused not implemented");
}

void VHTMLWindowController::handleStopAction() {
  // The page is told first and the bar hidden a moment later, so progress the page still reports
  // in between is hidden too. The weak pointer covers a window that goes away during the wait.
  page().executeAction("ProgressStop");
  platform::EventLoop* events = loop();
  if (events == nullptr) return;
  std::weak_ptr<VHTMLWindowController> weak = weak_from_this();
  events->after(kShortDelay, [weak] {
    if (auto self = weak.lock()) self->hideProgress();
  });
}

// --- Script methods ---

void VHTMLWindowController::linkCommandChanged() {
  // The web view draws itself anew; the link command is asked for when it
  // is needed.
}

std::string VHTMLWindowController::queryActionText(const std::string& action) {
  // A page with no answer gives an empty string, so the calling script always receives text.
  return page().queryActionText(action).value_or(std::string());
}

void VHTMLWindowController::focusCommandBar() {
  // The base window has no command bar; a subclass that builds one gives
  // its first item the keyboard.
}

void VHTMLWindowController::activate() {
  if (ui::Control* view = control(kWebViewId)) view->grabFocus();
}

// --- Window events ---

void VHTMLWindowController::windowWillClose() {
  // Unregistering below can lead back here, and this makes a second call harmless. The page's stop
  // has to go out before closed_ is set, because pageEngine answers null from then on.
  if (closed_) return;
  if (!progressStopSent_) page().executeAction("ProgressStop");
  progressStopSent_ = true;
  closed_ = true;
  webScriptObject_ = nullptr;
  observers_.clear();
  // Unregistering may drop the registry's hold on this controller while the
  // window's callback still runs: keep it until the loop's next turn.
  std::shared_ptr<VHTMLWindowController> self = weak_from_this().lock();
  closeWindow();
  if (bridge::Application* application = applicationObject()) application->processAllCallSoons();
  // The page goes with its engine, then the controller; a page of another
  // window that still holds this one keeps only the controller.
  if (self && loop() != nullptr) {
    // The posted task holds the last sure reference: it drops the page first and then lets the
    // controller go, which may destroy it. The lambda is mutable because reset changes its
    // captured pointer.
    loop()->post([self]() mutable {
      self->dropPage();
      self.reset();
    });
  }
}

void VHTMLWindowController::dropPage() {
  // Only for a closed window. The callbacks go before the content is replaced, so the page can't
  // call into the controller while it is torn down.
  if (window_ == nullptr || !closed_) return;
  if (web::PageHost* page = webView()) {
    page->onWindowObjectCleared = nullptr;
    page->onScriptAlert = nullptr;
    page->onConsoleMessage = nullptr;
    page->onWebProcessGone = nullptr;
  }
  window_->setContent(ui::Layout::box("reportContent", true, {}));
}

void VHTMLWindowController::windowDidBecomeMain() {
  if (services_.clearPreviousAndNextSubmenus) services_.clearPreviousAndNextSubmenus();
}

void VHTMLWindowController::windowDidResignMain() {
  platform::EventLoop* events = loop();
  if (events == nullptr || closed_) return;
  std::weak_ptr<VHTMLWindowController> weak = weak_from_this();
  // By the time this runs the controller may be gone; the weak pointer then makes it do nothing.
  events->after(kShortDelay, [weak] {
    if (auto self = weak.lock()) self->clearTipWindowHack();
  });
}

void VHTMLWindowController::clearTipWindowHack() {
  if (services_.executeCommandString) services_.executeCommandString(shell::PointerLeftWindowCommand(windowKey_));
}

void VHTMLWindowController::handleAvailableScreenChanged() {
  // Without reviseWindowFrame the window keeps its frame; otherwise the new one is worked out from
  // the present frame and the window type, so a window the user has moved isn't sent back to its
  // first place.
  if (window_ == nullptr || closed_ || !services_.reviseWindowFrame) return;
  window_->setFrame(services_.reviseWindowFrame(window_->frame(), windowType_));
}

}  // namespace reports
