/*
 * Passes a help anchor to the book if one is set; otherwise the request ends as a warning in the
 * log.
 */
#include "shell/util/help_system.h"

#include <string>

#include "core/log/log.h"

namespace shell {

void HelpSystem::openHelpAnchor(std::string_view anchor) {
  if (book_ != nullptr) {
    book_->openHelpAnchor(anchor);
    return;
  }
  if (LogLevelEnabled(kLogWarning))
    VLogMessage(kLogWarning, "Application", "No help is installed; cannot open the help anchor " + std::string(anchor));
}

}  // namespace shell
