// An application-modal run of one window (a panel): while it lasts, only that
// window takes input. The owner turns the session by hand, so it can do its
// own work between turns:
//
//   auto session = toolkit.beginModalSession(panel);
//   while (session->runOnce() == ModalSession::kContinues) loop.runFor(100ms);
//   session->end();
//
// stop() and abort() end the run with kStopped or kAborted; either may come
// from a callback inside the run or from before the next turn.
#pragma once

namespace platform::ui {

class Window;

class ModalSession {
 public:
  static constexpr int kStopped = -1000;
  static constexpr int kAborted = -1001;
  static constexpr int kContinues = -1002;

  virtual ~ModalSession() = default;
  virtual Window& window() = 0;
  // Serves the events waiting now, without waiting for more. Answers
  // kContinues while the run goes on, else kStopped or kAborted.
  virtual int runOnce() = 0;
  virtual void stop() = 0;
  virtual void abort() = 0;
  // Ends the session; the other windows take input again. The destructor
  // ends a session not yet ended.
  virtual void end() = 0;
};

}  // namespace platform::ui
