// Reads arbitrary bytes as a paragraph style table, as a picture stream, as
// a title chunk file with a bag of pictures and as picture run records, and
// fits, draws, hit-tests and copies every picture that loads and writes
// every style that loads in its CSS and RTF forms. The file layer's errors
// (io::, riff::, the bag-file loading error) are answers; anything else that
// goes wrong is a crash for the fuzzer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/layout/graphics/picture_fakes.h"
#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "layout/format/format_list.h"
#include "layout/graphics/hgraph.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/article/run_factory.h"
#include "layout/style/para_style_table.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"

namespace {

// Members are initialized in declaration order, which matters here: installation is built from
// device and dc comes from installing view, so device and view must stay declared ahead of their
// users.
struct PictureBackend {
  PictureBackend() : installation(device) { device.setMaxPicturePixels(4'000'000); }
  layout_testing::PictureDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 64, 64}};
  CDC* dc = VWndView::Install(view).cdc();
};

// Widths run from nothing through small and ordinary values to the largest signed 32-bit number,
// where added margins or scaling could overflow.
constexpr std::int32_t kWidths[] = {0, 1, 37, 400, 0x7FFFFFFF};
constexpr std::uint32_t kCopyForms[] = {CD_TEXT8, CD_UNICODE, CD_HTML, CD_RTF, CD_RTF | 0x08000000};

// Results are dropped on purpose, since only a crash counts. The last loop steps one past both
// ends: with two hot spots it asks for -1, 0, 1 and 2, so GetHotSpot must cope with indexes out of
// range.
void ExercisePicture(CHGraph& picture, CDC* dc) {
  picture.GetWidth(dc);
  picture.GetHeight(dc);
  picture.Draw(dc, 1, 2, 3, 4);
  picture.Draw(dc, 0, 0, -1, 0);
  for (int x : {0, 1, 2, 5, 40, -3}) picture.HitTest(x, x + 1);
  for (int i = -1; i <= picture.GetHotSpotCount(); ++i) picture.GetHotSpot(i);
}

// Each width is fitted with and without a device context, and the drawing, position and hit-test
// calls then work on the layout left by the second Fit, the one with a null context.
void ExerciseRun(CHGraphRun& run, CDC* dc) {
  run.Measure(dc);
  run.Measure(nullptr);
  for (const std::int32_t width : kWidths) {
    run.Fit(dc, width, nullptr);
    run.Fit(nullptr, width, &GetDefaultFormat());
    run.Draw(dc, 10, 20, run.GetAscent(), run.GetDescent());
    run.XToNearestPosition(dc, width);
    for (int x : {0, 3, 12, 30}) CRun::HitTest(&run, x, x, CRect{0, 0, 1, 1});
  }
  for (int i = -1; i <= run.GetHotSpotCount(); ++i) run.GetHotSpot(i);
  for (const std::uint32_t form : kCopyForms) {
    layout_testing::RecordingSink sink(form);
    run.Copy(sink, 0, run.GetPositionCount());
  }
  // A run can exist without a picture, so the pointer is tested before use.
  if (run.GetPicture() != nullptr) ExercisePicture(*run.GetPicture(), dc);
}

// A table that fails to load is abandoned whole; its styles are walked only after Load returns
// normally.
void StyleTable(const std::uint8_t* data, std::size_t size, layout_testing::FakePictureTitle& title, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  CParaStyleTable table;
  try {
    table.Load(file, nullptr, &title);
  } catch (const util::RuntimeError&) {
    return;
  }
  layout_testing::FakeColorTable colors;
  table.AddColors(colors);
  for (std::int32_t i = 0; i < table.GetCount(); ++i) {
    CParaStyle& style = *table.GetAt(i);
    style.CssText();
    style.RtfText(colors);
    // Borders are compared with the preceding style, which the first one lacks.
    if (i > 0) table.GetAt(i - 1)->HasSameBorders(style);
    table.FindStyle(style.m_nNumber);
    CParaStyle copy;
    copy = style;
    copy.SetNumber(i);
    if (CHGraphRun* picture = style.GetPicture()) ExerciseRun(*picture, dc);
  }
}

void PictureStream(const std::uint8_t* data, std::size_t size, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  CHGraph picture;
  try {
    picture.Load(file);
  } catch (const util::RuntimeError&) {
    return;
  }
  ExercisePicture(picture, dc);
}

// Uses its own title because chunkFile points at the local file, which is gone when this function
// returns.
void Bag(const std::uint8_t* data, std::size_t size, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  layout_testing::FakePictureTitle title;
  title.chunkFile = &file;
  title.displayFlags = 0x10;
  for (const char* specification : {"[Percent=50]!map", "!MAP", "[HeightLine]!a", "[TwipsX=1440 TwipsY=720]!b"}) {
    std::unique_ptr<CHGraphRun> run;
    try {
      run = std::make_unique<CHGraphRun>(specification, 1, &title);
    } catch (const util::RuntimeError&) {
      // The specifications are tried independently, so one that fails to load does not keep the
      // rest from running.
      continue;
    }
    ExerciseRun(*run, dc);
  }
}

// Records are read back to back from one file, at most 16 per input. An error ends the pass, as
// the start of the next record is then unknown.
void RunRecords(const std::uint8_t* data, std::size_t size, layout_testing::FakePictureTitle& title, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  for (int i = 0; i < 16 && !file.atEnd(); ++i) {
    std::unique_ptr<CHGraphRun> run;
    try {
      run = std::make_unique<CHGraphRun>(file, &title, 97);
    } catch (const util::RuntimeError&) {
      return;
    }
    ExerciseRun(*run, dc);
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(paragraph_picture)(const std::uint8_t* data, std::size_t size) {
  static PictureBackend backend;
  // Keeps the length within 32 bits before the passes cast it to io::offset_t.
  if (size > 0xFFFFFFFF) return 0;
  layout_testing::FakePictureTitle title;
  StyleTable(data, size, title, backend.dc);
  PictureStream(data, size, backend.dc);
  Bag(data, size, backend.dc);
  RunRecords(data, size, title, backend.dc);
  // The backend is static and outlives each input, so calls recorded by the view would otherwise
  // pile up from run to run.
  backend.view.clearCalls();
  return 0;
}
