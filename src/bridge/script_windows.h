// The window lists pages read as Application.Windows and
// Application.RecentWindows (`VWindows`: Count, Name, Caption, Item), and the
// report descriptor (`VReport`: Name) a report window hands its page.
//
// A list refers to window controllers it does not own: the application
// object removes a controller when its window closes, before it goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "platform/script_value.h"

namespace frontend {
class WindowController;
}

namespace bridge {

class VWindows final : public platform::ScriptHostObject {
 public:
  // What Item gives a page for a controller: its own script object.
  using ScriptSurface = std::function<platform::ScriptValue(frontend::WindowController&)>;

  explicit VWindows(ScriptSurface surface = {});
  const platform::ScriptClass& scriptClass() const override;

  std::size_t count() const { return windowControllers_.size(); }
  // The three throw the script's range error outside [0, count).
  std::string name(std::int32_t index) const;
  std::string caption(std::int32_t index) const;
  platform::ScriptValue itemAtIndex(std::int32_t index) const;

  // Appends the controller unless it is there.
  void addWindowControllerToTail(frontend::WindowController& controller);
  // Moves the controller to the first place, inserting it when absent.
  void moveWindowControllerToHead(frontend::WindowController& controller);
  // Removes the controller; one the list does not hold is logged.
  void removeWindowController(frontend::WindowController& controller);
  const std::vector<frontend::WindowController*>& allControllers() const { return windowControllers_; }

 private:
  frontend::WindowController& at(std::int32_t index) const;

  ScriptSurface surface_;
  std::vector<frontend::WindowController*> windowControllers_;
};

class VReport final : public Report {
 public:
  VReport(std::string name, std::string path) : reportName_(std::move(name)), reportPath_(std::move(path)) {}
  const platform::ScriptClass& scriptClass() const override;

  const std::string& reportName() const override { return reportName_; }
  const std::string& reportPath() const override { return reportPath_; }
  void setReportName(std::string name) override { reportName_ = std::move(name); }
  void setReportPath(std::string path) override { reportPath_ = std::move(path); }

 private:
  std::string reportName_;
  std::string reportPath_;
};

}  // namespace bridge
