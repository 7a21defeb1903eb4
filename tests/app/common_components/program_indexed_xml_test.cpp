// Indexed XML files for pages in the program: Application.IndexedXml opens
// the library's files where qelfile serves them from, and nothing elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_fixture.h"
#include "support/indexed_xml_package_writer.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;

TEST(ProgramIndexedXml, PagesOpenFilesOfTheDataRootsOnly) {
  const fs::path inside = platform::Folders::dataRoot() / "IndexedXml" / "notes.qelixml";
  const fs::path outside = vestamar::test::CommonComponentsHome() / "elsewhere" / "notes.qelixml";
  const std::vector<vestamar::test::PackageArticle> articles{{"a.xml", {"grace"}}};
  for (const fs::path& path : {inside, outside})
    vestamar::test::writeFile(path, vestamar::test::writeIndexedXmlPackage(articles, {}));

  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const auto page = program.page();
  page->setGlobal("Inside", platform::ScriptValue::string(inside.string()));
  page->setGlobal("Outside", platform::ScriptValue::string(outside.string()));
  const auto answer = page->evaluate(
      "var file = Application.IndexedXml.OpenFilePath(Inside);"
      "[file.Name, file.Articles.Count, Application.IndexedXml.OpenFilePath(Outside)].join('|')",
      "indexed_xml.js");
  ASSERT_FALSE(answer.failed()) << answer.failure().message;
  EXPECT_EQ(answer.value().asString(), "Study Notes|1|");
  EXPECT_NE(log.text().find("VIndexedXml unable to get indexed file at path: " + outside.string()), std::string::npos);
  page->setGlobal("Application", platform::ScriptValue::null());
}

}  // namespace
}  // namespace program_testing
