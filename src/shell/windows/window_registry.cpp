/*
 * Keeps the open window controllers in a vector of key and shared pointer, and answers look-ups by
 * walking it in registration order. Both ways of adding end in store, which hooks the window, sets
 * its key, tells the activity object and, for a resource, drops the cached ID list and posts a
 * notification; removal undoes the entry and reports in the same way. Opening a resource builds
 * the controller step by step and registers it last. Screen changes pass through a timer that
 * updates the work areas from which new frames are computed.
 */
#include "shell/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/log/assertion.h"
#include "core/unicode/case_mapping.h"
#include "frontend/registry.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "shell/util/strings.h"
#include "shell/windows/window_placement.h"

namespace shell {

using frontend::WindowController;
using frontend::WindowKind;
using platform::ViewRect;
using reswindow::ResourceController;

namespace {

constexpr const char* kFacility = "Application";
constexpr std::chrono::milliseconds kScreenUpdateDelay{100};

void logLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kFacility, text);
}

ResourceController* asResource(WindowController* controller) {
  // The kind test must come first, as static_cast checks nothing itself. A null controller gives
  // null, so results of other look-ups can be passed straight in.
  return controller != nullptr && frontend::isKindOf(*controller, WindowKind::kResource)
             ? static_cast<ResourceController*>(controller)
             : nullptr;
}

// Known resources by sort title (case-insensitive), then by ID; resources
// the catalogue does not know after them, by ID. A strict weak order, which
// "unknown compares equal to anything" is not.
struct OpenResource {
  std::string id;
  std::optional<std::u16string> sortTitle;
};

bool sortsBefore(const OpenResource& a, const OpenResource& b) {
  // Just one of the two has a title here, and that one goes first.
  if (a.sortTitle.has_value() != b.sortTitle.has_value()) return a.sortTitle.has_value();
  if (a.sortTitle) {
    // Equal titles fall through to the ID, so two editions with the same title still have a fixed
    // order.
    if (int order = UStrCompareNoCase(*a.sortTitle, *b.sortTitle); order != 0) return order < 0;
  }
  return a.id < b.id;
}

}  // namespace

WindowRegistry::WindowRegistry(WindowRegistryServices services) : services_(std::move(services)) {
  controllers_.reserve(20);
  // Both areas start equal, so until a first change reviseWindowFrame scales by 1 and gives a
  // frame back as it was.
  available_ = priorAvailable_ = mainWorkArea();
  // The top-left corner of the area, as y grows upwards.
  cascadePoint_ = {available_.x, available_.y + available_.height};
  // The callback holds a bare `this`; the destructor has to clear it.
  services_.toolkit.onScreensChanged = [this] { applicationDidChangeScreenParameters(); };
  observing_.push_back(services_.notifications.addObserver(
      kSearchResultWindowHasClaimedSearchTarget, std::nullopt, platform::NotificationDelivery::PostingThread,
      [this](const platform::Notification& notification) { searchTargetKey_ = notification.object; }));
  observing_.push_back(services_.notifications.addObserver(
      kSearchResultWindowHasReleasedSearchTarget, std::nullopt, platform::NotificationDelivery::PostingThread,
      [this](const platform::Notification& notification) {
        // The comparison only decides whether a line is logged. The key is cleared in either case.
        if (notification.object != searchTargetKey_)
          logLine(kLogError,
                  "Invalid object has released Search Target " + notification.object + " vs " + searchTargetKey_);
        searchTargetKey_.clear();
      }));
}

WindowRegistry::~WindowRegistry() {
  // The screen callback and the pending timer both hold a bare `this` and would run on a dead
  // registry. Window handlers need no such step: they hold a weak pointer to self_, which expires
  // with the registry.
  services_.toolkit.onScreensChanged = nullptr;
  if (screenUpdateTimer_ != 0) services_.toolkit.loop().cancel(screenUpdateTimer_);
}

std::vector<WindowRegistry::Entry>::iterator WindowRegistry::find(const std::string& key) {
  return std::find_if(controllers_.begin(), controllers_.end(), [&](const Entry& e) { return e.first == key; });
}

std::string WindowRegistry::addWindowController(std::shared_ptr<WindowController> controller) {
  // The counter only grows and steps over keys taken by name, so a generated
  // key never replaces a live controller.
  std::string key;
  // If the only controller was added by name as "window2", the counter stands at 1; the next
  // number gives "window2", which is taken, so the loop goes on to "window3".
  do key = "window" + std::to_string(++windowControllerCount_);
  while (find(key) != controllers_.end());
  store(std::move(controller), key);
  return key;
}

void WindowRegistry::addWindowController(std::shared_ptr<WindowController> controller, const std::string& key) {
  store(std::move(controller), key);
  // Raises the counter to at least the number of entries: after three controllers added by name to
  // an empty registry, the next generated key is "window4".
  windowControllerCount_ = std::max(windowControllerCount_, static_cast<int>(controllers_.size()));
}

std::string WindowRegistry::registerReportWindowController(std::shared_ptr<WindowController> controller) {
  // store dereferences the controller at once, so a null one has to be caught before it.
  VESTAMAR_ASSERT_AS(controller != nullptr, "windowController != nil");
  return addWindowController(std::move(controller));
}

void WindowRegistry::store(std::shared_ptr<WindowController> controller, const std::string& key) {
  // This reference is taken before the pointer is moved into the vector, because `controller` is
  // empty afterwards. The entry keeps the object alive.
  WindowController& stored = *controller;
  followBecomingMain(controller);
  // A key already in use keeps its place in the order, and the registry lets go of the controller
  // it held there.
  if (auto at = find(key); at != controllers_.end())
    at->second = std::move(controller);
  else
    controllers_.emplace_back(key, std::move(controller));
  // windowControllerForName and resourceControllerForName compare the controller's own key, not
  // the entry's, so the two have to agree.
  stored.setWindowKey(key);
  // Every registered window shows the application's menu bar.
  if (platform::ui::Window* window = stored.window(); window != nullptr && frontend::isRegistered<MainMenu>())
    window->setMenuBar(&frontend::implementation<MainMenu>().menuBar());
  if (services_.activity != nullptr) services_.activity->windowControllerActivated(stored);
  logLine(kLogInfo, "Added window controller: " + key);
  if (frontend::isExactly(stored, WindowKind::kResource)) openResourcesChanged();
}

void WindowRegistry::removeWindowController(const std::string& key) {
  auto at = find(key);
  if (at == controllers_.end()) {
    logLine(kLogError, "Could not find window controller for key: " + key);
    return;
  }
  // Holds the controller through the rest of the method, since the registry may have had the last
  // reference. The entry is erased before anyone is told, so a look-up made from those calls no
  // longer finds it.
  std::shared_ptr<WindowController> held = std::move(at->second);
  controllers_.erase(at);
  if (services_.activity != nullptr) services_.activity->windowControllerClosed(*held);
  if (services_.hideTipWindow) services_.hideTipWindow();
  logLine(kLogInfo, "Removed window controller: " + key);
  if (frontend::isExactly(*held, WindowKind::kResource)) openResourcesChanged();
}

void WindowRegistry::openResourcesChanged() {
  // The cache goes before the post, so an observer that asks for the list in response gets a newly
  // built one.
  openResourceIDs_.reset();
  logLine(kLogDebug, std::string("Posting notification: ") + kListOfOpenResourcesHasChangedNotification + ".");
  services_.notifications.post({.name = kListOfOpenResourcesHasChangedNotification, .object = kAppControllerObject});
}

ResourceController* WindowRegistry::resourceControllerForResourceID(const std::string& resourceID) {
  for (const auto& [key, controller] : controllers_)
    if (frontend::isExactly(*controller, WindowKind::kResource)) {
      auto* resource = static_cast<ResourceController*>(controller.get());
      // When several windows show the same resource, the one registered first is returned.
      if (resource->resourceID() == resourceID) return resource;
    }
  return nullptr;
}

ResourceController* WindowRegistry::resourceControllerForName(const std::string& key) {
  for (const auto& [k, controller] : controllers_)
    if (ResourceController* resource = asResource(controller.get()); resource && resource->windowKey() == key)
      return resource;
  return nullptr;
}

ResourceController* WindowRegistry::resourceControllerWithLinkSet(const std::string& linkSet) {
  for (const auto& [key, controller] : controllers_)
    if (ResourceController* resource = asResource(controller.get()); resource && resource->linkSet() == linkSet)
      return resource;
  return nullptr;
}

WindowController* WindowRegistry::windowControllerForName(const std::string& key) {
  for (const auto& [k, controller] : controllers_)
    if (controller->windowKey() == key) return controller.get();
  return nullptr;
}

WindowController* WindowRegistry::frontWindowController() {
  for (const auto& [key, controller] : controllers_)
    if (platform::ui::Window* window = controller->window(); window && window->isMain()) return controller.get();
  return nullptr;
}

bool WindowRegistry::frontWindowIsResource() { return asResource(frontWindowController()) != nullptr; }

WindowController* WindowRegistry::frontmostSearchResult() {
  if (services_.activity == nullptr) return nullptr;
  // The order comes from the activity object's recent windows, not from controllers_, which knows
  // only the order of registration.
  for (WindowController* controller : services_.activity->recentWindowControllers())
    if (controller != nullptr && frontend::isKindOf(*controller, WindowKind::kSearchResults)) return controller;
  return nullptr;
}

WindowController* WindowRegistry::homePageController() {
  for (const auto& [key, controller] : controllers_)
    if (frontend::isExactly(*controller, WindowKind::kHomePage)) return controller.get();
  return nullptr;
}

std::vector<std::string> WindowRegistry::listOfOpenResourceIDs() {
  // The list is built on the first request and reused until a resource window is added or removed.
  // Callers get a copy, so they may change theirs.
  if (!openResourceIDs_) {
    std::vector<OpenResource> open;
    for (const auto& [key, controller] : controllers_) {
      if (!frontend::isExactly(*controller, WindowKind::kResource)) continue;
      const std::string& id = static_cast<ResourceController&>(*controller).resourceID();
      // A resource open in two windows is listed once.
      if (std::any_of(open.begin(), open.end(), [&](const OpenResource& r) { return r.id == id; })) continue;
      OpenResource resource{id, std::nullopt};
      if (std::optional<CatalogueRecord> record = services_.catalogue.resourceForResourceID(id))
        resource.sortTitle = NewUint16String(record->preferredSortTitle);
      open.push_back(std::move(resource));
    }
    std::sort(open.begin(), open.end(), sortsBefore);
    // Creates the list even when nothing is open, so that an empty answer is cached as well.
    openResourceIDs_.emplace();
    for (OpenResource& resource : open) openResourceIDs_->push_back(std::move(resource.id));
  }
  return *openResourceIDs_;
}

std::vector<WindowController*> WindowRegistry::listOfOpenReports() {
  std::vector<WindowController*> reports;
  for (const auto& [key, controller] : controllers_)
    if (frontend::isSubkindOf(*controller, WindowKind::kReportBase)) reports.push_back(controller.get());
  return reports;
}

std::vector<WindowController*> WindowRegistry::listOfAllSearchControllers() {
  std::vector<WindowController*> searches;
  for (const auto& [key, controller] : controllers_)
    if (frontend::isExactly(*controller, WindowKind::kSearchResults)) searches.push_back(controller.get());
  return searches;
}

std::vector<WindowController*> WindowRegistry::allWindowControllers() {
  std::vector<WindowController*> all;
  // These are bare pointers; they do not keep a controller alive once it is removed from the
  // registry.
  for (const auto& [key, controller] : controllers_) all.push_back(controller.get());
  return all;
}

std::vector<ResourceController*> WindowRegistry::getReferenceTargetResourceControllers() {
  std::vector<ResourceController*> targets;
  for (const auto& [key, controller] : controllers_)
    if (frontend::isExactly(*controller, WindowKind::kResource)) {
      auto* resource = static_cast<ResourceController*>(controller.get());
      if (resource->isReferenceTarget()) targets.push_back(resource);
    }
  return targets;
}

WindowController* WindowRegistry::searchTarget() {
  // The key is resolved on each call, so a target whose window has been removed gives null rather
  // than a stale pointer.
  return searchTargetKey_.empty() ? nullptr : windowControllerForName(searchTargetKey_);
}

void WindowRegistry::setMainSearchController(WindowController*) {
  for (const auto& [key, controller] : controllers_)
    if (frontend::isExactly(*controller, WindowKind::kSearchResults))
      logLine(kLogError, "attempted to setMain on Search Results Controller");
}

ResourceController* WindowRegistry::openResource(const std::string& resourceID, bool forceNewWindow, int windowType,
                                                 bool show) {
  if (!forceNewWindow) {
    // Reuse depends on the ID alone; `windowType` has no effect on a window that is already open.
    if (ResourceController* open = resourceControllerForResourceID(resourceID)) {
      if (show) open->showWindow();
      return open;
    }
  }
  std::optional<CatalogueRecord> record;
  // An empty ID skips the catalogue and so ends at the alert below.
  if (!resourceID.empty()) record = services_.catalogue.resourceForResourceID(resourceID);
  std::error_code error;
  // This form of exists reports errors through its argument instead of throwing, so a path that
  // cannot be checked counts as missing.
  if (!record || record->fullPathToFile.empty() || !std::filesystem::exists(record->fullPathToFile, error)) {
    platform::ui::Alert alert;
    alert.identifier = "missingResourceAlert";
    alert.style = platform::ui::Alert::Style::kWarning;
    alert.message = "Missing Resource";
    alert.information = "The requested resource is no longer available.";
    alert.buttons = {{"Close", "closeButton"}};
    services_.toolkit.runAlert(alert, nullptr);
    return nullptr;
  }
  if (services_.maker == nullptr) return nullptr;
  std::shared_ptr<ResourceController> controller = services_.maker->makeResourceController();
  if (!controller) return nullptr;
  controller->setResourceType(windowType);
  if (!resourceID.empty()) controller->setResourceID(resourceID);
  controller->loadUI();
  if (show) controller->showWindow();
  // The file is set after the UI is loaded and, if wanted, shown. Setting it may close the
  // controller, which is why isOpen is asked next; a controller that failed is dropped there
  // without having been registered.
  controller->setResourceFilePath(record->fullPathToFile);
  // A file that failed to open has been reported and its window closed.
  if (!controller->isOpen()) return nullptr;
  if (!record->preferredTitle.empty()) controller->setResourceTitle(record->preferredTitle);
  controller->setupResource();
  // Taken before the move empties `controller`; it stays valid while the registry holds the entry.
  ResourceController* opened = controller.get();
  // Registration comes last because it posts the change of open resources, and by then the ID and
  // title are set.
  addWindowController(std::move(controller));
  return opened;
}

ResourceController* WindowRegistry::openUnknownResource(const std::string& resourceID, int windowType, bool show) {
  // A resource the catalogue does not know: a window without a file, on
  // which the jump shows the page that says so.
  if (services_.maker == nullptr) return nullptr;
  // No open window is looked for here, so each successful call makes another one, even for the
  // same ID.
  std::shared_ptr<ResourceController> controller = services_.maker->makeResourceController();
  if (!controller) return nullptr;
  controller->setResourceType(windowType);
  controller->setResourceID(resourceID);
  controller->loadUI();
  if (show) controller->showWindow();
  // There is no catalogue record to take a title from, so the ID serves as one.
  controller->setResourceTitle(resourceID);
  ResourceController* opened = controller.get();
  addWindowController(std::move(controller));
  return opened;
}

void WindowRegistry::openResource(const std::string& resourceID, bool forceNewWindow, int windowType) {
  if (!forceNewWindow) {
    if (ResourceController* open = resourceControllerForResourceID(resourceID)) {
      open->showWindow();
      return;
    }
  }
  if (services_.maker == nullptr) return;
  std::shared_ptr<ResourceController> controller = services_.maker->makeResourceController();
  if (!controller) return;
  std::optional<CatalogueRecord> record;
  if (!resourceID.empty()) record = services_.catalogue.resourceForResourceID(resourceID);
  controller->setResourceType(windowType);
  controller->loadUI();
  controller->showWindow();
  // An ID without a record does not stop the opening: the controller gets an empty path.
  controller->setResourceFilePath(record ? record->fullPathToFile : std::string());
  if (record && !record->preferredTitle.empty()) controller->setResourceTitle(record->preferredTitle);
  // This still has to precede the registration, after which the list of open resources may be
  // rebuilt from the controllers' IDs.
  controller->setResourceID(resourceID);
  addWindowController(std::move(controller));
}

ViewRect WindowRegistry::frameRectForWindow(int windowType) {
  if (!services_.defaults.boolValue("AutomaticallyArrangeWindows")) {
    ViewRect frame = CascadeFrame(available_, cascadePoint_);
    // Each call uses up a cascade point, even if the caller drops the frame. In an area of 1600 by
    // 900 at the origin, the first window's top-left corner is at (0, 900) and the second's at
    // (20, 880).
    cascadePoint_ = NextCascadePoint(cascadePoint_);
    return frame;
  }
  bool known = true;
  // An unknown type is logged but still gets a usable frame, the whole area.
  ViewRect frame = FrameForWindowType(available_, windowType, &known);
  if (!known)
    logLine(kLogError, "Illegal windowType in VAppController frameRectForWindow: " + std::to_string(windowType));
  // A second window of the type would hide the first one exactly.
  std::vector<ViewRect> taken;
  for (const Entry& entry : controllers_) {
    platform::ui::Window* window = entry.second != nullptr ? entry.second->window() : nullptr;
    // Closed or hidden windows cover nothing, so their places are free for a new one.
    if (window != nullptr && !window->isClosed() && window->isVisible()) taken.push_back(window->frame());
  }
  // With one visible window filling the left half, the next of that type moves 32 to the right and
  // its top edge drops by 32.
  return CascadedFrame(frame, taken, available_);
}

ViewRect WindowRegistry::reviseWindowFrame(const ViewRect& frame, int windowType) {
  const bool widthChanged = available_.width != priorAvailable_.width;
  const bool heightChanged = available_.height != priorAvailable_.height;
  // An empty prior area cannot be scaled from: place the window anew.
  if ((widthChanged && heightChanged) || priorAvailable_.width <= 0 || priorAvailable_.height <= 0)
    return frameRectForWindow(windowType);
  // Reached when at most one dimension changed. If the width goes from 1600 to 1200 and the origin
  // stays, a right half at x 800 and 800 wide becomes x 600 and 600 wide, with its height kept.
  return ScaledFrame(frame, priorAvailable_, available_);
}

void WindowRegistry::scheduleUpdateAvailableScreenFrame() {
  // A timer other than 0 means a check is pending. It reads the work area only when it fires, so
  // it covers this change too, and it is not restarted.
  if (screenUpdateTimer_ != 0) return;
  screenUpdateTimer_ =
      services_.toolkit.loop().after(kScreenUpdateDelay, [this] { performUpdateAvailableScreenFrame(); });
}

void WindowRegistry::applicationDidChangeScreenParameters() {
  logLine(kLogInfo, "Screen parameters have changed.");
  scheduleUpdateAvailableScreenFrame();
}

void WindowRegistry::performUpdateAvailableScreenFrame() {
  // Cleared first, so that a change arriving during the calls below can schedule a new check.
  screenUpdateTimer_ = 0;
  const ViewRect current = mainWorkArea();
  if (current == available_) {
    // Another monitor may have gone, and the main toolbar with it.
    if (services_.positionMainToolbar) services_.positionMainToolbar();
    return;
  }
  // Both areas are updated before the post, because observers may call reviseWindowFrame, which
  // compares the two.
  priorAvailable_ = available_;
  available_ = current;
  services_.notifications.post({.name = kAvailableScreenFrameHasChangedNotification, .object = kAppControllerObject});
  if (services_.positionMainToolbar) services_.positionMainToolbar();
}

void WindowRegistry::followBecomingMain(const std::shared_ptr<WindowController>& controller) {
  platform::ui::Window* window = controller->window();
  // Without an activity object there is nobody to tell, so the window's handler is left untouched.
  if (window == nullptr || services_.activity == nullptr) return;
  // The window's own handler runs first; neither the controller nor the
  // registry is kept alive by the window.
  window->onBecameKey = [previous = std::move(window->onBecameKey), weak = std::weak_ptr<WindowController>(controller),
                         registry = std::weak_ptr<WindowRegistry*>(self_)] {
    if (previous) previous();
    // The locks come after the earlier handler, which might have closed the window or ended the
    // registry. `held` then keeps the controller alive during the call.
    const std::shared_ptr<WindowController> held = weak.lock();
    if (const auto self = registry.lock(); self && held) (*self)->windowDidBecomeMain(*held);
  };
}

void WindowRegistry::windowDidBecomeMain(WindowController& controller) {
  if (services_.activity == nullptr) return;
  // Other kinds are reported once, by store, and do not move in the list when their window becomes
  // main.
  if (frontend::isSubkindOf(controller, WindowKind::kReportBase) ||
      frontend::isKindOf(controller, WindowKind::kResource))
    services_.activity->windowControllerActivated(controller);
}

ViewRect WindowRegistry::mainWorkArea() const {
  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  // The first screen in the toolkit's list counts as the main one. With no screens the area is
  // empty, and reviseWindowFrame treats an empty prior area as one it cannot scale from.
  return screens.empty() ? ViewRect{} : screens.front().workArea;
}

}  // namespace shell
