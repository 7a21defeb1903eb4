/*
 * Checks the MARC record reader from three sides: which damaged byte strings it still accepts,
 * what its lookups return, and how a caller's buffer becomes a writable record. WriteMarcRecord
 * turns a list of tags and data into bytes, some tests then alter those bytes, and AttachedRecord
 * keeps a copy with a CMarcRecord attached to it. Lookups go through an index in which entry 0 is
 * the leader and the fields follow with tags ascending, so an index comes from FirstFieldIndex or
 * FieldRange, not from the order in which the fields were written.
 */
#include "tools/metadata/marc_record.h"

#include <gtest/gtest.h>

#include "marc_test_helpers.h"
#include "support/marc_writer.h"
#include "tools/metadata/marc_xml.h"

namespace {

using namespace vestamar::test;
using MarcUtil::CMarcRecord;

// Tags are out of order here (245 before 100, 650 before 500), so tests built on this list also
// depend on the reader sorting its index. The middle 650 has no subfield a, which tells an empty
// occurrence from a shifted one.
std::vector<MarcField> BookFields() {
  return {
      {1, "ocm00012345"},
      {245, MarcDataField('1', '0', {{'a', "Hamlet [computer file] :"}, {'b', "a tragedy /"}, {'c', "Shakespeare."}})},
      {100, MarcDataField('1', ' ', {{'a', "Shakespeare, William,"}})},
      {650, MarcDataField(' ', '0', {{'a', "Tragedies ;"}, {'x', "History"}})},
      {650, MarcDataField(' ', '0', {{'x', "Criticism"}})},
      {650, MarcDataField(' ', '0', {{'a', "[Drama]"}})},
      {500, MarcDataField(' ', ' ', {{'a', "[Note one],"}, {'a', ";note two :"}, {'a', " ; "}})},
  };
}

// Overwrites in place and keeps the total length, so the other offsets in the record stay right.
// The new text needs the full width of the number it replaces: five digits for the record length
// at 0 and for the base address at 12.
std::string ReplaceAt(std::string bytes, std::size_t at, const std::string& with) {
  return bytes.replace(at, with.size(), with);
}

// The writer's switches and the leader's checks: each case names the fault.
TEST(MarcRecordTest, StructureFaultsTable) {
  const std::vector<MarcField> fields = {
      {1, "id"},
      {100, MarcDataField('1', ' ', {{'a', "Author"}})},
      {245, MarcDataField('0', '0', {{'a', "Title"}})},
  };
  const std::vector<MarcField> descending(fields.rbegin(), fields.rend());
  const std::string regular = WriteMarcRecord(fields);
  struct Case {
    const char* name;
    std::string bytes;
    bool attached;
    bool irregular;
  };
  // Each call starts from default options, so a case carries just the one switch its lambda sets.
  auto with = [&](auto change) {
    MarcRecordOptions options;
    change(options);
    return WriteMarcRecord(fields, options);
  };
  // A directory out of order, with a gap or with a wrong length is still read and only flagged,
  // while a bad leader or a non-digit entry refuses the record. The base address is 25 + 12n:
  // leader, n entries of 12 bytes, one terminator. Three fields give 61; 50 fails because 50 - 25
  // = 25 is no multiple of 12.
  const Case cases[] = {
      {"in tag order", regular, true, false},
      {"tags descending", WriteMarcRecord(descending), true, true},
      {"swapped entries", with([](auto& o) { o.swapFirstTwoEntries = true; }), true, true},
      {"gap before a field", with([](auto& o) { o.gapBeforeField = 1; }), true, true},
      {"wrong field length", with([](auto& o) { o.wrongLengthField = 0; }), true, true},
      {"non-digit in the directory", with([](auto& o) { o.nonDigitInEntry = 1; }), false, false},
      {"short leader", with([](auto& o) { o.shortLeader = true; }), false, false},
      {"declared length beyond the bytes", with([](auto& o) { o.declaredExtra = 40; }), true, false},
      {"missing record terminator", with([](auto& o) { o.dropRecordTerminator = true; }), true, false},
      {"record length below 24", ReplaceAt(regular, 0, "00023"), false, false},
      {"base address below 25", ReplaceAt(regular, 12, "00024"), false, false},
      {"base address not 25 + 12n", ReplaceAt(regular, 12, "00050"), false, false},
      {"no bytes", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttachedRecord r(c.bytes);
    EXPECT_EQ(r.attached, c.attached);
    EXPECT_EQ(r.record.DirectoryIrregular(), c.irregular);
    if (!c.attached) {
      // A refused record has no entries, not even the leader at index 0, so loops up to FieldCount
      // do nothing.
      EXPECT_EQ(r.record.FieldCount(), 0);
      EXPECT_EQ(r.record.Length(), 0u);
      EXPECT_EQ(r.record.FirstFieldIndex(245), -1);
      continue;
    }
    // Whatever the directory's order, lookups see tags ascending.
    ASSERT_EQ(r.record.FieldCount(), 4);
    // The four entries are the leader plus three fields, which puts 001 at 1, 100 at 2 and 245 at
    // 3 even when they were written in descending order.
    EXPECT_EQ(r.record.FieldEntry(1)->tag, 1u);
    EXPECT_EQ(r.record.FirstFieldIndex(100), 2);
    EXPECT_EQ(r.record.FirstFieldIndex(245), 3);
    EXPECT_EQ(r.record.FirstFieldIndex(246), -1);
    EXPECT_EQ(r.record.GetFirstSubfield(100, 'a', 0), u"Author");
  }
}

TEST(MarcRecordTest, EntryZeroIsTheLeader) {
  AttachedRecord r(WriteMarcRecord({{1, "id"}, {245, MarcDataField('0', '0', {{'a', "T"}})}}));
  ASSERT_TRUE(r.attached);
  EXPECT_EQ(r.record.FieldEntry(0)->tag, 0u);
  EXPECT_EQ(r.record.FieldEntry(0)->length, 24);
  EXPECT_EQ(r.record.FieldEntry(3), nullptr);
  EXPECT_EQ(r.record.FieldEntry(-1), nullptr);
}

// Offset 24 + 12 + 7 = 43 skips the leader, the first entry, and the second entry's tag (3 digits)
// and length (4 digits), and lands on its five-digit start. The record still attaches: the damage
// shows when field 245 is read, and field 100 keeps answering. The XML form is all or nothing, so
// one unreadable field makes it null.
TEST(MarcRecordTest, FieldPastTheRecordAnswersNothing) {
  std::string bytes = WriteMarcRecord(
      {{100, MarcDataField('1', ' ', {{'a', "Author"}})}, {245, MarcDataField('0', '0', {{'a', "Title"}})}});
  // The second entry's start moved far beyond the record.
  bytes = ReplaceAt(bytes, 24 + 12 + 7, "90000");
  AttachedRecord r(bytes);
  ASSERT_TRUE(r.attached);
  const int title = r.record.FirstFieldIndex(245);
  EXPECT_FALSE(r.record.FieldReadable(title));
  EXPECT_EQ(r.record.SubfieldCount(title), -1);
  EXPECT_EQ(r.record.GetFirstSubfield(245, 'a', 0), u"");
  EXPECT_EQ(r.record.Indicator(title, 0), 0);
  EXPECT_EQ(r.record.GetFirstSubfield(100, 'a', 0), u"Author");
  EXPECT_TRUE(MarcUtil::RecordToXml(r.record).IsNull());
}

// Every prefix of a record, in a buffer of exactly that size, reads cleanly:
// the declared length never lets a read pass the bytes given.
TEST(MarcRecordTest, EveryTruncationStaysWithinItsBytes) {
  const std::string full = WriteMarcRecord(BookFields());
  // Size 0 attaches a null pointer, and a prefix that is refused has no entries for the inner
  // loop. Most results are dropped because the reads themselves are what is being tested.
  for (std::size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE(size);
    AttachedRecord r(full.substr(0, size));
    for (int index = 0; index < r.record.FieldCount(); ++index) {
      r.record.SubfieldCount(index);
      r.record.Indicator(index, 1);
      std::vector<CMarcRecord::SubfieldSpan> subfields;
      r.record.Subfields(index, subfields);
    }
    r.record.GetAllSubfieldValues(650, 'a', u";");
    r.record.GetSubfieldValues(245, 'a', 0, u";");
    // Asks for one byte more than the buffer has. NumberAt then starts exactly at the end, where
    // -1 means that no number could be read.
    r.record.TextAt(0, size + 1);
    EXPECT_EQ(r.record.NumberAt(size, 1), -1);
    MarcUtil::RecordToXml(r.record);
  }
}

TEST(MarcRecordTest, SubfieldValuesTrimPunctuation) {
  AttachedRecord r(WriteMarcRecord(BookFields()));
  ASSERT_TRUE(r.attached);
  struct Case {
    std::uint32_t tag;
    char code;
    int occurrence;
    std::u16string expected;
  };
  // The occurrence counts fields with the tag from 0, whether or not they hold the code: the
  // second 650 has no a and gives an empty text, the third is still occurrence 2, and 3 is past
  // the last.
  const Case cases[] = {
      // 245 loses "[computer file]" and keeps its colon.
      {245, 'a', 0, u"Hamlet  :"},
      {245, 'b', 0, u"a tragedy"},
      {100, 'a', 0, u"Shakespeare, William"},
      // Several values joined by the separator and a blank; a value that is
      // all punctuation stays whole.
      {500, 'a', 0, u"Note one; note two;  ; "},
      {650, 'a', 2, u"Drama"},
      {650, 'a', 1, u""},
      {650, 'a', 3, u""},
      {999, 'a', 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << c.code << c.occurrence);
    EXPECT_EQ(r.record.GetSubfieldValues(c.tag, c.code, c.occurrence, u";"), c.expected);
  }
  // Every field with the tag, joined by the separator alone, empty results skipped.
  EXPECT_EQ(r.record.GetAllSubfieldValues(650, 'a', u";"), u"Tragedies;Drama");
  EXPECT_EQ(r.record.GetAllSubfieldValues(650, 'x', u" --"), u"History --Criticism");
  // GetFirstSubfield takes the text as it stands.
  EXPECT_EQ(r.record.GetFirstSubfield(245, 'a', 0), u"Hamlet [computer file] :");
  // Occurrence 1 is the second 650 field, not a second x inside one field.
  EXPECT_EQ(r.record.GetFirstSubfield(650, 'x', 1), u"Criticism");
}

TEST(MarcRecordTest, FieldsSubfieldsAndIndicators) {
  AttachedRecord r(WriteMarcRecord(BookFields()));
  ASSERT_TRUE(r.attached);
  // Both ends of a range belong to it, as 100 to 245 gives two fields. With no match first is -1,
  // so it has to be checked before it serves as an index.
  const CMarcRecord::Range subjects = r.record.FieldRange(600, 699);
  EXPECT_EQ(subjects.count, 3);
  EXPECT_EQ(r.record.FieldEntry(subjects.first)->tag, 650u);
  EXPECT_EQ(r.record.FieldRange(700, 799).first, -1);
  EXPECT_EQ(r.record.FieldRange(100, 245).count, 2);

  const int control = r.record.FirstFieldIndex(1);
  EXPECT_EQ(r.record.SubfieldCount(control), -1);
  EXPECT_EQ(r.record.Indicator(control, 0), 0);
  EXPECT_EQ(r.record.SubfieldCount(99), -1);

  const int title = r.record.FirstFieldIndex(245);
  EXPECT_EQ(r.record.SubfieldCount(title), 3);
  EXPECT_EQ(r.record.Indicator(title, 0), '1');
  EXPECT_EQ(r.record.Indicator(title, 1), '0');
  EXPECT_EQ(r.record.SubfieldIndex(title, 'c'), 2);
  EXPECT_EQ(r.record.SubfieldIndex(title, 'z'), -1);
  CMarcRecord::SubfieldSpan span{};
  ASSERT_TRUE(r.record.Subfield(title, 1, span));
  EXPECT_EQ(span.code, 'b');
  EXPECT_EQ(r.record.BytesAt(span.start, span.length), "a tragedy /");
  EXPECT_FALSE(r.record.Subfield(title, 3, span));
}

TEST(MarcRecordTest, WritableBufferStartsAsTheEmptyRecord) {
  std::vector<std::uint8_t> buffer(64, 'x');
  CMarcRecord record;
  EXPECT_FALSE(record.InitEmpty());  // no buffer yet
  const std::string empty(MarcUtil::kEmptyRecord);
  std::copy(empty.begin(), empty.end(), buffer.begin());
  ASSERT_TRUE(record.AttachWritable(buffer.data(), buffer.size()));
  ASSERT_TRUE(record.InitEmpty());
  // The 26 bytes are the 24-byte leader, the terminator of an empty directory and the record
  // terminator; the one entry is the leader.
  EXPECT_EQ(record.Length(), 26u);
  EXPECT_EQ(record.FieldCount(), 1);
  EXPECT_TRUE(record.WriteBytes(5, "n", 1));
  EXPECT_EQ(buffer[5], 'n');
  // Seven bytes from 20 would end at 27, one past the record's 26, and are refused although the
  // buffer has 64. The limit for writing is the record's length, not the buffer's.
  EXPECT_FALSE(record.WriteBytes(20, "1234567", 7));  // past the record
  EXPECT_FALSE(record.Grow(100));

  CMarcRecord small;
  // 20 bytes cannot hold the 24-byte leader.
  EXPECT_FALSE(small.AttachWritable(buffer.data(), 20));
  EXPECT_EQ(small.FieldCount(), 0);
}

}  // namespace
