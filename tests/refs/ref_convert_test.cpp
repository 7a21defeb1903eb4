/*
 * Builds conversion files in memory or in a temporary folder and checks the pairs of maps read
 * from them. One load fills two maps, one from each data chunk in file order, and must change
 * neither when either chunk is bad. The folder test works one level up: the collection takes two
 * maps from each good file, logs a file it cannot read and passes silently over one that merely
 * lacks its second chunk.
 */
#include "refs/convert/ref_convert_maps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "refs/maps/map_format_error.h"
#include "ref_test_helpers.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using refs::CRefConvertMap;
using refs::CRefConvertMaps;
using vestamar::test::CapturedLog;
using vestamar::test::refConvertFile;
using vestamar::test::RefConvertSpec;
using vestamar::test::TempHome;
using vestamar::test::writeFile;

// The two pairs are (base, base + 1) and (base + 5, 2), so base 10 gives 10 to 11 and 15 to 2.
// Distinct bases let a test tell which chunk a map came from. The casts are needed because
// uint16_t sums are int, which braces refuse to narrow.
RefConvertSpec conversion(const std::string& from, const std::string& to, std::uint16_t base) {
  return RefConvertSpec{from, to, {{base, static_cast<std::uint16_t>(base + 1)}, {static_cast<std::uint16_t>(base + 5), 2}}, {}};
}

bool loadBytes(CRefConvertMap& first, CRefConvertMap& second, const std::vector<std::uint8_t>& bytes) {
  input::MemFile<util::op::Noop> file(bytes.data(), bytes.size());
  return first.Load(file, second);
}

TEST(RefConvertMap, ReadsBothDataChunksAndGivesTheVersionToTheFirst) {
  CRefConvertMap first, second;
  ASSERT_TRUE(loadBytes(first, second, refConvertFile({conversion("A", "B", 10), conversion("B", "A", 20)}, {3, 1, 4, 1})));
  EXPECT_EQ(first.GetFirstMapName(), "A");
  EXPECT_EQ(first.GetSecondMapName(), "B");
  ASSERT_EQ(first.GetCount(), 2);
  EXPECT_EQ(first.GetFirstNumber(0), 10);
  EXPECT_EQ(first.GetSecondNumber(0), 11);
  EXPECT_EQ(first.GetFirstNumber(1), 15);
  EXPECT_EQ(first.GetSecondNumber(1), 2);
  EXPECT_EQ(first.GetVersion(), (CRefConvertMap::Version{3, 1, 4, 1}));
  EXPECT_EQ(second.GetFirstMapName(), "B");
  EXPECT_EQ(second.GetFirstNumber(0), 20);
  EXPECT_EQ(second.GetVersion(), (CRefConvertMap::Version{0, 0, 0, 0}));
  EXPECT_THROW(first.GetFirstNumber(2), std::out_of_range);
  EXPECT_THROW(second.GetSecondNumber(-1), std::out_of_range);
}

TEST(RefConvertMap, OneDataChunkIsNotEnough) {
  CRefConvertMap first, second;
  // The first chunk is sound, yet its map stays empty too: the two maps are filled together or not
  // at all.
  EXPECT_FALSE(loadBytes(first, second, refConvertFile({conversion("A", "B", 10)})));
  EXPECT_EQ(first.GetCount(), 0);
}

TEST(RefConvertMap, BadCountsAreRefusedWithoutChangingEitherMap) {
  CRefConvertMap first, second;
  ASSERT_TRUE(loadBytes(first, second, refConvertFile({conversion("A", "B", 10), conversion("B", "A", 20)})));

  // The bad count sits in the second chunk, behind a sound first one, so finding "A" still in
  // place below shows that nothing is stored until both chunks have been read.
  RefConvertSpec negative = conversion("C", "D", 1);
  negative.pairCount = -1;
  EXPECT_THROW(loadBytes(first, second, refConvertFile({conversion("C", "D", 1), negative})), refs::MapFormatError);
  RefConvertSpec tooMany = conversion("C", "D", 1);
  // Three pairs are claimed but two follow, so the count passes as a value and the read runs off
  // the data instead.
  tooMany.pairCount = 3;
  EXPECT_THROW(loadBytes(first, second, refConvertFile({tooMany, conversion("D", "C", 1)})), io::OverrunError);
  EXPECT_EQ(first.GetFirstMapName(), "A");
  EXPECT_EQ(second.GetFirstMapName(), "B");
  EXPECT_EQ(second.GetFirstNumber(0), 20);
}

TEST(RefConvertMaps, TwoMapsPerFileAndDamagedFilesAreSkipped) {
  TempHome home;
  const fs::path folder = home.root() / "QWSystem";
  writeFile(folder / "one.RCM", refConvertFile({conversion("A", "B", 10), conversion("B", "A", 20)}));
  writeFile(folder / "two.rcm", refConvertFile({conversion("C", "D", 30), conversion("D", "C", 40)}));
  writeFile(folder / "half.RCM", refConvertFile({conversion("E", "F", 50)}));
  writeFile(folder / "broken.RCM", std::string("RIFF but not really"));
  // Sound conversion data under another extension must add nothing to the total.
  writeFile(folder / "map.VMP", refConvertFile({conversion("G", "H", 60), conversion("H", "G", 70)}));

  CapturedLog log(1);
  CRefConvertMaps maps;
  // Four is two maps each from one.RCM and two.rcm, so the extension counts in either case.
  ASSERT_EQ(maps.Load(folder), 4);
  // Listing order is the folder's; each file gives its first chunk, then its second.
  for (int32_t i = 0; i < 4; i += 2) {
    const std::string& name = maps.MapAt(i).GetFirstMapName();
    EXPECT_TRUE(name == "A" || name == "C") << name;
    EXPECT_EQ(maps.MapAt(i + 1).GetFirstMapName(), maps.MapAt(i).GetSecondMapName());
    EXPECT_EQ(maps.MapAt(i + 1).GetFirstNumber(0), maps.MapAt(i).GetFirstNumber(0) + 10);
  }
  EXPECT_EQ(maps.GetGraph().GetSize(), 0);
  const std::string text = log.text();
  EXPECT_NE(text.find("Skipped reference conversion " + (folder / "broken.RCM").string()), std::string::npos) << text;
  // A lone chunk makes the load return false rather than throw, hence no message.
  EXPECT_EQ(text.find("half.RCM"), std::string::npos) << text;

  EXPECT_EQ(maps.Load(home.root() / "nowhere"), 0);
  EXPECT_NE(log.text().find("Missing .RCM files from Application Support folder"), std::string::npos);
}

}  // namespace
