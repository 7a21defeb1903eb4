// The image backend: Pango (HarfBuzz shaping, FreeType fonts found through
// fontconfig) over Cairo, pictures through gdk-pixbuf. Host views draw into
// image surfaces that can be saved as PNG; no display is needed. The device
// owns its own font configuration, so a program (or a test) can see exactly
// the fonts a configuration file names.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/device.h"
#include "platform/view/fonts/icu_font.h"

namespace platform {

class CairoHostView;
class CairoFontTableSource;

class CairoDevice : public Device {
 public:
  struct Settings {
    // Empty: the system's font configuration.
    std::filesystem::path fontConfigFile;
    ViewSize screen{1920, 1080};
    int depth = 32;
  };

  // Throws platform::Error when the font configuration cannot be loaded.
  explicit CairoDevice(const Settings& settings);
  CairoDevice() : CairoDevice(Settings{}) {}
  ~CairoDevice() override;

  int bitsPerPixel() const override { return settings_.depth; }
  ViewSize screenSize() const override { return settings_.screen; }
  unsigned currentModifierFlags() const override { return modifierFlags_; }
  void setModifierFlags(unsigned flags) { modifierFlags_ = flags; }
  std::unique_ptr<DeviceFont> makeFont(const FontRequest& request) override;
  std::unique_ptr<DeviceImage> decodeImage(std::span<const std::byte> bytes) override;
  HostView& desktopView() override;

  // For host views: a new Pango context over the device's fonts, set up for
  // drawing one point per pixel with whole-pixel advances and unhinted
  // outlines, so measures do not depend on the surface.
  detail::GObject<PangoContext> makeContext() const;
  // The font instances the complex text path measures with: one per font
  // and size, read from the device's fonts, kept for the device's life.
  VICUFontManager& fontInstances() const;
  // Where the font instances' log lines go (nowhere until set).
  void setFontLog(FontLogWriter log) { fontLog_ = std::move(log); }

  // What text without a selected font is drawn with.
  const PangoFontDescription* defaultFontDescription() const { return defaultFont_.get(); }

 private:
  // The installed families and face names the lookups may find.
  bool hasFamily(const char* family) const;
  bool familyIsAvailable(const char* family) const;
  detail::FcPatternHandle findFace(const char* face) const;
  // The weights installed for a family, for stepping lighter or heavier.
  int steppedWeight(const char* family, int weight, int step) const;

  Settings settings_;
  unsigned modifierFlags_ = 0;
  detail::FcConfigHandle config_;
  detail::GObject<PangoFontMap> fontMap_;
  detail::GObject<PangoContext> context_;
  detail::FontDescription defaultFont_;
  std::unique_ptr<CairoHostView> desktop_;
  FontLogWriter fontLog_;
  mutable std::unique_ptr<CairoFontTableSource> fontTables_;
  mutable std::unique_ptr<VICUFontManager> fontInstances_;
};

}  // namespace platform
