// What every window's entry in a saved workspace holds of the window itself:
// its frame ("OriginX", "OriginY", "Width", "Height", as number texts) and
// whether it is miniaturised and zoomed ("Miniaturized", "Zoomed": "yes" or
// "no"). Resource and report windows share them.
#pragma once

#include <map>
#include <string>

namespace platform::ui {
class Window;
}

namespace frontend {

using WorkspaceProperties = std::map<std::string, std::string>;

// Adds the window's frame and states; a missing window writes a zero frame
// and "no".
void PutWindowState(WorkspaceProperties& properties, const platform::ui::Window* window);
// Sets the entry's frame, then miniaturises or zooms the window where the
// entry says "yes" ("no" leaves it as it is). A number that is missing, not
// a number or not finite reads as 0, so a damaged workspace never hands the
// toolkit a frame it cannot take.
void RestoreWindowState(const WorkspaceProperties& properties, platform::ui::Window& window);

}  // namespace frontend
