// The GTK backend's editable combo box: the list, the shown text, a
// selection made by the program (which runs no action), and Return in its
// entry reaching the controller as "insertNewline". The pop-up button: the
// chosen item or none, the user's choice, and a progress bar's animation.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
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

TEST_F(GtkComboBoxTest, APopUpButtonShowsItsChoiceOrNone) {
  auto window = toolkit_->makeWindow({"popUpWindow", "Pop-up", {100, 100, 300, 80}, WindowStyle::kTitled});
  window->setContent(
      Layout::box("content", false, {Layout::popUpButton("destinationPopup"), Layout::progress("sheetProgress")}));
  window->makeKeyAndOrderFront();
  Control* popup = window->control("destinationPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Layout::Kind::kPopUpButton, popup->kind());
  std::vector<std::string> heard;
  popup->onAction = [&] { heard.push_back(popup->text()); };

  popup->setRows({"/library/", "/other/"});
  popup->selectRow(1);
  EXPECT_EQ("/other/", popup->text());
  popup->setText("ignored");
  EXPECT_EQ("/other/", popup->text());
  popup->selectRow(-1);
  EXPECT_EQ(-1, popup->selectedRow());
  EXPECT_EQ("", popup->text());
  EXPECT_TRUE(heard.empty()) << "the program's choices are not the user's";
  // The user's choice, as the widget's menu makes it.
  GtkWidget* widget = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr && widget == nullptr; at = at->next)
    widget = vestamar::gui::FindById(GTK_WIDGET(at->data), "destinationPopup");
  g_list_free(tops);
  ASSERT_TRUE(GTK_IS_COMBO_BOX(widget));
  gtk_combo_box_set_active(GTK_COMBO_BOX(widget), 0);
  EXPECT_EQ((std::vector<std::string>{"/library/"}), heard);

  Control* progress = window->control("sheetProgress");
  progress->setIndeterminate(true);
  EXPECT_TRUE(progress->isIndeterminate());
  toolkit_->loop().runFor(std::chrono::milliseconds(300));  // the pulse timer runs
  progress->setFraction(0.5);
  EXPECT_FALSE(progress->isIndeterminate());
  EXPECT_DOUBLE_EQ(0.5, progress->fraction());
  window->close();
}

}  // namespace
