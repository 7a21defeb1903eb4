// What the HTML table tests share: records of small grids (text cells,
// spans, borders) read back through the paragraph reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../runs/run_stream.h"
#include "article_fixture.h"
#include "layout/article/html_table_para.h"
#include "support/html_table_record_writer.h"

namespace html_table_testing {

// A list of one text paragraph per text.
inline vestamar::test::ParaListSpec Text(const std::vector<std::u16string>& paragraphs) {
  std::vector<vestamar::test::ParagraphSpec> records;
  for (const std::u16string& text : paragraphs) records.push_back(layout_testing::TextParagraph({text}));
  return layout_testing::ListOf(records);
}

inline vestamar::test::HtmlCellRecord CellAt(std::int16_t row, std::int16_t col,
                                             vestamar::test::ParaListSpec content = Text({u"a"}),
                                             std::int16_t rowSpan = 1, std::int16_t colSpan = 1) {
  return vestamar::test::htmlCell(row, col, std::move(content), rowSpan, colSpan);
}

inline vestamar::test::HtmlTableRecord Grid(std::uint16_t rows, std::uint16_t cols,
                                            std::vector<vestamar::test::HtmlCellRecord> cells = {}) {
  vestamar::test::HtmlTableRecord record;
  record.rows = rows;
  record.cols = cols;
  record.cells = std::move(cells);
  return record;
}

inline vestamar::test::HtmlBorderRecord Border(std::int16_t width, std::uint16_t style, std::uint32_t colour = 0) {
  return vestamar::test::HtmlBorderRecord{width, style, colour};
}

// A list holding the table as its only paragraph.
inline vestamar::test::ParaListSpec ListHolding(const vestamar::test::HtmlTableRecord& table) {
  vestamar::test::ParaListSpec list;
  list.entries.push_back(vestamar::test::htmlTableEntry(table));
  return list;
}

// The record read as a paragraph entry of the fixture's title.
inline std::unique_ptr<CHtmlTablePara> ReadTable(const vestamar::test::HtmlTableRecord& record,
                                                 layout_testing::ArticleFixture& fixture) {
  const auto entry = vestamar::test::htmlTableEntry(record);
  layout_testing::RunStream data(entry);
  std::unique_ptr<CPara> para = CreatePara(data.file, &fixture.styles, &fixture.formats, &fixture.title, nullptr, 0);
  auto* table = dynamic_cast<CHtmlTablePara*>(para.get());
  if (table == nullptr) {
    ADD_FAILURE() << "not read as an HTML table";
    return nullptr;
  }
  para.release();
  return std::unique_ptr<CHtmlTablePara>(table);
}

}  // namespace html_table_testing
