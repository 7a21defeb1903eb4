// The Bible data files shipped in the system data folder: made from the
// readable tables under data/versification, and loaded by the start-up loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/folders.h"
#include "refs/convert/ref_convert_maps.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "refs/system/system_data_files.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "support/ref_map_writer.h"
#include "support/book_name_map_writer.h"
#include "refs/names/bible_name_maps.h"

namespace {

namespace fs = std::filesystem;
using refs::RefNumber;
using vestamar::test::RefMapSpec;

fs::path tableFolder() { return platform::Folders::systemData() / "versification"; }

RefMapSpec defaultTable() { return vestamar::test::readVersificationTable(tableFolder() / "Default.vmap.txt"); }
RefMapSpec synodalTable() { return vestamar::test::readVersificationTable(tableFolder() / "Synodal.vmap.txt"); }

// The shipped files must be exactly what the writer makes of the tables. When a
// table changes, the test writes the new file below the working folder and
// names the file to replace.
void expectShipped(const std::string& name, const std::vector<std::uint8_t>& made) {
  const fs::path shipped = refs::BibleDataFolder() / name;
  if (fs::exists(shipped) && vestamar::test::readFileBytes(shipped) == made) return;
  const fs::path fresh = fs::current_path() / "regenerated" / "QWSystem" / name;
  vestamar::test::writeFile(fresh, made);
  ADD_FAILURE() << shipped << " does not match its table; copy " << fresh << " over it";
}

TEST(SystemData, ShippedFilesAreMadeFromTheTables) {
  const RefMapSpec kjv = defaultTable();
  const RefMapSpec synodal = synodalTable();
  expectShipped("Default.VMP", vestamar::test::refMapFile(kjv));
  expectShipped("Synodal.VMP", vestamar::test::refMapFile(synodal));
  const auto conversion = vestamar::test::readConversionTable(tableFolder() / "Default-Synodal.rcm.txt");
  expectShipped("Default-Synodal.RCM",
                vestamar::test::refConvertFile(vestamar::test::resolveConversion(conversion, kjv, synodal)));
  const fs::path names = platform::Folders::systemData() / "booknames" / "Default.bnm.txt";
  expectShipped("Default.BNM", vestamar::test::bookNameMapFile(vestamar::test::readBookNameTable(names)));
}

class ShippedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loaded_ = refs::LoadBibleReferenceData(); }

  static const refs::CRefMap& defaultMap() { return refs::TheRefMaps().RequireMap(); }
  static const refs::CRefMap& synodalMap() { return refs::TheRefMaps().RequireMap("synodal"); }

  static bool loaded_;
};
bool ShippedData::loaded_ = false;

TEST_F(ShippedData, LoaderListsItsMaps) {
  ASSERT_TRUE(loaded_);
  const refs::CRefMaps& maps = refs::TheRefMaps();
  ASSERT_EQ(maps.GetSize(), 2);
  EXPECT_EQ(maps.MapAt(0).GetName(), "Default");
  EXPECT_EQ(maps.MapAt(1).GetName(), "Synodal");
  EXPECT_EQ(maps.GetDefaultMap(), &maps.MapAt(0));
  EXPECT_EQ(refs::TheRefConvertMaps().GetCount(), 2);
  ASSERT_EQ(refs::TheBibleNameMaps().GetSize(), 1);
  EXPECT_EQ(refs::TheBibleNameMaps().FindMap(), &refs::TheBibleNameMaps().MapAt(0));
}

TEST_F(ShippedData, DefaultBookNamesCoverEveryBookOfTheDefaultMap) {
  const refs::CBibleNameMap* names = refs::TheBibleNameMaps().FindMap();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->GetLanguage(), 1033);
  const refs::CRefMap& map = defaultMap();
  for (int book = map.GetFirstBook(); book <= map.GetLastBook(); ++book) {
    for (int form = 0; form < refs::kBookNameForms; ++form) {
      const std::string* name = names->GetBookName(book, form);
      ASSERT_NE(name, nullptr) << book << " form " << form;
      // Every display form reads back as its own book.
      EXPECT_EQ(names->FindBook(*name), book) << *name;
    }
  }
  EXPECT_EQ(*names->GetBookName(19, 0), "Psalm");
  EXPECT_EQ(*names->GetBookName(87, 2), "Re");
}

TEST_F(ShippedData, DefaultMapRoundTripsEveryKjvVerse) {
  const refs::CRefMap& map = defaultMap();
  EXPECT_EQ(map.GetFirstBook(), 1);
  EXPECT_EQ(map.GetLastBook(), 87);
  RefNumber number = 0;
  EXPECT_EQ(map.GetReferenceNumber(64, 3, 16, number), 0);
  EXPECT_EQ(number, 26137);  // John 3:16

  const RefMapSpec table = defaultTable();
  int verses = 0;
  for (std::size_t b = 0; b < table.books.size(); ++b) {
    const int book = table.firstBook + static_cast<int>(b);
    int chapter = 1;
    for (const auto& chapterSpec : table.books[b].chapters) {
      for (int verse = 1; verse <= chapterSpec.verseCount; ++verse) {
        ++verses;
        ASSERT_EQ(map.GetReferenceNumber(book, chapter, verse, number), 0) << book << "." << chapter << "." << verse;
        ASSERT_EQ(number, verses);
        int b2 = 0, c2 = 0, v2 = 0;
        ASSERT_EQ(map.GetBookChapterVerse(number, b2, c2, v2), 0) << number;
        ASSERT_EQ(std::make_tuple(b2, c2, v2), std::make_tuple(book, chapter, verse)) << number;
      }
      ++chapter;
    }
  }
  EXPECT_EQ(verses, 31102);
  int book = 0, chapter = 0, verse = 0;
  EXPECT_EQ(map.GetBookChapterVerse(31103, book, chapter, verse), refs::kRefNotAssigned);

  // The deuterocanonical books are not in this edition: Tobit gives Matthew 1:1.
  EXPECT_EQ(map.Book(40).GetChapterCount(), 0);
  EXPECT_EQ(map.PlaceReference(40, 1, 1, number), refs::kPlaceBeforeFirstChapter);
  EXPECT_EQ(number, 23146);
}

TEST_F(ShippedData, PsalmsConvertBetweenDefaultAndSynodal) {
  const refs::CRefMap& kjv = defaultMap();
  const refs::CRefMap& synodal = synodalMap();
  EXPECT_EQ(synodal.GetLastChapter(19), 151);
  EXPECT_EQ(synodal.GetLastVerse(19, 9), 39);  // Hebrew Psalms 9 and 10

  const refs::CRefConvertMaps& conversions = refs::TheRefConvertMaps();
  ASSERT_EQ(conversions.GetCount(), 2);
  const refs::CRefConvertMap& forward = conversions.MapAt(0);
  const refs::CRefConvertMap& backward = conversions.MapAt(1);
  EXPECT_EQ(forward.GetFirstMapName(), "Default");
  EXPECT_EQ(forward.GetSecondMapName(), "Synodal");
  EXPECT_EQ(backward.GetFirstMapName(), "Synodal");

  using Verse = std::tuple<int, int, int>;
  auto decode = [](const refs::CRefMap& map, RefNumber number) {
    int b = -1, c = -1, v = -1;
    EXPECT_EQ(map.GetBookChapterVerse(number, b, c, v), 0) << map.GetName() << " " << number;
    return Verse{b, c, v};
  };
  std::set<std::pair<Verse, Verse>> pairs;
  std::set<Verse> kjvVerses;
  for (int32_t i = 0; i < forward.GetCount(); ++i) {
    const Verse from = decode(kjv, forward.GetFirstNumber(i));
    pairs.emplace(from, decode(synodal, forward.GetSecondNumber(i)));
    kjvVerses.insert(from);
  }
  EXPECT_EQ(kjvVerses.size(), 2461u);  // every verse of the Psalms has a partner

  const std::pair<Verse, Verse> known[] = {
      {{19, 3, 1}, {19, 3, 2}},      // the title is verse 1 in the Synodal
      {{19, 10, 1}, {19, 9, 22}},    // Psalms 9 and 10 are one
      {{19, 23, 1}, {19, 22, 1}},
      {{19, 51, 1}, {19, 50, 3}},    // a two-verse title
      {{19, 116, 10}, {19, 115, 1}}, // Psalm 116 is split
      {{19, 147, 12}, {19, 147, 1}}, // Psalm 147 is split
      {{19, 119, 176}, {19, 118, 176}},
  };
  for (const auto& pair : known) EXPECT_EQ(pairs.count(pair), 1u) << std::get<1>(pair.first) << ":" << std::get<2>(pair.first);

  // The second map of the file is the first read the other way.
  ASSERT_EQ(backward.GetCount(), forward.GetCount());
  for (int32_t i = 0; i < backward.GetCount(); ++i) {
    const std::pair<Verse, Verse> reversed{decode(kjv, backward.GetSecondNumber(i)),
                                           decode(synodal, backward.GetFirstNumber(i))};
    EXPECT_EQ(pairs.count(reversed), 1u);
  }
}

}  // namespace

namespace {

TEST(BibleReferenceData, LoadNeedsAReferenceMapAndDefaultBookNames) {
  vestamar::test::TempHome home;
  const fs::path folder = home.root() / "QWSystem";
  // Conversion files alone are not enough.
  vestamar::test::writeFile(folder / "only.RCM", vestamar::test::refConvertFile({{"A", "B", {{1, 2}}, {}},
                                                                                 {"B", "A", {{2, 1}}, {}}}));
  EXPECT_FALSE(refs::LoadBibleReferenceData(folder));
  EXPECT_EQ(refs::TheRefMaps().GetSize(), 0);
  EXPECT_EQ(refs::TheRefMaps().FindMap(), nullptr);
  EXPECT_EQ(refs::TheRefConvertMaps().GetCount(), 2);

  vestamar::test::writeFile(folder / "Default.VMP",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("Default", 1, {{1}})));
  const auto names = [](const std::string& name) {
    return vestamar::test::bookNameMapFile(vestamar::test::bookNameMap(name, 1033, {{1, {"Genesis", "Gen", "Ge"}, {}}}));
  };
  // Book names, but none called "Default": the readers would have no names.
  vestamar::test::writeFile(folder / "English.BNM", names("English"));
  EXPECT_FALSE(refs::LoadBibleReferenceData(folder));
  EXPECT_EQ(refs::TheBibleNameMaps().GetSize(), 1);
  EXPECT_EQ(refs::TheBibleNameMaps().FindMap(), nullptr);

  vestamar::test::writeFile(folder / "Default.BNM", names("Default"));
  EXPECT_TRUE(refs::LoadBibleReferenceData(folder));
  EXPECT_NE(refs::TheRefMaps().FindMap(), nullptr);
  EXPECT_EQ(refs::TheBibleNameMaps().FindMap("english")->GetName(), "English");

  // Leave the process-wide tables as the other tests expect them.
  EXPECT_TRUE(refs::LoadBibleReferenceData());
}

}  // namespace

namespace {

// The maps a caller keeps: a reference map, a book-name map and a conversion
// map, each used through the pointer alone.
struct HeldMaps {
  const refs::CRefMap* map = nullptr;
  const refs::CBibleNameMap* names = nullptr;
  const refs::CRefConvertMap* conversion = nullptr;

  static HeldMaps current() {
    HeldMaps held{refs::TheRefMaps().FindMap("Synodal"), refs::TheBibleNameMaps().FindMap(), nullptr};
    if (refs::TheRefConvertMaps().GetCount() > 0) held.conversion = &refs::TheRefConvertMaps().MapAt(0);
    return held;
  }

  void expectUsable() const {
    ASSERT_NE(map, nullptr);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(map->GetName(), "Synodal");
    EXPECT_EQ(map->GetLastVerse(19, 9), 39);
    RefNumber number = 0;
    EXPECT_EQ(map->GetReferenceNumber(64, 3, 16, number), 0);
    EXPECT_EQ(*names->GetBookName(19, 0), "Psalm");
    EXPECT_EQ(names->FindBook(*names->GetBookName(87, 0)), 87);
    EXPECT_EQ(conversion->GetSecondMapName(), "Synodal");
    ASSERT_GT(conversion->GetCount(), 0);
    EXPECT_NE(conversion->GetSecondNumber(conversion->GetCount() - 1), 0);
  }
};

// A load never frees a map handed out before it: loading other files makes
// new tables current, loading the same files again brings back the tables read
// from them.
TEST(BibleReferenceData, MapsHeldAcrossReloadsStayUsable) {
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  const HeldMaps shipped = HeldMaps::current();
  shipped.expectUsable();

  vestamar::test::TempHome home;
  const fs::path folder = home.root() / "QWSystem";
  fs::create_directories(folder);
  for (const char* file : {"Default.VMP", "Synodal.VMP", "Default.BNM", "Default-Synodal.RCM"})
    fs::copy_file(refs::BibleDataFolder() / file, folder / file);
  vestamar::test::writeFile(folder / "test.VMP",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("Test", 64, {{3}})));

  ASSERT_TRUE(refs::LoadBibleReferenceData(folder));
  EXPECT_EQ(refs::TheRefMaps().GetSize(), 3);
  const HeldMaps other = HeldMaps::current();
  EXPECT_NE(other.map, shipped.map);
  shipped.expectUsable();

  ASSERT_TRUE(refs::LoadBibleReferenceData());
  EXPECT_EQ(refs::TheRefMaps().GetSize(), 2);
  shipped.expectUsable();
  other.expectUsable();
  // The same files give back the same tables, so reloads cost no memory.
  const HeldMaps again = HeldMaps::current();
  EXPECT_EQ(again.map, shipped.map);
  EXPECT_EQ(again.names, shipped.names);
  EXPECT_EQ(again.conversion, shipped.conversion);

  // A changed file is read anew, into tables of their own.
  vestamar::test::writeFile(folder / "test.VMP",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("Test", 64, {{4}})));
  ASSERT_TRUE(refs::LoadBibleReferenceData(folder));
  EXPECT_EQ(refs::TheRefMaps().RequireMap("Test").GetLastVerse(64, 1), 4);
  EXPECT_NE(refs::TheRefMaps().FindMap("Synodal"), other.map);
  other.expectUsable();

  ASSERT_TRUE(refs::LoadBibleReferenceData());
  shipped.expectUsable();
}

}  // namespace
