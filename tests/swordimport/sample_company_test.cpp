// Our company file as scripts/run packs it into the sample library: the
// library reads it, a second run writes nothing, and a document that is no
// company document is refused before anything is written.
#include "swordimport/sample_company.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "bridge/companies.h"
#include "kjvimport/kjv_text.h"
#include "library/filemanager/data_file_reader.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::swordimport {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "..";

// The pages' side, `Application.Companies` of the program over the sample
// library, is ProgramPages.OurCompanyThroughTheApplication.
TEST(SampleCompany, TheImportWritesAFileTheLibraryReads) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  vestamar::test::TempHome home;
  std::ostringstream out;
  EXPECT_TRUE(WriteSampleCompany(kSource / "data" / "LibraryData" / "Companies" / "vestamar.xml", home.root(), out));
  const fs::path file = home.root() / "Common" / "Companies" / "vestamar.qelcmp";
  ASSERT_TRUE(fs::is_regular_file(file)) << out.str();
  // The file manager, which catalogues the whole data root, reads it too.
  EXPECT_NO_THROW(FileManager::ReadDataFileAttributes(file.string(), FileManager::DataFileKind::kDataTypeFile));
  const bridge::VCompanies companies(home.root() / "Common" / "Companies");
  EXPECT_NE(companies.companyWithName("vestamar"), nullptr);
  EXPECT_EQ(log.text().find("VCompany"), std::string::npos) << log.text();
}

TEST(SampleCompany, ASecondRunWritesNothing) {
  vestamar::test::TempHome home;
  const fs::path document = kSource / "data" / "LibraryData" / "Companies" / "vestamar.xml";
  std::ostringstream out;
  ASSERT_TRUE(WriteSampleCompany(document, home.root(), out));
  const fs::path file = home.root() / "Common" / "Companies" / "vestamar.qelcmp";
  const auto bytes = vestamar::test::readFileBytes(file);
  const auto written = fs::last_write_time(file);
  fs::last_write_time(file, written - std::chrono::hours(1));
  EXPECT_FALSE(WriteSampleCompany(document, home.root(), out));
  EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1)) << "left alone";
  EXPECT_NE(out.str().find("up to date, nothing written"), std::string::npos) << out.str();
  // A changed file is written again, whole.
  vestamar::test::writeFile(file, "stale");
  EXPECT_TRUE(WriteSampleCompany(document, home.root(), out));
  EXPECT_EQ(vestamar::test::readFileBytes(file), bytes);
  EXPECT_FALSE(fs::exists(file.string() + ".partial"));
}

TEST(SampleCompany, RefusesWhatIsNoCompanyDocument) {
  vestamar::test::TempHome home;
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"not XML", "<qel-company name=\"x\">"},
      {"another root", "<qel-publisher name=\"x\"/>"},
      {"no name", "<qel-company/>"},
      {"an empty name", "<qel-company name=\"\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path document = home.root() / "in" / "broken.xml";
    vestamar::test::writeFile(document, c.text);
    std::ostringstream out;
    EXPECT_THROW(WriteSampleCompany(document, home.root() / "root", out), kjvimport::ImportError);
    EXPECT_FALSE(fs::exists(home.root() / "root" / "Common" / "Companies" / "broken.qelcmp"));
  }
  std::ostringstream out;
  EXPECT_THROW(WriteSampleCompany(home.root() / "missing.xml", home.root() / "root", out), kjvimport::ImportError);
}

}  // namespace
}  // namespace vestamar::swordimport
