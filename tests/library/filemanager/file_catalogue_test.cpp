// The catalogue: which folders are categories, which files are read and
// admitted, when they are read again, and what the change times say.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/log/log.h"
#include "file_manager_test_support.h"

namespace vestamar::test {
namespace {

using FileManager::FileManagerData;

// Exclusion goes by a folder's exact relative path and does not extend to what lies below it:
// Components is left out, Components/Sub is a category. The names come in byte order, so
// "Data.old" precedes "DataFiles" because '.' sorts before 'F'.
TEST_F(CatalogueTest, FoldersBelowTheRootAreCategoriesExceptTheExcludedOnes) {
  for (const char* folder : {"DataFiles", "DataFiles/RelatedResources", "DataFiles/Timelines",
                             "DataFiles/Timelines/Eras", "Components", "Components/Sub", "Resources",
                             "Resources/Mine", "Data.old"}) {
    tree.makeFolder(folder);
  }
  ASSERT_TRUE(catalogue.Update(true));
  std::vector<std::string> names;
  for (const auto& [name, entry] : catalogue.Categories()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Components/Sub", "Data.old", "DataFiles", "DataFiles/RelatedResources",
                                             "DataFiles/Timelines/Eras", "Resources/Mine"}));
}

TEST_F(CatalogueTest, AdmitsOnlyKnownExtensionsOfTheFilesOwnName) {
  struct Case {
    std::string folder;
    std::string file;
    bool catalogued;
  };
  // A second dot in the file's own name refuses it even when it ends in a known extension, as
  // "a.b.qelcol" shows, while the dot in the folder "Data.old" has no influence.
  const std::vector<Case> cases = {
      {"Lists", "plain.qelcol", true},     {"Lists", "plain.qelras", true},
      {"Lists", "plain.qelcbv", true},     {"Lists", "packed.qeladd", true},
      {"Lists", "packed.qelcit", true},    {"Lists", "packed.qelrtp", true},
      {"Lists", "a.b.qelcol", false},      {"Lists", "notes.txt", false},
      {"Lists", "noextension", false},     {"Lists", "x.DS_Store.qelcol", false},
      {"Lists", ".DS_Store", false},       {"Data.old", "x.qelcol", true},
      {"Caf\xC3\xA9", "\xC3\xA9t\xC3\xA9.qelcol", true},
  };
  // Each document names the folder it lies in as its category, so a refusal can only be due to the
  // file name.
  for (const Case& c : cases) tree.add(c.file, DocumentIn(c.folder, "", "", c.file), c.folder);
  // A folder with a known extension must not be taken for a file; it would raise the count of
  // parsed files below.
  std::filesystem::create_directory(tree.pathOf("Lists", "folder.qelcol"));
  ASSERT_TRUE(catalogue.Update(true));
  const std::vector<std::string> paths = CataloguedPaths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + "/" + c.file);
    const bool found = std::find(paths.begin(), paths.end(), PathOf(c.folder, c.file)) != paths.end();
    EXPECT_EQ(found, c.catalogued);
  }
  // Only admitted files were parsed: neither the ".DS_Store" names nor the
  // unknown extensions were opened.
  EXPECT_EQ(catalogue.FilesParsed(), 8u);
}

TEST_F(CatalogueTest, ReadsEveryAttributeOfTheDocumentElement) {
  DataFileDocument document = DocumentIn("Lists", "G1", "2006-05-04T03:02:01.5Z", "Name");
  document.language = "de";
  document.creator = "Creator";
  document.owner = "Owner";
  tree.add("full.qeldat", document);
  tree.add("bare.qelcol", DocumentIn("Lists"));
  ASSERT_TRUE(catalogue.Update(true));
  ASSERT_EQ(catalogue.Files().size(), 2u);
  // Files are ordered by guid first, and the empty guid sorts before "G1", so the bare file comes
  // first.
  const FileManager::FileRecord& bare = *catalogue.Files().begin();
  const FileManager::FileRecord& full = *std::next(catalogue.Files().begin());
  EXPECT_EQ(full.guid, "G1");
  // 2006-05-04T03:02:01Z in seconds since 1970; the half second is dropped.
  EXPECT_EQ(full.version, 1146711721);
  EXPECT_EQ(full.name, "Name");
  EXPECT_EQ(*full.language, "de");
  EXPECT_EQ(*full.creator, "Creator");
  EXPECT_EQ(*full.owner, "Owner");
  EXPECT_EQ(*full.category, "Lists");
  EXPECT_EQ(bare.guid, "");
  EXPECT_EQ(bare.version, 0);
  // An attribute the document lacks still gives a valid pointer to an empty text, so these fields
  // can be read without a null check.
  EXPECT_EQ(*bare.language, "");
  EXPECT_EQ(*bare.owner, "");
}

TEST_F(CatalogueTest, AWrongCategoryIsRejectedAndNotReadAgainUntilItChanges) {
  // The document names User but lies in System. The second file names no category at all, and both
  // are rejected.
  const auto path = tree.add("a.qeladd", DocumentIn("LibraryFeatures/User"), "LibraryFeatures/System", kFixtureTime);
  DataFileDocument missing;
  tree.add("b.qelcol", missing, "LibraryFeatures/System", kFixtureTime);
  ASSERT_TRUE(catalogue.Update(true));
  EXPECT_TRUE(catalogue.Files().empty());
  const auto& paths = catalogue.Categories().at("LibraryFeatures/System").paths;
  ASSERT_EQ(paths.size(), 2u);
  // A rejected file keeps its path entry without a file record. That entry is what lets the next
  // update skip it while its modification time stays the same.
  EXPECT_FALSE(paths.begin()->second.file.has_value());
  EXPECT_EQ(catalogue.FilesParsed(), 2u);

  // The clock moves so that a rejected file wrongly counted as a change would show as 1000001
  // below.
  ++now;
  ASSERT_TRUE(catalogue.Update(false));
  EXPECT_EQ(catalogue.FilesParsed(), 2u);
  EXPECT_EQ(catalogue.LastChangeTime("LibraryFeatures/System"), 1000000u);

  // Same path, right category, and a modification time five seconds later. Only this file is read
  // again, which makes three parses in all; the other one stays rejected.
  tree.add("a.qeladd", DocumentIn("LibraryFeatures/System"), "LibraryFeatures/System", kFixtureTime + 5);
  ASSERT_TRUE(catalogue.Update(false));
  EXPECT_EQ(catalogue.FilesParsed(), 3u);
  EXPECT_EQ(CataloguedPaths(), std::vector<std::string>{path.string()});
}

TEST_F(CatalogueTest, ATouchedFileIsReadAgainAndMovesBothTimes) {
  tree.add("one.qelcol", DocumentIn("A", "G"), std::nullopt, kFixtureTime);
  tree.add("two.qelcol", DocumentIn("B", "H"), std::nullopt, kFixtureTime);
  ASSERT_TRUE(catalogue.Update(true));
  EXPECT_EQ(catalogue.LastChange(), 1000000u);
  EXPECT_EQ(catalogue.FilesParsed(), 2u);

  // Moving the clock alone must not move any change time; those follow changes found on disk.
  now = 2000000;
  ASSERT_TRUE(catalogue.Update(false));
  EXPECT_EQ(catalogue.FilesParsed(), 2u) << "an unchanged update reads nothing";
  EXPECT_EQ(catalogue.LastChange(), 1000000u);
  EXPECT_EQ(catalogue.LastChangeTime("A"), 1000000u);

  now = 3000000;
  // Only the modification time differs, the content does not: the time alone decides whether a
  // file is read again.
  DataFileTree::setModified(tree.pathOf("A", "one.qelcol"), kFixtureTime + 60);
  ASSERT_TRUE(catalogue.Update(false));
  EXPECT_EQ(catalogue.FilesParsed(), 3u);
  EXPECT_EQ(catalogue.LastChange(), 3000000u);
  EXPECT_EQ(catalogue.LastChangeTime("A"), 3000000u);
  EXPECT_EQ(catalogue.LastChangeTime("B"), 1000000u);
  // The record read again replaces the old one instead of joining it.
  EXPECT_EQ(catalogue.Files().size(), 2u);

  // A refresh reads everything and moves the catalogue's time even when
  // nothing changed.
  now = 4000000;
  ASSERT_TRUE(catalogue.Update(true));
  // Three parses so far plus both files once more.
  EXPECT_EQ(catalogue.FilesParsed(), 5u);
  EXPECT_EQ(catalogue.LastChange(), 4000000u);
}

TEST_F(CatalogueTest, FilesOfUnknownExtensionDoNotCountAsChanges) {
  tree.add("one.qelcol", DocumentIn("A"), std::nullopt, kFixtureTime);
  tree.addRaw("A", "readme.txt", "text");
  ASSERT_TRUE(catalogue.Update(true));
  // The text file gets no record. If it were taken for a new file at each update, both times would
  // move to 2000000.
  now = 2000000;
  ASSERT_TRUE(catalogue.Update(false));
  EXPECT_EQ(catalogue.LastChangeTime("A"), 1000000u);
  EXPECT_EQ(catalogue.LastChange(), 1000000u);
}

TEST_F(CatalogueTest, NewRemovedAndReplacedFilesAreMerged) {
  tree.add("a.qelcol", DocumentIn("A", "GA"), std::nullopt, kFixtureTime);
  tree.add("c.qelcol", DocumentIn("A", "GC"), std::nullopt, kFixtureTime);
  ASSERT_TRUE(catalogue.Update(true));
  // One file goes, one is replaced, and new ones sort before and after it, so the update has to
  // merge at the front, in the middle and at the end of the known paths.
  std::filesystem::remove(tree.pathOf("A", "a.qelcol"));
  tree.add("b.qelcol", DocumentIn("A", "GB"), std::nullopt, kFixtureTime);
  tree.add("d.qelcol", DocumentIn("A", "GD"), std::nullopt, kFixtureTime);
  // The later modification time is needed: with an equal one the file would pass as unchanged and
  // keep the guid GC.
  tree.add("c.qelcol", DocumentIn("A", "GC2"), std::nullopt, kFixtureTime + 1);
  ++now;
  ASSERT_TRUE(catalogue.Update(false));
  std::vector<std::string> guids;
  for (const auto& file : catalogue.Files()) guids.push_back(file.guid);
  EXPECT_EQ(guids, (std::vector<std::string>{"GB", "GC2", "GD"}));
  std::vector<std::string> known;
  for (const auto& [path, record] : catalogue.Categories().at("A").paths) known.push_back(path);
  EXPECT_EQ(known, (std::vector<std::string>{PathOf("A", "b.qelcol"), PathOf("A", "c.qelcol"), PathOf("A", "d.qelcol")}));
}

TEST_F(CatalogueTest, OneGuidTwiceIsOrderedByVersionThenPathAndLogged) {
  // Names run from z down to v, against the expected order. w has no version, which counts as 0
  // and comes first within the guid; x and y share a version, so their paths decide; v has no guid
  // and precedes them all.
  tree.add("z.qelcol", DocumentIn("A", "G", "2007-01-01"));
  tree.add("y.qelcol", DocumentIn("A", "G", "2006-01-01"));
  tree.add("x.qelcol", DocumentIn("A", "G", "2006-01-01"));
  tree.add("w.qelcol", DocumentIn("A", "G"));
  tree.add("v.qelcol", DocumentIn("A", "", "", "guidless"));
  // The level is a global. It is put back before the first ASSERT, which would leave the test at
  // once and let the changed level reach later tests.
  const int savedLevel = g_logLevel;
  g_logLevel = 1;
  testing::internal::CaptureStdout();
  const bool read = catalogue.Update(true);
  const std::string log = testing::internal::GetCapturedStdout();
  g_logLevel = savedLevel;
  ASSERT_TRUE(read);
  EXPECT_EQ(CataloguedPaths(), (std::vector<std::string>{PathOf("A", "v.qelcol"), PathOf("A", "w.qelcol"),
                                                         PathOf("A", "x.qelcol"), PathOf("A", "y.qelcol"),
                                                         PathOf("A", "z.qelcol")}));
  EXPECT_NE(log.find("Found multiple files with the same GUID: G\n"), std::string::npos) << log;
  // Duplicates are numbered from 1 in catalogue order, and a missing version is printed as the
  // start of 1970.
  EXPECT_NE(log.find(" Duplicate #1 :  category A name  version 1970-01-01T00:00:00Z path " + PathOf("A", "w.qelcol")),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Duplicate #4 :  category A name  version 2007-01-01T00:00:00Z path " + PathOf("A", "z.qelcol")),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(" Duplicate #5"), std::string::npos);
  EXPECT_EQ(log.find("same GUID: \n"), std::string::npos) << "files without a guid are no duplicates";
}

TEST_F(CatalogueTest, AnUnreadableFileIsLoggedLeftOutAndTriedAgain) {
  tree.add("good.qelcol", DocumentIn("A"));
  tree.addRaw("A", "short.qelcol", "<a");                    // too short to map
  tree.addRaw("A", "broken.qeladd", std::string(64, 'x'));   // no container
  tree.add("later.qelcol", DocumentIn("B"));
  // A file that cannot be read makes the result false but does not stop the update: category B,
  // which comes afterwards, is still catalogued.
  ASSERT_FALSE(catalogue.Update(true));
  EXPECT_EQ(CataloguedPaths(), (std::vector<std::string>{PathOf("A", "good.qelcol"), PathOf("B", "later.qelcol")}));
  EXPECT_EQ(catalogue.Categories().at("A").paths.size(), 1u) << "unreadable files stay unknown";
  const auto parsed = catalogue.FilesParsed();
  ++now;
  EXPECT_FALSE(catalogue.Update(false));
  // Both unreadable files are tried again because they left no path entry, unlike files rejected
  // for their category, which are remembered.
  EXPECT_EQ(catalogue.FilesParsed(), parsed + 2);
  EXPECT_EQ(catalogue.LastChangeTime("A"), 1000000u) << "a file that fails again changes nothing";
}

// A file left out says in the log what it was read as and why it failed.
TEST_F(CatalogueTest, AnUnreadableFileIsLoggedWithItsExpectedFormAndCause) {
  struct Case {
    const char* name;
    std::string content;
    // A text ending in a space is only the fixed beginning of the message; the cause behind it is
    // checked for presence, not for wording.
    std::string says;
  } cases[] = {
      {"short.qelcol", "<a", "expected an XML document: the file is too small or too large"},
      {"broken.qeladd", std::string(64, 'x'), "expected a data type file: "},
  };
  for (const Case& c : cases) tree.addRaw("A", c.name, c.content);
  const int savedLevel = g_logLevel;
  g_logLevel = 1;
  testing::internal::CaptureStdout();
  catalogue.Update(true);
  const std::string log = testing::internal::GetCapturedStdout();
  g_logLevel = savedLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = "Unable to read data file : " + PathOf("A", c.name) + " : " + c.says;
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    if (c.says.back() == ' ') {
      // The line must go on past the expected text, so its end has to lie beyond that text's last
      // character.
      EXPECT_GT(log.find('\n', at), at + line.size()) << "a cause follows: " << log;
    }
  }
}

TEST_F(CatalogueTest, AnUnparsableDocumentIsRejectedForItsMissingCategory) {
  tree.addRaw("A", "bad.qelcol", "<not-closed category=\"A\">");
  // Malformed XML is no read failure, so the update succeeds. The category written in the text is
  // not picked up, and the file is rejected as if it had none.
  ASSERT_TRUE(catalogue.Update(true));
  EXPECT_TRUE(catalogue.Files().empty());
  // The path is remembered, as with other rejected files.
  EXPECT_EQ(catalogue.Categories().at("A").paths.size(), 1u);
}

TEST_F(CatalogueTest, ACategoryWhoseFolderIsGoneIsDroppedWithItsFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> added;  // folders made after the first update
  };
  // Starting from two folders, one is removed and none, one or two are added, giving one, two or
  // three. In the second case the number of folders stays the same, so a comparison of counts
  // alone would miss the change.
  const std::vector<Case> cases = {{"fewer folders", {}}, {"as many folders", {"New"}}, {"more folders", {"New", "Newer"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own home, tree and catalogue, so nothing from the previous round affects
    // its parse count.
    TempHome other;
    DataFileTree local(other.dataHome() / "vestamar");
    FileManagerData data;
    data.SetRootFolder(local.root().string());
    local.add("a.qelcol", DocumentIn("Gone", "GA"));
    local.add("b.qelcol", DocumentIn("Kept", "GB"));
    ASSERT_TRUE(data.Update(true));
    std::filesystem::remove_all(local.root() / "Gone");
    for (const std::string& folder : c.added) local.makeFolder(folder);
    const auto parsed = data.FilesParsed();
    ASSERT_TRUE(data.Update(false));
    EXPECT_EQ(data.Categories().count("Gone"), 0u);
    ASSERT_EQ(data.Files().size(), 1u);
    EXPECT_EQ(data.Files().begin()->guid, "GB");
    EXPECT_EQ(data.FilesParsed(), parsed) << "the remaining files are not read again";
    // Kept and the folders just added; new folders become categories even while they are empty.
    EXPECT_EQ(data.Categories().size(), 1 + c.added.size());
  }
}

TEST_F(CatalogueTest, AMissingRootGivesNoCategories) {
  catalogue.SetRootFolder((home.root() / "nowhere").string());
  // A root that does not exist is not an error: the update succeeds with nothing in it.
  EXPECT_TRUE(catalogue.Update(true));
  EXPECT_TRUE(catalogue.Categories().empty());
}

TEST_F(CatalogueTest, ChangeTimesOfCategories) {
  tree.makeFolder("A");
  ASSERT_TRUE(catalogue.Update(true));
  // The empty name asks for the time of the whole catalogue. A category without files has a time
  // too, while an unknown one gives 0.
  EXPECT_EQ(catalogue.LastChangeTime(""), 1000000u);
  EXPECT_EQ(catalogue.LastChangeTime("A"), 1000000u);
  EXPECT_EQ(catalogue.LastChangeTime("Unknown"), 0u);
}

TEST_F(CatalogueTest, NewFilePathsAreMadeSafeNumberedAndReserved) {
  tree.add("Notes.qeladd", DocumentIn("Notes"));
  ASSERT_TRUE(catalogue.Update(true));
  struct Case {
    std::string category;
    std::string name;
    std::string expected;  // relative to the root
  };
  // Notes.qeladd exists, so the first request gets -2, placed before the extension. The second
  // gets -3 because the first path is reserved. Characters unfit for a file name each become '-':
  // the eight after "q" give eight dashes.
  const std::vector<Case> cases = {
      {"Notes", "Notes.qeladd", "Notes/Notes-2.qeladd"},
      {"Notes", "Notes.qeladd", "Notes/Notes-3.qeladd"},
      {"Notes", "a/b:c", "Notes/a-b-c"},
      {"Notes", "q?*\"<>|\\\x01.x.y", "Notes/q--------.x.y"},
      {"New/Deep", "caf\xC3\xA9.qelcol", "New/Deep/caf\xC3\xA9.qelcol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> path = catalogue.MakeNewFilePath(c.category, c.name);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, tree.root().string() + "/" + c.expected);
  }
  // Asking for a path also creates the category's folder, including the levels in between.
  EXPECT_TRUE(std::filesystem::is_directory(tree.root() / "New/Deep"));
  // Releasing -2 makes it the lowest free number again, although -3 is still reserved.
  catalogue.ReleaseNewFilePath(tree.root().string() + "/Notes/Notes-2.qeladd");
  EXPECT_EQ(catalogue.MakeNewFilePath("Notes", "Notes.qeladd"), tree.root().string() + "/Notes/Notes-2.qeladd");
  // An empty category with a usable name gives no path, whereas an empty name throws, as the next
  // test shows.
  EXPECT_EQ(catalogue.MakeNewFilePath("", "Notes.qeladd"), std::nullopt);
}

TEST_F(CatalogueTest, NewFilePathsRefuseEmptyNamesAndPathsOutOfTheRoot) {
  // A name needs something other than blanks before its extension. Categories with "." or ".."
  // segments are refused even where the path would stay below the root, as with "./A".
  for (const auto& [category, name] : std::vector<std::pair<std::string, std::string>>{
           {"Notes", ""}, {"Notes", "   .qeladd"}, {"Notes", ".qeladd"}, {"", ""}, {"../Outside", "a.qeladd"},
           {"A/../../B", "a.qeladd"}, {"./A", "a.qeladd"}}) {
    SCOPED_TRACE(category + " " + name);
    try {
      catalogue.MakeNewFilePath(category, name);
      ADD_FAILURE() << "accepted";
    } catch (long code) {
      EXPECT_EQ(ResultFromThrownCode(code), E_INVALIDARG);
    }
  }
  // The refusal has to come before any folder is created, or a rejected category would still leave
  // its mark outside the root.
  EXPECT_FALSE(std::filesystem::exists(tree.root().parent_path() / "Outside"));
}

}  // namespace
}  // namespace vestamar::test
