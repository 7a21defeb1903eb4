/*
 * Checks numbered Bible references from both sides: CRef, a bare verse number that needs a map
 * with every question, and CExtRef, which carries its map along. Texts such as "bible.64.3.16" and
 * "John 3:16" are turned into numbers and back, and numbers are stepped and snapped within a map.
 * The BibleRef tests read process-wide tables that their base class fills once for the suite. The
 * snap test builds a private map instead. The last test loads a folder without a default map into
 * those same tables, so it has to load the shipped data again before it ends.
 */
#include "refs/ref/ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "ref_test_helpers.h"
#include "reference_data_fixture.h"
#include "refs/display/reference_display.h"
#include "refs/ref/ext_ref.h"

namespace {

using refs::CExtRef;
using refs::CRef;
using refs::kRefFailed;
using refs::RefNumber;

class BibleRef : public refs::testing::ReferenceDataTest {
 protected:
  // The number of John 3:16 in the "Default" map only. Another map may give the same number to a
  // different verse, so use it with kjv() or a name that leads there.
  static constexpr RefNumber kJohn3v16 = 26137;
  static constexpr RefNumber kLastKjvVerse = 31102;  // Revelation 22:21
};

// Runs each text through both readers. They must arrive at the same verse and differ only in how
// they report the way there: 0 from SetFromText and 3 from PlaceFromText both mean the exact
// verse. For "bible.200.1.1" they answer 1 and 6, yet both land on 87.1.1.
TEST_F(BibleRef, ReadsDataTypeText) {
  struct {
    const char* text;
    const char* defaultMap;
    // 0 when the verse exists as written, otherwise 1, 2 or 3 for a book, chapter or verse that
    // had to be adjusted, or kRefFailed when the text is not accepted.
    int code;                // of SetFromText
    int placement;           // of PlaceFromText
    const refs::CRefMap* map;  // null: no number expected
    int book, chapter, verse;
  } cases[] = {
      {"bible.64.3.16", "", 0, 3, kjv(), 64, 3, 16},
      {"BIBLE.64.3", "", 3, 2, kjv(), 64, 3, 1},  // verse 0: the chapter's first
      {"Bible.64", "", 2, 1, kjv(), 64, 1, 1},
      {"bible.64.3.16.99", "", 0, 3, kjv(), 64, 3, 16},
      {"bible.64.3x.16abc", "", 0, 3, kjv(), 64, 3, 16},
      {"bible. 64.+3.16", "", 0, 3, kjv(), 64, 3, 16},
      {"bible.200.1.1", "", 1, 6, kjv(), 87, 1, 1},  // past the last book
      {"bible.-5.3.16", "", 1, 0, kjv(), 1, 3, 16},
      {"bible.99999999999999.1.1", "", 1, 6, kjv(), 87, 1, 1},
      {"bible", "", 1, 0, kjv(), 1, 1, 1},
      {"bible.43.3.16", "", 1, 1, kjv(), 61, 1, 1},  // Wisdom: not in this edition
      {"bible+Synodal.43.3.16", "", 0, 3, synodal(), 43, 3, 16},
      {"bible.43.3.16", "Synodal", 0, 3, synodal(), 43, 3, 16},
      {"bible+Test-Map.65.1.4", "", 0, 3, testMap(), 65, 1, 4},  // "-" stands for a space
      {"bible+Test-Map.65.1.4", "Synodal", 0, 3, testMap(), 65, 1, 4},
      {"bible+Nowhere.64.3.16", "", 0, 3, kjv(), 64, 3, 16},
      {"bible+.64.3.16", "", 0, 3, kjv(), 64, 3, 16},
      {"bibl", "", kRefFailed, kRefFailed, nullptr, 0, 0, 0},
      {"bib", "", kRefFailed, kRefFailed, nullptr, 0, 0, 0},
      {"", "", kRefFailed, kRefFailed, nullptr, 0, 0, 0},
      {"scripture.64.3.16", "", kRefFailed, kRefFailed, nullptr, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.defaultMap);
    // 7 is the number both references start with, so a rejected text must leave it untouched.
    const RefNumber expected = c.map != nullptr ? numberOf(c.map, c.book, c.chapter, c.verse) : 7;
    CRef ref(7);
    EXPECT_EQ(ref.SetFromText(c.text, c.defaultMap), c.code);
    EXPECT_EQ(ref.GetNumber(), expected);
    // A second reference that also starts at 7, so a number left by SetFromText cannot pass for
    // the result of PlaceFromText.
    CRef placed(7);
    EXPECT_EQ(placed.PlaceFromText(c.text, c.defaultMap), c.placement);
    EXPECT_EQ(placed.GetNumber(), expected);
  }
}

TEST_F(BibleRef, WritesDataTypeText) {
  // Looked up in Synodal because Psalm 9 has 39 verses there, and the number must be read in the
  // map that issued it.
  const RefNumber psalm = numberOf(synodal(), 19, 9, 39);
  struct {
    RefNumber number;
    const char* map;
    const char* text;
    bool complete;
  } cases[] = {
      {kJohn3v16, "", "bible.64.3.16", true},
      {kJohn3v16, "Default", "bible+Default.64.3.16", true},
      {psalm, "Synodal", "bible+Synodal.19.9.39", true},
      {1, "Test Map", "bible+Test Map.64.1.1", true},  // the name as given, space and all
      {5, "nowhere", "bible+nowhere.1.1.5", true},    // read in the default map
      {0, "", "bible.-1.-1.-1", false},
      {kLastKjvVerse + 1, "", "bible.-1.-1.-1", false},
      {20, "Test Map", "bible+Test Map.-1.-1.-1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Old content must be replaced even when the call answers false; the three parts are then
    // written as -1. Number 20 shows this in Test Map, which has only 3 + 2 + 4 = 9 verses.
    std::string text = "previous";
    EXPECT_EQ(CRef(c.number).FormatDataTypeReference(text, c.map), c.complete);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(CRef(c.number).GetDataTypeReference(c.map), c.text);
  }
  // Written text reads back as the same number, "-" standing in for spaces.
  for (RefNumber number : {RefNumber{1}, RefNumber{9}}) {
    CRef ref;
    // Number 9 is written as "bible+Test Map.65.1.4": the five verses of book 64 come first, which
    // makes it the fourth verse of book 65.
    std::string text = CRef(number).GetDataTypeReference("Test Map");
    std::replace(text.begin(), text.end(), ' ', '-');
    EXPECT_EQ(ref.SetFromText(text), 0) << text;
    EXPECT_EQ(ref.GetNumber(), number);
  }
}

// The map may be given by pointer or by name, and the empty name and "default" in any case lead to
// the default map. A number that is no verse of the map, or a null map, gives -1.
TEST_F(BibleRef, PositionQueries) {
  const CRef ref(kJohn3v16);
  EXPECT_EQ(ref.GetBook(kjv()), 64);
  EXPECT_EQ(ref.GetChapter(""), 3);
  EXPECT_EQ(ref.GetVerse("default"), 16);
  EXPECT_EQ(ref.GetBook("Synodal"), CRef(kJohn3v16).GetBook(synodal()));
  EXPECT_EQ(CRef(0).GetBook(kjv()), -1);
  EXPECT_EQ(CRef(0).GetChapter(kjv()), -1);
  EXPECT_EQ(CRef(30000).GetVerse(testMap()), -1);
  // The cast selects the overload that takes a map pointer rather than the one that takes a name.
  EXPECT_EQ(ref.GetBook(static_cast<const refs::CRefMap*>(nullptr)), -1);

  EXPECT_EQ(CRef().GetObjectType(), MFCObjectType::Ref);
  EXPECT_EQ(CExtRef().GetObjectType(), MFCObjectType::ExtRef);
  // Numbers must compare as unsigned values. As a signed 16-bit value 65535 would be -1 and sort
  // before 0, so the pair 0 and 65535 has to give -1.
  struct {
    RefNumber a, b;
    int order;
  } orders[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {0, 65535, -1}, {65535, 32768, 1}};
  for (const auto& o : orders) EXPECT_EQ(refs::CompareReferences(CRef(o.a), CRef(o.b)), o.order) << o.a << " " << o.b;
}

TEST_F(BibleRef, DisplayTextThroughTheReference) {
  std::string text;
  // The number comes from the same map that formats it; only then does it stand for 3:16 in the
  // text.
  EXPECT_TRUE(CRef(numberOf(synodal(), 64, 3, 16)).FormatDisplayText(text, refs::kShowMapName, synodal(), german()));
  EXPECT_EQ(text, "[Synodal]Johannes 3:16");
  EXPECT_TRUE(CRef(kJohn3v16).FormatDisplayText(text, 2, kjv(), english()));
  EXPECT_EQ(text, "Jn 3:16");
  EXPECT_FALSE(CRef(0).FormatDisplayText(text, 0, kjv(), english()));
  EXPECT_EQ(text, "");

  // The two failed reads that follow must leave this 9 in place.
  CRef ref(9);
  EXPECT_EQ(ref.ParseDisplayText("Xyzzy 3:16", kjv(), english()), refs::kReadNoBook);
  EXPECT_EQ(ref.ParseDisplayText("  ", kjv(), english()), refs::kReadNothing);
  EXPECT_EQ(ref.GetNumber(), 9);
  // The language of the names does not affect the number: "Johannes" with the German names gives
  // the same verse as "John" with the English ones.
  EXPECT_EQ(ref.ParseDisplayText("Johannes 3:16", kjv(), german()), 0);
  EXPECT_EQ(ref.GetNumber(), kJohn3v16);
  // Jude has a single chapter, so chapter 2 is pulled back to 1 and reported as code 2, while
  // verse 5 is kept. In the next read verse 99 is pulled back to 36, the last of John 3, with code
  // 3.
  EXPECT_EQ(ref.ParseDisplayText("Jude 2:5", kjv(), english()), 2);
  EXPECT_EQ(ref.GetNumber(), numberOf(kjv(), 86, 1, 5));
  EXPECT_EQ(ref.ParseDisplayText("John 3:99", kjv(), english()), 3);
  EXPECT_EQ(ref.GetNumber(), numberOf(kjv(), 64, 3, 36));
  // A bracketed map: the number is that of the map the text was read in.
  EXPECT_EQ(ref.ParseDisplayText("[Test Map] John 2:2", kjv(), english()), 0);
  // Chapter 1 of this map holds numbers 1 to 3, so 2:2 is number 5, although kjv() was the map
  // passed in.
  EXPECT_EQ(ref.GetNumber(), 5);
}

// A CExtRef starts with the default map and number 0, which is not a valid verse. Reading a text
// sets map and number together.
TEST_F(BibleRef, ExtendedReferenceKeepsItsMap) {
  CExtRef ref;
  EXPECT_EQ(ref.GetRefMap(), kjv());
  EXPECT_EQ(ref.GetNumber(), 0);
  EXPECT_FALSE(ref.IsValid());
  struct {
    const char* name;
    const refs::CRefMap* map;
  } maps[] = {{"synodal", synodal()}, {"Test Map", testMap()}, {"", kjv()}, {"DEFAULT", kjv()}, {"bhs", kjv()}};
  // One reference is reused on purpose: the empty name follows "Test Map", so the map must really
  // go back to the default and not merely stay as it was.
  for (const auto& m : maps) {
    ref.SetRefMap(m.name);
    EXPECT_EQ(ref.GetRefMap(), m.map) << m.name;
  }

  // A map named in brackets wins over the map passed in.
  EXPECT_EQ(ref.ParseDisplayText("  [synodal] Psalm 9:39", kjv()), 0);
  EXPECT_EQ(ref.GetRefMap(), synodal());
  EXPECT_EQ(ref.GetNumber(), numberOf(synodal(), 19, 9, 39));
  EXPECT_TRUE(ref.IsValid());
  // An unknown name in brackets leads to the default map, not to the Synodal map passed in. The
  // missing verse is read as verse 1.
  EXPECT_EQ(ref.ParseDisplayText("[bhs] John 3", synodal()), 0);
  EXPECT_EQ(ref.GetRefMap(), kjv());
  EXPECT_EQ(ref.GetNumber(), numberOf(kjv(), 64, 3, 1));
  // Without brackets the passed map is taken over. John 2 begins after the three verses of chapter
  // 1, hence number 4, which the copy below starts from.
  EXPECT_EQ(ref.ParseDisplayText("John 2", testMap()), 0);
  EXPECT_EQ(ref.GetRefMap(), testMap());
  EXPECT_EQ(ref.GetNumber(), 4);

  const CExtRef copy(ref);
  EXPECT_EQ(copy.GetRefMap(), testMap());
  // Plus returns a moved reference and leaves its source alone: 4 + 3 = 7, still in Test Map,
  // while copy stays at 4.
  const CExtRef moved = copy.Plus(3);
  EXPECT_EQ(moved.GetNumber(), 7);
  EXPECT_EQ(moved.GetRefMap(), testMap());
  EXPECT_EQ(copy.GetNumber(), 4);
}

// The King James map numbers its verses without gaps, so moving by n verses
// moves the number by n, wrapping around the 31102 verses.
TEST_F(BibleRef, StepsWrapAroundTheMap) {
  // 64 bits wide, so that adding INT_MAX or INT_MIN in the formula below cannot overflow.
  const long long total = kLastKjvVerse;
  // Counts from zero, wraps, and returns to counting from one. Adding total before the second
  // remainder is needed because C++ keeps the sign of the dividend: from 1 by -1 gives -1, then
  // 31101, then verse 31102. From 26137 by 100000, 126136 leaves 1728 after four laps, so the
  // result is 1729.
  const auto expected = [&](RefNumber from, long long count) {
    return static_cast<RefNumber>(((from - 1 + count) % total + total) % total + 1);
  };
  const RefNumber malachi = numberOf(kjv(), 39, 4, 6);
  struct {
    RefNumber from;
    int count;
  } cases[] = {{kJohn3v16, 1},     {kJohn3v16, 20},        {kJohn3v16, 21},   {kJohn3v16, -16},  {kLastKjvVerse, 1},
               {1, -1},            {1, 1},                 {malachi, 1},      // Matthew 1:1: the missing books are passed over
               {static_cast<RefNumber>(malachi + 1), -1}, {kJohn3v16, 0},    {kJohn3v16, 31102},
               {kJohn3v16, 100000}, {kJohn3v16, INT_MAX},  {kJohn3v16, INT_MIN}, {kJohn3v16, -31103}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.count));
    CRef forward(c.from);
    EXPECT_EQ(refs::StepReferenceForward(forward, c.count, kjv()), 0);
    EXPECT_EQ(forward.GetNumber(), expected(c.from, c.count));
    CRef back(c.from);
    EXPECT_EQ(refs::StepReferenceBack(back, c.count, kjv()), 0);
    // The count is widened before it is negated, since -INT_MIN does not fit in an int.
    EXPECT_EQ(back.GetNumber(), expected(c.from, -static_cast<long long>(c.count)));
  }
  // The number after the last verse of book 39 already belongs to book 61: the books between take
  // up no numbers in this map.
  EXPECT_EQ(CRef(static_cast<RefNumber>(malachi + 1)).GetBook(kjv()), 61);

  // The member functions use the map the reference carries. One step past the last verse is 1, and
  // two steps back from there pass 31102 and stop at 31101.
  CExtRef ref(kLastKjvVerse, kjv());
  EXPECT_EQ(ref.Forward(1), 0);
  EXPECT_EQ(ref.GetNumber(), 1);
  EXPECT_EQ(ref.Back(2), 0);
  EXPECT_EQ(ref.GetNumber(), kLastKjvVerse - 1);

  // A number that is no verse does not move.
  for (RefNumber number : {RefNumber{0}, RefNumber{kLastKjvVerse + 1}}) {
    CRef unassigned(number);
    EXPECT_EQ(refs::StepReferenceForward(unassigned, 1, kjv()), kRefFailed);
    EXPECT_EQ(unassigned.GetNumber(), number);
  }
}

TEST_F(BibleRef, StepsFollowChaptersInAMapOfItsOwn) {
  // Test Map: book 64 with chapters of 3 and 2 verses, book 65 with one of 4.
  struct {
    RefNumber from;
    int count;
    RefNumber to;
  } cases[] = {{3, 1, 4}, {5, 1, 6}, {9, 1, 1}, {1, -1, 9}, {6, -1, 5}, {2, 9, 2}, {2, 13, 6}, {2, -10, 1}};
  // All counts wrap around nine verses: from 2 by 13, (1 + 13) % 9 = 5, which is number 6. A
  // negative count makes Forward step back, so 2 by -10 ends at 1.
  for (const auto& c : cases) {
    CExtRef ref(c.from, testMap());
    EXPECT_EQ(ref.Forward(c.count), 0);
    EXPECT_EQ(ref.GetNumber(), c.to) << c.from << " by " << c.count;
  }
}

TEST(BibleRefSnap, TakesTheNearestVerseAndTheLowerOnATie) {
  // Book 1 holds the numbers 10-12, book 2 the numbers 20-22.
  vestamar::test::RefMapSpec spec = vestamar::test::contiguousRefMap("Gaps", 1, {{3}, {3}}, 10);
  // The range is stored in the book and again in its chapter, so both are moved to open the gap
  // from 13 to 19.
  spec.books[1].firstNumber = 20;
  spec.books[1].lastNumber = 22;
  spec.books[1].chapters[0].firstNumber = 20;
  spec.books[1].chapters[0].lastNumber = 22;
  const auto map = refs::testing::loadMap(spec);
  ASSERT_NE(map, nullptr);
  // 16 is four away from both 12 and 20 and goes to the lower one; 17 is five away from 12 but
  // three from 20. Numbers outside the map go to its first or last verse.
  struct {
    RefNumber from, to;
  } cases[] = {{11, 11}, {15, 12}, {16, 12}, {17, 20}, {13, 12}, {19, 20}, {5, 10}, {0, 10}, {100, 22}, {65535, 22}};
  for (const auto& c : cases) {
    CExtRef ref(c.from, map.get());
    EXPECT_TRUE(ref.SnapToValid(map.get()));
    EXPECT_EQ(ref.GetNumber(), c.to) << c.from;
  }
  // The map passed to the call decides, not the one the reference carries: with its own map 15
  // would become 12, with null it stays 15.
  CExtRef ref(15, map.get());
  EXPECT_FALSE(ref.SnapToValid(nullptr));
  EXPECT_EQ(ref.GetNumber(), 15);
}

// Without a map named "Default" every use of the default map reports failure
// and changes nothing.
TEST(BibleRefWithoutDefault, EveryUseReportsFailure) {
  vestamar::test::TempHome home;
  const std::filesystem::path folder = home.root() / "QWSystem";
  // The only map in this folder: a single book 64 with one chapter of three verses, under a name
  // other than "Default".
  vestamar::test::writeFile(folder / "kjv.VMP",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("KJV", 64, {{3}})));
  vestamar::test::writeFile(folder / "names.BNM",
                            vestamar::test::bookNameMapFile(refs::testing::germanNames()));
  // Loading answers false, but what it did find remains usable, as the look-ups through "KJV" and
  // "Deutsch" below show.
  EXPECT_FALSE(refs::LoadBibleReferenceData(folder));

  CRef ref(2);
  EXPECT_EQ(ref.GetBook(""), -1);
  EXPECT_EQ(ref.GetChapter("nowhere"), -1);
  EXPECT_EQ(ref.GetBook("KJV"), 64);
  std::string text;
  EXPECT_FALSE(ref.FormatDataTypeReference(text));
  EXPECT_EQ(text, "bible.-1.-1.-1");
  EXPECT_EQ(ref.SetFromText("bible.64.1.1"), kRefFailed);
  EXPECT_EQ(ref.PlaceFromText("bible+nowhere.64.1.1"), kRefFailed);
  EXPECT_EQ(ref.SetFromText("bible+KJV.64.1.3"), 0);  // a map that is there still serves
  EXPECT_EQ(ref.GetNumber(), 3);
  EXPECT_EQ(ref.ParseDisplayText("Johannes 1:1", nullptr, refs::TheBibleNameMaps().FindMap("Deutsch")), kRefFailed);
  // The unknown name in brackets asks for the default map, so the read fails even though a usable
  // map is passed in.
  EXPECT_EQ(ref.ParseDisplayText("[nowhere] Johannes 1:1", &refs::TheRefMaps().MapAt(0),
                                 refs::TheBibleNameMaps().FindMap("Deutsch")),
            kRefFailed);
  EXPECT_EQ(ref.GetNumber(), 3);

  // With no default map to start from, the reference carries a null map, and stepping and snapping
  // have to cope with that.
  CExtRef ext;
  EXPECT_EQ(ext.GetRefMap(), nullptr);
  EXPECT_FALSE(ext.IsValid());
  EXPECT_EQ(ext.Forward(1), kRefFailed);
  EXPECT_FALSE(ext.SnapToValid(ext.GetRefMap()));
  // The map is there, the default book names are not.
  EXPECT_EQ(ext.ParseDisplayText("Johannes 1:1", &refs::TheRefMaps().MapAt(0)), kRefFailed);
  EXPECT_EQ(ext.GetNumber(), 0);

  // Puts the shipped tables back for tests that run later in the same process. The checks above
  // are EXPECTs, which continue after a failure, so a failed one does not skip this step.
  EXPECT_TRUE(refs::LoadBibleReferenceData());
}

}  // namespace
