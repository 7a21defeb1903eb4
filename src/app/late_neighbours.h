// Neighbours that arrive part-way through start-up, as the command executor
// (made at step 7) sees them: the window registry (made at step 13) and the
// resource catalogue (made by the application object at step 10, and
// registered in the frontend registry). Until they exist, look-ups answer
// nothing and acts do nothing, as messages to a nil object did.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "shell/windows/window_registry.h"
#include "shell/windows/window_seams.h"

namespace app {

class LateWindows final : public shell::AppController {
 public:
  void setRegistry(shell::WindowRegistry* registry) { registry_ = registry; }
  shell::WindowRegistry* registry() const { return registry_; }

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
  reswindow::ResourceController* openResource(const std::string& resourceID, bool forceNewWindow, int windowType,
                                              bool show) override;
  reswindow::ResourceController* openUnknownResource(const std::string& resourceID, int windowType, bool show) override;
  platform::ViewRect frameRectForWindow(int windowType) override;
  platform::ViewRect reviseWindowFrame(const platform::ViewRect& frame, int windowType) override;
  platform::ViewRect availableScreenFrame() const override;
  void scheduleUpdateAvailableScreenFrame() override;

 private:
  shell::WindowRegistry* registry_ = nullptr;
};

// The registered shell::ResourceManager, or an empty catalogue.
class LateCatalogue final : public shell::ResourceManager {
 public:
  shell::ResourceRef resourceForResourceID(const std::string& resourceID) const override;
  std::vector<shell::ResourceRef> installedResources() const override;
  std::vector<shell::ResourceRef> openResources() const override;
  std::vector<shell::ResourceRef> lastInstalledResources() const override;
  bool resourcesHaveChanged() const override;
  bool cachesHaveBeenCleared() const override;
  bool isBibleResource(const std::string& resourceID) const override;
  std::vector<shell::ResourceRef> allPathsForResourceID(const std::string& resourceID) const override;
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string& typePrefix) const override;
  std::vector<std::string> allOfType(const std::string& typePrefix) const override;
  std::vector<std::string> bibleResourceIDs() override;
  std::shared_ptr<platform::ScriptHostObject> librarian() override;
  std::shared_ptr<bridge::ResourceObject> openResource(const std::string& resourceID) const override;
  std::shared_ptr<bridge::ResourceObject> forcedOpenResource(const std::string& resourceID) const override;
};

// The same catalogue as the window registry asks it.
// The resource windows' maker, once the program has registered them.
class LateResourceWindows final : public shell::ResourceControllerMaker {
 public:
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override;
};

class LateRegistryCatalogue final : public shell::ResourceCatalogue {
 public:
  std::optional<shell::CatalogueRecord> resourceForResourceID(const std::string& resourceID) override;
};

}  // namespace app
