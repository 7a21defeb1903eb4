// Tabs over the GTK backend under a real X server: a notebook whose pages
// are the layout's children, titled by their text, showing one page at a
// time.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/ui/window.h"

namespace gtk_tabs_gui {

using namespace platform::ui;

class GtkTabsGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  GtkWidget* Widget(const char* id) {
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* each = tops; each != nullptr && found == nullptr; each = each->next) {
      found = vestamar::gui::FindById(GTK_WIDGET(each->data), id);
    }
    g_list_free(tops);
    return found;
  }
};

TEST_F(GtkTabsGuiTest, PagesShowOneAtATimeUnderTheirTitles) {
  Layout first = Layout::box("firstPage", true, {Layout::textField("firstField")});
  first.text = "Parse";
  Layout second = Layout::box("secondPage", true, {Layout::textField("secondField")});
  second.text = "Render";
  auto window = toolkit_->makeWindow({"tabsWindow", "Tabs", {100, 100, 300, 200}});
  window->setContent(Layout::tabs("tabs", {first, second}));
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(RunUntil([&] { return Widget("firstField") != nullptr && gtk_widget_get_mapped(Widget("firstField")); }));

  GtkWidget* notebook = Widget("tabs");
  ASSERT_TRUE(GTK_IS_NOTEBOOK(notebook));
  ASSERT_EQ(gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook)), 2);
  EXPECT_STREQ(gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(notebook), Widget("firstPage")), "Parse");
  EXPECT_STREQ(gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(notebook), Widget("secondPage")), "Render");

  Control* tabs = window->control("tabs");
  EXPECT_EQ(tabs->selectedTab(), 0);
  EXPECT_FALSE(gtk_widget_get_mapped(Widget("secondField")));
  tabs->selectTab(1);
  EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(Widget("secondField")); }));
  EXPECT_FALSE(gtk_widget_get_mapped(Widget("firstField")));
  EXPECT_EQ(tabs->selectedTab(), 1);
  tabs->selectTab(2);
  tabs->selectTab(-1);
  EXPECT_EQ(tabs->selectedTab(), 1) << "no such page";
  EXPECT_EQ(window->control("firstField")->selectedTab(), -1) << "not a tab view";
}

// A screen reader that has looked at the window keeps listening to this
// process; closing the window then takes its pages out one by one, each
// telling the reader it is gone. That must pass without a GTK critical
// (which fails the run): the notebook must not be asked for the tab of a
// page it no longer holds.
TEST_F(GtkTabsGuiTest, AWindowWithTabsClosesQuietlyWhileAScreenReaderListens) {
  Layout first = Layout::box("parsePage", true, {Layout::textField("parseField")});
  first.text = "Parse";
  Layout second = Layout::box("renderPage", true, {Layout::textField("renderField")});
  second.text = "Render";
  auto window = toolkit_->makeWindow({"listenedTabsWindow", "Listened Tabs", {100, 100, 300, 200}});
  window->setContent(Layout::tabs("listenedTabs", {first, second}));
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(RunUntil([&] { return Widget("parseField") != nullptr && gtk_widget_get_mapped(Widget("parseField")); }));
  EXPECT_EQ(vestamar::gui::AskHelper({"find", std::to_string(getpid()), "listenedTabs"}), "page tab list");
  window->close();
  window.reset();
  EXPECT_TRUE(RunUntil([&] { return Widget("listenedTabs") == nullptr; }));
}

}  // namespace gtk_tabs_gui
