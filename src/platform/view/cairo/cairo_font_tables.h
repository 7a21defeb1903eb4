// Font tables of the image backend: the font is found by its PostScript name
// among the device's fonts and loaded through Pango; tables come from the
// HarfBuzz face Pango shapes with (hb_face_reference_table), so they are the
// bytes the shaper itself reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/view/cairo/cairo_handles.h"

#include "platform/view/fonts/font_tables.h"

namespace platform {

class CairoDevice;

class CairoFontTableSource final : public FontTableSource {
 public:
  explicit CairoFontTableSource(const CairoDevice& device) : device_(device) {}
  std::unique_ptr<FontTables> open(std::string_view postScriptName, double pointSize) override;

 private:
  const CairoDevice& device_;
};

// The PostScript name of a loaded font's face ("EzraSIL"); "" when unknown.
std::string PostScriptName(PangoFont* font);

}  // namespace platform
