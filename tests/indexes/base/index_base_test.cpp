/*
 * Writes small index files in memory, loads them through LoadedIndexFile and checks what the index
 * base classes read back. CIndexInfo is tested on its own, while CIndexBase is reached through a
 * minimal subclass that takes its chunk tag from the test. For look-ups the order matters: the
 * input is attached first, then the path is set, and only then are header info or single values
 * read. Missing chunks are expected to answer false, damaged ones to throw, and a failed look-up
 * must leave the caller's output alone.
 */
#include "indexes/base/index_base.h"

#include <gtest/gtest.h>

#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"
#include "indexes/base/index_info.h"
#include "indexes/base/word_index.h"
#include "indexes/loaded_index_file.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::IndexFileWriter;
using vestamar::test::indexInfoData;
using vestamar::test::listInfoData;

// The least kind: its own chunk is the tag under the parent path.
class TestIndex : public CIndexBase {
 public:
  explicit TestIndex(std::string tag) : tag_(std::move(tag)) {}
  void SetPath(std::string_view /*parentPath*/) override { path_ = "\\" + tag_; }

 private:
  std::string tag_;
};

// Each row writes a file with or without the info chunk, and the list chunk is written every time
// so that the file without info is still a valid index. Read answers whether the chunk exists, not
// whether it names languages: a count of 0 still gives true.
TEST(IndexInfoTest, ReadsLanguagesAndStoredValues) {
  struct Case {
    const char* name;
    bool withInfo;
    std::int16_t count;
    std::vector<std::uint16_t> ids;
    bool answer;
    std::vector<std::uint16_t> expected;
  };
  const Case cases[] = {
      {"no idxi", false, 0, {}, false, {}},
      {"count 0", true, 0, {}, true, {}},
      {"two languages", true, 2, {1033, 1031}, true, {1033, 1031}},
      // A negative count means no languages, not a huge list.
      {"negative count", true, -3, {1033}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexFileWriter writer;
    if (c.withInfo) writer.indexInfo(indexInfoData(c.count, c.ids, -2, 0x00030004, 7));
    writer.list("AIDX", listInfoData(1, 0));
    LoadedIndexFile index(writer);
    CIndexInfo info;
    EXPECT_EQ(info.Read(index.file), c.answer);
    // Stops here on a wrong count, since the loop below relies on it to stay within the stored
    // ids.
    ASSERT_EQ(info.GetCount(), static_cast<std::int32_t>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(info.GetItem(static_cast<int>(i)), c.expected[i]);
    // Positions just outside the list, -1 and the count itself, give 0 instead of failing.
    EXPECT_EQ(info.GetItem(-1), 0);
    EXPECT_EQ(info.GetItem(info.GetCount()), 0);
    if (c.withInfo) {
      EXPECT_EQ(info.GetFirstValue(), -2);
      EXPECT_EQ(info.GetSecondValue(), 0x00030004u);
      EXPECT_EQ(info.GetThirdValue(), 7);
    }
  }
}

TEST(IndexInfoTest, TruncatedListThrowsAndKeepsNothing) {
  IndexFileWriter good;
  good.indexInfo(indexInfoData(1, {1033}));
  LoadedIndexFile first(good);
  CIndexInfo info;
  ASSERT_TRUE(info.Read(first.file));
  ASSERT_EQ(info.GetCount(), 1);

  IndexFileWriter writer;
  // The count claims five languages but only two ids follow, so reading runs off the end of the
  // chunk. The same info object still holds 1033 from the good file, which shows that a failed
  // read also drops the older list.
  writer.indexInfo(indexInfoData(5, {1033, 1031}));
  LoadedIndexFile broken(writer);
  EXPECT_THROW(info.Read(broken.file), io::OverrunError);
  EXPECT_EQ(info.GetCount(), 0);
}

TEST(IndexInfoTest, PathAndTypeCode) {
  CIndexInfo info;
  info.SetPath("\\");
  EXPECT_EQ(info.GetPath(), "\\idxi");
  EXPECT_EQ(info.GetObjectType(), MFCObjectType::IndexInfo);
}

TEST(IndexBaseTest, ReadsInfoOfItsOwnChunk) {
  IndexFileWriter writer;
  writer.list("AIDX", listInfoData(3, 42));
  LoadedIndexFile index(writer);
  TestIndex present("AIDX");
  present.SetOwnerAndInput(nullptr, &index.file);
  present.SetPath("\\");
  EXPECT_TRUE(present.ReadInfoFromFile(index.file));
  EXPECT_EQ(present.GetVersion(), 3);
  EXPECT_EQ(present.GetHeaderCount(), 42);

  TestIndex missing("CIDX");
  missing.SetPath("\\");
  EXPECT_FALSE(missing.ReadInfoFromFile(index.file));
  EXPECT_EQ(missing.GetHeaderCount(), 0);
}

TEST(IndexBaseTest, GoToAndReadReadsOneValueOrLeavesTheOutput) {
  IndexFileWriter writer;
  vestamar::test::ChunkSpec& list = writer.list("PIDX", listInfoData(1, 3));
  // Three little-endian 32-bit values: 1, 2 and -2.
  list.add(vestamar::test::ChunkSpec("lmap", {}, {1, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  LoadedIndexFile index(writer);
  TestIndex phrase("PIDX");
  phrase.SetOwnerAndInput(nullptr, &index.file);
  phrase.SetPath("\\");

  std::int32_t out = 99;
  // Item 2 of size 4 starts at byte 8, where FE FF FF FF reads as -2.
  EXPECT_TRUE(phrase.GoToAndRead(riff::makeTag("lmap"), 0, 2, 4, out));
  EXPECT_EQ(out, -2);
  out = 99;
  EXPECT_FALSE(phrase.GoToAndRead(riff::makeTag("ccct"), 0, 0, 4, out));
  EXPECT_EQ(out, 99);
  // Item 3 would start at byte 12, just past the twelve bytes. Unlike a missing chunk, a bad
  // position throws, and out keeps its 99 either way.
  EXPECT_THROW(phrase.GoToAndRead(riff::makeTag("lmap"), 0, 3, 4, out), io::OverrunError);
  EXPECT_THROW(phrase.GoToAndRead(riff::makeTag("lmap"), 0, -1, 4, out), io::OverrunError);
  EXPECT_EQ(out, 99);
}

// A tree that fails to read is not read again on every look-up: the bytes
// are mended after the first failure, and only a reset sees them.
TEST(IndexBaseTest, BrokenChunkTreeFailsAgainWithoutBeingReadAgain) {
  IndexFileWriter writer;
  writer.list("AIDX", listInfoData(3, 42));
  LoadedIndexFile index(writer);
  TestIndex articles("AIDX");
  articles.SetOwnerAndInput(nullptr, &index.file);
  articles.SetPath("\\");
  // A RIFF file opens with a four-byte id and a four-byte size, so byte 8 is the first letter of
  // the form type.
  const std::uint8_t form = index.bytes.at(8);
  index.bytes[8] = 'X';  // not an index file's form any more
  EXPECT_THROW(articles.ReadInfoFromFile(index.file), util::RuntimeError);
  index.bytes[8] = form;
  std::int32_t out = 99;
  // The bytes are whole again by now, so this throw can only come from the remembered failure.
  EXPECT_THROW(articles.GoToAndRead(riff::makeTag("info"), 0, 0, 4, out), util::RuntimeError);
  EXPECT_THROW(articles.ReadInfoFromFile(index.file), util::RuntimeError);
  EXPECT_EQ(out, 99);

  articles.ListParts().Reset(&index.file, articles.GetPath());
  EXPECT_TRUE(articles.ReadInfoFromFile(index.file));
  EXPECT_EQ(articles.GetHeaderCount(), 42);
}

TEST(IndexBaseTest, LanguageSlotIsAlwaysNone) {
  CIndexInfo info;
  class TestLangIndex : public CLangDependentIndex {
   public:
    void SetPath(std::string_view /*parentPath*/) override {}
  } index;
  index.Init(&info, nullptr, 1033);
  EXPECT_EQ(index.GetLanguageId(), 1033);
  EXPECT_EQ(index.GetLanguageSlot(), -1);
}

TEST(IndexBaseTest, WordIndexesArePlaceholders) {
  CWordIndex words;
  CBibleWordIndex bibleWords;
  EXPECT_EQ(words.GetTypeNumber(), MFCObjectType::WordIndex);
  EXPECT_EQ(bibleWords.GetTypeNumber(), MFCObjectType::BibleWordIndex);
  EXPECT_TRUE(bibleWords.IsBible());
  // Marking the index as loaded has no effect: IsLoaded still answers false.
  words.SetLoaded();
  EXPECT_FALSE(words.IsLoaded());
}

}  // namespace
}  // namespace indexes
