/*
 * Makes a new visual cue or report window at each call and hands its ownership to the caller as
 * the abstract type; the toolkit is held by reference and must outlive the shell, while the cue
 * images' path is copied into each cue.
 */
#include "shell/program_shell.h"

#include <utility>

#include "platform/notification_center.h"
#include "platform/ui/window.h"
#include "shell/controls/report_windows.h"

namespace shell {

StarburstCue::StarburstCue(platform::ui::Toolkit& toolkit, std::filesystem::path images)
    : cue_(toolkit, std::move(images)) {}

ProgramShell::ProgramShell(platform::ui::Toolkit& toolkit, std::filesystem::path cueImages)
    : toolkit_(toolkit), cueImages_(std::move(cueImages)) {}

std::unique_ptr<VisualCue> ProgramShell::makeVisualCue() { return std::make_unique<StarburstCue>(toolkit_, cueImages_); }

std::unique_ptr<ReportWindowFrame> ProgramShell::makeReportWindow(const platform::ui::WindowOptions& options) {
  return std::make_unique<VReportWindow>(toolkit_, options, platform::NotificationCenter::defaultCenter());
}

}  // namespace shell
