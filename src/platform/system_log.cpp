#include "platform/system_log.h"

#include <syslog.h>

#include <string>

namespace platform {
namespace {

// The one client of the process, opened on first use with the program's own
// name as identity.
void openClientOnce() {
  static const bool opened = [] {
    openlog(nullptr, LOG_PERROR, LOG_USER);
    return true;
  }();
  (void)opened;
}

}  // namespace

void SystemLog::write(int level, std::string_view facilityKey, std::string_view text) {
  openClientOnce();
  std::string message;
  message.reserve(facilityKey.size() + 2 + text.size());
  message.append(facilityKey).append(": ").append(text);
  // Numbers outside the syslog range would spill into the facility bits.
  int priority = (level >= LOG_EMERG && level <= LOG_DEBUG) ? level : LOG_ERR;
  syslog(priority, "%s", message.c_str());
}

void SystemLog::setLevelMask(int mask) {
  openClientOnce();
  setlogmask(mask);
}

}  // namespace platform
