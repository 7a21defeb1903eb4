// Display options of paragraphs: verse text mode with its labels, one verse
// per line, inline and interlinear Strong's numbers and tense-voice-mood
// codes, and the options that take each back out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "fixed_runs.h"
#include "layout/article/expand_request.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/runs/mark_run.h"
#include "layout/style/para_style.h"
#include "layout/title/parsed_references.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/reference_data_fixture.h"
#include "../runs/run_fakes.h"
#include "../runs/run_stream.h"
#include "support/run_record_writer.h"

namespace para_expand_test {

using layout_testing::FixedPara;

// Renders every Bible reference in the short form as "short:<reference>",
// or fails every call.
class ShortRenderer final
    : public Component<ShortRenderer, IQelDataTypeManager, IQelDataTypeParseRender> {
 public:
  // Builds paragraphs run by run, applies display options to them through Expand and checks which
  // runs were added, hidden, wrapped or removed. The usual order is marks and text first, then
  // End, then a snapshot of the runs and mark positions, then one or more Expand calls on the same
  // paragraph. Labels, values and stacks must never move a mark in the index numbering, and the
  // matching undo option must bring the snapshot back. The fake title carries state between calls:
  // named formats, interlinear data and an optional renderer for short references.
  HRESULT GetDataType(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetDataTypeNames(InterfaceId, void**, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeCount(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeByIndex(uint32_t, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetLastUpdate(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetDataTypeFromAlias(const char16_t*, const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_NOTIMPL; }
  // On failure it returns before touching either output, so lastStyle holds the style of the last
  // call that succeeded. On success the caller receives a WideStrDup copy, not a pointer into the
  // temporary string.
  HRESULT Render(const char16_t* reference, const char16_t*, const char16_t* style, char16_t** text) override {
    if (fail) return E_FAIL;
    lastStyle = style;
    *text = WideStrDup((u"short:" + std::u16string(reference)).c_str());
    return S_OK;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
  bool fail = false;
  std::u16string lastStyle;
};

// A title that keeps named formats and may have a data type manager.
struct ExpandTitle : layout_testing::FakeTitle {
  // A name that was never stored, or was erased by a test, answers null, which is how a test makes
  // sure that a format found afterwards was stored by the latest Expand.
  CFormat* GetNamedFormat(std::string_view name) override {
    const auto found = named.find(std::string(name));
    return found != named.end() ? found->second : nullptr;
  }
  void SetNamedFormat(std::string_view name, CFormat* format) override { named[std::string(name)] = format; }
  IQelDataTypeManager* GetDataTypeManager() override { return manager; }
  std::uint32_t GetTitleFlags() override { return titleFlags; }

  // Holds plain pointers and owns no format; the one stored in SetUp belongs to the fixture's
  // format list.
  std::map<std::string, CFormat*> named;
  IQelDataTypeManager* manager = nullptr;
  // With 0x0002 set, the interlinear display leaves out its tense-voice-mood line.
  std::uint32_t titleFlags = 0;
};

// Runs other than text runs give an empty string. The type check has to come before the cast,
// which is valid for CCharRun only.
std::u16string TextOf(const CRun& run) {
  std::u16string text;
  if (run.GetObjectType() != MFCObjectType::CharRun) return text;
  const CLString& chars = static_cast<const CCharRun&>(run).GetText();
  for (int i = 0; i < chars.GetLength(); ++i) text.push_back(chars.GetAt(i));
  return text;
}

// One line per run: its kind, text and state, for whole-paragraph compares.
std::string Describe(const CPara& para) {
  // Flags, links and formats are left out, so two equal descriptions prove only that kinds, texts
  // and states agree.
  std::string out;
  for (const auto& run : para.GetRuns()) {
    out += std::to_string(static_cast<int>(run->GetObjectType())) + ":";
    // Units from 0x80 up all become ~, so a no-break space shows as ~ and two different characters
    // of that range compare equal.
    for (char16_t unit : TextOf(*run)) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '~');
    out += ":" + std::to_string(run->GetState()) + "\n";
  }
  return out;
}

// Owns one paragraph at a time together with the title, formats and recording device it needs.
// Runs go in through Mark, Text and Add in reading order; Expand then changes them in place, so
// run indexes used after it count the inserted runs too.
class ParaExpand : public refs::testing::ReferenceDataTest {
 protected:
  void SetUp() override {
    formats.Add(std::make_unique<CFormat>());
    title.formatList = &formats;
    // Format 0 serves both as the title's "default" and as the format of the runs made by Text, so
    // it must be in the list before either is used.
    title.named["default"] = formats.GetFormat(0);
    NewPara();
  }

  // A Bible reference mark ("Genesis 3:1").
  void Mark(const std::string& reference) {
    vestamar::test::ByteWriter w;
    vestamar::test::writeTextMark(w, 0, CMarkRun::kBibleReference, reference);
    Add(w.take());
  }
  // A text run; Bible text unless `bible` is false.
  CRun& Text(const std::u16string& text, bool bible = true, std::vector<std::string> links = {},
             std::uint16_t state = 0) {
    auto run = std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()), formats.GetFormat(0),
                                          bible ? CRun::kBibleText : 0, state, 0);
    for (const std::string& link : links) run->AddLinkSpan(link.c_str(), -1, -1);
    // The link bit is ORed in so that kBibleText, set by the constructor, survives; the cast is
    // needed because the OR yields an int.
    if (!links.empty()) run->SetFlags(static_cast<std::uint16_t>(run->GetFlags() | CRun::kLink));
    return para().Add(std::move(run));
  }
  // Reads the record back through a run stream instead of constructing the run directly. A failed
  // ASSERT leaves only this function, so the calling test goes on without the run.
  void Add(std::vector<std::uint8_t> record) {
    layout_testing::RunStream stream(std::move(record));
    std::unique_ptr<CRun> run = stream.next(&title);
    ASSERT_NE(nullptr, run);
    para().Add(std::move(run));
  }
  // References and request live for one call only. What a later call finds of an earlier one is
  // therefore in the paragraph and the title.
  void Expand(std::uint32_t options) {
    HvrUtil::TitleRunReferences references(&title);
    ExpandRequest request;
    request.options = options;
    request.title = &title;
    request.references = &references;
    para().Expand(request);
  }
  // The index positions of the paragraph's marks.
  std::vector<std::int32_t> MarkIndexes() const {
    // Walks the runs with a raw position that counts inserted and hidden ones too, and converts it
    // at each mark. An inserted label raises the raw position of later marks, but their index
    // position must stay the same.
    std::vector<std::int32_t> out;
    std::int32_t raw = 0;
    for (const auto& run : para().GetRuns()) {
      if (run->GetObjectType() == MFCObjectType::MarkRun) out.push_back(para().NonIndexToIndex(raw));
      raw += run->GetPositionCount();
    }
    return out;
  }
  // Skips hidden runs, so a note that was hidden and a note that was removed look alike here;
  // tests that need the difference look at the runs themselves.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (const auto& run : para().GetRuns()) {
      if (run->GetObjectType() == MFCObjectType::CharRun && run->IsVisible()) out.push_back(TextOf(*run));
    }
    return out;
  }

  // A fresh paragraph, its style centred with space before and an indent.
  void NewPara() {
    // Replaces the old paragraph and destroys its runs, so no reference returned by Text may be
    // used past this call. The title and its named formats stay.
    holder_ = std::make_unique<FixedPara>();
    holder_->style.m_wStyleFlags = CParaStyle::kLeftToRight | CParaStyle::kCenter;
    holder_->style.m_nSpaceBefore = 120;
    holder_->style.m_nStartIndent = 60;
  }
  FixedPara& para() const { return *holder_; }

  // Declared before the title and the paragraph, so it is destroyed after them; both hold pointers
  // to its formats.
  CFormatList formats;
  ExpandTitle title;
  std::unique_ptr<FixedPara> holder_;
  // Members initialise in this order: the device is installed before the view is set up, and the
  // dc comes from that view.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1280, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

TEST_F(ParaExpand, VerseTextModeAndItsUndo) {
  Mark("Genesis 3:1");
  Text(u"Now the serpent ");
  Text(u"[a note]", false);
  Text(u"was subtil.");
  Mark("Genesis 3:2");
  Text(u"And the woman said");
  para().End();
  const std::string before = Describe(para());
  const CParaStyle* style = para().GetStyle();
  const std::int32_t length = para().m_nLength;
  const std::int32_t indexLength = para().m_nIndexLength;
  const std::vector<std::int32_t> marks = MarkIndexes();
  para().ParseLoadAt();

  Expand(ExpandRequest::kVerseText | ExpandRequest::kVerseNumbers);
  EXPECT_EQ(nullptr, para().GetBreakInfo()) << "the break record is reset";
  // The note is not Bible text, so it is hidden. Verse 1 is labelled with its chapter, verse 2 by
  // its number alone.
  EXPECT_EQ((std::vector<std::u16string>{u"3:1", u"Now the serpent ", u"was subtil.", u"2", u"And the woman said"}),
            Texts());
  // Each label follows its mark, then a tab; both are inserted runs.
  ASSERT_EQ(MFCObjectType::CharRun, para().GetRun(1)->GetObjectType());
  EXPECT_EQ(CRun::kInserted, para().GetRun(1)->GetState());
  EXPECT_EQ(MFCObjectType::TabRun, para().GetRun(2)->GetObjectType());
  EXPECT_EQ(CRun::kInserted, para().GetRun(2)->GetState());
  // Six positions more: three for "3:1", one for its tab, one for "2" and one for its tab. Hiding
  // the note takes nothing off, as hidden runs still count.
  EXPECT_EQ(length + 3 + 1 + 1 + 1, para().m_nLength);
  // Inserted runs have no index positions, so this length must not grow with the raw one.
  EXPECT_EQ(indexLength, para().m_nIndexLength);
  EXPECT_EQ(marks, MarkIndexes());

  // The private style: left aligned, one tab stop and the indent at 540.
  const CParaStyle& own = *para().GetStyle();
  EXPECT_NE(style, &own);
  EXPECT_EQ(style, para().GetSavedStyle());
  EXPECT_EQ(0, own.m_wStyleFlags & CParaStyle::kCenter);
  EXPECT_NE(0, own.m_wStyleFlags & CParaStyle::kAlignLeft);
  ASSERT_EQ(1, own.m_Tabs.GetSize());
  EXPECT_EQ(540, own.m_Tabs.GetAt(0).m_nTabPos);
  EXPECT_EQ(0, own.m_Tabs.GetAt(0).m_wTabType);
  EXPECT_EQ(540, own.m_nStartIndent);
  EXPECT_EQ(0, own.m_nSpaceBefore);
  EXPECT_EQ(-1, own.m_nNumber);

  // Undo: the style and the runs come back; the hidden note stays hidden.
  Expand(ExpandRequest::kUndoInserted);
  // Compares pointers: the original style object itself must return, not a copy with equal values.
  EXPECT_EQ(style, para().GetStyle());
  EXPECT_EQ(length, para().m_nLength);
  EXPECT_EQ(marks, MarkIndexes());
  // With label and tab gone, index 2 is the note again, after the mark and the first text.
  EXPECT_TRUE(para().GetRun(2)->IsStateHidden());
  Expand(ExpandRequest::kUndoAll);
  EXPECT_EQ(before, Describe(para()));
}

TEST_F(ParaExpand, VerseLabels) {
  ShortRenderer renderer;
  struct Case {
    const char* name;
    std::string reference;
    bool dataType;
    bool fail;
    std::u16string label;
  };
  for (const Case& c : {Case{"first verse of a chapter", "Genesis 3:1", false, false, u"3:1"},
                        Case{"other verse", "Genesis 3:5", false, false, u"5"},
                        Case{"one-chapter book", "Obadiah 1:1", false, false, u"1"},
                        Case{"chapter 1 without a data type", "Genesis 1:1", false, false, u"1:1"},
                        Case{"chapter 1 with one", "Genesis 1:1", true, false, u"short:bible.1.1.1 "},
                        Case{"not rendered", "Genesis 1:1", true, true, u"1:1"},
                        Case{"second chapter with one", "Genesis 2:1", true, false, u"2:1"}}) {
    NewPara();
    // Erased for each case, so the label format checked after the loop is the one stored by the
    // last case.
    title.named.erase("bible-text-only-verse");
    // A null manager stands for a title without data types; the label then falls back to chapter
    // and verse, as it does when rendering fails.
    title.manager = c.dataType ? &renderer : nullptr;
    renderer.fail = c.fail;
    Mark(c.reference);
    Text(u"text");
    para().End();
    Expand(ExpandRequest::kVerseText | ExpandRequest::kVerseNumbers);
    // Guards the access to run 1, where the label sits behind its mark.
    ASSERT_LE(2u, para().GetRunCount()) << c.name;
    EXPECT_EQ(c.label, TextOf(*para().GetRun(1))) << c.name;
  }
  // The failing case returns before it records a style, so this value comes from a call that
  // rendered.
  EXPECT_EQ(u"short", renderer.lastStyle);

  // The label format: "default" at 83 % (200 for 240), bold, stored by name.
  CFormat* label = title.named["bible-text-only-verse"];
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(label, static_cast<const CCharRun&>(*para().GetRun(1)).GetFormat());
  EXPECT_NE(0u, label->GetFlags() & CFormat::kBold);
}

TEST_F(ParaExpand, OneVersePerLineAndRemoval) {
  Mark("Genesis 3:1");
  Text(u"one ");
  // Text of this state has no index positions, so kRemoveNotShown can take it out without moving
  // the second mark.
  Text(u"[inserted elsewhere]", false, {}, CRun::kBreakHeight);  // takes no index positions
  Text(u"[heading]", false);
  Mark("Genesis 3:2");
  Text(u"two");
  para().End();
  const std::vector<std::int32_t> marks = MarkIndexes();
  Expand(ExpandRequest::kVerseText | ExpandRequest::kVerseNumbers | ExpandRequest::kOneVersePerLine |
         ExpandRequest::kRemoveNotShown);
  EXPECT_EQ((std::vector<std::u16string>{u"3:1", u"one ", u"2", u"two"}), Texts());
  int groupStarts = 0;
  for (const auto& run : para().GetRuns()) {
    // Compares the whole state, so only runs that are inserted and start a group, with no other
    // bit, are counted: one for each verse.
    if (run->GetState() == (CRun::kInserted | CRun::kGroupStart)) ++groupStarts;
    EXPECT_NE(u"[inserted elsewhere]", TextOf(*run)) << "removed, not hidden";
  }
  EXPECT_EQ(2, groupStarts);
  // The heading counts in the resource's numbering: hidden, not removed.
  EXPECT_EQ(marks, MarkIndexes());

  // Laid out wide enough for both verses, each label still starts a line.
  para().CalcRunWidths(dc);
  // At 20000 nothing needs to wrap, so a second line can only come from the group start of the
  // second label. The run widths are calculated first.
  para().PrepareLayout(dc, 20000);
  ASSERT_TRUE(para().Layout(dc, 20000));
  std::vector<std::int32_t> lineStarts;
  for (std::size_t i = 0; i < para().GetLines().GetCount(); ++i) lineStarts.push_back(para().GetLines().GetAt(i).m_nStart);
  std::int32_t raw = 0;
  for (const auto& run : para().GetRuns()) {
    // Line starts are raw positions, so the running sum has to include hidden and inserted runs as
    // well.
    if (run->IsGroupStart()) {
      EXPECT_NE(lineStarts.end(), std::find(lineStarts.begin(), lineStarts.end(), raw)) << raw;
    }
    raw += run->GetPositionCount();
  }
  EXPECT_EQ(2u, lineStarts.size());
}

TEST_F(ParaExpand, InlineValues) {
  Mark("John 1:1");
  // In the link, ] leads a Greek number and @ a tense-voice-mood code, so this word yields two
  // values: 2316 and 5123.
  CRun& word = Text(u"God", true, {">]2316@5123"});
  // Set so that the test can see both values take over the markup index of their word.
  word.SetMarkupIndex(4);
  Text(u" was");
  para().End();
  const std::string before = Describe(para());
  const std::int32_t indexLength = para().m_nIndexLength;
  const std::vector<std::int32_t> marks = MarkIndexes();

  Expand(ExpandRequest::kInlineValues);
  // Mark, word, two values, " was" and the end mark make six.
  ASSERT_EQ(6u, para().GetRunCount());
  EXPECT_EQ(u"\u00A02316", TextOf(*para().GetRun(2)));
  // Each value starts with a no-break space, and only the last one of a word also ends with one.
  EXPECT_EQ(u"\u00A05123\u00A0", TextOf(*para().GetRun(3)));
  for (std::size_t i : {2u, 3u}) {
    const CRun& value = *para().GetRun(i);
    EXPECT_EQ(0x1001, value.GetState());
    EXPECT_EQ(0x2001, value.GetFlags());
    EXPECT_EQ(4, value.GetMarkupIndex());
  }
  ASSERT_NE(nullptr, para().GetRun(2)->GetLink());
  EXPECT_STREQ("=d strongs+g.2316", para().GetRun(2)->GetLink());
  CFormat* greek = title.named["inline-strongs-greek"];
  CFormat* tvm = title.named["inline-tvm"];
  ASSERT_NE(nullptr, greek);
  ASSERT_NE(nullptr, tvm);
  // The mask limits the comparison to the low flag byte; higher bits may differ. The number is
  // raised and the code lowered.
  EXPECT_EQ(CFormat::kSuperscript | CFormat::kHotColor, greek->GetFlags() & 0xFF);
  EXPECT_EQ(CFormat::kSubscript | CFormat::kHotColor, tvm->GetFlags() & 0xFF);
  EXPECT_EQ(indexLength, para().m_nIndexLength);
  EXPECT_EQ(marks, MarkIndexes());

  Expand(ExpandRequest::kRemoveInline);
  EXPECT_EQ(before, Describe(para()));
}

// The numbered field-code form keeps "@STRONGS" in its reference: the reader
// sees the number alone; the link keeps the reference.
TEST_F(ParaExpand, InlineValuesOfTheNumberedFormShowTheNumberAlone) {
  Mark("John 1:1");
  Text(u"God", true, {"2316@STRONGS"});
  Text(u" ");
  Text(u"beginning", true, {"07225@STRONGS"});
  para().End();
  Expand(ExpandRequest::kInlineValues);
  // Each word gets a single value: @STRONGS is not taken for a tense-voice-mood code, which would
  // have added a run. Mark, word, value, space, word, value and end mark make seven.
  ASSERT_EQ(7u, para().GetRunCount());
  EXPECT_EQ(u"\u00A02316\u00A0", TextOf(*para().GetRun(2)));
  // The leading zero of 07225 is dropped from the shown number.
  EXPECT_EQ(u"\u00A07225\u00A0", TextOf(*para().GetRun(5)));
  ASSERT_NE(nullptr, para().GetRun(2)->GetLink());
  EXPECT_STREQ("=d strongs+g.2316@STRONGS", para().GetRun(2)->GetLink());
}

TEST_F(ParaExpand, InterlinearValues) {
  Mark("John 1:1");
  // The link names the Greek number before the Hebrew one introduced by [, so the display has to
  // reorder them.
  Text(u"God", true, {">]2316@5123[430"});
  Text(u" ");
  Text(u"Word", true, {">]3056"});
  para().End();
  const std::string before = Describe(para());
  const std::int32_t length = para().m_nLength;
  const std::vector<std::int32_t> marks = MarkIndexes();

  Expand(ExpandRequest::kInterlinearValues);
  CInterlinearData* data = title.GetInterlinearData(false);
  ASSERT_NE(nullptr, data);
  EXPECT_NE(0, data->GetFlags() & CInterlinearData::kMadeByDisplay);
  ASSERT_EQ(3, data->GetLineCount());
  EXPECT_EQ(u"Manuscript", data->GetLine(0)->nameText.view());
  EXPECT_EQ(u"Strongs Numbers", data->GetLine(1)->nameText.view());
  EXPECT_EQ(u"TVM Numbers", data->GetLine(2)->nameText.view());
  EXPECT_EQ(0x21u, data->GetLine(2)->options);
  EXPECT_TRUE(para().m_bHasInterlinear);

  // The stack takes the place of the word's run instead of following it, so the space stays at
  // index 2 and the second word at 3.
  ASSERT_EQ(MFCObjectType::InterlinearRun, para().GetRun(1)->GetObjectType());
  const auto& god = static_cast<const CInterlinearRun&>(*para().GetRun(1));
  EXPECT_NE(0, god.GetState() & CRun::kDisplayStack);
  // Ends every run's text with a bar, so a line holding one empty run gives "|" and a line without
  // runs gives an empty string.
  auto lineText = [](const CInterlinearRun& stack, int line) {
    std::vector<CRun*> runs;
    stack.GetLineRuns(line, runs);
    std::u16string text;
    for (const CRun* run : runs) text += TextOf(*run) + u"|";
    return text;
  };
  EXPECT_EQ(u"God|", lineText(god, 0));
  EXPECT_EQ(u"430| 2316|", lineText(god, 1)) << "Hebrew first";
  EXPECT_EQ(u"5123|", lineText(god, 2));
  ASSERT_EQ(MFCObjectType::InterlinearRun, para().GetRun(3)->GetObjectType());
  // This word has no code, yet its stack still gets a run on the third line.
  EXPECT_EQ(u"|", lineText(static_cast<const CInterlinearRun&>(*para().GetRun(3)), 2)) << "an empty value";
  // Unlike inline values, a stack counts as many positions as the word it wraps, so even the raw
  // length holds.
  EXPECT_EQ(length, para().m_nLength);
  EXPECT_EQ(marks, MarkIndexes());

  Expand(ExpandRequest::kUnwrapStacks);
  EXPECT_EQ(before, Describe(para()));
}

TEST_F(ParaExpand, InterlinearValuesWithoutTenseVoiceMoodLine) {
  // The link below does carry a code, 5123, so the missing line is due to this flag and not to a
  // lack of values.
  title.titleFlags = 0x0002;
  Text(u"God", true, {">]2316@5123"});
  para().End();
  Expand(ExpandRequest::kInterlinearValues);
  ASSERT_NE(nullptr, title.GetInterlinearData(false));
  EXPECT_EQ(2, title.GetInterlinearData(false)->GetLineCount());
}

TEST_F(ParaExpand, ResourceInterlinearDataIsLeftAlone) {
  // The title now has interlinear data that the display did not make, so the request must leave
  // the paragraph as it is, without mixing in its own lines.
  title.GetInterlinearData(true)->AddLine();
  Text(u"God", true, {">]2316"});
  para().End();
  const std::string before = Describe(para());
  Expand(ExpandRequest::kInterlinearValues);
  EXPECT_EQ(before, Describe(para()));
}

TEST_F(ParaExpand, UnwrapLeavesTheResourcesOwnStacks) {
  title.GetInterlinearData(true)->AddLine();
  // Built by hand without the kDisplayStack state that the display gives its own stacks, so
  // unwrapping has to pass it over.
  auto own = std::make_unique<CInterlinearRun>(&title, CInterlinearRun::kSegmentType);
  own->InitFromRun(std::make_unique<CCharRun>(1033, u"logos", 5, nullptr, 0, 0, 0));
  own->AddRun(1, 0, std::make_unique<CCharRun>(1033, u"3056", 4, nullptr, 0, 0, 0));
  para().Add(std::move(own));
  para().End();
  Expand(ExpandRequest::kUnwrapStacks);
  ASSERT_EQ(MFCObjectType::InterlinearRun, para().GetRun(0)->GetObjectType());
  std::vector<CRun*> line;
  static_cast<const CInterlinearRun&>(*para().GetRun(0)).GetLineRuns(1, line);
  EXPECT_EQ(1u, line.size());
}

TEST_F(ParaExpand, EveryOptionKeepsTheMarksIndexPositions) {
  Mark("Genesis 3:1");
  Text(u"In ", true, {">[430"});
  Text(u"[note]", false);
  Mark("Genesis 3:2");
  Text(u"the", true, {">[1254@5000"});
  para().End();
  const std::vector<std::int32_t> marks = MarkIndexes();
  // The options run one after another on the same paragraph with no reset between them, so each
  // meets what the earlier ones left. The positions taken before the first call must hold after
  // every step, also when 0x0002 comes a second time.
  for (std::uint32_t options : {0x0001u, 0x0101u, 0x0111u, 0x0121u, 0x0008u, 0x0002u, 0x0040u, 0x1000u, 0x2000u,
                                0x4000u, 0x8000u, 0x1101u, 0x0002u}) {
    Expand(options);
    // EXPECT lets the loop go on after a mismatch, and the option is printed in hex to match the
    // list.
    EXPECT_EQ(marks, MarkIndexes()) << std::hex << options;
  }
}

}  // namespace para_expand_test
