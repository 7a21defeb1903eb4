// The application delegate's window registry: every open resource, report and
// search window controller under a key, the look-ups over them, opening
// resource windows, placing new windows by type, and following the main
// screen's work area (a burst of changes is checked once, 0.1 s after the
// first).
//
//   WindowRegistry registry({toolkit, defaults, notifications, catalogue, &activity, maker});
//   auto* kjv = registry.openResource("SAMPLE:KJV", false, kWindowTypeBible, true);
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/shell.h"
#include "platform/event_loop.h"
#include "platform/notification_center.h"
#include "shell/windows/window_seams.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Toolkit;
}

namespace shell {

struct WindowRegistryServices {
  platform::ui::Toolkit& toolkit;
  const platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  ResourceCatalogue& catalogue;
  WindowActivity* activity = nullptr;  // none: nobody keeps the window lists
  ResourceControllerMaker* maker = nullptr;
  std::function<void()> hideTipWindow{};
  std::function<void()> positionMainToolbar{};
};

class WindowRegistry : public AppController {
 public:
  // Takes the work area of the toolkit's main screen and follows its changes.
  explicit WindowRegistry(WindowRegistryServices services);
  ~WindowRegistry() override;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  std::string addWindowController(std::shared_ptr<frontend::WindowController> controller) override;
  void addWindowController(std::shared_ptr<frontend::WindowController> controller, const std::string& key) override;
  std::string registerReportWindowController(std::shared_ptr<frontend::WindowController> controller) override;
  void removeWindowController(const std::string& key) override;

  reswindow::ResourceController* resourceControllerForResourceID(const std::string& resourceID) override;
  reswindow::ResourceController* resourceControllerForName(const std::string& key) override;
  reswindow::ResourceController* resourceControllerWithLinkSet(const std::string& linkSet) override;
  frontend::WindowController* windowControllerForName(const std::string& key) override;
  frontend::WindowController* frontWindowController() override;
  bool frontWindowIsResource() override;
  frontend::WindowController* frontmostSearchResult() override;
  frontend::WindowController* homePageController() override;
  std::vector<std::string> listOfOpenResourceIDs() override;
  std::vector<frontend::WindowController*> listOfOpenReports() override;
  std::vector<frontend::WindowController*> listOfAllSearchControllers() override;
  std::vector<frontend::WindowController*> allWindowControllers() override;
  std::vector<reswindow::ResourceController*> getReferenceTargetResourceControllers() override;
  frontend::WindowController* searchTarget() override;
  // Changes nothing; logs each search results window it could have meant.
  void setMainSearchController(frontend::WindowController* controller);

  reswindow::ResourceController* openResource(const std::string& resourceID, bool forceNewWindow, int windowType,
                                              bool show) override;
  reswindow::ResourceController* openUnknownResource(const std::string& resourceID, int windowType, bool show) override;
  // The older form: no check that the file exists, the ID set last, always shown.
  void openResource(const std::string& resourceID, bool forceNewWindow, int windowType);

  platform::ViewRect frameRectForWindow(int windowType) override;
  platform::ViewRect reviseWindowFrame(const platform::ViewRect& frame, int windowType) override;
  platform::ViewRect availableScreenFrame() const override { return available_; }
  void scheduleUpdateAvailableScreenFrame() override;

  // A window became the main one: report and resource windows move to the
  // head of the application object's recent windows. Registered windows
  // call it themselves as they become key.
  void windowDidBecomeMain(frontend::WindowController& controller);
  // The screens changed (the toolkit reports it here itself).
  void applicationDidChangeScreenParameters();

 private:
  using Entry = std::pair<std::string, std::shared_ptr<frontend::WindowController>>;

  void store(std::shared_ptr<frontend::WindowController> controller, const std::string& key);
  // A registered window that becomes main (key) reaches windowDidBecomeMain.
  void followBecomingMain(const std::shared_ptr<frontend::WindowController>& controller);
  void openResourcesChanged();
  void performUpdateAvailableScreenFrame();
  platform::ViewRect mainWorkArea() const;
  std::vector<Entry>::iterator find(const std::string& key);

  WindowRegistryServices services_;
  std::vector<Entry> controllers_;  // in registration order
  int windowControllerCount_ = 0;
  std::optional<std::vector<std::string>> openResourceIDs_;
  std::string searchTargetKey_;
  platform::ViewRect available_;
  platform::ViewRect priorAvailable_;
  platform::ViewPoint cascadePoint_;
  platform::TimerId screenUpdateTimer_ = 0;
  std::vector<platform::NotificationToken> observing_;
  // What windows' handlers hold to reach the registry while it lives.
  std::shared_ptr<WindowRegistry*> self_ = std::make_shared<WindowRegistry*>(this);
};

}  // namespace shell
