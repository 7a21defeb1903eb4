// CCopyData in the RTF form: the font and colour tables collected before
// the copy, the document head, the escaping of 16-bit text, note footnotes
// and the citation's footnote.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/format_output.h"
#include "layout/format/log_font.h"
#include "layout/runs/char_run.h"
#include "layout/style/para_style_table.h"
#include "layout/title/title.h"
#include "layout/winsys/wnd.h"
#include "text/richtext/render_rich_text.h"

namespace {

constexpr int kWindowTextColor = 8;
constexpr COLORREF kRed = 0x000000FF;

// The control word of a typographic character, or null.
const char* ControlWordOf(char16_t unit) {
  switch (unit) {
    case 0x2002: return "\\enspace ";
    case 0x2003: return "\\emspace ";
    case 0x2013: return "\\endash ";
    case 0x2014: return "\\emdash ";
    case 0x2018: return "\\lquote ";
    case 0x2019: return "\\rquote ";
    case 0x201C: return "\\ldblquote ";
    case 0x201D: return "\\rdblquote ";
    default: return nullptr;
  }
}

bool IsZeroWidth(char16_t unit) { return unit == 0x200B || unit == 0x200C || unit == 0x200D || unit == 0xFEFF; }

// Formats up to three values and appends them to out; a format with fewer conversions leaves the
// other arguments unread. If formatting fails, n is negative, the buffer holds one zero unit that
// pop_back removes, and nothing is appended.
void AppendPrinted(std::string& out, const char* format, int a, const char* b = "", const char* c = "") {
  char piece[64];
  const int n = std::snprintf(piece, sizeof piece, format, a, b, c);
  // n leaves out the terminator: 63 characters fit into piece, while 64 would lose the last one.
  if (n > 0 && static_cast<std::size_t>(n) < sizeof piece) {
    out.append(piece, static_cast<std::size_t>(n));
  } else {
    // Face names may be long: the slow way, without a cap.
    std::string big(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, a, b, c);
    big.pop_back();
    out += big;
  }
}

}  // namespace

// A fresh table has the window text colour at 0 and red at 1. Between resets AddFont and AddColor
// only append, so an index they hand out stays valid until the next reset.
void CCopyData::ResetTables() {
  m_fontNames.clear();
  m_fontFamilies.clear();
  m_colors.clear();
  m_colors.push_back(GetSysColor(kWindowTextColor));
  m_colors.push_back(kRed);
}

// Returns the face's index, which is also its number in the RTF font table, or -1 for a null
// argument. A face already listed keeps the family it was first added with. Names and families
// grow together because WriteRtfHead reads both at one index.
int CCopyData::AddFont(const char* face, const char* family) {
  if (face == nullptr || family == nullptr) return -1;
  const int found = FindFont(face);
  if (found >= 0) return found;
  m_fontNames.emplace_back(face);
  m_fontFamilies.emplace_back(family);
  return static_cast<int>(m_fontNames.size()) - 1;
}

int CCopyData::FindFont(const char* face) { return face == nullptr ? -1 : FindFont(std::string_view(face)); }

int CCopyData::FindFont(std::string_view face) {
  const auto it = std::find(m_fontNames.begin(), m_fontNames.end(), face);
  return it == m_fontNames.end() ? -1 : static_cast<int>(it - m_fontNames.begin());
}

int CCopyData::AddColor(COLORREF color) {
  const int found = FindColor(color);
  if (found >= 0) return found;
  m_colors.push_back(color);
  return static_cast<int>(m_colors.size()) - 1;
}

int CCopyData::FindColor(COLORREF color) const {
  const auto it = std::find(m_colors.begin(), m_colors.end(), color);
  return it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
}

std::uint64_t CCopyData::EscapeRtf(const char16_t* text, std::size_t count, std::string& out) {
  const std::size_t before = out.size();
  if (text == nullptr) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = text[i];
    if (unit >= 0x20 && unit <= 0x7F) {
      // These three are RTF syntax: an unescaped brace in the text would open or close a group.
      if (unit == u'\\' || unit == u'{' || unit == u'}') out += '\\';
      out += static_cast<char>(unit);
    } else if (const char* word = ControlWordOf(unit)) {
      out += word;
    } else if (!IsZeroWidth(unit)) {
      // Unsigned: "\uc0" in the head says no substitute follows.
      out += "\\u";
      out += std::to_string(static_cast<unsigned>(unit));
      out += ' ';
    }
  }
  return out.size() - before;
}

void CCopyData::WriteRtfText(const char16_t* text, std::int32_t length) {
  if (text == nullptr || length == 0) return;
  // A negative length means zero-terminated text; a positive one is taken as given, embedded zeros
  // included.
  const std::size_t count = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(length);
  std::string out;
  EscapeRtf(text, count, out);
  if (!out.empty()) WriteRaw(out.data(), out.size());
}

// Has to run before WriteRtfHead, which writes the tables out; a face or colour added later would
// have an index without an entry.
void CCopyData::AddCitationFont() {
  if ((m_dwFlags & CD_CITATION) == 0 || m_pTitle == nullptr) return;
  const CFormat* format = m_pTitle->GetNamedFormat("default");
  if (format == nullptr) return;
  // The citation's format is the title's own, outside its format list: its
  // face is registered too, else the citation would name font -1.
  const CFontObject* font = format->GetFontObject();
  const FontDescription record = font != nullptr ? font->GetFontRecord() : FontDescription{};
  AddFont(format_output::RtfFaceName(*format).c_str(), RtfFamilyName(record.pitchAndFamily));
  AddColor(format->GetTextColor());
}

void CCopyData::WriteRtfHead() {
  std::string head = "{\\rtf1 \\ansi \\ansicpg1252\\uc0 \\deff0\\deflang1033";
  head += "\r\n{\\fonttbl";
  for (std::size_t i = 0; i < m_fontNames.size(); ++i)
    AppendPrinted(head, "{\\f%d\\f%s %s;}", static_cast<int>(i), m_fontFamilies[i].c_str(), m_fontNames[i].c_str());
  head += "}\r\n{\\colortbl;";
  // Entry 0 is the empty one already written after \colortbl, which RTF takes as the automatic
  // colour. Table numbers therefore match the indices of m_colors, with red as \cf1.
  for (std::size_t i = 1; i < m_colors.size(); ++i) {
    const COLORREF c = m_colors[i];
    char entry[64];
    std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    head += entry;
  }
  head += "}\r\n";
  WriteRaw(head.data(), head.size());
}

// Writes the body as a footnote group, led by the marker's text and a space. The marker is put
// into the caller's own list and is still there after the call. A marker that is not a character
// run, or an empty body, adds no lead.
void CCopyData::WriteRtfNote(const CRun& marker, CParaList& body) {
  if (marker.GetObjectType() == MFCObjectType::CharRun && body.GetCount() > 0) {
    const auto& markerText = static_cast<const CCharRun&>(marker);
    CLString text;
    text.Copy(markerText.GetText());
    // A 16-bit unit: the text of a marker is UTF-16, which drops a byte.
    text += u' ';
    body.PrependRun(std::make_unique<CCharRun>(text, markerText.GetFormat(), marker.GetFlags(), marker.GetState(), 0));
  }
  WriteBytes("{\\footnote ", -1, nullptr);
  if ((m_dwFlags & CD_ENDNOTES) != 0) WriteBytes("\\ftnalt ", -1, nullptr);
  body.CopyRange(0, body.m_nLength, *this);
  WriteBytes("}", 1, nullptr);
}

void CCopyData::WriteRtfCitation() {
  // Two groups stay open here, \super and \footnote, while the inner \pard group closes itself;
  // the last write supplies the two braces.
  WriteBytes("\r\n{\\super \\chftn {\\footnote {\\pard\\plain\\super \\chftn }", -1, nullptr);
  if (m_pTitle != nullptr) {
    if (const CFormat* format = m_pTitle->GetNamedFormat("default")) format_output::WriteRtf(*format, *this, nullptr);
  }
  unicode::ustring text;
  RenderRichTextUnicode(kRenderText, m_pCitation, text);
  WriteRtfText(text.c_str(), static_cast<std::int32_t>(text.size()));
  WriteBytes("}}", 2, nullptr);
}
