// An HTML table with merged borders, spans and backgrounds painted through
// the Cairo backend, compared with a golden PNG; probes look for the
// winning border's colour where it lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "html_table_fixture.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "support/golden_png.h"

namespace html_table_draw_golden_test {

using Table = CHtmlTablePara;
using html_table_testing::Border;
using html_table_testing::CellAt;
using html_table_testing::Grid;
using html_table_testing::Text;
using vestamar::test::HtmlTableRecord;

constexpr std::uint32_t kBlack = 0x000000;  // 0x00BBGGRR
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kNavy = 0x800000;

// Three rows: a cell spanning two columns, one spanning two rows, a
// 4-pixel red border under the middle cell that beats the thin black one
// of the cell below, and the table's navy border taken by the edge cells.
HtmlTableRecord BorderedTable() {
  auto cell = [](std::int16_t row, std::int16_t col, const char16_t* text, std::int16_t rowSpan = 1,
                 std::int16_t colSpan = 1) {
    auto record = CellAt(row, col, Text({text}), rowSpan, colSpan);
    for (auto& border : record.borders) border = Border(20, Table::kBorderSolid, kBlack);
    return record;
  };
  auto genesis = cell(0, 0, u"Genesis", 1, 2);
  genesis.background = 0x00CCFFFF;
  auto exodus = cell(0, 2, u"Exodus", 2, 1);
  exodus.background = 0x00FFEECC;
  auto numbers = cell(1, 1, u"Numbers");
  numbers.borders[Table::kBottom] = Border(60, Table::kBorderSolid, kRed);
  HtmlTableRecord record = Grid(3, 3,
                                {genesis, exodus, cell(1, 0, u"Leviticus"), numbers, cell(2, 0, u"Deuteronomy"),
                                 cell(2, 1, u"Joshua"), cell(2, 2, u"Judges")});
  for (auto& border : record.borders) border = Border(40, Table::kBorderSolid, kNavy);
  return record;
}

class HtmlTableGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
    device_ = new platform::CairoDevice(settings);
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }

  static platform::CairoDevice* device_;
  platform::DeviceInstallation installation{*device_};
  platform::CairoHostView view{*device_, platform::ViewRect{0, 0, 360, 160}};
  CDC* dc = VWndView::Install(view).cdc();
  layout_testing::ArticleFixture fixture;
};

platform::CairoDevice* HtmlTableGolden::device_ = nullptr;

TEST_F(HtmlTableGolden, MergedBordersAndSpans) {
  auto table = html_table_testing::ReadTable(BorderedTable(), fixture);
  ASSERT_NE(nullptr, table);
  table->CalcRunWidths(dc);
  table->Layout(dc, 340);
  const CPoint origin{10, 10};
  ASSERT_TRUE(table->Draw(dc, origin.x, origin.y, 0, nullptr));
  EXPECT_EQ("", vestamar::test::GoldenPngMismatch(
                    vestamar::test::GoldenPngPath("layout", "html_table_merged_borders_360x160"), view.surface()));

  const auto colourAt = [&](std::int32_t x, std::int32_t y) { return view.pixelRgba(x, y) >> 8; };
  // The red border is centred on the line between the middle cell and the
  // one below it, 4 pixels wide.
  const Table::Cell& middle = table->GetRows()[1].cells[1];
  const std::int32_t x = origin.x + middle.boxX + middle.boxWidth / 2;
  const std::int32_t y = origin.y + middle.boxY + middle.boxHeight;
  EXPECT_EQ(0xFF0000u, colourAt(x, y)) << "the winning border";
  EXPECT_EQ(0xFF0000u, colourAt(x, y - 1));
  EXPECT_NE(0xFF0000u, colourAt(x, y - 4)) << "inside the middle cell";
  // The table's navy border, merged into the left column's cells.
  const Table::Cell& left = table->GetRows()[1].cells[0];
  EXPECT_EQ(0x000080u, colourAt(origin.x + left.boxX, origin.y + left.boxY + left.boxHeight / 2)) << "the table border";
  // The spanning cells' backgrounds.
  const Table::Cell& genesis = table->GetRows()[0].cells[0];
  EXPECT_EQ(0xFFFFCCu, colourAt(origin.x + genesis.boxX + genesis.boxWidth - 4, origin.y + genesis.boxY + 4));
  const Table::Cell& exodus = table->GetRows()[0].cells[2];
  EXPECT_EQ(0xCCEEFFu,
            colourAt(origin.x + exodus.boxX + exodus.boxWidth / 2, origin.y + exodus.boxY + exodus.boxHeight - 4))
      << "the second row of the row span";
}

}  // namespace html_table_draw_golden_test
