/*
 * Tests three scheme prefixes, checking the length first because a string_view need not end in a
 * zero byte.
 */
#include "platform/web/link_policy.h"

#include <glib.h>

namespace web {

bool opensInBrowser(std::string_view address) {
  for (std::string_view scheme : {"http:", "https:", "mailto:"}) {
    if (address.size() >= scheme.size() &&
        g_ascii_strncasecmp(address.data(), scheme.data(), scheme.size()) == 0)
      return true;
  }
  return false;
}

}  // namespace web
