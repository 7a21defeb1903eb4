/*
 * Writes single data-type records into memory, reads them back through the run factory and checks
 * the reference, copied output and size of the run that results. The fixture's Read returns the
 * run, or null when the factory dropped the record, and CopyOf turns a run into a transcript
 * string that tests compare. Records with false lengths or cut short must throw, while a text the
 * reference refuses gives null. The Bible cases use a sink of their own, because they also look at
 * the reference the sink holds after the copy.
 */
#include "layout/runs/data_type_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "layout/references/data_type_reference.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "refs/maps/ref_maps.h"
#include "refs/reference_data_fixture.h"
#include "support/captured_log.h"
#include "support/run_record_writer.h"

namespace data_type_run_test {

using layout_testing::FakeTitle;
using layout_testing::RecordingSink;
using layout_testing::RunStream;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;

class DataTypeRunTest : public refs::testing::ReferenceDataTest {
 protected:
  // One data-type record through the factory; null when it was dropped.
  static std::unique_ptr<CDataTypeRun> Read(const std::string& text, std::uint16_t flags = 0,
                                            std::uint16_t options = 0) {
    ByteWriter w;
    vestamar::test::writeDataTypeRun(w, flags, options, text);
    RunStream stream(w.take());
    CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
    std::unique_ptr<CRun> run = stream.next();
    // Checked before the null test, so a dropped record must be consumed too; otherwise the next
    // run in a stream would start in the middle of this one.
    EXPECT_TRUE(stream.file.atEnd()) << text;
    if (run == nullptr) return nullptr;
    EXPECT_EQ(run->GetObjectType(), MFCObjectType::DataTypeRun);
    // Ownership moves from the base pointer to the derived one; the cast relies on the object type
    // checked just above.
    return std::unique_ptr<CDataTypeRun>(static_cast<CDataTypeRun*>(run.release()));
  }

  static std::string CopyOf(CDataTypeRun& run, std::uint32_t flags, ITitle* title = nullptr) {
    RecordingSink sink(flags, title);
    // The run takes no positions, yet its marks are still written for the range 0 to -1.
    run.Copy(sink, 0, -1);
    return sink.transcript;
  }
};

TEST_F(DataTypeRunTest, ReadsTheReferenceItsTextNames) {
  const auto bible = Read("bible.1.2.3");
  ASSERT_NE(bible, nullptr);
  ASSERT_NE(bible->GetReference(), nullptr);
  EXPECT_STREQ(bible->GetReference()->GetType(), "bible");
  ASSERT_NE(bible->GetReference()->GetBibleReference(), nullptr);
  EXPECT_EQ(bible->GetPositionCount(), 0);

  // Capitals: the name is kept lower-cased, but only "bible" exactly so
  // gives the display options a Bible reference.
  const auto capitals = Read("Bible.1.2.3");
  ASSERT_NE(capitals, nullptr);
  EXPECT_STREQ(capitals->GetReference()->GetType(), "bible");
  EXPECT_EQ(capitals->GetReference()->GetBibleReference(), nullptr);

  // The reference ends at the first space, so "and more text" is left out of the full text.
  const auto trailing = Read("strongs.G3056 and more text");
  ASSERT_NE(trailing, nullptr);
  std::string full;
  trailing->GetReference()->GetFullText(full);
  EXPECT_EQ(full, "strongs.G3056");

  // The same text that gave a Bible reference above gives none once the option marks the run as
  // second kind.
  const auto second = Read("bible.1.2.3", 0, CDataTypeRun::kSecondKind);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetReference()->GetBibleReference(), nullptr);

  // Texts the reference refuses drop the run; the record is read whole.
  EXPECT_EQ(Read("strongs G3056.x"), nullptr);
  // Like "strongs G3056.x", these two have no dot before the first space or the end.
  EXPECT_EQ(Read("nodot"), nullptr);
  EXPECT_EQ(Read(""), nullptr);
}

TEST_F(DataTypeRunTest, LengthsTheRecordCannotHoldFailBeforeAnyAllocation) {
  // n = 0xFFFFFFFF would wrap n + 1 to 0; with a 20-byte record it is refused.
  ByteWriter w;
  // The last argument replaces the stored length, while the text written stays eleven characters
  // long.
  vestamar::test::writeDataTypeRun(w, 0, 0, "bible.1.2.3", 0xFFFFFFFF);
  std::vector<std::uint8_t> bytes = w.take();
  bytes.resize(20, 0);
  RunStream stream(bytes);
  EXPECT_THROW(stream.next(), io::Exception);

  // Every cut of a good record fails cleanly.
  ByteWriter good;
  vestamar::test::writeDataTypeRun(good, 0x0020, 0, "strongs.G3056");
  const std::vector<std::uint8_t> whole = good.take();
  // Cuts start at 2 because the first two bytes are the run type; from there on a missing byte
  // belongs to the record itself.
  for (std::size_t cut = 2; cut < whole.size(); ++cut) {
    RunStream cutStream(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    EXPECT_THROW(cutStream.next(), io::Exception) << cut;
  }

  // A stored byte that is not zero still ends the text.
  ByteWriter unterminated;
  vestamar::test::writeRunType(unterminated, vestamar::test::kDataTypeRunType);
  // The length 3 leaves out the terminator, so four bytes follow it, with X where the zero would
  // be.
  unterminated.u16(0).u16(0).u32(3).text("a.bX");
  RunStream unterminatedStream(unterminated.take());
  std::unique_ptr<CRun> run = unterminatedStream.next();
  ASSERT_NE(run, nullptr);
  std::string full;
  static_cast<CDataTypeRun&>(*run).GetReference()->GetFullText(full);
  EXPECT_EQ(full, "a.b");
}

TEST_F(DataTypeRunTest, CopiesReferenceMarks) {
  FakeTitle title;
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t flags;
    std::uint16_t options;
    std::uint32_t sinkFlags;
    std::uint32_t titleOptions;
    std::string expected;
  };
  // Flag 0x0020 puts a line break before the mark, written as a space for Unicode and as \line for
  // RTF, and 0x0080 hides the run. Hiding removes the break but not the mark, while a sink without
  // CD_REFS gets the break but no mark.
  const Case cases[] = {
      {"a mark of another type", "strongs.G3056", 0, 0, CD_UNICODE | CD_REFS, 0, "M(strongs|strongs.G3056)"},
      {"no reference marks asked", "strongs.G3056", 0x0020, 0, CD_UNICODE, 0, "T( )"},
      {"second kind: the line break only", "bible.1.2.3", 0x0020, CDataTypeRun::kSecondKind, CD_RTF | CD_REFS, 0,
       "B(\\line )"},
      {"a hidden run still copies", "strongs.G3056", 0x0080, 0, CD_HTML | CD_REFS, 0, "M(strongs|strongs.G3056)"},
      {"a hidden run has no line break", "strongs.G3056", 0x0020 | 0x0080, 0, CD_RTF | CD_REFS, 0,
       "M(strongs|strongs.G3056)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = Read(c.text, c.flags, c.options);
    ASSERT_NE(run, nullptr);
    title.options = c.titleOptions;
    EXPECT_EQ(CopyOf(*run, c.sinkFlags, &title), c.expected);
  }
}

TEST_F(DataTypeRunTest, BibleReferencesBecomeTheSinksCurrentReference) {
  FakeTitle title;
  auto copyInto = [&](const std::string& text, std::uint32_t titleOptions, refs::CExtRef* current) {
    const auto run = Read(text);
    EXPECT_NE(run, nullptr);
    // The lambda returns a value, so it can't use ASSERT_NE, which returns nothing; it leaves by
    // hand before the null run is used.
    if (run == nullptr) return std::string();
    title.options = titleOptions;
    RecordingSink sink(CD_UNICODE | CD_REFS, &title);
    run->Copy(sink, 0, -1);
    *current = sink.current;
    return sink.transcript;
  };
  refs::CExtRef expected;
  ASSERT_GE(expected.SetFromText("bible.1.2.3"), 0);
  ASSERT_TRUE(expected.IsValid());
  // The number is worked out from the same text instead of being written down, so the test doesn't
  // depend on how the map numbers its verses.
  const std::string number = std::to_string(expected.GetNumber());

  refs::CExtRef current;
  EXPECT_EQ(copyInto("bible.1.2.3", 0, &current), "R(" + number + ")W()");
  EXPECT_EQ(current.GetNumber(), expected.GetNumber());
  EXPECT_EQ(current.GetRefMap(), kjv());
  // The title writes the marks itself.
  EXPECT_EQ(copyInto("bible.1.2.3", ITitle::kNoImmediateReferenceMarks, &current), "R(" + number + ")");
  // Capitals take the Bible path too.
  EXPECT_EQ(copyInto("Bible.1.2.3", 0, &current), "R(" + number + ")W()");

  // A named map: book 64 chapter 1 has three verses there.
  refs::CExtRef inMap;
  ASSERT_GE(inMap.SetFromText("bible.64.1.3", kTestMapName), 0);
  // The lower-case, hyphenated name after the plus sign still finds the map that kTestMapName
  // names.
  const std::string mapped = copyInto("bible+test-map.64.1.3", 0, &current);
  EXPECT_EQ(current.GetRefMap(), testMap()) << mapped;
  EXPECT_EQ(mapped, "R(" + std::to_string(inMap.GetNumber()) + ")W()");
  // An unknown map name is the default map, as for every reference.
  EXPECT_EQ(copyInto("bible+nosuchmap.1.2.3", 0, &current), "R(" + number + ")W()");
  EXPECT_EQ(current.GetRefMap(), kjv());
}

TEST_F(DataTypeRunTest, NeitherMeasuresNorDraws) {
  const auto run = Read("strongs.G3056", 0x0020 | 0x0080);
  ASSERT_NE(run, nullptr);
  // Sizes other than zero are set first, so the zeros below prove that Measure clears them.
  // Neither Measure nor Draw needs a device context here.
  run->SetWidth(9);
  run->SetHeight(4);
  run->Measure(nullptr);
  EXPECT_EQ(run->GetWidth(), 0);
  EXPECT_EQ(run->GetHeight(), 0);
  EXPECT_TRUE(run->Draw(nullptr, 1, 2, 3, 4));
  run->Reset();
  EXPECT_EQ(run->GetReference(), nullptr);
  EXPECT_EQ(run->GetFlags(), 0);
}

}  // namespace data_type_run_test
