// Loading the engine's system data once at start-up (`VInitialize`): the
// Bible reference data, the scripture schemes and the language list from the
// engine's system folder, then the data-type name maps and the special-font
// information. A set that cannot be read stops start-up with an InternalError
// naming the folder.
#pragma once

#include <filesystem>

namespace app {

class VInitialize {
 public:
  // Nothing to do: the component model needs no set-up here.
  static void initializeCOM() {}
  // Main thread, once. The folder is platform::Folders::engineSystemData()
  // in the program; tests hand in fixture folders.
  static void initializeHVRResourceDisplayEngine(const std::filesystem::path& folder);
  static void initializeHVRResourceDisplayEngine();
};

}  // namespace app
