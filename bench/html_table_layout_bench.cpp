// An HTML table of 50 rows and 10 columns with row and column spans and
// margin references in every cell of the first column: run widths,
// measuring, layout at a window's width, the cell under the mouse as it
// moves over the table, painting a page of it with bordered cells through
// the image backend, and copying it as HTML.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/html_table_para.h"
#include "layout/copy/copy_data.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/html_table_record_writer.h"

namespace {

constexpr std::int16_t kRows = 50;
constexpr std::int16_t kCols = 10;

// With `bordered`, merged borders: every cell a thin black frame, the
// table a wider one.
std::vector<std::uint8_t> BigTable(bool bordered = false) {
  vestamar::test::HtmlTableRecord table;
  table.rows = kRows;
  table.cols = kCols;
  table.flags = bordered ? 0x10 : 0x2 | 0x10;
  if (bordered) {
    for (auto& border : table.borders) border = {40, CHtmlTablePara::kBorderSolid, 0x800000};
  }
  for (std::int16_t r = 0; r < kRows; ++r) {
    for (std::int16_t c = 0; c < kCols; ++c) {
      // Every fifth row, columns 2 and 3 are one cell spanning two rows.
      const bool spanning = r % 5 == 0 && c == 2;
      if (r % 5 == 1 && (c == 2 || c == 3)) continue;
      if (r % 5 == 0 && c == 3) continue;
      vestamar::test::HtmlCellRecord cell;
      cell.row = r;
      cell.col = c;
      cell.rowSpan = spanning ? 2 : 1;
      cell.colSpan = spanning ? 2 : 1;
      vestamar::test::ParagraphSpec paragraph =
          layout_testing::TextParagraph({u"In the beginning was the Word, row " + std::u16string(1, u'0' + r % 10)});
      if (c == 0) {
        paragraph.runs.push_back(vestamar::test::marginReferenceRun());
        ++paragraph.length;
      }
      cell.content = layout_testing::ListOf({paragraph});
      if (bordered) {
        for (auto& border : cell.borders) border = {20, CHtmlTablePara::kBorderSolid, 0};
        if (c % 3 == 1) cell.background = 0x00E0F0FF;
      }
      table.cells.push_back(cell);
    }
  }
  return vestamar::test::htmlTableEntry(table);
}

std::unique_ptr<CHtmlTablePara> ReadTable(layout_testing::ArticleFixture& fixture,
                                           const std::vector<std::uint8_t>& entry) {
  input::MemFile<util::op::Noop> file(entry.data(), static_cast<io::offset_t>(entry.size()));
  std::unique_ptr<CPara> para = CreatePara(file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0);
  return std::unique_ptr<CHtmlTablePara>(static_cast<CHtmlTablePara*>(para.release()));
}

std::unique_ptr<CHtmlTablePara> ReadBigTable(layout_testing::ArticleFixture& fixture, bool bordered) {
  static const std::vector<std::uint8_t> plain = BigTable(false);
  static const std::vector<std::uint8_t> framed = BigTable(true);
  return ReadTable(fixture, bordered ? framed : plain);
}

// A 20 by 20 grid of one sentence per cell.
std::vector<std::uint8_t> GridTable() {
  vestamar::test::HtmlTableRecord record;
  record.rows = 20;
  record.cols = 20;
  record.flags = 0x2 | 0x10;
  for (std::int16_t r = 0; r < 20; ++r) {
    for (std::int16_t c = 0; c < 20; ++c) {
      record.cells.push_back(vestamar::test::htmlCell(
          r, c, layout_testing::ListOf({layout_testing::TextParagraph({u"In the beginning was the Word"})})));
    }
  }
  return vestamar::test::htmlTableEntry(record);
}

// The big table, or with `grid` the 20 by 20 one, on the recording backend.
struct TableFixture {
  explicit TableFixture(bool grid = false) {
    static const std::vector<std::uint8_t> gridEntry = GridTable();
    table = grid ? ReadTable(fixture, gridEntry) : ReadBigTable(fixture, false);
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1024, 768}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
  std::unique_ptr<CHtmlTablePara> table;
};

void BM_HtmlTableCalcRunWidths(benchmark::State& state) {
  TableFixture f;
  for (auto _ : state) f.table->CalcRunWidths(f.dc);
}
BENCHMARK(BM_HtmlTableCalcRunWidths);

void BM_HtmlTableMeasure(benchmark::State& state) {
  TableFixture f;
  for (auto _ : state) {
    f.table->CalcRunWidths(f.dc);
    benchmark::DoNotOptimize(f.table->Measure(f.dc));
  }
}
BENCHMARK(BM_HtmlTableMeasure);

void BM_HtmlTableLayout(benchmark::State& state) {
  TableFixture f;
  f.table->CalcRunWidths(f.dc);
  for (auto _ : state) benchmark::DoNotOptimize(f.table->Layout(f.dc, 1000));
}
BENCHMARK(BM_HtmlTableLayout);

// One mouse move: the cell under a point, the points sweeping the table.
void BM_HtmlTableCellAtPoint(benchmark::State& state) {
  TableFixture f;
  f.table->Layout(f.dc, 1000);
  const std::int32_t width = f.table->m_nLayoutWidth;
  const std::int32_t height = f.table->m_nLayoutHeight;
  std::int64_t step = 0;
  for (auto _ : state) {
    const CPoint point{static_cast<std::int32_t>(step * 37 % (width + 1)),
                       static_cast<std::int32_t>(step * 53 % (height + 1))};
    benchmark::DoNotOptimize(f.table->CellAtPoint(point));
    ++step;
  }
}
BENCHMARK(BM_HtmlTableCellAtPoint);

// The image backend, made once: its font set-up is slow.
platform::CairoDevice& TablePageDevice() {
  static platform::CairoDevice device([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return device;
}

// One paint of a 1024 by 768 page whose top the bordered table fills; the
// rows below the page are drawn too, as the table draws all of itself.
void BM_HtmlTablePaintPage(benchmark::State& state) {
  platform::CairoDevice& device = TablePageDevice();
  platform::DeviceInstallation installation(device);
  layout_testing::ArticleFixture fixture;
  const std::unique_ptr<CHtmlTablePara> table = ReadBigTable(fixture, true);
  platform::CairoHostView view(device, platform::ViewRect{0, 0, 1024, 768});
  CDC* dc = VWndView::Install(view).cdc();
  table->CalcRunWidths(dc);
  table->Layout(dc, 1000);
  for (auto _ : state) {
    table->Draw(dc, 12, 0, 0, nullptr);
    benchmark::DoNotOptimize(view.surface());
  }
}
BENCHMARK(BM_HtmlTablePaintPage)->Unit(benchmark::kMillisecond);

// The whole bordered table through the clipboard writer's HTML form.
void BM_HtmlTableCopyHtml(benchmark::State& state) {
  layout_testing::ArticleFixture fixture;
  const std::unique_ptr<CHtmlTablePara> table = ReadBigTable(fixture, true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CCopyData sink(CD_HTML_UNICODE, nullptr, nullptr);
    sink.Begin();
    table->Copy(0, table->m_nLength, sink);
    sink.End();
    bytes = sink.GetLength();
    benchmark::DoNotOptimize(sink.GetBuffer());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_HtmlTableCopyHtml)->Unit(benchmark::kMillisecond);

// The 20 by 20 grid measured and laid out at 1000 pixels.
struct GridFixture : TableFixture {
  GridFixture() : TableFixture(true) {
    table->CalcRunWidths(dc);
    table->Layout(dc, 1000);
    table->RecalcLengths();
  }
};

// One word step of each kind at a position that sweeps the table.
void BM_HtmlTableWordSteps(benchmark::State& state) {
  GridFixture f;
  const std::int64_t length = f.table->m_nLength;
  std::int64_t step = 0;
  for (auto _ : state) {
    const auto p = static_cast<std::int32_t>(step * 97 % length);
    std::int32_t a = 0;
    std::int32_t b = 0;
    f.table->GetWordAt(p, a, b, false);
    f.table->GetNextWord(p, a, b, nullptr);
    f.table->GetStartOfPrevWord(p, a);
    benchmark::DoNotOptimize(f.table->LineStart(p, nullptr));
    benchmark::DoNotOptimize(a + b);
    ++step;
  }
}
BENCHMARK(BM_HtmlTableWordSteps);

// The position and the hot spot under a point that sweeps the table.
void BM_HtmlTableHitTests(benchmark::State& state) {
  GridFixture f;
  const std::int32_t width = f.table->m_nLayoutWidth;
  const std::int32_t height = f.table->m_nLayoutHeight;
  std::int64_t step = 0;
  for (auto _ : state) {
    const auto x = static_cast<std::int32_t>(step * 37 % (width + 1));
    const auto y = static_cast<std::int32_t>(step * 53 % (height + 1));
    benchmark::DoNotOptimize(f.table->PositionFromPoint(f.dc, x, y, nullptr));
    benchmark::DoNotOptimize(f.table->HotSpotFromPoint(f.dc, x, y));
    ++step;
  }
}
BENCHMARK(BM_HtmlTableHitTests);

}  // namespace
