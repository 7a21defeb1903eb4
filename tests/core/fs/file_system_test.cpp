/*
 * Checks the file helpers against real files in a temporary home folder that belongs to one test
 * at a time. Each test first builds the files, folders or links it needs, then calls the helper
 * and compares the returned value and often also what is left on disk. Paths go to some helpers as
 * 8-bit text and to others as UTF-16, so the tests convert between the two. The file-name cleaner
 * works on text alone and needs no folder.
 */
#include "core/fs/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "core/unicode/utf8.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using unicode::ustring;
using vestamar::test::readFileText;
using vestamar::test::TempHome;
using vestamar::test::writeFile;

ustring Wide(const std::string& utf8) { return UTF8ToUString(utf8.data(), utf8.size()); }
// The inverse of Wide. It lets 16-bit results be compared with the 8-bit paths that Path builds,
// and makes failures readable.
std::string FsNarrow(const ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

// The test framework constructs a new fixture for each test, so no files carry over and the tests
// may run in any order.
class FileSystem : public ::testing::Test {
 protected:
  // Joins onto the current root, so it has to be called inside a test body; the tables below are
  // built there for that reason.
  std::string Path(const std::string& relative) const { return (home_.root() / relative).string(); }

  TempHome home_;
};

// The two functions differ on texts that look like a location: a colon or two leading slashes of
// either kind make ClassifyPath answer kPathLocation, while FileOrFolderExists just reports that
// nothing is there.
TEST_F(FileSystem, KindsOfPaths) {
  writeFile(home_.root() / "a/file.txt", "x");
  struct Case {
    const char* name;
    std::string path;
    int exists;
    int classified;
  };
  const Case cases[] = {
      {"empty", "", kPathMissing, kPathMissing},
      {"file", Path("a/file.txt"), kPathFile, kPathFile},
      {"folder", Path("a"), kPathFolder, kPathFolder},
      {"missing", Path("a/none"), kPathMissing, kPathMissing},
      {"device", "/dev/null", kPathFile, kPathFile},
      {"colon", Path("a:b"), kPathMissing, kPathLocation},
      {"two slashes", "//server/share", kPathMissing, kPathLocation},
      {"two backslashes", "\\\\server\\share", kPathMissing, kPathLocation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileOrFolderExists(c.path.c_str()), c.exists);
    EXPECT_EQ(ClassifyPath(Wide(c.path)), c.classified);
  }
  // Checked apart from the table because a null pointer cannot be held in the std::string of a
  // row.
  EXPECT_EQ(FileOrFolderExists(nullptr), kPathMissing);
}

TEST_F(FileSystem, ClassifyPathReadsTheWholeUnit) {
  // U+012F narrowed to its low byte would be "/", naming the folder "a/" and
  // a file "b" inside it instead of the file "a\u012Fb".
  fs::create_directories(home_.root() / "a");
  // The decoy. A function that dropped the high byte would find this file and answer kPathFile
  // where kPathMissing is expected.
  writeFile(home_.root() / "a/b", "wrong file");
  EXPECT_EQ(ClassifyPath(Wide(Path("a\u012Fb"))), kPathMissing);
  // The char8_t pointer tells the path constructor that the bytes are UTF-8.
  writeFile(fs::path(reinterpret_cast<const char8_t*>(Path("a\u012Fb").c_str())), "right file");
  EXPECT_EQ(ClassifyPath(Wide(Path("a\u012Fb"))), kPathFile);
  EXPECT_EQ(FsNarrow(ResolveRelativePath(Wide(Path("a\u012Fb")), u"c.xml")), Path("c.xml"));
}

// A pipe exists on disk but is neither a regular file nor a folder, and a dangling link is judged
// by its absent target, so both count as missing. The device in the table above does count as a
// file.
TEST_F(FileSystem, OtherObjectsAreNotFiles) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink(home_.root() / "nowhere", home_.root() / "dangling");
  EXPECT_EQ(ClassifyPath(Wide(Path("pipe"))), kPathMissing);
  EXPECT_EQ(ClassifyPath(Wide(Path("dangling"))), kPathMissing);
}

TEST_F(FileSystem, EnsureDirectoryExists) {
  writeFile(home_.root() / "file", "keep me");
  // A file already in the place of the folder is a failure and must survive with its content.
  EXPECT_FALSE(EnsureDirectoryExists(Path("file").c_str()));
  EXPECT_EQ(readFileText(home_.root() / "file"), "keep me");
  EXPECT_TRUE(EnsureDirectoryExists(Path("one/two/three").c_str()));
  EXPECT_TRUE(fs::is_directory(home_.root() / "one/two/three"));
  // A folder that already exists is a success, so callers may ask repeatedly.
  EXPECT_TRUE(EnsureDirectoryExists(Path("one/two").c_str()));
  EXPECT_FALSE(EnsureDirectoryExists(Path("file/below").c_str()));
  EXPECT_FALSE(EnsureDirectoryExists(""));
  EXPECT_FALSE(EnsureDirectoryExists(nullptr));
}

// The base must exist. For a file, the name after the last "/" is replaced; for a folder, the new
// name is appended to the text as it stands. "a/b" with "d.xml" thus gives "a/bd.xml", and a
// folder base needs its closing slash.
TEST_F(FileSystem, ResolveRelativePath) {
  writeFile(home_.root() / "a/b/c.xml", "<c/>");
  struct Case {
    const char* name;
    std::string base;
    std::string expected;
  };
  const Case cases[] = {
      {"from a file", Path("a/b/c.xml"), Path("a/b/d.xml")},
      {"from a folder", Path("a/b/"), Path("a/b/d.xml")},
      {"folder without slash", Path("a/b"), Path("a/bd.xml")},
      {"missing base", Path("a/b/none.xml"), ""},
      {"location", "//host/c.xml", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FsNarrow(ResolveRelativePath(Wide(c.base), u"d.xml")), c.expected);
  }
}

TEST_F(FileSystem, ListSubfoldersLeavesOutFiles) {
  fs::create_directories(home_.root() / "root/x/y");
  fs::create_directories(home_.root() / "root/z");
  writeFile(home_.root() / "root/x/file", "f");
  writeFile(home_.root() / "root/top", "f");
  // The link points back to its own ancestor, so a walk that followed it would meet the same
  // folders again and again.
  fs::create_directory_symlink(home_.root() / "root", home_.root() / "root/z/loop");
  const std::string root = Path("root");
  auto listing = ListSubfolders(root.c_str());
  // Folder iteration has no fixed order, so the listing is sorted before it is compared. Each pair
  // holds the root as passed in and the subfolder's path relative to it.
  std::sort(listing.begin(), listing.end());
  using Pair = std::pair<std::string, std::string>;
  // The link names a folder and is listed, but is not walked into.
  EXPECT_EQ(listing, (std::vector<Pair>{{root, "x"}, {root, "x/y"}, {root, "z"}, {root, "z/loop"}}));
  EXPECT_TRUE(ListSubfolders("").empty());
  EXPECT_TRUE(ListSubfolders(nullptr).empty());
  EXPECT_TRUE(ListSubfolders(Path("missing").c_str()).empty());
}

TEST_F(FileSystem, CopyFileCreatingFolder) {
  writeFile(home_.root() / "source.txt", "content");
  const std::string target = Path("new/deeper/copy.txt");
  EXPECT_TRUE(CopyFileCreatingFolder(Path("source.txt").c_str(), target.c_str()));
  EXPECT_EQ(readFileText(target), "content");
  // An existing destination is not replaced.
  writeFile(home_.root() / "other.txt", "other");
  EXPECT_FALSE(CopyFileCreatingFolder(Path("other.txt").c_str(), target.c_str()));
  EXPECT_EQ(readFileText(target), "content");
  EXPECT_FALSE(CopyFileCreatingFolder(Path("missing.txt").c_str(), Path("x/y.txt").c_str()));
  // With no source to copy, the destination's folder must not be created either.
  EXPECT_FALSE(fs::exists(home_.root() / "x"));
  // The destination's folder cannot be made under a file.
  EXPECT_FALSE(CopyFileCreatingFolder(Path("source.txt").c_str(), Path("source.txt/inside.txt").c_str()));
}

TEST_F(FileSystem, HomeRelativePath) {
  // The argument brings its own leading slash; the home folder is put directly before it.
  EXPECT_EQ(GetHomeRelativePath("/.cache/x"), home_.root().string() + "/.cache/x");
}

TEST_F(FileSystem, LoadBundleXmlFromTheSystemFolder) {
  // Makes the temporary root the system folder, so the files written next are the ones found by
  // name.
  home_.setVariable("VESTAMAR_SYSTEM", home_.root().string());
  writeFile(home_.root() / "Good.xml", "<root><child/></root>");
  writeFile(home_.root() / "Bad.xml", "<root>");
  EXPECT_EQ(LoadBundleXml(u"Good.xml").GetTagName(), "root");
  EXPECT_EQ(LoadBundleXml(u"Good.qeldat").GetTagName(), "root");  // the type is always xml
  // An unclosed root element gives a null element rather than a partial tree, the same answer as
  // for a file that is absent.
  EXPECT_TRUE(LoadBundleXml(u"Bad.xml").IsNull());
  EXPECT_TRUE(LoadBundleXml(u"Missing.xml").IsNull());
  EXPECT_TRUE(LoadBundleXml(u"").IsNull());
  EXPECT_TRUE(LoadBundleXml(u"../Good.xml").IsNull());
}

// Each replaced character becomes one "-", so the length does not change. A zero byte, U+007F and
// the bytes of non-ASCII letters pass through. The row with the zero byte gives its length of 8
// explicitly, since a plain literal would end after "nul".
TEST(FileNameCleaner, ReplacesSeparatorsAndControlCharactersOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Acts 2:1/4", "Acts 2-1-4"},
      {"tab\there", "tab-here"},
      {"a\\b?c*d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
      {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
      {"\x1F\x7F", "-\x7F"},
      {"Ἀρχή — Genèse 1", "Ἀρχή — Genèse 1"},
  };
  for (const auto& [name, cleaned] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(StringByReplacingIllegalFilenameCharacters(name), cleaned);
  }
}

}  // namespace
