/*
 * Puts a web page in a small floating panel and passes command parameters to it. The constructor
 * makes the window, finds its page host, hooks the page's script events and only then loads the
 * page. Whenever the page's window object is cleared, setRoots gives the engine the external
 * object, whose getters ask the controller for its current state. setParameters therefore stores
 * the new set first and then tells the page to read it again. The destructor cuts the links that
 * lead from the external object, the page and the window back to the controller.
 */
#include "reports/information_window.h"

#include <algorithm>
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

namespace reports {
namespace {

constexpr const char* kFacility = "InfoWindow";
constexpr platform::ViewSize kPanelSize{320, 380};

using platform::ScriptHostObject;
using platform::ScriptValue;

void logDebug(const std::string& text) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, kFacility, "%s", text.c_str());
}

// The cast checks nothing at run time: it holds because kExternalClass is given only to the
// External made in the constructor. The owner may be null, so both getters test it.
VInformationWindowController* ControllerOf(ScriptHostObject& self) {
  return static_cast<VInformationWindowController::External&>(self).owner();
}

const platform::ScriptProperty kExternalProperties[] = {
    {"Application",
     [](ScriptHostObject& self) {
       VInformationWindowController* controller = ControllerOf(self);
       std::shared_ptr<ScriptHostObject> application = controller != nullptr ? controller->applicationObject() : nullptr;
       return application ? ScriptValue::hostObject(std::move(application)) : ScriptValue::null();
     }},
    {"Parameters",
     [](ScriptHostObject& self) {
       VInformationWindowController* controller = ControllerOf(self);
       if (controller == nullptr) return ScriptValue::null();
       // Hands out the set held at this moment. setParameters replaces the pointer instead of
       // changing the set, so a script that kept the object from an earlier read still sees the
       // old values.
       return ScriptValue::hostObject(controller->parameters());
     }},
};
// The page's `external`: Application and Parameters, nothing else.
const platform::ScriptClass kExternalClass{"VInformationWindowController", {}, kExternalProperties};

}  // namespace

VInformationWindowController::VInformationWindowController(InformationWindowServices services)
    : services_(std::move(services)),
      external_(std::make_shared<External>(*this, kExternalClass)),
      parameters_(std::make_shared<shell::VVestamarParameters>(kInitialCommand)) {
  platform::ui::Toolkit& toolkit = *services_.toolkit;
  // Centred on the main screen's work area.
  const std::vector<platform::ui::Screen> screens = toolkit.screens();
  platform::ViewRect frame{100, 100, kPanelSize.width, kPanelSize.height};
  if (!screens.empty()) {
    const platform::ViewRect& area = screens.front().workArea;
    // On a work area 1440 wide that starts at x 0, this gives (1440 - 320) / 2 = 560. On an area
    // smaller than the panel the offset stops at 0, so the panel starts at the area's origin and
    // not before it.
    frame.x = area.x + std::max(0.0, (area.width - frame.width) / 2);
    frame.y = area.y + std::max(0.0, (area.height - frame.height) / 2);
  }
  platform::ui::WindowOptions options;
  options.identifier = "informationWindow";
  options.title = "Information";
  options.frame = frame;
  options.style = platform::ui::WindowStyle::kTitled;
  // A floating panel: it may take the keyboard, never the main window's role.
  options.canBecomeMain = false;
  window_ = toolkit.makeWindow(options);
  window_->setKeepAbove(true);
  if (services_.defaults != nullptr) window_->setFrameAutosaveName(kAutosaveName, *services_.defaults, screens);
  // There is one for the life of the program: the close box hides it.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
  window_->setContent(platform::ui::Layout::webView("informationView"));
  // page_ is borrowed from the control and stays null when there is no page host; the other
  // methods test for that.
  if (platform::ui::Control* control = window_->control("informationView")) page_ = control->pageHost();
  if (page_ == nullptr) return;
  // Both hooks are in place before load, so the first window object of the page gets its roots
  // too.
  page_->onWindowObjectCleared = [this](platform::ScriptEngine& engine) { setRoots(engine); };
  page_->onScriptAlert = [](const std::string& message) {
    if (LogLevelEnabled(kLogNotice)) LogMessage(kLogNotice, kFacility, "InfoWindow JS: %s", message.c_str());
  };
  std::optional<std::string> path =
      services_.pathForNamedFile ? services_.pathForNamedFile("InfoWindowReport") : std::nullopt;
  if (!path) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "No page is named InfoWindowReport");
    return;
  }
  page_->load(*path);
}

VInformationWindowController::~VInformationWindowController() {
  // The external object is shared and can outlive this controller, so it must lose its owner here.
  // The page and window handlers capture `this` and are cleared for the same reason.
  external_->detach();
  if (page_ != nullptr) {
    page_->onWindowObjectCleared = nullptr;
    page_->onScriptAlert = nullptr;
  }
  window_->shouldClose = nullptr;
}

void VInformationWindowController::setRoots(platform::ScriptEngine& engine) {
  if (auto failed = frontend::SetPageRoots(engine, external_, applicationObject())) logDebug("ActiveXObject: " + *failed);
}

std::shared_ptr<ScriptHostObject> VInformationWindowController::applicationObject() const {
  return services_.application ? services_.application() : nullptr;
}

void VInformationWindowController::setParameters(const shell::VVestamarParameters& parameters) {
  // Parsed again from its text: a set of its own, which the caller can no
  // longer change.
  parameters_ = std::make_shared<shell::VVestamarParameters>(parameters.render());
  // With no page or engine the set is still stored, and a page that starts later finds it through
  // Parameters.
  platform::ScriptEngine* engine = page_ != nullptr ? page_->scriptEngine() : nullptr;
  if (engine == nullptr) return;
  const ScriptValue action = ScriptValue::string("UpdateParameters");
  platform::ScriptResult updated = engine->call("UI.OnExecuteAction", std::span(&action, 1));
  if (updated.failed()) logDebug("UpdateParameters: " + updated.failure().message);
}

bool VInformationWindowController::isVisible() const { return window_->isVisible(); }

void VInformationWindowController::showWindow() { window_->makeKeyAndOrderFront(); }

}  // namespace reports
