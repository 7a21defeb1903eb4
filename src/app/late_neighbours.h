// Neighbours that arrive part-way through start-up, as the command executor
// and the window registry (made at step 7) see them: the resource catalogue
// (made by the application object at step 10, and registered in the frontend
// registry) and the resource windows' maker. Until they exist, look-ups
// answer nothing and acts do nothing, as messages to a nil object did.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "shell/windows/window_seams.h"

namespace app {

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

// The resource windows' maker, once the program has registered them.
class LateResourceWindows final : public shell::ResourceControllerMaker {
 public:
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override;
};

// The same catalogue as the window registry asks it.
class LateRegistryCatalogue final : public shell::ResourceCatalogue {
 public:
  std::optional<shell::CatalogueRecord> resourceForResourceID(const std::string& resourceID) override;
};

}  // namespace app
