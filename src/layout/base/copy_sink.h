// The formatted-text sink that paragraphs and runs write a copied range into:
// plain text, RTF or HTML, chosen by the sink's output flags. The clipboard
// writer implements it; the run tests use a recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "layout/base/run_references.h"

namespace platform {
class View;
}

namespace refs {
class CExtRef;
}

class CFormatList;
class CParaStyleTable;
class CRun;
class IColorTable;
class ITitle;

// Output flags: one form bit, and the bits that qualify it.
inline constexpr std::uint32_t CD_TEXT8 = 0x1;  // 8-bit plain text
inline constexpr std::uint32_t CD_UNICODE = 0x2;
inline constexpr std::uint32_t CD_UNICODE_LANG = 0x4;
inline constexpr std::uint32_t CD_HTML = 0x8;
inline constexpr std::uint32_t CD_HTML_UNICODE = 0x10;
inline constexpr std::uint32_t CD_RTF = 0x20;
inline constexpr std::uint32_t CD_RICH_TEXT = 0x40;
inline constexpr std::uint32_t CD_REFS = 0x80;
inline constexpr std::uint32_t CD_XREFS = 0x100;   // link spans with qelrt:xref
inline constexpr std::uint32_t CD_FIELDS = 0x200;  // field spans with qelrt:field
inline constexpr std::uint32_t CD_FOOTNOTES = 0x400;
inline constexpr std::uint32_t CD_FOOTNOTE_MARKERS = 0x800;  // notes inline, between markers
inline constexpr std::uint32_t CD_NO_FOOTNOTES = 0x1000;
inline constexpr std::uint32_t CD_CITATION = 0x2000;
inline constexpr std::uint32_t CD_FONTS = 0x4000;  // font-family also for 16-bit faces
inline constexpr std::uint32_t CD_EXACT = 0x8000;
inline constexpr std::uint32_t CD_INTERLINEAR_LINE0 = 0x00010000;  // a stack writes its line 0 alone
inline constexpr std::uint32_t CD_INTERLINEAR_TABLE = 0x00040000;  // stacks as table cells (HTML)
inline constexpr std::uint32_t CD_NO_CANTILLATION = 0x00080000;  // Hebrew text without cantillation
inline constexpr std::uint32_t CD_CONSONANTS_ONLY = 0x00100000;  // with CD_NO_CANTILLATION: consonants only
inline constexpr std::uint32_t CD_HINT_TEXT = 0x200000;
inline constexpr std::uint32_t CD_ENDNOTES = 0x400000;
inline constexpr std::uint32_t CD_NO_NEWLINES = 0x800000;
inline constexpr std::uint32_t CD_SKIP_FLAGGED_RUNS = 0x1000000;
inline constexpr std::uint32_t CD_LANGUAGE_RUNS = 0x10000000;
// With the language forms: runs whose format has attribute bits are skipped.
inline constexpr std::uint32_t CD_SKIP_ATTRIBUTED = 0x40000000;
// Either HTML form.
inline constexpr std::uint32_t CD_ANY_HTML = CD_HTML | CD_HTML_UNICODE;

// A sink also reads the references of the runs it is given, through the
// parser over its title (HvrUtil::ReadRunReferences).
class ICopySink : public IRunReferences {
 public:
  virtual ~ICopySink() = default;

  virtual std::uint32_t GetFlags() const = 0;
  // The title whose text is copied; may be null.
  virtual ITitle* GetTitle() const = 0;

  // 8-bit text; a length of -1 runs to the NUL.
  virtual void WriteBytes(const char* text, std::int32_t length = -1) = 0;
  // 16-bit text; a length of -1 runs to the NUL.
  virtual void WriteText(const char16_t* text, std::int32_t length = -1) = 0;
  // A paragraph end, which the sink may replace or hold back.
  virtual void WriteParagraphBreak(const char16_t* text, std::int32_t length) = 0;
  virtual void WriteParagraphBreak(const char* text, std::int32_t length) = 0;

  // One reference mark element with its name and reference text.
  virtual void WriteMark(const char* name, const char* ref) = 0;
  // The Bible reference the marks of the following text name.
  virtual void SetCurrentReference(const refs::CExtRef& reference) = 0;
  // The current reference's marks: in the title's map, then the default one.
  virtual void WriteBibleMarks() = 0;

  // The named-field mask of the run being written, for the run's duration.
  virtual void PushField(std::uint32_t /*fields*/) {}
  virtual void PopField() {}
  // RTF tables: the font-table index of a face; the colour-table index of a
  // colour (0x00BBGGRR), -1 when the table does not hold it.
  virtual int FindFont(std::string_view /*face*/) { return 0; }
  virtual int FindColor(std::uint32_t /*color*/) { return -1; }
  // 16-bit text as RTF: printable ASCII as itself, with a backslash before
  // a backslash or a brace; tab as \tab; anything else as \uN? (N signed).
  virtual void WriteRtfText(const char16_t* text, std::int32_t length);

  // An interlinear cell of the interlinear table (HTML with
  // CD_INTERLINEAR_TABLE): a cell of a width, then each line's text between
  // BeginCellLine and EndCellLine.
  virtual void BeginCell(std::int32_t /*width*/) {}
  virtual void BeginCellLine() {}
  virtual void EndCellLine() {}
  virtual void EndCell() {}

  // --- Paragraph output ---
  // The format list of the list being copied, kept for nested writers.
  virtual void SetListContext(CFormatList* /*formats*/) {}
  virtual CFormatList* GetListContext() const { return nullptr; }
  // The paragraph styles of the list being copied, for the style output.
  virtual void SetParaStyles(CParaStyleTable* /*styles*/) {}
  // The RTF colour table the paragraph styles look up; null: none.
  virtual const IColorTable* GetColorTable() { return nullptr; }
  // Whether the current reference differs from the last one whose marks
  // were written; it counts as written from now on.
  virtual bool TakeNewReference() { return false; }
  // The interlinear table of one paragraph (HTML with CD_INTERLINEAR_TABLE).
  virtual void BeginInterlinearTable(bool /*rightToLeft*/) {}
  virtual void EndInterlinearTable() {}
  // A footnote holding the run's own text: answers whether it began.
  virtual bool WriteNoteReference(const std::string& /*target*/) { return false; }
  virtual void EndNoteReference() {}
  // The footnote of a run that links to `target`.
  virtual void WriteNote(const CRun& /*run*/, const std::string& /*target*/) {}
  // The link text of a run written only on request; not provided here.
  virtual void WriteLinkText(const CRun& run);
  // The view whose drawing context measures runs that were never laid out;
  // null: the screen's.
  virtual platform::View* GetView() const { return nullptr; }

  // Set once a framed paragraph of this copy has been written.
  bool GetParaStarted() const { return paraStarted_; }
  void SetParaStarted(bool on) { paraStarted_ = on; }
  // Writes a close list (closing tags, innermost first) as 16-bit text and
  // empties it.
  void WriteCloseList(std::u16string& list);

 private:
  bool paraStarted_ = false;
};
