#include "kjvimport/kjv_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kjvimport/kjv_text.h"
#include "kjvimport_test_data.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

bool HoldsFiles(const fs::path& folder) { return fs::exists(folder) && !fs::is_empty(folder); }

// Each failure names its cause and leaves the output folder without files.
TEST(KjvImport, FailuresWriteNothing) {
  vestamar::test::TempHome home;
  std::string unknownVerse = test::RawExcerpt();
  unknownVerse.replace(unknownVerse.find("osisID=\"Ps.3.2\""), 15, "osisID=\"Psx.3.2\"");
  struct Case {
    const char* name;
    std::string osis;
    const char* message;
  };
  const Case cases[] = {
      {"cut off", test::RawExcerpt().substr(0, test::RawExcerpt().size() / 2), "not well-formed XML"},
      {"unknown verse id", unknownVerse, "unknown verse id \"Psx.3.2\""},
      {"empty", "", "not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = home.root() / c.name;
    EXPECT_THAT(test::ImportErrorOf([&] { ImportKjv(c.osis, folder, ImportOptions{}); }), HasSubstr(c.message));
    EXPECT_FALSE(HoldsFiles(folder));
  }
}

TEST(KjvImport, AMissingModuleNamesItsPackage) {
  vestamar::test::TempHome home;
  vestamar::test::writeFile(home.root() / "sword" / "mods.d" / "web.conf", "[WEB]\nAbbreviation=WEB\n");
  ImportOptions options;
  options.swordRoot = home.root() / "sword";
  EXPECT_THAT(test::ImportErrorOf([&] { ExportKjv(options); }), HasSubstr("install the Debian package sword-text-kjv"));
}

TEST(KjvImport, MissingBookNamesAreAnError) {
  vestamar::test::TempHome home;
  ImportOptions options;
  options.bookNames = home.root() / "none.BNM";
  const fs::path folder = home.root() / "out";
  EXPECT_THROW(ImportKjv(test::RawExcerpt(), folder, options), ImportError);
  EXPECT_FALSE(HoldsFiles(folder));
}

}  // namespace
}  // namespace vestamar::kjvimport
