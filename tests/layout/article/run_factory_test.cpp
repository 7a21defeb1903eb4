/*
 * Feeds hand-written run records to the reader and checks the run objects that come out. Each test
 * fills a ByteWriter through the record helpers, hands the bytes to a RunStream and calls next(),
 * which builds one run and leaves the stream at the following record. The order of writing is
 * therefore the order in which runs must be read back. An unknown type gives null and reading can
 * go on, while data that ends too early and counts or lengths that cannot be right throw two
 * different errors.
 */
#include "layout/article/run_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "files/io/exceptions.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/document_level_run.h"
#include "layout/runs/embedded_runs.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/runs/mark_run.h"
#include "layout/runs/run_fakes.h"
#include "layout/runs/run_stream.h"
#include "layout/runs/tab_run.h"
#include "support/captured_log.h"
#include "support/run_record_writer.h"

namespace run_factory_test {

using layout_testing::FakeTitle;
using layout_testing::RunStream;
using vestamar::test::ByteWriter;
using vestamar::test::CapturedLog;
using vestamar::test::RunHeaderSpec;

TEST(RunFactory, EachTypeBuildsItsKind) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*write)(ByteWriter&);
    MFCObjectType kind;
    // The positions the run takes up in its paragraph: 3 for "abc", 1 for a tab or a picture, 0
    // for marks and fields.
    std::int32_t length;
  };
  const Case cases[] = {
      {"tab 33", [](ByteWriter& w) { vestamar::test::writeTabRun(w, 33, {0x0010, "", {}, {}}); }, MFCObjectType::TabRun,
       1},
      {"tab 34", [](ByteWriter& w) { vestamar::test::writeTabRun(w, 34); }, MFCObjectType::TabRun, 1},
      {"metafile 49",
       [](ByteWriter& w) { vestamar::test::writeMetafileRun(w, {}, 1440, 720, {1, 2, 3, 4, 5}); },
       MFCObjectType::WMFRun, 1},
      {"embedded 65", [](ByteWriter& w) { vestamar::test::writeEmbeddedRun(w, {}, "object data"); },
       MFCObjectType::EmbRun, 1},
      {"text mark 81", [](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 1, "anchor"); },
       MFCObjectType::MarkRun, 0},
      {"special 113", [](ByteWriter& w) { vestamar::test::writeSpecialRun(w, 0, 1); }, MFCObjectType::SpecialRun, 1},
      {"field 129", [](ByteWriter& w) { vestamar::test::writeFieldRun(w); }, MFCObjectType::FieldRun, 0},
      {"text 17",
       [](ByteWriter& w) {
         vestamar::test::TextRunSpec spec;
         spec.text = u"abc";
         vestamar::test::writeTextRun(w, spec);
       },
       MFCObjectType::CharRun, 3},
      {"compact text 18",
       [](ByteWriter& w) {
         vestamar::test::TextRunSpec spec;
         spec.type = vestamar::test::kCompactTextRunType;
         spec.charSet = 0;
         // Compact text is given as single bytes with a character set instead of UTF-16, and still
         // counts one position per character here: "ab" gives 2.
         spec.bytes = "ab";
         vestamar::test::writeTextRun(w, spec);
       },
       MFCObjectType::CharRun, 2},
      {"field text 19",
       [](ByteWriter& w) {
         // The text is left at the spec's default, and a run of length 0 is still built rather
         // than refused.
         vestamar::test::TextRunSpec spec;
         spec.type = vestamar::test::kFieldTextRunType;
         vestamar::test::writeTextRun(w, spec);
       },
       MFCObjectType::CharRun, 0},
      {"data type 82", [](ByteWriter& w) { vestamar::test::writeDataTypeRun(w, 0, 0, "strongs.G3056"); },
       MFCObjectType::DataTypeRun, 0},
      {"document level 769", [](ByteWriter& w) { vestamar::test::writeDocumentLevelRun(w, 0, 7, 1); },
       MFCObjectType::DocumentLevelRun, 0},
  };
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    c.write(w);
    w.u16(0xBEEF);  // the next record's bytes stay unread
    RunStream stream(w.take());
    const std::unique_ptr<CRun> run = stream.next();
    // An assertion rather than an expectation, because the checks below dereference the run.
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetObjectType(), c.kind);
    EXPECT_EQ(run->GetLength(), c.length);
    // The two bytes of 0xBEEF must be all that is left. A reader that took one byte too many or
    // too few would build the right kind and still fail here.
    EXPECT_EQ(stream.file.position() + 2, stream.file.length());
  }
  // These two are built directly, without a record, to pin down what the default constructors
  // give.
  EXPECT_EQ(CEndOfParagraphRun().GetObjectType(), MFCObjectType::EndOfParagraphRun);
  EXPECT_EQ(CTabRun().GetTabKind(), CTabRun::kPlainTab);
}

// Five records lie back to back in one stream, so a reader that misjudges its own size also spoils
// the checks of the records after it.
TEST(RunFactory, RecordFieldsAreKept) {
  ByteWriter w;
  // Flags with the top bit set show that the word is kept unsigned: a signed 16-bit field would
  // read back as -32752.
  vestamar::test::writeTabRun(w, 34, {0x8010, "", {}, {}});
  vestamar::test::writeSpecialRun(w, 0x0200, 0x00010003);
  vestamar::test::writeDocumentLevelRun(w, 0x0004, 0xCAFEF00D, 2);
  vestamar::test::writeEmbeddedRun(w, {0x0001, "link", {}, {}}, "object");
  // 70000 bytes do not fit a 16-bit length, which would wrap to 4464 and leave the stream short of
  // its end. The width of -200 shows that the sign is kept.
  vestamar::test::writeMetafileRun(w, {}, -200, 300, std::vector<std::uint8_t>(70000, 0xAB));
  RunStream stream(w.take());
  FakeTitle title;
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);

  auto tab = stream.next(&title, 0x0020);
  // The casts in this test are unchecked and rely on the order in which the records were written
  // above; a reordered record would make them invalid.
  auto* tabRun = static_cast<CTabRun*>(tab.get());
  EXPECT_EQ(tabRun->GetTabKind(), CTabRun::kPositionedTab);
  EXPECT_EQ(tabRun->GetTabTarget(), -1);
  EXPECT_EQ(tabRun->GetFlags(), 0x8010);
  EXPECT_EQ(tabRun->GetState(), 0);  // only text and interlinear runs take the paragraph's state

  auto special = stream.next();
  EXPECT_EQ(static_cast<CSpecialRun*>(special.get())->GetValue(), 0x00010003u);
  EXPECT_EQ(special->GetFlags(), 0x0200);

  auto level = stream.next(&title);
  auto* levelRun = static_cast<CDocumentLevelRun*>(level.get());
  EXPECT_EQ(levelRun->GetValue(), 0xCAFEF00Du);
  // The record holds 2, so the switch is on for a value other than 1 too.
  EXPECT_TRUE(levelRun->GetSwitch());
  EXPECT_EQ(levelRun->GetRunType(), 769);
  // The run hands back the very pointer passed to next(). The title is declared before the runs
  // and so outlives them.
  EXPECT_EQ(levelRun->GetTitle(), &title);

  auto embedded = stream.next(&title);
  auto* embRun = static_cast<CEmbRun*>(embedded.get());
  EXPECT_EQ(embRun->GetDataText(), "object");
  EXPECT_STREQ(embRun->GetLink(), "link");
  EXPECT_EQ(embRun->GetTitle(), &title);

  // The metafile's bytes are passed over in the stream.
  auto metafile = stream.next();
  auto* wmf = static_cast<CWMFRun*>(metafile.get());
  EXPECT_EQ(wmf->GetWidthTwips(), -200);
  EXPECT_EQ(wmf->GetHeightTwips(), 300);
  EXPECT_TRUE(stream.file.atEnd());
}

TEST(RunFactory, UnknownTypesGiveNullAndReadOnFromTheNextBytes) {
  ByteWriter w;
  // Only the type code is written. The reader cannot know how long an unknown record is, so it
  // takes the code alone and the field record must follow at once.
  vestamar::test::writeRunType(w, 99);
  vestamar::test::writeFieldRun(w);
  vestamar::test::writeTabRun(w, 33, {0x0020, "", {}, {}});
  vestamar::test::writeRunType(w, 200);
  RunStream stream(w.take());
  CapturedLog log(2, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(stream.next(), nullptr);
  const std::string text = log.text();
  EXPECT_NE(text.find("BrenkMessage"), std::string::npos) << text;
  EXPECT_NE(text.find("Unable to read run type 99. Returning NULL pointer"), std::string::npos) << text;

  // A field record is its type code alone: the tab right behind it is next.
  EXPECT_EQ(stream.next()->GetObjectType(), MFCObjectType::FieldRun);
  const auto tab = stream.next();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetObjectType(), MFCObjectType::TabRun);
  EXPECT_EQ(tab->GetPositionCount(), 2);
  EXPECT_EQ(stream.next(), nullptr);
  // The log is fetched again, since the copy taken above holds only what was written before type
  // 200 was met.
  EXPECT_NE(log.text().find("Unable to read run type 200."), std::string::npos);
  EXPECT_TRUE(stream.file.atEnd());
  // Reading at the end throws instead of giving null, which keeps a finished stream apart from an
  // unknown type.
  EXPECT_THROW(stream.next(), io::OverrunError);
}

TEST(RunFactory, RecordsCutShortOrCorruptThrow) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool corrupt;  // the format error, else the overrun error
  };
  // Writes one whole record and drops its last bytes. The cut must not be larger than the record,
  // as the unsigned subtraction would wrap to a huge size.
  const auto record = [](void (*write)(ByteWriter&), std::size_t cut) {
    ByteWriter w;
    write(w);
    std::vector<std::uint8_t> bytes = w.take();
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  const Case cases[] = {
      {"tab without its header", record([](ByteWriter& w) { vestamar::test::writeTabRun(w, 33); }, 2), false},
      {"tab link cut", record([](ByteWriter& w) { vestamar::test::writeTabRun(w, 33, {0, "abcdef", {}, {}}); }, 3),
       false},
      {"special cut", record([](ByteWriter& w) { vestamar::test::writeSpecialRun(w, 0, 1); }, 1), false},
      {"document level cut", record([](ByteWriter& w) { vestamar::test::writeDocumentLevelRun(w, 0, 1, 1); }, 1),
       false},
      {"embedded data cut", record([](ByteWriter& w) { vestamar::test::writeEmbeddedRun(w, {}, "data"); }, 1), false},
      {"metafile bytes cut",
       record([](ByteWriter& w) { vestamar::test::writeMetafileRun(w, {}, 1, 1, {1, 2, 3}); }, 1), false},
      {"metafile length past the end",
       record([](ByteWriter& w) { vestamar::test::writeMetafileRun(w, {}, 1, 1, {}, 0xFFFFFFF0); }, 0), false},
      {"mark text cut", record([](ByteWriter& w) { vestamar::test::writeTextMark(w, 0, 1, "abc", 400); }, 0), false},
      {"verse-number mark cut", record([](ByteWriter& w) { vestamar::test::writeVerseNumberMark(w, 0, 1, 2, 3); }, 1),
       false},
      {"scripture mark cut",
       record([](ByteWriter& w) { vestamar::test::writeScriptureMark(w, 0, "TSTB", {1, 2, 3}); }, 1), false},
      {"negative link length",
       record(
           [](ByteWriter& w) {
             vestamar::test::LinkBlockSpec block;
             block.links = {"a"};
             // Replaces the length that would match the link "a", so the record contradicts itself
             // although no byte is missing.
             block.linkLength = -1;
             vestamar::test::writeTabRun(w, 33, {0, "", block, {}});
           },
           0),
       true},
      {"link count past the end",
       record(
           [](ByteWriter& w) {
             vestamar::test::LinkBlockSpec block;
             block.parts = 0x0001;
             // No link is written behind this count. It has to be reported as corrupt, not as an
             // overrun met somewhere on the way through 60000 links.
             block.linkCount = 60000;
             vestamar::test::writeTabRun(w, 33, {0, "", block, {}});
           },
           0),
       true},
      {"number count past the end",
       record(
           [](ByteWriter& w) {
             vestamar::test::LinkBlockSpec block;
             block.parts = 0x0002;
             block.numbers = {1, 2};
             // Two numbers are written and three announced: being off by one is enough for the
             // count to be refused.
             block.numberCount = 3;
             vestamar::test::writeEmbeddedRun(w, {0, "", block, {}}, "");
           },
           0),
       true},
  };
  CapturedLog quiet(1, CapturedLog::StandardError::kSwallow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunStream stream(c.bytes);
    if (c.corrupt) {
      EXPECT_THROW(stream.next(), ArticleRecordError);
    } else {
      EXPECT_THROW(stream.next(), io::OverrunError);
    }
  }
  try {
    // Index 10 is the "negative link length" case, counted from 0. A case inserted above it in the
    // table shifts the index and must be matched here.
    RunStream stream(cases[10].bytes);
    stream.next();
  } catch (const ArticleRecordError& error) {
    EXPECT_EQ(error.description(), "not a valid article record: negative link length -1");
  }
}

}  // namespace run_factory_test
