// The shell's entry point in the program (`shell::Shell` of the front end's
// registry): makes the pieces of the shell its neighbours hold, such as the
// visual cue each resource window keeps.
//
//   shell::ProgramShell programShell(toolkit);
//   frontend::Registration<shell::Shell> registered(programShell);
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/shell.h"
#include "shell/controls/visual_cue.h"

namespace platform::ui {
class Toolkit;
}

namespace shell {

// The starburst window (`VVisualCue`) as a resource window holds it.
class StarburstCue final : public VisualCue {
 public:
  StarburstCue(platform::ui::Toolkit& toolkit, std::filesystem::path images);
  void setCueType(const std::string& type) override { cue_.setCueType(type); }
  void orderFrontAtPoint(platform::ViewPoint point, platform::ui::Window* over) override {
    cue_.orderFrontAtPoint(point, over);
  }
  VVisualCue& cue() { return cue_; }

 private:
  VVisualCue cue_;
};

class ProgramShell final : public Shell {
 public:
  // `cueImages` holds the cue's frames; empty: the system data's.
  explicit ProgramShell(platform::ui::Toolkit& toolkit, std::filesystem::path cueImages = {});

  std::unique_ptr<VisualCue> makeVisualCue() override;
  // A VReportWindow announcing its presses on the default centre.
  std::unique_ptr<ReportWindowFrame> makeReportWindow(const platform::ui::WindowOptions& options) override;

 private:
  platform::ui::Toolkit& toolkit_;
  std::filesystem::path cueImages_;
};

}  // namespace shell
