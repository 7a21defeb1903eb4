/*
 * Checks how maps are collected from a folder, kept in name order and found again. Loading
 * replaces the former contents, logs each damaged file without giving up on the rest, and picks
 * the map named "Default" as the fallback. Lookups compare whole names without regard to case and
 * turn to that fallback for an empty or unknown name. Maps inserted by hand are sorted the same
 * way but set no fallback, so a failed lookup then gives null.
 */
#include "refs/maps/ref_maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "refs/maps/map_format_error.h"
#include "ref_test_helpers.h"
#include "support/captured_log.h"
#include "support/chunk_writer.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using refs::CRefMap;
using refs::CRefMaps;
using refs::testing::loadMap;
using vestamar::test::CapturedLog;
using vestamar::test::contiguousRefMap;
using vestamar::test::refMapFile;
using vestamar::test::TempHome;
using vestamar::test::writeFile;

std::unique_ptr<CRefMap> namedMap(const std::string& name) { return loadMap(contiguousRefMap(name, 1, {{2}})); }

std::vector<std::string> names(const CRefMaps& maps) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < maps.GetSize(); ++i) result.push_back(maps.MapAt(i).GetName());
  return result;
}

// The fixture only names the folder and does not create it; it appears with the first file
// written. Tests that need it missing rely on that.
class RefMapsFolder : public ::testing::Test {
 protected:
  fs::path folder() const { return home_.root() / "QWSystem"; }
  void writeMap(const std::string& file, const std::string& name) {
    writeFile(folder() / file, refMapFile(contiguousRefMap(name, 1, {{3}})));
  }

  TempHome home_;
};

TEST_F(RefMapsFolder, LoadsEveryCaseOfTheExtensionAndSortsByName) {
  writeMap("Default.VMP", "Default");
  writeMap("kjv.vmp", "KJV");
  writeMap("other.Vmp", "abc");
  // These three must be ignored: an extension that is not the last one, a bare name without a dot,
  // and a directory that looks like a map file.
  writeMap("backup.VMP.bak", "Backup");
  writeMap("VMP", "NoDot");
  fs::create_directories(folder() / "folder.VMP");
  CRefMaps maps;
  EXPECT_EQ(maps.Load(folder()), 3);
  // The order ignores case; by plain character codes "abc" would come after both capitalised
  // names.
  EXPECT_EQ(names(maps), (std::vector<std::string>{"abc", "Default", "KJV"}));
  ASSERT_NE(maps.GetDefaultMap(), nullptr);
  EXPECT_EQ(maps.GetDefaultMap()->GetName(), "Default");
  EXPECT_EQ(maps.FindMap("kjv")->GetPath(), folder() / "kjv.vmp");
}

TEST_F(RefMapsFolder, DamagedFilesAreLoggedAndSkipped) {
  writeMap("Default.VMP", "Default");
  writeFile(folder() / "garbage.VMP", std::string("this is not a chunk file"));
  vestamar::test::RefMapSpec truncated = contiguousRefMap("Cut", 1, {{3, 4}});
  truncated.bookCount = 2;  // one book record more than the data holds
  writeFile(folder() / "truncated.VMP", refMapFile(truncated));
  std::vector<std::uint8_t> shortened = refMapFile(contiguousRefMap("Short", 1, {{3}}));
  // One byte less than the header promises, which is caught as a length mismatch before any map
  // data is judged.
  shortened.pop_back();
  writeFile(folder() / "shortened.VMP", shortened);
  writeFile(folder() / "tiny.VMP", std::string("ab"));
  vestamar::test::RefMapSpec overlapping = contiguousRefMap("Overlap", 1, {{3}, {3}});
  // Book and chapter move together, and the chapter's 2-4 still fits its three verses. The only
  // contradiction left is with book 1, which holds 1-3.
  overlapping.books[1].firstNumber = 2;
  overlapping.books[1].chapters[0].firstNumber = 2;
  overlapping.books[1].chapters[0].lastNumber = 4;
  writeFile(folder() / "overlap.VMP", refMapFile(overlapping));

  CapturedLog log(1);
  CRefMaps maps;
  EXPECT_EQ(maps.Load(folder()), 1);
  EXPECT_EQ(maps.FindMap("Default"), maps.GetDefaultMap());
  const std::string text = log.text();
  // Each message must carry the full path followed by the reason, and a failure in one file must
  // not hide the others.
  for (const char* file : {"garbage.VMP", "truncated.VMP", "shortened.VMP", "tiny.VMP", "overlap.VMP"})
    EXPECT_NE(text.find("Skipped reference map " + (folder() / file).string() + ": "), std::string::npos) << text;
  EXPECT_NE(text.find("overlaps or precedes the previous book"), std::string::npos) << text;
  EXPECT_NE(text.find("the data ends early"), std::string::npos) << text;
  EXPECT_NE(text.find("length does not match its header"), std::string::npos) << text;
}

TEST_F(RefMapsFolder, MissingFolderIsLoggedAndEmptyFolderLoadsNothing) {
  CRefMaps maps;
  // A map already in the table shows that Load clears it even when the folder does not exist.
  maps.InsertSorted(namedMap("Old"));
  {
    CapturedLog log(1);
    EXPECT_EQ(maps.Load(folder()), 0);
    EXPECT_NE(log.text().find("Missing .VMP files from Application Support folder"), std::string::npos);
  }
  EXPECT_TRUE(maps.IsEmpty());
  fs::create_directories(folder());
  EXPECT_EQ(maps.Load(folder()), 0);
  EXPECT_EQ(maps.FindMap(), nullptr);
}

// The file is well formed but has no data chunk, so the loader reports "no map" instead of
// throwing, and nothing is logged.
TEST_F(RefMapsFolder, FileWithoutMapDataIsSkippedSilently) {
  vestamar::test::ChunkFileWriter writer("VMAP");
  writer.root().add(vestamar::test::ChunkSpec("fver", "", {1, 0, 0, 0, 0, 0, 0, 0}));
  writeFile(folder() / "empty.VMP", writer.build());
  CapturedLog log(1);
  CRefMaps maps;
  EXPECT_EQ(maps.Load(folder()), 0);
  EXPECT_EQ(log.text(), "");
}

TEST(RefMapsLookup, NamesMatchInFullIgnoringCase) {
  CRefMaps maps;
  for (const char* name : {"KJVA", "nrsv", "KJV", "Default", "Ünicode"}) maps.InsertSorted(namedMap(name));
  // A name that is the start of another sorts first, so KJV precedes KJVA, and the non-ASCII
  // initial sorts after the Latin letters.
  EXPECT_EQ(names(maps), (std::vector<std::string>{"Default", "KJV", "KJVA", "nrsv", "Ünicode"}));
  // The loader names the default; a table built by hand has none yet.
  EXPECT_EQ(maps.FindMap(), nullptr);

  // "KJ" and "KJVAX" rule out matching by prefix in either direction. "default" finds nothing
  // although a map of that name is present, because that name is answered by the fallback, which
  // is not set here.
  struct {
    const char* asked;
    const char* found;  // null: none
  } cases[] = {{"kjv", "KJV"}, {"KJVA", "KJVA"}, {"kjva", "KJVA"}, {"NRSV", "nrsv"}, {"ünicode", "Ünicode"},
               {"KJ", nullptr}, {"KJVAX", nullptr}, {"", nullptr}, {"default", nullptr}};
  for (const auto& c : cases) {
    const CRefMap* map = maps.FindMap(c.asked);
    if (c.found == nullptr) {
      EXPECT_EQ(map, nullptr) << c.asked;
    } else {
      ASSERT_NE(map, nullptr) << c.asked;
      EXPECT_EQ(map->GetName(), c.found);
    }
  }
}

// The file is called a.VMP, so the fallback is chosen by the name inside the map. "Default " with
// its trailing space is simply an unknown name and ends at the same map.
TEST_F(RefMapsFolder, DefaultServesEmptyUnknownAndDefaultNames) {
  writeMap("a.VMP", "Default");
  writeMap("b.VMP", "Luther");
  CRefMaps maps;
  ASSERT_EQ(maps.Load(folder()), 2);
  const CRefMap* fallback = maps.GetDefaultMap();
  ASSERT_NE(fallback, nullptr);
  for (const char* name : {"", "default", "DEFAULT", "Nowhere", "Default "}) EXPECT_EQ(maps.FindMap(name), fallback) << name;
  EXPECT_EQ(&maps.RequireMap("nowhere"), fallback);
  EXPECT_EQ(maps.FindMap("luther")->GetName(), "Luther");
}

TEST_F(RefMapsFolder, WithoutDefaultTheFallbackFailsClearly) {
  writeMap("b.VMP", "Luther");
  CRefMaps maps;
  ASSERT_EQ(maps.Load(folder()), 1);
  EXPECT_EQ(maps.FindMap(), nullptr);
  EXPECT_EQ(maps.FindMap("Nowhere"), nullptr);
  EXPECT_NE(maps.FindMap("LUTHER"), nullptr);
  // FindMap can answer with null, but RequireMap returns a reference and has to throw when there
  // is no fallback.
  EXPECT_THROW(maps.RequireMap("Nowhere"), refs::NoDefaultMapError);
  try {
    maps.RequireMap();
  } catch (const refs::NoDefaultMapError& error) {
    EXPECT_STREQ(error.what(), "no reference map named \"Default\" is loaded");
  }
}

// The return value is the new number of maps, not the position: "Alpha" goes to the front yet
// returns 3.
TEST(RefMapsLookup, EqualNamesInsertAfterTheExistingOne) {
  CRefMaps maps;
  auto first = namedMap("Same");
  // Taken before ownership moves into the table. Finding the same address at index 1 later shows
  // that the map is not copied and stays put when others are inserted around it.
  const CRefMap* firstMap = first.get();
  EXPECT_EQ(maps.InsertSorted(std::move(first)), 1);
  EXPECT_EQ(maps.InsertSorted(namedMap("SAME")), 2);
  EXPECT_EQ(maps.InsertSorted(namedMap("Alpha")), 3);
  EXPECT_EQ(names(maps), (std::vector<std::string>{"Alpha", "Same", "SAME"}));
  EXPECT_EQ(&maps.MapAt(1), firstMap);
}

}  // namespace
