/*
 * Reads two kinds of placeholder run and sizes them from the letter "M" in their format's font.
 * Each constructor takes its fields in record order and then resolves the format index, so the
 * format pointer is never null afterwards. Measure must run with a context before an input run has
 * a size or ascent, and its Copy writes one blank in the sink's form.
 */
#include "layout/runs/input_runs.h"

#include <vector>

#include "files/input/read_values.h"
#include "layout/base/copy_sink.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/format/selected_font.h"
#include "layout/winsys/dc.h"

namespace {

CFormat& FormatAt(CFormatList* formats, std::uint16_t index) {
  // A missing list and an index without a format both end in the default format, so callers can
  // use the result unchecked.
  CFormat* format = formats != nullptr ? formats->GetFormat(index) : nullptr;
  return format != nullptr ? *format : GetDefaultFormat();
}

unicode::ustring ReadUnits(input::File& file) {
  const auto count = input::ReadValue<std::uint16_t>(file);
  const std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(file, count);
  unicode::ustring text;
  text.reserve(units.size());
  for (const std::uint16_t unit : units) text.push_back(static_cast<char16_t>(unit));
  return text;
}

CFont* FontOf(const CFormat& format, CDC* dc) {
  CFontObject* font = format.GetFontObject();
  return font != nullptr ? font->GetFont(dc) : nullptr;
}

}  // namespace

CDynamicInsertRun::CDynamicInsertRun(input::File& file, CFormatList* formats) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  const auto index = input::ReadValue<std::uint16_t>(file);
  for (std::string& text : m_texts) input::ReadShortString(file, text);
  // Without its own format the run measures as the default text would.
  m_pFormat = &FormatAt(formats, index);
}

std::int32_t CDynamicInsertRun::GetAscent() const { return m_pFormat->GetAscent(nullptr); }

std::int32_t CDynamicInsertRun::GetDescent() const { return m_pFormat->GetDescent(nullptr); }

void CDynamicInsertRun::Measure(CDC* dc) {
  if (IsHidden() || dc == nullptr) {
    m_nWidth = m_nHeight = 0;
    return;
  }
  // The object has to live until the extent is taken, because the size must come from this font.
  const SelectedFont selected(dc, FontOf(*m_pFormat, dc));
  const CSize size = dc->GetTextExtent("M", 1);
  m_nWidth = size.cx;
  m_nHeight = size.cy;
}

CInputRun::CInputRun(input::File& file, CFormatList* formats) {
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_wRows = input::ReadValue<std::uint16_t>(file);
  m_wSize = input::ReadValue<std::uint16_t>(file);
  const auto index = input::ReadValue<std::uint16_t>(file);
  for (unicode::ustring& text : m_texts) text = ReadUnits(file);
  m_pFormat = &FormatAt(formats, index);
}

void CInputRun::Measure(CDC* dc) {
  m_nWidth = m_nHeight = 0;
  // A hidden run keeps its old ascent and descent; the getters answer 0 for it meanwhile.
  if (IsHidden()) return;
  // Zeroed so that computeMetrics does not take its early return and keep metrics from an earlier
  // context.
  m_nAscent = m_nDescent = 0;
  computeMetrics(dc);
}

void CInputRun::computeMetrics(CDC* dc) {
  if (dc == nullptr) return;
  if (m_nAscent != 0 && m_nDescent != 0 && m_nHeight != 0 && m_nWidth != 0) return;
  float columns = m_wSize;
  float lines = 1;
  // Size 0 means a field of several lines. With an "M" of 10 by 20, three rows give 80 * 1.1 * 10
  // = 880 wide and 3 * 1.1 * 20 = 66 high; size 12 gives 132 by 22.
  if (m_wSize == 0) {
    columns = 80;
    lines = m_wRows;
  }
  const SelectedFont selected(dc, FontOf(*m_pFormat, dc));
  TextMetric metrics;
  dc->GetTextMetrics(&metrics);
  const CSize size = dc->GetTextExtent("M", 1);
  // Single precision, as the field's size has always been figured.
  constexpr float kRoom = 1.1f;
  m_nHeight = static_cast<std::int32_t>(lines * kRoom * static_cast<float>(size.cy));
  m_nWidth = static_cast<std::int32_t>(columns * kRoom * static_cast<float>(size.cx));
  m_nAscent = metrics.tmAscent;
  // The descent takes all the height below the first line's ascent, so the two add up to the
  // height: 66 with an ascent of 16 leaves 50.
  m_nDescent = m_nHeight - m_nAscent;
}

void CInputRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (!IsCopied(sink, false)) return;
  // Comes before the blank so that a line break stands ahead of it in the copied text.
  WriteLineBreak(sink, start);
  const std::uint32_t flags = sink.GetFlags();
  if ((flags & (CD_TEXT8 | CD_RTF)) != 0) {
    // The 8-bit forms take a byte: a 16-bit unit would put a NUL into them.
    sink.WriteBytes(" ", 1);
  } else if ((flags & (CD_UNICODE | CD_UNICODE_LANG | CD_LANGUAGE_RUNS)) != 0) {
    sink.WriteText(u" ", 1);
  } else if ((flags & CD_ANY_HTML) != 0) {
    // With its semicolon: a digit after it would otherwise join the number.
    sink.WriteText(u"&#160;", 6);
  }
}
