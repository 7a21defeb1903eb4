// CCopyData: the clipboard writer. One is made per copy with a word of
// option bits (copy_sink.h), opened with Begin, written by the paragraph and
// run writers through ICopySink, closed with End and then read as one block
// of bytes: 16-bit units in the plain and HTML forms (UTF-8 after End with
// CD_HTML), 8-bit bytes in RTF. The block ends in two zero bytes, which the
// length counts.
//
// The writer owns what is common to one copy: the output and its growth,
// the selection of text by field, the reference marks, the notes (numbering,
// inline placement), the citation that closes a copy and the interlinear
// table. Used by one thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/collections/object.h"
#include "core/unicode/ustring.h"
#include "layout/copy/copy_buffer.h"
#include "layout/copy/copy_field_filter.h"
#include "layout/copy/copy_interlinear_table.h"
#include "layout/base/copy_sink.h"
#include "layout/format/rtf_table_sink.h"
#include "refs/ref/ext_ref.h"

class CFEdit;
class CFormatList;
class CParaList;
class CTitle;

// The texts put around a note written inline; not owned.
struct CCopyNoteMarkers {
  const char16_t* m_pPrefix = u" [";
  const char16_t* m_pSuffix = u"] ";
};

class CCopyData : public CObject, public ICopySink, public RtfTableSink {
 public:
  // Note modes.
  static constexpr std::uint16_t kNotesInline = 0x2;
  static constexpr std::uint16_t kNotesInList = 0x4;

  // `title` and `window` may be null; neither is owned.
  CCopyData(std::uint32_t flags, CTitle* title, CFEdit* window,
            CopyGrowth growth = CopyGrowth::kDoubling);
  CCopyData(const CCopyData&) = delete;
  CCopyData& operator=(const CCopyData&) = delete;
  ~CCopyData() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::CopyData; }

  // --- Set-up ---
  // Frees the previous citation when it was owned; `owned` makes this one
  // the writer's to free.
  void SetCitation(const char16_t* citation, bool owned);
  const char16_t* GetCitation() const { return m_pCitation; }
  // Null leaves a text as it is. The texts must live until End.
  void SetFootnoteMarkers(const char16_t* prefix, const char16_t* suffix);
  const CCopyNoteMarkers& GetFootnoteMarkers() const { return m_markers; }
  // Replaces any filter by a new one over `mask`.
  void SetFieldFilter(std::uint32_t mask);
  const CCopyFieldFilter* GetFieldFilter() const { return m_pFieldFilter.get(); }

  // --- Copy cycle ---
  // False, writing nothing, when the title has no format list or, in RTF,
  // no style table; true without a title.
  bool Begin();
  // The citation, the note list and the two closing zero bytes; with CD_HTML
  // the text becomes UTF-8.
  bool End();
  // Null, and 0, from Begin until End.
  const std::uint8_t* GetBuffer() const;
  std::uint64_t GetLength() const;

  // --- Writing ---
  std::uint32_t GetFlags() const override { return m_dwFlags; }
  ITitle* GetTitle() const override;
  std::vector<HvrUtil::ParsedReference> ReadRunReferences(CRun& run, RunReferenceKind kind,
                                                          std::u16string_view options = {}) override;
  CTitle* GetCopiedTitle() const { return m_pTitle; }
  CFEdit* GetWindow() const { return m_pWnd; }
  std::uint16_t GetNoteMode() const { return m_wNoteMode; }
  bool IsInNote() const { return m_bInNote; }
  CCopyBuffer& GetOutput() { return *m_pBuffer; }
  const CCopyBuffer& GetOutput() const { return *m_pBuffer; }
  void SetListContext(CFormatList* formats) override { m_listContext = formats; }
  CFormatList* GetListContext() const override { return m_listContext; }

  // Appends bytes to the main data, or to the note data while the buffer
  // sends writes there; answers the count. `written` receives it.
  std::uint64_t WriteRaw(const void* bytes, std::uint64_t count, std::uint64_t* written = nullptr);
  // 8-bit text (-1: up to the NUL) through WriteRaw.
  void WriteBytes(const char* text, std::int32_t length) override { WriteBytes(text, length, nullptr); }
  std::uint64_t WriteBytes(const char* text, std::int32_t length, std::uint64_t* written);
  // 16-bit text (-1: up to the NUL) after the field filter, into the open
  // interlinear cell or the output. `written` receives the bytes written,
  // separators included; it is left alone for text that is left out.
  void WriteText(const char16_t* text, std::int32_t length) override { WriteText(text, length, nullptr); }
  void WriteText(const char16_t* text, std::int32_t length, std::uint64_t* written);
  // Writes a non-empty string and empties it.
  void WriteUString(unicode::ustring& text);
  // A paragraph end: one space in the plain forms with CD_NO_NEWLINES; with
  // a field filter it waits, as the pending separators, for selected text.
  void WriteParagraphBreak(const char16_t* text, std::int32_t length) override {
    WriteParagraphBreak(text, length, nullptr);
  }
  void WriteParagraphBreak(const char16_t* text, std::int32_t length, std::uint64_t* written);
  void WriteParagraphBreak(const char* text, std::int32_t length) override;
  void PushField(std::uint32_t fields) override;
  void PopField() override;

  // --- Reference marks ---
  // <qelrt:mark name="..." ref="..." /> with both values escaped.
  void WriteMark(const char* name, const char* ref) override;
  void WriteMark(const char16_t* name, const char16_t* ref);
  // The current reference as a mark named `name`, formatted in the map of
  // that name (null or empty: the default map); nothing unless it is a
  // verse of that map.
  void WriteReferenceMark(const char* name, const char* mapName);
  void WriteBibleMarks() override;
  void SetCurrentReference(const refs::CExtRef& reference) override { m_curRef = reference; }
  const refs::CExtRef& GetCurrentReference() const { return m_curRef; }
  bool TakeNewReference() override;

  // --- Notes ---
  // Opens an inline note of rich text before its marker run; true when the
  // caller must close it with EndNoteReference and then call WriteNote.
  bool WriteNoteReference(const std::string& name) override;
  void EndNoteReference() override;
  // The body of the note named `name` (its article's context name), loaded
  // from the title, in the form the option bits ask for.
  void WriteNote(const CRun& marker, const std::string& name) override;
  // Notes already written, by name.
  const std::map<std::string, std::int32_t>& GetNotes() const { return m_notes; }

  // --- RTF (copy_data_rtf.cpp) ---
  // Empties both tables, then puts black (the window text colour) at 0 and
  // red at 1.
  void ResetTables();
  // -1 for a null text; a face already there keeps its number, whatever
  // its family.
  int AddFont(const char* face, const char* family) override;
  // Case-sensitive; -1 when missing or null.
  int FindFont(const char* face);
  int FindFont(std::string_view face) override;
  int AddColor(COLORREF color) override;
  int FindColor(COLORREF color) const override;
  int FindColor(std::uint32_t color) override { return std::as_const(*this).FindColor(color); }
  const IColorTable* GetColorTable() override { return this; }
  const std::vector<std::string>& GetFontNames() const { return m_fontNames; }
  const std::vector<std::string>& GetFontFamilies() const { return m_fontFamilies; }
  const std::vector<COLORREF>& GetColors() const { return m_colors; }
  // Appends the RTF form of `count` units to `out`; answers the bytes
  // appended. Printable ASCII stays (a backslash before \, { and }), a few
  // typographic characters become control words, zero-width characters
  // vanish, anything else is \uN with N unsigned.
  static std::uint64_t EscapeRtf(const char16_t* text, std::size_t count, std::string& out);
  void WriteRtfText(const char16_t* text, std::int32_t length) override;

  // --- HTML notes (copy_data_html.cpp); nothing outside the HTML forms ---
  void WriteNoteAnchor(std::int32_t number);
  void WriteNoteStart(std::int32_t number);
  void WriteNoteBackLink(std::int32_t number);
  void WriteNoteEnd();
  // The citation's anchor at the end of the text, and its note.
  void WriteCitationReference();
  void WriteCitationNote();
  // The collected notes after the text, in list mode.
  void WriteNoteList();

  // --- Interlinear tables (HTML with CD_INTERLINEAR_TABLE) ---
  // Widths of 50 and less stand for the default maximum.
  void BeginInterlinear(std::int32_t maximumWidth);
  // A column of `width`; one that does not fit starts a new table.
  void AddInterlinearColumn(std::int32_t width);
  void NewInterlinearLine();
  void EndInterlinearCell();
  // Writes the open table.
  void EndInterlinear();
  const CCopyInterlinearTable* GetInterlinearTable() const { return m_pInterlinear.get(); }
  void BeginInterlinearTable(bool /*rightToLeft*/) override { BeginInterlinear(-1); }
  void EndInterlinearTable() override { EndInterlinear(); }
  void BeginCell(std::int32_t width) override { AddInterlinearColumn(width); }
  void BeginCellLine() override { NewInterlinearLine(); }
  void EndCellLine() override { EndInterlinearCell(); }
  void EndCell() override { EndInterlinearCell(); }

 private:
  bool IsPlainForm() const { return (m_dwFlags & (CD_UNICODE | CD_UNICODE_LANG)) != 0; }
  bool IsHtmlForm() const { return (m_dwFlags & CD_ANY_HTML) != 0; }
  bool IsRichInline() const { return (m_wNoteMode & kNotesInline) != 0 && (m_dwFlags & CD_RICH_TEXT) != 0; }
  void WriteAscii(const char* text);
  void WriteNoteBody(CParaList& body, std::uint32_t fields);
  void WriteCitation();
  void ConvertToUtf8();
  bool IsRtfForm() const { return (m_dwFlags & CD_RTF) != 0; }
  void AddCitationFont();
  void WriteRtfHead();
  void WriteRtfNote(const CRun& marker, CParaList& body);
  void WriteRtfCitation();
  void WriteHtmlCitation();
  // Text into the open interlinear cell.
  void AppendToCell(const char16_t* text, std::size_t count);
  void WriteInterlinearTable();

  std::uint32_t m_dwFlags;
  CFormatList* m_listContext = nullptr;
  CTitle* m_pTitle;
  CFEdit* m_pWnd;
  refs::CExtRef m_curRef;
  refs::CExtRef m_lastRef;
  std::uint16_t m_wNoteMode = 0;
  bool m_bInNote = false;
  bool m_bComplete = true;
  const char16_t* m_pCitation = nullptr;
  std::unique_ptr<const char16_t[]> m_ownedCitation;  // m_pCitation when owned
  std::map<std::string, std::int32_t> m_notes;
  std::unique_ptr<CCopyBuffer> m_pBuffer;
  CCopyNoteMarkers m_markers;
  std::unique_ptr<CCopyFieldFilter> m_pFieldFilter;
  std::unique_ptr<CCopyInterlinearTable> m_pInterlinear;
  std::vector<std::string> m_fontNames;
  std::vector<std::string> m_fontFamilies;
  std::vector<COLORREF> m_colors;
};
