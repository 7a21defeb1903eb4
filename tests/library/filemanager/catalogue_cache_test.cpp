// The catalogue's cache file: its exact text, a warm start that reads no
// unchanged data file, and caches that must not be used.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/wide_str.h"
#include "file_manager_test_support.h"
#include "library/filemanager/qel_file_manager.h"
#include "support/files.h"

namespace vestamar::test {
namespace {

using FileManager::FileManagerData;

class CatalogueCacheTest : public CatalogueTest {
 protected:
  // The folder's member initialiser has already run when this body is entered, although it is
  // written further down.
  CatalogueCacheTest() { catalogue.SetCacheFolder(cacheFolder.string()); }

  std::string CacheFileText() const { return readFileText(cacheFolder / "FileManager_Cache.txt"); }

  // A second catalogue over the same tree and cache, as at the next start.
  void Restart(FileManagerData& next, bool expectCacheUsed) const {
    next.SetRootFolder(tree.root().string());
    next.SetCacheFolder(cacheFolder.string());
    // Later than the 1000000 that the first catalogue writes, so a category's change time tells
    // whether it changed at the restart.
    next.SetClock([] { return 5000000; });
    EXPECT_EQ(next.ReadCache(), expectCacheUsed);
    // A refused cache leads to a full update, an accepted one to an update that looks for changes
    // only.
    next.Update(!expectCacheUsed);
  }

  std::filesystem::path cacheFolder = home.cacheHome() / "vestamar";
};

TEST_F(CatalogueCacheTest, ACatalogueWithoutCategoriesIsFiveLines) {
  // Made here before updating, as the saved text is what the test reads back.
  std::filesystem::create_directories(cacheFolder);
  ASSERT_TRUE(catalogue.Update(true));
  // The lines are the signature, the format version, the root, the time of the last change and the
  // number of categories.
  EXPECT_EQ(CacheFileText(), "1128680774\n1\n" + tree.root().string() + "\n1000000\n0\n");
}

TEST_F(CatalogueCacheTest, TheTextOfTwoCategories) {
  std::filesystem::create_directories(cacheFolder);
  DataFileDocument full = DocumentIn("A", "G1", "2006-01-01", "Full");
  full.language = "en";
  full.creator = "C";
  full.owner = "O";
  tree.add("full.qelcol", full, std::nullopt, kFixtureTime);
  // The document names another category than its folder, so it is saved with a 0 after its size
  // and time and with no details.
  tree.add("wrong.qelcol", DocumentIn("Other"), "A", kFixtureTime + 1);
  tree.add("bare.qelcol", DocumentIn("B"), std::nullopt, kFixtureTime + 2);
  ASSERT_TRUE(catalogue.Update(true));
  const std::string root = tree.root().string();
  const auto size = [&](const char* folder, const char* name) {
    return std::to_string(std::filesystem::file_size(tree.pathOf(folder, name)));
  };
  // Each category gives its name, root, change time and path count, then its files. An accepted
  // file has a 1 followed by six lines: guid, date in seconds (2006-01-01 is 1136073600), name,
  // language, creator and owner. The bare file leaves these empty, with 0 for the date.
  EXPECT_EQ(CacheFileText(), "1128680774\n1\n" + root + "\n1000000\n2\n" +
                                 "A\n" + root + "\n1000000\n2\n" +
                                 root + "/A/full.qelcol\n" + size("A", "full.qelcol") + "\n978307200\n1\n" +
                                 "G1\n1136073600\nFull\nen\nC\nO\n" +
                                 root + "/A/wrong.qelcol\n" + size("A", "wrong.qelcol") + "\n978307201\n0\n" +
                                 "B\n" + root + "\n1000000\n1\n" +
                                 root + "/B/bare.qelcol\n" + size("B", "bare.qelcol") + "\n978307202\n1\n" +
                                 "\n0\n\n\n\n\n");
}

TEST_F(CatalogueCacheTest, AWarmStartReadsNoUnchangedFile) {
  tree.add("one.qelcol", DocumentIn("A", "G1", "", "One"), std::nullopt, kFixtureTime);
  tree.add("two.qeladd", DocumentIn("A", "G2", "", "Two"), std::nullopt, kFixtureTime);
  tree.add("wrong.qelcol", DocumentIn("Other"), "A", kFixtureTime);
  DataFileDocument long_name = DocumentIn("B", "G3");
  long_name.name = std::string(2000, 'n');
  tree.add("long.qelcol", long_name, std::nullopt, kFixtureTime);
  // A name with a line feed, which the cache cannot hold.
  const auto broken = tree.addRaw("B", "broken.qelcol", R"(<d category="B" guid="G4" name="line&#10;break"/>)");
  DataFileTree::setModified(broken, kFixtureTime);
  std::filesystem::create_directories(cacheFolder);
  ASSERT_TRUE(catalogue.Update(true));
  // Every file added above is read once, the rejected one included.
  EXPECT_EQ(catalogue.FilesParsed(), 5u);

  FileManagerData next;
  Restart(next, true);
  EXPECT_EQ(next.FilesParsed(), 1u) << "only the file whose name holds a line break is read again";
  std::vector<std::string> before, after;
  // Takes values, not pointers, from both catalogues, so the comparison covers guid, name, path
  // and order.
  for (const auto& file : catalogue.Files()) before.push_back(file.guid + "|" + file.name + "|" + *file.path);
  for (const auto& file : next.Files()) after.push_back(file.guid + "|" + file.name + "|" + *file.path);
  EXPECT_EQ(after, before);
  EXPECT_EQ(next.LastChangeTime("A"), catalogue.LastChangeTime("A"));
  EXPECT_EQ(next.LastChangeTime("B"), 5000000u) << "the re-read file counts as new";
  EXPECT_EQ(next.Categories().at("A").paths.size(), 3u) << "the rejected file stays known, unread";

  // An unchanged update writes no cache.
  std::filesystem::remove(cacheFolder / "FileManager_Cache.txt");
  ASSERT_TRUE(next.Update(false));
  EXPECT_FALSE(std::filesystem::exists(cacheFolder / "FileManager_Cache.txt"));
}

TEST_F(CatalogueCacheTest, ACacheOfTheSameRootIsUsedWhenCategoriesWereAdded) {
  tree.add("one.qelcol", DocumentIn("A"), std::nullopt, kFixtureTime);
  std::filesystem::create_directories(cacheFolder);
  ASSERT_TRUE(catalogue.Update(true));
  tree.add("new.qelcol", DocumentIn("New"), std::nullopt, kFixtureTime);
  FileManagerData next;
  Restart(next, true);
  // The cache covers category A, so only the file of the new category has to be read.
  EXPECT_EQ(next.FilesParsed(), 1u);
  EXPECT_EQ(next.Files().size(), 2u);
  EXPECT_EQ(next.LastChangeTime("New"), 5000000u);
}

TEST_F(CatalogueCacheTest, SpoiledCachesAreRebuiltAndRewritten) {
  tree.add("one.qelcol", DocumentIn("A", "G1"), std::nullopt, kFixtureTime);
  tree.add("wrong.qelcol", DocumentIn("Other"), "A", kFixtureTime);
  std::filesystem::create_directories(cacheFolder);
  ASSERT_TRUE(catalogue.Update(true));
  const std::string good = CacheFileText();
  std::vector<std::string> lines;
  // Splits the text into lines without their line feeds. It relies on the text ending in one,
  // which the cache format does.
  for (std::size_t start = 0; start < good.size();) {
    const std::size_t end = good.find('\n', start);
    lines.push_back(good.substr(start, end - start));
    start = end + 1;
  }
  const auto join = [](const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part + "\n";
    return text;
  };
  struct Case {
    std::string name;
    std::string text;
  };
  std::vector<Case> cases;
  // Lines are counted from 0: 4 is the number of categories, 6 the category's root, 8 its path
  // count and 10 the size of its first file.
  auto replaced = [&](std::size_t line, const std::string& value) {
    std::vector<std::string> copy = lines;
    copy[line] = value;
    return join(copy);
  };
  cases.push_back({"another signature", replaced(0, "1128680775")});
  cases.push_back({"version 2", replaced(1, "2")});
  cases.push_back({"another root", replaced(2, "/elsewhere")});
  cases.push_back({"a count too large", replaced(4, "3")});
  cases.push_back({"a path count too large", replaced(8, "99999999999")});
  cases.push_back({"a number line that is no number", replaced(10, "x")});
  cases.push_back({"a number with trailing text", replaced(3, "1000000 ")});
  cases.push_back({"a category below another root", replaced(6, "/elsewhere")});
  // Keeps the first line, then the first two, and so on; the condition stops short of the complete
  // text, which would be accepted.
  for (std::size_t cut = 0; cut + 1 < lines.size(); ++cut) {
    cases.push_back({"cut after line " + std::to_string(cut + 1),
                     join(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(cut + 1)))});
  }
  // Every value is present here and only the final line feed is gone, which still has to count as
  // a cut file.
  cases.push_back({"the last line without its end", good.substr(0, good.size() - 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(cacheFolder / "FileManager_Cache.txt", c.text);
    FileManagerData next;
    Restart(next, false);
    // Both files are read, but only one is listed, since the other names a category that is not
    // its folder's.
    EXPECT_EQ(next.FilesParsed(), 2u) << "every file read again";
    EXPECT_EQ(next.Files().size(), 1u);
    // Eleven characters cover the ten digits of the signature and its line feed.
    EXPECT_EQ(CacheFileText().substr(0, 11), "1128680774\n") << "a fresh cache was written";
  }
}

TEST_F(CatalogueCacheTest, AnUnwritableCacheFolderIsLoggedAndKeepsTheCatalogue) {
  tree.add("one.qelcol", DocumentIn("A"), std::nullopt, kFixtureTime);
  catalogue.SetCacheFolder((home.root() / "no-such-folder").string());
  testing::internal::CaptureStdout();
  const bool updated = catalogue.Update(true);
  const std::string log = testing::internal::GetCapturedStdout();
  // The update succeeds even though saving failed: the cache only saves time, and the catalogue in
  // memory is complete.
  EXPECT_TRUE(updated);
  EXPECT_NE(log.find(" Unable to open file : " + (home.root() / "no-such-folder").string() + "/FileManager_Cache.txt"),
            std::string::npos)
      << log;
  EXPECT_EQ(catalogue.Files().size(), 1u);
}

TEST_F(CatalogueCacheTest, AFailedSaveLeavesWhatWasThere) {
  tree.add("one.qelcol", DocumentIn("A"), std::nullopt, kFixtureTime);
  // A folder where the cache file should be: the new cache cannot replace it.
  writeFile(cacheFolder / "FileManager_Cache.txt" / "kept", "old");
  testing::internal::CaptureStdout();
  const bool updated = catalogue.Update(true);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(updated);
  EXPECT_NE(log.find(" Unable to open file : "), std::string::npos) << log;
  EXPECT_EQ(readFileText(cacheFolder / "FileManager_Cache.txt" / "kept"), "old");
  // The one entry expected is the folder that stands in the cache file's place.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(cacheFolder)) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
  EXPECT_EQ(catalogue.Files().size(), 1u);
}

TEST(CatalogueCacheText, ReadsAHandWrittenCache) {
  FileManagerData catalogue;
  catalogue.SetRootFolder("/r");
  // Three paths but two files: b.qeladd carries a 0 and is known without being listed. Its
  // negative size is kept as a signed number, and the date 4294967295 of c.qelcol comes back as -1
  // in 32 bits.
  ASSERT_TRUE(catalogue.ReadCacheText(
      "1128680774\n1\n/r\n1000\n2\n"
      "A\n/r\n900\n2\n"
      "/r/A/a.qelcol\n120\n978307200\n1\n{G1}\n1136073600\nName\nen\nCreator\nOwner\n"
      "/r/A/b.qeladd\n-294967296\n-5\n0\n"
      "B/C\n/r\n1000\n1\n"
      "/r/B/C/c.qelcol\n7\n1\n1\n\n4294967295\n\n\n\n\n"));
  EXPECT_EQ(catalogue.LastChange(), 1000u);
  EXPECT_EQ(catalogue.LastChangeTime("A"), 900u);
  ASSERT_EQ(catalogue.Files().size(), 2u);
  EXPECT_EQ(catalogue.Files().begin()->version, -1) << "the version's 32 bits, read back";
  EXPECT_EQ(std::next(catalogue.Files().begin())->guid, "{G1}");
  EXPECT_EQ(catalogue.Categories().at("A").paths.at("/r/A/b.qeladd").size, -294967296);
  // The same text again, now with a path given twice: refused, the catalogue kept.
  EXPECT_FALSE(catalogue.ReadCacheText("1128680774\n1\n/r\n5\n1\nA\n/r\n1\n2\n/r/A/x\n1\n1\n0\n/r/A/x\n1\n1\n0\n"));
  // The refused text gave 5 as its change time; the 1000 still here shows that nothing is taken
  // over before the whole text is accepted.
  EXPECT_EQ(catalogue.LastChange(), 1000u);
  EXPECT_EQ(catalogue.Files().size(), 2u);
}

TEST_F(CatalogueCacheTest, TheComponentsShareOneCache) {
  tree.add("one.qelcol", DocumentIn("A", "G1"), std::nullopt, kFixtureTime);
  // The first component reads the file and leaves a cache behind; the second, made after it, lists
  // the same file without reading it. The order of the two is what the test rests on.
  FileManager::CQelFileManager first;
  EXPECT_EQ(first.Catalogue().FilesParsed(), 1u);
  FileManager::CQelFileManager second;
  EXPECT_EQ(second.Catalogue().FilesParsed(), 0u);
  EXPECT_EQ(second.Catalogue().Files().size(), 1u);
}

}  // namespace
}  // namespace vestamar::test
