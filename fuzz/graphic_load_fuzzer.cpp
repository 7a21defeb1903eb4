// Loads arbitrary bytes as a picture through the image backend, then draws
// and copies it. A refusal is an answer of false; anything else that goes
// wrong is a crash for the fuzzer, and so is a picture whose decoded size is
// not the size its header claims (the size the pixel limit was checked on).
#include <cstdint>
#include <memory>

#include "entry_points.h"
#include "files/input/mem_file.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/graphic.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/picture_header.h"

namespace {

struct GraphicBackend {
  GraphicBackend() : installation(device) {
    // Pictures of a few megapixels keep each run quick.
    device.setMaxPicturePixels(4'000'000);
  }
  platform::CairoDevice device;
  platform::DeviceInstallation installation;
  platform::CairoHostView view{device, platform::ViewRect{0, 0, 16, 16}};
  CDC* dc = &*VWndView::Install(view).cdc();
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(graphic_load)(const std::uint8_t* data, std::size_t size) {
  static GraphicBackend backend;
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  CGraphic picture;
  if (!picture.Load(file, 0)) {
    if (picture.GetWidth() != 0 || picture.GetHeight() != 0) __builtin_trap();
    return 0;
  }
  if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) __builtin_trap();
  const auto header = platform::readPictureHeader({reinterpret_cast<const std::byte*>(data), size});
  if (!header || static_cast<std::uint32_t>(picture.GetWidth()) != header->width ||
      static_cast<std::uint32_t>(picture.GetHeight()) != header->height)
    __builtin_trap();
  picture.Draw(backend.dc, 0, 0, 16, 16);
  picture.CopyToClipboard();
  return 0;
}
