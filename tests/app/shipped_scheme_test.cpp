// The scripture scheme shipped in the engine's system data: made from its
// readable table, and loaded by start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folders.h"
#include "refs/scr/scr_scheme.h"
#include "support/files.h"
#include "support/scr_writer.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ShippedScheme, IsMadeFromItsTableAndLoads) {
  const auto table = vestamar::test::readScrSchemeTable(platform::Folders::systemData() / "schemes" / "BCV.vsr.txt");
  const std::vector<std::uint8_t> made = vestamar::test::scrSchemeFile(table);
  const fs::path shipped = platform::Folders::engineSystemData() / "BCV.VSR";
  if (!fs::exists(shipped) || vestamar::test::readFileBytes(shipped) != made) {
    const fs::path fresh = fs::current_path() / "regenerated" / "QWSystem" / "BCV.VSR";
    vestamar::test::writeFile(fresh, made);
    ADD_FAILURE() << shipped << " does not match its table; copy " << fresh << " over it";
    return;
  }
  refs::CScrScheme scheme;
  ASSERT_TRUE(scheme.Load(shipped));
  EXPECT_EQ(scheme.GetKeyName(), "BCV");
  ASSERT_EQ(scheme.GetFieldCount(), 3);
  EXPECT_EQ(scheme.GetFieldName(0), "Book");
  EXPECT_EQ(scheme.GetFieldName(2), "Verse");
}

}  // namespace
}  // namespace app
