// The interlinear table the clipboard writer collects in the HTML forms:
// interlinear words as columns, each a cell per interlinear line, written as
// a table once it would grow wider than its maximum width.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

class CCopyInterlinearTable {
 public:
  // The maximum width taken when none above this is given.
  static constexpr std::int32_t kDefaultMaximumWidth = 528;
  static constexpr std::int32_t kSmallestMaximumWidth = 51;

  explicit CCopyInterlinearTable(std::int32_t maximumWidth) { SetMaximumWidth(maximumWidth); }

  // Widths of 50 and less (-1 among them) stand for the default.
  void SetMaximumWidth(std::int32_t width) {
    m_nMaximumWidth = width >= kSmallestMaximumWidth ? width : kDefaultMaximumWidth;
  }
  std::int32_t GetMaximumWidth() const { return m_nMaximumWidth; }

  bool m_bCellOpen = false;
  bool m_bTableOpen = false;
  std::int32_t m_nUsedWidth = 0;
  std::uint32_t m_nRowCount = 0;
  // Columns left to right, each its cells top to bottom.
  std::vector<std::vector<unicode::ustring>> m_columns;

 private:
  std::int32_t m_nMaximumWidth = kDefaultMaximumWidth;
};
