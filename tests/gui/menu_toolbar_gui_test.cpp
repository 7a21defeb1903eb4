// The GTK menu bar, toolbar and modal session under a real X server; every
// test fails where no display can be opened.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/menu_validator.h"
#include "platform/ui/toolbar.h"
#include "platform/view/cairo/cairo_device.h"

namespace {

using namespace std::chrono_literals;
using namespace platform::ui;

GtkWidget* FindByAccessibleId(GtkWidget* widget, const std::string& id) {
  if (AtkObject* accessible = gtk_widget_get_accessible(widget)) {
    const char* own = atk_object_get_accessible_id(accessible);
    if (own != nullptr && id == own) return widget;
  }
  if (GTK_IS_MENU_ITEM(widget)) {
    if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) {
      if (GtkWidget* found = FindByAccessibleId(submenu, id)) return found;
    }
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* each = children; each != nullptr && found == nullptr; each = each->next) {
    found = FindByAccessibleId(GTK_WIDGET(each->data), id);
  }
  g_list_free(children);
  return found;
}

class MenuToolbarGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { displayed_ = initializeGtk(); }
  void SetUp() override {
    ASSERT_TRUE(displayed_) << "no display";
    device_ = std::make_unique<platform::CairoDevice>();
    toolkit_ = makeGtkToolkit(*device_, "com.vestamar.MenuToolbarGuiTest");
    model_.menus.push_back(Menu::make("Edit", "Edit", {MenuEntry::item("Copy", "Copy", "copy:", "c")}));
    target_.on("copy:", [this](MenuEntry&) { ++copies_; });
    target_.validate = [this](MenuEntry&) { return selection_; };
    window_ = toolkit_->makeWindow({"menuWindow", "Menus", {100, 100, 400, 300}});
    window_->setContent(Layout::box("content", true, {Layout::label("hello", "Hello")}));
    window_->setMenuBar(&validator_);
    window_->makeKeyAndOrderFront();
    ASSERT_TRUE(RunUntil([&] {
      GtkWidget* top = toplevel();
      return top != nullptr && gtk_widget_get_mapped(top);
    }));
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) toolkit_->loop().runFor(10ms);
    return done();
  }
  GtkWidget* toplevel() {
    GtkWidget* bar = nullptr;
    for (GList* each = gtk_window_list_toplevels(); each != nullptr; each = each->next) {
      GtkWidget* top = GTK_WIDGET(each->data);
      if (FindByAccessibleId(top, "menuBar") != nullptr) bar = top;
    }
    return bar;
  }
  GtkWidget* Widget(const std::string& id) {
    GtkWidget* top = toplevel();
    return top != nullptr ? FindByAccessibleId(top, id) : nullptr;
  }

  static bool displayed_;
  std::unique_ptr<platform::CairoDevice> device_;
  std::unique_ptr<Toolkit> toolkit_;
  MenuModel model_;
  ActionTarget target_;
  MenuValidator validator_{model_, [this] { return std::vector<MenuTarget*>{&target_}; }};
  std::unique_ptr<Window> window_;
  bool selection_ = false;
  int copies_ = 0;
};

bool MenuToolbarGuiTest::displayed_ = false;

TEST_F(MenuToolbarGuiTest, AMenuIsValidatedAsItOpens) {
  GtkWidget* copy = Widget("Copy");
  ASSERT_NE(copy, nullptr);
  GtkWidget* menu = gtk_widget_get_parent(copy);
  ASSERT_TRUE(GTK_IS_MENU(menu));
  // Opening a menu shows it; without a window manager's grab a pop-up may
  // not map, so the show itself stands for the opening.
  gtk_widget_show(menu);
  EXPECT_FALSE(gtk_widget_get_sensitive(copy));
  gtk_widget_hide(menu);
  selection_ = true;
  gtk_widget_show(menu);
  EXPECT_TRUE(gtk_widget_get_sensitive(copy));
  // The action runs once GTK is done with the menu.
  gtk_menu_item_activate(GTK_MENU_ITEM(copy));
  gtk_widget_hide(menu);
  EXPECT_EQ(copies_, 0);
  toolkit_->loop().runFor(10ms);
  EXPECT_EQ(copies_, 1);
  // Validation happens again before the action: gone selection, no copy.
  selection_ = false;
  gtk_menu_item_activate(GTK_MENU_ITEM(copy));
  toolkit_->loop().runFor(10ms);
  EXPECT_EQ(copies_, 1);
}

// A menu changed while one of the bar's menus is open (a window losing the
// focus to the open menu changes the window's submenus) is rebuilt once the
// bar lets go: the open menu and its items stay those the user acts on.
TEST_F(MenuToolbarGuiTest, AnOpenMenuOutlivesAChangeOfTheModel) {
  GtkWidget* copy = Widget("Copy");
  ASSERT_NE(copy, nullptr);
  GtkWidget* bar = Widget("menuBar");
  ASSERT_TRUE(GTK_IS_MENU_SHELL(bar));
  GtkWidget* edit = gtk_menu_get_attach_widget(GTK_MENU(gtk_widget_get_parent(copy)));
  g_object_add_weak_pointer(G_OBJECT(copy), reinterpret_cast<gpointer*>(&copy));
  gtk_menu_shell_select_item(GTK_MENU_SHELL(bar), edit);
  ASSERT_NE(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar)), nullptr);

  model_.menus.push_back(Menu::make("View", "View", {MenuEntry::item("Zoom", "Zoom", "zoom:", "")}));
  model_.changed();
  toolkit_->loop().runFor(10ms);
  EXPECT_NE(copy, nullptr);  // not destroyed under the open menu
  EXPECT_EQ(Widget("Zoom"), nullptr);

  gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
  EXPECT_TRUE(RunUntil([&] { return copy == nullptr; }));  // the bar was rebuilt
  EXPECT_NE(Widget("Zoom"), nullptr);
  if (copy != nullptr) g_object_remove_weak_pointer(G_OBJECT(copy), reinterpret_cast<gpointer*>(&copy));
}

// A window opening hands the bar several menus in one turn of the loop: the
// bar is rebuilt once, after them all, not once per change.
TEST_F(MenuToolbarGuiTest, ChangesOfOneTurnRebuildTheBarOnce) {
  GtkWidget* bar = Widget("menuBar");
  ASSERT_TRUE(GTK_IS_MENU_SHELL(bar));
  int removed = 0;
  const gulong handler = g_signal_connect(
      bar, "remove",
      G_CALLBACK(static_cast<void (*)(GtkContainer*, GtkWidget*, gpointer)>(
          [](GtkContainer*, GtkWidget*, gpointer count) { ++*static_cast<int*>(count); })),
      &removed);

  model_.menus.push_back(Menu::make("View", "View", {MenuEntry::item("Zoom", "Zoom", "zoom:", "")}));
  model_.changed();
  model_.menus.push_back(Menu::make("Window", "Window", {MenuEntry::item("Minimize", "Minimize", "min:", "")}));
  model_.changed();
  model_.changed();
  EXPECT_TRUE(RunUntil([&] { return Widget("Zoom") != nullptr && Widget("Minimize") != nullptr; }));
  toolkit_->loop().runFor(20ms);
  EXPECT_EQ(removed, 1);  // the bar's one menu of before, once
  g_signal_handler_disconnect(bar, handler);
}

TEST_F(MenuToolbarGuiTest, CtrlTakesTheCommandKeysPlaceAfterValidation) {
  GdkWindow* gdk = gtk_widget_get_window(toplevel());
  gdk_test_simulate_key(gdk, 5, 5, GDK_KEY_c, GDK_CONTROL_MASK, GDK_KEY_PRESS);
  toolkit_->loop().runFor(300ms);
  EXPECT_EQ(copies_, 0);  // no selection: validated away
  selection_ = true;
  gdk_test_simulate_key(gdk, 5, 5, GDK_KEY_c, GDK_CONTROL_MASK, GDK_KEY_PRESS);
  EXPECT_TRUE(RunUntil([&] { return copies_ == 1; }));
}

TEST_F(MenuToolbarGuiTest, ToolbarItemsAreValidatedOnIdleAndControlItemsAreControls) {
  Toolbar* toolbar = window_->toolbar();
  ASSERT_NE(toolbar, nullptr);
  int validations = 0;
  toolbar->onValidate = [&](Toolbar& t) {
    ++validations;
    t.setItemEnabled("back", selection_);
  };
  toolbar->setItems({ToolbarItem::button("back", "Back", "Back", {}, [] {}), ToolbarItem::separator(),
                     ToolbarItem::custom("referenceItem", "Reference", "", Layout::textField("referenceBox"))});
  toolbar->setVisible(true);
  ASSERT_TRUE(RunUntil([&] { return validations > 0; }));
  EXPECT_FALSE(toolbar->isItemEnabled("back"));
  ASSERT_NE(window_->control("referenceBox"), nullptr);
  window_->control("referenceBox")->setText("Rom 8:28");
  EXPECT_EQ(window_->control("referenceBox")->text(), "Rom 8:28");
  ASSERT_NE(Widget("back"), nullptr);
  selection_ = true;
  toolbar->setNeedsValidation();
  EXPECT_TRUE(RunUntil([&] { return toolbar->isItemEnabled("back"); }));
  EXPECT_TRUE(gtk_widget_get_sensitive(Widget("back")));
}

TEST_F(MenuToolbarGuiTest, AModalSessionRunsUntilStopped) {
  auto panel = toolkit_->makeWindow({"panel", "Working", {200, 200, 200, 80}});
  panel->setContent(Layout::label("message", "Working"));
  auto session = toolkit_->beginModalSession(*panel);
  EXPECT_EQ(session->runOnce(), ModalSession::kContinues);
  toolkit_->loop().after(50ms, [&] { session->stop(); });
  int response = ModalSession::kContinues;
  for (int i = 0; i < 100 && response == ModalSession::kContinues; ++i) {
    response = session->runOnce();
    toolkit_->loop().runFor(10ms);
  }
  EXPECT_EQ(response, ModalSession::kStopped);
  session->end();
}

// Asked to quit (the session's end, SIGTERM) while a panel runs modal, the
// program would stay in the panel's loop: the session ends aborted instead.
TEST_F(MenuToolbarGuiTest, AQuitEndsAModalSessionAborted) {
  auto panel = toolkit_->makeWindow({"panel", "Working", {200, 200, 200, 80}});
  panel->setContent(Layout::label("message", "Working"));
  auto session = toolkit_->beginModalSession(*panel);
  toolkit_->loop().after(50ms, [&] { toolkit_->application().quit(); });
  int response = ModalSession::kContinues;
  for (int i = 0; i < 100 && response == ModalSession::kContinues; ++i) {
    response = session->runOnce();
    toolkit_->loop().runFor(10ms);
  }
  EXPECT_EQ(response, ModalSession::kAborted);
  session->end();
}

}  // namespace
