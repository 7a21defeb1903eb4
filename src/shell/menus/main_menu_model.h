// The layout of the application's menu bar: menus, titles, actions, tags and
// key equivalents (written on Command; Ctrl here). Titles go through
// `localize` (the string table's keys stand for themselves until there is a
// translation).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/menu_model.h"

namespace shell::menu_paths {

inline constexpr const char* kPrevious = "Go/Previous";
inline constexpr const char* kNext = "Go/Next";
inline constexpr const char* kBack = "Go/Back";
inline constexpr const char* kForward = "Go/Forward";
inline constexpr const char* kActiveIndex = "Go/ActiveIndex";
inline constexpr const char* kLink = "Go/Link";
inline constexpr const char* kToggleMainToolbar = "Window/ToggleMainToolbar";
inline constexpr const char* kFavourites = "Library/Favorites";
// "Add to Favorites..." and "Organize Favorites..."; the tree follows them.
inline constexpr std::size_t kFixedFavouriteItems = 2;
inline constexpr const char* kRecentWorkspaces = "File/RecentWorkspaces";
inline constexpr int kBookmarkCount = 9;

}  // namespace shell::menu_paths

namespace shell {

using Localize = std::function<std::string(std::string_view key)>;

// Fills `model` with the menu bar (replacing what it held).
void buildMainMenuModel(platform::ui::MenuModel& model, const Localize& localize);

}  // namespace shell
