#include "app/late_neighbours.h"

#include "frontend/registry.h"

namespace app {
namespace {

shell::ResourceManager* catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                          : nullptr;
}

}  // namespace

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
