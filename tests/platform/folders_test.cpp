/*
 * Checks how the program's folders are resolved: a VESTAMAR_ variable wins, then the XDG base
 * folder, then a path under home. The tests work inside a TempHome and change variables through it
 * between calls, so Folders has to read the environment afresh each time. The last test turns to
 * ensure, which creates folders on disk.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;
using platform::Folders;
using vestamar::test::TempHome;

namespace {

struct FolderCase {
  const char* variable;
  fs::path (*folder)();
};

const FolderCase kOverridable[] = {
    {"VESTAMAR_DATA", &Folders::dataRoot},   {"VESTAMAR_SYSTEM", &Folders::systemData},
    {"VESTAMAR_CONFIG", &Folders::preferences}, {"VESTAMAR_CACHE", &Folders::caches},
    {"VESTAMAR_LOG", &Folders::logs},       {"VESTAMAR_USER_DATA", &Folders::userData},
};

TEST(Folders, EachVariableOverridesItsFolder) {
  TempHome home;
  for (const auto& c : kOverridable) {
    SCOPED_TRACE(c.variable);
    fs::path chosen = home.root() / "chosen" / c.variable;
    home.setVariable(c.variable, chosen.string());
    EXPECT_EQ(c.folder(), chosen);
    // With the variable gone the very next call must give up the chosen path; an answer remembered
    // from the first call would fail here.
    home.setVariable(c.variable, std::nullopt);
    EXPECT_NE(c.folder(), chosen);
  }
}

TEST(Folders, XdgDefaults) {
  TempHome home;
  EXPECT_EQ(Folders::preferences(), home.configHome() / "vestamar");
  EXPECT_EQ(Folders::caches(), home.cacheHome() / "vestamar");
  EXPECT_EQ(Folders::logs(), home.stateHome() / "vestamar");
  EXPECT_EQ(Folders::userResources(), home.dataHome() / "vestamar" / "Resources");
  EXPECT_EQ(Folders::userData(), home.dataHome() / "vestamar");
  EXPECT_EQ(Folders::resourcePreferences(), home.dataHome() / "vestamar" / "Resources");
}

// A profile chosen through the variables holds every file the program writes
// for the user; the per-resource preferences follow the user data folder,
// not the XDG data folder the user's resources live in.
TEST(Folders, PerResourcePreferencesFollowTheUserDataFolder) {
  TempHome home;
  home.setVariable("VESTAMAR_USER_DATA", (home.root() / "profile" / "data").string());
  EXPECT_EQ(Folders::resourcePreferences(), home.root() / "profile" / "data" / "Resources");
  EXPECT_EQ(Folders::userResources(), home.dataHome() / "vestamar" / "Resources");
}

TEST(Folders, XdgUnsetFallsBackToHome) {
  TempHome home;
  home.setVariable("XDG_CONFIG_HOME", std::nullopt);
  // A relative value counts as unset, so the logs go to .local/state under home.
  home.setVariable("XDG_STATE_HOME", "relative/paths/are/ignored");
  EXPECT_EQ(Folders::preferences(), home.root() / ".config" / "vestamar");
  EXPECT_EQ(Folders::logs(), home.root() / ".local/state" / "vestamar");
}

TEST(Folders, DataRootPrefersExistingUserFolder) {
  TempHome home;
  // The folder must exist before the call, since its presence is what makes dataRoot pick it.
  fs::create_directories(home.dataHome() / "vestamar");
  EXPECT_EQ(Folders::dataRoot(), home.dataHome() / "vestamar");
}

TEST(Folders, EnsureCreatesNestedFoldersAndReportsFilesInTheWay) {
  TempHome home;
  fs::path nested = home.root() / "a" / "b.d" / "c";
  EXPECT_EQ(Folders::ensure(nested), nested);
  EXPECT_TRUE(fs::is_directory(nested));
  // Calling again on an existing folder succeeds, so callers need not test for it first.
  EXPECT_NO_THROW(Folders::ensure(nested));

  vestamar::test::writeFile(home.root() / "blocker", "x");
  try {
    Folders::ensure(home.root() / "blocker");
    FAIL() << "expected an error";
  } catch (const platform::Error& e) {
    // The message must name the path, so a user can find the file in the way.
    EXPECT_NE(std::string(e.what()).find("blocker"), std::string::npos);
  }
  // A plain file as the parent fails with the same error type.
  EXPECT_THROW(Folders::ensure(home.root() / "blocker" / "below"), platform::Error);
}

}  // namespace
