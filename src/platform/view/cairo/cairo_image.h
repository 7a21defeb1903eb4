// A picture of the image backend: a Cairo image surface of its pixels.
#pragma once

#include <cstdint>
#include <span>

#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/device_image.h"

namespace platform {

class CairoImage final : public DeviceImage {
 public:
  explicit CairoImage(detail::CairoSurface surface) : surface_(std::move(surface)) {}
  int pixelWidth() const override { return cairo_image_surface_get_width(surface_.get()); }
  int pixelHeight() const override { return cairo_image_surface_get_height(surface_.get()); }
  std::vector<std::byte> pngData() const override;
  cairo_surface_t* surface() const { return surface_.get(); }

 private:
  detail::CairoSurface surface_;
};

// Decodes PNG, JPEG, GIF, BMP or TIFF bytes. Null for anything else, for a
// picture that cannot be decoded whole, for one whose header claims more
// than maxPixels pixels (refused before decoding) and for one whose decoder
// finds another size than the header (refused before any pixel buffer).
std::unique_ptr<CairoImage> decodeCairoImage(std::span<const std::byte> bytes, std::uint64_t maxPixels);

// The PNG form of an image surface; empty when it cannot be written.
std::vector<std::byte> surfacePng(cairo_surface_t* surface);

}  // namespace platform
