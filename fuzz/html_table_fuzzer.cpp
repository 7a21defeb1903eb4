// Reads arbitrary bytes as an HTML table paragraph (the record after its
// kind) with a fake title whose table limit the input's size chooses, a
// format table of two formats and a style table of two styles. A table read
// is walked both ways, asked its grid size and last paragraph, its cells'
// lists are measured and laid out at a narrow and a wide width, every row's
// margin references are aligned twice (the second time finds them level)
// and counted again, and the cells' lists are copied; then the table is
// measured and laid out itself and asked every position, hit-test, word and
// range operation. A record cut short or
// corrupt ends with the file layer's or the article record's error; anything
// else that goes wrong is a crash for the fuzzer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/layout/runs/run_fakes.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/article/html_table_para.h"
#include "layout/article/margin_reference.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/base/copy_sink.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/style/para_style.h"
#include "layout/style/para_style_table.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

struct TableBackend {
  TableBackend() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 64, 64}};
  CDC* dc = VWndView::Install(view).cdc();
};

class LimitedTitle : public layout_testing::FakeTitle {
 public:
  std::uint32_t GetTitleFlags() override { return flags; }
  void SetTitleFlags(std::uint32_t value) override { flags = value; }
  std::uint32_t GetMaxTableCells() override { return maxCells; }

  std::uint32_t flags = 0x10;
  std::uint32_t maxCells = ITitle::kDefaultMaxTableCells;
};

// Counts what a walk meets and checks that it never sees a covered position.
class CheckingWalker : public CHtmlTablePara::TableWalker {
 public:
  bool BeginRow(CHtmlTablePara::Row&) override {
    ++rows;
    return true;
  }
  bool VisitCell(CHtmlTablePara::Cell& cell) override {
    if (cell.content == nullptr || cell.rowSpan < 1 || cell.colSpan < 1) __builtin_trap();
    ++cells;
    return true;
  }

  int rows = 0;
  int cells = 0;
};

void ExerciseHtmlTable(CHtmlTablePara& table, CDC* dc, ITitle& title) {
  CheckingWalker forward;
  CheckingWalker backward;
  table.WalkCells(&forward);
  table.WalkCellsBackward(&backward);
  if (forward.cells != backward.cells || forward.rows != backward.rows) __builtin_trap();
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  table.GetGridSize(rows, cols);
  table.LastParagraph();
  table.GetLastTextPara();
  table.QueryEditAt(0);

  for (const std::int32_t width : {std::int32_t{12}, std::int32_t{400}}) {
    for (CHtmlTablePara::Row& row : table.GetRows()) {
      row.ResetLayout();
      for (CHtmlTablePara::Cell& cell : row.cells) {
        if (cell.content == nullptr) continue;
        cell.content->CalcRunWidths(dc);
        cell.content->Layout(dc, width, 0);
      }
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (CHtmlTablePara::Row& row : table.GetRows()) table.AlignMarginReferences(row, dc);
    }
  }
  for (CHtmlTablePara::Row& row : table.GetRows()) {
    for (CHtmlTablePara::Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      // Alignment inserts runs, never references.
      if (CountMarginReferences(*cell.content) != cell.marginRefCount) __builtin_trap();
      cell.content->RecalcLengths();
      layout_testing::RecordingSink sink(CD_UNICODE, &title);
      cell.content->CopyRange(0, cell.content->m_nLength, sink);
    }
  }

  // The table's own measuring, layout, hit tests and word steps at a few
  // widths; a word step's answer stays inside the table.
  table.CalcRunWidths(dc);
  const auto inside = [&](std::int32_t answer) {
    if (answer < -1 || answer > table.m_nLength) __builtin_trap();
  };
  for (const std::int32_t width : {std::int32_t{12}, std::int32_t{400}}) {
    table.Layout(dc, width);
    table.RecalcLengths();
    const std::int32_t end = std::min(table.m_nLength, std::int32_t{48});
    for (std::int32_t p = -1; p <= end; ++p) {
      std::int32_t a = 0;
      std::int32_t b = 0;
      table.PointFromPosition(dc, p, nullptr, false);
      table.GetWordAt(p, a, b, false);
      inside(a);
      inside(b);
      table.GetNextWord(p, a, b, nullptr);
      inside(a);
      inside(b);
      table.GetPrevWord(p, a, b);
      inside(a);
      inside(b);
      table.GetStartOfPrevWord(p, a);
      inside(a);
      table.GetStartOfNextWord(p, a);
      inside(a);
      inside(table.GetStartOfNextWordSimple(p));
      inside(table.GetStartOfPrevWordSimple(p));
      table.ParseWordBreakSimple(p, a, b);
      table.LineEnd(p, nullptr);
      table.LineStart(p, nullptr);
      table.NonIndexToIndex(table.IndexToNonIndex(p, false));
    }
    // A few dozen heights across the table however tall it is: a step of
    // 7 over a tall table of many cells kept one input running for minutes.
    const std::int64_t height = table.m_nLayoutHeight;
    const std::int64_t step = std::max<std::int64_t>(7, (height + 8) / 48);
    for (std::int64_t at = -4; at < height + 4; at += step) {
      const auto y = static_cast<std::int32_t>(at);
      table.PositionFromPoint(dc, width / 2, y, nullptr);
      CRun* run = nullptr;
      table.PositionFromPointInText(dc, width / 2, y, &run);
      if (run != nullptr) inside(table.FindRun(run));
      table.HotSpotFromPoint(dc, 1, y);
      std::vector<CRun*> references;
      table.FindMarginReferences(CPoint{1, y}, &references, 0);
    }
  }
  if (CPara* last = table.LastParagraph(); last != nullptr && last->GetRunCount() > 0) {
    inside(table.FindRun(last->GetRun(0)));
  }
  // Ordinary paragraphs know no anchors.
  if (table.FindAnchor("anchor") != -1) __builtin_trap();
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  table.GetRun(0, runs, starts, 0, false);
  if (!runs.empty()) __builtin_trap();
  HvrUtil::CFromStartToEndFunctor functor;
  table.WalkRange(0, table.m_nLength, functor, 0);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(html_table)(const std::uint8_t* data, std::size_t size) {
  static TableBackend backend;
  if (size > 0xFFFFFFFF) return 0;
  static CFormatList* formats = [] {
    auto* list = new CFormatList(96);
    list->Add(std::make_unique<CFormat>());
    list->Add(std::make_unique<CFormat>());
    return list;
  }();
  static CParaStyleTable* styles = [] {
    auto* table = new CParaStyleTable();
    table->Add(std::make_unique<CParaStyle>());
    auto right = std::make_unique<CParaStyle>();
    right->SetNumber(1);
    right->m_wStyleFlags = 0x0006;
    table->Add(std::move(right));
    return table;
  }();
  LimitedTitle title;
  title.formatList = formats;
  title.defaultFormat = formats->GetFormat(0);
  // Small limits now and then, so that refusing a grid is reached too.
  title.maxCells = (size & 3) == 0 ? static_cast<std::uint32_t>(size % 64) : ITitle::kDefaultMaxTableCells;

  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  std::unique_ptr<CHtmlTablePara> table;
  try {
    table = std::make_unique<CHtmlTablePara>(file, styles, formats, &title, nullptr, 0);
  } catch (const io::Exception&) {
    return 0;
  }
  if ((title.flags & 0x20) == 0) __builtin_trap();
  ExerciseHtmlTable(*table, backend.dc, title);
  backend.view.clearCalls();
  return 0;
}
