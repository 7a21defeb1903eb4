// What report windows' toolbars share.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/toolbar.h"

namespace reports {

// The Help button at a toolbar's end, whose entry stays in the overflow menu
// when the window is too narrow to show it.
platform::ui::ToolbarItem ReportHelpItem(const std::string& identifier, const std::string& label,
                                         const std::string& tooltip, const std::filesystem::path& image,
                                         const std::function<void()>& action);

}  // namespace reports
