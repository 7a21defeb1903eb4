// Reads arbitrary bytes as a title's format table and, when it loads, works
// every format through the list: face resolution, fonts at two zooms, a
// restyling, a face replacement and the RTF font table. A table that does
// not fit ends in the file layer's overrun error and must leave the list
// empty; anything else that goes wrong is a crash for the fuzzer.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/format/rtf_table_sink.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

// Enough formats to reach every path; a fuzzed count may name 65,535.
constexpr int kMostFormatsWorked = 64;

struct TtblBackend {
  TtblBackend() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 64, 64}};
  CDC* dc = &*VWndView::Install(view).cdc();
};

class NullSink : public RtfTableSink {
 public:
  int AddFont(const char* face, const char* family) override { return face != nullptr && family != nullptr ? 0 : -1; }
  int AddColor(COLORREF /*color*/) override { return 0; }
  int FindColor(COLORREF /*color*/) const override { return 0; }
};

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(ttbl)(const std::uint8_t* data, std::size_t size) {
  static TtblBackend backend;
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  CFormatList list;
  try {
    list.Load(file);
  } catch (const io::OverrunError&) {
    if (list.GetCount() != 0 || list.GetFontMap().GetCount() != 0 || list.GetFontTable().GetCount() != 0) std::abort();
    return 0;
  }
  const int count = std::min(list.GetCount(), kMostFormatsWorked);
  for (int i = 0; i < count; ++i) {
    CFormat* format = list.GetFormat(i);
    format->GetFontObject()->GetFont(backend.dc);
    CFormatChange change;
    change.setFlags = 0x04000000u | (format->GetFlags() & 0xFFFFu);
    change.sizePercent = 10 + i * 7;
    change.fontSource = list.GetFormat(count - 1 - i)->GetFontObject();
    change.setFlags |= (i % 2 == 0) ? 0x3000000u : 0u;
    list.ApplyChange(*format, change);
  }
  list.SetZoom(150);
  if (count > 0) {
    FontDescription first;
    list.GetFormat(0)->GetFontObject()->GetFontRecord(&first);
    list.ReplaceFace(FaceName(first), "Gentium");
    list.GetFormat(0)->GetFontObject()->GetFont(backend.dc);
  }
  NullSink sink;
  list.WriteFontTable(sink);
  backend.dc->SelectObject(static_cast<CFont*>(nullptr));
  backend.device.fontRequests.clear();
  return 0;
}
