/*
 * Loads a text paragraph from its binary record and keeps its runs in order while they are
 * measured and formatted. CreatePara reads the kind and builds the paragraph; its constructor
 * takes each run through takeRun, which may split off a line break or join the run to the one
 * before it. CalcRunWidths then measures the runs against a device context. ApplyFormat cuts runs
 * at the edges of a range, changes the covered pieces and, unless the change is display-only, has
 * the lines rebuilt. Runs do not hold their positions here: a start is found by adding up the
 * position counts from the front of the list.
 */
#include "layout/article/para.h"

#include <string>
#include <utility>

#include "core/icu/word_break_iterator.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "files/input/read_values.h"
#include "layout/article/html_table_para.h"
#include "layout/article/table_para.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/format/markup_format.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/char_run.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/article/run_factory.h"
#include "layout/style/para_style.h"
#include "layout/style/para_style_table.h"
#include "layout/base/title_interface.h"
#include "layout/winsys/dc.h"
#include "text/langtable/language.h"

namespace {

bool IsKind(const CRun& run, MFCObjectType kind) { return run.GetObjectType() == kind; }

// The break flag on a run that is not hidden by its flags.
bool HasBreakFlag(const CRun& run) {
  // Both bits are tested at once: the break bit must be set and the hidden bit clear, so a hidden
  // run with a break gives false.
  return (run.GetFlags() & (CRun::kLineBreak | CRun::kHidden)) == CRun::kLineBreak;
}

// The empty text run that carries a run's line break in front of it.
std::unique_ptr<CRun> MakeBreakRun(const CRun& run) {
  CFormat* format = nullptr;
  int language = 1033;
  // A run of another kind has no text format to hand on, so its break run keeps the null format
  // and language 1033 set above.
  if (IsKind(run, MFCObjectType::CharRun)) {
    const auto& text = static_cast<const CCharRun&>(run);
    format = text.GetFormat();
    if (const CLanguage* found = text.GetText().GetLanguage()) language = found->GetId();
  }
  return std::make_unique<CCharRun>(language, u"", 0, format, run.GetFlags(), run.GetState(), run.GetFields());
}

}  // namespace

// The same object serves each caller, so a change made through the reference shows in every
// paragraph that fell back to this style.
CParaStyle& GetDefaultParaStyle() {
  static CParaStyle* const style = new CParaStyle();  // lives for the process
  return *style;
}

CPara::CPara(CFormatList* formats) : m_pStyle(&GetDefaultParaStyle()), m_pFormats(formats) {}

// Expects the kind to have been read already. The fields have no tags, so each read depends on the
// ones before it: moving or dropping one shifts the rest of the record, runs included.
CPara::CPara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
             std::uint16_t state)
    : m_pFormats(formats) {
  input::ReadValue<std::uint16_t>(file);  // reserved
  const auto count = input::ReadValue<std::uint16_t>(file);
  const auto styleNumber = input::ReadValue<std::int16_t>(file);
  const auto flags = input::ReadValue<std::uint16_t>(file);
  m_pStyle = styles != nullptr ? styles->FindStyle(styleNumber) : nullptr;
  // A missing table and an unknown style number both end here, which lets the next line and
  // changeTextFormat use m_pStyle without a null check.
  if (m_pStyle == nullptr) m_pStyle = &GetDefaultParaStyle();
  // Must come before the first CreateRun, since the float and the runs of the text are all built
  // with this state.
  if (m_pStyle->IsRightToLeft()) state |= CRun::kRightToLeftParagraph;

  // At most one float is read. With both flags set the record still gives one run and one pair of
  // sizes, and they go to the left side.
  if ((flags & (kLeftFloat | kRightFloat)) != 0) {
    std::unique_ptr<CRun> run = CreateRun(file, formats, title, window, state);
    // Read even when CreateRun gave null, so that the fields after the float stay aligned.
    const auto width = input::ReadValue<std::int16_t>(file);
    const auto extent = input::ReadValue<std::int16_t>(file);
    if (run != nullptr && IsKind(*run, MFCObjectType::EmbRun)) m_bHasEmbedded = 1;
    if ((flags & kLeftFloat) != 0) {
      m_pLeftFloat = std::move(run);
      m_leftFloat[0] = width;
      m_leftFloat[1] = extent;
    } else {
      m_pRightFloat = std::move(run);
      m_rightFloat[0] = width;
      m_rightFloat[1] = extent;
    }
  }
  m_nTextTop = input::ReadValue<std::int16_t>(file);
  // Both lengths start from the stored number, and takeRun does not add to them. Runs put in later
  // through AddRun with `count` do: a stored 12 plus a run of 1 position gives 13.
  m_nLength = m_nIndexLength = input::ReadValue<std::uint16_t>(file);
  m_bHasLinks = static_cast<std::uint8_t>(input::ReadValue<std::uint16_t>(file) & 0xFF);

  readRuns(file, count, title, window, state);

  if (title != nullptr) {
    const std::uint32_t options = title->GetOptions();
    m_bHangQuotes = (options & kNoHangingQuotes) == 0 ? 1 : 0;
    m_bHangScripts = (options & kNoHangingScripts) == 0 ? 1 : 0;
  }
}

CPara::~CPara() = default;

void CPara::ResetBreakInfo() { m_pBreakInfo.reset(); }

void CPara::readRuns(input::File& file, std::uint16_t count, ITitle* title, CFEdit* window, std::uint16_t state) {
  // The count comes from the file, so the space taken up front is capped at 64 runs; a larger list
  // grows as its runs are really read.
  m_runs.reserve(count < 64 ? count : 64);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<CRun> run = CreateRun(file, m_pFormats, title, window, state);
    // A null run is left out, so the list can end up shorter than the count.
    if (run != nullptr) takeRun(std::move(run), title);
  }
}

void CPara::takeRun(std::unique_ptr<CRun> run, ITitle* title) {
  if (IsKind(*run, MFCObjectType::InterlinearRun)) m_bHasInterlinear = 1;
  if (IsKind(*run, MFCObjectType::EmbRun)) m_bHasEmbedded = 1;

  // The line break goes to a run of its own, so the content can start a line.
  if (HasBreakFlag(*run) && run->GetPositionCount() > 1) {
    // The copy is made first because it takes over the flags, and the next line clears the break
    // on the original. A run of 5 positions becomes an empty run with the break, then the 5
    // positions without it. A run of 1 position keeps its own break.
    std::unique_ptr<CRun> breakRun = MakeBreakRun(*run);
    run->SetLineBreak(false);
    m_runs.push_back(std::move(breakRun));
  }

  // The first run of a paragraph has nothing to join, so its merge flag has no effect and it is
  // appended as it is.
  if ((run->GetFlags() & CRun::kMergeWithPrevious) != 0 && !m_runs.empty()) {
    CRun& previous = *m_runs.back();
    const bool keepApart = title != nullptr && (title->GetTextOptions() & kKeepMergedRunsApart) != 0;
    if (!keepApart) {
      // When Absorb succeeds the previous run stands for both, and this one is destroyed on
      // return. When it refuses, the run is appended below as a separate one.
      if (IsKind(previous, MFCObjectType::CharRun) && IsKind(*run, MFCObjectType::CharRun) &&
          static_cast<CCharRun&>(previous).Absorb(*run, true)) {
        return;
      }
    } else {
      // Runs kept apart are marked as a group instead. For A, B, C with the merge flag on B and C:
      // B makes A the first and itself the last; C then takes the last mark from B, which stays
      // merged as a middle member.
      std::uint16_t state = previous.GetState();
      if ((state & CRun::kMerged) == 0) state |= CRun::kGroupFirst | CRun::kMerged;
      previous.SetState(static_cast<std::uint16_t>(state & ~CRun::kGroupLast));
      run->SetState(run->GetState() | CRun::kGroupLast | CRun::kMerged);
    }
  }
  m_runs.push_back(std::move(run));
}

// Inserts behind the run at index `after` and returns the new index; a negative `after` means the
// front. With 3 runs, 2 appends at index 3. `after` must be below the run count. Without `count`
// both lengths stay as they are and are the caller's to keep right.
std::size_t CPara::AddRun(std::ptrdiff_t after, std::unique_ptr<CRun> run, bool count) {
  const std::size_t place = after < 0 ? 0 : static_cast<std::size_t>(after) + 1;
  if (count) {
    const std::int32_t positions = run->GetPositionCount();
    m_nLength += positions;
    // A run that is not indexed adds to the raw length alone, which is how the two lengths come to
    // differ.
    if (!run->IsNotIndexed()) m_nIndexLength += positions;
  }
  m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(place), std::move(run));
  ResetBreakInfo();
  return place;
}

// Copies lengths and layout numbers but no runs or lines, so the lengths fit the content once the
// caller has put in runs of the same total, with AddRun's `count` off.
void CPara::CopyAttributes(const CPara& other) {
  m_pStyle = other.m_pStyle;
  m_pFormats = other.m_pFormats;
  m_leftFloat[0] = other.m_leftFloat[0];
  m_leftFloat[1] = other.m_leftFloat[1];
  m_rightFloat[0] = other.m_rightFloat[0];
  m_rightFloat[1] = other.m_rightFloat[1];
  m_nTextTop = other.m_nTextTop;
  m_nDrawX = other.m_nDrawX;
  m_nDrawY = other.m_nDrawY;
  m_nDrawSkip = other.m_nDrawSkip;
  m_nLayoutWidth = other.m_nLayoutWidth;
  m_nLayoutHeight = other.m_nLayoutHeight;
  m_nLength = other.m_nLength;
  m_nIndexLength = other.m_nIndexLength;
  m_nMinWidth = other.m_nMinWidth;
  m_bHasLinks = other.m_bHasLinks;
  m_bHasEmbedded = other.m_bHasEmbedded;
  m_bSkipFloatPass = other.m_bSkipFloatPass;
  m_bHasInterlinear = other.m_bHasInterlinear;
  // The float runs have a single owner and cannot be shared, so this paragraph's own are dropped
  // although the float sizes were copied.
  m_pLeftFloat.reset();
  m_pRightFloat.reset();
}

void CPara::CalcRunWidths(CDC* dc) {
  m_nMeasuredMin = -1;
  m_nDpiY = GetDeviceCaps(dc, 1);
  m_nDpiX = GetDeviceCaps(dc, 0);
  // Found anew from the runs below, replacing the mark read from the record.
  m_bHasLinks = 0;
  if (m_pFormats != nullptr) {
    // Has to precede the loop, so that the runs are not measured with metrics kept from an earlier
    // device context.
    for (int i = 0; i < m_pFormats->GetCount(); ++i) m_pFormats->GetAt(i)->ResetMetrics();
  }
  CInterlinearRun::LineHeights merged;
  std::vector<CInterlinearRun*> stacks;
  for (const auto& run : m_runs) {
    if (IsKind(*run, MFCObjectType::Run)) continue;  // dynamic inserts measure themselves
    run->Measure(dc);
    const bool stack = IsKind(*run, MFCObjectType::InterlinearRun);
    if ((run->GetFlags() & (CRun::kLink | CRun::kOwnHotSpots)) != 0 || stack) m_bHasLinks = 1;
    if (stack) {
      auto* interlinear = static_cast<CInterlinearRun*>(run.get());
      CInterlinearRun::LineHeights own;
      interlinear->GetLineHeights(own);
      CInterlinearRun::MergeLineHeights(merged, own);
      stacks.push_back(interlinear);
    }
  }
  // Stacks side by side share their line heights so that their lines align.
  if (stacks.size() >= 2) {
    // Done after the loop because the merged heights are complete only when the last stack has
    // been seen. A single stack keeps its own.
    for (CInterlinearRun* stack : stacks) stack->SetLineHeights(merged);
  }
}

// Compares addresses, not content, and returns the raw start position, or -1 for a run this
// paragraph does not hold. Runs of 3, 0 and 4 positions start at 0, 3 and 3.
std::int32_t CPara::FindRun(const CRun* run) const {
  std::int32_t position = 0;
  for (const auto& own : m_runs) {
    if (own.get() == run) return position;
    position += own->GetPositionCount();
  }
  return -1;
}

// Walks the runs with [s, e) as the raw positions of the current one, and changes those that
// [start, end) covers or touches. The list can grow during the walk, so its size is read again on
// each turn.
void CPara::ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) {
  ResetBreakInfo();
  const bool linkChange = (change.linkFlags & CFormatChange::kLinkChange) != 0;
  const bool displayOnly = change.IsDisplayOnly();
  const std::string linkText = UnicodeRangeToUTF8(change.linkText);

  std::int32_t s = 0;
  for (std::size_t i = 0; i < m_runs.size(); ++i) {
    CRun* run = m_runs[i].get();
    const std::int32_t count = run->GetPositionCount();
    const std::int32_t e = s + count;
    // An empty run sitting exactly at `end` is not inside. For [3, 8), an empty run at 3 belongs
    // to the range and one at 8 does not.
    const bool inside = s >= start && (e < end || (e == end && count > 0));
    // For [3, 8), a run over 0 to 5 is cut by the start and one over 6 to 10 by the end. A run can
    // be both inside and cut; `inside` then prevents the split.
    const bool cut = (s <= start && start < e) || (s < end && end < e);
    const bool endRun = linkChange && IsKind(*run, MFCObjectType::EndOfParagraphRun) && e == end;
    if (!(inside || cut || endRun)) {
      s = e;
      // A link change goes on past a run that stops at `end`, so that it still reaches an end run
      // without positions there; other changes stop at once.
      if (linkChange ? e > end : e >= end) break;
      continue;
    }
    const bool stack = IsKind(*run, MFCObjectType::InterlinearRun);
    const bool merged = (run->GetState() & CRun::kMerged) != 0;
    const bool noPositions = count == 0 && start <= s && s < end;

    // The covered part: the run, or the piece of it that the range holds.
    std::size_t covered = i;
    std::size_t last = i;
    // Stacks and merged runs are not split, so a range that touches part of one changes the whole
    // run.
    if (!noPositions && !inside && !stack && !merged) splitCoveredPart(dc, s, e, start, end, covered, last);
    if (!noPositions && (change.markupFlags & CFormatChange::kInsertLinkRun) != 0) {
      insertLinkRun(change, linkText, covered);
      // The link run now sits at `covered`, so both indices move up by one to stay on the pieces
      // they named.
      ++covered;
      ++last;
    }
    applyFormatToPart(dc, *m_runs[covered], change, linkText, inside, noPositions, stack || merged);

    // Past the covered part: the piece after `end`, when the run was cut there.
    i = last;
    // `e` was taken before the cuts and still holds, since the pieces together cover the same
    // positions as the run did.
    s = e;
    if (linkChange ? e > end : e >= end) break;
  }

  if (!displayOnly) relayout(dc);
}

// On entry `covered` and `last` are the index of the run over [s, e). On return `covered` is the
// piece to format and `last` the final piece. A run at index 0 over 0 to 10 with the range [3, 8)
// becomes 0 to 3, 3 to 8 and 8 to 10, giving 1 and 2. Where SplitAt returns null, the piece stays
// whole.
void CPara::splitCoveredPart(CDC* dc, std::int32_t s, std::int32_t e, std::int32_t start, std::int32_t end,
                             std::size_t& covered, std::size_t& last) {
  const std::size_t i = covered;
  CRun* run = m_runs[i].get();
  std::int32_t coveredStart = s;
  if (start > s && start < e) {
    if (std::unique_ptr<CRun> tail = run->SplitAt(dc, start - s)) {
      m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
      covered = last = i + 1;
      coveredStart = start;
    }
  }
  CRun* part = m_runs[covered].get();
  // Offsets count from the covered piece, not the original run: in that example the second cut is
  // at 8 - 3 = 5. An `end` on the piece's own edge makes no cut, so no empty piece arises.
  if (end > coveredStart && end < coveredStart + part->GetPositionCount()) {
    if (std::unique_ptr<CRun> rest = part->SplitAt(dc, end - coveredStart)) {
      m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(covered + 1), std::move(rest));
      last = covered + 1;
    }
  }
}

void CPara::insertLinkRun(const CFormatChange& change, const std::string& linkText, std::size_t at) {
  auto link = std::make_unique<CRun>();
  // kKeepWithNext also makes applyFormatToPart pass over this run when it merges markup or adds
  // link text, so a later change does not alter what is set here.
  link->SetState(CRun::kKeepWithNext | CRun::kLinkRun);
  if (change.CarriesMarkup()) {
    link->SetMarkupIndex(GetMarkupFormatList().Add(change.markup));
    for (const MarkupAnnotation& annotation : change.markup.annotations) {
      if (annotation.values[1] == 6) m_bDirtyA = 1;
      if (annotation.values[1] == 7) m_bDirtyB = 1;
    }
    if (m_bDirtyA != 0 || m_bDirtyB != 0) VESTAMAR_PORT_NOTICE();
  }
  if (!linkText.empty()) link->AddLinkSpan(linkText.c_str(), -1, -1);
  m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(at), std::move(link));
}

void CPara::applyFormatToPart(CDC* dc, CRun& part, const CFormatChange& change, const std::string& linkText,
                              bool wholeInside, bool noPositions, bool stackOrMerged) {
  bool skipRest = false;
  if (!noPositions && change.linkData[0].present) skipRest = applyLinkData(part, change);
  // An empty stack or merged run takes no part in the change, though it lies in the range.
  if (noPositions && stackOrMerged) skipRest = true;
  if (skipRest) return;

  if (change.CarriesMarkup() && (part.GetState() & CRun::kKeepWithNext) == 0) {
    part.SetMarkupIndex(GetMarkupFormatList().Merge(part.GetMarkupIndex(), change.markup));
    if ((change.markupFlags & CFormatChange::kMarkupMayDirty) != 0) {
      for (const MarkupBorder& border : change.markup.borders) {
        if ((border.sides & 0x40) != 0) m_bDirtyA = 1;
        if ((border.sides & 0x80) != 0) m_bDirtyB = 1;
      }
    }
  }

  const bool text = IsKind(part, MFCObjectType::CharRun);
  if (IsKind(part, MFCObjectType::InterlinearRun)) {
    static_cast<CInterlinearRun&>(part).ApplyFormatChange(dc, change);
  } else if (text) {
    changeTextFormat(dc, static_cast<CCharRun&>(part), change, wholeInside || !change.IsDisplayOnly());
  } else if (part.GetPositionCount() == 0 && (part.GetState() & CRun::kLinkRun) == 0) {
    return;
  }

  if ((change.linkFlags & CFormatChange::kGivesLinkText) != 0 && (part.GetState() & CRun::kKeepWithNext) == 0 &&
      !linkText.empty()) {
    part.AddLinkSpan(linkText.c_str(), -1, -1);
  }
  // Comes after changeTextFormat, so the mapping starts from the changed format. Either of the two
  // flags turns it off, and a null result keeps the format.
  if (text && change.displayStyleMapping && (change.setFlags & CFormatChange::kNoDisplayStyleMapping) == 0 &&
      (change.linkFlags & CFormatChange::kLinkNoDisplayStyleMapping) == 0) {
    auto& textRun = static_cast<CCharRun&>(part);
    CFormat* format = textRun.GetFormat() != nullptr ? textRun.GetFormat() : &GetDefaultFormat();
    if (CFormat* mapped = change.displayStyleMapping(format)) textRun.SetFormat(mapped);
  }
}

bool CPara::applyLinkData(CRun& part, const CFormatChange& change) {
  part.SetStateHidden(true);
  if (IsKind(part, MFCObjectType::CharRun) && m_pFormats != nullptr) {
    auto& text = static_cast<CCharRun&>(part);
    m_pFormats->ApplyChange(text.GetFormat() ? *text.GetFormat() : GetDefaultFormat(), change);
  }
  bool logged = false;
  for (const CFormatChange::LinkDatum& datum : change.linkData) {
    if (datum.present && !datum.text.empty()) {
      VESTAMAR_PORT_NOTICE();
      logged = true;
    }
  }
  return change.linkData[0].text.empty() && !logged;
}

void CPara::changeTextFormat(CDC* dc, CCharRun& textRun, const CFormatChange& change, bool measure) {
  CFormat* format = textRun.GetFormat() != nullptr ? textRun.GetFormat() : &GetDefaultFormat();
  CFormat* changed = m_pFormats != nullptr ? m_pFormats->ApplyChange(*format, change) : format;
  // The same pointer back means nothing changed, so the run needs no measuring. Without a format
  // list this is the outcome each time, and the language is left alone too.
  if (changed == nullptr || changed == format) return;
  textRun.SetFormat(changed);
  if (change.SetsLanguage()) {
    VESTAMAR_PORT_NOTICE();
    if (change.language != 0) {
      textRun.SetTextLanguage(change.language);
      const CLanguage* language = CLanguage::FindLanguage(change.language);
      const std::uint16_t styleDirection = m_pStyle->m_wStyleFlags & CParaStyle::kDirectionMask;
      // The flag records a difference from the paragraph style, not the direction itself: a
      // language that runs the same way as the style clears it, even in a right-to-left paragraph.
      // An unknown language clears it as well.
      const bool differs = language != nullptr && language->GetDirection() != styleDirection;
      textRun.SetFlags(static_cast<std::uint16_t>(differs ? textRun.GetFlags() | CRun::kRightToLeft
                                                          : textRun.GetFlags() & ~CRun::kRightToLeft));
    }
  }
  if (measure) textRun.Measure(dc);
}

void CPara::relayout(CDC* dc) {
  // Without a context to measure with, or before a first layout, a width of
  // 0 makes the next layout build the lines anew.
  if (dc == nullptr || m_nLayoutWidth <= 0) {
    m_nLayoutWidth = 0;
    return;
  }
  // The lines must follow the runs at once: the window paints from them
  // without laying out again.
  MergeRuns(dc, m_nLayoutWidth);
  m_lines.RemoveAll();
  BuildLines(dc);
}

std::int32_t CPara::FindMarginReferences(CPoint /*point*/, void* /*collector*/, std::int32_t /*options*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

std::int32_t CPara::ScanToPosition(std::int32_t /*position*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

std::int32_t CPara::FindAnchor(const char* /*name*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

std::int32_t CPara::FindValueBackward(std::int32_t /*value*/, std::int32_t /*position*/, bool /*flag*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

std::int32_t CPara::FindValueForward(std::int32_t /*value*/, std::int32_t /*position*/, bool /*flag*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

std::int32_t CPara::FindReference(const refs::CExtRef* /*reference*/, bool /*flag*/, bool /*firstPass*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

std::int32_t CPara::FindValue(std::int32_t /*value*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

std::int32_t CPara::ScanToPositionB(std::int32_t /*position*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

std::int32_t CPara::TestRange(std::int32_t /*first*/, std::int32_t /*second*/, std::uint8_t* /*out*/) {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

void CPara::SetAtPosition(std::int32_t /*position*/, std::int32_t /*value*/) { VESTAMAR_PORT_NOTICE(); }

void CPara::VisitAll(std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t /*offset*/) { VESTAMAR_PORT_NOTICE(); }

std::int32_t CPara::QueryValue() {
  VESTAMAR_PORT_NOTICE();
  return 0;
}

void CPara::NotifyAll(std::int32_t /*a*/, std::int32_t /*b*/) { VESTAMAR_PORT_NOTICE(); }

std::int32_t CPara::InsertAtIndex(CDC* /*dc*/, std::int32_t /*index*/, std::int32_t /*value*/) {
  VESTAMAR_PORT_NOTICE();
  return -1;
}

// The caller owns the result. An unknown kind gives null with just the two bytes of the kind
// consumed, so the file is then not at the next record.
std::unique_ptr<CPara> CreatePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                                  CFEdit* window, std::uint16_t state) {
  const auto kind = input::ReadValue<std::uint16_t>(file);
  switch (kind) {
    case CPara::kTextKind: {
      auto para = std::make_unique<CPara>(file, styles, formats, title, window, state);
      // The stored length does not count the end run, hence `true`. The cast comes before the
      // subtraction so that a paragraph without runs gives -1, which AddRun takes as the front.
      para->AddRun(static_cast<std::ptrdiff_t>(para->GetRunCount()) - 1, std::make_unique<CEndOfParagraphRun>(),
                   true);
      return para;
    }
    case CPara::kTableKind:
      return std::make_unique<CTablePara>(file, styles, formats, title, window, state);
    case CPara::kHtmlTableKind:
      return std::make_unique<CHtmlTablePara>(file, styles, formats, title, window, state);
    default:
      return nullptr;
  }
}
