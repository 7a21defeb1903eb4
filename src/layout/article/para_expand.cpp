// Display options of a Bible text: verse text only with verse labels, one
// verse per line, Strong's numbers and tense-voice-mood codes inline or as
// interlinear stacks, and the undo of each. Everything added is marked
// (inserted runs take no index positions), so the resource's numbering holds
// and a later request can take it out again.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/unknown.h"
#include "layout/article/expand_request.h"
#include "layout/article/para.h"
#include "layout/base/run_references.h"
#include "layout/base/title_interface.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/references/data_type_reference.h"
#include "layout/runs/char_run.h"
#include "layout/runs/data_type_run.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/tab_run.h"
#include "layout/style/para_style.h"
#include "refs/ref/ext_ref.h"
#include "text/langtable/language_list.h"

namespace {

// Changes how a Bible paragraph is shown by inserting, hiding, removing or wrapping runs and by
// swapping its style, and reverses this on request. CPara::Expand reads the option bits and runs
// the matching steps in a fixed order, then drops the line breaks and the format metrics. Single
// runs go in and out through addMarkedRun and takeRunAt, which keep both lengths in step, and
// state bits tell a later undo which runs to take. The current verse is shared between calls, so
// paragraphs must be expanded in reading order.
constexpr std::int32_t kVerseIndent = 540;  // twips
constexpr std::uint16_t kValueFlags = CRun::kHidable | CRun::kLink;
// kInsertedValue keeps insertInlineValues and wrapInterlinearValues from treating a value as a
// word of the text; kNotIndexed is the bit that kRemoveInline looks for.
constexpr std::uint16_t kValueState = CRun::kInsertedValue | CRun::kNotIndexed;
constexpr std::uint16_t kValueLanguage = 1033;
constexpr char16_t kNoBreakSpace = 0x00A0;

// The verse the last mark or data-type run named, kept from paragraph to
// paragraph and article to article; expansion runs on one thread.
std::optional<refs::CExtRef>& CurrentReference() {
  static std::optional<refs::CExtRef> current;
  return current;
}

bool SameVerse(const std::optional<refs::CExtRef>& a, const std::optional<refs::CExtRef>& b) {
  // Two empty references count as the same verse, an empty and a filled one as different.
  if (a.has_value() != b.has_value()) return false;
  return !a.has_value() || a->GetNumber() == b->GetNumber();
}

enum class ValueKind { kHebrew, kGreek, kTenseVoiceMood, kOther };

ValueKind KindOf(const unicode::ustring& type) {
  const std::u16string_view name = type.view();
  if (name == u"strongs+h") return ValueKind::kHebrew;
  if (name == u"strongs+g") return ValueKind::kGreek;
  if (name == u"tvm") return ValueKind::kTenseVoiceMood;
  return ValueKind::kOther;
}

// The references of the three value types in a run's links.
std::vector<HvrUtil::ParsedReference> ValuesOf(CRun& run, IRunReferences* references) {
  std::vector<HvrUtil::ParsedReference> values;
  if (references == nullptr) return values;
  for (const HvrUtil::ParsedReference& reference :
       references->ReadRunReferences(run, RunReferenceKind::kLinks, u"data-type=strongs+g strongs+h tvm")) {
    // Links of other types and references without text are dropped here, so callers never have to
    // deal with kOther.
    if (KindOf(reference.type) != ValueKind::kOther && reference.HasReferenceText()) values.push_back(reference);
  }
  return values;
}

// What a reader sees of a value: the number alone, without the "@STRONGS"
// or "@TVM" that the numbered field-code form keeps in the reference text.
std::u16string_view ShownValue(const HvrUtil::ParsedReference& value) {
  const std::u16string_view text = value.text.view();
  // "1234@STRONGS" gives "1234"; without an "@" find returns npos and the whole text is kept. The
  // result is a view into the reference, which must outlive it.
  return text.substr(0, text.find(u'@'));
}

CFormatList* FormatsOf(ITitle* title, CFormatList* own) {
  CFormatList* list = title != nullptr ? title->GetFormatList() : nullptr;
  return list != nullptr ? list : own;
}

CFormat* DefaultFormatOf(ITitle* title) {
  CFormat* format = title != nullptr ? title->GetNamedFormat("default") : nullptr;
  return format != nullptr ? format : &GetDefaultFormat();
}

FontDescription FontOf(const CFormat& format) {
  return format.GetFontObject() != nullptr ? format.GetFontObject()->GetFontRecord() : FontDescription{};
}

// A value run: a text run marked as inserted, with a data-type link to the
// reference it shows.
std::unique_ptr<CCharRun> MakeValueRun(const std::u16string& text, const HvrUtil::ParsedReference* reference,
                                       std::int32_t markupIndex) {
  // The run starts without a format, because ValueFormat needs the finished run to pick one; the
  // caller sets it afterwards.
  auto run = std::make_unique<CCharRun>(kValueLanguage, text.data(), static_cast<int>(text.size()), nullptr,
                                        kValueFlags, kValueState, 0);
  if (reference != nullptr) {
    const unicode::ustring typed = reference->GetTypedReference();
    std::string link = "=d ";
    // The link is a narrow string, so each UTF-16 unit outside ASCII becomes a question mark.
    for (char16_t unit : typed.view()) link.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    run->SetLink(link.c_str());
  }
  run->SetMarkupIndex(markupIndex);
  return run;
}

// The named format for a value run: the title's, or one made for the run
// (through the title's display-style mapping) and stored under the name.
CFormat* ValueFormat(ITitle* title, CFormatList* own, const char* name, const CRun& run, std::uint32_t flags) {
  if (title != nullptr) {
    // Once a format is stored under the name, it is returned as it is: flags and run matter just
    // for the first value of that name.
    if (CFormat* named = title->GetNamedFormat(name)) return named;
  }
  CFormat* base = DefaultFormatOf(title);
  CFormat* made = base;
  // With no flags the default format itself goes to the style mapping, as the interlinear values
  // do; with flags a variant with the same font is found or added.
  if (flags != 0) {
    if (CFormatList* list = FormatsOf(title, own)) {
      made = list->FindOrAdd(FontOf(*base), flags, CFormat::kNoColor, kValueLanguage, 0, 0xFFFFFF, 0, true, 0, 0xFFFFFF,
                             0xFFFFFF);
    }
  }
  // Without a title there is neither a style mapping nor a place to store the name, so the format
  // is looked up again for each value.
  if (title == nullptr) return made;
  CFormat* mapped = title->ApplyDataTypeStyle(made, run);
  if (mapped == nullptr) mapped = made;
  title->SetNamedFormat(name, mapped);
  return mapped;
}

// The language id of a tag, 0 when the language list does not know it.
std::uint16_t LanguageOfTag(const char16_t* tag) {
  if (tag == nullptr || *tag == 0) return 0;
  std::string narrow;
  for (const char16_t* p = tag; *p != 0; ++p) narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
  std::uint16_t id = 0;
  int count = 0;
  // One id at most is asked for, which is why a single variable can serve as the output array.
  FindLanguageIdsByPrefix(narrow.c_str(), 1, &id, &count);
  return count > 0 ? id : 0;
}

// The label's text at chapter 1 verse 1 in the data type manager's short
// form; empty when it cannot render the reference.
std::u16string RenderShortLabel(ITitle& title, const refs::CExtRef& reference) {
  IQelDataTypeManager* manager = title.GetDataTypeManager();
  if (manager == nullptr) return {};
  IQelDataTypeParseRender* renderer = nullptr;
  if (QueryInterfaceAs(manager, &renderer) < 0 || renderer == nullptr) return {};
  std::string typed;
  // The reference is first written in its typed form, which the renderer then reads back to make
  // the short text. Each failure on the way returns an empty string, and makeVerseLabel falls back
  // to digits.
  if (!reference.FormatDataTypeReference(typed, title.GetRefMapName())) return {};
  const std::u16string wide(typed.begin(), typed.end());
  WideStrArrayHolder text;
  if (renderer->Render(wide.c_str(), title.GetDataTypeLanguage(), u"short", text.receive()) < 0) return {};
  if (text.view().empty()) return {};
  // The space parts the label from what follows it; the digit labels of makeVerseLabel get none.
  return std::u16string(text.view()) + u" ";
}

// For these book numbers verse 1 is labelled "1" instead of "1:1" when the label is made of
// digits.
bool IsSingleChapterBook(int book) { return book == 31 || book == 78 || book == 84 || book == 85 || book == 86; }

}  // namespace

void CPara::Expand(const ExpandRequest& request) {
  const std::uint32_t options = request.options;
  if ((options & ExpandRequest::kVerseText) != 0) expandVerseText(request);
  // Undo and removal requests are compared as whole values, not tested as bits, so they take
  // effect only when nothing else is asked for in the same request. The options tested with & can
  // be combined.
  if (options == ExpandRequest::kUndoAll || options == ExpandRequest::kUndoInserted) {
    undoVerseText(options == ExpandRequest::kUndoAll);
  }
  if (options == ExpandRequest::kRemoveOnRequest) removeRuns(CRun::kOutputOnRequest);
  if ((options & ExpandRequest::kInlineValues) != 0) insertInlineValues(request.title, request.references);
  if (options == ExpandRequest::kRemoveInline) removeRuns(CRun::kNotIndexed);
  if ((options & ExpandRequest::kInterlinearValues) != 0) wrapInterlinearValues(request.title, request.references);
  if (options == ExpandRequest::kUnwrapStacks) unwrapStacks();

  // Runs and styles may have changed, so the old line breaks no longer fit. Metrics are reset in
  // the paragraph's own format list and in the title's, since new formats can come from either;
  // both may be null.
  if (options != 0) ResetBreakInfo();
  for (CFormatList* list : {m_pFormats, request.title != nullptr ? request.title->GetFormatList() : nullptr}) {
    if (list == nullptr) continue;
    for (int i = 0; i < list->GetCount(); ++i) list->GetAt(i)->ResetMetrics();
  }
}

// Inserted and removed runs count in the index length only when index
// positions count them, so the numbering of what follows holds.
std::size_t CPara::addMarkedRun(std::size_t after, std::unique_ptr<CRun> run) {
  // The count is read before the run is moved away. The returned index is where the run now
  // stands, and callers use it as the anchor for the next insertion.
  const std::int32_t positions = run->GetPositionCount();
  m_nLength += positions;
  if (!run->IsNonIndex()) m_nIndexLength += positions;
  return AddRun(static_cast<std::ptrdiff_t>(after), std::move(run), false);
}

// The reverse of addMarkedRun, with the same rule for both lengths. The caller owns the returned
// run; dropping the result, as removeRuns does, destroys it.
std::unique_ptr<CRun> CPara::takeRunAt(std::size_t i) {
  std::unique_ptr<CRun> run = std::move(m_runs[i]);
  m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
  const std::int32_t positions = run->GetPositionCount();
  m_nLength -= positions;
  if (!run->IsNonIndex()) m_nIndexLength -= positions;
  return run;
}

void CPara::removeRuns(std::uint16_t state) {
  for (std::size_t i = 0; i < m_runs.size();) {
    if ((m_runs[i]->GetState() & state) != 0) {
      // i is not advanced after a removal, because the next run has moved into this place.
      takeRunAt(i);
    } else {
      ++i;
    }
  }
}

void CPara::expandVerseText(const ExpandRequest& request) {
  const std::uint32_t options = request.options;
  ITitle* title = request.title;
  // A paragraph already on its private style is left alone; a second pass would otherwise save the
  // private style as the original, and undoVerseText could not get back to the real one.
  if (m_pPrivateStyle == nullptr || m_pStyle != m_pPrivateStyle.get()) {
    auto style = std::make_unique<CParaStyle>(*m_pStyle);
    if ((style->m_wStyleFlags & CParaStyle::kCenter) != 0) {
      style->m_wStyleFlags =
          static_cast<std::uint16_t>((style->m_wStyleFlags & ~CParaStyle::kCenter) | CParaStyle::kAlignLeft);
    }
    style->m_Tabs.RemoveAll();
    // The tab stop matches the start indent, so text after a label and its tab lines up with the
    // indent.
    style->m_Tabs.Add(CTab(0, kVerseIndent));
    style->m_nStartIndent = kVerseIndent;
    style->m_nEndIndent = 0;
    style->m_nSpaceBefore = 0;
    style->m_nSpaceAfter = 0;
    style->m_nFirstIndent = 0;
    style->m_nNumber = -1;
    // Kept so that undoVerseText can put it back; the shared style itself is never altered, just
    // the copy.
    m_pSavedStyle = m_pStyle;
    m_pPrivateStyle = std::move(style);
    m_pStyle = m_pPrivateStyle.get();
  }

  const bool labels = (options & ExpandRequest::kVerseNumbers) != 0;
  const bool groups = (options & ExpandRequest::kOneVersePerLine) != 0;
  const bool remove = (options & ExpandRequest::kRemoveNotShown) != 0;
  // A reference to the shared value, so a verse begun in an earlier paragraph is still known when
  // this one opens without a mark.
  std::optional<refs::CExtRef>& current = CurrentReference();
  // Empty at the start of every paragraph, so the first Bible text here gets a label even when it
  // continues the verse of the paragraph before.
  std::optional<refs::CExtRef> previous;
  std::optional<std::size_t> labelAfter;  // the run that made the reference current

  for (std::size_t i = 0; i < m_runs.size(); ++i) {
    CRun& run = *m_runs[i];
    const MFCObjectType kind = run.GetObjectType();
    const bool bible = run.IsBibleText();
    if (!bible && kind != MFCObjectType::MarkRun && kind != MFCObjectType::DataTypeRun &&
        (run.GetState() & (CRun::kNotIndexed | CRun::kOutputOnRequest | CRun::kLinkRun)) == 0) {
      // A run that counts in index positions is only hidden, so that the
      // resource's numbering after it holds.
      if (remove && run.IsNonIndex()) {
        takeRunAt(i);
        // At i = 0 the unsigned index wraps round, and the loop's ++i brings it back to 0, where
        // the next run now stands. The reference run is dead from here on.
        --i;
      } else {
        run.SetStateHidden(true);
      }
      continue;
    }
    if (bible) {
      if (!SameVerse(previous, current)) {
        if (labels && current.has_value()) {
          // The label goes right behind the run that named the verse, ahead of any hidden runs in
          // between; if the verse came from an earlier paragraph, it goes directly before the
          // text.
          const std::size_t place = labelAfter.has_value() ? *labelAfter + 1 : i;
          const auto state = static_cast<std::uint16_t>(groups ? CRun::kInserted | CRun::kGroupStart : CRun::kInserted);
          // When the text is run 0 and no mark precedes it, place - 1 wraps to the largest size_t,
          // which addMarkedRun casts to -1.
          const std::size_t at = addMarkedRun(place - 1, makeVerseLabel(title, *current, state));
          auto tab = std::make_unique<CTabRun>();
          tab->SetState(CRun::kInserted);
          addMarkedRun(at, std::move(tab));
          // Label and tab were inserted at or before i, so the same text run now stands two places
          // further on. With a mark at 3 and text at 5, the label lands at 4, the tab at 5 and the
          // text at 7.
          i += 2;
        }
        // Updated even when labels are off or no verse is known, so the comparison above fires
        // once per change of verse.
        previous = current;
      }
      continue;
    }
    if (kind == MFCObjectType::MarkRun) {
      const auto& mark = static_cast<const CMarkRun&>(run);
      // A Bible mark moves the label's place even when it repeats the current verse, whereas a
      // data-type run below does so only when it names another verse.
      if (mark.GetMarkType() == CMarkRun::kBibleReference && mark.GetBibleReference() != nullptr) {
        current = *mark.GetBibleReference();
        labelAfter = i;
      }
    } else if (kind == MFCObjectType::DataTypeRun) {
      const CDataTypeReference* reference = static_cast<const CDataTypeRun&>(run).GetReference();
      const refs::CExtRef* verse = reference != nullptr ? reference->GetBibleReference() : nullptr;
      if (verse != nullptr && !SameVerse(current, std::optional<refs::CExtRef>(*verse))) {
        current = *verse;
        labelAfter = i;
      }
    }
  }
}

std::unique_ptr<CRun> CPara::makeVerseLabel(ITitle* title, const refs::CExtRef& reference, std::uint16_t state) {
  const refs::CRefMap* map = reference.GetRefMap();
  const int book = reference.GetBook(map);
  const int chapter = reference.GetChapter(map);
  const int verse = reference.GetVerse(map);

  std::u16string text;
  std::uint16_t language = 0;
  // Only the very first verse of a book tries the rendered label. Otherwise chapter 3 verse 1
  // gives "3:1" and verse 16 gives plain "16".
  if (chapter == 1 && verse == 1 && title != nullptr && title->GetDataTypeManager() != nullptr) {
    text = RenderShortLabel(*title, reference);
    if (!text.empty()) language = LanguageOfTag(title->GetDataTypeLanguage());
  }
  if (text.empty()) {
    char digits[32];
    if (verse == 1 && !IsSingleChapterBook(book)) {
      std::snprintf(digits, sizeof digits, "%d:%d", chapter, verse);
    } else {
      std::snprintf(digits, sizeof digits, "%d", verse);
    }
    text.assign(digits, digits + std::char_traits<char>::length(digits));
  }
  // Digits carry no language of their own, so they take that of the paragraph's base format, or
  // the value language when there is no such format.
  if (language == 0) {
    const CFormat* base = m_pStyle->GetBaseFormat();
    language = base != nullptr ? base->GetLanguage() : kValueLanguage;
  }

  // The format made for the first label is stored in the title and used for all later ones,
  // including the language it was made with.
  CFormat* format = title != nullptr ? title->GetNamedFormat("bible-text-only-verse") : nullptr;
  if (format == nullptr) {
    const CFormat* base = DefaultFormatOf(title);
    format = const_cast<CFormat*>(base);
    if (CFormatList* list = FormatsOf(title, m_pFormats)) {
      FontDescription font = FontOf(*base);
      const std::int32_t magnitude = font.height < 0 ? -font.height : font.height;
      // Scales to 83 percent with a floor of 5: a height of 300 becomes 249. The exact case gives
      // 200 for 240, where the integer division would give 199. The sign of the height is restored
      // on the next line.
      std::int32_t scaled = magnitude == 240 ? 200 : std::max(magnitude * 83 / 100, 5);
      font.height = font.height < 0 ? -scaled : scaled;
      font.weight = 700;
      format = list->FindOrAdd(font, base->GetFlags(), base->GetTextColor(), language, base->GetOffset(),
                               base->GetBackColor(), base->GetCharSpacing(), true, base->GetFlags2(),
                               base->GetEffectColor2(), base->GetEffectColor());
    }
    if (title != nullptr) title->SetNamedFormat("bible-text-only-verse", format);
  }
  return std::make_unique<CCharRun>(language, text.data(), static_cast<int>(text.size()), format, 0, state, 0);
}

void CPara::undoVerseText(bool showHidden) {
  // m_pStyle must point back to the saved style before the private one is destroyed, or it would
  // be left dangling.
  if (m_pPrivateStyle != nullptr && m_pStyle == m_pPrivateStyle.get()) {
    m_pStyle = m_pSavedStyle;
    m_pSavedStyle = nullptr;
    m_pPrivateStyle.reset();
  }
  // Labels and tabs go in both kinds of undo; hidden runs come back just for kUndoAll. Runs that
  // expandVerseText took out altogether are gone and cannot be restored here.
  removeRuns(CRun::kInserted);
  if (!showHidden) return;
  for (const auto& run : m_runs) {
    if (run->IsStateHidden()) run->SetStateHidden(false);
  }
}

void CPara::insertInlineValues(ITitle* title, IRunReferences* references) {
  for (std::size_t i = 0; i < m_runs.size(); ++i) {
    CRun& run = *m_runs[i];
    // Value runs carry links themselves, so without the kInsertedValue test a second request would
    // add values to the values.
    if (run.GetObjectType() != MFCObjectType::CharRun || !run.HasLink() ||
        (run.GetState() & CRun::kInsertedValue) != 0 || static_cast<const CCharRun&>(run).IsSplit()) {
      continue;
    }
    const std::vector<HvrUtil::ParsedReference> values = ValuesOf(run, references);
    const std::int32_t markup = run.GetMarkupIndex();
    std::size_t after = i;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const HvrUtil::ParsedReference& value = values[k];
      std::u16string text(1, kNoBreakSpace);
      text.append(ShownValue(value));
      // Every value has a no-break space in front and the last one also behind, so two values read
      // as one group kept apart from the words around it.
      if (k + 1 == values.size()) text.push_back(kNoBreakSpace);
      std::unique_ptr<CCharRun> inserted = MakeValueRun(text, &value, markup);
      const ValueKind kind = KindOf(value.type);
      const char* name = kind == ValueKind::kGreek    ? "inline-strongs-greek"
                         : kind == ValueKind::kHebrew ? "inline-strongs-hebrew"
                                                      : "inline-tvm";
      const std::uint32_t flags = kind == ValueKind::kTenseVoiceMood ? CFormat::kSubscript | CFormat::kHotColor
                                                                     : CFormat::kSuperscript | CFormat::kHotColor;
      // Set before the run is added, because addMarkedRun takes ownership and inserted is null
      // afterwards.
      inserted->SetFormat(ValueFormat(title, m_pFormats, name, *inserted, flags));
      after = addMarkedRun(after, std::move(inserted));
    }
    // Jumps over the runs just added. For a word at 4 with two values these stand at 5 and 6, and
    // the loop goes on at 7; without values after is still i.
    i = after;
  }
}

void CPara::wrapInterlinearValues(ITitle* title, IRunReferences* references) {
  if (title == nullptr) return;
  CInterlinearData* data = title->GetInterlinearData(false);
  // Interlinear data that the display did not make belongs to the resource, and its paragraphs are
  // left as they are.
  if (data != nullptr && (data->GetFlags() & CInterlinearData::kMadeByDisplay) == 0) return;
  // Merging can change the run indexes, so it comes before the loop that relies on them. Unlike
  // insertInlineValues, that loop has no test for split runs.
  MergeRuns(nullptr, 0);
  if (data == nullptr) {
    data = title->GetInterlinearData(true);
    if (data == nullptr) return;
    // The mark lets the next paragraphs of the title pass the test above and share these lines
    // instead of being turned away.
    data->SetFlags(static_cast<std::uint16_t>(data->GetFlags() | CInterlinearData::kMadeByDisplay));
    const bool withTenseVoiceMood = (title->GetTitleFlags() & 0x0002) == 0;
    const char16_t* names[] = {u"Manuscript", u"Strongs Numbers", u"TVM Numbers"};
    const int count = withTenseVoiceMood ? 3 : 2;
    for (int n = 0; n < count; ++n) {
      CInterlinearData::Line& line = data->AddLine();
      line.language = kValueLanguage;
      line.nameText = names[n];
      line.options = n == 0 ? 0x0001u : 0x0021u;
      CInterlinearData::SetState(line, CInterlinearData::kAvailable, true);
      data->SetOrderEntry(n, n);
    }
  }
  const std::int32_t lines = data->GetLineCount();

  for (std::size_t i = 0; i < m_runs.size(); ++i) {
    CRun& run = *m_runs[i];
    if (run.GetObjectType() != MFCObjectType::CharRun || !run.HasLink() ||
        (run.GetState() & CRun::kInsertedValue) != 0) {
      continue;
    }
    const std::vector<HvrUtil::ParsedReference> values = ValuesOf(run, references);
    if (values.empty()) continue;
    // Read before the word is moved into the stack; from then until the stack is stored, m_runs[i]
    // is null.
    const std::int32_t markup = run.GetMarkupIndex();
    auto stack = std::make_unique<CInterlinearRun>(title, CInterlinearRun::kSegmentType);
    stack->InitFromRun(std::move(m_runs[i]));
    // The mark by which unwrapStacks tells these stacks from the resource's own.
    stack->SetState(static_cast<std::uint16_t>(stack->GetState() | CRun::kDisplayStack));
    stack->SetMarkupIndex(markup);

    // Line 1: Hebrew, then Greek numbers; line 2: tense-voice-mood codes.
    struct Pass {
      std::int32_t line;
      ValueKind kind;
      const char* format;
    };
    const Pass passes[] = {{1, ValueKind::kHebrew, "interlinear-strongs-hebrew"},
                           {1, ValueKind::kGreek, "interlinear-strongs-greek"},
                           {2, ValueKind::kTenseVoiceMood, "interlinear-tvm"}};
    std::int32_t placed[3] = {0, 0, 0};
    for (const Pass& pass : passes) {
      if (pass.line >= lines) continue;
      for (const HvrUtil::ParsedReference& value : values) {
        if (KindOf(value.type) != pass.kind) continue;
        std::u16string text = placed[pass.line] > 0 ? u" " : u"";
        text.append(ShownValue(value));
        std::unique_ptr<CCharRun> valueRun = MakeValueRun(text, &value, markup);
        valueRun->SetFormat(ValueFormat(title, m_pFormats, pass.format, *valueRun, 0));
        stack->AddRun(pass.line, 0, std::move(valueRun));
        ++placed[pass.line];
      }
    }
    for (std::int32_t line = 1; line < std::min(lines, 3); ++line) {
      if (placed[line] > 0) continue;
      // A line without values still gets an empty run, so the stack has a run on every line it
      // sets up. Having no reference, it carries no link.
      std::unique_ptr<CCharRun> empty = MakeValueRun(u"", nullptr, markup);
      CFormat* base = DefaultFormatOf(title);
      CFormat* mapped = title->ApplyDataTypeStyle(base, *empty);
      empty->SetFormat(mapped != nullptr ? mapped : base);
      stack->AddRun(line, 0, std::move(empty));
    }
    m_runs[i] = std::move(stack);
    m_bHasInterlinear = 1;
  }
}

void CPara::unwrapStacks() {
  for (auto& run : m_runs) {
    // Only the stacks the display made: a resource's own keep their lines.
    if (run->GetObjectType() != MFCObjectType::InterlinearRun || (run->GetState() & CRun::kDisplayStack) == 0) continue;
    std::unique_ptr<CRun> word = static_cast<CInterlinearRun&>(*run).RemoveRun(0, 0);
    if (word != nullptr) run = std::move(word);
  }
}
