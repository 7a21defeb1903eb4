#include "layout/winsys/gdi_objects.h"

#include "core/log/log.h"

CBrush::CBrush(int /*style*/, COLORREF color) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Need to implement!");
  CreateSolidBrush(color);
}

bool CBrush::CreateSolidBrush(COLORREF color) {
  color_ = ColorFromRGB(color);
  return true;
}
