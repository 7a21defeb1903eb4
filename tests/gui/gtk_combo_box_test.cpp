// The GTK backend's editable combo box: the list, the shown text, a
// selection made by the program (which runs no action), and Return in its
// entry reaching the controller as "insertNewline".
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "platform/ui/callback_guard.h"

namespace {

using namespace platform::ui;

class GtkComboBoxTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void TearDown() override { CallbackGuard::setHandler(nullptr); }
};

TEST_F(GtkComboBoxTest, ListTextSelectionAndReturn) {
  auto window = toolkit_->makeWindow({"comboWindow", "Combo", {100, 100, 300, 80}, WindowStyle::kTitled});
  window->setContent(Layout::box("content", false, {Layout::comboBox("passageCombo")}));
  window->makeKeyAndOrderFront();
  Control* combo = window->control("passageCombo");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Layout::Kind::kComboBox, combo->kind());

  std::vector<std::string> heard;
  combo->onTextChanged = [&] { heard.push_back("changed"); };
  combo->onAction = [&] { heard.push_back("action " + combo->text()); };
  combo->onCommand = [&](std::string_view command) {
    heard.push_back(std::string(command));
    return command == "insertNewline";
  };

  combo->setText("Rom 8:28");
  combo->setRows({"John 3:16", "John 3:17"});
  EXPECT_EQ("Rom 8:28", combo->text()) << "a new list keeps the text";
  EXPECT_EQ((std::vector<std::string>{"John 3:16", "John 3:17"}), combo->rows());
  combo->selectRow(1);
  EXPECT_EQ(1, combo->selectedRow());
  EXPECT_EQ("John 3:17", combo->text());
  EXPECT_TRUE(heard.empty()) << "the program's changes are not the user's";

  combo->grabFocus();
  ASSERT_TRUE(RunUntil([&] { return window->isKey(); }));
  GdkWindow* gdkWindow = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr; at = at->next) {
    const char* title = gtk_window_get_title(GTK_WINDOW(at->data));
    if (title != nullptr && std::string(title) == "Combo") gdkWindow = gtk_widget_get_window(GTK_WIDGET(at->data));
  }
  g_list_free(tops);
  ASSERT_NE(gdkWindow, nullptr);
  gdk_test_simulate_key(gdkWindow, 10, 10, GDK_KEY_Return, static_cast<GdkModifierType>(0), GDK_KEY_PRESS);
  EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
  EXPECT_EQ((std::vector<std::string>{"insertNewline"}), heard);
  window->close();
}

}  // namespace
