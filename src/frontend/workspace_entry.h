// What every window's entry in a saved workspace holds of the window itself:
// its frame ("OriginX", "OriginY", "Width", "Height", as number texts) and
// whether it is miniaturised and zoomed ("Miniaturized", "Zoomed": "yes" or
// "no"). Resource and report windows share them.
#pragma once

#include <string>

#include "frontend/window_controller.h"

namespace platform::ui {
class Window;
}

namespace frontend {

// Adds the window's frame and states; a missing window writes a zero frame
// and "no". Numbers are the shortest decimal text of their 32-bit float
// value ("412", "37.5").
void PutWindowState(WorkspaceProperties& properties, const platform::ui::Window* window);
// Whether a frame value of an entry can be handed to a window: a finite
// number, and for "Width" and "Height" at least 1. Other keys answer true.
bool IsUsableFrameValue(const std::string& key, const std::string& value);
// Sets the entry's frame, then miniaturises or zooms the window where the
// entry says "yes" ("no" leaves it as it is). A frame value that is missing
// or not usable keeps the window's own, so a damaged workspace never hands
// the toolkit a frame it cannot take.
void RestoreWindowState(const WorkspaceProperties& properties, platform::ui::Window& window);

}  // namespace frontend
