// The information window (`VInformationWindowController`): one floating
// panel per process whose page, the named file "InfoWindowReport", explains
// what the user last pointed at or asked about. The command executor's info
// verb hands it a copy of each command (setParameters); the page reads
// `external.Parameters` again on the action "UpdateParameters". Made on first
// use, never released while the program runs; the user's close only hides
// it. Its frame is kept under "InformationWindowScreenPositionAutosave".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/page_roots.h"
#include "frontend/reports.h"

namespace platform {
class ScriptEngine;
class ScriptHostObject;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui
namespace web {
class PageHost;
}

namespace reports {

struct InformationWindowServices {
  platform::ui::Toolkit* toolkit = nullptr;
  // Where the window's frame is kept.
  platform::UserDefaults* defaults = nullptr;
  // What the page gets as "Application"; null: none.
  std::function<std::shared_ptr<platform::ScriptHostObject>()> application;
  // The page of a named file, relative to the Shell folder.
  std::function<std::optional<std::string>(const std::string& name)> pathForNamedFile;
};

class VInformationWindowController final : public InformationWindow {
 public:
  static constexpr const char* kAutosaveName = "InformationWindowScreenPositionAutosave";
  static constexpr const char* kInitialCommand = "report|name=InfoWindow|target=info-window|show=no";

  // Makes the panel (hidden, centred on the main screen unless a frame was
  // kept) and starts loading its page.
  explicit VInformationWindowController(InformationWindowServices services);
  ~VInformationWindowController() override;
  VInformationWindowController(const VInformationWindowController&) = delete;
  VInformationWindowController& operator=(const VInformationWindowController&) = delete;

  // InformationWindow
  // Keeps a copy made from the set's text, so later changes to the
  // caller's set never reach the page, then tells the page.
  void setParameters(const shell::VVestamarParameters& parameters) override;
  bool isVisible() const override;
  // Brings the panel to the front and gives it the keyboard.
  void showWindow() override;

  const std::shared_ptr<shell::VVestamarParameters>& parameters() const { return parameters_; }
  std::shared_ptr<platform::ScriptHostObject> applicationObject() const;
  platform::ui::Window& window() { return *window_; }
  web::PageHost* page() const { return page_; }

  using External = frontend::PageExternal<VInformationWindowController>;

 private:
  void setRoots(platform::ScriptEngine& engine);

  InformationWindowServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  web::PageHost* page_ = nullptr;
  std::shared_ptr<External> external_;
  std::shared_ptr<shell::VVestamarParameters> parameters_;
};

}  // namespace reports
