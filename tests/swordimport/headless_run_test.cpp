// The program over a sample library made from the committed excerpts, run
// headless as scripts/run would start it: the jump opens the KJV's window
// (the catalogue finds SAMPLE:KJV in the data root's Resources) at John
// 3:16, its reference box names the verse, and its engine view, written as a
// PNG, matches its golden with the verse at the top (tests/data/gui/headless/;
// scripts/update-goldens).
#include <cairo.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "kjvimport/sword_export.h"
#include "support/files.h"
#include "support/gui/golden.h"
#include "support/temp_home.h"
#include "sword_test_data.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(HeadlessRun, TheJumpOpensTheKjvWindow) {
  vestamar::test::TempHome home;
  const fs::path library = home.root() / "sample-library";
  std::ostringstream log;
  SampleImportOptions options;
  options.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml";
  ImportSample(*FindSampleModule("KJV"), library / "Resources" / "KJV.qelhvr", options, log);
  WriteSampleDataTypes(library, log);
  home.setVariable("VESTAMAR_DATA", library.string());

  const fs::path views = home.root() / "views";
  const std::string trace = kjvimport::RunForOutput(
      {VESTAMAR_PROGRAM, "--headless", "--views", views.string(), "--exec", "jump|res=SAMPLE:KJV|ref=bible.64.3.16"},
      {}, std::size_t{16} << 20);
  EXPECT_THAT(trace, HasSubstr("resourceWindow title \"King James Version\""));
  EXPECT_EQ(trace.find("missingResourceAlert"), std::string::npos) << trace;
  // The metadata's default active index is the Bible's: the reference box
  // names the place, rendered by the library's data type.
  EXPECT_THAT(trace, HasSubstr("passageText1 text \"John 3:16\"")) << trace;
  EXPECT_THAT(trace, HasSubstr("view written " + (views / "resourceWindow-textView.png").string()));
  EXPECT_GT(fs::file_size(views / "resourceWindow-textView.png"), 1000u);
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> view(
      cairo_image_surface_create_from_png((views / "resourceWindow-textView.png").c_str()), &cairo_surface_destroy);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(view.get()));
  vestamar::gui::ExpectSurfaceMatchesGolden(view.get(), "headless/kjv_john_3_16", vestamar::gui::Strictness::kEngine);

  // A resource the catalogue lacks gets a window whose page says so.
  const std::string missing = kjvimport::RunForOutput(
      {VESTAMAR_PROGRAM, "--headless", "--exec", "jump|res=SAMPLE:NONE"}, {}, std::size_t{16} << 20);
  EXPECT_THAT(missing, HasSubstr("load vshell:///SubstituteViews/ResourceUnknown.html")) << missing;
  EXPECT_EQ(missing.find("missingResourceAlert"), std::string::npos) << missing;
}

// What a reader sees of a Bible, as engine views written by the headless
// program: every verse with its number, at the resource's stored zoom, and
// the verse jumped to at the top, marked. The log of the run has no
// navigation type dropped for want of a title.
TEST(HeadlessRun, BiblesShowVerseNumbersAndMarkTheVerseJumpedTo) {
  struct Case {
    const char* module;
    fs::path exported;
    const char* reference;
    const char* zoom;  // the resource's stored zoom; null: none stored
    const char* golden;
  };
  const fs::path kjv = fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv";
  const Case cases[] = {
      {"KJV", kjv / "psalm119_john3.osis.xml", "bible.64.3.1", nullptr, "headless/kjv_john_3_1"},
      {"KJV", kjv / "psalm119_john3.osis.xml", "bible.64.3.1", "150", "headless/kjv_john_3_1_zoom_150"},
      // The stanza's Hebrew letter opens the verse, whole.
      {"KJV", kjv / "psalm119_john3.osis.xml", "bible.19.119.105", nullptr, "headless/kjv_psalm_119_105"},
      {"KJV", kjv / "psalm119_john3.osis.xml", "bible.19.119.105", "150", "headless/kjv_psalm_119_105_zoom_150"},
      {"KJV", kjv / "excerpt.osis.xml", "bible.66.8.28", nullptr, "headless/kjv_romans_8_28"},
      {"WEB", test::SwordData("web_excerpt.osis.xml"), "bible.66.8.28", nullptr, "headless/web_romans_8_28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    vestamar::test::TempHome home;
    const fs::path library = home.root() / "sample-library";
    std::ostringstream log;
    SampleImportOptions options;
    options.exportFile = c.exported;
    ImportSample(*FindSampleModule(c.module), library / "Resources" / (std::string(c.module) + ".qelhvr"), options,
                 log);
    WriteSampleDataTypes(library, log);
    home.setVariable("VESTAMAR_DATA", library.string());
    // The program's log, on.
    const fs::path logs = home.root() / "logs";
    home.setVariable("VESTAMAR_LOG", logs.string());
    vestamar::test::writeFile(home.configHome() / "vestamar" / "defaults.plist",
                              "<plist version=\"1.0\"><dict><key>LoggingEnabled</key><true/></dict></plist>");
    if (c.zoom != nullptr) {
      const fs::path prefs = home.dataHome() / "vestamar" / "Resources" / ("SAMPLE_" + std::string(c.module));
      fs::create_directories(prefs.parent_path());
      vestamar::test::writeFile(prefs,
                                std::string("<plist version=\"1.0\"><dict><key>com.kardo.vestamar.res.prefs.zoom</key>"
                                            "<string>") +
                                    c.zoom + "</string></dict></plist>");
    }
    const fs::path views = home.root() / "views";
    const std::string trace =
        kjvimport::RunForOutput({VESTAMAR_PROGRAM, "--headless", "--views", views.string(), "--exec",
                                 std::string("jump|res=SAMPLE:") + c.module + "|ref=" + c.reference},
                                {}, std::size_t{16} << 20);
    ASSERT_THAT(trace, HasSubstr("view written")) << trace;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> view(
        cairo_image_surface_create_from_png((views / "resourceWindow-textView.png").c_str()), &cairo_surface_destroy);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(view.get()));
    vestamar::gui::ExpectSurfaceMatchesGolden(view.get(), c.golden, vestamar::gui::Strictness::kEngine);
    std::string logged;
    if (fs::is_directory(logs))
      for (const auto& entry : fs::directory_iterator(logs))
        if (entry.is_regular_file()) logged += vestamar::test::readFileText(entry.path().string());
    EXPECT_THAT(logged, HasSubstr("Initializing Vestamar"));
    EXPECT_EQ(logged.find("Navigation type without name"), std::string::npos) << logged;
  }
}

}  // namespace
}  // namespace vestamar::swordimport
