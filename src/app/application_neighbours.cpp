/*
 * Serves requests from the application object of pages by passing them to whatever the front end's
 * registry holds at that moment, be it the command executor, the resource manager or the search
 * windows. No implementation is kept between calls, so one registered or withdrawn later is
 * noticed by the next call. Where one is missing, the answer is false, null or empty, which lets
 * pages ask at any stage of start-up.
 */
#include "app/application_neighbours.h"

#include "bridge/resource_impl.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "frontend/window_controller.h"

namespace app {
namespace {

// Asks isRegistered first, so a missing executor reaches the callers as null. The pointer is
// borrowed for a single call and must not be stored.
shell::CommandExecutor* executor() {
  return frontend::isRegistered<shell::CommandExecutor>() ? &frontend::implementation<shell::CommandExecutor>()
                                                           : nullptr;
}

shell::ResourceManager* catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                           : nullptr;
}

// Null stands both for a missing manager and for an ID without a record; the callers treat the two
// alike.
shell::ResourceRef record(const std::string& resourceID) {
  shell::ResourceManager* manager = catalogue();
  return manager != nullptr ? manager->resourceForResourceID(resourceID) : nullptr;
}

}  // namespace

bool ProgramApplicationNeighbours::executeCommandString(const std::string& command) {
  shell::CommandExecutor* commands = executor();
  // False means either that there is no executor or that the executor itself returned false.
  return commands != nullptr && commands->executeCommandString(command);
}

bool ProgramApplicationNeighbours::executeCommand(const platform::ScriptValue& parameters) {
  // Null unless the script value wraps a VVestamarParameters, the type createParameters hands out,
  // so other values give false.
  const auto* set = parameters.hostObjectAs<shell::VVestamarParameters>();
  shell::CommandExecutor* commands = executor();
  return set != nullptr && commands != nullptr && commands->executeCommand(*set);
}

bridge::ApplicationNeighbours::ScriptObject ProgramApplicationNeighbours::createParameters() {
  return std::make_shared<shell::VVestamarParameters>();
}

bridge::ApplicationNeighbours::ScriptObject ProgramApplicationNeighbours::createSearchAgent() {
  if (!frontend::isRegistered<searchui::SearchWindows>()) return nullptr;
  const std::shared_ptr<searchui::SearchAgent> agent =
      frontend::implementation<searchui::SearchWindows>().makeSearchAgent(nullptr);
  return agent != nullptr ? agent->scriptObject() : nullptr;
}

bridge::ApplicationNeighbours::ScriptObject ProgramApplicationNeighbours::createResultsGrid(const std::string& name) {
  if (!frontend::isRegistered<searchui::SearchWindows>()) return nullptr;
  return frontend::implementation<searchui::SearchWindows>().makeResultsGrid(name);
}

bridge::ApplicationNeighbours::ScriptObject ProgramApplicationNeighbours::librarian() {
  shell::ResourceManager* manager = catalogue();
  return manager != nullptr ? manager->librarian() : nullptr;
}

std::optional<std::string> ProgramApplicationNeighbours::resourceTitle(const std::string& resourceID) {
  shell::ResourceRef entry = record(resourceID);
  // No record gives nullopt, which differs from a record whose title is empty.
  if (!entry) return std::nullopt;
  return entry->preferredTitle();
}

std::vector<std::string> ProgramApplicationNeighbours::resourceTypes(const std::string& resourceID) {
  shell::ResourceRef entry = record(resourceID);
  return entry ? entry->resourceTypes() : std::vector<std::string>{};
}

std::vector<std::string> ProgramApplicationNeighbours::resourcesOfType(const std::string& type) {
  shell::ResourceManager* manager = catalogue();
  return manager != nullptr ? manager->allOfType(type) : std::vector<std::string>{};
}

std::string ProgramApplicationNeighbours::describePosition(const std::string& resourceID, const std::string& position) {
  shell::ResourceRef entry = record(resourceID);
  if (!entry) return {};
  // The wrapper lives for this one call and takes over the record reference, which is not needed
  // afterwards.
  bridge::VResourceImpl resource(std::move(entry));
  return resource.describePosition(position);
}

platform::ScriptValue ProgramApplicationNeighbours::windowScriptObject(frontend::WindowController& controller) {
  std::shared_ptr<platform::ScriptHostObject> object = controller.scriptObject();
  // A controller without a script object becomes a script null, not a host object around an empty
  // pointer.
  return object ? platform::ScriptValue::hostObject(std::move(object)) : platform::ScriptValue::null();
}

void ProgramApplicationNeighbours::setSplashStatusText(const std::string& text) {
  // status_ may be unset, and then the text is dropped. The pointer is valid only during the call,
  // so the receiver must copy what it keeps.
  if (status_) status_(text.c_str());
}

}  // namespace app
