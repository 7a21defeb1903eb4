// The colour table of an RTF document being written: paragraph styles
// register their colours while the document head is written, then ask for
// their indexes. The clipboard writer implements it.
#pragma once

#include "layout/winsys/color.h"

class IColorTable {
 public:
  virtual ~IColorTable() = default;
  // Adds a colour; one already there keeps its index. Answers the index.
  virtual int AddColor(COLORREF color) = 0;
  // The colour's index in the table.
  virtual int FindColor(COLORREF color) const = 0;
};
