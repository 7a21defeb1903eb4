// HTML tables laid out on the recording backend (7 pixels per character,
// lines 12 high, 96 dpi: 15 twips to the pixel): measuring, width sharing,
// row heights, placement and cell boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/html_table_record_writer.h"

namespace html_table_layout_test {

using Table = CHtmlTablePara;
using vestamar::test::HtmlCellSpec;
using vestamar::test::HtmlTableSpec;
using vestamar::test::ParaListSpec;

ParaListSpec Text(const std::vector<std::u16string>& paragraphs) {
  std::vector<vestamar::test::ParagraphSpec> specs;
  for (const std::u16string& text : paragraphs) specs.push_back(layout_testing::TextParagraph({text}));
  return layout_testing::ListOf(specs);
}

HtmlCellSpec CellAt(std::int16_t row, std::int16_t col, ParaListSpec content, std::int16_t rowSpan = 1,
                    std::int16_t colSpan = 1) {
  HtmlCellSpec cell;
  cell.row = row;
  cell.col = col;
  cell.rowSpan = rowSpan;
  cell.colSpan = colSpan;
  cell.content = std::move(content);
  return cell;
}

HtmlTableSpec Grid(std::uint16_t rows, std::uint16_t cols, std::vector<HtmlCellSpec> cells) {
  HtmlTableSpec spec;
  spec.rows = rows;
  spec.cols = cols;
  spec.cells = std::move(cells);
  return spec;
}

struct TableLayout : ::testing::Test {
  TableLayout() { title.formatList = &fixture.formats; }

  std::unique_ptr<Table> Read(const HtmlTableSpec& spec) {
    const auto entry = vestamar::test::htmlTableEntry(spec);
    layout_testing::RunStream data(entry);
    std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &title, nullptr, 0);
    auto* table = dynamic_cast<Table*>(para.get());
    if (table == nullptr) {
      ADD_FAILURE() << "not read as an HTML table";
      return nullptr;
    }
    para.release();
    return std::unique_ptr<Table>(table);
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
  layout_testing::FakeTitle title;
};

TEST_F(TableLayout, Probe) {
  auto table = Read(Grid(2, 2, {CellAt(0, 0, Text({u"one two"})), CellAt(0, 1, Text({u"three"})),
                                CellAt(1, 0, Text({u"a b c d e f"}), 1, 2)}));
  table->CalcRunWidths(dc);
  const auto [lo, hi] = table->Measure(dc);
  std::printf("measure %d %d\n", lo, hi);
  for (auto& c : table->GetLayoutData().columns) std::printf("col %d %d\n", c.minWidth, c.maxWidth);
  table->Layout(dc, 300);
  std::printf("w %d h %d ov %d len %d\n", table->m_nLayoutWidth, table->m_nLayoutHeight, table->m_nMinWidth, table->m_nLength);
  for (auto& r : table->GetRows()) {
    std::printf("row h %d tl %d\n", r.height, r.textLength);
    for (auto& c : r.cells) std::printf(" cell box %d %d %d %d content %d %d %d %d off %d len %d\n", c.boxX, c.boxY, c.boxWidth, c.boxHeight, c.contentX, c.contentY, c.contentWidth, c.contentHeight, c.textOffset, c.content ? c.content->m_nLength : -9);
  }
}

}  // namespace html_table_layout_test
