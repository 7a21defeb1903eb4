// Input-field and dynamic-insert runs: their records, measures and output.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "layout/base/copy_sink.h"
#include "layout/format/format_list.h"
#include "layout/runs/input_runs.h"
#include "layout/article/run_factory.h"
#include "layout/runs/run_fakes.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/run_record_writer.h"

namespace input_runs_test {

using layout_testing::RecordingSink;
using vestamar::test::ByteWriter;
using vestamar::test::InputRunFields;

// A run with this bit measures as zero, and a hidden field writes nothing when copied.
constexpr std::uint16_t kHiddenFlag = 0x0080;
constexpr std::uint16_t kLineBreakFlag = 0x0020;
// The top bit of the 16-bit flags, used to check that the whole value survives the read.
constexpr std::uint16_t kBibleTextFlag = 0x8000;

// The file and usually the bytes are gone by the time the caller looks at the run, so the run must
// hold its own copies of its texts. Without a list, the factory gets a null format pointer.
std::unique_ptr<CRun> ReadOne(const std::vector<std::uint8_t>& bytes, CFormatList* formats = nullptr) {
  input::MemFile<util::op::Noop> file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  return CreateRun(file, formats, nullptr, nullptr, 0);
}

// Callers fill the fields by position: flags, rows, size, format index, then the two texts.
std::vector<std::uint8_t> InputRecord(const InputRunFields& fields) {
  ByteWriter w;
  vestamar::test::writeInputRun(w, fields);
  return w.take();
}

// The empty middle text shows that an empty string keeps its place; if it were skipped, "third"
// would turn up at index 1.
std::vector<std::uint8_t> InsertRecord(std::uint16_t flags, std::uint16_t format) {
  ByteWriter w;
  vestamar::test::writeDynamicInsertRun(w, flags, format, "first", "", "third");
  return w.take();
}

TEST(InputRunRecords, BothKindsReadTheirTextsAndTakeOnePosition) {
  const std::unique_ptr<CRun> input = ReadOne(InputRecord({kBibleTextFlag, 3, 20, 0, u"name\u00E9", u""}));
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(input->GetObjectType(), MFCObjectType::InputRun);
  const auto& field = static_cast<const CInputRun&>(*input);
  EXPECT_EQ(field.GetFlags(), kBibleTextFlag);
  EXPECT_EQ(field.GetRows(), 3);
  EXPECT_EQ(field.GetSize(), 20);
  EXPECT_EQ(field.GetText(0), unicode::ustring(u"name\u00E9"));
  EXPECT_TRUE(field.GetText(1).empty());
  EXPECT_EQ(field.GetPositionCount(), 1);

  const std::unique_ptr<CRun> insert = ReadOne(InsertRecord(kBibleTextFlag, 0));
  ASSERT_NE(insert, nullptr);
  // A dynamic insert reports the plain Run object type, so the type value can't identify it and a
  // dynamic_cast is needed.
  ASSERT_NE(dynamic_cast<CDynamicInsertRun*>(insert.get()), nullptr);
  EXPECT_EQ(insert->GetObjectType(), MFCObjectType::Run);
  const auto& place = static_cast<const CDynamicInsertRun&>(*insert);
  EXPECT_EQ(place.GetText(0), "first");
  EXPECT_EQ(place.GetText(1), "");
  EXPECT_EQ(place.GetText(2), "third");
  EXPECT_EQ(place.GetPositionCount(), 1);
}

TEST(InputRunRecords, FormatPastTheListIsTheDefaultForBoth) {
  CFormatList formats;
  // Index 7 lies past the end of the new list. The comparison is by address, so both kinds must
  // point at the shared default format itself, not at null or a copy.
  for (const auto& bytes : {InputRecord({0, 1, 20, 7, {}, {}}), InsertRecord(0, 7)}) {
    const std::unique_ptr<CRun> run = ReadOne(bytes, &formats);
    ASSERT_NE(run, nullptr);
    const CFormat* format = run->GetObjectType() == MFCObjectType::InputRun
                                ? static_cast<const CInputRun&>(*run).GetFormat()
                                : static_cast<const CDynamicInsertRun&>(*run).GetFormat();
    EXPECT_EQ(format, &GetDefaultFormat());
  }
}

TEST(InputRunRecords, RecordsCutShortThrowAtEveryCut) {
  const std::vector<std::vector<std::uint8_t>> records{InputRecord({0, 3, 0, 0, u"ab", u"c"}),
                                                       InsertRecord(0, 0)};
  for (const auto& whole : records) {
    // Whole, the record reads; any shorter cut past the type fails cleanly.
    EXPECT_NE(ReadOne(whole), nullptr);
    for (std::size_t cut = 2; cut < whole.size(); ++cut) {
      const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_THROW(ReadOne(part), io::OverrunError) << "cut at " << cut;
    }
  }
  // A count larger than the bytes left is refused before anything is made.
  ByteWriter w;
  // The last value is a text count of 65,535 with no bytes behind it.
  w.u16(vestamar::test::kInputRunType).u16(0).u16(1).u16(1).u16(0).u16(0xFFFF);
  EXPECT_THROW(ReadOne(w.take()), io::OverrunError);
}

class MeasuredInputRuns : public ::testing::Test {
 protected:
  MeasuredInputRuns() {
    // Ascender 9 and descender -3 span 12, the same height the view reports for "M".
    device.metrics.font.ascender = 9;
    device.metrics.font.descender = -3;
  }
  // Member order matters: the installation refers to the device, and dc is taken from the view, so
  // each must be declared after what it uses. Destruction then runs the other way round.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  // "M" measures 10 by 12.
  platform::RecordingHostView view{platform::ViewRect{0, 0, 400, 300},
                                   platform::RecordingMetrics{10, 12, platform::FontMetrics{9, -3, 7, 10, 14, 5, 0}}};
  CDC* dc = VWndView::Install(view).cdc();
};

TEST_F(MeasuredInputRuns, FieldRoomIsTheSizeOrEightyColumnsOverTheRows) {
  struct Case {
    std::uint16_t rows, size;
    std::int32_t width, height;
  };
  // A column is 11 wide (10 for "M" plus 1) and a row 13 high (12 plus 1). Size 20 gives 20 * 11 =
  // 220 and a single row, even with 3 rows stored. Size 0 gives 80 * 11 = 880 and 3 * 13 = 39, or
  // height 0 when there are no rows.
  for (const Case& c : {Case{3, 20, 220, 13}, Case{3, 0, 880, 39}, Case{0, 0, 880, 0}, Case{1, 1, 11, 13}}) {
    const std::unique_ptr<CRun> run = ReadOne(InputRecord({0, c.rows, c.size, 0, {}, {}}));
    run->Measure(dc);
    EXPECT_EQ(run->GetWidth(), c.width) << c.rows << "/" << c.size;
    EXPECT_EQ(run->GetHeight(), c.height) << c.rows << "/" << c.size;
    EXPECT_EQ(run->GetAscent() + run->GetDescent(), c.height);
  }
}

TEST_F(MeasuredInputRuns, HiddenRunsMeasureNothing) {
  // Without the hidden flag the same field measures 220 by 13, so the zeros come from the flag
  // alone.
  const std::unique_ptr<CRun> field = ReadOne(InputRecord({kHiddenFlag, 3, 20, 0, {}, {}}));
  field->Measure(dc);
  EXPECT_EQ(field->GetWidth(), 0);
  EXPECT_EQ(field->GetHeight(), 0);
  EXPECT_EQ(field->GetAscent(), 0);
  EXPECT_EQ(field->GetDescent(), 0);

  const std::unique_ptr<CRun> insert = ReadOne(InsertRecord(kHiddenFlag, 0));
  insert->Measure(dc);
  EXPECT_EQ(insert->GetWidth(), 0);
  EXPECT_EQ(insert->GetHeight(), 0);
}

TEST_F(MeasuredInputRuns, DynamicInsertMeasuresAnMAndDrawsNothing) {
  // Format index 3 is given with no list to look it up in, and the insert still measures.
  const std::unique_ptr<CRun> insert = ReadOne(InsertRecord(0, 3));
  insert->Measure(dc);
  EXPECT_EQ(insert->GetWidth(), 10);
  EXPECT_EQ(insert->GetHeight(), 12);
  // Drops whatever measuring recorded, so that the list checked below holds Draw's calls alone.
  view.clearCalls();
  EXPECT_TRUE(insert->Draw(dc, 0, 0, 10, 2));
  EXPECT_TRUE(view.calls().empty());
}

TEST(InputRunOutput, SpaceInTextAndRtfNonBreakingSpaceInHtml) {
  struct Case {
    std::uint32_t flags;
    std::string transcript;
  };
  const std::unique_ptr<CRun> field = ReadOne(InputRecord({0, 1, 20, 0, {}, {}}));
  const std::unique_ptr<CRun> broken = ReadOne(InputRecord({kLineBreakFlag, 1, 20, 0, {}, {}}));
  const std::unique_ptr<CRun> insert = ReadOne(InsertRecord(0, 0));
  // HTML gets a numbered non-breaking space in place of the plain one. CD_RICH_TEXT writes nothing
  // by itself and doesn't change the HTML form when combined with it.
  for (const Case& c : {Case{CD_UNICODE, "T( )"}, Case{CD_UNICODE_LANG, "T( )"}, Case{CD_LANGUAGE_RUNS, "T( )"},
                        Case{CD_TEXT8, "B( )"}, Case{CD_RTF, "B( )"}, Case{CD_HTML, "T(&#160;)"},
                        Case{CD_HTML_UNICODE | CD_RICH_TEXT, "T(&#160;)"}, Case{CD_RICH_TEXT, ""}}) {
    RecordingSink sink(c.flags);
    field->Copy(sink, 0, 1);
    EXPECT_EQ(sink.transcript, c.transcript) << c.flags;
    // A second sink keeps the two runs apart; the insert writes nothing in these formats although
    // it takes a position.
    RecordingSink none(c.flags);
    insert->Copy(none, 0, 1);
    EXPECT_EQ(none.transcript, "") << c.flags;
  }
  RecordingSink html(CD_HTML);
  broken->Copy(html, 0, 1);
  // The break comes first and as a separate write, before the field's own space.
  EXPECT_EQ(html.transcript, "T(<br />)T(&#160;)");
}

TEST(InputRunOutput, HiddenFieldWritesNothing) {
  const std::unique_ptr<CRun> field = ReadOne(InputRecord({kHiddenFlag, 1, 20, 0, {}, {}}));
  // The visible field writes something for each of these three formats in the test above, so an
  // empty transcript is due to the flag.
  for (const std::uint32_t flags : {CD_UNICODE, CD_RTF, CD_HTML}) {
    RecordingSink sink(flags);
    field->Copy(sink, 0, 1);
    EXPECT_EQ(sink.transcript, "");
  }
}

}  // namespace input_runs_test
