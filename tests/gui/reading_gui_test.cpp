// Reading a Bible of the sample library as its readers do, under a real X
// server: the text runs on from John 3 into John 4 under the wheel and Page
// Down, and the reference box and the contents pane follow; the toolbar's
// Next and Previous, clicked with the pointer, step a chapter. The resource is
// the sample importer's KJV of John 3 and 4 (tests/data/kjv/john3_4.osis.xml).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

  // The text the window's reference box shows.
  std::string ReferenceBox(VResourceController& controller) {
    GtkWidget* top = gtk_widget_get_toplevel(MappedTextView(controller)->drawingArea());
    GtkWidget* field = vestamar::gui::FindById(top, "passageText1");
    return field != nullptr && GTK_IS_ENTRY(field) ? gtk_entry_get_text(GTK_ENTRY(field)) : "-";
  }
  // The label of the contents pane's selected row, "-" when none.
  std::string SelectedContentsRow(VResourceController& controller) {
    GtkWidget* top = gtk_widget_get_toplevel(MappedTextView(controller)->drawingArea());
    GtkWidget* tree = vestamar::gui::FindById(top, "tocView");
    if (tree == nullptr || !GTK_IS_TREE_VIEW(tree)) return "-";
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree)), &model, &row)) return "-";
    gchar* text = nullptr;
    gtk_tree_model_get(model, &row, 1, &text, -1);
    std::string label = text != nullptr ? text : "-";
    g_free(text);
    return label;
  }
  // A click of the real pointer on the middle of a toolbar item.
  bool ClickToolbarItem(VResourceController& controller, const char* identifier) {
    GtkWidget* top = gtk_widget_get_toplevel(MappedTextView(controller)->drawingArea());
    GtkWidget* item = vestamar::gui::FindById(top, identifier);
    if (item == nullptr) return false;
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(item, top, gtk_widget_get_allocated_width(item) / 2,
                                     gtk_widget_get_allocated_height(item) / 2, &x, &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    std::string output;
    return vestamar::gui::RunHelperProcess(
               {"mouse", std::to_string(originX + x) + "," + std::to_string(originY + y), "b1c"}, output) &&
           output == "done\n";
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
  const std::string box = ReferenceBox(*controller);
  EXPECT_TRUE(box.starts_with("John 4:")) << box;
  // The contents pane follows the text to its chapter.
  EXPECT_EQ(SelectedContentsRow(*controller), "John 4");
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ReadingGuiTest, NextAndPreviousStepAChapter) {
  auto controller = OpenJohn({100, 100, 620, 300});
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);
  EXPECT_EQ(ReferenceBox(*controller), "John 3:16");
  const struct {
    const char* button;
    const char* chapter;
    std::uint32_t article;
  } steps[] = {{reswindow::toolbar_item::kNext, "John 4", 1}, {reswindow::toolbar_item::kPrevious, "John 3", 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    ASSERT_TRUE(ClickToolbarItem(*controller, step.button));
    ASSERT_TRUE(RunUntil([&] { return controller->getDescriptiveTitle().starts_with(step.chapter); }))
        << controller->getDescriptiveTitle();
    EXPECT_EQ(TopArticle(*controller), step.article);
    EXPECT_EQ(ReferenceBox(*controller), std::string(step.chapter) + ":1");
  }
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
