// A modal session of the recording backend: traced as "<window> modal
// begin/stop/abort/end"; a turn serves the fake loop's posted work without
// moving its clock. Tests end it through FakeToolkit::stopModal/abortModal
// or the panel's own controls.
#pragma once

#include "platform/ui/modal_session.h"

namespace platform::ui {

class FakeToolkit;
class FakeWindow;

class FakeModalSession : public ModalSession {
 public:
  FakeModalSession(FakeToolkit& toolkit, Window& window);
  ~FakeModalSession() override;

  Window& window() override { return window_; }
  int runOnce() override;
  void stop() override;
  void abort() override;
  void end() override;
  bool ended() const { return ended_; }

 private:
  void record(const char* what);

  FakeToolkit& toolkit_;
  Window& window_;
  int response_ = kContinues;
  bool ended_ = false;
};

}  // namespace platform::ui
