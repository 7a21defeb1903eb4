/*
 * Reads phrase keys one after another from index files built in memory. A writer's bytes become a
 * LoadedBook, an index opens on it, and the keys object attaches to that index. LoadKeys must
 * succeed before SeekTo and the reading calls are of use. The position counts headers, not bytes,
 * and reading ends when it reaches the header count. A key that cannot be read gives null.
 */
#include "indexes/keys/index_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "indexes/base/index_info.h"
#include "indexes/phrase/phrase_index.h"
#include "indexes/phrase_index_file.h"
#include "text/lstring/lstring.h"

namespace indexes {
namespace {

using testing::AddPhraseList;
using testing::BytesOf;
using testing::LoadedBook;
using testing::SamplePhrases;
using vestamar::test::IndexBytes;
using vestamar::test::IndexFileWriter;
using vestamar::test::listInfoData;
using vestamar::test::narrowKey;
using vestamar::test::PhraseEntry;

// A phrase list whose "klst" holds exactly `keys` and whose single header
// points at offset 0.
IndexFileWriter RawKeysFile(IndexBytes keys) {
  IndexFileWriter writer;
  // Twelve zero bytes are one header, so its key offset is 0 and the given bytes are read from
  // their start.
  IndexBytes header(12, 0);
  writer.list("PIDX", listInfoData(1, 1), std::move(header), std::move(keys));
  return writer;
}

// Stops after Attach and leaves LoadKeys to the test, so the state before loading can be checked
// as well.
struct Keys {
  explicit Keys(const IndexFileWriter& writer) : book(writer) {
    index.Open(&book.info, &book.file.file, 1033, "\\");
    EXPECT_TRUE(keys.Attach(&index));
  }
  // Keep this order: the index is opened on the book and the keys point to the index, and members
  // are destroyed in reverse.
  LoadedBook book;
  CPhraseIndex index;
  CPhraseIndexKeys keys;
};

TEST(IndexKeysTest, WideKeyIsOneKey) {
  // 0xF0 marks a key of 16-bit units, low byte first: 0x0041, then a zero unit. The single zero
  // byte inside 0x0041 must not end the key.
  Keys fixture(RawKeysFile({0xF0, 0x41, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(fixture.keys.LoadKeys());
  fixture.keys.SeekTo(0);
  std::array<char, 16> buffer{};
  ASSERT_EQ(fixture.keys.ReadNextKey(buffer.data(), buffer.size()), buffer.data());
  // Compared as five raw bytes, because a string comparison would stop at the zero after 'A'.
  const std::array<char, 5> expected = {'\xF0', 'A', 0, 0, 0};
  EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size()), 0);
  EXPECT_EQ(fixture.keys.GetPosition(), 1);
  // Position 1 is the header count: no more keys.
  EXPECT_EQ(fixture.keys.ReadNextKey(buffer.data(), buffer.size()), nullptr);
}

// A key that cannot be read must not move the position. The size limits count the terminator:
// "abcdefgh" needs 8 + 1 = 9 bytes against 8, and the wide key needs 1 + 3 * 2 = 7 against 6.
TEST(IndexKeysTest, BadKeysGiveNoKey) {
  struct Case {
    const char* name;
    IndexBytes keys;
    std::size_t capacity;
  };
  const Case cases[] = {
      {"longer than the buffer", narrowKey("abcdefgh"), 8},
      {"wide, longer than the buffer", {0xF0, 0x41, 0x00, 0x42, 0x00, 0x00, 0x00}, 6},
      {"no terminator", {'a', 'b', 'c'}, 1024},
      {"wide, no terminating unit", {0xF0, 0x41, 0x00, 0x42}, 1024},
      {"wide, half a unit at the end", {0xF0, 0x41, 0x00, 0x00}, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys fixture(RawKeysFile(c.keys));
    ASSERT_TRUE(fixture.keys.LoadKeys());
    fixture.keys.SeekTo(0);
    std::vector<char> buffer(c.capacity, 'x');
    EXPECT_EQ(fixture.keys.ReadNextKey(buffer.data(), buffer.size()), nullptr);
    EXPECT_EQ(fixture.keys.GetPosition(), 0);
    // NextKey takes no buffer size, so the cases that fail just because of a small buffer say
    // nothing about it.
    if (c.capacity >= CbLangDependentIndexKeys::kKeyBufferBytes) {
      CLString key("old");
      EXPECT_EQ(fixture.keys.NextKey(key), nullptr);
      EXPECT_TRUE(key.IsEmpty());
    }
  }
  // A key that fits exactly, terminator included.
  Keys fixture(RawKeysFile(narrowKey("abcdefg")));
  ASSERT_TRUE(fixture.keys.LoadKeys());
  // Seven letters and the zero fill the 8 bytes exactly. There is no SeekTo here, since reading
  // starts at header 0 after loading.
  std::array<char, 8> buffer{};
  EXPECT_NE(fixture.keys.ReadNextKey(buffer.data(), buffer.size()), nullptr);
}

TEST(IndexKeysTest, ListsKeysFromAHeaderOn) {
  IndexFileWriter writer;
  AddPhraseList(writer, SamplePhrases());
  Keys fixture(writer);
  CLString key;
  // Not loaded yet: nothing to read.
  EXPECT_EQ(fixture.keys.NextKey(key), nullptr);
  ASSERT_TRUE(fixture.keys.LoadKeys());
  // Header 0, "alpha", is skipped; the three reads that follow take the position from 1 to 4,
  // which is the header count.
  fixture.keys.SeekTo(1);
  ASSERT_EQ(fixture.keys.NextKey(key), &key);
  EXPECT_EQ(BytesOf(key), "beta");
  ASSERT_NE(fixture.keys.NextKey(key), nullptr);
  EXPECT_EQ(BytesOf(key), "gamma");
  // The wide key comes as stored: its marker and the bytes up to the first zero.
  ASSERT_NE(fixture.keys.NextKey(key), nullptr);
  EXPECT_EQ(BytesOf(key), "\xF0\xD0\x05");
  EXPECT_EQ(fixture.keys.GetPosition(), 4);
  EXPECT_EQ(fixture.keys.NextKey(key), nullptr);
  EXPECT_TRUE(key.IsEmpty());
  fixture.keys.SeekTo(0);
  // HasNextKey is more than a query: it moves the position on by one, from 0 to 1, so calling it
  // before a read skips a key.
  EXPECT_TRUE(fixture.keys.HasNextKey());
  EXPECT_EQ(fixture.keys.GetPosition(), 1);
}

TEST(IndexKeysTest, AttachAndLoad) {
  CPhraseIndexKeys keys;
  EXPECT_TRUE(keys.Attach(nullptr));  // no index: the kind's answer
  EXPECT_FALSE(keys.LoadKeys());

  IndexFileWriter noKeys;
  // Info and one header but no key bytes, so there is nothing for LoadKeys to load.
  noKeys.list("PIDX", listInfoData(1, 1), IndexBytes(12, 0));
  Keys withoutKlst(noKeys);
  EXPECT_FALSE(withoutKlst.keys.LoadKeys());
  EXPECT_FALSE(withoutKlst.keys.HasKeys());

  // Attaching to another index drops the keys loaded for the first.
  IndexFileWriter writer;
  AddPhraseList(writer, SamplePhrases());
  Keys fixture(writer);
  ASSERT_TRUE(fixture.keys.LoadKeys());
  // Attach answers true although the new index has no keys, because loading is a separate step.
  EXPECT_TRUE(fixture.keys.Attach(&withoutKlst.index));
  EXPECT_FALSE(fixture.keys.HasKeys());
}

}  // namespace
}  // namespace indexes
