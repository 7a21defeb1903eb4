#include <gtest/gtest.h>

#include "platform/folders.h"
#include "support/files.h"
#include "support/language_file_writer.h"
#include "support/language_table_source.h"
#include "support/temp_home.h"

namespace {

// The shipped LANGUAGE.DAT is built from language-table.xml beside it by
// devtools/make_language_file; the two must not drift apart.
TEST(ShippedLanguageFile, MatchesItsSource) {
  vestamar::test::TempHome home;  // the source tree's data folder
  const auto folder = platform::Folders::engineSystemData();
  const auto contents = vestamar::test::readLanguageTableSource(folder / "language-table.xml");
  EXPECT_GE(contents.languages.size(), 8u);
  EXPECT_TRUE(vestamar::test::writeLanguageFile(contents) == vestamar::test::readFileBytes(folder / "LANGUAGE.DAT"))
      << "run devtools/make_language_file data/QWSystem/language-table.xml data/QWSystem/LANGUAGE.DAT";
}

}  // namespace
