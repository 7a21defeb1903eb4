/*
 * Checks the two lookups that turn an OSIS verse id into numbers. SplitOsisVerseId takes only the
 * id and cuts it into book, chapter and verse, or gives nothing; OsisBookNumbers finds a book's
 * number through the shared name map, with 0 for no match.
 */
#include "kjvimport/osis_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

using test::DefaultNames;

TEST(OsisVerseIds, SplitsBookChapterVerse) {
  struct Case {
    const char* id;
    bool valid;
    const char* book;
    int chapter;
    int verse;
  };
  // An id needs exactly three parts, numbers from 1 up and no leading zero: Gen.0.1 and Gen.01.1
  // both fail, as do a range and a verse of 10000.
  const Case cases[] = {
      {"Gen.1.1", true, "Gen", 1, 1}, {"1John.5.21", true, "1John", 5, 21}, {"Ps.119.176", true, "Ps", 119, 176},
      {"Gen.1", false, "", 0, 0},     {"Gen.1.1-Gen.1.3", false, "", 0, 0}, {"Gen.0.1", false, "", 0, 0},
      {"Gen.01.1", false, "", 0, 0},  {"Gen.1.10000", false, "", 0, 0},     {".1.1", false, "", 0, 0},
      {"Gen.1.1.2", false, "", 0, 0}, {"Gen..1", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto id = SplitOsisVerseId(c.id);
    ASSERT_EQ(id.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(id->book, c.book);
    EXPECT_EQ(id->chapter, c.chapter);
    EXPECT_EQ(id->verse, c.verse);
  }
}

// Every book name of a Protestant OSIS Bible, in canonical order, finds the
// engine's number through the shipped "Default" map.
TEST(OsisBookNumbers, DefaultMapKnowsEveryKjvBook) {
  const std::vector<std::string> books = {
      "Gen",   "Exod", "Lev",  "Num",  "Deut", "Josh", "Judg",  "Ruth",   "1Sam",   "2Sam",  "1Kgs",
      "2Kgs",  "1Chr", "2Chr", "Ezra", "Neh",  "Esth", "Job",   "Ps",     "Prov",   "Eccl",  "Song",
      "Isa",   "Jer",  "Lam",  "Ezek", "Dan",  "Hos",  "Joel",  "Amos",   "Obad",   "Jonah", "Mic",
      "Nah",   "Hab",  "Zeph", "Hag",  "Zech", "Mal",  "Matt",  "Mark",   "Luke",   "John",  "Acts",
      "Rom",   "1Cor", "2Cor", "Gal",  "Eph",  "Phil", "Col",   "1Thess", "2Thess", "1Tim",  "2Tim",
      "Titus", "Phlm", "Heb",  "Jas",  "1Pet", "2Pet", "1John", "2John",  "3John",  "Jude",  "Rev"};
  OsisBookNumbers numbers(DefaultNames());
  for (std::size_t i = 0; i < books.size(); ++i) {
    // The numbers jump between the testaments: Mal, at index 38, is 39, but Matt, at index 39, is
    // 61, so John at 42 is 64 and Rev at 65 is 87.
    const int expected = i < 39 ? static_cast<int>(i) + 1 : static_cast<int>(i) - 39 + 61;
    EXPECT_EQ(numbers.Find(books[i]), expected) << books[i];
  }
}

TEST(OsisBookNumbers, RefusesWhatIsNotABookName) {
  OsisBookNumbers numbers(DefaultNames());
  // Near misses such as Genesiss and Psx must not match by a shared beginning.
  for (const char* name : {"", "Xyz", "Gen 1", "1 ", "G-n", "Qqq", "Psx", "Genesiss", "Johnny", "Revelations"})
    EXPECT_EQ(numbers.Find(name), 0) << name;
}

}  // namespace
}  // namespace vestamar::kjvimport
