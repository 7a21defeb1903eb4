#include "platform/atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/error.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using namespace vestamar::test;

namespace {

size_t entriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicSave, ReplacesContentAndKeepsPermissions) {
  TempHome home;
  fs::path target = home.root() / "prefs.xml";
  platform::saveFileAtomically(target, "first");
  EXPECT_EQ(readFileText(target), "first");
  ::chmod(target.c_str(), 0600);
  platform::saveFileAtomically(target, "second, longer");
  EXPECT_EQ(readFileText(target), "second, longer");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entriesIn(home.root()), 1u) << "no temporary file may be left";
}

TEST(AtomicSave, FailedSaveLeavesOldFileWhole) {
  TempHome home;
  fs::path target = home.root() / "keep.txt";
  writeFile(target, "precious");
  // A folder in place of the target makes the final rename fail after the
  // temporary file has been written.
  fs::path blocked = home.root() / "blocked";
  fs::create_directories(blocked / "inside");
  EXPECT_THROW(platform::saveFileAtomically(blocked, "new"), platform::Error);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(readFileText(target), "precious");
  EXPECT_EQ(entriesIn(home.root()), 2u) << "the temporary file must be removed";
}

TEST(AtomicSave, MissingFolderIsAClearError) {
  TempHome home;
  fs::path target = home.root() / "no" / "such" / "file";
  try {
    platform::saveFileAtomically(target, "x");
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_NE(std::string(e.what()).find("no/such"), std::string::npos) << e.what();
  }
}

}  // namespace
