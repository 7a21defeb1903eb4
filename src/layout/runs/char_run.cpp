// CCharRun: reading, measuring, breaking, splitting, absorbing, positions and
// drawing. Copying is in char_run_copy.cpp.
#include "layout/runs/char_run.h"

#include <algorithm>
#include <string>

#include "core/icu/word_break_iterator.h"
#include "core/log/log.h"
#include "files/input/read_values.h"
#include "layout/base/title_interface.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "text/langtable/language.h"
#include "text/langtable/tables.h"

namespace {

constexpr std::uint8_t kWhiteSpaceClass = 10;  // the class whose characters end a line

// Languages whose lines break by ICU's rules, with the locale of each.
const char16_t* LineBreakLocale(int languageId) {
  switch (languageId) {
    case 1028:
    case 2052:
      return u"zh";
    case 1041:
      return u"ja";
    case 1042:
      return u"ko";
    case 1054:
      return u"th";
    default:
      return nullptr;
  }
}

bool IsBreakCharacter(char16_t ch) { return GetCharClass(ch) == kWhiteSpaceClass; }

// Where the break characters from `position` end: they stay at the end of the
// line they follow, so no line opens with a space. The last character is
// never taken: a tail is left, and a tail of one space joins the line above
// as a trailing blank.
std::int32_t HangingSpacesEnd(const CLString& text, std::int32_t position) {
  // In "a  b" (last = 3) position 1 moves to 3, the "b". In "a  " (last = 2) it stops at 2,
  // leaving one space as the tail. A negative position comes back unchanged.
  const std::int32_t last = text.GetLength() - 1;
  while (position >= 0 && position < last && IsBreakCharacter(text.GetAt(position))) ++position;
  return position;
}

// A position inside a surrogate pair moves to the pair's start.
std::int32_t AlignToCharacter(const CLString& text, std::int32_t position) {
  // Only UTF-16 text can hold surrogate pairs, and neither end of the text lies inside one. With a
  // pair at 3 and 4, position 4 becomes 3.
  if (!text.IsUnicode() || position <= 0 || position >= text.GetLength()) return position;
  const char16_t here = text.GetAt(position);
  const char16_t before = text.GetAt(position - 1);
  const bool inPair = here >= 0xDC00 && here <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF;
  return inPair ? position - 1 : position;
}

// The last ICU line-break opportunity at or before `limit` (0 when none).
std::int32_t LastLineBreak(const CLString& text, std::int32_t limit, const char16_t* locale) {
  // MakeUnicode converts the string in place, so it works on a copy and the run's own text keeps
  // its form.
  CLString wide(text);
  wide.MakeUnicode(wide.GetTag());
  const auto* start = static_cast<const char16_t*>(wide.GetBuffer());
  const std::int32_t length = wide.GetLength();
  if (start == nullptr || length == 0) return 0;
  CWordBreakIterator iterator(start, start + length, locale);
  std::int32_t found = 0;
  const char16_t* at = start;
  // Steps from one opportunity to the next and keeps the last that does not pass the limit: with
  // breaks at 3, 7 and 12 and a limit of 9, the result is 7.
  while (at < start + length) {
    const char16_t* next = iterator.FollowingLineBreak(at);
    if (next <= at) break;  // no iterator for the locale
    const auto boundary = static_cast<std::int32_t>(next - start);
    if (boundary > limit) break;
    found = boundary;
    at = next;
  }
  return found;
}

}  // namespace

CCharRun::CCharRun(input::File& file, std::uint16_t type, CFormatList* formats, ITitle* title, std::uint16_t state) {
  // The state is stored only after the record is read, so ApplyDataTypeStyle, called at the end of
  // readRecord, sees the run before this state is set.
  readRecord(file, type, formats, title);
  m_wState = state;
}

CCharRun::CCharRun(const CLString& text, CFormat* format, std::uint16_t flags, std::uint16_t state,
                   std::uint32_t fields)
    : m_LString(text), m_nLen(text.GetLength()) {
  SetFormat(format);
  m_wFlags = flags;
  m_wState = state;
  m_dwFields = fields;
}

CCharRun::CCharRun(int languageId, const char16_t* text, int count, CFormat* format, std::uint16_t flags,
                   std::uint16_t state, std::uint32_t fields)
    : m_LString(languageId, text, count), m_nLen(count) {
  SetFormat(format);
  m_wFlags = flags;
  m_wState = state;
  m_dwFields = fields;
}

CCharRun::CCharRun(CFormat* format, std::uint16_t flags, std::uint16_t state, std::uint32_t fields) {
  SetFormat(format);
  m_wFlags = flags;
  m_wState = state;
  m_dwFields = fields;
}

CCharRun::~CCharRun() = default;

void CCharRun::SetFormat(CFormat* format) {
  // A null format becomes the default one, so the format pointer is set after each call;
  // measuring, breaking and drawing use it without a check.
  CFormat* chosen = format != nullptr ? format : &GetDefaultFormat();
  // Another format's metrics are not this one's.
  if (chosen != m_pFormat) m_nMeasuredAscent = m_nMeasuredDescent = 0;
  m_pFormat = chosen;
}

// The reads follow the stored layout and cannot be reordered. A compact record has a 16-bit
// length, the text and an 8-bit format number, and takes the default language. Other records have
// a header, 32-bit field bits for the fields type only, length, language, text and a 16-bit format
// number.
void CCharRun::readRecord(input::File& file, std::uint16_t type, CFormatList* formats, ITitle* title) {
  std::int32_t formatNumber = 0;
  if (type == kCompactType) {
    m_nLen = input::ReadValue<std::uint16_t>(file);
    m_LString.Read(file, m_nLen, CLString::kStoredCharSet);
    m_LString.SetLanguage(CLanguage::kDefaultId);
    formatNumber = input::ReadValue<std::uint8_t>(file);
  } else {
    ReadHeader(file);
    if (type == kFieldsType) m_dwFields = input::ReadValue<std::uint32_t>(file);
    m_nLen = input::ReadValue<std::uint16_t>(file);
    std::uint16_t language = input::ReadValue<std::uint16_t>(file);
    if (IsInternalLanguageId(language)) language = CLanguage::kDefaultId;
    if (m_nLen > 0) m_LString.Read(file, m_nLen, CLString::kStoredCharSet);
    m_LString.SetLanguage(language);
    formatNumber = input::ReadValue<std::uint16_t>(file);
  }
  m_LString.ApplyTypography(title != nullptr ? title->GetTextOptions() : 7);

  CFormat* format = formats != nullptr ? formats->GetFormat(formatNumber) : nullptr;
  // Only a compact record logs a missing format; other types go to the default without a message.
  if (format == nullptr && type == kCompactType && LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, "BrenkMessage", "CFormat from number %d is NULL. Using default format.", formatNumber);
  SetFormat(format);

  // Brings the run's flags and field bits into step. A fields record carries the bits, so the
  // Bible flag is derived from them; other records carry the flag or a colour in the format, so
  // the bits are derived. It must follow SetFormat, whose format is read here, and precede
  // ApplyDataTypeStyle, which is given the run.
  if (title != nullptr && (title->GetOptions() & ITitle::kNoStaticFieldBits) == 0) {
    if (type == kFieldsType) {
      if (m_dwFields != 0 && (m_wFlags & kBibleText) == 0 && (m_dwFields & title->GetFieldBit("bible")) != 0)
        m_wFlags |= kBibleText;
    } else {
      if ((m_wFlags & kBibleText) != 0) m_dwFields |= title->GetFieldBit("bible");
      if ((m_pFormat->GetFlags() & CFormat::kWordsOfChristColor) != 0)
        m_dwFields |= title->GetFieldBit("words-of-christ");
    }
  }
  if ((m_wFlags & kHidableOnRead) != 0) m_wFlags |= kHidable;
  if (title != nullptr) SetFormat(title->ApplyDataTypeStyle(m_pFormat, *this));
}

bool CCharRun::IsVertical() const {
  const CFontObject* font = m_pFormat->GetFontObject();
  if (font == nullptr) return false;
  const std::int32_t escapement = font->GetFontRecord().escapement;
  // Escapement is counted in tenths of a degree, as in Windows fonts, so these are text turned by
  // 90 and by 270 degrees.
  return escapement == 900 || escapement == 2700;
}

std::int32_t CCharRun::GetAscent() const {
  // A vertical run counts its whole height as ascent and has no descent, so the two still add up
  // to the height.
  if (IsVertical()) return m_nHeight;
  if (IsHidden()) return 0;
  const std::int32_t ascent = m_pFormat->GetAscent(nullptr);
  // The format's own value wins; the value from this run's last Measure stands in when the format
  // answers 0.
  return ascent != 0 ? ascent : m_nMeasuredAscent;
}

std::int32_t CCharRun::GetDescent() const {
  if (IsVertical() || IsHidden()) return 0;
  const std::int32_t descent = m_pFormat->GetDescent(nullptr);
  return descent != 0 ? descent : m_nMeasuredDescent;
}

void CCharRun::Measure(CDC* dc) {
  if (IsHidden()) {
    m_nWidth = 0;
    m_nHeight = 0;
    return;
  }
  // Ascent and descent answer from the format's cache, filled here.
  int ascent = 0;
  int descent = 0;
  m_pFormat->GetMetrics(dc, &ascent, &descent);
  m_nMeasuredAscent = ascent;
  m_nMeasuredDescent = descent;
  // A line break without text has no width but takes the height of an "A", so that an empty line
  // still has a height.
  if ((m_wFlags & kLineBreak) != 0 && m_LString.IsEmpty()) {
    m_nWidth = 0;
    m_nHeight = m_pFormat->GetTextExtent(dc, CLString("A"), 1).cy;
  } else {
    const CSize size = m_pFormat->GetTextExtent(dc, m_LString, -1);
    m_nWidth = size.cx;
    m_nHeight = size.cy;
  }
  // The extent is that of text lying flat, so turned text swaps it: 80 wide and 12 high becomes 12
  // wide and 80 high.
  if (IsVertical()) std::swap(m_nWidth, m_nHeight);
}

std::int32_t CCharRun::GetPrefixWidth(CDC* dc, std::int32_t n) const {
  if (IsHidden() || n <= 0) return 0;
  // A line break takes the first position and has no width. For "abc" after a break, n = 1 gives 0
  // and n = 3 gives the width of "ab".
  if ((m_wFlags & kLineBreak) != 0) {
    if (n == 1) return 0;
    --n;
  }
  return m_pFormat->GetTextExtent(dc, m_LString, n).cx;
}

// Cuts the run at a character index: this run keeps the front and the returned run takes the rest.
// The line break stays with the front, so the tail is made without that flag. Null means that the
// index is outside the run and nothing was changed.
std::unique_ptr<CCharRun> CCharRun::SplitOff(CDC* dc, std::int32_t position) {
  if (position < 0 || position >= m_nLen) return nullptr;
  auto tail =
      std::make_unique<CCharRun>(m_pFormat, static_cast<std::uint16_t>(m_wFlags & ~kLineBreak), m_wState, m_dwFields);
  if (position < m_LString.GetLength()) m_LString.Mid(position, m_LString.GetLength() - position, tail->m_LString);
  if (tail->m_LString.GetLanguage() == nullptr || tail->m_LString.IsEmpty())
    tail->m_LString.SetLanguage(m_LString.GetLangId());
  // The tail's length needs the old m_nLen, so it is taken before the front is shortened: 10
  // characters cut at 4 give a tail of 6.
  tail->m_nLen = m_nLen - position;
  m_LString.Truncate(std::min(position, m_LString.GetLength()));
  m_nLen = m_LString.GetLength();
  // The flag marks a piece that is followed by another piece of the same run. The tail inherits
  // the old value, so after two cuts the first two pieces have 1 and the last has the original
  // value.
  tail->m_bSplit = m_bSplit;
  m_bSplit = 1;
  tail->m_nMarkupIndex = m_nMarkupIndex;
  tail->m_nLeadWidth = m_nLeadWidth;
  tail->m_nTrailWidth = m_nTrailWidth;
  tail->m_nMeasuredAscent = m_nMeasuredAscent;
  tail->m_nMeasuredDescent = m_nMeasuredDescent;
  tail->CopyLinks(*this);
  // Without a device context neither half is measured, and the front keeps the width of the uncut
  // run until Measure is called.
  if (dc != nullptr) {
    Measure(dc);
    tail->Measure(dc);
  }
  return tail;
}

std::unique_ptr<CRun> CCharRun::BreakWithinWidth(CDC* dc, std::int32_t width) {
  const std::int32_t n = GetPositionCount();
  std::int32_t fit = 0;
  std::int32_t asked = 0;
  if (n > 0) {
    // The position of the line break is not a character of the text, so it is left out of the
    // number to fit.
    asked = (m_wFlags & kLineBreak) != 0 ? n - 1 : n;
    fit = std::min(m_pFormat->FitChars(dc, m_LString, asked, width), n);
  }
  // Spaces may hang past the width: a run that opens with them breaks after
  // them even when nothing else fits.
  if (fit <= 0) {
    if (LineBreakLocale(m_LString.GetLangId()) != nullptr) return nullptr;
    const std::int32_t hanging = HangingSpacesEnd(m_LString, 0);
    return hanging > 0 ? SplitOff(dc, hanging) : nullptr;
  }
  // When all characters fit, the search starts one before the last, so the break falls inside the
  // run, not at its end. With 5 asked and 5 fitting, the candidate is 4.
  const std::int32_t candidate = fit >= asked ? fit - 1 : fit;

  std::int32_t breakAt = 0;
  if (const char16_t* locale = LineBreakLocale(m_LString.GetLangId())) {
    breakAt = LastLineBreak(m_LString, candidate, locale);
  } else {
    int start = 0;
    m_LString.FindWordStart(candidate, true, &start);
    breakAt = HangingSpacesEnd(m_LString, start);
  }
  // No break after the start was found within the width. The run is left whole, and the caller
  // gets null.
  if (breakAt <= 0) return nullptr;
  return SplitOff(dc, breakAt);
}

std::unique_ptr<CRun> CCharRun::BreakAnywhereWithinWidth(CDC* dc, std::int32_t width) {
  const std::int32_t n = GetPositionCount();
  // Takes positions off the end one by one until the rest fits the width.
  std::int32_t i = 0;
  while (i != n && width < GetPrefixWidth(dc, n - i)) ++i;
  std::int32_t position = AlignToCharacter(m_LString, n - i);
  // At least one character stays in this run even when none fits, so that repeated breaking moves
  // forward.
  if (position == 0) position = 1;
  return SplitOff(dc, position);
}

std::unique_ptr<CRun> CCharRun::SplitAt(CDC* dc, std::int32_t position) {
  // Callers count the line break as one position, while SplitOff counts characters: position 4 in
  // a run with a break is character 3.
  if ((m_wFlags & kLineBreak) != 0 && position > 0) --position;
  if (position >= m_nLen) return nullptr;
  return SplitOff(dc, position);
}

std::unique_ptr<CRun> CCharRun::SplitOffLastWord(CDC* dc) {
  // One unit less than the full width keeps the whole run from fitting, so BreakWithinWidth has to
  // look for its last break.
  return BreakWithinWidth(dc, m_nWidth > 0 ? m_nWidth - 1 : 0);
}

bool CCharRun::CanBreakBefore() const {
  // A line break allows a break before it only while the run is visible; a hidden one is judged by
  // its text below.
  if ((m_wFlags & (kLineBreak | kHidden)) == kLineBreak) return true;
  if (m_LString.IsEmpty() || LineBreakLocale(m_LString.GetLangId()) != nullptr) return true;
  return IsBreakCharacter(m_LString.GetAt(0));
}

bool CCharRun::CanBreakAfter() const {
  if (m_LString.IsEmpty() || LineBreakLocale(m_LString.GetLangId()) != nullptr) return true;
  return IsBreakCharacter(m_LString.GetAt(m_LString.GetLength() - 1));
}

bool CCharRun::Absorb(CRun& other, bool withOffsets) {
  if (other.GetObjectType() != MFCObjectType::CharRun) return false;
  auto& text = static_cast<CCharRun&>(other);
  // Taken before the text is appended, since it is the place where the other run's links begin.
  // The value -1 asks for no offsets.
  const std::int32_t offset = withOffsets ? GetPositionCount() : -1;
  m_LString += text.m_LString;
  // Nothing is measured here, so the width and height are still those of the shorter text until
  // Measure is called.
  m_nLen = m_LString.GetLength();
  m_wFlags |= text.m_wFlags;
  m_dwFields |= text.m_dwFields;
  m_wState |= static_cast<std::uint16_t>(text.m_wState | kMerged);
  AppendLinks(text, offset);
  return true;
}

// Undoes SplitOff. The tail had copies of this run's flags, fields and links, so only its text is
// added. Its split flag is taken over because it tells whether another piece follows.
void CCharRun::JoinSplitTail(const CCharRun& tail) {
  if (tail.m_LString.GetLength() != 0) {
    m_LString += tail.m_LString;
    m_nLen = m_LString.GetLength();
  }
  m_bSplit = tail.m_bSplit;
}

void CCharRun::DeleteRange(CDC* dc, std::int32_t start, std::int32_t count) {
  const std::int32_t length = m_LString.GetLength();
  if (start < 0 || start >= length) return;
  // A negative count means up to the end, and a larger one is cut to what is left: length 10,
  // start 7, count 5 deletes 3.
  if (count < 0 || count > length - start) count = length - start;
  m_LString.Delete(start, count);
  m_nLen = m_LString.GetLength();
  Measure(dc);
}

std::int32_t CCharRun::PositionToX(CDC* dc, std::int32_t position) {
  if (IsVertical()) return CRun::PositionToX(dc, position) + m_nLeadWidth;
  if (position <= 0) return 0;
  std::int32_t x = GetPrefixWidth(dc, position);
  // The trailing space counts only at the very end. With a lead of 5, a trail of 3 and 4
  // characters 40 wide, position 4 is at 48, while position 0 is at 0, not 5.
  if (position == m_nLen) x += m_nTrailWidth;
  return x + m_nLeadWidth;
}

namespace {

// The largest k in [0, n] whose prefix width is at most x, by bisection
// (prefix widths grow with k); 0 when none is.
template <typename Width>
std::int32_t LargestFitting(std::int32_t n, std::int32_t x, Width width) {
  std::int32_t low = 0;
  std::int32_t high = n;
  while (low < high) {
    // Rounding up is needed: with low 2 and high 3, rounding down would try 2 again without end.
    // For widths 0, 10, 20, 30, 40 and x = 25 it tries 2 (fits), then 3 (too wide), and returns 2.
    const std::int32_t middle = low + (high - low + 1) / 2;
    if (width(middle) <= x) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

std::int32_t CCharRun::XToPosition(CDC* dc, std::int32_t x) {
  if (m_nLeadWidth >= x) return 0;
  x -= m_nLeadWidth;
  const std::int32_t n = GetPositionCount();
  if (x >= GetPrefixWidth(dc, n)) return n;
  // The end was tested above, so a vertical run answers only its start or its end.
  if (IsVertical()) return 0;
  const std::int32_t k = LargestFitting(n, x, [&](std::int32_t i) { return GetPrefixWidth(dc, i); });
  return AlignToCharacter(m_LString, k);
}

std::int32_t CCharRun::XToNearestPosition(CDC* dc, std::int32_t x) {
  if (m_nLeadWidth >= x) return 0;
  const std::int32_t shifted = x - m_nLeadWidth;
  const std::int32_t n = GetPositionCount();
  if (shifted >= GetPrefixWidth(dc, n)) return n;
  // The base method gets the original x, with the lead width still in it.
  if (IsVertical()) return CRun::XToNearestPosition(dc, x);
  const std::int32_t k = LargestFitting(n, shifted, [&](std::int32_t i) { return GetPrefixWidth(dc, i); });
  const std::int32_t d = GetPrefixWidth(dc, k);
  const std::int32_t c = GetPrefixWidth(dc, k + 1);
  // The end was ruled out above, so k + 1 is still a valid position. With d = 20 and c = 30, a
  // shifted x of 26 goes to k + 1, while 25, exactly halfway, stays at k.
  return AlignToCharacter(m_LString, (c - d) / 2 < shifted - d ? k + 1 : k);
}

bool CCharRun::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) {
  // A run with nothing to show counts as drawn, so callers do not take it for a failure.
  if (IsHidden() || m_nLen == 0) return true;
  if (IsVertical()) {
    int first = 0;
    int second = 0;
    m_pFormat->GetMetrics(dc, &first, &second);
    // The font object is not null here, because IsVertical answers false without one.
    if (m_pFormat->GetFontObject()->GetFontRecord().escapement == 900) {
      x += first;
    } else {
      x += second;
      y -= m_nHeight;
    }
  }
  const CLanguage* language = m_LString.GetLanguage();
  // The direction comes from the language object where the text has one, and from the bare
  // identifier otherwise.
  const bool rightToLeft = language != nullptr ? language->GetDirection() == CLanguage::kRightToLeft
                                               : IsRightToLeftLanguage(m_LString.GetLangId());
  return m_pFormat->DrawText(dc, x, y, m_LString, m_nLen, ascent, descent, m_nWidth, rightToLeft ? 0x01 : 0) != 0;
}
