#include "platform/os_version.h"

#include <sys/utsname.h>

namespace platform {

std::string operatingSystemVersion() {
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.release;
}

}  // namespace platform
