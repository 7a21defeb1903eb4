/*
 * Builds volumes in memory, loads them and checks which entries appear and what reading them
 * yields. A volume is a header with an optional blob, followed by lists of records; in these
 * layouts a record of length 0 points to another list and so acts as a folder, while the others
 * point to file data. EfsWriter produces well-formed volumes, and ByteWriter lays out records by
 * hand where offsets, counts or widths have to lie. The later tests require such layouts to fail
 * with an exception rather than loop, allocate without bound or read outside the volume.
 */
#include "files/efs/volume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "support/efs_writer.h"

namespace {

using vestamar::test::ByteWriter;
using vestamar::test::EfsWriter;
using vestamar::test::writeEfsEntry;
using vestamar::test::writeEfsHeader;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A volume read from memory; the bytes and the file live as long as it.
struct LoadedVolume {
  explicit LoadedVolume(Bytes data) : bytes(std::move(data)), file(bytes.data(), bytes.size()) {
    volume.load(file);
  }
  // The order of the members matters: file is constructed from the data of bytes, so bytes must
  // come first. Destruction runs the other way, and the volume goes before the file it was loaded
  // from.
  Bytes bytes;
  input::MemFile<util::op::Noop> file;
  efs::Volume volume;
};

std::string readAll(input::File& entry) {
  std::string text(entry.length(), '\0');
  entry.seek(0);
  entry.readBytes(text.data(), entry.length());
  return text;
}

// Loads the bytes and returns the error it threw, if any.
template <typename Error>
bool loadThrows(Bytes data) {
  // Gives true for Error and types derived from it, and false when the load succeeds. An exception
  // of another type is not caught here and fails the test that called.
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  efs::Volume volume;
  try {
    volume.load(file);
  } catch (const Error&) {
    return true;
  }
  return false;
}

// A file follows the folder on purpose, so that the order of the listing shows when the folder is
// entered.
Bytes sampleVolume() {
  return EfsWriter()
      .file("this.metadata.xml", "<qel-resource/>")
      .file("sub/a.dat", "in a folder")
      .file("sub/deeper/b.dat", "two levels down")
      .file("after.dat", "after the folder")
      .build();
}

TEST(EfsVolume, NamesMatchWithoutCaseAndWithOrWithoutLeadingSlash) {
  LoadedVolume v(sampleVolume());
  struct Case {
    const char* sought;
    // Only the full path finds a file, folders are not entries themselves, and just one leading
    // slash is optional: two slashes match nothing.
    const char* content;  // null: not found
  } cases[] = {
      {"this.metadata.xml", "<qel-resource/>"},
      {"/this.metadata.xml", "<qel-resource/>"},
      {"THIS.METADATA.XML", "<qel-resource/>"},
      {"/This.Metadata.Xml", "<qel-resource/>"},
      {"sub/a.dat", "in a folder"},
      {"/sub/a.dat", "in a folder"},
      {"SUB/A.DAT", "in a folder"},
      {"sub/deeper/b.dat", "two levels down"},
      {"after.dat", "after the folder"},
      {"a.dat", nullptr},
      {"sub", nullptr},
      {"/sub/", nullptr},
      {"//this.metadata.xml", nullptr},
      {"this.metadata.xm", nullptr},
      {"", nullptr},
      {"/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sought);
    efs::Volume::Entry* entry = v.volume.find(c.sought);
    if (!c.content) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(readAll(*entry), c.content);
  }
}

TEST(EfsVolume, EntriesAreListedDepthFirstWithFullNames) {
  LoadedVolume v(sampleVolume());
  std::vector<std::string> names;
  for (const auto& entry : v.volume.entries()) names.push_back(entry.name());
  // The contents of a folder appear at the folder's own place, so both files under sub precede
  // after.dat.
  EXPECT_EQ(names, (std::vector<std::string>{"/this.metadata.xml", "/sub/a.dat", "/sub/deeper/b.dat", "/after.dat"}));
}

TEST(EfsVolume, NameFieldsDropZeroUnitsAndKeepLowBytes) {
  // The name field is 4 units wide. Zero units vanish wherever they stand, so "c\0d" reads as cd.
  // U+0141 keeps its low byte 0x41 and becomes A, and of abcdef the first four units remain.
  LoadedVolume v(EfsWriter(4)
                     .rawFile(std::u16string(u"ab\0\0", 4), bytesOf("padded"))
                     .rawFile(std::u16string(u"c\0d", 3), bytesOf("zero inside"))
                     .rawFile(u"\u0141x", bytesOf("wide unit"))
                     .rawFile(u"abcdef", bytesOf("cut to the width"))
                     .build());
  std::vector<std::string> names;
  for (const auto& entry : v.volume.entries()) names.push_back(entry.name());
  EXPECT_EQ(names, (std::vector<std::string>{"/ab", "/cd", "/Ax", "/abcd"}));
  // The lookup works on the reduced name, and case is ignored on top of that: ax finds the entry
  // stored with U+0141.
  ASSERT_NE(v.volume.find("ax"), nullptr);
  EXPECT_EQ(readAll(*v.volume.find("ax")), "wide unit");
}

TEST(EfsVolume, FirstOfNamesDifferingInCaseWins) {
  LoadedVolume v(EfsWriter().file("Data.bin", "first").file("data.BIN", "second").build());
  EXPECT_EQ(readAll(*v.volume.find("DATA.bin")), "first");
  // findEntry returns a reference and throws when nothing matches, where find returns null. Both
  // must settle on the same entry.
  EXPECT_EQ(readAll(efs::findEntry(v.volume, "data.bin")), "first");
}

TEST(EfsVolume, MissingEntryThrowsNamingIt) {
  LoadedVolume v(sampleVolume());
  try {
    efs::findEntry(v.volume, "nothing.here");
    FAIL() << "no error";
  } catch (const efs::EntryNotFoundError& e) {
    // The error carries the name as the caller wrote it, without the leading slash of listed
    // names.
    EXPECT_EQ(e.name(), "nothing.here");
    EXPECT_NE(std::string(e.what()).find("Assertion"), std::string::npos);
    EXPECT_STREQ(e.expression(), "i != this->volume_.end()");
  }
}

TEST(EfsVolume, HeaderBlob) {
  LoadedVolume none(EfsWriter().file("x", "1").build());
  EXPECT_EQ(none.volume.headerBlobLength(), 0u);
  EXPECT_TRUE(none.volume.headerBlob().empty());

  LoadedVolume some(EfsWriter().headerBlob({1, 2, 3, 4, 5}).file("x", "1").build());
  EXPECT_EQ(some.volume.headerBlob(), (Bytes{1, 2, 3, 4, 5}));
  // Reading an entry behind a blob shows that the blob shifts the lists and data without upsetting
  // their offsets.
  EXPECT_EQ(readAll(*some.volume.find("x")), "1");
}

TEST(EfsVolume, WrongSignatureOrVersionIsRefused) {
  EXPECT_TRUE(loadThrows<io::SignatureError>(EfsWriter().signature("VEFZ").file("x", "1").build()));
  EXPECT_TRUE(loadThrows<io::VersionError>(EfsWriter().version(0x01010000).file("x", "1").build()));
  EXPECT_TRUE(loadThrows<io::VersionError>(EfsWriter().version(0x00000001).file("x", "1").build()));
}

TEST(EfsVolume, FailedLoadKeepsNothing) {
  Bytes good = sampleVolume();
  input::MemFile<util::op::Noop> goodFile(good.data(), good.size());
  efs::Volume volume;
  // A good load comes first, so the empty list at the end proves that the failed load dropped the
  // earlier entries and did not merely add none.
  volume.load(goodFile);
  ASSERT_FALSE(volume.entries().empty());

  Bytes bad = EfsWriter().signature("XXXX").file("x", "1").build();
  input::MemFile<util::op::Noop> badFile(bad.data(), bad.size());
  EXPECT_THROW(volume.load(badFile), io::SignatureError);
  EXPECT_TRUE(volume.entries().empty());
  EXPECT_EQ(volume.find("this.metadata.xml"), nullptr);
}

// A volume with one top-level entry at (offset, length), after `padding` bytes.
Bytes oneEntryVolume(std::uint64_t offset, std::uint64_t length, size_t padding) {
  ByteWriter w;
  writeEfsHeader(w, 8);
  w.u32(1);
  writeEfsEntry(w, offset, length, u"e", 8);
  w.zeros(padding);
  return w.take();
}

TEST(EfsVolume, EntryRangesMustLieInsideTheVolume) {
  // Header 52, count 4, offset and length 16, and a name of 8 two-byte units 16: the data starts
  // at 88. With 10 bytes of padding the volume ends at 98, so 88 + 10 fits and 88 + 11 does not.
  const size_t headerAndList = 52 + 4 + 16 + 16;
  // Ends exactly at the end of the volume.
  LoadedVolume exact(oneEntryVolume(headerAndList, 10, 10));
  EXPECT_EQ(exact.volume.find("e")->length(), 10u);
  // One byte more, or an offset past the end.
  EXPECT_TRUE(loadThrows<input::InvalidRangeError>(oneEntryVolume(headerAndList, 11, 10)));
  EXPECT_TRUE(loadThrows<input::InvalidRangeError>(oneEntryVolume(headerAndList + 11, 1, 10)));
  // The sum is 0x100000010. A check done in 32 bits would see 0x10 and let the range through.
  EXPECT_TRUE(loadThrows<input::InvalidRangeError>(oneEntryVolume(0xFFFFFFF0, 0x20, 10)));
}

TEST(EfsVolume, EntriesReadIndependently) {
  LoadedVolume v(EfsWriter().file("a", bytesOf("AAAAaaaa")).file("b", bytesOf("BBBBbbbb")).build());
  input::File& a = efs::findEntry(v.volume, "a");
  input::File& b = efs::findEntry(v.volume, "b");
  // The fifth byte stays zero and ends the string for the comparisons.
  char buffer[5] = {};
  a.readBytes(buffer, 4);
  EXPECT_STREQ(buffer, "AAAA");
  b.readBytes(buffer, 4);
  EXPECT_STREQ(buffer, "BBBB");
  // Continues at byte 4 although b was read in between: each entry keeps its own position.
  a.readBytes(buffer, 4);
  EXPECT_STREQ(buffer, "aaaa");
  b.readBytes(buffer, 4);
  EXPECT_STREQ(buffer, "bbbb");
  EXPECT_EQ(a.position(), 8u);
}

TEST(EfsVolume, ReadsStopAtTheEndOfTheEntry) {
  LoadedVolume v(EfsWriter().file("a", bytesOf("0123abcd")).file("b", bytesOf("next entry")).build());
  input::File& a = efs::findEntry(v.volume, "a");
  std::uint32_t word = 0;
  a.seek(4);
  a.readUInt32s(&word, 1);
  // The bytes of abcd are 61 62 63 64, with the first in the lowest place.
  EXPECT_EQ(word, 0x64636261u);
  a.seek(4);
  std::uint32_t words[2] = {};
  // Two words need 8 bytes and only 4 are left. The next entry has more data, but a read must not
  // run on into it, and a failed read leaves the position at 4.
  EXPECT_THROW(a.readUInt32s(words, 2), io::OverrunError);
  EXPECT_EQ(a.position(), 4u);
  EXPECT_THROW(a.seek(9), io::OverrunError);
}

// Hostile folder layouts: each must fail with an io::Exception.
TEST(EfsVolume, FolderThatContainsItselfIsRefused) {
  ByteWriter w;
  writeEfsHeader(w, 4);
  const std::uint64_t listOffset = w.size();
  w.u32(1);
  // The record's offset is that of the list it stands in, so following the folder leads back to
  // the same list.
  writeEfsEntry(w, listOffset, 0, u"loop", 4);
  auto data = w.take();
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  efs::Volume volume;
  try {
    volume.load(file);
    FAIL() << "loaded";
  } catch (const io::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("a folder contains itself"), std::string::npos) << e.what();
  }
}

TEST(EfsVolume, FoldersPointingAtEachOtherAreRefused) {
  ByteWriter w;
  writeEfsHeader(w, 4);
  const std::uint64_t top = w.size();
  w.u32(1);
  // Reserves the offset of folder a, which is not known yet; patchHere fills it in once the second
  // list begins. That list points back to the top, a loop that a comparison with the current list
  // alone would not notice.
  auto toSecond = w.slot64();
  w.u64(0).fixedName16(u"a", 4);
  w.patchHere(toSecond);
  w.u32(1);
  writeEfsEntry(w, top, 0, u"b", 4);
  EXPECT_TRUE(loadThrows<io::Exception>(w.take()));
}

// A chain of folders, each holding only the next.
Bytes folderChain(unsigned depth) {
  ByteWriter w;
  writeEfsHeader(w, 2);
  for (unsigned i = 0; i < depth; ++i) {
    w.u32(1);
    // With names of 2 units a record takes 8 + 8 + 4 = 20 bytes. The size is taken before the
    // record is written, so the sum is the position right behind it, where the next list starts.
    writeEfsEntry(w, w.size() + 8 + 8 + 4, 0, u"f", 2);
  }
  w.u32(1);
  // The innermost record is a file of length 1, and its offset points at the single byte written
  // after it.
  writeEfsEntry(w, w.size() + 8 + 8 + 4, 1, u"x", 2);
  w.u8('!');
  return w.take();
}

TEST(EfsVolume, DeepFolderChainIsRefused) {
  LoadedVolume shallow(folderChain(10));
  EXPECT_NE(shallow.volume.find("f/f/f/f/f/f/f/f/f/f/x"), nullptr);
  EXPECT_TRUE(loadThrows<io::Exception>(folderChain(efs::Volume::MaxFolderDepth + 1)));
  // A loader that recursed without a limit could exhaust the stack here.
  EXPECT_TRUE(loadThrows<io::Exception>(folderChain(100000)));
}

TEST(EfsVolume, SharedFolderListsCannotMultiplyEntries) {
  // Each list holds two folders that both point at the next list: without a
  // bound this would read 2^40 records.
  ByteWriter w;
  writeEfsHeader(w, 2);
  for (int level = 0; level < 40; ++level) {
    // The next list starts behind this one's count of 4 bytes and its two records of 20. No list
    // leads back to itself, so a check for loops alone would not stop this volume.
    const std::uint64_t next = w.size() + 4 + 2 * 20;
    w.u32(2);
    writeEfsEntry(w, next, 0, u"a", 2);
    writeEfsEntry(w, next, 0, u"b", 2);
  }
  w.u32(0);
  EXPECT_TRUE(loadThrows<io::Exception>(w.take()));
}

TEST(EfsVolume, FolderOffsetPastTheEndIsRefused) {
  ByteWriter w;
  writeEfsHeader(w, 2);
  w.u32(1);
  writeEfsEntry(w, 0x7FFFFFFF, 0, u"f", 2);
  // The error is an overrun from reading a list beyond the end, whereas a file's range outside the
  // volume gives InvalidRangeError.
  EXPECT_TRUE(loadThrows<io::OverrunError>(w.take()));
}

TEST(EfsVolume, LengthsFromTheFileAreCheckedBeforeUse) {
  // A blob length far past the end.
  ByteWriter blob;
  blob.tag("VEFS").u32(efs::Volume::Version_1_0).zeros(12).u64(0xFFFFFFF0).zeros(4);
  EXPECT_TRUE(loadThrows<io::OverrunError>(blob.take()));
  // A name width far past the end, with one record announced.
  ByteWriter width;
  // At two bytes a unit the name takes 0xFFFFFFFE bytes, and with offset and length the record
  // takes 0x10000000E. Computed in 32 bits that would shrink to 14 and seem to fit.
  writeEfsHeader(width, 0x7FFFFFFF);
  width.u32(1).u64(0).u64(0);
  EXPECT_TRUE(loadThrows<io::Exception>(width.take()));
  // A count far beyond the records present.
  ByteWriter count;
  writeEfsHeader(count, 2);
  count.u32(0xFFFFFFFF);
  writeEfsEntry(count, 0, 1, u"x", 2);
  EXPECT_TRUE(loadThrows<io::Exception>(count.take()));
}

TEST(EfsVolume, EveryTruncationFailsCleanly) {
  Bytes whole = sampleVolume();
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    // A cut inside the last file's data leaves its range outside the volume.
    EXPECT_TRUE(loadThrows<util::RuntimeError>(cut));
  }
}

TEST(EfsVolume, EmptyVolumeHasNoEntries) {
  ByteWriter w;
  writeEfsHeader(w, 32);
  // A count of zero is a valid list, so this loads without an error, unlike a volume cut off
  // before its count.
  w.u32(0);
  LoadedVolume v(w.take());
  EXPECT_TRUE(v.volume.entries().empty());
}

}  // namespace
