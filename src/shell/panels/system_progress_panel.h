// The modal progress panel of a long job (a WordLink run): a message, a
// bar that keeps moving, and Cancel. The panel runs modally and turns the
// event loop every 0.1 s, so the worker's results keep arriving; it ends
// when the user cancels (the job is aborted), when the job ends on its own
// (not aborted), or from outside through abortModal. A job that is no longer
// running when the panel would open never shows it.
#pragma once

#include <chrono>
#include <memory>

#include "frontend/shell.h"

namespace platform::ui {
class ModalSession;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class SystemProgressPanel final : public SystemProgress {
 public:
  static constexpr std::chrono::milliseconds kTurn{100};

  explicit SystemProgressPanel(platform::ui::Toolkit& toolkit);
  ~SystemProgressPanel() override;
  SystemProgressPanel(const SystemProgressPanel&) = delete;
  SystemProgressPanel& operator=(const SystemProgressPanel&) = delete;

  bool isDisplayingSystemProgress() const override { return session_ != nullptr; }
  void displaySystemProgressPanel(std::shared_ptr<JobCallback> job) override;
  // The panel's Cancel.
  void stopSystemProgress();
  // Ends the panel's run without aborting the job (the job's owner, once it
  // finished).
  void abortModal();

  platform::ui::Window* window() const { return window_.get(); }

 private:
  void makeWindow();

  platform::ui::Toolkit& toolkit_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::ModalSession* session_ = nullptr;
};

}  // namespace shell
