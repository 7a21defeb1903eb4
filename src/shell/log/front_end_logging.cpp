/*
 * Keeps at most one log session: the first initLogger makes it, later calls return it, and
 * closeLogger ends it for good.
 */
#include "shell/log/front_end_logging.h"

namespace shell {

const LogSession* FrontEndLogging::initLogger(const platform::UserDefaults& defaults, const LogSessionInfo& info) {
  if (shutDown_) return nullptr;
  if (!session_) session_ = std::make_unique<LogSession>(defaults, info);
  return session_.get();
}

void FrontEndLogging::closeLogger() {
  session_.reset();
  shutDown_ = true;
}

}  // namespace shell
