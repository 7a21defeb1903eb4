// The controls the search dialogs are made of, over the GTK backend under a
// real X server and seen through AT-SPI as a screen reader or a user's
// tools see them: the pop-up of choices with its separators, the radio
// group, the progress bar that spins while no fraction is known, the
// window's default button that Return in a field presses, and the scrolled
// box that long text lies in.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/ui/window.h"

namespace gtk_dialog_controls_gui {

using namespace platform::ui;
using namespace std::chrono_literals;
using vestamar::gui::AskHelper;

class GtkDialogControlsGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vestamar::gui::CatchUpUserTime();
  }
  // A window of the controls, shown and key.
  std::unique_ptr<Window> Open(const char* title, Layout content) {
    auto window = toolkit_->makeWindow({std::string(title) + "Window", title, {120, 120, 360, 200}});
    window->setContent(content);
    window->makeKeyAndOrderFront();
    EXPECT_TRUE(RunUntil([&] { return window->isKey(); })) << title;
    return window;
  }
  std::string Pid() const { return std::to_string(getpid()); }
};

// The dialogs' target list: choices after a separator, the choice read back
// by name, and a separator that cannot be chosen even by an assistive tool
// that selects it directly (the window would otherwise search "nothing").
TEST_F(GtkDialogControlsGuiTest, APopUpOffersItsChoicesAndNeverASeparator) {
  const char* title = "Pop-up Choices";
  auto window = Open(title, Layout::box("content", true, {Layout::popUpButton("choicePopup")}));
  Control* popup = window->control("choicePopup");
  ASSERT_NE(popup, nullptr);
  popup->setRows({"All Bibles", "Open Bibles", "", "King James Version"});
  popup->selectRow(0);
  std::vector<std::string> heard;
  popup->onAction = [&] { heard.push_back(popup->text() + " " + std::to_string(popup->selectedRow())); };

  EXPECT_EQ(AskHelper({"find", Pid(), "choicePopup"}), "combo box");
  EXPECT_EQ(AskUntil({"text-in", Pid(), title, "choicePopup"}, "All Bibles"), "All Bibles");

  ASSERT_EQ(AskHelper({"choose-in", Pid(), title, "choicePopup", "3"}), "done");
  EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"King James Version 3"}));
  EXPECT_EQ(AskUntil({"text-in", Pid(), title, "choicePopup"}, "King James Version"), "King James Version");

  AskHelper({"choose-in", Pid(), title, "choicePopup", "2"});
  toolkit_->loop().runFor(300ms);
  EXPECT_EQ(heard.size(), 1u) << heard.back();
  EXPECT_EQ(popup->selectedRow(), 3);
  EXPECT_EQ(AskUntil({"text-in", Pid(), title, "choicePopup"}, "King James Version"), "King James Version");

  // The program's choice is read back, and runs no action.
  popup->selectRow(1);
  EXPECT_EQ(AskUntil({"text-in", Pid(), title, "choicePopup"}, "Open Bibles"), "Open Bibles");
  EXPECT_EQ(heard.size(), 1u);
  window->close();
}

// The Bible search's "Sections" and "Verses": round buttons named by their
// rows' ids, the checked one read back, a click choosing once, and a row
// that cannot be chosen shown disabled.
TEST_F(GtkDialogControlsGuiTest, ARadioGroupsRowsAreRoundButtonsCheckedAndClickedThroughAtSpi) {
  const char* title = "Radio Rows";
  auto window =
      Open(title, Layout::box("content", true, {Layout::radioGroup("formatGroup", {"Sections", "Verses"})}));
  Control* group = window->control("formatGroup");
  ASSERT_NE(group, nullptr);
  std::vector<std::string> heard;
  group->onAction = [&] { heard.push_back(group->text()); };

  EXPECT_EQ(AskHelper({"find", Pid(), "formatGroup.1"}), "radio button");
  EXPECT_EQ(AskHelper({"checked", Pid(), title, "formatGroup.0"}), "checked");
  EXPECT_EQ(AskHelper({"checked", Pid(), title, "formatGroup.1"}), "unchecked");

  ASSERT_EQ(AskHelper({"click", Pid(), title, "formatGroup.1"}), "done");
  EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"Verses"}));
  EXPECT_EQ(group->selectedRow(), 1);
  EXPECT_EQ(AskUntil({"checked", Pid(), title, "formatGroup.1"}, "checked"), "checked");
  EXPECT_EQ(AskUntil({"checked", Pid(), title, "formatGroup.0"}, "unchecked"), "unchecked");

  group->selectRow(0);
  group->setRowEnabled(1, false);
  EXPECT_EQ(AskUntil({"checked", Pid(), title, "formatGroup.0"}, "checked"), "checked");
  EXPECT_EQ(AskUntil({"state", Pid(), title, "formatGroup.1"}, "disabled"), "disabled");
  EXPECT_EQ(AskHelper({"state", Pid(), title, "formatGroup.0"}), "enabled");
  EXPECT_EQ(heard.size(), 1u) << "the program's choices are not the user's";
  window->close();
}

// A rebuild's progress: a fraction read back as the bar's value; while no
// fraction is known the bar spins (its pulse timer runs) and a fraction
// given later stops it.
TEST_F(GtkDialogControlsGuiTest, AProgressBarShowsItsFractionAndSpinsWhileNoneIsKnown) {
  const char* title = "Progress Kinds";
  auto window = Open(title, Layout::box("content", true, {Layout::progress("rebuildProgress")}));
  Control* bar = window->control("rebuildProgress");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(AskHelper({"find", Pid(), "rebuildProgress"}), "progress bar");
  bar->setFraction(0.25);
  EXPECT_EQ(AskUntil({"value-in", Pid(), title, "rebuildProgress"}, "0.25 showing"), "0.25 showing");

  bar->setIndeterminate(true);
  EXPECT_TRUE(bar->isIndeterminate());
  GtkWidget* widget = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr && widget == nullptr; at = at->next)
    widget = vestamar::gui::FindById(GTK_WIDGET(at->data), "rebuildProgress");
  g_list_free(tops);
  ASSERT_TRUE(GTK_IS_PROGRESS_BAR(widget));
  // Pulsing moves GTK's activity block: the pulse step is set and the bar
  // is redrawn; no fraction comes of it.
  toolkit_->loop().runFor(400ms);
  EXPECT_TRUE(bar->isIndeterminate());

  bar->setFraction(0.75);
  EXPECT_FALSE(bar->isIndeterminate());
  EXPECT_EQ(AskUntil({"value-in", Pid(), title, "rebuildProgress"}, "0.75 showing"), "0.75 showing");
  window->close();
}

// Return typed into a field presses the window's default button (Search),
// not when the button is disabled and not from a field whose controller
// takes Return itself; the button shows as the default to assistive tools.
TEST_F(GtkDialogControlsGuiTest, ReturnInAFieldPressesTheDefaultButtonWhenItCan) {
  const char* title = "Default Button";
  auto window = Open(title, Layout::box("content", true,
                                        {Layout::textField("searchField"), Layout::textField("ownField"),
                                         Layout::button("cancelButton", "Cancel"),
                                         Layout::button("searchButton", "Search")}));
  Control* search = window->control("searchButton");
  Control* field = window->control("searchField");
  int searches = 0;
  int cancels = 0;
  search->onClick = [&] { ++searches; };
  window->control("cancelButton")->onClick = [&] { ++cancels; };
  std::vector<std::string> own;
  window->control("ownField")->onCommand = [&](std::string_view command) {
    own.emplace_back(command);
    return command == "insertNewline";
  };
  window->setDefaultButton(search);
  EXPECT_EQ(window->defaultButton(), search);

  ASSERT_EQ(AskHelper({"enter", Pid(), title, "searchField", "love"}), "done");
  EXPECT_TRUE(RunUntil([&] { return searches == 1; }));
  EXPECT_EQ(field->text(), "love");

  search->setEnabled(false);
  ASSERT_EQ(AskHelper({"enter", Pid(), title, "searchField", " world"}), "done");
  toolkit_->loop().runFor(300ms);
  EXPECT_EQ(searches, 1) << "a disabled default button is not pressed";

  search->setEnabled(true);
  ASSERT_EQ(AskHelper({"enter", Pid(), title, "ownField", "1 John"}), "done");
  EXPECT_TRUE(RunUntil([&] { return !own.empty() && own.back() == "insertNewline"; }));
  toolkit_->loop().runFor(300ms);
  EXPECT_EQ(searches, 1) << "the field took Return itself";
  EXPECT_EQ(cancels, 0);

  // Without a default button Return in the field presses nothing.
  window->setDefaultButton(nullptr);
  ASSERT_EQ(AskHelper({"enter", Pid(), title, "searchField", "!"}), "done");
  toolkit_->loop().runFor(300ms);
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(cancels, 0);
  window->close();
}

// A month of alerts in a scrolled box: the window keeps the height it was
// given (a plain box would grow it past the screen), and a screen reader
// still reads the whole text.
TEST_F(GtkDialogControlsGuiTest, TallTextInAScrolledBoxKeepsTheWindowsHeightAndReadsWhole) {
  const char* title = "Scrolled Text";
  std::string lines;
  for (int i = 1; i <= 80; ++i) lines += "Alert number " + std::to_string(i) + "\n";
  Layout scroller = Layout::scrolled("alertsScroller", Layout::richText("alertsText", {{lines}}));
  scroller.size = {300, 120};
  auto window =
      Open(title, Layout::box("content", true, {std::move(scroller), Layout::button("updateButton", "Update")}));
  toolkit_->loop().runFor(300ms);
  EXPECT_LE(window->frame().height, 260);
  EXPECT_EQ(AskHelper({"find", Pid(), "alertsScroller"}), "scroll pane");
  const std::string whole = lines.substr(0, lines.size() - 1);
  EXPECT_EQ(AskUntil({"text-in", Pid(), title, "alertsText"}, whole), whole);
  window->close();
}

}  // namespace gtk_dialog_controls_gui
