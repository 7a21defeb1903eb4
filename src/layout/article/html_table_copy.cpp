// HTML tables as copied text: in the HTML forms an HTML table whose style
// attributes carry the CSS of the table and its cells; in the other forms
// the text of the cells one after the other.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "layout/article/clamp32.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/base/copy_sink.h"

using layout_article::Clamp32;

namespace {

using Table = CHtmlTablePara;

// Every literal here is ASCII: widened unit by unit.
void Write(ICopySink& sink, const std::string& text) {
  // A char above 0x7F may be negative and would widen to the wrong unit, so callers must pass
  // ASCII.
  const std::u16string wide(text.begin(), text.end());
  sink.WriteText(wide.c_str(), static_cast<std::int32_t>(wide.size()));
}

// Red sits in the lowest byte: 0x0000FF gives "#ff0000". The top byte is ignored, and seven
// characters plus the terminator fill the buffer.
std::string Colour(std::uint32_t colour) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buffer;
}

std::string Percent(std::int32_t value) { return std::to_string(value) + "%"; }

const char* StyleName(std::uint32_t style) {
  switch (style) {
    case Table::kBorderHidden:
      return "hidden";
    case Table::kBorderDouble:
      return "double";
    case Table::kBorderDashed:
      return "dashed";
    case Table::kBorderDotted:
      return "dotted";
    case Table::kBorderRidge:
      return "ridge";
    case Table::kBorderOutset:
      return "outset";
    case Table::kBorderGroove:
      return "groove";
    case Table::kBorderInset:
      return "inset";
    // Takes every remaining value. BorderValue filters out kBorderNone before it asks for a name.
    default:
      return "solid";
  }
}

bool SameBorder(const Table::Border& a, const Table::Border& b) {
  return a.drawn == b.drawn && a.derived == b.derived && a.width == b.width && a.style == b.style &&
         a.colour == b.colour;
}

// A border's CSS value; empty when it is not written.
std::string BorderValue(const Table::Border& border) {
  if (border.width == 0 || border.style == Table::kBorderNone || border.derived != 0) return {};
  // A solid black border 15 twips wide becomes "0.75pt solid #000000".
  return Table::CssLength(border.width) + " " + StyleName(border.style) + " " + Colour(border.colour);
}

// An empty value means the property is left out, which is how BorderValue suppresses a border.
void Put(Table::CssMap& map, const char* name, std::string value) {
  if (!value.empty()) map[name] = std::move(value);
}

void PutStyle(const Table::CssMap& style, Table::CssMap& attributes) {
  if (!style.empty()) attributes["style"] = Table::StyleText(style);
}

}  // namespace

// A point is 20 twips, so 40 gives "2pt" and 30 gives "1.50pt". The longest result, a minus sign
// with nine digits, two decimals and the unit, just fits the 16 bytes.
std::string CHtmlTablePara::CssLength(std::int32_t twips) {
  char buffer[16];
  if (twips % 20 == 0) {
    std::snprintf(buffer, sizeof buffer, "%dpt", twips / 20);
  } else {
    std::snprintf(buffer, sizeof buffer, "%0.2fpt", static_cast<double>(static_cast<float>(twips) / 20.0f));
  }
  return buffer;
}

std::string CHtmlTablePara::StyleText(const CssMap& style) {
  std::string text;
  for (const auto& [name, value] : style) text += name + ": " + value + "; ";
  return text;
}

// Each attribute brings its own leading space, so the text can follow "<table" or "<td" directly
// and an empty map adds nothing. Values are not escaped and must hold no double quote.
std::string CHtmlTablePara::AttributeText(const CssMap& attributes) {
  std::string text;
  for (const auto& [name, value] : attributes) text += " " + name + "=\"" + value + "\"";
  return text;
}

void CHtmlTablePara::BordersCss(const Borders& borders, CssMap& style) {
  const Border none;
  // Four default borders write nothing. Four equal ones share the "border" shorthand, and
  // otherwise each side is written alone, with suppressed sides left out.
  if (std::all_of(borders.begin(), borders.end(), [&](const Border& b) { return SameBorder(b, none); })) return;
  if (std::all_of(borders.begin(), borders.end(), [&](const Border& b) { return SameBorder(b, borders[kTop]); })) {
    Put(style, "border", BorderValue(borders[kTop]));
    return;
  }
  Put(style, "border-top", BorderValue(borders[kTop]));
  Put(style, "border-left", BorderValue(borders[kLeft]));
  Put(style, "border-bottom", BorderValue(borders[kBottom]));
  Put(style, "border-right", BorderValue(borders[kRight]));
}

void CHtmlTablePara::PaddingCss(const CRect& padding, CssMap& style) {
  // Padding of zero on all sides writes nothing, while a single zero side next to others is
  // written as "0pt".
  if (padding.top == 0 && padding.left == 0 && padding.bottom == 0 && padding.right == 0) return;
  // 30 twips is the cells' default padding.
  const auto side = [&](const char* name, std::int32_t twips) {
    if (twips != 30) style[name] = CssLength(twips);
  };
  // The three comparisons together make all four sides equal. Four sides of 40 give "padding:
  // 2pt"; a top of 40 with the rest at 30 gives just "padding-top: 2pt".
  if (padding.top == padding.left && padding.bottom == padding.right && padding.top == padding.bottom) {
    side("padding", padding.top);
    return;
  }
  side("padding-top", padding.top);
  side("padding-left", padding.left);
  side("padding-bottom", padding.bottom);
  side("padding-right", padding.right);
}

void CHtmlTablePara::TableCss(const TableStyle& table, CssMap& attributes) {
  CssMap style;
  if ((table.flags & kCollapse) != 0) style["border-collapse"] = "collapse";
  // One side off the default 30 is enough to write both, horizontal first: 30 and 40 give "1.50pt
  // 2pt".
  if (table.spacingH != 30 || table.spacingV != 30) {
    style["border-spacing"] = table.spacingH == table.spacingV
                                  ? CssLength(table.spacingH)
                                  : CssLength(table.spacingH) + " " + CssLength(table.spacingV);
  }
  BordersCss(table.borders, style);
  PaddingCss(table.padding, style);
  if ((table.flags & kHeightTwips) != 0) style["height"] = CssLength(table.height);
  // A width in twips wins when the percent bit is set too.
  if ((table.flags & kWidthTwips) != 0) {
    style["width"] = CssLength(table.width);
  } else if ((table.flags & kWidthPercent) != 0) {
    style["width"] = Percent(table.width);
  }
  PutStyle(style, attributes);
}

void CHtmlTablePara::CellCss(const Cell& cell, CssMap& attributes) {
  CssMap style;
  // Values from kNoBackgroundAlt upwards write no background.
  if (cell.background < kNoBackgroundAlt) style["background-color"] = Colour(cell.background);
  if ((cell.flags & (kTextLeft | kTextCenter | kTextRight | kTextJustify)) != 0) {
    // With several alignment bits set, left wins over right, right over center and center over
    // justify.
    style["text-align"] = (cell.flags & kTextLeft) != 0     ? "left"
                          : (cell.flags & kTextRight) != 0  ? "right"
                          : (cell.flags & kTextCenter) != 0 ? "center"
                                                            : "justify";
  }
  if ((cell.flags & (kAlignTop | kAlignMiddle | kAlignBottom)) != 0) {
    style["vertical-align"] = (cell.flags & kAlignTop) != 0      ? "top"
                              : (cell.flags & kAlignMiddle) != 0 ? "middle"
                                                                 : "bottom";
  }
  if ((cell.flags & kCellHeightTwips) != 0) style["height"] = CssLength(cell.height);
  if ((cell.flags & kCellWidthTwips) != 0) {
    style["width"] = CssLength(cell.width);
  } else if ((cell.flags & kCellWidthPercent) != 0) {
    style["width"] = Percent(cell.width);
  }
  BordersCss(cell.style.borders, style);
  PaddingCss(cell.style.padding, style);
  PutStyle(style, attributes);
  // Spans are HTML attributes, not CSS, and 1 is the HTML default, so it is not written.
  if (cell.colSpan > 1) attributes["colspan"] = std::to_string(cell.colSpan);
  if (cell.rowSpan > 1) attributes["rowspan"] = std::to_string(cell.rowSpan);
}

// Start and end are positions in the text of all cells laid end to end, and may come in either
// order. The walk keeps the running position in `sum` and cuts the range down to each cell's own
// positions.
void CHtmlTablePara::Copy(std::int32_t start, std::int32_t end, ICopySink& sink) {
  if (start == end) return;
  if (end < start) std::swap(start, end);
  const std::uint32_t flags = sink.GetFlags();
  const bool html = (flags & CD_ANY_HTML) != 0;
  if (html) {
    CssMap attributes;
    TableCss(style_, attributes);
    Write(sink, "\r\n<table" + AttributeText(attributes) + ">");
  }

  std::int64_t sum = 0;  // the raw position of the next content
  for (Row& row : rows_) {
    if (sum >= end) break;
    // The row's length as the cells count it, not as the record stored it.
    std::int64_t rowLength = 0;
    for (const Cell& cell : row.cells) {
      if (cell.content != nullptr) rowLength += ContentLength(*cell.content);
    }
    // A row gets tags only if the range overlaps its text. For 5 to 12 over rows of length 4, 6
    // and 8, the first fails (5 < 4), the second passes (1 < 6) and so does the third (0 < 2).
    const bool framed = html && std::max<std::int64_t>(start - sum, 0) < std::min<std::int64_t>(rowLength, end - sum);
    if (framed) Write(sink, "\r\n<tr>");
    for (const Cell& cell : row.cells) {
      if (cell.content == nullptr) {
        // Cells without content still take their place in a framed row, so the following cells
        // keep their columns.
        if (framed) Write(sink, "\r\n<td />");
        continue;
      }
      if (framed) {
        CssMap attributes;
        CellCss(cell, attributes);
        Write(sink, "\r\n<td" + AttributeText(attributes) + ">");
      }
      const std::int64_t length = ContentLength(*cell.content);
      // Both bounds are relative to the cell. With the range 5 to 12 and a cell of length 3
      // starting at 4, units 1 to 3 are copied.
      const std::int64_t from = std::max<std::int64_t>(start - sum, 0);
      const std::int64_t to = std::min<std::int64_t>(length, end - sum);
      if (from < to && to > 0 && from < length) {
        // Set before CopyRange, and only when the copy reaches the cell's end.
        if (to >= length) sink.SetParaStarted(true);
        cell.content->CopyRange(Clamp32(from), Clamp32(to), sink);
      }
      // Advances for cells outside the range and in unframed rows too, as later positions depend
      // on it.
      sum += length;
      if (framed) Write(sink, "</td>\r\n");
    }
    if (framed) Write(sink, "</tr>");
  }

  // The closing newline belongs to exact copies in the text forms that reach the table's end; the
  // 8-bit form is tested first.
  if (end >= m_nLength && (flags & CD_EXACT) != 0 && (flags & (CD_TEXT8 | CD_UNICODE | CD_UNICODE_LANG)) != 0) {
    // One unit of the form: a byte in the 8-bit one.
    if ((flags & CD_TEXT8) != 0) {
      sink.WriteBytes("\n", 1);
    } else {
      sink.WriteText(u"\n", 1);
    }
  }
  // Written even if no row was framed, to match the opening tag.
  if (html) Write(sink, "\r\n</table>");
}
