// Pages over the program's own application object: what the conformance
// scripts of tests/js/application/program/ do reaches the real command
// executor, catalogue and resource windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bridge/resource_impl.h"
#include "bridge/wordlink/wordlink_cache.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "platform/folders.h"
#include "platform/ui/menu_validator.h"
#include "program_fixture.h"
#include "resource/kardo/kardo_resource.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/golden_png.h"

namespace program_testing {
namespace {

TEST(ProgramPages, CommandsCatalogueAndWindows) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ASSERT_NE(program.application(), nullptr);
  EXPECT_EQ(program.runScript("application/program/commands.js", log), "");

  // The page's jump opened the KJV at John 3:16: the window's place is the
  // verse's position in the file.
  auto* kjv =
      dynamic_cast<reswindow::VResourceController*>(program.windows().resourceControllerForResourceID("SAMPLE:KJV"));
  ASSERT_NE(kjv, nullptr);
  EXPECT_EQ(kjv->windowKey(), "window1");
  bridge::VResourceImpl resource(
      frontend::implementation<shell::ResourceManager>().resourceForResourceID("SAMPLE:KJV"));
  ASSERT_NE(resource.comResource(), nullptr);
  WideStrArrayHolder verse;
  ASSERT_EQ(resource.comResource()->ConvertReferenceToPosition(u"bible.64.3.16", 0, verse.receive()), S_OK);
  const std::string versePosition = UnicodeRangeToUTF8(std::u16string_view(verse.get()));
  const std::string windowPosition = kjv->getPosition().value_or("");
  // The same article and offset; the window's span may differ.
  EXPECT_EQ(windowPosition.substr(0, windowPosition.rfind('.')), versePosition.substr(0, versePosition.rfind('.')))
      << windowPosition << " vs " << versePosition;
  ASSERT_NE(program.windows().resourceControllerForResourceID("SAMPLE:WEB"), nullptr);
}

// The Bible tools and the reference converter pages reach, and the menus'
// morphology service: the sample library has no morphology, so the
// morphological searches stay disabled.
TEST(ProgramPages, BibleToolsConverterAndMorphology) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(program.runScript("application/program/bible_tools.js", log), "");

  ASSERT_TRUE(frontend::isRegistered<bridge::MorphUtil>());
  EXPECT_TRUE(frontend::implementation<bridge::MorphUtil>().getResourcesOfDataType("hvr-morph+el").empty());
  ASSERT_TRUE(frontend::isRegistered<bridge::BibleTools>());
  EXPECT_EQ(frontend::implementation<bridge::BibleTools>().bibleRanges().size(), 12u) << "the shipped ranges";
  platform::ui::MenuValidator& menus = frontend::implementation<shell::MainMenu>().menuBar();
  for (const char* path : {"Search/GreekMorphSearch", "Search/HebrewMorphSearch"}) {
    platform::ui::MenuEntry* entry = menus.model().find(path);
    ASSERT_NE(entry, nullptr) << path;
    EXPECT_FALSE(menus.validate(*entry)) << path;
  }
}

// Our company file, packed into the sample library as `scripts/run` packs
// it: the application object reads it at start-up, and a page finds it
// through `Application.Companies` (tests/js/sample_library/company.js).
TEST(ProgramPages, OurCompanyThroughTheApplication) {
  ProgramInProcess program;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(program.runScript("sample_library/company.js", log), "");
  EXPECT_EQ(log.text().find("VCompany"), std::string::npos) << log.text();
}

// The WordLink handler of start-up step 11 as pages and the program reach
// it (tests/js/sample_library/wordlink.js); a second start reads the cache
// file the first wrote.
TEST(ProgramPages, WordLinkHandlerOverTheSampleLibrary) {
  for (const char* start : {"first", "second"}) {
    SCOPED_TRACE(start);
    ProgramInProcess program;
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(program.runScript("sample_library/wordlink.js", log), "");
    ASSERT_TRUE(frontend::isRegistered<bridge::WordLinkHandler>());
    bridge::WordLinkHandler& handler = frontend::implementation<bridge::WordLinkHandler>();
    EXPECT_EQ(handler.getExecuteCommandForReference("strongs+g.25", "SAMPLE:StrongsGreek"),
              "jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25");
    EXPECT_EQ(handler.defaultBibleResourceID(), std::nullopt) << "Bibles are installed, none is promoted";
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::Folders::caches() / bridge::kWordLinkCacheFileName));

    // The run's command, as the executor runs it, shows the entry.
    const auto commands = handler.wordLink("strongs+g.25", {}, 1, {}, nullptr);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_TRUE(frontend::implementation<shell::CommandExecutor>().executeCommand(commands.front()));
    auto* window = dynamic_cast<reswindow::VResourceController*>(
        program.windows().resourceControllerForResourceID("SAMPLE:StrongsGreek"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->referenceBox().text(), "G0025");
    // What the reader sees: the entry of G0025 at the top of the text.
    ASSERT_NE(window->textView(), nullptr);
    auto& host = dynamic_cast<platform::CairoHostView&>(window->textView()->hostView());
    host.setFrame({0, 0, 600, 400});
    host.eventSink()->draw({0, 0, 600, 400});
    EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("app", "wordlink_strongs_g0025"),
                                                    host.surface()));
  }
}

}  // namespace
}  // namespace program_testing
