// The program's resource windows (ProgramResourceWindows on the fake
// toolkit, engine views drawn by the image backend) apply the user's
// "DisplaySettings" as each window's display starts: the KJV of the sample
// library draws the words of Christ (John 3:16-17) in the colour given, the default red
// for "auto" or a text that is no colour; a Hebrew title takes the family
// given for Hebrew until the entry is removed. Engine views match goldens
// in tests/data/gui/headless/, which the GUI test compares with too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/memory_catalogue.h"
#include "controller_fixture.h"
#include "frontend/registry.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/title/title.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "program_window_fixture.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_windows.h"
#include "support/gui/golden.h"
#include "support/temp_home.h"

namespace program_display_settings_test {
namespace {

namespace fs = std::filesystem;
using program_window_testing::CountInk;
using program_window_testing::DisplayColoursKept;
using program_window_testing::Ink;
using reswindow::VResourceController;

int CountPixels(const platform::CairoHostView& view, Ink ink) {
  return CountInk(static_cast<int>(view.frame().width), static_cast<int>(view.frame().height), ink,
                  [&view](int x, int y) { return view.pixelRgba(x, y); });
}

class ProgramDisplaySettingsTest : public ::testing::Test {
 protected:
  // A window made by the program's opener and opened as it opens one.
  std::shared_ptr<VResourceController> Open(const fs::path& file, const std::string& id, const std::string& name) {
    auto made = std::dynamic_pointer_cast<VResourceController>(windows.makeResourceController());
    EXPECT_NE(made, nullptr);
    if (made == nullptr) return nullptr;
    made->setResourceType(4);
    made->setResourceID(id);
    made->loadUI();
    made->showWindow();
    // The engine view at the goldens' size before the text is laid out.
    if (made->textView() != nullptr)
      made->textView()->hostView().setFrame(
          {0, 0, program_window_testing::kViewWidth, program_window_testing::kViewHeight});
    made->setResourceFilePath(file.string());
    made->setResourceTitle(name);
    made->setupResource();
    return made;
  }
  // The engine view drawn afresh.
  static platform::CairoHostView& Drawn(VResourceController& controller) {
    auto& host = dynamic_cast<platform::CairoHostView&>(controller.textView()->hostView());
    host.eventSink()->draw({0, 0, host.frame().width, host.frame().height});
    return host;
  }
  void SetDisplaySettings(const platform::PropertyDictionary& settings) {
    defaults.set("DisplaySettings", platform::PropertyValue(settings));
  }

  DisplayColoursKept colours;
  vestamar::test::TempHome home;
  platform::CairoDevice& device = reswindow_testing::SharedTestDevice();
  platform::DeviceInstallation installation{device};
  platform::ui::FakeToolkit toolkit{&device};
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  reswindow::ProgramResourceWindows windows{toolkit, defaults, center};
};

TEST_F(ProgramDisplaySettingsTest, TheWordsOfChristTakeTheColourOfTheSettings) {
  const fs::path kjv = program_window_testing::ImportSampleKjv(home.root());
  struct Case {
    std::optional<std::string> colour;  // none: no entry
    Ink ink;
    const char* golden;  // null: none kept
  };
  const Case cases[] = {
      {"blue", Ink::kBlue, "headless/kjv_john_3_words_of_christ_blue"},
      // 0x00BBGGRR: full blue as a number.
      {"16711680", Ink::kBlue, nullptr},
      {"auto", Ink::kRed, nullptr},
      {"sea of glass", Ink::kRed, nullptr},
      {std::nullopt, Ink::kRed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.value_or("(none)"));
    // A window before left another colour behind, which an entry replaces;
    // without one the program's own colour stays.
    if (c.colour) {
      colours.Set("WordsOfChristColor", 0x00FF00);
    } else {
      colours.Reset();
    }
    platform::PropertyDictionary settings;
    if (c.colour) settings["WordsOfChristColor"] = platform::PropertyValue(*c.colour);
    SetDisplaySettings(settings);
    auto controller = Open(kjv, program_window_testing::kSampleKjvId, "King James Version");
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->isOpen());
    // John 3 (the excerpt's sixth chapter) at the top.
    ASSERT_TRUE(controller->goToPosition(program_window_testing::kJohn3Position, ""));
    platform::CairoHostView& view = Drawn(*controller);
    // John 3:16 and 3:17 are his words; nothing else in the view is.
    const Ink other = c.ink == Ink::kBlue ? Ink::kRed : Ink::kBlue;
    EXPECT_GT(CountPixels(view, c.ink), 200);
    EXPECT_EQ(0, CountPixels(view, other));
    EXPECT_EQ(0, CountPixels(view, Ink::kGreen)) << "the colour left behind";
    if (c.golden != nullptr)
      vestamar::gui::ExpectSurfaceMatchesGolden(view.surface(), c.golden, vestamar::gui::Strictness::kEngine);
  }
}

// The face the title's text format (its first) asks for.
std::string TextFace(VResourceController& controller) {
  CTitle* title = controller.title();
  if (title == nullptr || title->GetFormatList() == nullptr || title->GetFormatList()->GetFormat(0) == nullptr)
    return {};
  FontDescription font;
  title->GetFormatList()->GetFormat(0)->GetFontObject()->GetFontRecord(&font);
  return FaceName(font);
}

TEST_F(ProgramDisplaySettingsTest, AHebrewFamilyReachesWindowsOpenedWhileItIsSet) {
  const fs::path hebrew = program_window_testing::WriteHebrewGenesis(home.root());
  SetDisplaySettings({{"ScriptFont:hebrew", platform::PropertyValue(std::string("DejaVu Sans"))}});
  auto chosen = Open(hebrew, program_window_testing::kHebrewId, "Hebrew Genesis");
  ASSERT_NE(chosen, nullptr);
  ASSERT_TRUE(chosen->isOpen());
  EXPECT_EQ("DejaVu Sans", TextFace(*chosen));
  // The heading and verse numbers are in the family; the pointed letters
  // are shaped in the Hebrew face of the complex path.
  platform::CairoHostView& chosenView = Drawn(*chosen);
  vestamar::gui::ExpectSurfaceMatchesGolden(chosenView.surface(), "headless/hebrew_genesis_script_font",
                                            vestamar::gui::Strictness::kEngine);

  // Removed: the next window draws in the title's own family; the open one
  // keeps what it started with.
  SetDisplaySettings({});
  auto own = Open(hebrew, program_window_testing::kHebrewId, "Hebrew Genesis");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ("Times New Roman", TextFace(*own));
  EXPECT_EQ("DejaVu Sans", TextFace(*chosen));
  platform::CairoHostView& ownView = Drawn(*own);
  vestamar::gui::ExpectSurfaceMatchesGolden(ownView.surface(), "headless/hebrew_genesis",
                                            vestamar::gui::Strictness::kEngine);
}

// Where the ink of one row of a view lies: the dark text's columns and the
// navy verse numbers' columns; -1 for none.
struct RowInk {
  int darkLeft = -1, darkRight = -1;
  int navyLeft = -1, navyRight = -1;
};

std::vector<RowInk> InkByRow(const platform::CairoHostView& view) {
  std::vector<RowInk> rows(static_cast<std::size_t>(view.frame().height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    RowInk& row = rows[y];
    for (int x = 0; x < static_cast<int>(view.frame().width); ++x) {
      const std::uint32_t rgba = view.pixelRgba(x, static_cast<int>(y));
      const int red = static_cast<int>(rgba >> 24), green = static_cast<int>((rgba >> 16) & 0xFF),
                blue = static_cast<int>((rgba >> 8) & 0xFF);
      if (program_window_testing::IsInk(Ink::kDark, red, green, blue)) {
        if (row.darkLeft < 0) row.darkLeft = x;
        row.darkRight = x;
      } else if (red < 100 && green < 100 && blue > red + 60) {
        if (row.navyLeft < 0) row.navyLeft = x;
        row.navyRight = x;
      }
    }
  }
  return rows;
}

// A Hebrew Bible reads from the right: each verse's line starts at the
// right edge with its number, the words run leftwards from it and none is
// drawn over a number or outside the view, in the title's own face and in
// a script font, at 100 % and 150 %.
TEST_F(ProgramDisplaySettingsTest, HebrewVersesStartAtTheRightWithTheirNumbers) {
  const fs::path hebrew = program_window_testing::WriteHebrewGenesis(home.root());
  struct Case {
    int zoom;
    const char* scriptFont;  // null: the title's own
  };
  for (const Case& c : {Case{100, nullptr}, Case{150, nullptr}, Case{100, "DejaVu Sans"}, Case{150, "DejaVu Sans"}}) {
    SCOPED_TRACE(std::to_string(c.zoom) + " % " + (c.scriptFont != nullptr ? c.scriptFont : "own face"));
    defaults.set("DefaultZoom", c.zoom);
    platform::PropertyDictionary settings;
    if (c.scriptFont != nullptr) settings["ScriptFont:hebrew"] = platform::PropertyValue(std::string(c.scriptFont));
    SetDisplaySettings(settings);
    auto window = Open(hebrew, program_window_testing::kHebrewId, "Hebrew Genesis");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isOpen());
    const platform::CairoHostView& view = Drawn(*window);
    const int width = static_cast<int>(view.frame().width);
    const std::vector<RowInk> rows = InkByRow(view);
    int numberRows = 0;
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const RowInk& row = rows[y];
      SCOPED_TRACE("row " + std::to_string(y));
      if (row.darkLeft >= 0) {
        EXPECT_GT(row.darkLeft, 0) << "a letter cut at the left edge";
        EXPECT_LT(row.darkRight, width - 1) << "a letter cut at the right edge";
      }
      if (row.navyLeft < 0) continue;
      ++numberRows;
      EXPECT_GT(row.navyLeft, width / 2) << "a verse number away from the right";
      EXPECT_LT(row.navyRight, width - 1);
      if (row.darkLeft >= 0) EXPECT_LT(row.darkRight, row.navyLeft) << "text over or after a verse number";
    }
    EXPECT_GT(numberRows, 3 * 4) << "three verse numbers";
  }
}

// The default font chosen in the preferences reaches the open windows at
// once: the sample KJV, whose formats name the standard face themselves,
// redraws in it; the Hebrew title keeps the family the display settings
// give Hebrew, and takes the default when they give none.
TEST_F(ProgramDisplaySettingsTest, AChosenDefaultFontRedrawsOpenWindowsButNotTextAScriptFontHolds) {
  const fs::path kjv = program_window_testing::ImportSampleKjv(home.root());
  const fs::path hebrew = program_window_testing::WriteHebrewGenesis(home.root());
  // As the program registers it.
  defaults.set("DefaultResourceFont", "Times New Roman");
  SetDisplaySettings({{"ScriptFont:hebrew", platform::PropertyValue(std::string("DejaVu Sans"))}});
  auto bible = Open(kjv, program_window_testing::kSampleKjvId, "King James Version");
  auto held = Open(hebrew, program_window_testing::kHebrewId, "Hebrew Genesis");
  SetDisplaySettings({});
  auto own = Open(hebrew, program_window_testing::kHebrewId, "Hebrew Genesis");
  ASSERT_TRUE(bible && held && own);
  ASSERT_TRUE(bible->goToPosition(program_window_testing::kJohn3Position, ""));
  const int standardInk = CountPixels(Drawn(*bible), Ink::kDark);
  ASSERT_EQ("Times New Roman", TextFace(*bible));

  defaults.set("DefaultResourceFont", "DejaVu Serif");
  center.post({.name = "VDefaultFontChanged"});
  EXPECT_EQ("DejaVu Serif", TextFace(*bible));
  platform::CairoHostView& serif = Drawn(*bible);
  EXPECT_NE(CountPixels(serif, Ink::kDark), standardInk);
  vestamar::gui::ExpectSurfaceMatchesGolden(serif.surface(), "headless/kjv_john_3_serif",
                                            vestamar::gui::Strictness::kEngine);
  EXPECT_EQ("DejaVu Sans", TextFace(*held));
  EXPECT_EQ("DejaVu Serif", TextFace(*own));

  // The standard face again: the KJV as it first was.
  defaults.set("DefaultResourceFont", "Times New Roman");
  center.post({.name = "VDefaultFontChanged"});
  EXPECT_EQ(CountPixels(Drawn(*bible), Ink::kDark), standardInk);
  EXPECT_EQ("DejaVu Sans", TextFace(*held));
  EXPECT_EQ("Times New Roman", TextFace(*own));
}

// The sample KJV says in its metadata that it carries inline Strong's
// numbers: the window's item is enabled, and choosing it shows the numbers
// after their words ("loved 25" in John 3:16), in both field-code forms the
// sample writes.
TEST_F(ProgramDisplaySettingsTest, InlineStrongsShowTheNumbersAfterTheirWords) {
  const fs::path kjv = program_window_testing::ImportSampleKjv(home.root());
  // The catalogue says what a Bible is.
  vestamar::test::MemoryCatalogue catalogue;
  catalogue.add(program_window_testing::kSampleKjvId, "King James Version", {"text.monograph.bible"});
  frontend::Registration<shell::ResourceManager> registered(catalogue);
  auto controller = Open(kjv, program_window_testing::kSampleKjvId, "King James Version");
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->isOpen());
  ASSERT_TRUE(controller->goToPosition(program_window_testing::kJohn3Position, ""));
  const int plainInk = CountPixels(Drawn(*controller), Ink::kDark);

  platform::ui::MenuTarget& target = *controller->menuTarget();
  platform::ui::MenuEntry item =
      platform::ui::MenuEntry::item("InlineStrongs", "Inline Strong's Numbers", "toggleInlineStrongs:");
  ASSERT_TRUE(target.validateMenuEntry(item));
  EXPECT_EQ(item.state, platform::ui::MenuState::kOff);
  target.performAction(item.action, item);
  ASSERT_TRUE(target.validateMenuEntry(item));
  EXPECT_EQ(item.state, platform::ui::MenuState::kOn);

  platform::CairoHostView& view = Drawn(*controller);
  EXPECT_NE(CountPixels(view, Ink::kDark), plainInk) << "the numbers change the drawing";
  vestamar::gui::ExpectSurfaceMatchesGolden(view.surface(), "headless/kjv_john_3_inline_strongs",
                                            vestamar::gui::Strictness::kEngine);

  // Chosen again: the plain text.
  target.performAction(item.action, item);
  EXPECT_EQ(CountPixels(Drawn(*controller), Ink::kDark), plainInk);
}

}  // namespace
}  // namespace program_display_settings_test
