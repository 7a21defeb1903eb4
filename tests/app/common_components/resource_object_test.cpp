// The resource object of pages in the program: the conformance scripts of
// tests/js/resource/ over the KJV and Strong's Greek excerpts, what it does
// with a resource it cannot open, and its use from WordLink's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/resource_contents.h"
#include "bridge/resource_impl.h"
#include "bridge/resource_references.h"
#include "program_fixture.h"
#include "shell/file_record.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;

fs::path ScriptFolder() { return fs::path(VESTAMAR_TEST_DATA_DIR) / ".." / "js" / "resource"; }

std::vector<std::string> ResourceScripts() { return vestamar::test::scriptNames(ScriptFolder()); }

class ResourceScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ResourceScript, Passes) {
  ProgramInProcess program;
  // Information lines too: the title's opening is one. (After start-up,
  // whose logging session sets the level of its own.)
  vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(program.runScript("resource/" + GetParam() + ".js", log), "");
}

INSTANTIATE_TEST_SUITE_P(Js, ResourceScript, ::testing::ValuesIn(ResourceScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ResourceScripts, AreFound) { EXPECT_FALSE(ResourceScripts().empty()); }

// A catalogue record of a file the library cannot open: no metadata
// element either.
std::shared_ptr<vestamar::test::FileRecord> LostRecord(const std::string& id, const fs::path& path) {
  return std::make_shared<vestamar::test::FileRecord>(id, path.string(), "<qel-resource><manifest/></qel-resource>");
}

int CountLines(const std::string& log, const std::string& wanted) {
  int count = 0;
  for (std::size_t at = log.find(wanted); at != std::string::npos; at = log.find(wanted, at + 1)) ++count;
  return count;
}

TEST(ResourceObject, AResourceThatCannotBeOpenedIsTriedAgainAtEachNeed) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const fs::path gone = vestamar::test::CommonComponentsHome() / "gone.qelhvr";
  bridge::VResourceImpl resource(LostRecord("SAMPLE:GONE", gone));

  EXPECT_EQ(resource.scoreReference("bible.64.3.16", 50), 0);
  EXPECT_EQ(resource.comResource(), nullptr);
  EXPECT_EQ(CountLines(log.text(), "VResourceImpl unable to open resource SAMPLE:GONE"), 2) << "once per attempt";

  // The title: logged, no contents below the root, tried again after Close.
  const auto& root = resource.contents()->rootEntry();
  EXPECT_EQ(root->children()->count(), 0);
  EXPECT_EQ(root->label(), "");
  EXPECT_EQ(CountLines(log.text(), "Failed to open CTitle in VResourceImpl."), 1);
  resource.close();
  EXPECT_EQ(resource.contents()->rootEntry()->children()->count(), 0);
  EXPECT_EQ(CountLines(log.text(), "Failed to open CTitle in VResourceImpl."), 2);
  EXPECT_EQ(resource.describePosition("HVR-AOL:1.0.0"), "");

  // Every sub-object call logs its own line and answers its empty result:
  // null, not "", for a search article's position.
  platform::ScriptContext page;
  page.setGlobal("Gone", platform::ScriptValue::hostObject(std::make_shared<bridge::VResourceImpl>(
                             LostRecord("SAMPLE:GONE", gone))));
  const auto answers = page.evaluate(
      "[Gone.SearchArticles.ConvertSearchArticleToPosition('HVR-AOL:1', '.0.0') === null,"
      " Gone.SearchArticles.ConvertSearchArticleToReferences('HVR-AOL:1', '.0.0', 'bible').Count,"
      " Gone.References.Test('bible.1.1.1'), Gone.References.GetNextSibling('bible.1.1.1'),"
      " Gone.References.ConvertReferenceToPositions('bible.1.1.1').Count,"
      " Gone.MetadataXML === null, Gone.ResourceID].join(',')",
      "gone.js");
  ASSERT_FALSE(answers.failed()) << answers.failure().message;
  EXPECT_EQ(answers.value().asString(), "true,0,0,,0,true,SAMPLE:GONE") << "no metadata element: null";
  const std::string text = log.text();
  for (const char* line : {"VResourceSearchArticles unable to create position from search article: HVR-AOL:1",
                           "VResourceSearchArticles unable to create references from search article: HVR-AOL:1",
                           "VResourceReferences unable to call TestReference for reference: bible.1.1.1",
                           "VResourceReferences unable to perform getNextSibling for reference: bible.1.1.1",
                           "VResourceReferences unable to perform convertReferenceToPositions for reference: bible.1.1.1"})
    EXPECT_EQ(CountLines(text, line), 1) << line;
  page.setGlobal("Gone", platform::ScriptValue::null());
}

// A file cut short: its title never opens, and nothing reads past the cut.
TEST(ResourceObject, ACutOffFileGivesNoTitle) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const std::string whole = vestamar::test::readFileText(platform::Folders::dataRoot() / "Resources" / "KJV.qelhvr");
  for (const std::size_t length : {whole.size() / 2, whole.size() - 1, std::size_t{4096}}) {
    SCOPED_TRACE(length);
    const fs::path cut = vestamar::test::CommonComponentsHome() / ("cut" + std::to_string(length) + ".qelhvr");
    vestamar::test::writeFile(cut, whole.substr(0, length));
    bridge::VResourceImpl resource(LostRecord("SAMPLE:CUT", cut));
    EXPECT_EQ(resource.titleObject(), nullptr);
    EXPECT_EQ(resource.contents()->rootEntry()->children()->count(), 0);
  }
  EXPECT_GE(CountLines(log.text(), "Failed to open CTitle in VResourceImpl."), 3);
}

// The shell's face: WordLink scores the lexicon's entry through it.
TEST(ResourceObject, TheShellScoresThroughTheCatalogue) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();
  const auto greek = catalogue.forcedOpenResource("SAMPLE:StrongsGreek");
  ASSERT_NE(greek, nullptr);
  EXPECT_GE(greek->scoreReference("strongs+g.25", 50), 50);
  EXPECT_NE(catalogue.openResource("SAMPLE:StrongsGreek"), greek) << "a new object each time";
  EXPECT_EQ(catalogue.openResource("SAMPLE:NONE"), nullptr);
  EXPECT_EQ(catalogue.forcedOpenResource("SAMPLE:NONE"), nullptr);
}

// WordLink's thread scores with an object of its own while a page reads
// another object of the same resource on the main thread.
TEST(ResourceObject, AWorkerScoresBesideAPage) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();
  std::atomic<int> scored{0};
  std::thread worker([&] {
    const auto own = catalogue.forcedOpenResource("SAMPLE:StrongsGreek");
    for (int i = 0; i < 20; ++i)
      if (own && own->scoreReference("strongs+g.25", 50) >= 50) ++scored;
  });
  const auto page = program.page();
  const auto result = page->evaluate(
      "var greek = Application.Librarian.OpenResource('SAMPLE:StrongsGreek'), tested = 0;"
      "for (var i = 0; i < 20; ++i) { if (greek.References.Test('strongs+g.25') > 0) ++tested;"
      "  greek.Contents.RootEntry.Children.Count; if (i % 5 == 4) greek.Close(); }"
      "tested",
      "page.js");
  worker.join();
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asNumber(), 20);
  EXPECT_EQ(scored.load(), 20);
  page->setGlobal("Application", platform::ScriptValue::null());
}

}  // namespace
}  // namespace program_testing
