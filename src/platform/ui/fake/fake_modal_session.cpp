#include "platform/ui/fake/fake_modal_session.h"

#include <string>

#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/window.h"

namespace platform::ui {

FakeModalSession::FakeModalSession(FakeToolkit& toolkit, Window& window) : toolkit_(toolkit), window_(window) {
  record("begin");
  toolkit_.modalBegun(*this);
  window_.makeKeyAndOrderFront();
}

FakeModalSession::~FakeModalSession() { end(); }

void FakeModalSession::record(const char* what) { toolkit_.record(window_.identifier() + " modal " + what); }

int FakeModalSession::runOnce() {
  if (response_ == kContinues && !ended_) toolkit_.fakeLoop().turn();
  return response_;
}

void FakeModalSession::stop() {
  if (response_ != kContinues || ended_) return;
  response_ = kStopped;
  record("stop");
}

void FakeModalSession::abort() {
  if (response_ != kContinues || ended_) return;
  response_ = kAborted;
  record("abort");
}

void FakeModalSession::end() {
  if (ended_) return;
  ended_ = true;
  record("end");
  toolkit_.modalEnded(*this);
}

}  // namespace platform::ui
