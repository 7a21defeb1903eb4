// Writes small pictures into <folder>/graphic_load as the starting corpus of
// the picture fuzz program: a PNG, a BMP, a GIF, a JPEG and a TIFF.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/cairo/cairo_image.h"
#include "support/byte_writer.h"
#include "support/files.h"

namespace {

using namespace vestamar::test;

std::vector<std::uint8_t> Png() {
  platform::detail::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 4));
  platform::detail::Cairo cr(cairo_create(surface.get()));
  cairo_set_source_rgba(cr.get(), 0.2, 0.4, 0.8, 0.7);
  cairo_paint(cr.get());
  const std::vector<std::byte> png = platform::surfacePng(surface.get());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
  return {bytes, bytes + png.size()};
}

// A 2 by 2 picture of 24-bit pixels, stored bottom up.
std::vector<std::uint8_t> Bmp() {
  ByteWriter w;
  const std::uint32_t rowBytes = 8;  // 6 bytes of pixels padded to 4
  w.text("BM").u32(14 + 40 + 2 * rowBytes).u32(0).u32(14 + 40);
  w.u32(40).u32(2).u32(2).u16(1).u16(24).u32(0).u32(2 * rowBytes).u32(2835).u32(2835).u32(0).u32(0);
  for (int row = 0; row < 2; ++row) w.bytes("\xFF\x00\x00\x00\xFF\x00", 6).u16(0);
  return w.take();
}

// A 1 by 1 GIF with a two-colour table.
std::vector<std::uint8_t> Gif() {
  const std::uint8_t gif[] = {'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                              0xFF, 0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};
  return {gif, gif + sizeof gif};
}

// A 5 by 3 picture in a format gdk-pixbuf writes ("jpeg", "tiff").
std::vector<std::uint8_t> Saved(const char* format) {
  platform::detail::GObject<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 5, 3));
  gdk_pixbuf_fill(pixbuf.get(), 0x3366CCFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, format, nullptr, nullptr)) return {};
  const std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_picture_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_picture_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "graphic_load";
  writeFile(folder / "png", Png());
  writeFile(folder / "bmp", Bmp());
  writeFile(folder / "gif", Gif());
  writeFile(folder / "jpeg", Saved("jpeg"));
  writeFile(folder / "tiff", Saved("tiff"));
  return 0;
}
