/*
 * Reads tabs and spacing runs and writes their space into a copy. Both measure as zero, and both
 * write the line break first, then the space in the form that the sink's flags select.
 */
#include "layout/runs/tab_run.h"

#include "files/input/read_values.h"
#include "layout/base/copy_sink.h"

namespace {

constexpr std::uint16_t kPositionedTabType = 34;
constexpr char16_t kHtmlTab[] = u"&#160;&#160;&#160;&#160;&#160;";

// A tab's space in each form; `eightBit` is what 8-bit text gets.
void WriteTabSpace(ICopySink& sink, const char* eightBit) {
  // The first match decides, and the Unicode forms come before HTML here, so a sink with both gets
  // a plain space. Exactly one byte of eightBit is written.
  const std::uint32_t flags = sink.GetFlags();
  if ((flags & CD_TEXT8) != 0) {
    sink.WriteBytes(eightBit, 1);
  } else if ((flags & CD_RTF) != 0) {
    sink.WriteBytes("\\tab ");
  } else if ((flags & (CD_UNICODE | CD_UNICODE_LANG | CD_LANGUAGE_RUNS)) != 0) {
    sink.WriteText(u" ", 1);
  } else if ((flags & CD_ANY_HTML) != 0) {
    sink.WriteText(kHtmlTab);
  }
}

}  // namespace

CTabRun::CTabRun(input::File& file, std::uint16_t type)
    : m_nTabKind(type == kPositionedTabType ? kPositionedTab : kPlainTab) {
  // Type 34 starts with tab type 5, any other with 1, until SetTabType replaces it.
  m_wTabType = static_cast<std::uint16_t>(m_nTabKind);
  ReadHeader(file);
}

void CTabRun::Measure(CDC*) {
  m_nWidth = 0;
  m_nHeight = 0;
}

void CTabRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (!IsCopied(sink, false)) return;
  WriteLineBreak(sink, start);
  WriteTabSpace(sink, "\t");
}

CSpecialRun::CSpecialRun(input::File& file) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_dwValue = input::ReadValue<std::uint32_t>(file);
}

void CSpecialRun::Measure(CDC*) {
  m_nWidth = 0;
  m_nHeight = 0;
}

void CSpecialRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (!IsCopied(sink, false)) return;
  WriteLineBreak(sink, start);
  // Matches GetLength: without the flush bit the run has no position and writes no space.
  if ((m_dwValue & kFlush) != 0) WriteTabSpace(sink, " ");
}
