// CCopyData: construction, the copy cycle and the writing operations.
// Reference marks and notes are in copy_data_notes.cpp.
#include "layout/copy/copy_data.h"

#include <string>
#include <utility>

#include "core/unicode/utf8.h"
#include "layout/format/format_list.h"
#include "layout/style/para_style_table.h"
#include "layout/title/parsed_references.h"
#include "layout/title/title.h"
#include "text/richtext/render_rich_text.h"

namespace {

// A negative length means the text runs to its NUL, so `text` must not be null then. Any other
// length is taken as it stands and may cover only part of a text.
std::size_t UnitCount(const char16_t* text, std::int32_t length) {
  if (length >= 0) return static_cast<std::size_t>(length);
  return std::char_traits<char16_t>::length(text);
}

// CD_FOOTNOTE_MARKERS wins when both bits are set, so a writer starts with one mode at most.
// WriteHtmlCitation may add kNotesInList to it later.
std::uint16_t NoteModeOf(std::uint32_t flags) {
  if ((flags & CD_FOOTNOTE_MARKERS) != 0) return CCopyData::kNotesInline;
  if ((flags & CD_FOOTNOTES) != 0) return CCopyData::kNotesInList;
  return 0;
}

}  // namespace

CCopyData::CCopyData(std::uint32_t flags, CTitle* title, CFEdit* window, CopyGrowth growth)
    : m_dwFlags(flags),
      m_pTitle(title),
      m_pWnd(window),
      m_wNoteMode(NoteModeOf(flags)),
      m_pBuffer(std::make_unique<CCopyBuffer>(growth)) {}

CCopyData::~CCopyData() { SetCitation(nullptr, false); }

ITitle* CCopyData::GetTitle() const { return m_pTitle; }

std::vector<HvrUtil::ParsedReference> CCopyData::ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                                   std::u16string_view options) {
  return HvrUtil::ReadRunReferences(m_pTitle, run, kind, options);
}

// Only the pointer is kept, so a citation that is not owned must stay alive until End has written
// it. An owned one must come from new[], because the unique_ptr frees it with delete[].
void CCopyData::SetCitation(const char16_t* citation, bool owned) {
  m_ownedCitation.reset(owned ? citation : nullptr);
  m_pCitation = citation;
}

void CCopyData::SetFootnoteMarkers(const char16_t* prefix, const char16_t* suffix) {
  if (prefix != nullptr) m_markers.m_pPrefix = prefix;
  if (suffix != nullptr) m_markers.m_pSuffix = suffix;
}

void CCopyData::SetFieldFilter(std::uint32_t mask) { m_pFieldFilter = std::make_unique<CCopyFieldFilter>(mask); }

// Both checks come before any state changes, so a false answer leaves m_bComplete and the RTF
// tables as they were.
bool CCopyData::Begin() {
  if (m_pTitle != nullptr) {
    if (m_pTitle->GetFormatList() == nullptr) return false;
    if ((m_dwFlags & CD_RTF) != 0 && m_pTitle->GetStyleTable() == nullptr) return false;
  }
  m_bComplete = false;
  if (m_pTitle != nullptr && IsRtfForm()) {
    // ResetTables empties the font and colour tables, so it must run before anything is added to
    // them; a later call would discard the entries.
    ResetTables();
    m_pTitle->GetFormatList()->WriteFontTable(*this);
    m_pTitle->GetStyleTable()->AddColors(*this);
    AddCitationFont();
    WriteRtfHead();
  }
  return true;
}

// The citation goes before the note list because in HTML it adds a note to the note block and
// switches list mode on, and WriteNoteList needs both to place that note.
bool CCopyData::End() {
  WriteCitation();
  WriteNoteList();
  m_bComplete = true;
  if ((m_dwFlags & CD_RTF) != 0) WriteBytes("}", 1, nullptr);
  // The closing zeros go to the text itself, past filter, notes and table.
  static constexpr std::uint8_t kZeros[2] = {0, 0};
  m_pBuffer->GetMain().Append(kZeros, sizeof kZeros);
  // This comes last because the conversion reads the whole block as 16-bit units, closing zeros
  // included, and replaces it with bytes.
  if ((m_dwFlags & CD_HTML) != 0) ConvertToUtf8();
  return true;
}

const std::uint8_t* CCopyData::GetBuffer() const { return m_bComplete ? m_pBuffer->GetMain().GetData() : nullptr; }

std::uint64_t CCopyData::GetLength() const { return m_bComplete ? m_pBuffer->GetMain().GetLength() : 0; }

// A plain-form bit takes precedence over RTF and HTML. Only the plain branch renders the citation
// here, and puts it on a new line.
void CCopyData::WriteCitation() {
  if ((m_dwFlags & CD_CITATION) == 0 || m_pCitation == nullptr || *m_pCitation == 0) return;
  if (IsRtfForm() && !IsPlainForm()) {
    WriteRtfCitation();
    return;
  }
  if (IsHtmlForm() && !IsPlainForm()) {
    WriteHtmlCitation();
    return;
  }
  if (!IsPlainForm()) return;
  unicode::ustring text;
  RenderRichTextUnicode(kRenderText, m_pCitation, text);
  WriteText(u"\r\n", 2);
  if (!text.empty()) WriteText(text.c_str(), static_cast<std::int32_t>(text.size()));
}

void CCopyData::ConvertToUtf8() {
  CCopyBlock& main = m_pBuffer->GetMain();
  if (!main.Exists()) return;
  const auto* units = reinterpret_cast<const char16_t*>(main.GetData());
  // The range takes in the closing zero unit, which is a single byte in UTF-8, so one more zero is
  // pushed to keep two at the end. The result is built apart from the block because `units` points
  // into it.
  std::string bytes = UnicodeRangeToUTF8(units, units + main.GetLength() / 2);
  bytes.push_back('\0');
  main.Assign(bytes.data(), bytes.size());
}

std::uint64_t CCopyData::WriteRaw(const void* bytes, std::uint64_t count, std::uint64_t* written) {
  if (count > 0 && bytes != nullptr) m_pBuffer->Write(bytes, static_cast<std::size_t>(count));
  if (written != nullptr) *written = count;
  return count;
}

// These bytes pass by the field filter and any open interlinear cell. For a null or zero-length
// text `written` is not touched.
std::uint64_t CCopyData::WriteBytes(const char* text, std::int32_t length, std::uint64_t* written) {
  if (text == nullptr || length == 0) return 0;
  const std::size_t count = length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length);
  return WriteRaw(text, count, written);
}

// Selected text first releases the pending separators and then goes to the open cell or the
// output. With two separator units waiting and five units of text, 4 + 10 = 14 bytes are written
// and reported, provided the main block already holds something.
void CCopyData::WriteText(const char16_t* text, std::int32_t length, std::uint64_t* written) {
  if (text == nullptr || length == 0) return;
  const std::size_t count = UnitCount(text, length);
  if (count == 0) return;
  std::uint64_t separatorBytes = 0;
  if (m_pFieldFilter != nullptr) {
    if (m_pFieldFilter->LeavesOut()) {
      m_pFieldFilter->NoteSkippedText(text, count);
      return;
    }
    const unicode::ustring& separators = m_pFieldFilter->GetSeparators();
    // Separators before the first selected text are dropped.
    if (!separators.empty() && m_pBuffer->GetMain().GetLength() > 0)
      separatorBytes = WriteRaw(separators.c_str(), std::uint64_t{separators.size()} * 2);
    // Cleared even when they were dropped, so that a break from before the first selected text
    // cannot turn up ahead of a later one.
    m_pFieldFilter->ClearSeparators();
  }
  if (m_pInterlinear != nullptr && m_pInterlinear->m_bTableOpen) {
    AppendToCell(text, count);
    // The cell's text reaches the output only when the table is written, so only the separators
    // are counted here.
    if (written != nullptr) *written = separatorBytes;
    return;
  }
  const std::uint64_t textBytes = WriteRaw(text, std::uint64_t{count} * 2);
  if (written != nullptr) *written = textBytes + separatorBytes;
}

void CCopyData::WriteUString(unicode::ustring& text) {
  if (text.empty()) return;
  WriteText(text.c_str(), static_cast<std::int32_t>(text.size()));
  text.clear();
}

// The space is put in before the null test, so a plain form with CD_NO_NEWLINES gets one even for
// a null text.
void CCopyData::WriteParagraphBreak(const char16_t* text, std::int32_t length, std::uint64_t* written) {
  if (IsPlainForm() && (m_dwFlags & CD_NO_NEWLINES) != 0) {
    text = u" ";
    length = 1;
  }
  if (text == nullptr) return;
  if (m_pFieldFilter != nullptr) {
    // Written only before the next selected text.
    m_pFieldFilter->ReplaceSeparators(text, UnitCount(text, length));
    return;
  }
  WriteText(text, length, written);
}

void CCopyData::WriteParagraphBreak(const char* text, std::int32_t length) { WriteBytes(text, length, nullptr); }

void CCopyData::PushField(std::uint32_t fields) {
  if (m_pFieldFilter != nullptr) m_pFieldFilter->Push(fields);
}

void CCopyData::PopField() {
  if (m_pFieldFilter != nullptr) m_pFieldFilter->Pop();
}

// Markup goes the same way as text: it is subject to the field filter and lands in the current
// cell while an interlinear table is open.
void CCopyData::WriteAscii(const char* text) {
  const unicode::ustring units(text);
  WriteText(units.c_str(), static_cast<std::int32_t>(units.size()));
}
