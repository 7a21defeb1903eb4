// The HTML (div with CSS) and RTF forms of a paragraph style.
#include <algorithm>
#include <cstdio>
#include <string>

#include "layout/base/color_table.h"
#include "layout/base/copy_sink.h"
#include "layout/style/para_style.h"

namespace {

// Appends formatted text of at most 127 characters. snprintf returns the length the full text
// would have had, so the minimum keeps append within the buffer when the text was cut.
template <typename... Args>
void AppendFormat(std::string& out, const char* format, Args... args) {
  char buffer[128];
  const int written = std::snprintf(buffer, sizeof buffer, format, args...);
  if (written > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
}

// Single and unknown types share the default. Unlike the CSS words, RTF tells thick, shadowed and
// hairline borders apart.
const char* RtfBorderType(std::uint16_t type) {
  switch (type) {
    case CBorder::kThick:
      return "\\brdrth";
    case CBorder::kShadowed:
      return "\\brdrsh";
    case CBorder::kDouble:
      return "\\brdrdb";
    case CBorder::kDotted:
      return "\\brdrdot";
    case CBorder::kDashed:
      return "\\brdrdash";
    case CBorder::kHairline:
      return "\\brdrhair";
    default:
      return "\\brdrs";
  }
}

// If several alignment bits are set, the first in the order left, right, centre, justify wins.
// With none set the result is empty and the reader's default applies. The trailing space separates
// the word from what follows.
const char* AlignmentWord(std::uint16_t flags, bool css) {
  if ((flags & CParaStyle::kAlignLeft) != 0) return css ? "text-align: left; " : "\\ql ";
  if ((flags & CParaStyle::kAlignRight) != 0) return css ? "text-align: right; " : "\\qr ";
  if ((flags & CParaStyle::kCenter) != 0) return css ? "text-align: center; " : "\\qc ";
  if ((flags & CParaStyle::kJustify) != 0) return css ? "text-align: justify; " : "\\qj ";
  return "";
}

// Borrows the border by reference, so a Side must not outlive the style it was made from.
struct Side {
  const char* name;
  char letter;
  const CBorder& border;
};

}  // namespace

// Builds the declarations in a fixed order, turning twips into whole points by dividing by 20.
// Margins that come to 0 points are left out.
std::string CParaStyle::CssText() const {
  std::string css = AlignmentWord(m_wStyleFlags, true);
  const bool rtl = (m_wStyleFlags & kRightToLeft) != 0;
  if (rtl) css += "direction: rtl; ";
  if (m_nFirstIndent != 0) AppendFormat(css, "text-indent: %dpt; ", m_nFirstIndent / 20);
  if (m_nStartIndent != 0 || m_nEndIndent != 0) {
    // Start and end follow the reading direction: a start indent of 720 is margin-left: 36pt in
    // left-to-right text and margin-right: 36pt in right-to-left text.
    const char* startSide = rtl ? "margin-right" : "margin-left";
    const char* endSide = rtl ? "margin-left" : "margin-right";
    if (m_nStartIndent / 20 != 0) AppendFormat(css, "%s: %dpt; ", startSide, m_nStartIndent / 20);
    if (m_nEndIndent / 20 != 0) AppendFormat(css, "%s: %dpt; ", endSide, m_nEndIndent / 20);
  }
  if (m_nSpaceBefore / 20 != 0) AppendFormat(css, "margin-top: %dpt; ", m_nSpaceBefore / 20);
  if (m_nSpaceAfter / 20 != 0) AppendFormat(css, "margin-bottom: %dpt; ", m_nSpaceAfter / 20);
  // A negative value is an exact height, so -240 gives 12pt. Zero and positive values both become
  // normal.
  if (m_nLineSpacing < 0) {
    AppendFormat(css, "line-height: %dpt; ", -m_nLineSpacing / 20);
  } else {
    css += "line-height: normal;";
  }
  const Side sides[] = {{"left", 'l', m_brLeft}, {"right", 'r', m_brRight}, {"top", 't', m_brTop},
                        {"bottom", 'b', m_brBottom}};
  for (const Side& side : sides) {
    const CBorder& border = side.border;
    // CssText writes at least 1pt, so without this test a border of width 0 would become visible.
    if (!border.IsPresent()) continue;
    css += border.CssText(side.name);
    if (border.m_nBorderSpacing != 0)
      AppendFormat(css, "padding-%s: %dpt; ", side.name, border.m_nBorderSpacing / 20);
  }
  return css;
}

// Writes just the opening tag. The caller must later write the tag added to closeTags, or the div
// stays open.
void CParaStyle::WriteHtml(ICopySink& sink, std::vector<std::string>& closeTags) const {
  std::string tag = "\r\n<div style=\"" + CssText() + "\"";
  if ((m_wStyleFlags & kRightToLeft) != 0) tag += " dir=\"rtl\"";
  tag += ">";
  // Widened byte by byte.
  const std::u16string wide(tag.begin(), tag.end());
  sink.WriteText(wide.c_str(), static_cast<std::int32_t>(wide.size()));
  closeTags.emplace_back("</div>");
}

// RTF measures in twips, so the lengths go out undivided, unlike in CssText.
std::string CParaStyle::RtfText(const IColorTable& colors) const {
  std::string rtf;
  const bool rtl = IsRightToLeft();
  if (rtl) rtf += "\\rtlpar ";
  rtf += AlignmentWord(m_wStyleFlags, false);
  if (m_nFirstIndent != 0) AppendFormat(rtf, "\\fi%d ", m_nFirstIndent);
  if (m_nStartIndent != 0 || m_nEndIndent != 0) {
    // These are used as format strings, so each must hold exactly one %d for the indent.
    const char* startWord = rtl ? "\\ri%d " : "\\li%d ";
    const char* endWord = rtl ? "\\li%d " : "\\ri%d ";
    if (m_nStartIndent != 0) AppendFormat(rtf, startWord, m_nStartIndent);
    if (m_nEndIndent != 0) AppendFormat(rtf, endWord, m_nEndIndent);
  }
  if (m_nSpaceBefore != 0) AppendFormat(rtf, "\\sb%d ", m_nSpaceBefore);
  if (m_nSpaceAfter != 0) AppendFormat(rtf, "\\sa%d ", m_nSpaceAfter);
  if (m_nLineSpacing != 0) AppendFormat(rtf, "\\sl%d\\slmult0 ", m_nLineSpacing);
  const Side sides[] = {{"left", 'l', m_brLeft}, {"right", 'r', m_brRight}, {"top", 't', m_brTop},
                        {"bottom", 'b', m_brBottom}};
  for (const Side& side : sides) {
    const CBorder& border = side.border;
    if (!border.IsPresent()) continue;
    // One side becomes, for a single left border 20 twips wide without spacing,
    // \brdrl\brdrs\brdrw20\brsp0, followed by its colour word.
    AppendFormat(rtf, "\\brdr%c%s\\brdrw%d\\brsp%d", side.letter, RtfBorderType(border.m_wBorderType),
                 border.m_nBorderWidth, border.m_nBorderSpacing);
    // The file names colours by their index in the colour table, so `colors` should already hold
    // the style's colours; CParaStyleTable::AddColors supplies them.
    AppendFormat(rtf, "\\brdrcf%d ", colors.FindColor(border.m_crBorderColor));
  }
  if (m_nShading >= 1) {
    // The order must match the values from kFirstPattern on, since the offset is the index: 11003
    // picks entry 3, \bgbdiag.
    static constexpr const char* kPatterns[] = {"\\bghoriz", "\\bgvert",  "\\bgfdiag",
                                                "\\bgbdiag", "\\bgcross", "\\bgdcross"};
    if (m_nShading < kFirstPattern) {
      AppendFormat(rtf, "\\shading%d", m_nShading);
    } else if (m_nShading <= kLastPattern) {
      rtf += kPatterns[m_nShading - kFirstPattern];
    } else {
      // No pattern word exists for the value: no shading is written.
      return rtf;
    }
    // The shading word before this has no trailing space; the backslash here ends it. The space
    // after the last colour word closes the group.
    AppendFormat(rtf, "\\cfpat%d", colors.FindColor(m_crPatternFore));
    AppendFormat(rtf, "\\cbpat%d ", colors.FindColor(m_crPatternBack));
  }
  return rtf;
}

void CParaStyle::WriteRtf(ICopySink& sink, const IColorTable& colors) const {
  const std::string rtf = RtfText(colors);
  // An empty text is not sent to the sink at all. A style with default values still yields "\ql ",
  // because its flags include left alignment.
  if (!rtf.empty()) sink.WriteBytes(rtf.c_str(), static_cast<std::int32_t>(rtf.size()));
}
