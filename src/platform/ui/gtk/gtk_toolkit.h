// The GTK 3 backend of the window layer, for the program and the GUI tests.
// GDK is forced to X11 (XWayland under Wayland): only there can windows be
// placed where the shell puts them.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/toolkit.h"

namespace platform {
class CairoDevice;
}

namespace platform::ui {

// Sets up the main-thread dispatcher, forces GDK to X11 and initialises GTK.
// False when no display can be opened. Main thread only; again, it only
// answers whether GTK is up.
bool initializeGtk();

// The bottom of the lowest monitor in GDK's coordinates: screen points (y
// upwards) flip around it.
int gtkScreenBottom();

// The toolkit over a GtkApplication named `applicationId` (a D-Bus name such
// as "com.vestamar.Vestamar"); engine views draw through `device`, which
// must outlive it. Needs initializeGtk().
std::unique_ptr<Toolkit> makeGtkToolkit(const CairoDevice& device, const std::string& applicationId);

}  // namespace platform::ui
