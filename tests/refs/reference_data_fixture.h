// A test suite base that fills the process-wide Bible data tables from a
// folder holding the shipped "Default" and "Synodal" maps and English book
// names, plus two small maps and the German book names of the tests. The
// shipped tables are loaded again when the suite ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "book_name_fixtures.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/bible_reference_data.h"
#include "refs/system/system_data_files.h"
#include "support/files.h"
#include "support/ref_map_writer.h"
#include "support/temp_home.h"

namespace refs::testing {

class ReferenceDataTest : public ::testing::Test {
 protected:
  // A map name with a space, as data-type texts write it with "-".
  static constexpr const char* kTestMapName = "Test Map";
  // Forty characters: longer than older tables kept.
  static constexpr const char* kLongMapName = "Revised Edition of the Long Name, Part 2";

  static void SetUpTestSuite() {
    home_ = std::make_unique<vestamar::test::TempHome>();
    const std::filesystem::path folder = home_->root() / "QWSystem";
    std::filesystem::create_directories(folder);
    for (const char* file : {"Default.VMP", "Synodal.VMP", "Default.BNM"})
      std::filesystem::copy_file(BibleDataFolder() / file, folder / file);
    // Books 64 (chapters of 3 and 2 verses) and 65 (one chapter of 4).
    vestamar::test::writeFile(folder / "test.VMP",
                              vestamar::test::refMapFile(vestamar::test::contiguousRefMap(kTestMapName, 64, {{3, 2}, {4}})));
    vestamar::test::writeFile(folder / "long.VMP",
                              vestamar::test::refMapFile(vestamar::test::contiguousRefMap(kLongMapName, 64, {{2, 2, 2}})));
    vestamar::test::writeFile(folder / "german.BNM", vestamar::test::bookNameMapFile(germanNames()));
    ASSERT_TRUE(LoadBibleReferenceData(folder));
  }

  static void TearDownTestSuite() {
    home_.reset();
    LoadBibleReferenceData();
  }

  static const CRefMap* kjv() { return TheRefMaps().FindMap(); }
  static const CRefMap* synodal() { return &TheRefMaps().RequireMap("Synodal"); }
  static const CRefMap* testMap() { return &TheRefMaps().RequireMap(kTestMapName); }
  static const CRefMap* longMap() { return &TheRefMaps().RequireMap(kLongMapName); }
  static const CBibleNameMap* english() { return TheBibleNameMaps().FindMap(); }
  static const CBibleNameMap* german() { return TheBibleNameMaps().FindMap("Deutsch"); }

  // The number of a verse in a map; fails the test when it has none.
  static RefNumber numberOf(const CRefMap* map, int book, int chapter, int verse) {
    RefNumber number = 0;
    EXPECT_EQ(map->GetReferenceNumber(book, chapter, verse, number), 0) << book << "." << chapter << "." << verse;
    return number;
  }

 private:
  static inline std::unique_ptr<vestamar::test::TempHome> home_;
};

}  // namespace refs::testing
