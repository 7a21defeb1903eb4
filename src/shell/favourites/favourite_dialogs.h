// What both favourites dialogs share: the pictures before their rows
// (shipped in data/Favorites/) and their place on the screen.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/folders.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace shell {

inline std::filesystem::path favouriteIcon(bool folder) {
  return platform::Folders::systemData() / "Favorites" / (folder ? "folder_favorite.png" : "book_favorite.png");
}

// Centres the dialog in the first screen's work area.
inline void centreFavouritesDialog(platform::ui::Window& dialog, const std::vector<platform::ui::Screen>& screens) {
  if (screens.empty()) return;
  const platform::ViewRect area = screens.front().workArea;
  const platform::ViewRect frame = dialog.frame();
  dialog.setFrame(
      {area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2, frame.width, frame.height});
}

}  // namespace shell
