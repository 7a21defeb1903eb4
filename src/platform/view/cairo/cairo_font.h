// A font of the image backend: a Pango description of the face found, with
// the metrics measured once when it is made.
#pragma once

#include <string>

#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/device_font.h"

namespace platform {

class CairoFont final : public DeviceFont {
 public:
  // Measures the loaded font described by description.
  CairoFont(detail::FontDescription description, PangoFont* font);

  const FontMetrics& metrics() const override { return metrics_; }
  std::string family() const override { return family_; }
  std::string requestedName() const override;
  double size() const override;
  const PangoFontDescription* description() const { return description_.get(); }

 private:
  detail::FontDescription description_;
  std::string family_;
  FontMetrics metrics_;
};

// Pango's 100 to 1000 weights on the platform's 0 to 15 scale (5 regular, 9 bold).
int weightOnFifteenScale(int pangoWeight);

}  // namespace platform
