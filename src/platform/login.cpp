/*
 * Asks the password database first, so $USER has no say while the effective user has a named
 * entry.
 */
#include "platform/login.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/environment.h"

namespace platform {

std::string loginName() {
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr && *pw->pw_name)
    return pw->pw_name;
  if (auto user = environmentValue("USER")) return *user;
  return "user";
}

}  // namespace platform
