// One golden-image comparison for the GUI tests. Engine surfaces (backing
// stores) are compared strictly; whole windows loosely, since themes and
// toolkit versions move pixels. Every comparison writes the actual image to
// build/gui-artifacts/ (VESTAMAR_GUI_ARTIFACTS), and a diff beside it on
// failure. Goldens live in tests/data/gui/ and change only through
// scripts/update-goldens (VESTAMAR_UPDATE_GOLDENS=1), to be looked at before
// they are committed.
#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace vestamar::gui {

enum class Strictness {
  kEngine,  // every channel within 1
  kWindow,  // channels within 24, and up to 2% of the pixels off
};

void ExpectSurfaceMatchesGolden(cairo_surface_t* actual, const std::string& name, Strictness strictness);
// Every pixel of the picture within 1 of the (opaque) surface's.
void ExpectPixbufMatchesSurface(GdkPixbuf* picture, cairo_surface_t* surface);

}  // namespace vestamar::gui
