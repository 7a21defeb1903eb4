// The application's tracing object (`VApplicationLogging`): made when the
// application object starts and told to start tracing while logging is on.
// It traces nothing yet; it exists so that tracing has one owner, released
// at termination before the log closes.
#pragma once

namespace shell {

class VApplicationLogging {
 public:
  // Nothing is traced: the call marks the object started.
  void startTracing() { tracing_ = true; }
  bool isTracing() const { return tracing_; }

 private:
  bool tracing_ = false;
};

}  // namespace shell
