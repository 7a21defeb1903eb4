/*
 * Opens phrase indexes on files built in memory and checks finding a header by key, reading a key
 * by header number and reading the letter map. Open takes the information and the file from a
 * LoadedBook, which has to live as long as the index is used. Parts absent from the file lead to a
 * false answer, -1 or an unchanged map, while a header number past the list throws.
 */
#include "indexes/phrase/phrase_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "indexes/base/index_info.h"
#include "indexes/phrase_index_file.h"

namespace indexes {
namespace {

using testing::AddPhraseList;
using testing::BytesOf;
using testing::LoadedBook;
using testing::SamplePhrases;
using vestamar::test::entryMapData;
using vestamar::test::IndexBytes;
using vestamar::test::IndexFileWriter;
using vestamar::test::indexInfoData;
using vestamar::test::listInfoData;
using vestamar::test::narrowKey;
using vestamar::test::PhraseEntry;

TEST(PhraseIndexTest, EveryLanguageReadsTheFirstList) {
  IndexFileWriter writer;
  writer.indexInfo(indexInfoData(2, {1033, 1031}));
  AddPhraseList(writer, SamplePhrases());
  // A second list holding a key the first lacks. If the German index, item 1, read list 1, it
  // would find "zeta" and miss "gamma".
  AddPhraseList(writer, {{narrowKey("zeta"), 9, 9}});
  LoadedBook book(writer);
  CPhraseIndex english;
  CPhraseIndex german;
  english.Open(&book.info, &book.file.file, book.info.GetItem(0), "\\");
  german.Open(&book.info, &book.file.file, book.info.GetItem(1), "\\");
  EXPECT_EQ(english.GetPath(), german.GetPath());
  // The list name is followed by four 0xFF bytes for both languages, so the path does not tell
  // them apart.
  EXPECT_EQ(english.GetPath(), std::string("\\PIDX\xFF\xFF\xFF\xFF"));
  for (CPhraseIndex* index : {&english, &german}) {
    EXPECT_EQ(index->GetHeaderCount(), 4);
    PhraseHeader found;
    EXPECT_TRUE(index->FindKey(CLString("gamma"), found));
    EXPECT_FALSE(index->FindKey(CLString("zeta"), found));
    CLString key;
    ASSERT_TRUE(index->GetKey(0, key));
    EXPECT_EQ(BytesOf(key), "alpha");
  }
}

TEST(PhraseIndexTest, FindKeyGivesTheHeader) {
  IndexFileWriter writer;
  AddPhraseList(writer, SamplePhrases());
  LoadedBook book(writer);
  CPhraseIndex index;
  index.Open(&book.info, &book.file.file, 1033, "\\");
  struct Case {
    const char* key;
    std::int32_t index, keyOffset, first, second;
  };
  // Key offsets count the terminators: "alpha" takes 5 + 1 bytes, so "beta" starts at 6, and its 4
  // + 1 bytes put "gamma" at 11. Headers are 12 bytes each, which puts the one for "gamma" at byte
  // 24.
  const Case cases[] = {{"alpha", 0, 0, 100, 1}, {"beta", 1, 6, 200, 2}, {"gamma", 2, 11, 300, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PhraseHeader found;
    ASSERT_TRUE(index.FindKey(CLString(c.key), found));
    EXPECT_EQ(found.index, c.index);
    EXPECT_EQ(found.byteOffset, c.index * 12);
    EXPECT_EQ(found.keyOffset, c.keyOffset);
    EXPECT_EQ(found.firstHitValue, c.first);
    EXPECT_EQ(found.secondHitValue, c.second);
  }
  PhraseHeader found;
  // A prefix of a key, a key with a letter added, words sorting before, between and after the
  // narrow keys, and the empty key: a match has to be exact.
  for (const char* absent : {"alp", "alphas", "aaa", "delta", "zz", ""}) {
    SCOPED_TRACE(absent);
    EXPECT_FALSE(index.FindKey(CLString(absent), found));
  }
}

TEST(PhraseIndexTest, WithoutInfoNothingIsFound) {
  IndexFileWriter writer;
  auto list = vestamar::test::phraseRecords(SamplePhrases());
  // Headers and keys are present but the info is empty. The header count comes from the info, so
  // it is 0 and even "alpha" is not found.
  writer.list("PIDX", {}, std::move(list.records), std::move(list.keys));
  LoadedBook book(writer);
  CPhraseIndex index;
  index.Open(&book.info, &book.file.file, 1033, "\\");
  EXPECT_EQ(index.GetHeaderCount(), 0);
  PhraseHeader found;
  EXPECT_FALSE(index.FindKey(CLString("alpha"), found));
}

TEST(PhraseIndexTest, KeysNearTheEndOfKlstAreRead) {
  // The last key of a list is always within 1023 bytes of the end of "klst".
  IndexFileWriter writer;
  AddPhraseList(writer, SamplePhrases());
  LoadedBook book(writer);
  CPhraseIndex index;
  index.Open(&book.info, &book.file.file, 1033, "\\");
  CLString key;
  // The whole sample "klst" is far shorter than 1023 bytes, so a read of fixed size would run past
  // its end for these keys.
  ASSERT_TRUE(index.GetKey(2, key));
  EXPECT_EQ(BytesOf(key), "gamma");
  ASSERT_TRUE(index.GetKey(3, key));
  EXPECT_EQ(BytesOf(key), "\xF0\xD0\x05");
  // A header past the list throws; the key is left alone then.
  EXPECT_THROW(index.GetKey(4, key), io::OverrunError);

  // The last key without its terminator ends with "klst".
  IndexFileWriter cut;
  IndexBytes keys = narrowKey("omega");
  // Takes off the terminating zero, so the end of the chunk has to end the key. CPhraseIndexKeys
  // differs here: it gives no key when the terminator is absent.
  keys.pop_back();
  cut.list("PIDX", listInfoData(1, 1), IndexBytes(12, 0), std::move(keys));
  LoadedBook cutBook(cut);
  CPhraseIndex cutIndex;
  cutIndex.Open(&cutBook.info, &cutBook.file.file, 1033, "\\");
  ASSERT_TRUE(cutIndex.GetKey(0, key));
  EXPECT_EQ(BytesOf(key), "omega");
}

TEST(PhraseIndexTest, MissingPartsLeaveThingsAsTheyWere) {
  IndexFileWriter writer;
  // The info promises one header, but there are neither header nor key bytes behind it.
  writer.list("PIDX", listInfoData(1, 1));
  LoadedBook book(writer);
  CPhraseIndex index;
  index.Open(&book.info, &book.file.file, 1033, "\\");
  // 77 is a marker: a failed ReadHeader must leave the caller's value as it was.
  std::int32_t keyOffset = 77;
  std::int32_t byteOffset = 77;
  EXPECT_FALSE(index.ReadHeader(0, keyOffset, byteOffset));
  EXPECT_EQ(keyOffset, 77);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // Failure is -1, not a length of 0, and the buffer is not written to.
  EXPECT_EQ(index.ReadKeyText(0, buffer, 4), -1);
  EXPECT_EQ(buffer[0], 'x');
  // GetKey behaves differently from the two calls above: on failure it empties the caller's
  // string.
  CLString key("old");
  EXPECT_FALSE(index.GetKey(0, key));
  EXPECT_TRUE(key.IsEmpty());
}

TEST(PhraseIndexTest, LetterMap) {
  // One map serves both halves: 'q' must survive an index without a letter map and be gone after
  // one that has it.
  CWCharToIndexEntryMap map;
  map.Add('q', 1, 1);
  {
    IndexFileWriter writer;
    AddPhraseList(writer, SamplePhrases());
    LoadedBook book(writer);
    CPhraseIndex index;
    index.Open(&book.info, &book.file.file, 1033, "\\");
    index.ReadLetterMap(map);
    EXPECT_EQ(map.GetCount(), 1);  // no "lmap": unchanged
  }
  IndexFileWriter writer;
  AddPhraseList(writer, SamplePhrases(), entryMapData({{'a', 0, 1}, {'b', 1, 1}, {'g', 2, 1}}));
  LoadedBook book(writer);
  CPhraseIndex index;
  index.Open(&book.info, &book.file.file, 1033, "\\");
  index.ReadLetterMap(map);
  EXPECT_EQ(map.GetCount(), 3);
  std::int32_t first = 0;
  std::int32_t count = 0;
  // The entry for 'g' starts at 2, the header number of "gamma" in the sample list.
  ASSERT_TRUE(map.Lookup('g', first, count));
  EXPECT_EQ(first, 2);
  EXPECT_FALSE(map.Lookup('q', first, count));
}

}  // namespace
}  // namespace indexes
