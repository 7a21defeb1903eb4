/*
 * Holds the caller in a modal loop while a job runs, and returns once the user cancels, the modal
 * is aborted or the job ends. displaySystemProgressPanel owns the session; session_ merely points
 * at it, and being non-null marks the panel as up. stopSystemProgress and abortModal act through
 * that pointer, and the loop sees the result on its next turn.
 */
#include "shell/panels/system_progress_panel.h"

#include <vector>

#include "platform/ui/modal_session.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace shell {

using platform::ui::ModalSession;

SystemProgressPanel::SystemProgressPanel(platform::ui::Toolkit& toolkit) : toolkit_(toolkit) {}

SystemProgressPanel::~SystemProgressPanel() {
  if (window_) window_->shouldClose = nullptr;
}

void SystemProgressPanel::makeWindow() {
  if (window_) return;
  window_ = toolkit_.makeWindow({"systemProgressPanel", "Working", {0, 0, 360, 110}});
  window_->setContent(platform::ui::Layout::box(
      "progressContent", true,
      {platform::ui::Layout::label("progressMessage", "Working, please wait..."),
       platform::ui::Layout::button("cancelButton", "Cancel")}));
  window_->control("cancelButton")->onClick = [this] { stopSystemProgress(); };
  // The close box is the Cancel button.
  window_->shouldClose = [this] {
    stopSystemProgress();
    return false;
  };
}

void SystemProgressPanel::displaySystemProgressPanel(std::shared_ptr<JobCallback> job) {
  // The loop below runs events, so a second call can arrive while the panel is up; it returns at
  // once.
  if (session_ != nullptr) return;
  // A job that ended before the panel came up needs no panel.
  if (job && job->jobStatus() != JobCallback::kRunning) return;
  makeWindow();
  const std::vector<platform::ui::Screen> screens = toolkit_.screens();
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    const platform::ViewRect frame = window_->frame();
    // Centred across, with two thirds of the spare height before it: an area 900 high and a frame
    // of 110 give an offset of about 527.
    window_->setFrame({area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) * 2 / 3,
                       frame.width, frame.height});
  }
  std::unique_ptr<ModalSession> session = toolkit_.beginModalSession(*window_);
  session_ = session.get();
  int response = ModalSession::kContinues;
  for (;;) {
    response = session->runOnce();
    if (response == ModalSession::kStopped || response == ModalSession::kAborted) break;
    // The job ended on its own, whoever was to tell us.
    if (job && job->jobStatus() != JobCallback::kRunning) {
      response = ModalSession::kAborted;
      break;
    }
    // Lets other events and timers run between two looks at the session and the job.
    toolkit_.loop().runFor(kTurn);
  }
  // Stopped means Cancel or the close box. After an abort, or when the job has ended by itself,
  // the job is left alone.
  if (response == ModalSession::kStopped && job) job->abortJob();
  session->end();
  // Cleared before the local session is destroyed, so a late stop or abort finds null and does
  // nothing.
  session_ = nullptr;
  window_->hide();
}

void SystemProgressPanel::stopSystemProgress() {
  if (session_ != nullptr) session_->stop();
}

void SystemProgressPanel::abortModal() {
  if (session_ != nullptr) session_->abort();
}

}  // namespace shell
