// Reads arbitrary bytes as a run of character format records and measures,
// fits and draws a short text in each format on the recording backend. A
// short record ends the run with the file layer's overrun error; anything
// else that goes wrong is a crash for the fuzzer.
#include <cstdint>
#include <memory>

#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/format/font_object.h"
#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/lstring/lstring.h"

namespace {

// Enough formats to reach every flag combination a few bytes can name.
constexpr int kMostRecords = 64;

struct FormatBackend {
  FormatBackend() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 64, 64}};
  CDC* dc = &*VWndView::Install(view).cdc();
};

void ExerciseFormat(CFormat& format, CDC* dc, const CLString& text) {
  int ascent = 0;
  int descent = 0;
  format.GetMetrics(dc, &ascent, &descent);
  const CSize size = format.GetTextExtent(dc, text, -1);
  format.FitChars(dc, text, -1, size.cx / 2);
  format.GetCapHeight(dc);
  format.DrawText(dc, 4, 40, text, -1, ascent, descent, size.cx, 1);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(format_record)(const std::uint8_t* data, std::size_t size) {
  static FormatBackend backend;
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  CFontTable fonts(96);
  const CLString eightBit("Small caps, Abc xyz");
  const CLString wide(u"\u05D0bc Xy\u00E9");
  for (int i = 0; i < kMostRecords && !file.atEnd(); ++i) {
    std::unique_ptr<CFormat> format;
    try {
      format = CFormat::Load(file, fonts, 96);
    } catch (const io::OverrunError&) {
      break;
    }
    ExerciseFormat(*format, backend.dc, eightBit);
    ExerciseFormat(*format, backend.dc, wide);
    // Records carry no second flags: the stored value stands in for them, to
    // reach the effects too.
    CFormat effects(&fonts, format->GetFontObject()->GetFontRecord(), format->GetFlags(), format->GetTextColor(), 96,
                    format->GetLanguage(), format->GetOffset(), format->GetBackColor(), format->GetCharSpacing(),
                    format->GetStoredValue(), format->GetBackColor(), format->GetTextColor());
    ExerciseFormat(effects, backend.dc, wide);
    backend.view.clearCalls();
    backend.dc->SetTextAlign(i % 2 == 0 ? 0 : 4);
  }
  // The view must not keep a font of this input's table, and the device's
  // record of font requests must not grow from input to input.
  backend.dc->SelectObject(static_cast<CFont*>(nullptr));
  backend.device.fontRequests.clear();
  return 0;
}
