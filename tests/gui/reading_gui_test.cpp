// Reading a Bible of the sample library as its readers do, under a real X
// server: the text runs on from John 3 into John 4 under the wheel and Page
// Down, and the reference box and the contents pane follow; the toolbar's
// Next and Previous, clicked through AT-SPI, step a chapter. The resource is
// the sample importer's KJV of John 3 and 4 (tests/data/kjv/john3_4.osis.xml).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "layout/display/fedit.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_window_preferences.h"
#include "support/files.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reswindow::VResourceController;

constexpr const char* kTitle = "King James Version";

class ReadingGuiTest : public vestamar::gui::KjvWindowGuiTest {
 protected:
  // The sample KJV of John 3 and 4 in a window as the opener makes it, with
  // the catalogue's metadata of the sample library's KJV.
  std::shared_ptr<VResourceController> OpenJohn(platform::ViewRect frame, bool withContents = false) {
    using namespace vestamar::swordimport;
    const SampleModule& kjv = *FindSampleModule("KJV");
    const fs::path file = fixture_->home.root() / "John.qelhvr";
    std::ostringstream log;
    vestamar::test::writeFile(
        file, MakeSampleResource(kjv,
                                 vestamar::test::readFileText(
                                     (fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "john3_4.osis.xml").string()),
                                 {}, log));
    fixture_->metadata = SampleMetadataXml(kjv, "en");
    reswindow::ResourceControllerServices services = ServicesAt(frame);
    services.isBibleResource = [](const std::string&) { return true; };
    if (withContents) services.makeContentsPane = reswindow::MakeToolkitContentsPane;
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceType(4);
    controller->setResourceID(kjv.resourceId);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(file.string());
    controller->setResourceTitle(kTitle);
    controller->setupResource();
    if (withContents) controller->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
    return controller;
  }

  // The article at the top of the engine view (0 John 3, 1 John 4).
  static std::uint32_t TopArticle(VResourceController& controller) {
    std::uint32_t article = 0;
    std::int32_t offset = 0;
    controller.textView()->kardoResourceDisplay()->GetWindow()->GetTopArticlePosition(&article, &offset);
    return article;
  }

  // What a screen reader reads in the window's reference box.
  static std::string ReferenceBox() {
    return vestamar::gui::AskHelper({"text-in", std::to_string(getpid()), kTitle, "passageText1"});
  }

  // The library's Bible data type renders the box's references.
  kjv_navigation_testing::BibleDataTypes dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
};

TEST_F(ReadingGuiTest, TheWheelAndPageDownRunOnIntoTheNextChapter) {
  auto controller = OpenJohn({100, 100, 720, 300}, true);
  ASSERT_TRUE(controller->isOpen());
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.36", "", "bible-verse"));
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  EXPECT_EQ(TopArticle(*controller), 0u);

  platform::ViewEvent wheel;
  wheel.kind = platform::ViewEvent::Kind::kScrollWheel;
  wheel.deltaY = -1;
  for (int step = 0; step < 3; ++step) view->eventSink()->viewEvent(wheel);
  platform::ViewEvent page;
  page.kind = platform::ViewEvent::Kind::kKeyDown;
  page.key = platform::FunctionKey::kPageDown;
  view->eventSink()->viewEvent(page);
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "reading-john-4-after-page-down.png");

  EXPECT_EQ(TopArticle(*controller), 1u);
  EXPECT_TRUE(RunUntil([&] { return controller->getDescriptiveTitle().starts_with("John 4"); }))
      << controller->getDescriptiveTitle();
  const std::string box = ReferenceBox();
  EXPECT_TRUE(box.starts_with("John 4:")) << box;
  // The contents pane follows the text to its chapter.
  EXPECT_EQ(vestamar::gui::AskHelper({"selected", std::to_string(getpid()), "tocView"}), "John 4");
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ReadingGuiTest, NextAndPreviousStepAChapter) {
  auto controller = OpenJohn({100, 100, 620, 300});
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);
  EXPECT_EQ(ReferenceBox(), "John 3:16");
  const struct {
    const char* button;
    const char* chapter;
    std::uint32_t article;
  } steps[] = {{reswindow::toolbar_item::kNext, "John 4", 1}, {reswindow::toolbar_item::kPrevious, "John 3", 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    ASSERT_EQ(vestamar::gui::AskHelper({"click", std::to_string(getpid()), kTitle, step.button}), "done");
    ASSERT_TRUE(RunUntil([&] { return controller->getDescriptiveTitle().starts_with(step.chapter); }))
        << controller->getDescriptiveTitle();
    EXPECT_EQ(TopArticle(*controller), step.article);
    EXPECT_EQ(ReferenceBox(), std::string(step.chapter) + ":1");
  }
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
