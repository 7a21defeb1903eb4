/*
 * Feeds generated map files to the loader and checks what it refuses, with which error, and what
 * the target map holds afterwards. Most cases start from a spec that loads and damage it in one
 * respect. The outcome depends on the kind of damage: a wrong form is a chunk error, data that
 * ends early is an overrun, contradictory values are a map format error, and a file without a data
 * chunk just returns false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/io/exceptions.h"
#include "files/riff/errors.h"
#include "refs/maps/map_format_error.h"
#include "refs/maps/ref_map.h"
#include "ref_test_helpers.h"
#include "support/chunk_writer.h"

namespace {

using refs::CRefMap;
using refs::testing::loadMapBytes;
using vestamar::test::ChunkFileWriter;
using vestamar::test::ChunkSpec;
using vestamar::test::contiguousRefMap;
using vestamar::test::refMapData;
using vestamar::test::refMapFile;
using vestamar::test::RefMapSpec;

// Book 1: chapters of 3 and 2 verses; book 2: one chapter of 4; book 3: none.
RefMapSpec goodMap() { return contiguousRefMap("Good", 1, {{3, 2}, {4}, {}}); }

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation. The damage is applied to a fresh goodMap() for each case, so cases cannot affect
// one another.
struct BadMap {
  const char* name;
  std::function<void(RefMapSpec&)> damage;
  const char* problem;  // part of the error text
};

class RefMapReaderRefuses : public ::testing::TestWithParam<BadMap> {};

// The map first receives other content, book 5 with one chapter of two verses. A load that stored
// anything before its checks were done would show in the name, the first book or the verse count.
TEST_P(RefMapReaderRefuses, AndLeavesTheMapAsItWas) {
  CRefMap map;
  ASSERT_TRUE(loadMapBytes(map, refMapFile(contiguousRefMap("Before", 5, {{2}}))));

  RefMapSpec spec = goodMap();
  GetParam().damage(spec);
  try {
    loadMapBytes(map, refMapFile(spec));
    // Reached only when nothing was thrown. An exception of another type passes the catch below
    // and fails the test as well.
    FAIL() << "loaded";
  } catch (const refs::MapFormatError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
  }
  EXPECT_EQ(map.GetName(), "Before");
  EXPECT_EQ(map.GetFirstBook(), 5);
  EXPECT_EQ(map.GetLastVerse(5, 1), 2);
}

// The damage is relative to goodMap(), where book 1 holds numbers 1-5 (chapter 1 has 1-3, chapter
// 2 has 4-5), book 2 holds 6-9 and book 3 holds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefMapReaderRefuses,
    ::testing::Values(
        BadMap{"NegativeBookCount", [](RefMapSpec& m) { m.bookCount = -1; }, "bad book count"},
        BadMap{"NoBooks", [](RefMapSpec& m) { m.books.clear(); }, "bad book count"},
        BadMap{"NegativeFirstBook", [](RefMapSpec& m) { m.firstBook = -2; }, "negative first book"},
        BadMap{"BookNumbersOverflow", [](RefMapSpec& m) { m.firstBook = 32766; }, "book numbers pass"},
        BadMap{"NegativeChapterCount", [](RefMapSpec& m) { m.books[1].chapterCount = -3; }, "bad chapter count"},
        BadMap{"NegativeFirstChapter", [](RefMapSpec& m) { m.books[0].firstChapter = -1; }, "negative first chapter"},
        BadMap{"ChapterWithoutVerses",
               [](RefMapSpec& m) {
                 m.books[1].chapters[0].verseCount = 0;
               },
               "bad verse count"},
        BadMap{"UnknownKind", [](RefMapSpec& m) { m.books[0].chapters[0].kind = 3; }, "unknown kind"},
        BadMap{"RangeLongerThanVerses", [](RefMapSpec& m) { m.books[0].chapters[0].verseCount = 2; },
               "does not match the verse count"},
        BadMap{"NumberZero",
               [](RefMapSpec& m) {
                 // Book and chapter both start at 0, so the chapter still lies within its book and
                 // the zero itself is what gets refused.
                 m.books[0].firstNumber = 0;
                 m.books[0].chapters[0].firstNumber = 0;
               },
               "bad number range"},
        BadMap{"ChapterOutsideItsBook", [](RefMapSpec& m) { m.books[0].lastNumber = 4; }, "outside the book's range"},
        BadMap{"BooksOverlap",
               [](RefMapSpec& m) {
                 // Book 1 now claims 1-6 while book 2 starts at 6; one shared number is enough.
                 m.books[0].lastNumber = 6;
               },
               "overlaps or precedes the previous book"},
        BadMap{"ChaptersOverlap",
               [](RefMapSpec& m) {
                 // Chapter 2 becomes 3-4: still two numbers for two verses and inside the book's
                 // 1-5, but 3 is already the last number of chapter 1.
                 m.books[0].chapters[1].firstNumber = 3;
                 m.books[0].chapters[1].lastNumber = 4;
               },
               "overlaps or precedes the previous chapter"},
        BadMap{"EmptyBookWithNumbers", [](RefMapSpec& m) { m.books[2].lastNumber = m.books[2].firstNumber; },
               "empty number range"},
        BadMap{"TableEntryOutsideRange",
               [](RefMapSpec& m) {
                 // The table ascends and has one entry per verse, so only the 7, beyond the
                 // chapter's 1-3, can be refused.
                 m.books[0].chapters[0].kind = 1;
                 m.books[0].chapters[0].table = {1, 2, 7};
               },
               "outside the chapter's range"},
        BadMap{"AscendingTableOutOfOrder",
               [](RefMapSpec& m) {
                 m.books[0].chapters[0].kind = 1;
                 m.books[0].chapters[0].table = {1, 3, 2};
               },
               "not in ascending order"},
        BadMap{"AscendingTableRepeats",
               [](RefMapSpec& m) {
                 // All values are in range and none goes down; the order must be strict, so equal
                 // neighbours fail.
                 m.books[0].chapters[0].kind = 1;
                 m.books[0].chapters[0].table = {1, 1, 3};
               },
               "not in ascending order"},
        BadMap{"AnyOrderTableRepeats",
               [](RefMapSpec& m) {
                 // Kind 2 accepts any order, so 3 before 1 is allowed and the second 3 is what
                 // gets refused.
                 m.books[0].chapters[0].kind = 2;
                 m.books[0].chapters[0].table = {3, 1, 3};
               },
               "given to two verses"},
        BadMap{"NoVerses", [](RefMapSpec& m) { m = contiguousRefMap("Hollow", 1, {{}, {}}); }, "no verses"}),
    [](const ::testing::TestParamInfo<BadMap>& info) { return std::string(info.param.name); });

TEST(RefMapReader, TruncatedDataIsAnOverrun) {
  RefMapSpec spec = goodMap();
  spec.bookCount = 4;  // one more book record than follows
  CRefMap map;
  EXPECT_THROW(loadMapBytes(map, refMapFile(spec)), io::OverrunError);
  EXPECT_TRUE(map.IsEmpty());
}

TEST(RefMapReader, WrongFormIsAChunkError) {
  ChunkFileWriter writer("BNAM");
  // The map data itself is sound; the form name alone causes the error.
  writer.root().add(ChunkSpec("data", "", refMapData(goodMap())));
  CRefMap map;
  EXPECT_THROW(loadMapBytes(map, writer.build()), riff::ChunkFormMismatchError);
}

TEST(RefMapReader, FileWithoutDataIsNotAMap) {
  ChunkFileWriter writer("VMAP");
  writer.root().add(ChunkSpec("fver", "", {1, 0, 0, 0, 0, 0, 0, 0}));
  // Sound map data under a chunk name the loader does not look for counts as no data at all.
  writer.root().add(ChunkSpec("atad", "", refMapData(goodMap())));
  CRefMap map;
  EXPECT_FALSE(loadMapBytes(map, writer.build()));
  EXPECT_TRUE(map.IsEmpty());
}

TEST(RefMapReader, VersionIsOptionalAndTheStoredFlagIsRecomputed) {
  RefMapSpec spec = goodMap();
  spec.version.reset();
  spec.books[0].storedFlag = 1;  // claims unordered; the chapters say otherwise
  spec.books[1].chapters[0].kind = 2;
  // Verses take their numbers by position: verse 1 is 9, verse 2 is 6, verse 3 is 8 and verse 4 is
  // 7. That is why number 6 must come back as verse 2 below.
  spec.books[1].chapters[0].table = {9, 6, 8, 7};
  CRefMap map;
  ASSERT_TRUE(loadMapBytes(map, refMapFile(spec)));
  EXPECT_FALSE(map.Book(1).IsUnordered());
  EXPECT_TRUE(map.Book(2).IsUnordered());
  int book = 0, chapter = 0, verse = 0;
  EXPECT_EQ(map.GetBookChapterVerse(6, book, chapter, verse), 0);
  EXPECT_EQ(verse, 2);
}

TEST(RefMapReader, UnorderedBooksMayInterleaveChapters) {
  // Chapter 2 lies below chapter 1: refused in an ordered book, accepted when a
  // chapter of the book lists its numbers in any order.
  RefMapSpec spec;
  spec.name = "Interleaved";
  vestamar::test::RefBookSpec book;
  book.firstNumber = 1;
  book.lastNumber = 4;
  // The fields are kind, first number, last number, first verse, verse count and table. Chapter 1
  // therefore holds 3-4 and chapter 2 holds 1-2, each with verses 1 and 2.
  book.chapters.push_back({0, 3, 4, 1, 2, {}});
  book.chapters.push_back({0, 1, 2, 1, 2, {}});
  spec.books = {book};
  CRefMap map;
  EXPECT_THROW(loadMapBytes(map, refMapFile(spec)), refs::MapFormatError);
  // The ranges stay as they were; only the kind and its table change. That makes the whole book
  // unordered and lifts the rule that chapters must ascend.
  spec.books[0].chapters[0] = {2, 3, 4, 1, 2, {4, 3}};
  ASSERT_TRUE(loadMapBytes(map, refMapFile(spec)));
  int b = 0, c = 0, v = 0;
  EXPECT_EQ(map.GetBookChapterVerse(2, b, c, v), 0);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(v, 2);
}

}  // namespace
