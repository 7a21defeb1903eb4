// What the application object asks of front-end neighbours that are not part
// of the bridge: the shell's command executor and parameter sets, the
// resource catalogue, the search windows, the window controllers' own script
// objects and the splash window. The program wires the real ones; every
// answer defaults to nothing until its neighbour provides it, and tests hand
// in fakes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_value.h"

class IQelFileManager;

namespace frontend {
class WindowController;
}

namespace bridge {

class ApplicationNeighbours {
 public:
  virtual ~ApplicationNeighbours() = default;

  using ScriptObject = std::shared_ptr<platform::ScriptHostObject>;

  // The command executor: true when a handler accepted the command.
  virtual bool executeCommandString(const std::string& /*command*/) { return false; }
  // A parameter set a page made; false for anything the executor cannot run.
  virtual bool executeCommand(const platform::ScriptValue& /*parameters*/) { return false; }
  // A new, empty parameter set ("Utility.QelParameters").
  virtual ScriptObject createParameters() { return nullptr; }

  // The catalogue's script object (Application.Librarian).
  virtual ScriptObject librarian() { return nullptr; }
  // A resource's preferred title, or nothing when the catalogue lacks it.
  virtual std::optional<std::string> resourceTitle(const std::string& /*resourceID*/) { return std::nullopt; }
  // A resource's types, its main type first; empty when unknown.
  virtual std::vector<std::string> resourceTypes(const std::string& /*resourceID*/) { return {}; }
  // The installed resources of the type.
  virtual std::vector<std::string> resourcesOfType(const std::string& /*type*/) { return {}; }
  // A position of the resource in words, or empty.
  virtual std::string describePosition(const std::string& /*resourceID*/, const std::string& /*position*/) {
    return {};
  }

  // The folders whose library files pages may open (the data root and the
  // catalogue's resource folders); none lets nothing open.
  virtual std::vector<std::filesystem::path> libraryDataRoots() { return {}; }
  // What the citation formats are read through; null: the engine's shared
  // file manager, whose data root is the process's first.
  virtual IQelFileManager* citationFileManager() { return nullptr; }

  // A new search agent without delegate.
  virtual ScriptObject createSearchAgent() { return nullptr; }
  // A new results grid of the search windows by its object name
  // ("LibraryTools.QelSearchResultsGrid",
  // "LibraryTools.QelSearchResultsReferenceGrid"); null for other names.
  virtual ScriptObject createResultsGrid(const std::string& /*name*/) { return nullptr; }
  // What a page gets for a window controller: its own script object.
  virtual platform::ScriptValue windowScriptObject(frontend::WindowController& /*controller*/) {
    return platform::ScriptValue::null();
  }
  virtual void setSplashStatusText(const std::string& /*text*/) {}
};

}  // namespace bridge
