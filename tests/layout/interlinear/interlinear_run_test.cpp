/*
 * Tests stacks of interlinear lines from reading to reformatting. Stacks come either from record
 * bytes through CreateRun or from AddRun calls, and are then measured, drawn, hit tested, copied
 * or given a format change. The line count, order and options live in the title's interlinear
 * data, not in the stack, so Data must run before a stack is read, and a changed order entry
 * affects stacks that already exist. Box runs of fixed size make the layout numbers predictable;
 * text runs serve where text or formats matter.
 */
#include "layout/interlinear/interlinear_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "layout/base/copy_sink.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/language_list_once.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"
#include "support/interlinear_record_writer.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/language_file_fixture.h"

namespace interlinear_run_test {

using layout_testing::FakeTitle;
using layout_testing::RecordingSink;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;
using vestamar::test::LineStackSpec;
using vestamar::test::PackedStackSpec;
using vestamar::test::StackLineSpec;
using vestamar::test::textRunRecord;

constexpr int kEnglish = 1033;

// A run of a fixed size that notes where and how it was drawn.
class BoxRun : public CRun {
 public:
  // The log is borrowed and must outlive the run; without one the run draws but notes nothing. The
  // flag 0x0010 marks a right-to-left run.
  BoxRun(std::int32_t width, std::int32_t height, std::string name, std::vector<std::string>* log = nullptr,
         std::uint16_t flags = 0)
      : boxWidth_(width), boxHeight_(height), name_(std::move(name)), log_(log) {
    m_wFlags = flags;
  }
  // Ignores the context, so the layout numbers in the tests do not depend on font metrics.
  void Measure(CDC*) override {
    m_nWidth = boxWidth_;
    m_nHeight = boxHeight_;
  }
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) override {
    // An entry reads name@x,y/alignment. The alignment is taken at the moment of drawing, which
    // shows what the stack set for that line even though it restores the old value afterwards.
    if (log_ != nullptr)
      log_->push_back(name_ + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                      std::to_string(dc->GetTextAlign()));
    return true;
  }
  std::int32_t GetLength() const override { return 1; }

 private:
  std::int32_t boxWidth_;
  std::int32_t boxHeight_;
  std::string name_;
  std::vector<std::string>* log_;
};

// English, a title with a formats table (format 0 plain, 12 points) whose
// "default" format is format 0, and a recording context.
class InterlinearTest : public langtest::LanguageFileTest {
 protected:
  // The language file has to be installed and loaded before the language list is read from it, and
  // the format must be in the table before the title can point to it as its default.
  void SetUp() override {
    vestamar::test::LanguageFileContents contents;
    contents.languages.push_back(langtest::Record(kEnglish, kEnglish, "English"));
    install(contents);
    load();
    layout_testing::LoadLanguageListOnce(system_);
    FontDescription font = MakeFontDescription("Times New Roman", 240, 400, false);
    formats.Add(std::make_unique<CFormat>(&formats.GetFontTable(), font, 0, 0, 96, kEnglish, 0, 0xFFFFFF, 0, 0,
                                          0xFFFFFF, 0xFFFFFF))
        ->SetFontMap(&CUnicodeFontMap::Utf8Map());
    title.formatList = &formats;
    title.defaultFormat = formats.GetFormat(0);
  }

  // Interlinear data of `lines` lines, all shown in number order.
  CInterlinearData& Data(int lines, char marker = '|') {
    // The title has no interlinear data until this call asks for it with true. Each call adds its
    // lines to the same data, so a test calls it once.
    CInterlinearData& data = *title.GetInterlinearData(true);
    for (int i = 0; i < lines; ++i) data.AddLine().language = kEnglish;
    data.SetMarker(marker);
    return data;
  }

  std::unique_ptr<CRun> ReadOne(std::vector<std::uint8_t> bytes) {
    layout_testing::RunStream stream(std::move(bytes));
    std::unique_ptr<CRun> run = CreateRun(stream.file, &formats, &title, nullptr, 0);
    // A record must be consumed to its last byte. Tests of records that fail call CreateRun
    // directly instead.
    EXPECT_TRUE(stream.file.atEnd());
    return run;
  }

  // The reference is into the run the caller owns, so the unique_ptr must stay alive while the
  // stack is used.
  static CInterlinearRun& Stack(const std::unique_ptr<CRun>& run) {
    EXPECT_NE(run, nullptr);
    EXPECT_EQ(run->GetObjectType(), MFCObjectType::InterlinearRun);
    return static_cast<CInterlinearRun&>(*run);
  }

  // An empty result has three possible causes: an empty text run, a null pointer or a run of
  // another type. Where the difference matters, a test must check the run itself too.
  static std::u16string TextOf(CRun* run) {
    std::u16string text;
    if (run == nullptr || run->GetObjectType() != MFCObjectType::CharRun) return text;
    const CLString& string = static_cast<CCharRun*>(run)->GetText();
    for (int i = 0; i < string.GetLength(); ++i) text.push_back(string.GetAt(i));
    return text;
  }

  // The pointers are borrowed from the stack, which keeps ownership until RemoveRun hands a run
  // back. A line the stack does not have gives an empty list.
  std::vector<CRun*> Runs(const CInterlinearRun& stack, int line) {
    std::vector<CRun*> runs;
    stack.GetLineRuns(line, runs);
    return runs;
  }

  // The order of these members matters. The title points into the formats, so the formats are
  // declared first and destroyed last; the installation refers to the device, and the context is
  // obtained from the view.
  CFormatList formats;
  FakeTitle title;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 640, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

// --- Interlinear data ---

TEST_F(InterlinearTest, DataOrderSwitchesLinesOffAndOn) {
  CInterlinearData data;
  EXPECT_EQ(data.GetGapPercent(), 25);
  EXPECT_EQ(data.GetTextPercent(), 83);
  EXPECT_TRUE(data.AreFormatsPending());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(CInterlinearData::IsUnavailable(data.AddLine()));
  // An entry of 1000 + n stands for line n switched off. With 1005 in place 2, the shown order is
  // 0, 1, 3, 4, 5, where the 5 comes from the last place. Asking for all lines takes the 1000 off
  // again and gives 0, 1, 5, 3, 4, 5.
  data.SetOrderEntry(2, 1005);
  std::vector<std::int32_t> order;
  data.GetOrder(true, order);
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 3, 4, 5}));
  data.GetOrder(false, order);
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 5, 3, 4, 5}));
  data.SetOrderEntry(2, 5);
  data.GetOrder(true, order);
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 5, 3, 4, 5}));

  // Past the end (and below 0) nothing changes.
  data.SetOrderEntry(6, 3);
  data.SetOrderEntry(-1, 3);
  EXPECT_EQ(data.GetOrderCount(), 6);
  EXPECT_EQ(data.GetOrderEntry(6), -1);
  EXPECT_EQ(data.GetLine(6), nullptr);
  EXPECT_EQ(data.GetMeasureFormat(9), nullptr);
  data.SetMeasureFormat(9, &GetDefaultFormat());
}

TEST_F(InterlinearTest, DataTypeNamesAndHeights) {
  CInterlinearData data;
  CInterlinearData::Line& line = data.AddLine();
  CInterlinearData::SetDataTypeName(line, u"strongs");
  EXPECT_EQ(CInterlinearData::GetDataTypeName(line).view(), u"strongs");
  // An empty name replaces the earlier one, and a null name is accepted as an empty one.
  CInterlinearData::SetDataTypeName(line, u"");
  EXPECT_TRUE(CInterlinearData::GetDataTypeName(line).empty());
  CInterlinearData::SetDataTypeName(line, nullptr);
  EXPECT_TRUE(CInterlinearData::GetDataTypeName(line).empty());

  struct Case {
    std::int32_t height, percent, scaled;
  };
  // The exact percentages are 199.2, 4.98, 120, 398.4 and 2. The results are not simply rounded to
  // the nearest unit, as 199.2 gives 200 while 398.4 gives 398, and the last case shows a tiny
  // height raised to 5 even at 100 percent.
  for (const Case& c : {Case{240, 83, 200}, Case{6, 83, 5}, Case{240, 50, 120}, Case{480, 83, 398}, Case{2, 100, 5}})
    EXPECT_EQ(CInterlinearData::ScaleHeight(c.height, c.percent), c.scaled) << c.height << " " << c.percent;
}

TEST_F(InterlinearTest, LineFormatsComeFromTheDefaultFormat) {
  CInterlinearData& data = Data(1);
  CInterlinearData::Line& line = *data.GetLine(0);
  // The line's format takes its language from the setup and its height from the default format:
  // 240 at the standard 83 percent gives 200. The result is also stored in the line.
  CFormat* format = data.MakeLineFormat(&line);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(line.lineFormat, format);
  EXPECT_EQ(format->GetFlags(), 0x43000000u);
  EXPECT_EQ(format->GetLanguage(), kEnglish);
  const FontDescription& font = format->GetFontObject()->GetFontRecord();
  EXPECT_STREQ(font.faceName, "*Runtime Text");
  EXPECT_EQ(font.height, 200);
  // Found again, not added twice.
  EXPECT_EQ(data.MakeLineFormat(&line), format);
  // A reset drops the line's pointer and marks the formats as pending, so code that uses
  // lineFormat has to make it again first.
  data.ResetFormats();
  EXPECT_EQ(line.lineFormat, nullptr);
  EXPECT_TRUE(data.AreFormatsPending());

  // Data that belongs to no title has no default format to start from, so no line format can be
  // made.
  CInterlinearData orphan;
  EXPECT_EQ(orphan.MakeLineFormat(&orphan.AddLine()), nullptr);
  EXPECT_EQ(data.MakeLineFormat(nullptr), nullptr);
}

// --- Reading ---

TEST_F(InterlinearTest, WithoutInterlinearDataTheFactoryGivesNull) {
  ByteWriter w;
  writePackedStack(w, PackedStackSpec{});
  layout_testing::RunStream stream(w.take());
  // The capture must exist before CreateRun, as both messages are written during that call: first
  // the reason from the interlinear side, then the factory's own message with the record type 257.
  CapturedLog log(7, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(CreateRun(stream.file, &formats, &title, nullptr, 0), nullptr);
  EXPECT_NE(log.text().find("No internal Interlinear Data. Returning NULL CRun pointer."), std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find("Unable to read run type 257. Returning NULL pointer"), std::string::npos);
}

TEST_F(InterlinearTest, ALineMaskGivesMissingLinesAnEmptyDefaultRun) {
  Data(3);
  LineStackSpec spec;
  spec.length = 5;
  spec.lines = {StackLineSpec{true, {textRunRecord(u"logos")}, {}, {}}, StackLineSpec{false, {}, {}, {}},
                StackLineSpec{true, {textRunRecord(u"word"), textRunRecord(u"s")}, {}, {}}};
  ByteWriter w;
  writeLineStack(w, spec);
  const auto run = ReadOne(w.take());
  CInterlinearRun& stack = Stack(run);
  EXPECT_EQ(stack.GetRecordType(), 513);
  EXPECT_EQ(stack.GetLength(), 5);
  // Of these two bits, 0x0100 must be set and 0x0002 clear.
  EXPECT_EQ(stack.GetFlags() & 0x0102, 0x0100);
  ASSERT_EQ(Runs(stack, 0).size(), 1u);
  EXPECT_EQ(TextOf(Runs(stack, 0)[0]), u"logos");
  ASSERT_EQ(Runs(stack, 1).size(), 1u);
  EXPECT_EQ(TextOf(Runs(stack, 1)[0]), u"");
  // The empty text alone would not prove a placeholder was made, so its format is checked too: it
  // is the title's default.
  EXPECT_EQ(static_cast<CCharRun*>(Runs(stack, 1)[0])->GetFormat(), title.defaultFormat);
  EXPECT_EQ(title.styledRuns, 4);  // the three text runs read and the placeholder
  ASSERT_EQ(Runs(stack, 2).size(), 2u);
  // A run taken into a stack gets the stack as its parent and the state bit 0x0200. RemoveRun
  // undoes both.
  for (CRun* component : Runs(stack, 2)) {
    EXPECT_EQ(component->GetParentRun(), &stack);
    EXPECT_EQ(component->GetState() & 0x0200, 0x0200);
  }
}

TEST_F(InterlinearTest, PackedValuesFillTheLinesAfterTheFirst) {
  Data(3);
  PackedStackSpec spec;
  spec.values = "|A||B|C";  // C has no line left
  spec.runs = {textRunRecord(u"en")};
  ByteWriter w;
  writePackedStack(w, spec);
  const auto run = ReadOne(w.take());
  CInterlinearRun& stack = Stack(run);
  EXPECT_EQ(TextOf(Runs(stack, 0).at(0)), u"en");
  EXPECT_EQ(TextOf(Runs(stack, 1).at(0)), u"A");
  EXPECT_EQ(TextOf(Runs(stack, 2).at(0)), u"B");
  EXPECT_EQ(stack.GetStackLineCount(), 3);
  EXPECT_EQ(stack.GetLength(), 2);  // line 0's
  EXPECT_FALSE(title.interlinear->AreFormatsPending());
  EXPECT_EQ(static_cast<CCharRun*>(Runs(stack, 1)[0])->GetFormat(), title.interlinear->GetLine(1)->lineFormat);
  EXPECT_FALSE(stack.HasLink());
}

TEST_F(InterlinearTest, ATransliterationValueGetsALinkText) {
  // The version, transliteration language, script index and title markers have to be set before
  // the record is read, because the link text is made during reading. The language is the one Data
  // gives to the lines.
  CInterlinearData& data = Data(2, '#');
  data.SetVersion(1);
  data.SetTransliterationLanguage(kEnglish);
  data.SetScriptIndex(2);
  title.markers = "{<>}";
  PackedStackSpec spec;
  spec.values = "#logos";
  ByteWriter w;
  writePackedStack(w, spec);
  const auto run = ReadOne(w.take());
  CInterlinearRun& stack = Stack(run);
  ASSERT_EQ(Runs(stack, 1).size(), 1u);
  // The link is two marker characters and the value: "{" at index 0 of the title's markers and ">"
  // at index 2, the script index set above.
  EXPECT_STREQ(Runs(stack, 1)[0]->GetLink(), "{>logos");
  // A link on a run inside also sets the link flag 0x0001 on the stack itself.
  EXPECT_EQ(stack.GetFlags() & 0x0001, 0x0001);
}

TEST_F(InterlinearTest, SegmentTablesAndMergedRuns) {
  Data(2);
  LineStackSpec spec;
  spec.type = vestamar::test::kSegmentStackType;
  spec.options = 0x0001;
  spec.header.flags = 0x8000;
  // The title must know the field's bit before reading, as the stack's fields are worked out while
  // the record is read.
  title.fieldBits = {{"bible", 0x4}};
  // Each table entry is a first run and a run count. In the second line, {9, 1} starts past its
  // three runs and {0, 0} holds none, so only entries 0 and 3 name real runs.
  spec.lines = {StackLineSpec{true, {textRunRecord(u"a"), textRunRecord(u"b", 0x0200)}, {}, {{0, 1}}},
                StackLineSpec{true, {textRunRecord(u"x"), textRunRecord(u"y"), textRunRecord(u"z")}, {},
                              {{0, 1}, {9, 1}, {0, 0}, {2, 1}}}};
  ByteWriter w;
  writeLineStack(w, spec);
  const auto run = ReadOne(w.take());
  CInterlinearRun& stack = Stack(run);
  EXPECT_EQ(stack.GetFields() & 0x4, 0x4u);
  ASSERT_EQ(Runs(stack, 0).size(), 1u);  // "b" merged into "a"
  EXPECT_EQ(TextOf(Runs(stack, 0)[0]), u"ab");
  EXPECT_EQ(stack.GetSegmentMaximum(), 4);
  std::vector<CRun*> runs;
  // The result reaches further than the stored count of 1. It runs up to the first run of the next
  // segment that has runs, which is segment 3 at run 2, so it holds x and y and no run of the line
  // is lost.
  stack.GetSegmentRuns(1, 0, runs);
  ASSERT_EQ(runs.size(), 2u);  // up to segment 3's first run
  EXPECT_EQ(TextOf(runs[1]), u"y");
  // The same vector is passed again and again, so these calls also show that old results are
  // cleared, even when there is nothing to return.
  stack.GetSegmentRuns(1, 1, runs);  // past its line: kept empty
  EXPECT_TRUE(runs.empty());
  stack.GetSegmentRuns(1, 2, runs);
  EXPECT_TRUE(runs.empty());
  stack.GetSegmentRuns(1, 3, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(TextOf(runs[0]), u"z");
  stack.GetSegmentRuns(1, 4, runs);
  EXPECT_TRUE(runs.empty());
  stack.GetSegmentRuns(7, 0, runs);
  EXPECT_TRUE(runs.empty());
}

TEST_F(InterlinearTest, HostileRecordsEndCleanly) {
  Data(2);
  std::vector<std::vector<std::uint8_t>> records;
  {
    PackedStackSpec spec;
    // Counts are signed in the record, so a negative one must be refused before it is used as a
    // size or a loop limit. The next two records do the same with the line count and with the run
    // count of one line.
    spec.runCount = -1;
    ByteWriter w;
    writePackedStack(w, spec);
    records.push_back(w.take());
  }
  {
    LineStackSpec spec;
    spec.lineCount = -3;
    ByteWriter w;
    writeLineStack(w, spec);
    records.push_back(w.take());
  }
  {
    LineStackSpec spec;
    spec.lines = {StackLineSpec{true, {textRunRecord(u"a")}, std::int16_t{-2}, {}}};
    ByteWriter w;
    writeLineStack(w, spec);
    records.push_back(w.take());
  }
  {
    // A stack inside a stack.
    ByteWriter inner;
    writePackedStack(inner, PackedStackSpec{});
    LineStackSpec spec;
    // The inner record is a valid stack; what must fail is its place as a component of another
    // stack.
    spec.lines = {StackLineSpec{true, {inner.take()}, {}, {}}};
    ByteWriter w;
    writeLineStack(w, spec);
    records.push_back(w.take());
  }
  {
    // A run count the bytes cannot hold.
    PackedStackSpec spec;
    spec.runCount = 30000;
    ByteWriter w;
    writePackedStack(w, spec);
    records.push_back(w.take());
  }
  {
    LineStackSpec spec;
    spec.type = vestamar::test::kSegmentStackType;
    spec.options = 0x0001;
    spec.lines = {StackLineSpec{true, {textRunRecord(u"a")}, {}, {{0, 1}, {0, 1}}}};
    ByteWriter w;
    writeLineStack(w, spec);
    std::vector<std::uint8_t> bytes = w.take();
    bytes.resize(bytes.size() - 3);  // cut inside the segment table
    records.push_back(bytes);
  }
  for (const std::uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu}) {
    // Position counts that would not fit 32 bits.
    LineStackSpec spec;
    spec.length = length;
    ByteWriter w;
    writeLineStack(w, spec);
    records.push_back(w.take());
  }
  // The index printed on failure follows the order above: 0 to 2 are the negative counts, 3 the
  // nested stack, 4 the oversized run count, 5 the cut table and 6 to 8 the lengths.
  for (std::size_t i = 0; i < records.size(); ++i) {
    layout_testing::RunStream stream(records[i]);
    EXPECT_THROW(CreateRun(stream.file, &formats, &title, nullptr, 0), io::Exception) << i;
  }
  // A huge line count with an empty mask costs nothing.
  LineStackSpec spec;
  spec.lineCount = 32767;
  spec.mask = 0;
  ByteWriter w;
  writeLineStack(w, spec);
  const auto run = ReadOne(w.take());
  // The stack has the 2 lines of the title's data, not the 32767 the record claims.
  EXPECT_EQ(Stack(run).GetStackLineCount(), 2);
}

// --- Line operations ---

TEST_F(InterlinearTest, LineOperations) {
  Data(3);
  CInterlinearRun stack(&title, 514);
  auto word = std::make_unique<CCharRun>(kEnglish, u"abc", 3, formats.GetFormat(0), 0x8000, 0x0020, 0x7);
  // The stack takes ownership of the word and takes over its length, flags, state and fields,
  // which are the values checked next.
  stack.InitFromRun(std::move(word));
  EXPECT_EQ(stack.GetLength(), 3);
  EXPECT_EQ(stack.GetFlags(), 0x8000);
  EXPECT_EQ(stack.GetState(), 0x0020);
  EXPECT_EQ(stack.GetFields(), 0x7u);

  // The arguments are line, segment and run. Starting at segment 2 forces empty entries for
  // segments 0 and 1; p and q then share segment 2 from run 0, and r opens segment 3 at run 2,
  // which makes four entries.
  stack.AddRun(2, 2, std::make_unique<BoxRun>(1, 1, "p"));
  stack.AddRun(2, 2, std::make_unique<BoxRun>(1, 1, "q"));
  stack.AddRun(2, 3, std::make_unique<BoxRun>(1, 1, "r"));
  const auto* segments = stack.GetSegments(2);
  ASSERT_NE(segments, nullptr);
  ASSERT_EQ(segments->size(), 4u);
  EXPECT_EQ((*segments)[0].runCount, 0);
  EXPECT_EQ((*segments)[2].firstRun, 0);
  EXPECT_EQ((*segments)[3].firstRun, 2);
  EXPECT_EQ(stack.GetSegmentMaximum(), 4);
  std::vector<CRun*> runs;
  stack.GetSegmentRuns(2, 2, runs);
  EXPECT_EQ(runs.size(), 2u);
  stack.GetSegmentRuns(2, 0, runs);  // empty
  EXPECT_TRUE(runs.empty());
  stack.GetSegmentRuns(1, 0, runs);  // missing
  EXPECT_TRUE(runs.empty());

  // Removes q and gives it back to the caller, without a parent and without the component bit. Two
  // runs remain, so index 2 is now past the end and gives null.
  std::unique_ptr<CRun> removed = stack.RemoveRun(2, 1);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->GetState() & 0x0200, 0);
  EXPECT_EQ(removed->GetParentRun(), nullptr);
  EXPECT_EQ(Runs(stack, 2).size(), 2u);
  EXPECT_EQ(stack.RemoveRun(2, 2), nullptr);
  EXPECT_EQ(stack.RemoveRun(9, 0), nullptr);
  EXPECT_TRUE(Runs(stack, 9).empty());

  title.interlinear->SetOrderEntry(0, 1000);
  EXPECT_EQ(stack.GetPrimaryLine(true), 0);
  EXPECT_EQ(stack.GetPrimaryLine(false), 1);
  for (int i = 0; i < 3; ++i) title.interlinear->SetOrderEntry(i, 1000 + i);
  // With every line switched off there is no shown line to give, so the result still carries the
  // 1000 and is not a usable line number.
  EXPECT_EQ(stack.GetPrimaryLine(false), 1000);  // the first entry as it is
}

// --- Measuring, drawing, hit testing ---

TEST_F(InterlinearTest, MeasuringAddsTheGapUnderSeveralLines) {
  Data(3);
  CInterlinearRun stack(&title, 514);
  stack.AddRun(0, 0, std::make_unique<BoxRun>(30, 12, "w"));
  stack.AddRun(1, 0, std::make_unique<BoxRun>(20, 8, "t"));
  stack.AddRun(2, 0, std::make_unique<BoxRun>(50, 8, "g"));
  stack.Measure(dc);
  // The lines add up to 12 + 8 + 8 = 28, and the gap of 25 percent of 12 adds 3. The ascent is the
  // first line's 12, the descent is the remaining 19, and the width is that of the widest line,
  // 50.
  EXPECT_EQ(stack.GetHeight(), 31);
  EXPECT_EQ(stack.GetWidth(), 50);
  EXPECT_EQ(stack.GetAscent(), 12);
  EXPECT_EQ(stack.GetDescent(), 19);

  // One shown line: no gap.
  title.interlinear->SetOrderEntry(1, 1001);
  title.interlinear->SetOrderEntry(2, 1002);
  // Changing the order does not resize the stack by itself; it has to be measured again.
  stack.Measure(dc);
  EXPECT_EQ(stack.GetHeight(), 12);
  EXPECT_EQ(stack.GetWidth(), 30);

  // Nearest positions: the last fifth gives the end.
  stack.SetWidth(50);
  // Four fifths of the width 50 is 40, so 39 still gives the start and 40 gives the end.
  // XToPosition has no such rule and gives 0 even at 45.
  EXPECT_EQ(stack.XToNearestPosition(dc, 39), 0);
  EXPECT_EQ(stack.XToNearestPosition(dc, 40), stack.GetLength());
  EXPECT_EQ(stack.XToPosition(dc, 45), 0);
}

TEST_F(InterlinearTest, RowAlignmentRaisesEveryStackToTheTallest) {
  Data(2);
  CInterlinearRun low(&title, 514);
  low.AddRun(0, 0, std::make_unique<BoxRun>(10, 10, "a"));
  low.AddRun(1, 0, std::make_unique<BoxRun>(10, 6, "b"));
  CInterlinearRun high(&title, 514);
  high.AddRun(0, 0, std::make_unique<BoxRun>(10, 14, "c"));
  high.AddRun(1, 0, std::make_unique<BoxRun>(10, 4, "d"));
  low.Measure(dc);
  high.Measure(dc);
  CInterlinearRun::LineHeights merged;
  // Merging keeps the larger values, so the merged heights have to be cleared before the first
  // stack is merged in.
  CInterlinearRun::ClearLineHeights(merged);
  for (const CInterlinearRun* stack : {&low, &high}) {
    CInterlinearRun::LineHeights heights;
    stack->GetLineHeights(heights);
    CInterlinearRun::MergeLineHeights(merged, heights);
  }
  // Each line keeps its own maximum, here 14 from one stack and 6 from the other.
  EXPECT_EQ(merged.heights, (std::vector<std::int32_t>{14, 6}));
  // The total is the larger of the two stack totals, high's 14 + 4 plus its gap of 3. It is not
  // recomputed from the merged heights 14 and 6, which would give more than 21.
  EXPECT_EQ(merged.total, 14 + 4 + 3);
  for (CInterlinearRun* stack : {&low, &high}) {
    stack->SetLineHeights(merged);
    EXPECT_EQ(stack->GetLineHeight(0), 14);
    EXPECT_EQ(stack->GetLineHeight(1), 6);
    EXPECT_EQ(stack->GetHeight(), 21);
  }
  // Only the common length merges.
  CInterlinearRun::LineHeights longer{5, {1, 2, 30}};
  CInterlinearRun::MergeLineHeights(merged, longer);
  EXPECT_EQ(merged.heights, (std::vector<std::int32_t>{14, 6}));
}

TEST_F(InterlinearTest, DrawingReversesRightToLeftGroupsAndCentresLines) {
  Data(2);
  std::vector<std::string> log;
  CInterlinearRun stack(&title, 514);
  for (const char* name : {"1", "2", "3"}) stack.AddRun(0, 0, std::make_unique<BoxRun>(10, 10, name, &log, 0x0010));
  stack.AddRun(0, 0, std::make_unique<BoxRun>(10, 10, "plain", &log));
  stack.AddRun(1, 0, std::make_unique<BoxRun>(20, 5, "under", &log));
  title.interlinear->GetLine(1)->options = CInterlinearData::kRightToLeftLine;
  stack.Measure(dc);
  // Every x below is worked out from this width, so the test stops if it is wrong.
  ASSERT_EQ(stack.GetWidth(), 40);
  const std::uint32_t align = dc->GetTextAlign();
  // The three right-to-left boxes are drawn as 3, 2, 1 in steps of 10 from x = 100, and the plain
  // box after them keeps its place at 130. The lower line is 20 wide, which leaves (40 - 20) / 2 =
  // 10 on each side.
  EXPECT_TRUE(stack.Draw(dc, 100, 50, 10, 5));
  // Line 1 runs leftwards from the right edge, centred: 140 - 10.
  EXPECT_EQ(log, (std::vector<std::string>{"3@100,50/" + std::to_string(align), "2@110,50/" + std::to_string(align),
                                           "1@120,50/" + std::to_string(align), "plain@130,50/" + std::to_string(align),
                                           "under@130,55/68"}));
  EXPECT_EQ(dc->GetTextAlign(), align);

  // In a right-to-left paragraph lines run leftwards from x, except those
  // marked left to right, which start a width further left.
  log.clear();
  stack.SetState(CRun::kRightToLeftParagraph);
  title.interlinear->GetLine(1)->options = CInterlinearData::kLeftToRightLine;
  // The upper line steps left from 100 to 70. The lower one starts at 100 - 40 = 60 and is centred
  // by 10, which also gives 70.
  EXPECT_TRUE(stack.Draw(dc, 100, 50, 10, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"3@100,50/" + std::to_string(align), "2@90,50/" + std::to_string(align),
                                           "1@80,50/" + std::to_string(align), "plain@70,50/" + std::to_string(align),
                                           "under@70,55/66"}));
  EXPECT_EQ(dc->GetTextAlign(), align);

  // A highlight fills the stack's box first, in its colour.
  stack.SetHighlight(0x0000FF);
  view.clearCalls();
  // The box starts at 50 - 10 = 40 and is 10 + 5 = 15 tall, from the last two arguments, and is as
  // wide as the stack.
  stack.Draw(dc, 100, 50, 10, 5);
  // The backend sees the highlight box, then the alignment of the line
  // drawn left to right, restored after it.
  EXPECT_EQ(view.calls(), (std::vector<std::string>{"setBkColor rgba(1 0 0 1)",
                                                    "drawText \"\" {100 40 40 15} 0 fill rgba(1 0 0 1)",
                                                    "setBkColor rgba(1 1 1 1)", "setTextAlign 0", "setTextAlign 66",
                                                    "setTextAlign 0"}));

  // Hit test: a box run without a link answers nothing; outside gives none.
  EXPECT_EQ(stack.HitTestStack(5, 3, 0), nullptr);
  EXPECT_EQ(stack.HitTestStack(-1, 3, 0), nullptr);
}

TEST_F(InterlinearTest, HitTestFindsALinkRunOnItsLine) {
  Data(2);
  CInterlinearRun stack(&title, 514);
  stack.AddRun(0, 0, std::make_unique<BoxRun>(40, 10, "w"));
  auto linked = std::make_unique<BoxRun>(20, 6, "l");
  linked->SetLink("strongs.G3056");
  // The plain pointer is kept for the comparison, because the move gives ownership to the stack.
  CRun* target = linked.get();
  stack.AddRun(1, 0, std::move(linked));
  stack.Measure(dc);
  // The second line starts at the paragraph line's baseline (ascent 10).
  CHotSpot* hit = stack.HitTestStack(15, 12, 10);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetRun(), target);
  EXPECT_EQ(stack.HitTestStack(5, 12, 10), nullptr);  // left of the centred line
  EXPECT_EQ(stack.HitTestStack(15, 40, 10), nullptr);  // below every line
  // Through the run base, without a paragraph line, y is from the stack's
  // top: the first line, then the second below the first's baseline.
  EXPECT_EQ(CRun::HitTest(&stack, 15, 3, CRect{0, 0, 40, 20}), nullptr);
  hit = CRun::HitTest(&stack, 15, 12, CRect{0, 0, 40, 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetRun(), target);
  // Only a text run's hit says where it fell.
  hit = stack.HitTestStack(15, 12, 10);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetFurtherValue(0), -1);
  EXPECT_EQ(hit->GetFurtherValue(1), -1);
}

TEST_F(InterlinearTest, HitTestGivesTheLineAndWordOfALinkedTextRun) {
  struct Case {
    const char* name;
    std::uint16_t flags;  // of the second line's runs
    std::int32_t line;
    std::size_t drawn;  // the run hit, by drawing order
    const char16_t* text;
  };
  constexpr std::uint16_t kLink = 0x0001;
  Data(2);
  // The flags apply only to the second line; the word on the first line always has a link. In the
  // right-to-left case the run drawn first is "ef", the last one added.
  for (const Case& c : {Case{"left to right", kLink, 1, 1, u"cd"}, Case{"right to left", kLink | 0x0010, 1, 0, u"ef"},
                        Case{"the first line", kLink, 0, 0, u"word"}}) {
    SCOPED_TRACE(c.name);
    CInterlinearRun stack(&title, 514);
    stack.AddRun(0, 0, std::make_unique<CCharRun>(kEnglish, u"word", 4, formats.GetFormat(0), kLink, 0, 0));
    for (const char16_t* word : {u"ab", u"cd", u"ef"}) {
      stack.AddRun(1, 0, std::make_unique<CCharRun>(kEnglish, word, 2, formats.GetFormat(0), c.flags, 0, 0));
    }
    stack.Measure(dc);
    CInterlinearRun::LineHeights heights;
    stack.GetLineHeights(heights);
    ASSERT_EQ(heights.heights.size(), 2u);

    // The line is centred; the runs of a right-to-left line are drawn last first.
    std::vector<CRun*> runs = Runs(stack, c.line);
    if ((c.flags & 0x0010) != 0 && c.line == 1) std::reverse(runs.begin(), runs.end());
    std::int32_t lineWidth = 0;
    for (CRun* run : runs) lineWidth += run->GetTotalWidth();
    // Text widths come from the measured runs, so the expected x is computed: half the space left
    // over, then the widths of the runs drawn before the target.
    std::int32_t x = (stack.GetWidth() - lineWidth) / 2;
    for (std::size_t i = 0; i < c.drawn; ++i) x += runs[i]->GetTotalWidth();
    const std::int32_t y = c.line == 0 ? 1 : heights.heights[0];

    CHotSpot* hit = stack.HitTestStack(x + 3, y, stack.GetAscent());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(TextOf(hit->GetRun()), c.text);
    EXPECT_EQ(hit->GetFurtherValue(0), c.line * 65536 + static_cast<std::int32_t>(c.drawn));
    // The second value is the distance from the run's left edge, the 3 added to x in the call.
    EXPECT_EQ(hit->GetFurtherValue(1), 3);
  }
}

// --- Copying ---

TEST_F(InterlinearTest, CopyingStacksCellsOrWritesOneLine) {
  Data(3);
  LineStackSpec spec;
  spec.lines = {StackLineSpec{true, {textRunRecord(u"en")}, {}, {}}, StackLineSpec{false, {}, {}, {}},
                StackLineSpec{true, {textRunRecord(u"arche")}, {}, {}}};
  ByteWriter w;
  writeLineStack(w, spec);
  const auto run = ReadOne(w.take());
  CInterlinearRun& stack = Stack(run);
  stack.Measure(dc);

  RecordingSink table(CD_HTML | CD_INTERLINEAR_TABLE);
  stack.Copy(table, 0, -1);
  EXPECT_NE(table.transcript.find("C("), std::string::npos) << table.transcript;
  // The missing middle line is written as a non-breaking space, so its place in the cell is kept.
  EXPECT_NE(table.transcript.find("B(&#160;)"), std::string::npos) << table.transcript;
  EXPECT_NE(table.transcript.find("arche"), std::string::npos);
  EXPECT_EQ(table.transcript.substr(table.transcript.size() - 6), "l()c()");

  RecordingSink plain(CD_UNICODE);
  stack.Copy(plain, 0, -1);
  EXPECT_EQ(plain.transcript.find("arche"), std::string::npos) << plain.transcript;
  EXPECT_NE(plain.transcript.find("en"), std::string::npos);
  EXPECT_EQ(plain.transcript.find("&#160;"), std::string::npos);

  // One shown line: no cell.
  title.interlinear->SetOrderEntry(0, 1000);
  title.interlinear->SetOrderEntry(1, 1001);
  RecordingSink single(CD_HTML | CD_INTERLINEAR_TABLE);
  stack.Copy(single, 0, -1);
  EXPECT_EQ(single.transcript.find("C("), std::string::npos) << single.transcript;
  EXPECT_NE(single.transcript.find("arche"), std::string::npos);
  RecordingSink first(CD_HTML | CD_INTERLINEAR_LINE0);
  stack.Copy(first, 0, -1);
  EXPECT_EQ(first.transcript.find("arche"), std::string::npos) << first.transcript;
}

// --- Format changes ---

TEST_F(InterlinearTest, FormatChangesPaintTheHighlightAndScaleTheOtherLines) {
  Data(2);
  CInterlinearRun stack(&title, 514);
  stack.AddRun(0, 0, std::make_unique<CCharRun>(kEnglish, u"a", 1, formats.GetFormat(0), 0, 0, 0));
  stack.AddRun(1, 0, std::make_unique<CCharRun>(kEnglish, u"b", 1, formats.GetFormat(0), 0, 0, 0));
  stack.Measure(dc);

  CFormatChange background;
  // The change mixes a background, which the stack keeps as its highlight, with bold, which goes
  // down to the runs of both lines.
  background.setFlags = 0x4000 | CFormat::kBold;
  background.backColor = 0x00FF00;
  stack.ApplyFormatChange(dc, background);
  EXPECT_EQ(stack.GetHighlight(), 0x00FF00);
  const CFormat* primary = static_cast<CCharRun*>(Runs(stack, 0)[0])->GetFormat();
  const CFormat* other = static_cast<CCharRun*>(Runs(stack, 1)[0])->GetFormat();
  EXPECT_NE(primary->GetFlags() & CFormat::kBold, 0u);
  EXPECT_EQ(primary->GetFlags() & 0x4000, 0u);  // the background is the stack's
  EXPECT_EQ(primary->GetFontObject()->GetFontRecord().height, 240);
  // Lines other than the primary one are scaled to 83 percent, 240 to 200, and still receive the
  // bold flag.
  EXPECT_EQ(other->GetFontObject()->GetFontRecord().height, 200);
  EXPECT_NE(other->GetFlags() & CFormat::kBold, 0u);

  CFormatChange clear;
  clear.clearFlags = 0x4000;
  stack.ApplyFormatChange(dc, clear);
  // A highlight of -1 means none; 0 could not serve, as it is the colour black.
  EXPECT_EQ(stack.GetHighlight(), -1);

  // Formats are scaled once, whether the change comes before measuring or a
  // run is added after it.
  CInterlinearRun fresh(&title, 514);
  fresh.AddRun(0, 0, std::make_unique<CCharRun>(kEnglish, u"a", 1, formats.GetFormat(0), 0, 0, 0));
  fresh.AddRun(1, 0, std::make_unique<CCharRun>(kEnglish, u"b", 1, formats.GetFormat(0), 0, 0, 0));
  fresh.ApplyFormatChange(dc, background);
  fresh.Measure(dc);
  // This run arrives at the full height 240 after the others have been scaled, so the next Measure
  // must scale it alone.
  fresh.AddRun(1, 1, std::make_unique<CCharRun>(kEnglish, u"c", 1, formats.GetFormat(0), 0, 0, 0));
  fresh.Measure(dc);
  // Measuring once more must change nothing: a second scaling would take 200 down to about 166.
  fresh.Measure(dc);
  for (CRun* run : Runs(fresh, 1))
    EXPECT_EQ(static_cast<CCharRun*>(run)->GetFormat()->GetFontObject()->GetFontRecord().height, 200);
  EXPECT_EQ(static_cast<CCharRun*>(Runs(fresh, 0)[0])->GetFormat()->GetFontObject()->GetFontRecord().height, 240);
}

}  // namespace interlinear_run_test
