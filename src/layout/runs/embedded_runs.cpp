#include "layout/runs/embedded_runs.h"

#include "core/log/log.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "layout/winsys/dc.h"

CFieldRun::CFieldRun() { VESTAMAR_PORT_NOTICE(); }

void CFieldRun::Measure(CDC*) {
  m_nWidth = 0;
  m_nHeight = 0;
}

CEmbRun::CEmbRun(input::File& file, ITitle* title, CFEdit* window) : m_pTitle(title), m_pWindow(window) {
  ReadHeader(file);
  input::ReadShortString(file, m_data);
}

void CEmbRun::Measure(CDC*) { VESTAMAR_PORT_NOTICE(); }

bool CEmbRun::Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  VESTAMAR_PORT_NOTICE();
  // An object that cannot be shown must not end the article's drawing.
  return true;
}

void CEmbRun::Copy(ICopySink&, std::int32_t, std::int32_t) { VESTAMAR_PORT_NOTICE(); }

CWMFRun::CWMFRun(input::File& file) {
  ReadHeader(file);
  m_nWidthTwips = input::ReadValue<std::int16_t>(file);
  m_nHeightTwips = input::ReadValue<std::int16_t>(file);
  // The metafile is never drawn: its bytes are passed over, not kept.
  const auto length = input::ReadValue<std::uint32_t>(file);
  // The skip has to cover the whole length, or the next record would be read from inside the
  // metafile.
  file.skip(length);
}

void CWMFRun::Measure(CDC* dc) {
  if (IsHidden()) {
    m_nWidth = 0;
    m_nHeight = 0;
    return;
  }
  m_nWidth = TwipsToPixelsX(dc, m_nWidthTwips);
  m_nHeight = TwipsToPixelsY(dc, m_nHeightTwips);
}

bool CWMFRun::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  if (dc != nullptr) {
    // Worked out again from the twips, not taken from m_nWidth and m_nHeight, so the box does not
    // depend on an earlier Measure.
    const std::int32_t width = TwipsToPixelsX(dc, m_nWidthTwips);
    const std::int32_t height = TwipsToPixelsY(dc, m_nHeightTwips);
    dc->DrawUnsupportedMedia(x, y - height, x + width, y);
  }
  VESTAMAR_PORT_NOTICE();
  return true;
}

void CWMFRun::Copy(ICopySink&, std::int32_t, std::int32_t) { VESTAMAR_PORT_NOTICE(); }
