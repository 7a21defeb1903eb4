// The recording backend's editable combo box as tests drive it: typing and
// Return reach the controller, a pick from the list shows the item and runs
// the action, the list and its visible rows are traced.
#include "platform/ui/fake/fake_combo_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"

namespace {

using namespace platform::ui;

TEST(FakeComboBox, TypingReturnAndPicksFromTheList) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"boxWindow", "", {0, 0, 300, 100}});
  window->setContent(Layout::box("content", false, {Layout::comboBox("passageCombo"), Layout::textField("field")}));
  auto& combo = dynamic_cast<FakeComboBox&>(dynamic_cast<FakeWindow&>(*window).fakeControl("passageCombo"));
  EXPECT_EQ(Layout::Kind::kComboBox, combo.kind());

  std::vector<std::string> heard;
  combo.onTextChanged = [&] { heard.push_back("changed " + combo.text()); };
  combo.onAction = [&] { heard.push_back("action " + combo.text()); };
  combo.onCommand = [&](std::string_view command) {
    heard.push_back(std::string(command));
    return command == "insertNewline";
  };

  combo.setRows({"John 3:16", "John 3:17"});
  combo.setVisibleRowCount(2);
  combo.setText("John 3:16");
  EXPECT_TRUE(heard.empty()) << "the program's changes are not the user's";

  combo.type("Rom 8:28");
  EXPECT_TRUE(combo.command("insertNewline"));
  EXPECT_FALSE(combo.command("cancelOperation"));
  combo.chooseItem(1);
  EXPECT_EQ("John 3:17", combo.text());
  EXPECT_EQ(1, combo.selectedRow());
  EXPECT_EQ((std::vector<std::string>{"changed Rom 8:28", "insertNewline", "cancelOperation", "changed John 3:17",
                                      "action John 3:17"}),
            heard);

  // Selecting no row leaves the text; a row past the list is an error.
  combo.selectRow(-1);
  EXPECT_EQ("John 3:17", combo.text());
  EXPECT_THROW(combo.chooseItem(2), platform::Error);
  // Fewer rows: the selection goes, the text stays.
  combo.selectRow(1);
  combo.setRows({"Genesis 1:1"});
  EXPECT_EQ(-1, combo.selectedRow());
  EXPECT_EQ("John 3:17", combo.text());

  combo.grabFocus();
  const std::vector<std::string>& trace = toolkit.trace();
  for (const char* line : {"boxWindow     comboBox passageCombo", "boxWindow passageCombo rows 2",
                           "boxWindow passageCombo visible rows 2", "boxWindow passageCombo text \"John 3:16\"",
                           "boxWindow passageCombo focused"})
    EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
}

}  // namespace
