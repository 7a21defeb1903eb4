// The GTK backend's radio group: its rows, the program's choice (which runs
// no action), a row that cannot be chosen, and the user's click on a round
// button reaching the controller once.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

namespace radio_group_test {

using namespace platform::ui;

using GtkRadioGroupTest = vestamar::gui::GtkToolkitTest;

TEST_F(GtkRadioGroupTest, RowsChoicesAndDisabledRows) {
  auto window = toolkit_->makeWindow({"radioWindow", "Radio", {100, 100, 300, 160}, WindowStyle::kTitled});
  window->setContent(Layout::box("content", true, {Layout::radioGroup("startup", {"Home", "Library", "Nothing"})}));
  window->makeKeyAndOrderFront();
  Control* group = window->control("startup");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Layout::Kind::kRadioGroup, group->kind());
  EXPECT_EQ((std::vector<std::string>{"Home", "Library", "Nothing"}), group->rows());
  EXPECT_EQ(0, group->selectedRow());

  std::vector<std::string> heard;
  group->onAction = [&] { heard.push_back(group->text()); };
  group->selectRow(2);
  EXPECT_EQ(2, group->selectedRow());
  EXPECT_EQ("Nothing", group->text());
  group->selectRow(-1);
  EXPECT_EQ(2, group->selectedRow()) << "a radio group always has a choice";
  EXPECT_TRUE(heard.empty()) << "the program's changes are not the user's";

  group->setRowEnabled(1, false);
  EXPECT_FALSE(group->isRowEnabled(1));
  EXPECT_TRUE(group->isRowEnabled(0));
  group->setRowEnabled(1, true);

  // The user's click on the second round button.
  GtkWidget* top = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr; at = at->next) {
    const char* title = gtk_window_get_title(GTK_WINDOW(at->data));
    if (title != nullptr && std::string(title) == "Radio") top = GTK_WIDGET(at->data);
  }
  g_list_free(tops);
  ASSERT_NE(top, nullptr);
  GtkWidget* second = vestamar::gui::FindById(top, "startup.1");
  ASSERT_NE(second, nullptr);
  gtk_button_clicked(GTK_BUTTON(second));
  EXPECT_EQ((std::vector<std::string>{"Library"}), heard);
  EXPECT_EQ(1, group->selectedRow());
  window->close();
}

}  // namespace radio_group_test
