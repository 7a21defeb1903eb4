// Reading a Bible of the sample library as its readers do, under a real X
// server: the text runs on from John 3 into John 4 under the wheel and Page
// Down, and the window's place follows; Next and Previous step a chapter. The resource is the sample
// importer's KJV of John 3 and 4 (tests/data/kjv/john3_4.osis.xml).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "layout/display/fedit.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_view.h"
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
  std::shared_ptr<VResourceController> OpenJohn(platform::ViewRect frame) {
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
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceType(4);
    controller->setResourceID(kjv.resourceId);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(file.string());
    controller->setResourceTitle(kTitle);
    controller->setupResource();
    return controller;
  }

  // The article at the top of the engine view (0 John 3, 1 John 4).
  static std::uint32_t TopArticle(VResourceController& controller) {
    std::uint32_t article = 0;
    std::int32_t offset = 0;
    controller.textView()->kardoResourceDisplay()->GetWindow()->GetTopArticlePosition(&article, &offset);
    return article;
  }
};

TEST_F(ReadingGuiTest, TheWheelAndPageDownRunOnIntoTheNextChapter) {
  auto controller = OpenJohn({100, 100, 520, 300});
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
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ReadingGuiTest, NextAndPreviousStepAChapter) {
  auto controller = OpenJohn({100, 100, 620, 300});
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);
  for (const auto& [button, chapter] : {std::pair<const char*, const char*>{reswindow::toolbar_item::kNext, "John 4"},
                                        std::pair<const char*, const char*>{reswindow::toolbar_item::kPrevious,
                                                                            "John 3"}}) {
    SCOPED_TRACE(button);
    // The buttons' action, as their click sends it.
    if (std::string(button) == reswindow::toolbar_item::kNext)
      controller->performNext();
    else
      controller->performPrevious();
    ASSERT_TRUE(RunUntil([&] { return controller->getDescriptiveTitle().starts_with(chapter); }))
        << controller->getDescriptiveTitle();
    EXPECT_EQ(TopArticle(*controller), std::string(chapter) == "John 4" ? 1u : 0u);
  }
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
