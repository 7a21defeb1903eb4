// The lines of Psalm 119 at three widths and of John 3 under right-to-left
// and centred styles, on the recording backend, compared with the committed
// tables of tests/data/layout/golden. VESTAMAR_UPDATE_GOLDENS=1 (as
// scripts/update-goldens sets it) rewrites the tables instead; review the
// diff before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "article_fixture.h"
#include "kjv_article.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

namespace fs = std::filesystem;

// Root of the committed tables; each case adds its own name and ".lines.txt" to it.
const fs::path kLineTables = fs::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden";

// One case of the test. The name serves twice, as the stem of the table's file and as the suffix
// of the generated test name, so it must be unique and keep to letters, digits and underscores.
struct LineTable {
  const char* name;
  // A function rather than the bytes, so the article is not fetched until its case runs.
  const std::vector<std::uint8_t>& (*article)();
  std::int32_t number;
  std::int32_t width;
  std::uint16_t styleFlags;  // of style 0, which every paragraph uses
};

// One row a line: the list (h header, b body), the paragraph, the line, then
// start, count, index count, left, room, height and baseline.
std::vector<std::string> BuildLineTable(const LineTable& table) {
  layout_testing::ArticleFixture fixture;
  // Set before the article is loaded against these styles. The fixture is local to this call, so
  // one case's flags cannot leak into the next.
  fixture.styles.GetAt(0)->m_wStyleFlags = table.styleFlags;
  CArticle article;
  fixture.Load(article, table.article(), table.number);
  platform::RecordingDevice device;
  // Declared after the device and so destroyed before it: the device outlives its installation.
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1280, 480}};
  CDC* dc = VWndView::Install(view).cdc();

  std::vector<std::string> rows{"# " + std::string(table.name) + ": width " + std::to_string(table.width) +
                                    ", style flags " + std::to_string(table.styleFlags),
                                "# list para line: start count indexCount left room height baseline"};
  // The header's paragraphs come first, then the body's, and p restarts at 0 in each list; the
  // mark is what tells the two apart. The first pair fixes the element type for the second.
  for (const auto& [list, mark] : {std::pair{article.GetHeaderParaList(), 'h'}, {article.GetBodyParaList(), 'b'}}) {
    if (list == nullptr) continue;
    const std::vector<CPara*>& paras = list->GetParas();
    for (std::size_t p = 0; p < paras.size(); ++p) {
      paras[p]->PrepareLayout(dc, table.width);
      // A paragraph that cannot be laid out still gets a row, such as "b 4 no runs", so one that
      // gains or loses its lines shows up as a difference.
      if (!paras[p]->Layout(dc, table.width)) {
        rows.push_back(std::string(1, mark) + " " + std::to_string(p) + " no runs");
        continue;
      }
      const CLineList& lines = paras[p]->GetLines();
      for (std::size_t i = 0; i < lines.GetCount(); ++i) {
        const CLine& line = lines.GetAt(i);
        std::string row = std::string(1, mark) + " " + std::to_string(p) + " " + std::to_string(i) + ":";
        // The order here is the column order promised by the second heading row. Changing it, or
        // adding a value, changes every line row and so calls for rewriting the tables.
        for (const std::int32_t value : {line.m_nStart, line.m_nCount, line.m_nIndexCount, line.m_nLeft, line.m_nRoom,
                                         line.m_nLineHeight, line.GetBaseline()}) {
          row += " " + std::to_string(value);
        }
        rows.push_back(row);
      }
    }
  }
  return rows;
}

std::vector<std::string> ReadLineTable(const fs::path& path) {
  // A file that cannot be opened gives no rows, which is why the test checks that it exists first.
  // getline drops the line end that the update branch writes, so stored and built rows compare
  // equal.
  std::ifstream in(path);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

class LineTables : public ::testing::TestWithParam<LineTable> {};

TEST_P(LineTables, MatchTheCommittedTable) {
  const LineTable& table = GetParam();
  const std::vector<std::string> rows = BuildLineTable(table);
  const fs::path path = kLineTables / (std::string(table.name) + ".lines.txt");
  // Just the exact value "1" rewrites; unset, "0" or "true" all compare.
  if (const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS"); update != nullptr && std::string(update) == "1") {
    std::ofstream out(path);
    for (const std::string& row : rows) out << row << '\n';
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << "no table " << path << ": run scripts/update-goldens and review it";
  const std::vector<std::string> stored = ReadLineTable(path);
  // Row by row, so that a failure names the first line that moved.
  for (std::size_t i = 0; i < std::min(rows.size(), stored.size()); ++i) {
    // Stops at the first difference. Counting from 1 makes the number match the line of the table
    // file, whose rows 1 and 2 are the headings.
    ASSERT_EQ(stored[i], rows[i]) << "row " << i + 1 << " of " << path;
  }
  // Reached when the shared rows agree, so a failure here means lines were added or lost at the
  // end.
  EXPECT_EQ(stored.size(), rows.size()) << path;
}

// The flag words of style 0. The heading row prints them in decimal, so 0x0011 appears there as
// 17.
const std::uint16_t kLeftToRight = 0x0005;
const std::uint16_t kRightToLeftAlignedLeft = 0x0006;
const std::uint16_t kCentred = 0x0011;

INSTANTIATE_TEST_SUITE_P(
    KjvChapters, LineTables,
    ::testing::Values(LineTable{"psalm119_320", layout_testing::Psalm119Article, 119, 320, kLeftToRight},
                      LineTable{"psalm119_640", layout_testing::Psalm119Article, 119, 640, kLeftToRight},
                      LineTable{"psalm119_1280", layout_testing::Psalm119Article, 119, 1280, kLeftToRight},
                      LineTable{"john3_rtl_640", layout_testing::John3Article, 3, 640, kRightToLeftAlignedLeft},
                      LineTable{"john3_centred_640", layout_testing::John3Article, 3, 640, kCentred}),
    [](const ::testing::TestParamInfo<LineTable>& info) { return std::string(info.param.name); });

}  // namespace
