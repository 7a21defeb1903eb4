// Reads arbitrary bytes as an article record into a CArticle, with a fake
// title whose book index holds no scheme, a formats table of two formats, a
// style table of a left-to-right, a right-to-left and a drop-cap style and interlinear
// data of four lines (one right to left, one switched off). Every paragraph
// of both lists measures its runs, takes format changes (split, link run,
// markup, link text, language) and copies its attributes; every run then
// goes through its measuring, position, break, split and copy operations in
// each output form; every paragraph is laid out into lines at two widths;
// each layout is drawn, inverted, walked and hit-tested at sampled points and
// positions; both lists are copied in every output form; interlinear
// stacks are also drawn, hit-tested, aligned and
// restyled. Both lists are expanded with every display option word and
// undone again, and every paragraph answers the word and line break
// operations at sampled positions. Whole lists are laid out, drawn,
// inverted, hit-tested and stepped through, and the bytes are also read as
// a table cell's paragraph list, which is also copied, formatted and cut,
// and as a table, which is laid out, drawn, hit-tested, stepped through,
// copied in every output form, formatted and cut. A
// record cut short or corrupt ends with the file layer's or the article
// record's error; anything else that goes wrong is a crash for the fuzzer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <memory>
#include <utility>

#include "../tests/layout/runs/run_fakes.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "layout/article/article.h"
#include "layout/article/clamp32.h"
#include "layout/article/expand_request.h"
#include "layout/article/mini_para_list.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/article/table_para.h"
#include "layout/style/para_style_table.h"
#include "layout/format/markup_format.h"
#include "layout/style/para_style.h"
#include "files/io/exceptions.h"
#include "layout/base/copy_sink.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run.h"
#include "layout/title/parsed_references.h"
#include "layout/article/run_factory.h"
#include "text/lstring/lstring.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "refs/ref/ext_ref.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

// Enough runs to reach every type a few bytes can name.
constexpr int kMostRuns = 256;

constexpr std::uint32_t kForms[] = {CD_TEXT8,
                                    CD_UNICODE | CD_REFS,
                                    CD_HTML | CD_REFS | CD_HINT_TEXT,
                                    CD_HTML_UNICODE | CD_RICH_TEXT,
                                    CD_RTF | CD_EXACT,
                                    CD_UNICODE_LANG | CD_NO_CANTILLATION,
                                    CD_UNICODE | CD_NO_CANTILLATION | CD_CONSONANTS_ONLY,
                                    CD_LANGUAGE_RUNS | CD_SKIP_FLAGGED_RUNS};

struct RunBackend {
  RunBackend() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 64, 64}};
  CDC* dc = VWndView::Install(view).cdc();
};

// Stacks are drawn, hit-tested, aligned with a copy of themselves and
// restyled, in both paragraph directions.
void ExerciseStack(CInterlinearRun& stack, CDC* dc, ITitle& title) {
  for (const std::uint16_t state : {std::uint16_t{0}, CRun::kRightToLeftParagraph}) {
    stack.SetState(state);
    stack.Measure(dc);
    stack.Draw(dc, 10, 20, 5, 5);
    for (const std::int32_t x : {-1, 0, stack.GetWidth() / 2, stack.GetWidth()}) {
      stack.HitTestStack(x, stack.GetHeight() / 2, 3);
      stack.HitTestHotSpot(x, 1);
    }
  }
  CInterlinearRun::LineHeights merged;
  CInterlinearRun::LineHeights own;
  stack.GetLineHeights(own);
  CInterlinearRun::MergeLineHeights(merged, own);
  own.heights.push_back(7);
  CInterlinearRun::MergeLineHeights(merged, own);
  stack.SetLineHeights(merged);
  stack.SetHighlight(0x00FF00);
  stack.Draw(dc, 0, 0, 0, 0);
  for (const std::uint32_t form : {CD_HTML | CD_INTERLINEAR_TABLE, CD_HTML_UNICODE | CD_INTERLINEAR_TABLE,
                                   CD_UNICODE | CD_INTERLINEAR_LINE0}) {
    layout_testing::RecordingSink sink(form, &title);
    stack.Copy(sink, 0, -1);
  }
  std::vector<CRun*> runs;
  for (std::int32_t line = -1; line <= stack.GetStackLineCount(); ++line) {
    for (std::int32_t segment = -1; segment <= stack.GetSegmentMaximum(); ++segment)
      stack.GetSegmentRuns(line, segment, runs);
  }
  CFormatChange change;
  change.setFlags = CFormat::kBackground | CFormat::kBold;
  change.backColor = 0xFF;
  stack.ApplyFormatChange(dc, change);
  change.setFlags = 0;
  change.clearFlags = CFormat::kBackground | CFormat::kBold;
  stack.ApplyFormatChange(dc, change);
  stack.CanBreakBefore();
  stack.CanBreakAfter();
  std::unique_ptr<CRun> removed = stack.RemoveRun(0, 0);
  if (removed != nullptr) stack.AddRun(1, 3, std::move(removed));
  stack.Measure(dc);
}

// Text runs also break, split, merge and lose characters.
void ExerciseText(CCharRun& run) {
  const std::int32_t count = run.GetPositionCount();
  run.CanBreakBefore();
  run.CanBreakAfter();
  run.XToPosition(nullptr, 3);
  run.GetPrefixWidth(nullptr, count);
  std::unique_ptr<CRun> tail = run.SplitAt(nullptr, count / 2);
  if (tail != nullptr) run.Absorb(*tail, true);
  tail = run.BreakWithinWidth(nullptr, 10);
  if (tail != nullptr) run.Absorb(*tail, false);
  tail = run.BreakAnywhereWithinWidth(nullptr, 1);
  if (tail != nullptr) {
    layout_testing::RecordingSink sink(CD_RTF);
    tail->Copy(sink, 0, -1);
  }
  run.DeleteRange(nullptr, 1, 1);
}

void ExerciseArticleRun(CRun& run, ITitle& title, CDC* dc) {
  if (run.GetObjectType() == MFCObjectType::InterlinearRun) ExerciseStack(static_cast<CInterlinearRun&>(run), dc, title);
  run.Measure(nullptr);
  const std::int32_t count = run.GetPositionCount();
  run.PositionToX(nullptr, count);
  run.XToNearestPosition(nullptr, run.GetWidth());
  run.GetTotalWidth();
  CRun::HitTest(&run, 0, 0, CRect{0, 0, 1, 1});
  for (const std::uint32_t form : kForms) {
    layout_testing::RecordingSink sink(form, &title);
    run.Copy(sink, 0, count);
    run.Copy(sink, 1, count - 1);
    run.Copy(sink, 0, -1);
    run.Copy(sink, 2, count + 5);  // past the end
  }
  if (run.GetObjectType() == MFCObjectType::CharRun) ExerciseText(static_cast<CCharRun&>(run));
  CRun other;
  other.CopyLinks(run);
  other.AppendLinks(run, count);
  other.CompareLinks(&run);
}

// Format changes over the first paragraphs: a cut in the middle of the
// paragraph, a link run with markup and link text, a language, a link datum.
void ExercisePara(CPara& para, CDC* dc) {
  para.CalcRunWidths(dc);
  const std::int32_t length = para.m_nLength;
  if (length > 1) {
    CFormatChange bold;
    bold.setFlags = CFormat::kBold;
    para.ApplyFormat(dc, length / 3, length - length / 4, bold);
    CFormatChange link;
    link.markupFlags = CFormatChange::kInsertLinkRun | CFormatChange::kCarriesMarkup | CFormatChange::kMarkupMayDirty;
    link.markup.borders.insert(MarkupBorder{1, 0xC0, 0, 0, 1, 10});
    MarkupAnnotation note;
    note.values[1] = 7;
    link.markup.annotations.insert(note);
    link.linkFlags = CFormatChange::kLinkChange | CFormatChange::kGivesLinkText;
    link.linkText = u"bible.43.3.16";
    para.ApplyFormat(dc, 0, 1, link);
    CFormatChange language;
    language.setFlags = CFormatChange::kSetsLanguage;
    language.clearFlags = 0x80000000;  // display only
    language.language = 1037;
    language.linkData[0].present = true;
    para.ApplyFormat(dc, length / 2, length, language);
  }
  for (const auto& run : para.GetRuns()) para.FindRun(run.get());
  CPara copy(para.GetFormats());
  copy.CopyAttributes(para);
}

// Draws, inverts and hit-tests a laid-out paragraph; points and positions
// are sampled so that long paragraphs stay quick.
void DrawAndHitTest(CPara& para, CDC* dc) {
  const CRect clip{0, 0, 64, 64};
  para.Draw(dc, 3, 5, 0, nullptr);
  para.Draw(dc, 0, 40, 20, &clip);
  const std::int32_t length = para.m_nLength;
  const std::int32_t step = std::max(1, length / 16);
  for (const bool index : {false, true}) {
    para.Invert(dc, 0, length, nullptr, index);
    para.Invert(dc, length / 3, length - 1, &clip, index);
  }
  HvrUtil::CFromStartToEndFunctor walk;
  para.WalkRange(length, 0, walk, 7);
  for (std::int32_t p = -1; p <= length + 1; p += step) {
    std::int32_t height = 0;
    const CPoint point = para.PointFromPosition(dc, p, &height, (p & 1) != 0);
    bool inside = false;
    para.PositionFromPoint(dc, point.x, point.y, &inside);
    para.LineStart(p, nullptr);
    para.LineEnd(p, nullptr);
    para.NonIndexToIndex(para.IndexToNonIndex(p, (p & 1) != 0));
    std::string text;
    para.FindMarkForward(p, "bible", text);
    para.FindMarkBackward(p, "strongs", text);
  }
  const std::int32_t height = std::max(1, para.m_nLayoutHeight);
  const std::int32_t width = std::max(1, para.m_nLayoutWidth);
  for (std::int32_t y = -5; y <= height + 5; y += std::max(1, height / 6)) {
    for (std::int32_t x = -5; x <= width + 40; x += std::max(1, width / 6)) {
      bool inside = false;
      para.PositionFromPoint(dc, x, y, &inside);
      CRun* run = nullptr;
      para.PositionFromPointInText(dc, x, y, &run);
      para.HotSpotFromPoint(dc, x, y);
    }
  }
}

// Every paragraph is laid out at a narrow and a wide width; its lines must
// cover its positions.
void LayOutTwice(CPara& para, CDC* dc) {
  for (const std::int32_t width : {std::int32_t{24}, std::int32_t{640}}) {
    para.PrepareLayout(dc, width);
    if (!para.Layout(dc, width)) continue;
    std::int32_t start = 0;
    for (std::size_t i = 0; i < para.GetLines().GetCount(); ++i) {
      const CLine& line = para.GetLines().GetAt(i);
      if (line.m_nStart != start) __builtin_trap();
      start += line.m_nCount;
    }
    DrawAndHitTest(para, dc);
  }
}

void ExerciseList(CParaList& list, CDC* dc) {
  HvrUtil::CFromStartToEndFunctor walk;
  list.WalkRange(0, list.m_nLength, walk, 0);
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  list.GetRun(list.m_nLength / 2, runs, starts, (list.m_nLength & 1) != 0);
  list.GetLastTextPara();
  list.LastParaFlowsOn();
  list.SetZoom(150);
  list.SetSkipFloatPass(false);
  std::size_t done = 0;
  for (CPara* para : list.GetParas()) {
    if (++done > 8) break;
    ExercisePara(*para, dc);
  }
  list.RecalcFlags();
  if (list.GetCount() > 1) {
    const CParaList tail(list, list.GetAt(1), nullptr, true);
    const CParaList none(list, list.GetAt(0), list.GetAt(0), true);
  }
  list.AppendRun(std::make_unique<CRun>());
  list.PrependRun(std::make_unique<CRun>());
}

// The list copied whole and in part in each output form, with link, field
// and footnote spans and interlinear tables.
void CopyEveryForm(const CParaList& list, ITitle& title) {
  constexpr std::uint32_t kExtras = 0x00000100 | 0x00000200 | 0x00000400 | CD_INTERLINEAR_TABLE;
  for (const std::uint32_t form : kForms) {
    for (const std::uint32_t extra : {0u, kExtras, kExtras | 0x00000800 | 0x00001000 | CD_INTERLINEAR_LINE0}) {
      layout_testing::RecordingSink sink(form | extra, &title);
      list.CopyRange(0, list.m_nLength, sink);
      // The stored total may be anything, down to the lowest 32-bit value.
      const std::int64_t length = list.m_nLength;
      layout_testing::RecordingSink part(form | extra, &title);
      list.CopyRange(layout_article::Clamp32(length - 1), layout_article::Clamp32(length / 3), part);
    }
  }
}

// Each option word and the one that takes it back out; the undo words are
// also tried on their own.
constexpr std::pair<std::uint32_t, std::uint32_t> kOptions[] = {
    {0x0001, 0x0008}, {0x0101, 0x0008}, {0x0111, 0x0002}, {0x0121, 0x0002}, {0x0131, 0x0008},
    {0x1000, 0x2000}, {0x4000, 0x8000}, {0x1101, 0x0002}, {0x0040, 0x0000}, {0x2000, 0x8000}};

// Word and line breaks of every paragraph at sampled positions.
void ExerciseWords(CParaList& list) {
  for (CPara* para : list.GetParas()) {
    const std::int64_t length = para->m_nLength;
    const std::int64_t step = std::max<std::int64_t>(1, length / 8);
    for (std::int64_t wide = -2; wide <= length + 1; wide += step) {
      const auto p = static_cast<std::int32_t>(wide);
      std::int32_t start = 0;
      std::int32_t end = 0;
      para->FindWordAt(p, start, end);
      para->GetWordAt(p, start, end, true);
      CLString text;
      para->GetNextWord(p, start, end, &text);
      para->GetPrevWord(p, start, end);
      para->GetStartOfNextWord(p, start);
      para->GetStartOfPrevWord(p, start);
      para->ParseWordBreakSimple(p, start, end);
      para->GetStartOfNextWordSimple(p);
      para->GetStartOfPrevWordSimple(p);
    }
  }
  // A list's stored length comes from the record and may be anything.
  const std::int64_t length = list.m_nLength;
  for (std::int64_t wide = -1; wide <= length + 1; wide += std::max<std::int64_t>(1, length / 8)) {
    const auto p = static_cast<std::int32_t>(wide);
    std::int32_t start = 0;
    std::int32_t end = 0;
    list.ParseWordBreakSimple(p, start, end);
    list.GetStartOfNextWordSimple(p);
    list.GetStartOfPrevWordSimple(p);
  }
}

// Every option word expands the list and is undone; what the display
// inserted never moves a verse mark's index position.
void ExpandEveryWay(CParaList& list, ITitle& title, CInterlinearData& lines) {
  ExerciseWords(list);
  for (const auto& [options, undo] : kOptions) {
    // Interlinear values need lines the display made.
    const std::uint16_t flags = lines.GetFlags();
    if ((options & 0x4000) != 0) lines.SetFlags(CInterlinearData::kMadeByDisplay);
    HvrUtil::TitleRunReferences references(&title);
    ExpandRequest request;
    request.title = &title;
    request.options = options;
    request.references = &references;
    list.Expand(request);
    ExerciseWords(list);
    request.options = undo;
    list.Expand(request);
    lines.SetFlags(flags);
  }
}

// A whole list is laid out with and without a height limit, drawn from its
// first and from a middle paragraph, inverted, formatted and hit-tested, its
// points, positions and words sampled from both first paragraphs.
void ExerciseWholeList(CParaList& list, CDC* dc) {
  const CRect clip{0, 0, 64, 64};
  list.CalcRunWidths(dc);
  list.Layout(dc, 24, 30);
  list.Layout(dc, 0, 0);
  list.Layout(dc, 320, 0);
  CPara* middle = list.GetCount() > 0 ? list.GetAt(list.GetCount() / 2) : nullptr;
  list.Draw(dc, 2, 3, nullptr, 0, 0, &clip);
  list.Draw(dc, 2, 3, middle, 5, 1, &clip);
  const std::int64_t length = list.m_nLength;
  const std::int64_t step = std::max<std::int64_t>(1, length / 12);
  for (const bool index : {false, true}) {
    list.Invert(dc, static_cast<std::int32_t>(length), 1, &clip, index);
  }
  for (CPara* first : {static_cast<CPara*>(nullptr), middle}) {
    for (std::int64_t wide = -2; wide <= length + 2; wide += step) {
      const auto p = static_cast<std::int32_t>(wide);
      std::int32_t height = 0;
      const CPoint point = list.PointFromPosition(dc, first, p, &height, (p & 1) != 0);
      list.PointFromPositionSkipEmpty(dc, first, p, &height, true);
      bool atEnd = false;
      list.PositionFromPoint(dc, first, point.x, point.y, &atEnd);
      CRun* run = nullptr;
      list.PositionFromPointInText(dc, first, point.x, point.y, &run);
      list.HotSpotFromPoint(dc, first, point.x + 1, point.y);
      list.FindMarginReferences(first, point, nullptr, 0);
      std::int32_t start = 0;
      list.GetParaAt(p, &start);
    }
  }
  for (std::int64_t wide = -2; wide <= length + 2; wide += step) {
    const auto p = static_cast<std::int32_t>(wide);
    list.NonIndexToIndex(p);
    list.IndexToNonIndex(p, (p & 1) != 0);
    std::int32_t start = 0;
    std::int32_t end = 0;
    list.GetWordAt(p, start, end, false);
    list.GetNextWord(p, start, end, nullptr);
    list.GetStartOfNextWord(p);
    list.GetStartOfPrevWord(p);
    list.MoveForwardWords(p, 3);
    list.MoveBackWords(p, 3);
  }
  for (CPara* para : list.GetParas()) {
    list.GetParaStart(para, 0, true);
    list.GetParaTop(para);
  }
  if (list.GetCount() > 0) list.FindRun(list.GetAt(0)->GetRunCount() > 0 ? list.GetAt(0)->GetRun(0) : nullptr);
  list.FindAnchor("a");
  const refs::CExtRef reference;
  list.FindReference(&reference, true);
  CFormatChange bold;
  bold.setFlags = CFormat::kBold;
  list.ApplyFormat(dc, static_cast<std::int32_t>(length / 2), 0, bold);
  list.RecalcLengths();
}

// The same bytes read as a table cell's paragraph list, laid out, drawn and
// hit-tested.
void ExerciseCellList(const std::uint8_t* data, std::size_t size, CFormatList* formats, CParaStyleTable* styles,
                      ITitle& title, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  std::unique_ptr<CMiniParaList> cell;
  try {
    cell = std::make_unique<CMiniParaList>(file, styles, formats, &title, nullptr, 0);
  } catch (const io::Exception&) {
    return;
  }
  const CRect clip{0, 0, 64, 64};
  cell->CalcRunWidths(dc);
  cell->Layout(dc, 200);
  cell->Draw(dc, 1, 2, 3, &clip);
  const std::int64_t length = cell->m_nLength;
  const std::int64_t step = std::max<std::int64_t>(1, length / 12);
  cell->Invert(dc, static_cast<std::int32_t>(length), 0, &clip, true);
  for (std::int64_t wide = -2; wide <= length + 2; wide += step) {
    const auto p = static_cast<std::int32_t>(wide);
    std::int32_t height = 0;
    const CPoint point = cell->PointFromPosition(dc, p, &height, true);
    bool inside = false;
    cell->PositionFromPoint(dc, point.x, point.y, &inside);
    cell->HotSpotFromPoint(dc, point.x, point.y);
    cell->LineEnd(p, nullptr);
    std::int32_t start = 0;
    std::int32_t end = 0;
    cell->GetWordAt(p, start, end, false);
    cell->GetStartOfNextWord(p, start);
    cell->GetStartOfPrevWord(p, start);
    cell->ParseWordBreakSimple(p, start, end);
    cell->GetStartOfNextWordSimple(p);
    cell->GetStartOfPrevWordSimple(p);
    cell->NonIndexToIndex(cell->IndexToNonIndex(p, false));
  }
  HvrUtil::CFromStartToEndFunctor walk;
  cell->WalkRange(0, static_cast<std::int32_t>(length), walk, 0);
  cell->RecalcLengths();
  // Written whole and in part in every form, then edited.
  const std::int32_t recounted = cell->m_nLength;
  for (const std::uint32_t form : kForms) {
    layout_testing::RecordingSink sink(form | 0x00000100 | 0x00000200, &title);
    cell->Copy(0, recounted, sink);
    cell->Copy(layout_article::Clamp32(std::int64_t{recounted} - 1), recounted / 3, sink);
  }
  cell->FormatRange(recounted, 1, 3);
  cell->RangeOperation(dc, 0, recounted, 1, 2);
  for (const std::int32_t p : {-1, 0, recounted / 2, recounted, recounted + 1}) {
    cell->QueryEditAt(p);
    cell->EditAtPositionA(1, p);
  }
  std::int32_t repaint = 0;
  std::vector<std::unique_ptr<CRun>> kept;
  cell->DeleteRange(dc, recounted / 3, recounted - 1, repaint, true, &kept);
  cell->DeleteRange(dc, 0, cell->m_nLength / 2, repaint, false, nullptr);
  layout_testing::RecordingSink after(CD_HTML_UNICODE, &title);
  cell->Copy(0, cell->m_nLength, after);
}

// The same bytes read as a table record: laid out at two widths, drawn,
// inverted, hit-tested, stepped through, copied whole and in part in every
// output form, formatted, expanded and recounted.
void ExerciseTable(const std::uint8_t* data, std::size_t size, CFormatList* formats, CParaStyleTable* styles,
                   ITitle& title, CDC* dc) {
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  std::unique_ptr<CTablePara> table;
  try {
    table = std::make_unique<CTablePara>(file, styles, formats, &title, nullptr, 0);
  } catch (const io::Exception&) {
    return;
  }
  table->SetZoom(static_cast<std::int32_t>(50 + size % 200));
  table->CalcRunWidths(dc);
  const CRect clip{0, 0, 64, 64};
  for (const std::int32_t width : {std::int32_t{24}, std::int32_t{640}}) {
    table->PrepareLayout(dc, width);
    table->Layout(dc, width);
    table->Draw(dc, 3, 5, 0, nullptr);
    table->Draw(dc, 0, 40, 20, &clip);
  }
  const std::int64_t length = table->m_nLength;
  const std::int64_t step = std::max<std::int64_t>(1, length / 12);
  for (const bool index : {false, true}) table->Invert(dc, static_cast<std::int32_t>(length), 1, &clip, index);
  for (std::int64_t wide = -2; wide <= length + 2; wide += step) {
    const auto p = static_cast<std::int32_t>(wide);
    std::int32_t height = 0;
    const CPoint point = table->PointFromPosition(dc, p, &height, (p & 1) != 0);
    bool inside = false;
    table->PositionFromPoint(dc, point.x, point.y, &inside);
    CRun* run = nullptr;
    table->PositionFromPointInText(dc, point.x, point.y, &run);
    table->HotSpotFromPoint(dc, point.x, point.y);
    table->FindMarginReferences(point, nullptr, 0);
    table->LineEnd(p, nullptr);
    table->LineStart(p, nullptr);
    std::int32_t start = 0;
    std::int32_t end = 0;
    table->GetWordAt(p, start, end, false);
    table->FindWordAt(p, start, end);
    CLString text;
    table->GetNextWord(p, start, end, &text);
    table->GetPrevWord(p, start, end);
    table->GetStartOfNextWord(p, start);
    table->GetStartOfPrevWord(p, start);
    table->NonIndexToIndex(table->IndexToNonIndex(p, (p & 1) != 0));
    std::string mark;
    table->FindMarkForward(p, "bible", mark);
    table->FindMarkBackward(p, "bible", mark);
    table->ScanToPosition(p);
    table->QueryEditAt(p);
    table->EditAtPositionB(2, p);
  }
  HvrUtil::CFromStartToEndFunctor walk;
  table->WalkRange(0, static_cast<std::int32_t>(length), walk, 0);
  std::vector<CRun*> runs;
  std::vector<std::int32_t> starts;
  table->GetRun(0, runs, starts, 0, (size & 2) != 0);
  table->GetLastTextPara();
  constexpr std::uint32_t kExtras = 0x00000100 | 0x00000200 | 0x00000400 | CD_INTERLINEAR_TABLE;
  for (const std::uint32_t form : kForms) {
    for (const std::uint32_t extra : {0u, kExtras}) {
      layout_testing::RecordingSink sink(form | extra, &title);
      table->Copy(0, static_cast<std::int32_t>(length), sink);
      layout_testing::RecordingSink part(form | extra, &title);
      table->Copy(static_cast<std::int32_t>(length - 2), static_cast<std::int32_t>(length / 3), part);
    }
  }
  CFormatChange bold;
  bold.setFlags = CFormat::kBold;
  table->ApplyFormat(dc, 1, static_cast<std::int32_t>(length - 1), bold);
  ExpandRequest request;
  request.title = &title;
  request.options = 0x0101;
  table->Expand(request);
  request.options = 0x0008;
  table->Expand(request);
  table->RecalcLengths();
  CTablePara copy(formats);
  copy.CopyTableAttributes(*table);
  table->FormatRange(static_cast<std::int32_t>(length), 1, 3);
  table->RangeOperation(dc, 0, static_cast<std::int32_t>(length), 1, 2);
  std::int32_t repaint = 0;
  std::vector<std::unique_ptr<CRun>> kept;
  table->DeleteRange(dc, static_cast<std::int32_t>(length / 3), static_cast<std::int32_t>(length - 1), repaint, true,
                     &kept);
  table->DeleteRange(dc, table->m_nLength / 2, 1, repaint, false, nullptr);
  layout_testing::RecordingSink after(CD_HTML_UNICODE, &title);
  table->Copy(0, table->m_nLength, after);
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(article_record)(const std::uint8_t* data, std::size_t size) {
  static RunBackend backend;
  if (size > 0xFFFFFFFF) return 0;
  input::MemFile<util::op::Noop> file(data, static_cast<io::offset_t>(size));
  layout_testing::FakeTitle title;
  indexes::CBkIndex book(&file);
  title.book = &book;
  title.fieldBits = {{"bible", 0x1}, {"words-of-christ", 0x2}};
  static CFormatList* formats = [] {
    auto* list = new CFormatList(96);
    list->Add(std::make_unique<CFormat>());
    list->Add(std::make_unique<CFormat>());
    return list;
  }();
  title.formatList = formats;
  title.defaultFormat = formats->GetFormat(0);
  title.markers = "{}<>";
  CInterlinearData& lines = *title.GetInterlinearData(true);
  for (int i = 0; i < 4; ++i) lines.AddLine().language = 1033;
  lines.GetLine(2)->options = CInterlinearData::kRightToLeftLine | CInterlinearData::kLeftToRightLine;
  lines.SetOrderEntry(3, 1003);
  lines.SetMarker('|');
  lines.SetVersion(static_cast<std::uint16_t>(size % 3));
  lines.SetTransliterationLanguage(1033);
  lines.SetScriptIndex(1);
  static CParaStyleTable* styles = [] {
    auto* table = new CParaStyleTable();
    table->Add(std::make_unique<CParaStyle>());
    auto right = std::make_unique<CParaStyle>();
    right->SetNumber(1);
    right->m_wStyleFlags = 0x0006;
    table->Add(std::move(right));
    auto dropCap = std::make_unique<CParaStyle>();
    dropCap->SetNumber(2);
    dropCap->m_wDropCapLines = 3;
    dropCap->m_wDropCapChars = 2;
    table->Add(std::move(dropCap));
    return table;
  }();
  title.textOptions = (size & 1) != 0 ? 7 | CPara::kKeepMergedRunsApart : 7;

  ExerciseCellList(data, size, formats, styles, title, backend.dc);
  backend.view.clearCalls();
  ExerciseTable(data, size, formats, styles, title, backend.dc);
  backend.view.clearCalls();

  CArticle article;
  article.SetTitle(&title);
  article.SetArticleNumber(static_cast<std::int32_t>(size % 5));
  try {
    article.Load(file, formats, styles, &title, nullptr, static_cast<std::uint16_t>(size & 0x0F));
  } catch (const io::Exception&) {
    return 0;
  }
  int runs = 0;
  for (CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()}) {
    if (list == nullptr) continue;
    ExpandEveryWay(*list, title, lines);
    CopyEveryForm(*list, title);
    ExerciseList(*list, backend.dc);
    for (CPara* para : list->GetParas()) {
      LayOutTwice(*para, backend.dc);
      backend.view.clearCalls();
    }
    ExerciseWholeList(*list, backend.dc);
    backend.view.clearCalls();
    for (CPara* para : list->GetParas()) {
      for (const auto& run : para->GetRuns()) {
        if (++runs > kMostRuns) break;
        ExerciseArticleRun(*run, title, backend.dc);
        backend.view.clearCalls();
      }
    }
  }
  article.Reset();
  return 0;
}
