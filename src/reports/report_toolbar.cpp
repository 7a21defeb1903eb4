/*
 * Builds the Help button and gives it an overflow menu of one entry with the same identifier,
 * label and action.
 */
#include "reports/report_toolbar.h"

#include <vector>

namespace reports {

platform::ui::ToolbarItem ReportHelpItem(const std::string& identifier, const std::string& label,
                                         const std::string& tooltip, const std::filesystem::path& image,
                                         const std::function<void()>& action) {
  platform::ui::ToolbarItem help = platform::ui::ToolbarItem::button(identifier, label, tooltip, image, action);
  // Captured by value, because the menu is asked for after the arguments are gone.
  help.overflowMenu = [identifier, label, action] {
    return std::vector<platform::ui::MenuItem>{{.identifier = identifier, .title = label, .action = action}};
  };
  return help;
}

}  // namespace reports
