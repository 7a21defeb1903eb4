// Where the format list registers its fonts and colours before a copy in RTF
// writes its font and colour tables; the clipboard writer is one. Paragraph
// styles register their colours through the same colour table.
#pragma once

#include "layout/base/color_table.h"

class RtfTableSink : public IColorTable {
 public:
  // The font's number; a face met before keeps its number.
  virtual int AddFont(const char* face, const char* family) = 0;
};
