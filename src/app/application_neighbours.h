// The application object's neighbours in the program: each answer comes from
// the face the front end's registry holds when it is asked (the command
// executor, the resource catalogue), a window controller's own script object,
// and the splash's status line. A face not registered yet answers nothing.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/application_seams.h"

namespace app {

class ProgramApplicationNeighbours final : public bridge::ApplicationNeighbours {
 public:
  // `status` sets the splash's status line (nothing once the splash is gone).
  void setSplash(std::function<void(const char*)> status) { status_ = std::move(status); }
  // Where libraryDataRoots comes from (none until set).
  void setDataRoots(std::function<std::vector<std::filesystem::path>()> roots) { dataRoots_ = std::move(roots); }

  bool executeCommandString(const std::string& command) override;
  // Only a parameter set the bridge handed out runs; anything else is false.
  bool executeCommand(const platform::ScriptValue& parameters) override;
  ScriptObject createParameters() override;

  ScriptObject librarian() override;
  std::optional<std::string> resourceTitle(const std::string& resourceID) override;
  std::vector<std::string> resourceTypes(const std::string& resourceID) override;
  std::vector<std::string> resourcesOfType(const std::string& type) override;
  // Through a resource object of its own over the catalogue's record.
  std::string describePosition(const std::string& resourceID, const std::string& position) override;
  std::vector<std::filesystem::path> libraryDataRoots() override {
    return dataRoots_ ? dataRoots_() : std::vector<std::filesystem::path>{};
  }

  // Through the registered search windows; null while there are none.
  ScriptObject createSearchAgent() override;
  ScriptObject createResultsGrid(const std::string& name) override;
  platform::ScriptValue windowScriptObject(frontend::WindowController& controller) override;
  void setSplashStatusText(const std::string& text) override;
  // Status lines go nowhere from now on.
  void forgetSplash() { status_ = nullptr; }

 private:
  std::function<void(const char*)> status_;
  std::function<std::vector<std::filesystem::path>()> dataRoots_;
};

}  // namespace app
