// CCopyData in the HTML forms: the citation as a note, the note list placed
// after the text, and the tables interlinear paragraphs are gathered into.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "layout/copy/copy_data.h"

namespace {

constexpr char16_t kNbsp[] = u"&#160;";
// Counted without the closing NUL, since the entity is appended to cells by length.
constexpr std::size_t kNbspLength = 6;
constexpr char kSuper[] = "<span style='vertical-align: super;'>";

// `format` names the number in three places.
std::string Numbered(const char* format, std::int32_t number) {
  // The longest format is about 75 characters and a 32-bit number takes at most 11, so three
  // numbers still fit; snprintf would cut off a format that outgrew the array.
  char text[160];
  std::snprintf(text, sizeof text, format, number, number, number);
  return text;
}

}  // namespace

// The link is left open for the visible number, and EndNoteReference closes it. For footnote 3 it
// points to _ftn3 and is itself named _ftnref3, the target of the link back.
void CCopyData::WriteNoteAnchor(std::int32_t number) {
  if (!IsHtmlForm()) return;
  const bool endnotes = (m_dwFlags & CD_ENDNOTES) != 0;
  WriteAscii(Numbered(endnotes ? "<a style='mso-endnote-id:edn%d' href='#_edn%d' name='_ednref%d' title=''>"
                               : "<a style='mso-footnote-id:ftn%d' href='#_ftn%d' name='_ftnref%d' title=''>",
                      number)
                 .c_str());
}

// These formats use the number once; snprintf ignores the two spare arguments. The div stays open
// until WriteNoteEnd.
void CCopyData::WriteNoteStart(std::int32_t number) {
  if (!IsHtmlForm()) return;
  const bool endnotes = (m_dwFlags & CD_ENDNOTES) != 0;
  WriteAscii(Numbered(endnotes ? "\r\n<div style='mso-element:endnote' id='edn%d'>"
                               : "\r\n<div style='mso-element:footnote' id='ftn%d'>",
                      number)
                 .c_str());
}

// Mirrors WriteNoteAnchor with target and name exchanged: for footnote 3 it points to _ftnref3 and
// is named _ftn3. Unlike the anchor, it closes its own link.
void CCopyData::WriteNoteBackLink(std::int32_t number) {
  if (!IsHtmlForm()) return;
  const bool endnotes = (m_dwFlags & CD_ENDNOTES) != 0;
  WriteAscii(Numbered(endnotes ? "<a style='mso-endnote-id:edn%d' href='#_ednref%d' name='_edn%d' title=''>"
                               : "<a style='mso-footnote-id:ftn%d' href='#_ftnref%d' name='_ftn%d' title=''>",
                      number)
                 .c_str());
  // The number shows, and the span closes so that the markup stays XML.
  WriteAscii((kSuper + std::to_string(number) + "</span>").c_str());
  WriteAscii("</a>");
}

void CCopyData::WriteNoteEnd() {
  if (IsHtmlForm()) WriteAscii("</div>");
}

// Does nothing inside a note, where EndNoteReference would return without closing the link. The
// count is raised first, so the first reference is number 1.
void CCopyData::WriteCitationReference() {
  if (m_bInNote || !IsHtmlForm()) return;
  const std::int32_t number = ++m_pBuffer->m_nReferenceCount;
  WriteNoteAnchor(number);
  WriteAscii((kSuper + std::to_string(number) + "</span>").c_str());
  EndNoteReference();
}

void CCopyData::WriteCitationNote() {
  if (!IsHtmlForm()) return;
  // The switch stays on from the opening div to the closing one, so the whole note is collected in
  // the note block; it must be off again before text for the main block is written.
  m_pBuffer->SetToNotes(true);
  const std::int32_t number = ++m_pBuffer->m_nNoteCount;
  WriteNoteStart(number);
  WriteNoteBackLink(number);
  if (m_pCitation != nullptr) WriteText(m_pCitation, -1);
  WriteNoteEnd();
  m_pBuffer->SetToNotes(false);
}

void CCopyData::WriteHtmlCitation() {
  // Without this bit EndNoteReference would not write the closing </a>, and WriteNoteList would
  // leave the collected note out.
  m_wNoteMode |= kNotesInList;
  WriteCitationReference();
  WriteCitationNote();
}

void CCopyData::WriteNoteList() {
  CCopyBlock& notes = m_pBuffer->GetNotes();
  if (!IsHtmlForm() || !notes.Exists() || notes.GetLength() == 0 || m_pBuffer->m_nNoteCount == 0 ||
      (m_wNoteMode & kNotesInList) == 0)
    return;
  // The list's own markup must go to the main block; with the switch on it would be added to the
  // notes being copied.
  m_pBuffer->SetToNotes(false);
  WriteAscii((m_dwFlags & CD_ENDNOTES) != 0 ? "\r\n<div style='mso-element:endnote-list'>"
                                            : "\r\n<div style='mso-element:footnote-list'>");
  m_pBuffer->GetMain().Append(notes.GetData(), static_cast<std::size_t>(notes.GetLength()));
  // Once freed, the block no longer exists, so a second call writes nothing and later writes go to
  // the main block even with the switch on.
  notes.Free();
  WriteAscii("</div>");
}

// A table still open is written out first, under its old maximum. No table is opened here; that
// waits for AddInterlinearColumn, which checks the option bits.
void CCopyData::BeginInterlinear(std::int32_t maximumWidth) {
  EndInterlinear();
  if (m_pInterlinear == nullptr) {
    m_pInterlinear = std::make_unique<CCopyInterlinearTable>(maximumWidth);
  } else {
    m_pInterlinear->SetMaximumWidth(maximumWidth);
  }
}

void CCopyData::AddInterlinearColumn(std::int32_t width) {
  if ((m_dwFlags & CD_INTERLINEAR_TABLE) == 0 || !IsHtmlForm()) return;
  if (m_pInterlinear == nullptr) m_pInterlinear = std::make_unique<CCopyInterlinearTable>(-1);
  CCopyInterlinearTable& table = *m_pInterlinear;
  // Added in 64 bits, so that a large width cannot overflow before the comparison.
  const std::int64_t wanted = std::int64_t{table.m_nUsedWidth} + width;
  // An exact fit stays in the table. With a maximum of 600 and 500 used, a width of 100 still
  // fits, while 150 writes the table out and starts a new one with 150 used.
  if (!table.m_bTableOpen || (width > 0 && table.GetMaximumWidth() < wanted)) {
    EndInterlinear();
    table.m_bTableOpen = true;
  }
  table.m_columns.emplace_back();
  table.m_nUsedWidth = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{table.m_nUsedWidth} + width, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Each line is one more string in the last column and becomes that column's cell in the next row.
void CCopyData::NewInterlinearLine() {
  if (m_pInterlinear == nullptr) return;
  EndInterlinearCell();
  if (m_pInterlinear->m_columns.empty()) return;
  m_pInterlinear->m_columns.back().emplace_back();
  m_pInterlinear->m_bCellOpen = true;
}

// The row count follows the tallest column, but only the last column is measured, so a cell must
// be ended before another column is added.
void CCopyData::EndInterlinearCell() {
  if (m_pInterlinear == nullptr || !m_pInterlinear->m_bCellOpen) return;
  CCopyInterlinearTable& table = *m_pInterlinear;
  if (!table.m_columns.empty())
    table.m_nRowCount = std::max(table.m_nRowCount, static_cast<std::uint32_t>(table.m_columns.back().size()));
  table.m_bCellOpen = false;
}

void CCopyData::EndInterlinear() {
  if (m_pInterlinear == nullptr) return;
  EndInterlinearCell();
  CCopyInterlinearTable& table = *m_pInterlinear;
  if (!table.m_bTableOpen) return;
  // Cleared before writing, because WriteText would otherwise put the table's markup into its own
  // last cell.
  table.m_bTableOpen = false;
  WriteInterlinearTable();
  table.m_columns.clear();
  table.m_nRowCount = 0;
  table.m_nUsedWidth = 0;
}

// One space at either edge of a piece becomes a no-break entity, while inner spaces stay. So "
// word " is stored as "&#160;word&#160;", and two lone spaces give two entities.
void CCopyData::AppendToCell(const char16_t* text, std::size_t count) {
  CCopyInterlinearTable& table = *m_pInterlinear;
  if (table.m_columns.empty()) return;
  auto& column = table.m_columns.back();
  if (column.empty()) {
    // Text before any line of a plain run's column: it is the column's one cell.
    column.emplace_back();
    table.m_bCellOpen = true;
  }
  unicode::ustring& cell = column.back();
  if (count == 1 && text[0] == u' ') {
    cell.append(kNbsp, kNbspLength);
    return;
  }
  const bool trailing = count > 0 && text[count - 1] == u' ';
  if (trailing) --count;
  const bool leading = count > 0 && text[0] == u' ';
  if (leading) {
    ++text;
    --count;
  }
  if (leading) cell.append(kNbsp, kNbspLength);
  cell.append(text, count);
  if (trailing) cell.append(kNbsp, kNbspLength);
}

void CCopyData::WriteInterlinearTable() {
  const CCopyInterlinearTable& table = *m_pInterlinear;
  WriteAscii("<table cellspacing='0' cellpadding='0' style='margin-top: 10pt'>");
  for (std::uint32_t r = 0; r < table.m_nRowCount; ++r) {
    WriteAscii("\r\n<tr>");
    for (const auto& column : table.m_columns) {
      if (r >= column.size()) {
        // A column with fewer lines still gets a cell, which keeps the columns after it in place:
        // with columns of three and two lines, the second has an empty cell in row three.
        WriteAscii("<td></td>");
        continue;
      }
      const unicode::ustring& cell = column[r];
      WriteAscii(r == 0 ? "\r\n<td style='text-align:center;white-space:nowrap;padding:10pt 0 0 0'>"
                        : "\r\n<td style='text-align:center;white-space:nowrap;padding:0'>");
      const bool leading = !cell.empty() && cell.c_str()[0] == u' ';
      if (leading) WriteText(kNbsp, static_cast<std::int32_t>(kNbspLength));
      if (!cell.empty()) WriteText(cell.c_str(), static_cast<std::int32_t>(cell.size()));
      if (cell.size() > (leading ? 1u : 0u) && cell.c_str()[cell.size() - 1] == u' ')
        WriteText(kNbsp, static_cast<std::int32_t>(kNbspLength));
      WriteAscii("</td>");
    }
    WriteAscii("</tr>");
  }
  WriteAscii("</table>");
}
