#include "platform/view/cairo/cairo_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/view/picture_header.h"

namespace platform {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::byte>*>(closure);
  const auto* bytes = reinterpret_cast<const std::byte*>(data);
  out->insert(out->end(), bytes, bytes + length);
  return CAIRO_STATUS_SUCCESS;
}

// Non-premultiplied RGB(A) rows to Cairo's premultiplied native-endian ARGB.
detail::CairoSurface SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < (alpha ? 4 : 3)) return nullptr;
  detail::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
  const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* target = cairo_image_surface_get_data(surface.get());
  const int targetStride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const guchar* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetStride);
    for (int x = 0; x < width; ++x, in += channels) {
      const unsigned a = alpha ? in[3] : 255;
      const unsigned r = (in[0] * a + 127) / 255;
      const unsigned g = (in[1] * a + 127) / 255;
      const unsigned b = (in[2] * a + 127) / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// The size the decoder itself found, which must be the header's: a decoder
// that reads its size elsewhere (a second frame, a repeated tag) would
// otherwise make a buffer the limit never saw.
struct SizeCheck {
  const PictureHeader* header;
  std::uint64_t maxPixels;
  bool refused = false;
};

bool Agrees(const SizeCheck& check, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  return w == check.header->width && h == check.header->height && std::uint64_t{w} * h <= check.maxPixels;
}

// Called by the loader once it knows the size, before it makes any pixel
// buffer; a size of 0 tells the loader to stop.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (Agrees(*check, width, height)) return;
  check->refused = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);
}

}  // namespace

std::vector<std::byte> surfacePng(cairo_surface_t* surface) {
  std::vector<std::byte> png;
  if (cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) return {};
  return png;
}

std::vector<std::byte> CairoImage::pngData() const { return surfacePng(surface_.get()); }

std::unique_ptr<CairoImage> decodeCairoImage(std::span<const std::byte> bytes, std::uint64_t maxPixels) {
  const std::optional<PictureHeader> header = readPictureHeader(bytes);
  if (!header || header->pixels() == 0 || header->pixels() > maxPixels) return nullptr;

  // The loader of the format the header showed, and no other.
  GError* rawError = nullptr;
  detail::GObject<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(header->format, &rawError));
  detail::GErrorHandle error(rawError);
  if (loader == nullptr) return nullptr;
  SizeCheck check{&*header, maxPixels};
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &check);
  const bool written =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &rawError);
  error.reset(rawError);
  rawError = nullptr;
  // Always closed, so the loader lets go of what it holds.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), &rawError);
  error.reset(rawError);
  if (!written || !closed || check.refused) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  if (pixbuf == nullptr || !Agrees(check, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf))) return nullptr;
  detail::CairoSurface surface = SurfaceFromPixbuf(pixbuf);
  if (surface == nullptr) return nullptr;
  return std::make_unique<CairoImage>(std::move(surface));
}

}  // namespace platform
