// Citations and pericope sets in the program over the sample library: the
// KJV's bibliographic citation as the windows ask for it, in a fixture format
// installed in the data root, and the objects pages reach from Application.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_fixture.h"
#include "support/data_type_file_writer.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDataRootCitationFormat =
    R"(<citation-format category="CitationFormats" name="Fixture" xml:lang="en"
    owner="Vestamar" creator="Tester" version="2026-12-16T00:00:00Z" guid="{ 0C1D2E3F-0000-4000-8000-000000000224 }">
  <metadata><title xml:lang="en" sort-as="Fixture">Fixture Style</title></metadata>
  <implementation style="bibliographic">Fixture: &lt;i&gt;$(Field,bt)&lt;/i&gt;.</implementation>
</citation-format>)";

// The format is in place before anything reads the data root.
class DataRootCitationFormat : public testing::Environment {
 public:
  void SetUp() override {
    vestamar::test::writeFile(platform::Folders::dataRoot() / "CitationFormats" / "Fixture.qelcit",
                              vestamar::test::writeLibraryDataFile(kDataRootCitationFormat));
  }
};
testing::Environment* const kDataRootCitationFormatInstalled =
    testing::AddGlobalTestEnvironment(new DataRootCitationFormat);

TEST(ProgramCitations, TheSampleKjvIsCitedByItsTitle) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_NE(program.application(), nullptr);
  bridge::CitationFormats* formats = frontend::implementation<bridge::Application>().citationFormats();
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats, program.application()->citationFormats()) << "one collection";
  ASSERT_EQ(formats->nameToTitleMap().count("Fixture"), 1u);
  EXPECT_EQ(formats->nameToTitleMap().at("Fixture"), "Fixture Style");
  EXPECT_EQ(formats->titleToNameMap().at("Fixture Style"), "Fixture");
  // No "CitationStyle" is set: the first format, the only one installed. The
  // sample resources carry Dublin Core metadata only.
  EXPECT_EQ(formats->bibliographicCitationForResourceID("SAMPLE:KJV"), "Fixture: <i>King James Version</i>.");
  EXPECT_EQ(formats->bibliographicCitationForResourceID("SAMPLE:NONE"), "");

  const auto page = program.page();
  const auto answer = page->evaluate(
      "var data = Application.MetadataConverter.Convert('dc-qel',"
      "    Application.Librarian.OpenResourceMetadata('SAMPLE:WEB').XML.selectSingleNode('//dc-metadata'),"
      "    'citation-qel', 'basic');"
      "var renderer = Application.CitationFormats.Item('Fixture').OpenRenderer();"
      "renderer.Load(data);"
      "[renderer.Render('bibliographic'), Application.PericopeSets.FindDataType('bible', true).Count].join('|')",
      "citation.js");
  ASSERT_FALSE(answer.failed()) << answer.failure().message;
  EXPECT_EQ(answer.value().asString(), "Fixture: <i>World English Bible</i>.|0");
  page->setGlobal("Application", platform::ScriptValue::null());
  EXPECT_EQ(log.text().find("VCitation"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace program_testing
