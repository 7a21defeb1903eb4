#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/io/exceptions.h"
#include "refs/maps/map_format_error.h"
#include "refs/names/bible_name_maps.h"
#include "book_name_fixtures.h"
#include "support/captured_log.h"
#include "support/chunk_writer.h"
#include "support/files.h"
#include "support/ref_map_writer.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using refs::CBibleNameMap;
using refs::CBibleNameMaps;
using refs::testing::germanNames;
using refs::testing::loadNameBytes;
using refs::testing::loadNames;
using vestamar::test::BookNameMapSpec;
using vestamar::test::bookNameMap;
using vestamar::test::bookNameMapFile;

// The names are listed in the order of the books given, and the order decides
// which book an ambiguous text finds.
BookNameMapSpec orderedNames() {
  return bookNameMap("Ordered", 1033,
                     {{10, {"Jobab", "Jobab", "Jb"}, {}},  // a made-up book listed before Job
                      {1, {"Genesis", "Gen", "Ge"}, {"Genealogy"}},
                      {18, {"Job", "Job", "Job"}, {}},
                      {83, {"1 John", "1 Jn", "1 Jn"}, {}},
                      {84, {"2John", "2 Jn", "2 Jn"}, {}},
                      {87, {"Revelation", "Rev", "Re"}, {}}});
}

TEST(BibleNameMap, FindBookTriesEqualityThenAbbreviationThenLongerText) {
  const auto map = loadNames(orderedNames());
  ASSERT_NE(map, nullptr);
  struct {
    const char* text;
    int book;
  } cases[] = {
      {"Job", 18},        // equal to Job, though it abbreviates the earlier Jobab
      {"job", 18},        // ASCII case is ignored
      {"Jo", 10},         // the first listed name it abbreviates
      {"Gen", 1},         // equal to the medium form
      {"Gene", 1},        // abbreviates Genealogy: still book 1
      {"Genesisx", 1},    // carries more after a full name
      {"Jobabs", 10},     // no equal, no longer name: begins with Jobab first
      {"1john", 83},      // "1 John" is compared as "1John"
      {"1 John", 83},     // and so is the text
      {"2 john", 84},     // "2John" in the list
      {"1   jn", 83},
      {"REVELATION", 87},
      {"Exodus", 0},
      {"", 0},
      {"x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(map->FindBook(c.text), c.book) << '"' << c.text << '"';
  EXPECT_EQ(map->FindBookExact("Jo"), 0);
  EXPECT_EQ(map->FindBookExact("jobab"), 10);
}

TEST(BibleNameMap, NamesFoldOnlyAsciiCase) {
  const auto map = loadNames(refs::testing::russianNames());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->FindBook("Иоанн"), 64);
  EXPECT_EQ(map->FindBook("от иоанна"), 0);  // Cyrillic case is not folded
  EXPECT_EQ(map->FindBook("Иу"), 86);
}

TEST(BibleNameMap, BookNamesByForm) {
  const auto map = loadNames(germanNames());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetName(), "Deutsch");
  EXPECT_EQ(map->GetLanguage(), 1031);
  struct {
    int book;
    int form;
    const char* name;  // null: none
  } cases[] = {{64, 0, "Johannes"}, {64, 1, "Joh"}, {64, 2, "Jh"}, {19, 2, "Ps"}, {61, 0, "Matthäus"},
               {64, 3, nullptr},     {64, -1, nullptr}, {2, 0, nullptr},  {0, 0, nullptr}};
  for (const auto& c : cases) {
    const std::string* name = map->GetBookName(c.book, c.form);
    SCOPED_TRACE(std::to_string(c.book) + " form " + std::to_string(c.form));
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(*name, c.name);
    }
  }
  std::array<std::uint16_t, refs::kBookNameForms> forms{};
  ASSERT_TRUE(map->FindBookForms(19, forms));
  EXPECT_EQ(forms[1], forms[2]);  // "Ps" is listed once
  EXPECT_FALSE(map->FindBookForms(20, forms));
}

struct BadNames {
  const char* name;
  std::function<void(BookNameMapSpec&)> damage;
  const char* problem;  // part of the error text; empty: a read past the data
};

class BibleNameMapReaderRefuses : public ::testing::TestWithParam<BadNames> {};

TEST_P(BibleNameMapReaderRefuses, AndLeavesTheMapAsItWas) {
  CBibleNameMap map;
  ASSERT_TRUE(loadNameBytes(map, bookNameMapFile(germanNames())));
  BookNameMapSpec spec = orderedNames();
  GetParam().damage(spec);
  try {
    loadNameBytes(map, bookNameMapFile(spec));
    FAIL() << "loaded";
  } catch (const refs::MapFormatError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
  } catch (const io::OverrunError&) {
    EXPECT_STREQ(GetParam().problem, "");
  }
  EXPECT_EQ(map.GetName(), "Deutsch");
  EXPECT_EQ(map.FindBook("Johannes"), 64);
  EXPECT_EQ(*map.GetBookName(87, 1), "Offb");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BibleNameMapReaderRefuses,
    ::testing::Values(
        BadNames{"NegativeNameCount", [](BookNameMapSpec& m) { m.nameCount = -1; }, "negative name count"},
        BadNames{"NegativeEntryCount", [](BookNameMapSpec& m) { m.entryCount = -2; }, "negative entry count"},
        BadNames{"FormIndexPastTheNames",
                 [](BookNameMapSpec& m) { m.entries[2].forms[1] = static_cast<std::uint16_t>(m.names.size()); },
                 "outside the names list"},
        BadNames{"FormIndexFarOutside", [](BookNameMapSpec& m) { m.entries[0].forms[2] = 0xFFFF; },
                 "name index 65535 outside"},
        BadNames{"EntriesOutOfOrder", [](BookNameMapSpec& m) { std::swap(m.entries[0], m.entries[1]); },
                 "out of order"},
        BadNames{"BookTwice", [](BookNameMapSpec& m) { m.entries[1].book = m.entries[0].book; }, "out of order"},
        BadNames{"MoreNamesThanStored", [](BookNameMapSpec& m) { m.nameCount = 200; }, ""},
        BadNames{"MoreEntriesThanStored", [](BookNameMapSpec& m) { m.entryCount = 7; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BibleNameMapReader, EveryTruncationOfTheDataFailsCleanly) {
  const std::vector<std::uint8_t> data = vestamar::test::bookNameMapData(germanNames());
  for (std::size_t length = 0; length < data.size(); ++length) {
    SCOPED_TRACE(length);
    vestamar::test::ChunkFileWriter writer("BNAM");
    writer.root().add(vestamar::test::ChunkSpec("data", "", {data.begin(), data.begin() + static_cast<long>(length)}));
    CBibleNameMap map;
    EXPECT_THROW(loadNameBytes(map, writer.build()), std::exception);
    EXPECT_EQ(map.GetNames().GetSize(), 0);
  }
}

TEST(BibleNameMapReader, FileWithoutDataIsNotAMap) {
  BookNameMapSpec spec = germanNames();
  vestamar::test::ChunkFileWriter writer("BNAM");
  writer.root().add(vestamar::test::ChunkSpec("fver", "", {1, 0, 0, 0, 0, 0, 0, 0}));
  CBibleNameMap map;
  EXPECT_FALSE(loadNameBytes(map, writer.build()));
  // A version chunk is optional, and long names are kept whole.
  spec.version.reset();
  spec.name = std::string(300, 'n');
  spec.names[0].first = std::string(200, 'a');
  ASSERT_TRUE(loadNameBytes(map, bookNameMapFile(spec)));
  EXPECT_EQ(map.GetName().size(), 300u);
  EXPECT_EQ(map.GetNames().NameAt(0).name.size(), 200u);
}

class BibleNameMapsFolder : public ::testing::Test {
 protected:
  fs::path folder() const { return home_.root() / "QWSystem"; }
  void write(const std::string& file, const BookNameMapSpec& spec) {
    vestamar::test::writeFile(folder() / file, bookNameMapFile(spec));
  }
  static BookNameMapSpec named(const std::string& name) {
    BookNameMapSpec spec = germanNames();
    spec.name = name;
    return spec;
  }

  vestamar::test::TempHome home_;
};

TEST_F(BibleNameMapsFolder, DamagedFilesAreLoggedAndSkippedTheOthersLoad) {
  write("Default.bnm", named("Default"));
  write("german.BNM", germanNames());
  write("abc.Bnm", named("abc"));
  BookNameMapSpec badIndex = germanNames();
  badIndex.entries[0].forms[0] = 999;
  write("badindex.BNM", badIndex);
  vestamar::test::writeFile(folder() / "garbage.BNM", std::string("not a chunk file at all"));
  vestamar::test::writeFile(folder() / "notnames.BNM",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("Default", 1, {{1}})));
  write("Default.BNM.old", named("Old"));

  vestamar::test::CapturedLog log(1);
  CBibleNameMaps maps;
  EXPECT_EQ(maps.Load(folder()), 3);
  std::vector<std::string> names;
  for (int32_t i = 0; i < maps.GetSize(); ++i) names.push_back(maps.MapAt(i).GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"abc", "Default", "Deutsch"}));
  const std::string text = log.text();
  for (const char* file : {"badindex.BNM", "garbage.BNM", "notnames.BNM"})
    EXPECT_NE(text.find("Skipped book-name map " + (folder() / file).string() + ": "), std::string::npos) << text;
  EXPECT_NE(text.find("name index 999 outside the names list"), std::string::npos) << text;

  struct {
    const char* asked;
    const char* found;
  } cases[] = {{"", "Default"}, {"DEFAULT", "Default"}, {"deutsch", "Deutsch"}, {"ABC", "abc"},
               {"Deutsc", "Default"}, {"Luther", "Default"}};
  for (const auto& c : cases) {
    const CBibleNameMap* map = maps.FindMap(c.asked);
    ASSERT_NE(map, nullptr) << c.asked;
    EXPECT_EQ(map->GetName(), c.found) << c.asked;
  }
}

TEST_F(BibleNameMapsFolder, WithoutFilesOrDefaultThereIsNoDefaultMap) {
  CBibleNameMaps maps;
  {
    vestamar::test::CapturedLog log(1);
    EXPECT_EQ(maps.Load(folder()), 0);  // no folder
    fs::create_directories(folder());
    EXPECT_EQ(maps.Load(folder()), 0);  // no files
    const std::string text = log.text();
    const std::string message = "Missing .BNM files from Application Support folder";
    ASSERT_NE(text.find(message), std::string::npos) << text;
    EXPECT_NE(text.find(message, text.find(message) + 1), std::string::npos) << text;
  }
  write("german.BNM", germanNames());
  EXPECT_EQ(maps.Load(folder()), 1);
  EXPECT_EQ(maps.FindMap(), nullptr);
  EXPECT_EQ(maps.FindMap("nobody"), nullptr);
  EXPECT_EQ(maps.FindMap("Deutsch"), &maps.MapAt(0));
}

}  // namespace
