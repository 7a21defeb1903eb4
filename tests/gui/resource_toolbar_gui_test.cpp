// The reading window on GTK under a real X server, driven as a screen
// reader drives it (AT-SPI, by accessible id): the KJV and the WEB excerpts
// joined in link set A (the WEB through its toolbar's link pop-up), each
// window with the program's menu bar and its toolbar.
// Edit/Copy is disabled until the text has a selection, then copies it to
// the clipboard; "Rom 8:28" typed into the KJV's toolbar reference box moves
// both windows, the KJV's contents outline selects Romans 8, and the Back
// item is enabled. The windows are kept as screenshots for review and the
// KJV's engine view is compared with its golden. A narrow window's
// overflowing link pop-up stands in GTK's overflow menu as its menu form.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/linked_windows.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_window_preferences.h"
#include "shell/menus/main_menu_model.h"
#include "support/gui/golden.h"
#include "reswindow/window_selection.h"

namespace resource_toolbar_gui_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reswindow::VResourceController;

// The whole window of a controller, kept for review.
void SaveWindow(VResourceController& controller, const fs::path& name) {
  auto* view = dynamic_cast<platform::GtkHostView*>(&controller.textView()->hostView());
  if (view != nullptr) vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / name);
}

std::string Ask(const std::vector<std::string>& request) { return vestamar::gui::AskHelper(request); }

class ResourceToolbarGuiTest : public ::testing::Test {
 protected:
  static constexpr const char* kKjvTitle = "King James Version";
  static constexpr const char* kWebTitle = "World English Bible";

  static void SetUpTestSuite() { displayed_ = platform::ui::initializeGtk(); }

  void SetUp() override {
    ASSERT_TRUE(displayed_) << "no display";
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, "gtk-cursor-blink", FALSE, nullptr);
    linked_ = std::make_unique<linked_windows_testing::LinkedWindows>();
    toolkit_ = platform::ui::makeGtkToolkit(linked_->fixture.device, vestamar::gui::kApplicationId);
    shell::buildMainMenuModel(menus_, {});
    menuBar_ = std::make_unique<platform::ui::MenuValidator>(menus_, [this] {
      std::vector<platform::ui::MenuTarget*> chain;
      if (front_ != nullptr && front_->menuTarget() != nullptr) chain.push_back(front_->menuTarget());
      return chain;
    });
  }

  void TearDown() override {
    if (!linked_) return;
    for (const auto& window : linked_->windows) {
      window->window()->setMenuBar(nullptr);
      window->window()->performClose();
    }
    toolkit_->loop().runFor(50ms);
    linked_->windows.clear();
  }

  // A window as the opener makes it, on GTK, with the menu bar, registered
  // for the link sets under the next "window<n>".
  std::shared_ptr<VResourceController> Open(const fs::path& file, const std::string& id, const std::string& title,
                                            platform::ViewRect frame) {
    reswindow::ResourceControllerServices services =
        linked_->Services(linked_windows_testing::kBibleMetadata);
    services.toolkit = toolkit_.get();
    services.frameRectForWindow = [frame](int) { return frame; };
    services.makeContentsPane = reswindow::MakeToolkitContentsPane;
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceType(4);
    controller->setResourceID(id);
    controller->loadUI();
    controller->window()->setMenuBar(menuBar_.get());
    controller->showWindow();
    controller->setResourceFilePath(file.string());
    controller->setResourceTitle(title);
    controller->setupResource();
    controller->setWindowKey("window" + std::to_string(linked_->windows.size() + 1));
    linked_->windows.push_back(controller);
    return controller;
  }

  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) toolkit_->loop().runFor(10ms);
    return done();
  }

  std::string Pid() const { return std::to_string(getpid()); }

  // Opens the window's Edit menu (which validates it) and answers Copy's
  // state; the menu is closed again.
  std::string CopyState(const char* window) {
    EXPECT_EQ("done", Ask({"click", Pid(), window, "Edit"}));
    toolkit_->loop().runFor(100ms);
    const std::string state = Ask({"state", Pid(), window, "Copy"});
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(MenuBarOf(window)));
    toolkit_->loop().runFor(50ms);
    return state;
  }

  // The menu bar widget of the window with that title.
  GtkWidget* MenuBarOf(const char* title) {
    for (const auto& controller : linked_->windows) {
      if (controller->resourceTitle() != title) continue;
      auto* view = dynamic_cast<platform::GtkHostView*>(&controller->textView()->hostView());
      GtkWidget* top = gtk_widget_get_toplevel(view->drawingArea());
      return FindMenuBar(top);
    }
    return nullptr;
  }
  static GtkWidget* FindMenuBar(GtkWidget* widget) {
    if (GTK_IS_MENU_BAR(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* at = children; at != nullptr && found == nullptr; at = at->next)
      found = FindMenuBar(GTK_WIDGET(at->data));
    g_list_free(children);
    return found;
  }

  static bool displayed_;
  std::unique_ptr<linked_windows_testing::LinkedWindows> linked_;
  std::unique_ptr<platform::ui::Toolkit> toolkit_;
  platform::ui::MenuModel menus_;
  std::unique_ptr<platform::ui::MenuValidator> menuBar_;
  VResourceController* front_ = nullptr;
};

bool ResourceToolbarGuiTest::displayed_ = false;


TEST_F(ResourceToolbarGuiTest, CopyAndATypedReferenceMovingLinkSetA) {
  auto kjv = Open(linked_->fixture.kjvFile, reswindow_testing::ControllerFixture::kResourceId, kKjvTitle,
                  {20, 520, 780, 460});
  auto web = Open(linked_->WebFile(), linked_windows_testing::kWebResourceId, kWebTitle, {20, 20, 780, 460});
  ASSERT_TRUE(kjv->isOpen());
  ASSERT_TRUE(web->isOpen());
  const reswindow::LinkSender setA = linked_windows_testing::LinkedWindows::MenuItem("Set A");
  kjv->setLink(&setA);
  kjv->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  ASSERT_TRUE(kjv->contentsShowing());
  kjv->makeWindowKeyAndOrderFront();
  front_ = kjv.get();
  auto* view = dynamic_cast<platform::GtkHostView*>(&kjv->textView()->hostView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; }));
  toolkit_->loop().runFor(200ms);

  // The WEB joins link set A through its toolbar's link pop-up.
  ASSERT_EQ("done", Ask({"click", Pid(), kWebTitle, reswindow::toolbar_item::kLinks}));
  toolkit_->loop().runFor(100ms);
  ASSERT_EQ("done", Ask({"click-popup", Pid(), "Set A"}));
  ASSERT_TRUE(RunUntil([&] { return web->linkSet() == "com.kardo.vestamar.res.linkSetAChange"; }));
  ASSERT_EQ("com.kardo.vestamar.res.linkSetAChange", kjv->linkSet());

  // A screen reader finds the toolbar's items and the reference box.
  for (const char* id : {reswindow::toolbar_item::kBack, reswindow::toolbar_item::kLinks, "passageText1", "zoomMenu"})
    EXPECT_NE("-", Ask({"state", Pid(), kKjvTitle, id})) << id;

  // Copy: disabled without a selection, enabled with one; choosing it puts
  // the selected text on the clipboard.
  EXPECT_EQ("disabled", CopyState(kKjvTitle));
  ASSERT_TRUE(kjv->goToReference("bible.64.3.16", "", "bible-verse"));
  reswindow_testing::SelectFromThePlace(*kjv, 40);
  ASSERT_TRUE(kjv->textView()->hasSelection());
  EXPECT_EQ("enabled", CopyState(kKjvTitle));
  ASSERT_EQ("done", Ask({"click", Pid(), kKjvTitle, "Edit"}));
  toolkit_->loop().runFor(100ms);
  ASSERT_EQ("done", Ask({"click", Pid(), kKjvTitle, "Copy"}));
  toolkit_->loop().runFor(100ms);
  const std::string hex = Ask({"clipboard", "UTF8_STRING"});
  std::string copied;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) copied += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  EXPECT_NE(std::string::npos, copied.find("For God so loved")) << hex;

  // "Rom 8:28" typed into the KJV's toolbar reference box, then Return:
  // both windows of link set A move, the outline follows, Back works.
  const std::string earlier = kjv->getDescriptiveTitle();
  EXPECT_EQ("John 3:16 (KJV)", earlier);
  ASSERT_EQ("done", Ask({"enter", Pid(), kKjvTitle, "passageText1", "Rom 8:28"}));
  ASSERT_TRUE(RunUntil([&] { return kjv->getDescriptiveTitle() == "Romans 8:28 (KJV)"; }))
      << kjv->getDescriptiveTitle();
  EXPECT_EQ("Romans 8:28 (WEB)", web->getDescriptiveTitle());
  toolkit_->loop().runFor(200ms);
  EXPECT_EQ("Rom 8", Ask({"selected-in", Pid(), kKjvTitle, reswindow::VResourceController::kTocViewId}));
  EXPECT_TRUE(kjv->canPerformBack());

  view->updateNow();
  toolkit_->loop().runFor(100ms);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_toolbar_romans_8_28",
                                            vestamar::gui::Strictness::kEngine);
  SaveWindow(*kjv, "resource-toolbar-kjv.png");
  SaveWindow(*web, "resource-toolbar-web.png");

  // Back, clicked as a user clicks it, shows the KJV's earlier place again.
  ASSERT_EQ("done", Ask({"click", Pid(), kKjvTitle, reswindow::toolbar_item::kBack}));
  ASSERT_TRUE(RunUntil([&] { return kjv->getDescriptiveTitle() == earlier; })) << kjv->getDescriptiveTitle();
  toolkit_->loop().runFor(200ms);
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_toolbar_back_john_3_16",
                                            vestamar::gui::Strictness::kEngine);
  SaveWindow(*kjv, "resource-toolbar-kjv-back.png");
}


// The GtkToolItem whose accessible id is `id`, under `widget`.
GtkToolItem* FindToolItem(GtkWidget* widget, const std::string& id) {
  if (GTK_IS_TOOL_ITEM(widget)) {
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* name = accessible != nullptr ? atk_object_get_accessible_id(accessible) : nullptr;
    if (name != nullptr && id == name) return GTK_TOOL_ITEM(widget);
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkToolItem* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* at = children; at != nullptr && found == nullptr; at = at->next)
    found = FindToolItem(GTK_WIDGET(at->data), id);
  g_list_free(children);
  return found;
}

// An item that overflows GTK's toolbar stands in its overflow menu as its
// label over its menu form's entries, which act.
TEST_F(ResourceToolbarGuiTest, AnOverflowingItemIsItsMenuForm) {
  auto kjv = Open(linked_->fixture.kjvFile, reswindow_testing::ControllerFixture::kResourceId, kKjvTitle,
                  {20, 520, 300, 300});
  ASSERT_TRUE(kjv->isOpen());
  auto* view = dynamic_cast<platform::GtkHostView*>(&kjv->textView()->hostView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; }));
  toolkit_->loop().runFor(100ms);
  GtkToolItem* links = FindToolItem(gtk_widget_get_toplevel(view->drawingArea()), reswindow::toolbar_item::kLinks);
  ASSERT_NE(links, nullptr);
  GtkWidget* proxy = gtk_tool_item_retrieve_proxy_menu_item(links);
  ASSERT_TRUE(proxy != nullptr && GTK_IS_MENU_ITEM(proxy));
  EXPECT_STREQ("Set Link", gtk_menu_item_get_label(GTK_MENU_ITEM(proxy)));
  GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(proxy));
  ASSERT_NE(submenu, nullptr);
  std::vector<std::string> titles;
  GtkWidget* linkB = nullptr;
  GList* entries = gtk_container_get_children(GTK_CONTAINER(submenu));
  for (GList* at = entries; at != nullptr; at = at->next) {
    const char* label = GTK_IS_SEPARATOR_MENU_ITEM(at->data) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(at->data));
    titles.push_back(label != nullptr ? label : "");
    if (titles.back() == "Link B") linkB = GTK_WIDGET(at->data);
  }
  g_list_free(entries);
  EXPECT_EQ((std::vector<std::string>{"Link A", "Link B", "Link C", "No Link", "-", "Clear All Links"}), titles);
  ASSERT_NE(linkB, nullptr);
  gtk_menu_item_activate(GTK_MENU_ITEM(linkB));
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", kjv->linkSet());
}

}  // namespace
}  // namespace resource_toolbar_gui_test
