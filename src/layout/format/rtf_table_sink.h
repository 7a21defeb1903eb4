// Where the format list registers its fonts and colours before a copy in RTF
// writes its font and colour tables; the clipboard writer is one.
#pragma once

#include "layout/winsys/color.h"

class RtfTableSink {
 public:
  virtual ~RtfTableSink() = default;
  // The font's number; a face met before keeps its number.
  virtual int AddFont(const char* face, const char* family) = 0;
  virtual int AddColor(COLORREF color) = 0;
};
