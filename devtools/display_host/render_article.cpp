// Paints one article of a title as the display window shows it, through the
// image backend, into a PNG:
//   render-article TITLE INDEX [--article N] [--width W] [--height H]
//                  [--zoom Z] [--scroll-lines K] [--fonts FONTS.CONF]
//                  --out FILE.png
// --scroll-lines sends K line-down messages before painting.
#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "display_host/display_host.h"
#include "files/input/mmap_file.h"
#include "files/io/describe_load_error.h"
#include "layout/title/title.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "refs/system/bible_reference_data.h"

namespace {

// Returns 2, which sets a wrong command line apart from the 1 that main returns when loading
// fails.
int Usage() {
  std::cerr << "usage: render-article TITLE INDEX [--article N] [--width W] [--height H] [--zoom Z]"
               " [--scroll-lines K] [--fonts FONTS.CONF] --out FILE.png\n";
  return 2;
}

// Succeeds only when the whole text is one decimal number that fits an int: "12" and "-1" pass,
// while "12x", "+5" and an empty text fail.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  int article = -1;
  int width = 800;
  int height = 600;
  int zoom = 100;
  int scrollLines = 0;
  std::string out;
  std::string fonts;
  for (int i = 3; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Every flag takes a value, so a flag standing last is a usage error.
    if (i + 1 >= argc) return Usage();
    const std::string_view value = argv[++i];
    bool ok = true;
    if (flag == "--article") {
      ok = ParseInt(value, article);
    } else if (flag == "--width") {
      // The range check runs only after a successful parse; 1 to 16384 is accepted, and height has
      // the same limits.
      ok = ParseInt(value, width) && width > 0 && width <= 16384;
    } else if (flag == "--height") {
      ok = ParseInt(value, height) && height > 0 && height <= 16384;
    } else if (flag == "--zoom") {
      ok = ParseInt(value, zoom) && zoom >= 10 && zoom <= 1000;
    } else if (flag == "--scroll-lines") {
      ok = ParseInt(value, scrollLines) && scrollLines >= 0 && scrollLines <= 100000;
    } else if (flag == "--out") {
      out = value;
    } else if (flag == "--fonts") {
      fonts = value;
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }
  if (out.empty()) return Usage();

  try {
    platform::CairoDevice::Settings settings;
    if (!fonts.empty()) settings.fontConfigFile = fonts;
    // The book index reads Bible references, as the application's start-up
    // has them read.
    if (!refs::LoadBibleReferenceData()) {
      std::cerr << "render-article: the Bible reference data could not be read\n";
      return 1;
    }
    platform::CairoDevice device(settings);
    // Declared after the device, so it is destroyed before it.
    platform::DeviceInstallation installation(device);
    input::MmapFile titleFile(argv[1]);
    input::MmapFile indexFile(argv[2]);
    CTitle title(&titleFile, &indexFile);
    if (!title.Open()) {
      std::cerr << "render-article: the title's tables could not be read\n";
      return 1;
    }
    const platform::ViewRect frame{0, 0, double(width), double(height)};
    platform::CairoHostView parent(device, frame);
    platform::CairoHostView view(device, frame);
    // A failed article sets this status instead of returning at once, so ClearTitle below still
    // runs.
    int status = 0;
    {
      // The views are declared outside this block and the title before them, so the host goes
      // first, then the views with the window they own, and the title last.
      vestamar::devtools::DisplayHost host(parent, view);
      if (!host.Open(title, article, zoom)) {
        std::cerr << "render-article: article " << article << " could not be loaded\n";
        status = 1;
      } else {
        // Scrolling has to precede Paint, because the PNG is written from what was painted; with
        // the default of 0 no message is sent.
        host.ScrollLines(scrollLines);
        host.Paint();
        view.writePng(out);
      }
      host.window().ClearTitle();
    }
    // Reached with 0 after the PNG was written, or with 1 when the article was not loaded, in
    // which case no file is written. Exceptions from the steps above end in the handler below and
    // also give 1.
    return status;
  } catch (const std::exception& e) {
    std::cerr << "render-article: " << io::DescribeLoadError(e) << "\n";
    return 1;
  }
}
