// The front end's logging for the life of the application (`VObjCLogging`):
// set up once at start-up from the user's logging settings, shut down at
// termination, never set up again in the same process. The lines themselves
// are written by VLogMessage (core/log/log.h) through the session's file.
//
//   FrontEndLogging logging;
//   logging.initLogger(defaults, {VESTAMAR_VERSION, VESTAMAR_BUILD});
//   ...
//   logging.closeLogger();  // "Shutting down logging", file closed
#pragma once

#include <memory>

#include "core/log/log_session.h"

namespace platform {
class UserDefaults;
}

namespace shell {

class FrontEndLogging {
 public:
  FrontEndLogging() = default;
  ~FrontEndLogging() { closeLogger(); }
  FrontEndLogging(const FrontEndLogging&) = delete;
  FrontEndLogging& operator=(const FrontEndLogging&) = delete;

  // The session, set up on the first call (logging stays off without
  // LoggingEnabled); the same session afterwards; null once shut down.
  const LogSession* initLogger(const platform::UserDefaults& defaults, const LogSessionInfo& info);
  // The session, or null before initLogger and after closeLogger.
  const LogSession* sharedInstance() const { return session_.get(); }
  // Writes the closing line, closes the file and refuses any new session.
  void closeLogger();

 private:
  std::unique_ptr<LogSession> session_;
  bool shutDown_ = false;
};

}  // namespace shell
