/*
 * Checks the conversion between references as people write them, such as "John 3:16", and book,
 * chapter and verse. Reading needs a map for the chapters and verses and a separate table for the
 * book names, and it may replace the map when the text names one in brackets. Writing takes the
 * same two tables plus flags for the form of the name. One test feeds written texts back to the
 * reader, and the last one checks the text helpers alone, without any data tables.
 */
#include "refs/display/reference_display.h"

#include <gtest/gtest.h>

#include <string>

#include "reference_data_fixture.h"
#include "refs/names/bible_name_map.h"

namespace {

using refs::SplitReference;

class ReferenceDisplay : public refs::testing::ReferenceDataTest {};

// One text and what reading it must give. Code 0 is an exact verse, 1 an unknown book, 2 an
// adjusted chapter, 3 an adjusted verse and 4 a text with nothing in it. Granularity tells how
// much was written: 1 for the book, 2 down to the chapter, 3 down to the verse, 0 when nothing was
// read.
struct ReadCase {
  const char* text;
  int code;
  int book, chapter, verse, granularity;
};

// Read in the shipped "Default" map (King James chapters and verses) with the
// English names.
TEST_F(ReferenceDisplay, ReadsTheWaysPeopleWriteReferences) {
  // An adjusted part does not lower the granularity: "John 30:1" becomes 21:1 with code 2 and
  // still counts as a verse. In "Jude 40" the number is taken as a verse, since there is one
  // chapter, and is pulled back to 25 with code 3.
  const ReadCase cases[] = {
      {"II Kings 2:11", 0, 12, 2, 11, 3},
      {"John 3:16", 0, 64, 3, 16, 3},
      {"John 3", 0, 64, 3, 1, 2},
      {"John", 0, 64, 1, 1, 1},
      {"John 3,16", 0, 64, 3, 1, 2},  // the comma ends the reference
      {"John 3.16", 0, 64, 3, 16, 3},
      {"John 3 16", 0, 64, 3, 16, 3},
      {"John 3:16-18", 0, 64, 3, 16, 3},
      {"John 3-16", 0, 64, 3, 1, 2},  // a separator after the chapter
      {"Jude 5", 0, 86, 1, 5, 3},       // one chapter: the number is the verse
      {"Jude 1:5", 0, 86, 1, 5, 3},
      {"Jude 2:5", 2, 86, 1, 5, 3},
      {"Jude 40", 3, 86, 1, 25, 3},
      {"John 30:1", 2, 64, 21, 1, 3},
      {"John 3:99", 3, 64, 3, 36, 3},
      {"John 0:99", 3, 64, 1, 51, 3},  // the verse code replaces the chapter code
      {"John 99999999999999:1", 2, 64, 21, 1, 3},
      {"  1   john   3 : 16  ", 0, 83, 3, 16, 3},
      {"1John3:16", 0, 83, 3, 16, 3},
      {"i jn 1:9", 0, 83, 1, 9, 3},
      {"IIII Maccabees 1:1", 1, 0, 0, 0, 0},  // read as 4 Maccabees, which this edition lacks
      {"III John 4", 0, 85, 1, 4, 3},
      {"1st Samuel 3:10", 0, 9, 3, 10, 3},
      {"Ps. 23:1", 0, 19, 23, 1, 3},
      {"song of songs 2:1", 0, 22, 2, 1, 3},
      {"Rev 22:21", 0, 87, 22, 21, 3},
      {"3:16", 1, 0, 0, 0, 0},
      {"Xyzzy 3:16", 1, 0, 0, 0, 0},
      {"Tobit 1:1", 1, 0, 0, 0, 0},  // a book this edition does not have
      {"", 4, 0, 0, 0, 0},
      {"     ", 4, 0, 0, 0, 0},
      {"[bhs] John 3", 0, 64, 3, 1, 2},  // a map nobody carries: the default map
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Granularity starts at -1 because it must be set to 0 even by the reads that leave the other
    // three alone.
    int book = 0, chapter = 0, verse = 0, granularity = -1;
    // The reader takes the map by reference and may change it, so each case starts again from the
    // default.
    const refs::CRefMap* map = kjv();
    EXPECT_EQ(refs::ParseReferenceDisplay(c.text, book, chapter, verse, &granularity, map, *english()), c.code);
    EXPECT_EQ(map, kjv());
    // Codes 1 and 4 leave book, chapter and verse as they were.
    EXPECT_EQ(std::make_tuple(book, chapter, verse, granularity),
              std::make_tuple(c.book, c.chapter, c.verse, c.granularity));
  }
}

TEST_F(ReferenceDisplay, BracketedMapNameChoosesTheMap) {
  int book = 0, chapter = 0, verse = 0;
  const refs::CRefMap* map = kjv();
  // Synodal numbers the Psalms apart from the King James Version: 9 has 39 verses.
  EXPECT_EQ(refs::ParseReferenceDisplay("  [synodal]Psalm 9:39", book, chapter, verse, nullptr, map, *english()), 0);
  EXPECT_EQ(map, synodal());
  EXPECT_EQ(std::make_tuple(book, chapter, verse), std::make_tuple(19, 9, 39));
  // The read above left Synodal here, so the map is reset before the next check.
  map = kjv();
  // Without the closing bracket no map is chosen and no book is recognised, so the answer is 1 and
  // the map stays as it was.
  EXPECT_EQ(refs::ParseReferenceDisplay("[Synodal John 3", book, chapter, verse, nullptr, map, *english()), 1);
  EXPECT_EQ(map, kjv());
}

// Several Russian spellings must lead to one book, while chapters and verses still come from the
// King James map: names and numbering are independent of each other.
TEST_F(ReferenceDisplay, ReadsNamesBeyondAscii) {
  const auto russian = refs::testing::loadNames(refs::testing::russianNames());
  ASSERT_NE(russian, nullptr);
  const ReadCase cases[] = {
      {"Иоанн 3:16", 0, 64, 3, 16, 3},
      {"Евангелие от Иоанна 3:16", 0, 64, 3, 16, 3},
      {"От Иоанна 3", 0, 64, 3, 1, 2},
      {"Иуд 5", 0, 86, 1, 5, 3},
      {"Иоанн, 3:16", 0, 64, 3, 16, 3},  // trailing punctuation is trimmed, not the letters
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    int book = 0, chapter = 0, verse = 0, granularity = -1;
    const refs::CRefMap* map = kjv();
    EXPECT_EQ(refs::ParseReferenceDisplay(c.text, book, chapter, verse, &granularity, map, *russian), c.code);
    EXPECT_EQ(std::make_tuple(book, chapter, verse, granularity),
              std::make_tuple(c.book, c.chapter, c.verse, c.granularity));
  }
}

TEST_F(ReferenceDisplay, WritesNameChapterAndVerse) {
  struct {
    // The low part of flags picks one of the name forms 0 to 2, and kShowMapName can be added to
    // it. A book with one chapter is written without its chapter number, as in "Jude 5".
    int book, chapter, verse, flags;
    const refs::CRefMap* map;
    const refs::CBibleNameMap* names;
    const char* text;  // empty: nothing written, false answered
  } cases[] = {
      {64, 3, 16, 0, kjv(), english(), "John 3:16"},
      {64, 3, 16, 2, kjv(), english(), "Jn 3:16"},
      {19, 23, 1, 1, kjv(), english(), "Pslm 23:1"},
      {86, 1, 5, 0, kjv(), english(), "Jude 5"},
      {64, 3, 16, refs::kShowMapName, kjv(), english(), "John 3:16"},  // the default map is not named
      {64, 3, 16, refs::kShowMapName, synodal(), german(), "[Synodal]Johannes 3:16"},
      {64, 3, 16, refs::kShowMapName | 1, synodal(), german(), "[Synodal]Joh 3:16"},
      {61, 5, 3, refs::kShowMapName | 2, synodal(), german(), "[Synodal]Mt 5:3"},
      {86, 1, 5, refs::kShowMapName, synodal(), german(), "[Synodal]Judas 5"},
      {64, 1, 2, refs::kShowMapName, longMap(), english(), "[Revised Edition of the Long Name, Part 2]John 1:2"},
      {64, 3, 16, 3, kjv(), english(), ""},   // no form 3
      {2, 3, 16, 0, kjv(), german(), ""},     // Exodus has no German name here
      {0, 3, 16, 0, kjv(), english(), ""},
      {64, 0, 16, 0, kjv(), english(), ""},
      {64, 3, -1, 0, kjv(), english(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A refused call must also remove this old text. Unlike reading, writing does not adjust a
    // chapter 0 or a verse -1 but refuses it.
    std::string out = "previous";
    EXPECT_EQ(refs::FormatReferenceDisplay(c.book, c.chapter, c.verse, out, c.flags, *c.map, *c.names), *c.text != 0);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(ReferenceDisplay, WrittenTextReadsBackAsTheSameVerse) {
  const refs::CRefMap* map = kjv();
  // Picks the first and last books, numbered ones such as 12 and 83, and the one-chapter book 86.
  // The last verse of 86 is 1:25, written without its chapter, so the reader has to supply chapter
  // 1 again.
  for (int book : {1, 12, 19, 64, 83, 86, 87}) {
    // The form number is passed directly as the flags, so no map name is written and the text must
    // be read in the same map.
    for (int form = 0; form < refs::kBookNameForms; ++form) {
      const int chapter = map->GetLastChapter(book);
      const int verse = map->GetLastVerse(book, chapter);
      std::string text;
      ASSERT_TRUE(refs::FormatReferenceDisplay(book, chapter, verse, text, form, *map, *english()));
      int b = 0, c = 0, v = 0;
      // A copy, because the reader may change the pointer it is given.
      const refs::CRefMap* readIn = map;
      EXPECT_EQ(refs::ParseReferenceDisplay(text, b, c, v, nullptr, readIn, *english()), 0) << text;
      EXPECT_EQ(std::make_tuple(b, c, v), std::make_tuple(book, chapter, verse)) << text;
    }
  }
}

TEST(ReferenceDisplaySteps, SplitTrimAndRomanNumerals) {
  struct {
    const char* text;
    const char* bookText;
    // -1 stands for a number that was not found. Splitting knows no map, so a lone number is only
    // the first one, not yet a chapter or a verse.
    int first, second;
  } splits[] = {
      {"John 3:16", "John", 3, 16},
      {"1 John 3:16", "1John", 3, 16},
      {"1John", "1John", -1, -1},
      {"1st John 2", "1st John", 2, -1},
      {"Ps. 23", "Ps", 23, -1},
      {"Song of Songs 2 1", "Song of Songs", 2, 1},
      {"3:16", "", 3, 16},
      {"John 3;16", "John", 3, -1},
      {"John 3-16", "John", 3, -1},
      {"John", "John", -1, -1},
      {"John 3x16y", "John", 3, 16},
      {"?", "?", -1, -1},  // a single character is kept
      {"Genesis 1:1 and more text beyond forty characters 5:5", "Genesis", 1, 1},
      {"A book text longer than forty characters 5:5", "A book text longer than forty characters", -1, -1},
      // Forty characters, not bytes, and never half a character.
      {"Послание к Ефесянам святого апостола Павла 4", "Послание к Ефесянам святого апостола Пав", -1, -1},
      {"Послание к Ефесянам святого апостола 4:1", "Послание к Ефесянам святого апостола", 4, 1},
  };
  // Only the first forty characters count. "A book text longer than forty characters" fills them
  // exactly, so its 5:5 is lost, whereas the last Russian text ends with 4:1 at character forty
  // and keeps both numbers.
  for (const auto& s : splits) {
    SCOPED_TRACE(s.text);
    const SplitReference split = refs::SplitReferenceText(s.text);
    EXPECT_EQ(split.bookText, s.bookText);
    EXPECT_EQ(split.first, s.first);
    EXPECT_EQ(split.second, s.second);
  }

  EXPECT_EQ(refs::TrimAndCollapseSpaces("   a   b  c "), "a b c");
  EXPECT_EQ(refs::TrimAndCollapseSpaces("    "), "");
  struct {
    const char* text;
    const char* converted;
  } romans[] = {{"I John", "1 John"},     {"ii kings", "2 kings"}, {"III John", "3 John"}, {"IV Macc", "4 Macc"},
                {"IIII Macc", "4 Macc"},  {"V Macc", "5 Macc"},    {"Isaiah", "Isaiah"},   {"II", "II"},
                {"VI Macc", "VI Macc"}};
  for (const auto& r : romans) EXPECT_EQ(refs::ConvertRomanPrefix(r.text), r.converted) << r.text;
}

}  // namespace
