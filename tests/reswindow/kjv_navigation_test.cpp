// Navigation over the imported KJV excerpt, headless: to John 3:16 by its
// reference, a chapter on, back and forward again; what the engine's view
// draws after each move (against a text golden) and the place's title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../kjvimport/kjv_window_services.h"
#include "../kjvimport/kjvimport_test_data.h"
#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"
#include "display_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "layout/display/fedit.h"
#include "layout/winsys/messages.h"
#include "navigation_fixture.h"
#include "refs/system/bible_reference_data.h"
#include "reswindow/navigation/navigation_adapters.h"
#include "reswindow/navigation/resource_navigator.h"
#include "support/temp_home.h"

namespace kjv_navigation_test {
namespace {

namespace fs = std::filesystem;
using navigation_testing::FakeRecord;
using navigation_testing::U;
using reswindow::JumpSender;
using reswindow_testing::HostedDisplay;
using vestamar::kjvimport::ResourceVariant;

// Renders through the Bible data type itself.
class BibleDataTypes final : public navigation_testing::FakeDataTypes {
 public:
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
    WideStrArrayHolder text;
    const unicode::ustring u = U(reference);
    if (component.Render(u.c_str(), U(language).c_str(), U(style).c_str(), text.receive()) != S_OK ||
        text.get() == nullptr)
      return reference;
    return UnicodeRangeToUTF8(text.view());
  }
};

// The excerpt's window: the display hosted over the opened file, and the
// navigation of a window whose catalogue entry is a Bible abbreviated "KJV".
class KjvWindow : public vestamar::kjvimport::test::OpenedKjvWindow {
 public:
  explicit KjvWindow(const fs::path& file) : OpenedKjvWindow(file, ResourceVariant::kStock) {
    hosted = std::make_unique<HostedDisplay>(
        *resource->GetTitleObject(),
        [this](CKardoResourceDisplay& display) { resource->AttachControl(u"display", &display); }, nullptr);
    display = reswindow::MakeNavigationDisplay(*hosted->display);
    answers = reswindow::MakeNavigationResource(*resource);
    host.display = display.get();
    host.resource = answers.get();
    host.record = std::make_shared<FakeRecord>(std::vector<std::string>{"text.monograph.bible.kjv"},
                                               "King James Version", "KJV");
    navigator.clearHistory();
  }
  ~KjvWindow() { hosted.reset(); }

  // The text the engine's view draws now: its runs as the log gives them
  // ("drawText", the text, the rectangle and the angle), in drawing order.
  std::string Drawn() {
    hosted->view.clearCalls();
    hosted->window->WindowProc(WM_PAINT, 0, 0);
    std::string drawn;
    for (const std::string& call : hosted->view.calls())
      if (call.rfind("drawText", 0) == 0) drawn += call + "\n";
    return drawn;
  }

  std::vector<std::string> HistoryTitles() const {
    std::vector<std::string> titles;
    for (const reswindow::HistoryPlace& place : navigator.history().entries()) titles.push_back(place.title.value_or("-"));
    return titles;
  }

  std::unique_ptr<HostedDisplay> hosted;
  std::unique_ptr<reswindow::NavigationDisplay> display;
  std::unique_ptr<reswindow::NavigationResource> answers;
  BibleDataTypes dataTypes;
  std::vector<std::string> commands;
  platform::NotificationCenter center;
  navigation_testing::FakeHost host;
  reswindow::ResourceNavigator navigator{
      host, {[this] { return &dataTypes; }, [this](const std::string& command) { commands.push_back(command); },
             &center}};
};

class KjvNavigationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  vestamar::test::TempHome home_;
};

// A menu item choosing the unit by its tag.
JumpSender UnitItem(int tag) {
  JumpSender sender;
  sender.kind = JumpSender::Kind::kMenuItem;
  sender.tag = tag;
  return sender;
}

// The drawing against tests/data/reswindow/golden/<name>.txt; a missing
// golden is written and the test fails, so that it is read before it is
// kept; VESTAMAR_UPDATE_GOLDENS rewrites it.
void ExpectMatchesTextGolden(const std::string& drawn, const std::string& name) {
  const fs::path folder = fs::path(VESTAMAR_TEST_DATA_DIR) / "reswindow" / "golden";
  const fs::path path = folder / (name + ".txt");
  if (std::getenv("VESTAMAR_UPDATE_GOLDENS") != nullptr || !fs::exists(path)) {
    const bool missing = !fs::exists(path);
    fs::create_directories(folder);
    std::ofstream(path, std::ios::binary) << drawn;
    if (missing) ADD_FAILURE() << "golden written, read it and run again: " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(golden.str(), drawn) << path;
}

TEST_F(KjvNavigationTest, ToJohn316ThenAChapterOnBackAndForward) {
  const fs::path file = home_.root() / "kjv.qelres";
  vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), file, ResourceVariant::kStock);
  KjvWindow kjv(file);
  ASSERT_EQ("Genesis 1:1 (KJV)", kjv.navigator.getDescriptiveTitle());

  // What the jump command "jump|ref=bible.64.3.16" asks of the window.
  ASSERT_TRUE(kjv.navigator.goToReference("bible.64.3.16", "", ""));
  EXPECT_EQ("John 3:16 (KJV)", kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ("text John 3:16", kjv.host.box.calls.back());
  EXPECT_EQ("bible.64.3.16", kjv.host.currentReference);
  const std::string john316 = kjv.Drawn();
  ExpectMatchesTextGolden(john316, "kjv_navigation_john3_16");

  // Next by chapter, recorded in the history.
  kjv.navigator.setJumpSettings(UnitItem(reswindow::kBibleChapterUnitTag));
  kjv.navigator.performNext();
  const std::string chapterTitle = kjv.navigator.getDescriptiveTitle();
  EXPECT_EQ(std::string::npos, chapterTitle.find("John 3")) << chapterTitle;
  // The jump itself records no entry: the first place became John 3:16.
  EXPECT_EQ((std::vector<std::string>{chapterTitle, "John 3:16 (KJV)"}), kjv.HistoryTitles());
  const std::string next = kjv.Drawn();
  ExpectMatchesTextGolden(next, "kjv_navigation_next_chapter");

  kjv.navigator.performBack();
  EXPECT_EQ("John 3:16 (KJV)", kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ(john316, kjv.Drawn());

  kjv.navigator.performForward();
  EXPECT_EQ(chapterTitle, kjv.navigator.getDescriptiveTitle());
  EXPECT_EQ(next, kjv.Drawn());
  EXPECT_EQ(0u, kjv.navigator.history().current());
}

}  // namespace
}  // namespace kjv_navigation_test
