// Paragraph output: a list range, or a cell list's, paragraph by paragraph
// with the framing of the sink's form, and one paragraph run by run with its
// HTML spans, RTF format groups, footnotes and interlinear table.
#include "layout/article/para_copy.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/mini_para_list.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/base/color_table.h"
#include "layout/base/copy_sink.h"
#include "layout/base/title_interface.h"
#include "layout/format/format.h"
#include "layout/format/format_output.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/style/para_style.h"
#include "layout/winsys/window_view.h"
#include "text/richtext/escape_xml.h"

namespace {

using layout_article::Clamp32;
using unicode::ustring;

// Styles write their colours by index; a sink without a table has none.
class NoColors : public IColorTable {
 public:
  int AddColor(COLORREF) override { return -1; }
  int FindColor(COLORREF) const override { return -1; }
};

bool IsTextRun(const CRun& run) { return run.GetObjectType() == MFCObjectType::CharRun; }
bool IsStack(const CRun& run) { return run.GetObjectType() == MFCObjectType::InterlinearRun; }

// Null stands both for a run that is not text and for a text run without a format, so callers test
// the result instead of the type. The cast is sound because the object type is checked first.
const CFormat* FormatOf(const CRun& run) {
  return IsTextRun(run) ? static_cast<const CCharRun&>(run).GetFormat() : nullptr;
}

bool IsHtml(std::uint32_t flags) { return (flags & CD_ANY_HTML) != 0; }

// The marker character that begins the title's own links (morphology codes).
constexpr int kLinkPrefixMarker = 0;

// Tags opened later must close earlier, so new closers go to the front: adding "</b>" to a list
// holding "</p>" gives "</b></p>".
void PrependUtf8(const std::string& tags, std::u16string& list) {
  list.insert(0, ustring(tags.data(), tags.size()).c_str());
}

void WriteUtf16(ICopySink& sink, const ustring& text) {
  sink.WriteText(text.c_str(), static_cast<std::int32_t>(text.size()));
}

bool HasFormatBits(const CRun& run) {
  const CFormat* format = FormatOf(run);
  return format != nullptr && (format->GetFlags() & 0x000F) != 0;
}

// Runs that keep their positions but write nothing in this copy.
bool IsLeftOut(const CRun& run, std::uint32_t flags) {
  // These runs stay out unless the caller's flags include kOnRequestRuns; writeRun then has the
  // sink write their link text as well.
  if (run.IsOutputOnRequest() && (flags & para_copy::kOnRequestRuns) == 0) return true;
  if (!IsTextRun(run)) return false;
  // CD_FOOTNOTES overrides CD_NO_FOOTNOTES. A footnote run with none of the low four format bits
  // set is still written, because its text counts as ordinary text here.
  if ((flags & CD_NO_FOOTNOTES) != 0 && (flags & CD_FOOTNOTES) == 0 &&
      (run.IsFootnoteLink() || run.IsFootnoteLinkAlt()) && HasFormatBits(run))
    return true;
  return (flags & (CD_UNICODE_LANG | CD_LANGUAGE_RUNS)) != 0 && (flags & CD_SKIP_ATTRIBUTED) != 0 && HasFormatBits(run);
}

// The context of the sink's view, else the screen's.
CDC* MeasuringContext(const ICopySink& sink) {
  // Falls back to the screen both when the sink has no view and when the view yields no context.
  CDC* dc = sink.GetView() != nullptr ? ContextOfView(sink.GetView()) : nullptr;
  return dc != nullptr ? dc : ContextOfView(VDesktopWindow());
}

// Whether the paragraph's stacks go into an interlinear table.
bool WantsInterlinearTable(const CPara& para, ICopySink& sink) {
  if ((sink.GetFlags() & CD_INTERLINEAR_TABLE) == 0 || para.m_bHasInterlinear == 0) return false;
  ITitle* title = sink.GetTitle();
  CInterlinearData* data = title != nullptr ? title->GetInterlinearData(false) : nullptr;
  if (data == nullptr) return false;
  std::vector<std::int32_t> shown;
  data->GetOrder(true, shown);
  // A table needs at least two lines that are switched on: orders at or above kSwitchedOff do not
  // count, so one remaining line gives no table.
  return std::count_if(shown.begin(), shown.end(), [](std::int32_t n) { return n < CInterlinearData::kSwitchedOff; }) >
         1;
}

// A paragraph's framing before its content: the style's RTF, its HTML
// opening tags (their closers into `closeList`) or, in 8-bit text, a line
// end for the space before.
void OpenFrame(ICopySink& sink, const CParaStyle* style, std::u16string& closeList) {
  if (style == nullptr) return;
  const std::uint32_t flags = sink.GetFlags();
  // The first matching form wins: a sink with both RTF and HTML flags gets the RTF framing, and
  // the plain line end is written with neither.
  if ((flags & CD_RTF) != 0) {
    para_copy::WriteStyleRtf(sink, *style);
  } else if (IsHtml(flags)) {
    para_copy::WriteStyleHtml(sink, *style, closeList);
  } else if ((flags & CD_TEXT8) != 0 && style->m_nSpaceBefore > 0) {
    sink.WriteBytes("\r\n");
  }
}

// In 8-bit text, a line end for the space after a framed paragraph.
void WriteSpaceAfter(ICopySink& sink, const CParaStyle* style) {
  if (style != nullptr && (sink.GetFlags() & CD_TEXT8) != 0 && style->m_nSpaceAfter > 0) sink.WriteBytes("\r\n");
}

// The state of one paragraph's copy.
class ParaWriter {
 public:
  // The flags are read once here and hold for the whole paragraph, while the helpers that take the
  // sink read them again.
  ParaWriter(const CPara& para, ICopySink& sink) : para_(para), sink_(sink), flags_(sink.GetFlags()) {}

  void Write(std::int32_t start, std::int32_t end);

 private:
  void writeRun(CRun& run, std::int32_t position, std::int32_t start, std::int32_t end);

  const CPara& para_;
  ICopySink& sink_;
  std::uint32_t flags_;
  // The paragraph style's base format, null without a style. It is written ahead of the runs and
  // handed to WriteRtf as the base of each run group.
  const CFormat* styleFormat_ = nullptr;
  bool table_ = false;
  bool htmlTable_ = false;
  bool groupOpen_ = false;
  // Meaningful while groupOpen_ is true; formats are compared by pointer, not by content.
  const CFormat* groupFormat_ = nullptr;
  // The format whose HTML span is still open across runs. Null makes the next text run with a
  // format open its own span.
  const CFormat* lastFormat_ = nullptr;
  std::u16string paraClose_;
  std::u16string runClose_;
};

// Opens the paragraph's base format and table, writes the runs that meet [start, end), then closes
// what is still open. Positions count from the start of the paragraph, and an empty run at `end`
// is not reached.
void ParaWriter::Write(std::int32_t start, std::int32_t end) {
  const CParaStyle* style = para_.GetStyle();
  styleFormat_ = style != nullptr ? style->GetBaseFormat() : nullptr;
  const bool html = IsHtml(flags_);
  if ((flags_ & CD_RTF) != 0 && styleFormat_ != nullptr) format_output::WriteRtf(*styleFormat_, sink_, nullptr);
  if (WantsInterlinearTable(para_, sink_)) {
    table_ = true;
    sink_.BeginInterlinearTable(style != nullptr && style->IsRightToLeft());
  }
  htmlTable_ = table_ && html;
  // In a table the spans would enclose the cells, and rich text leaves them out too; paraClose_
  // then stays empty.
  if (html && (flags_ & CD_RICH_TEXT) == 0 && !table_ && styleFormat_ != nullptr)
    format_output::WriteHtml(*styleFormat_, sink_, paraClose_);

  std::int32_t position = 0;
  for (const auto& owned : para_.GetRuns()) {
    if (position >= end) break;
    CRun& run = *owned;
    const std::int32_t count = run.GetPositionCount();
    // Skips runs that end at or before `start`, but keeps an empty run sitting exactly on it. With
    // start 5, a run over 3 to 5 is skipped while a run of no positions at 5 is written.
    if (position + count < start || (position + count == start && count > 0)) {
      position += count;
      continue;
    }
    if (IsStack(run) && !htmlTable_ && (flags_ & CD_INTERLINEAR_LINE0) != 0) {
      // The stack's line 0 stands in for it, run by run.
      std::vector<CRun*> parts;
      static_cast<CInterlinearRun&>(run).GetLineRuns(0, parts);
      std::int32_t at = position;
      for (CRun* part : parts) {
        writeRun(*part, at, start, end);
        at += part->GetPositionCount();
      }
    } else {
      writeRun(run, position, start, end);
    }
    position += count;
  }

  // A range ending inside the text leaves the last run's spans open.
  sink_.WriteCloseList(runClose_);
  if (table_) sink_.EndInterlinearTable();
  if (groupOpen_) sink_.WriteBytes("}");
  sink_.WriteCloseList(paraClose_);
}

// Writes one run, clipped to the range. `position` is where the run begins in the paragraph, and
// `start` and `end` are paragraph positions too. Groups and spans may stay open on return for the
// next run to share.
void ParaWriter::writeRun(CRun& run, std::int32_t position, std::int32_t start, std::int32_t end) {
  const bool html = IsHtml(flags_);
  const bool text = IsTextRun(run);
  // A run never laid out has no width yet, and a table cell needs one.
  if (table_ && run.GetTotalWidth() == 0 && run.GetPositionCount() > 0) run.Measure(MeasuringContext(sink_));
  // Neighbouring text runs with the same format pointer share one RTF group: formats A, A, B give
  // one group for the first two runs and another for the third. A run that is not text closes the
  // group and is written outside it.
  if ((flags_ & CD_RTF) != 0) {
    if (!text) {
      if (groupOpen_) sink_.WriteBytes("}");
      groupOpen_ = false;
    } else if (!groupOpen_ || FormatOf(run) != groupFormat_) {
      if (groupOpen_) sink_.WriteBytes("}");
      sink_.WriteBytes("{");
      groupOpen_ = true;
      groupFormat_ = FormatOf(run);
      if (groupFormat_ != nullptr) format_output::WriteRtf(*groupFormat_, sink_, styleFormat_);
    }
  }
  // Tested after the group handling, so a run left out can still change the open group, and before
  // BeginCell, so it gets no cell.
  if (IsLeftOut(run, flags_)) return;
  if (htmlTable_ && !IsStack(run)) sink_.BeginCell(run.GetTotalWidth());

  std::vector<std::string> targets;
  // CollectFootnoteLink must come first in this test, as it fills `targets`; hasFootnote therefore
  // guarantees that targets.front() exists.
  const bool hasFootnote = para_copy::CollectFootnoteLink(sink_, run, targets) && (flags_ & CD_FOOTNOTES) != 0;
  const bool richText = (flags_ & CD_RICH_TEXT) != 0;
  // In this mode the run itself becomes the note reference. HTML does so unless footnote markers
  // are asked for, and rich text does so in either case.
  const bool textMode = hasFootnote && ((html && (flags_ & CD_FOOTNOTE_MARKERS) == 0) || richText);

  if (html) {
    if (!text) {
      sink_.WriteCloseList(runClose_);
      // The span has just been closed, so a following text run must open one again even if its
      // format is the same as before.
      lastFormat_ = nullptr;
    } else if (FormatOf(run) != lastFormat_ || (flags_ & 0x380) != 0) {
      // Must match the test in OpenRunSpans that opens the format span. If the two differed, a
      // span would be left open under a new one or not opened again after closing.
      sink_.WriteCloseList(runClose_);
    }
    // A rich-text note opens its spans further down, after the reference has begun, so that they
    // nest inside it.
    if (!(textMode && richText)) para_copy::OpenRunSpans(sink_, run, lastFormat_, runClose_);
  }

  bool began = false;
  std::u16string noteClose;
  if (textMode) {
    if (text) began = sink_.WriteNoteReference(targets.front());
    if (richText && html) {
      // A null format of its own makes the format span open here whatever lastFormat_ holds, and
      // leaves lastFormat_ untouched.
      const CFormat* noteFormat = nullptr;
      para_copy::OpenRunSpans(sink_, run, noteFormat, noteClose);
    }
  }

  const std::int32_t s = std::max(0, start - position);
  // Turns the paragraph range into an offset and a length within the run. For a run of 8 at
  // position 10 and the range 12 to 15, s is 2 and count is min(8, 5) - 2 = 3.
  const std::int32_t count = std::max(0, std::min(run.GetPositionCount(), end - position)) - s;
  run.Copy(sink_, s, count);

  if (textMode) {
    // The spans opened inside the reference have to close before the reference itself ends.
    if (richText) sink_.WriteCloseList(noteClose);
    if (began) sink_.EndNoteReference();
  }
  if (run.IsOutputOnRequest()) {
    sink_.WriteLinkText(run);
  } else if (hasFootnote && (!textMode || began)) {
    // When the run should have become a reference but the sink did not begin one, the note is left
    // out too, so no note stands without its reference.
    sink_.WriteNote(run, targets.front());
  }
  if (htmlTable_ && !IsStack(run)) {
    // Spans must not cross a cell boundary, so they close before the cell does, and the next cell
    // starts without a remembered format.
    sink_.WriteCloseList(runClose_);
    sink_.EndCell();
    lastFormat_ = nullptr;
  }
}

}  // namespace

namespace para_copy {

// A sink without a colour table gets NoColors, whose lookups answer -1, so the style can be
// written without a null test of its own.
void WriteStyleRtf(ICopySink& sink, const CParaStyle& style) {
  const IColorTable* colors = sink.GetColorTable();
  const NoColors none;
  style.WriteRtf(sink, colors != nullptr ? *colors : none);
}

// Joins the style's closers from last to first and puts them ahead of those already listed:
// "</div>" then "</p>" becomes "</p></div>".
void WriteStyleHtml(ICopySink& sink, const CParaStyle& style, std::u16string& closeList) {
  std::vector<std::string> closers;
  style.WriteHtml(sink, closers);
  std::string joined;
  for (auto it = closers.rbegin(); it != closers.rend(); ++it) joined += *it;
  PrependUtf8(joined, closeList);
}

// Opens spans from the outside in: links, fields, then format. Each closer goes to the front of
// `closeList`, which keeps the nesting right. `lastFormat` is updated when a format span is
// opened.
void OpenRunSpans(ICopySink& sink, const CRun& run, const CFormat*& lastFormat, std::u16string& closeList) {
  const std::uint32_t flags = sink.GetFlags();
  ITitle* title = sink.GetTitle();
  if ((flags & CD_XREFS) != 0 && run.HasLink() && !IsStack(run)) {
    // Several references on one run give nested spans, one inside the other, each with its own
    // closer.
    for (const HvrUtil::ParsedReference& reference :
         sink.ReadRunReferences(const_cast<CRun&>(run), RunReferenceKind::kLinks)) {
      ustring open(u"<span");
      if ((flags & CD_FIELDS) != 0) {
        const ustring names = reference.GetFieldNames(title);
        if (!names.empty()) open.append(u" qelrt:fields=\"").append(EscapeXmlAttribute(names)).append(u"\"");
      }
      open.append(u" qelrt:xref=\"").append(EscapeXmlAttribute(reference.GetTypedReference())).append(u"\">");
      WriteUtf16(sink, open);
      closeList.insert(0, u"</span>");
    }
  }
  if ((flags & (CD_REFS | CD_FIELDS)) != 0 && run.IsBibleText() && sink.TakeNewReference()) {
    if ((flags & CD_REFS) != 0) sink.WriteBibleMarks();
  }
  if ((flags & CD_FIELDS) != 0 && run.GetFields() != 0 && !IsStack(run) && title != nullptr) {
    const std::uint32_t mask = run.GetFields();
    // The mask has 32 bits, so fields past the 32nd cannot be marked, and a larger shift would be
    // undefined.
    const int count = std::min(title->GetFieldCount(), 32);
    for (int i = 0; i < count; ++i) {
      if ((mask & (1u << i)) == 0) continue;
      // Bit 0 stands for field 1: a mask of 5 opens spans for fields 1 and 3.
      const std::string name = title->GetFieldName(i + 1);
      if (name.empty()) continue;
      // Field names come from resource data: escaped like every attribute.
      ustring open(u"<span qelrt:field=\"");
      open.append(EscapeXmlAttribute(ustring(name.data(), name.size()))).append(u"\">");
      WriteUtf16(sink, open);
      closeList.insert(0, u"</span>");
    }
  }
  const CFormat* format = FormatOf(run);
  // With a bit of 0x380 set, the span is opened again for each text run, even if the format has
  // not changed; writeRun closes the earlier one under the same condition.
  if (format != nullptr && (format != lastFormat || (flags & 0x380) != 0)) {
    lastFormat = format;
    format_output::WriteHtml(*format, sink, closeList);
  }
}

// Nothing is added to `list` when the answer is false, so a caller may use the last entry only
// after true.
bool CollectFootnoteLink(const ICopySink& sink, const CRun& run, std::vector<std::string>& list) {
  if (!IsTextRun(run) || !(run.IsFootnoteLink() || run.IsFootnoteLinkAlt())) return false;
  std::string link;
  // The first link span takes precedence over the run's own link string.
  if (!run.GetLinkSpans().empty()) {
    link = run.GetLinkSpans().front().text;
  } else if (run.GetLink() != nullptr) {
    link = run.GetLink();
  }
  if (link.empty()) return false;
  if (link[0] == ':' || link[0] == '>' || link[0] == '!') return false;
  ITitle* title = sink.GetTitle();
  // Without a title the prefix is the null character, which turns the prefix test off.
  const char prefix = title != nullptr ? title->GetMarkerCharacter(kLinkPrefixMarker) : '\0';
  if (prefix != '\0' && link[0] == prefix) return false;
  // Drops a leading "=t" or "=i", so "=tabc" yields "abc". If nothing is left, or another "="
  // follows, the link is not a target.
  if (link.size() >= 2 && link[0] == '=' && (link[1] == 't' || link[1] == 'i')) {
    link.erase(0, 2);
    if (link.empty() || link[0] == '=') return false;
  }
  list.push_back(std::move(link));
  return true;
}

}  // namespace para_copy

void CPara::Copy(std::int32_t start, std::int32_t end, ICopySink& sink) {
  if (start > end) std::swap(start, end);
  if (start == end) return;
  // A fresh writer per call, so no open group, span or remembered format carries over from one
  // paragraph to the next.
  ParaWriter(*this, sink).Write(start, end);
}

// Walks the paragraphs with `pos` as the start of the current one and turns the list range into
// offsets within it. For lengths 10 and 8 and the range 6 to 14, the first paragraph copies 6 to
// 10 and the second 0 to 4.
void CParaList::CopyRange(std::int32_t start, std::int32_t end, ICopySink& sink) const {
  if (start > end) std::swap(start, end);
  if (start == end || paras_.empty()) return;
  sink.SetListContext(m_pFormats);
  sink.SetParaStyles(m_pStyles);
  const std::uint32_t flags = sink.GetFlags();
  const bool rtf = (flags & CD_RTF) != 0;
  const bool html = IsHtml(flags);
  std::int32_t pos = 0;
  for (CPara* para : paras_) {
    if (pos >= end) break;
    const std::int32_t len = para->m_nLength;
    const std::int32_t from = std::max(0, start - pos);
    const std::int32_t to = std::min(len, end - pos);
    if (from >= to) {
      pos += len;
      continue;
    }
    const CParaStyle* style = para->GetStyle();
    if (rtf) {
      sink.WriteBytes("\\pard\\plain ");
      // With a lone paragraph copied up to just before its last position, `to == len` fails, so
      // the style's RTF is written here to keep the paragraph's look.
      if (paras_.size() == 1 && to == len - 1 && style != nullptr) para_copy::WriteStyleRtf(sink, *style);
    }
    // A paragraph cut off before its end is framed only in HTML or RTF, and then only if the sink
    // has already started a paragraph. A short piece of a single paragraph thus stays inline.
    const bool framed = to == len || ((html || rtf) && sink.GetParaStarted());
    std::u16string closeList;
    if (framed) OpenFrame(sink, style, closeList);
    para->Copy(from, to, sink);
    if (framed) {
      sink.SetParaStarted(true);
      WriteSpaceAfter(sink, style);
      sink.WriteCloseList(closeList);
    }
    pos += len;
  }
}

// Like CopyRange, but with 64-bit running positions, so adding up child lengths cannot overflow.
// Offsets passed on are clamped back to 32 bits.
void CMiniParaList::Copy(std::int32_t start, std::int32_t end, ICopySink& sink) {
  if (start > end) std::swap(start, end);
  if (start == end) return;
  const bool html = IsHtml(sink.GetFlags());
  std::int64_t s = 0;
  for (const auto& owned : children_) {
    if (s >= end) break;
    CPara& child = *owned;
    const std::int32_t length = child.m_nLength;
    const std::int64_t childEnd = s + length;
    if (childEnd <= start) {
      s = childEnd;
      continue;
    }
    const CParaStyle* style = child.GetStyle();
    std::u16string closeList;
    // An empty child past the start of the range also counts as whole: its HTML frame is written
    // although its Copy returns at once.
    if (s >= start && childEnd <= end) {
      // Whole: only HTML frames it.
      if (html && style != nullptr) para_copy::WriteStyleHtml(sink, *style, closeList);
      child.Copy(0, length, sink);
      if (html) sink.SetParaStarted(true);
    } else {
      const bool reachesEnd = childEnd <= end;
      // Unlike CopyRange, a child cut off before its end is not framed in RTF. With two children
      // of 5 and the range 3 to 8, the first is framed as its end is reached, the second in HTML
      // alone.
      const bool framed = reachesEnd || (html && sink.GetParaStarted());
      if (framed) {
        OpenFrame(sink, style, closeList);
        sink.SetParaStarted(true);
      }
      child.Copy(Clamp32(std::max<std::int64_t>(start - s, 0)), Clamp32(std::min<std::int64_t>(length, end - s)), sink);
      // The space after belongs to the paragraph's end, so a piece that stops earlier does not get
      // it.
      if (reachesEnd) WriteSpaceAfter(sink, style);
    }
    sink.WriteCloseList(closeList);
    s = childEnd;
  }
}
