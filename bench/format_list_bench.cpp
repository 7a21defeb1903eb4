// A title's format table of 1,000 formats naming 200 font-name entries:
// loading it, refreshing its fonts with substitution and a zoom change (no
// font is made), and finding formats in it, hits and misses, on the
// recording backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/format/format_list.h"
#include "layout/title/title.h"
#include "platform/view/recording/recording_device.h"
#include "support/ttbl_writer.h"

namespace {

constexpr int kFormatListNames = 200;
constexpr int kFormatListFormats = 1000;

std::vector<std::uint8_t> FormatListTable() {
  vestamar::test::TtblFields fields;
  for (int i = 0; i < kFormatListNames; ++i) {
    fields.fontNames.push_back({"Name " + std::to_string(i), "Face " + std::to_string(i % 37)});
  }
  for (int i = 0; i < kFormatListFormats; ++i) {
    vestamar::test::FormatRecordFields record;
    record.flags = static_cast<std::uint32_t>(i % 5 == 0 ? 0x40 : 0);
    record.textColor = static_cast<std::uint32_t>(i);
    record.font.height = 200 + (i % 9) * 20;
    record.font.face = "*Name " + std::to_string(i % kFormatListNames);
    fields.formats.push_back(record);
  }
  return vestamar::test::ttblBytes(fields);
}

struct FormatListBackend {
  FormatListBackend() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
};

void BM_FormatListLoadRefreshZoom(benchmark::State& state) {
  FormatListBackend backend;
  const std::vector<std::uint8_t> bytes = FormatListTable();
  for (auto _ : state) {
    input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
    auto list = std::make_unique<CFormatList>();
    list->Load(file);
    CTitle title;
    title.SetFormatList(std::move(list));
    title.RefreshFonts(true, true);
    title.GetFormatList()->SetZoom(150);
    benchmark::DoNotOptimize(title.GetFormatList()->GetCount());
  }
  state.counters["fonts made"] = static_cast<double>(backend.device.fontRequests.size());
}
BENCHMARK(BM_FormatListLoadRefreshZoom)->Unit(benchmark::kMillisecond);

void BM_FormatListFindOrAdd(benchmark::State& state) {
  FormatListBackend backend;
  const std::vector<std::uint8_t> bytes = FormatListTable();
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  CFormatList list;
  list.Load(file);
  const bool hit = state.range(0) != 0;
  // The last format: a hit walks the whole list; a miss finds no font.
  FontDescription font = list.GetFormat(kFormatListFormats - 1)->GetFontObject()->GetFontRecord();
  if (!hit) font.quality = 7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.FindOrAdd(font, 0, kFormatListFormats - 1, 1033, 0, 0xFFFFFF, 0, false, 0,
                                            0xFFFFFF, 0xFFFFFF));
  }
}
BENCHMARK(BM_FormatListFindOrAdd)->Arg(1)->Arg(0);

}  // namespace
