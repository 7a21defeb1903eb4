#include "app/late_neighbours.h"

#include "frontend/registry.h"

namespace app {
namespace {

shell::ResourceManager* catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                          : nullptr;
}

}  // namespace

// --- LateWindows ---

std::string LateWindows::addWindowController(std::shared_ptr<frontend::WindowController> controller) {
  return registry_ ? registry_->addWindowController(std::move(controller)) : std::string();
}
void LateWindows::addWindowController(std::shared_ptr<frontend::WindowController> controller, const std::string& key) {
  if (registry_) registry_->addWindowController(std::move(controller), key);
}
std::string LateWindows::registerReportWindowController(std::shared_ptr<frontend::WindowController> controller) {
  return registry_ ? registry_->registerReportWindowController(std::move(controller)) : std::string();
}
void LateWindows::removeWindowController(const std::string& key) {
  if (registry_) registry_->removeWindowController(key);
}
reswindow::ResourceController* LateWindows::resourceControllerForResourceID(const std::string& resourceID) {
  return registry_ ? registry_->resourceControllerForResourceID(resourceID) : nullptr;
}
reswindow::ResourceController* LateWindows::resourceControllerForName(const std::string& key) {
  return registry_ ? registry_->resourceControllerForName(key) : nullptr;
}
reswindow::ResourceController* LateWindows::resourceControllerWithLinkSet(const std::string& linkSet) {
  return registry_ ? registry_->resourceControllerWithLinkSet(linkSet) : nullptr;
}
frontend::WindowController* LateWindows::windowControllerForName(const std::string& key) {
  return registry_ ? registry_->windowControllerForName(key) : nullptr;
}
frontend::WindowController* LateWindows::frontWindowController() {
  return registry_ ? registry_->frontWindowController() : nullptr;
}
bool LateWindows::frontWindowIsResource() { return registry_ && registry_->frontWindowIsResource(); }
frontend::WindowController* LateWindows::frontmostSearchResult() {
  return registry_ ? registry_->frontmostSearchResult() : nullptr;
}
frontend::WindowController* LateWindows::homePageController() {
  return registry_ ? registry_->homePageController() : nullptr;
}
std::vector<std::string> LateWindows::listOfOpenResourceIDs() {
  return registry_ ? registry_->listOfOpenResourceIDs() : std::vector<std::string>();
}
std::vector<frontend::WindowController*> LateWindows::listOfOpenReports() {
  return registry_ ? registry_->listOfOpenReports() : std::vector<frontend::WindowController*>();
}
std::vector<frontend::WindowController*> LateWindows::listOfAllSearchControllers() {
  return registry_ ? registry_->listOfAllSearchControllers() : std::vector<frontend::WindowController*>();
}
std::vector<frontend::WindowController*> LateWindows::allWindowControllers() {
  return registry_ ? registry_->allWindowControllers() : std::vector<frontend::WindowController*>();
}
std::vector<reswindow::ResourceController*> LateWindows::getReferenceTargetResourceControllers() {
  return registry_ ? registry_->getReferenceTargetResourceControllers() : std::vector<reswindow::ResourceController*>();
}
frontend::WindowController* LateWindows::searchTarget() { return registry_ ? registry_->searchTarget() : nullptr; }
reswindow::ResourceController* LateWindows::openResource(const std::string& resourceID, bool forceNewWindow,
                                                         int windowType, bool show) {
  return registry_ ? registry_->openResource(resourceID, forceNewWindow, windowType, show) : nullptr;
}

reswindow::ResourceController* LateWindows::openUnknownResource(const std::string& resourceID, int windowType,
                                                                bool show) {
  return registry_ ? registry_->openUnknownResource(resourceID, windowType, show) : nullptr;
}
platform::ViewRect LateWindows::frameRectForWindow(int windowType) {
  return registry_ ? registry_->frameRectForWindow(windowType) : platform::ViewRect{};
}
platform::ViewRect LateWindows::reviseWindowFrame(const platform::ViewRect& frame, int windowType) {
  return registry_ ? registry_->reviseWindowFrame(frame, windowType) : frame;
}
platform::ViewRect LateWindows::availableScreenFrame() const {
  return registry_ ? registry_->availableScreenFrame() : platform::ViewRect{};
}
void LateWindows::scheduleUpdateAvailableScreenFrame() {
  if (registry_) registry_->scheduleUpdateAvailableScreenFrame();
}

// --- LateCatalogue ---

shell::ResourceRef LateCatalogue::resourceForResourceID(const std::string& resourceID) const {
  auto* real = catalogue();
  return real ? real->resourceForResourceID(resourceID) : nullptr;
}
std::vector<shell::ResourceRef> LateCatalogue::installedResources() const {
  auto* real = catalogue();
  return real ? real->installedResources() : std::vector<shell::ResourceRef>();
}
std::vector<shell::ResourceRef> LateCatalogue::openResources() const {
  auto* real = catalogue();
  return real ? real->openResources() : std::vector<shell::ResourceRef>();
}
std::vector<shell::ResourceRef> LateCatalogue::lastInstalledResources() const {
  auto* real = catalogue();
  return real ? real->lastInstalledResources() : std::vector<shell::ResourceRef>();
}
bool LateCatalogue::resourcesHaveChanged() const {
  auto* real = catalogue();
  return real && real->resourcesHaveChanged();
}
bool LateCatalogue::cachesHaveBeenCleared() const {
  auto* real = catalogue();
  return real && real->cachesHaveBeenCleared();
}
bool LateCatalogue::isBibleResource(const std::string& resourceID) const {
  auto* real = catalogue();
  return real && real->isBibleResource(resourceID);
}
std::vector<shell::ResourceRef> LateCatalogue::allPathsForResourceID(const std::string& resourceID) const {
  auto* real = catalogue();
  return real ? real->allPathsForResourceID(resourceID) : std::vector<shell::ResourceRef>();
}
std::vector<std::string> LateCatalogue::resourceIDsWithTypePrefix(const std::string& typePrefix) const {
  auto* real = catalogue();
  return real ? real->resourceIDsWithTypePrefix(typePrefix) : std::vector<std::string>();
}
std::vector<std::string> LateCatalogue::allOfType(const std::string& typePrefix) const {
  auto* real = catalogue();
  return real ? real->allOfType(typePrefix) : std::vector<std::string>();
}
std::vector<std::string> LateCatalogue::bibleResourceIDs() {
  auto* real = catalogue();
  return real ? real->bibleResourceIDs() : std::vector<std::string>();
}
std::shared_ptr<platform::ScriptHostObject> LateCatalogue::librarian() {
  auto* real = catalogue();
  return real ? real->librarian() : nullptr;
}

std::shared_ptr<bridge::ResourceObject> LateCatalogue::openResource(const std::string& resourceID) const {
  auto* real = catalogue();
  return real ? real->openResource(resourceID) : nullptr;
}
std::shared_ptr<bridge::ResourceObject> LateCatalogue::forcedOpenResource(const std::string& resourceID) const {
  auto* real = catalogue();
  return real ? real->forcedOpenResource(resourceID) : nullptr;
}

std::optional<shell::CatalogueRecord> LateRegistryCatalogue::resourceForResourceID(const std::string& resourceID) {
  auto* real = catalogue();
  const shell::ResourceRef record = real ? real->resourceForResourceID(resourceID) : nullptr;
  if (!record) return std::nullopt;
  return shell::CatalogueRecord{record->fullPathToFile(), record->preferredTitle(), record->preferredSortTitle()};
}

std::shared_ptr<reswindow::ResourceController> LateResourceWindows::makeResourceController() {
  if (!frontend::isRegistered<reswindow::ResourceWindows>()) return nullptr;
  return frontend::implementation<reswindow::ResourceWindows>().makeResourceController();
}

}  // namespace app
