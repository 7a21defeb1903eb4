// Where the preferences manager keeps the file of a preference name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Preferences {

// The file of `name` inside `folder`: folder, "/", the name without its
// backslashes, and ".qelprf" ("LibrarySystem/Settings" gives
// <folder>/LibrarySystem/Settings.qelprf). Names come from page scripts, so a
// name that is absolute, holds a NUL or a ".." segment, or would otherwise
// lead out of the folder gives nothing.
std::optional<std::string> PreferenceFilePath(const std::string& folder, std::u16string_view name);

}  // namespace Preferences
