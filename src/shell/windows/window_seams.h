// What the window registry asks of its neighbours that are not built into it:
// the front end's resource catalogue, the application object's list of
// recently activated windows, and the resource windows' maker. The program
// wires the real ones; tests hand in fakes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/reswindow.h"
#include "frontend/window_controller.h"

namespace shell {

// The catalogue's record of a resource, as far as windows need it.
struct CatalogueRecord {
  std::string fullPathToFile;
  std::string preferredTitle;      // may be empty
  std::string preferredSortTitle;  // may be empty
};

class ResourceCatalogue {
 public:
  virtual ~ResourceCatalogue() = default;
  // Nothing when the resource is not in the catalogue.
  virtual std::optional<CatalogueRecord> resourceForResourceID(const std::string& resourceID) = 0;
};

// The application object's window lists: most recently activated first.
class WindowActivity {
 public:
  virtual ~WindowActivity() = default;
  virtual void windowControllerActivated(frontend::WindowController& controller) = 0;
  virtual void windowControllerClosed(frontend::WindowController& controller) = 0;
  virtual std::vector<frontend::WindowController*> recentWindowControllers() = 0;
};

class ResourceControllerMaker {
 public:
  virtual ~ResourceControllerMaker() = default;
  virtual std::shared_ptr<reswindow::ResourceController> makeResourceController() = 0;
};

}  // namespace shell
