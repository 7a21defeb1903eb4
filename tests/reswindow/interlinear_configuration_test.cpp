// The interlinear sheet over a recording view: rows from the option string,
// the move buttons, switching, default and the two ways out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reswindow/interlinear_configuration.h"

namespace reswindow {
namespace {

using Controller = VInterlinearConfigurationController;
using Entries = std::vector<std::string>;

// Keeps what the controller told the view, and also answers for the selection: a row chosen
// through selectRow is what selectedRow reports next, so consecutive moves follow the same entry.
class RecordingSheet final : public InterlinearSheetView {
 public:
  void beginSheet() override { shown = true; }
  void endSheet() override { shown = false; }
  void reloadTable() override { ++reloads; }
  void setMoveButtonsEnabled(bool up, bool down) override {
    upEnabled = up;
    downEnabled = down;
  }
  int selectedRow() const override { return selected; }
  void selectRow(int row) override { selected = row; }

  bool shown = false;
  int reloads = 0;
  // Both start enabled, so a test that expects false proves that the controller switched the
  // button off.
  bool upEnabled = true;
  bool downEnabled = true;
  int selected = -1;
};

// Titles name their own index, from T0 to T(count - 1), so a wrong lookup shows which index was
// used.
std::vector<std::string> Titles(int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) titles.push_back("T" + std::to_string(i));
  return titles;
}

TEST(InterlinearSheet, SplitsOptionStrings) {
  // A sign opens an entry that runs up to the next sign, which keeps "12" together as one value.
  const std::vector<std::pair<std::string, Entries>> cases = {
      {"+0-1+12", {"+0", "-1", "+12"}},
      {"", {}},
      {"xy+1", {"+1"}},        // text before the first sign is skipped
      {"+-1", {"+", "-1"}},    // a sign followed by a sign
      {"+1-", {"+1"}},         // a sign at the end makes no entry
      {"-", {}},
  };
  for (const auto& [text, entries] : cases) EXPECT_EQ(Controller::findOptions(text), entries) << text;
}

TEST(InterlinearSheet, RowsTakeTheirTitlesByIndex) {
  RecordingSheet view;
  Controller sheet(view);
  // Thirteen titles end at T12, so the values 12 and a (10) have a title, while 99 has none.
  sheet.setOptionNames(Titles(13));
  sheet.setOption("+0-1+12+a+99");
  sheet.showInterlinearConfigurationSheet();
  EXPECT_TRUE(view.shown);
  EXPECT_EQ(view.reloads, 1);
  // The entry without a title still has its row; only its name is empty.
  ASSERT_EQ(sheet.numberOfRows(), 5);
  // Two digits are read as decimal: "12" is twelve, where base 36 would make it 38 and leave the
  // row without a title.
  EXPECT_EQ(sheet.nameForRow(2), "T12");
  EXPECT_EQ(sheet.nameForRow(3), "T10");  // a value written as one base-36 character
  EXPECT_EQ(sheet.nameForRow(4), "");     // no title with that index
  // The state comes from the entry's sign: 1 for "+", 0 for "-".
  EXPECT_EQ(sheet.stateForRow(0), 1);
  EXPECT_EQ(sheet.stateForRow(1), 0);

  const auto check = sheet.objectValue(Controller::kCheckboxColumn, 1);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->state, 0);
  const auto title = sheet.objectValue(Controller::kTitleColumn, 2);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->title, "T12");
  EXPECT_FALSE(sheet.objectValue("other", 0));
  // The five rows are 0 to 4, so row 5 is the first past the end and gives no value, as an unknown
  // column does.
  EXPECT_FALSE(sheet.objectValue(Controller::kTitleColumn, 5));
}

TEST(InterlinearSheet, MoveButtonsFollowTheSelection) {
  struct Case {
    int selected;
    bool up;
    bool down;
  };
  // With three rows, up needs a row above and down a row below, so only the middle row has both;
  // -1 means that nothing is selected.
  for (const Case c : {Case{-1, false, false}, Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    RecordingSheet view;
    Controller sheet(view);
    sheet.setOption("+0-1+2");
    view.selected = c.selected;
    sheet.updateTableSelection();
    EXPECT_EQ(view.upEnabled, c.up) << c.selected;
    EXPECT_EQ(view.downEnabled, c.down) << c.selected;
  }
}

TEST(InterlinearSheet, MovesAndSwitchesTheSelectedRow) {
  RecordingSheet view;
  Controller sheet(view);
  sheet.setOption("+0-1+2");
  // Set straight in the view without telling the controller, so moveUp has to read the selection
  // itself.
  view.selected = 0;
  sheet.moveUp();  // not offered at the top: nothing moves
  EXPECT_EQ(sheet.entries(), (Entries{"+0", "-1", "+2"}));
  sheet.moveDown();
  EXPECT_EQ(sheet.entries(), (Entries{"-1", "+0", "+2"}));
  // The selection moves along with the entry, so the next moveDown carries "+0" on to the last
  // row.
  EXPECT_EQ(view.selected, 1);
  // The move refreshes the buttons too: the test never calls updateTableSelection here.
  EXPECT_TRUE(view.upEnabled);
  sheet.moveDown();
  EXPECT_EQ(sheet.entries(), (Entries{"-1", "+2", "+0"}));
  EXPECT_FALSE(view.downEnabled);
  sheet.moveDown();
  EXPECT_EQ(sheet.entries(), (Entries{"-1", "+2", "+0"}));
  // Flips the sign of the selected entry, here row 2, and leaves its number and place alone.
  sheet.updateCellState();
  EXPECT_EQ(sheet.entries(), (Entries{"-1", "+2", "-0"}));
  view.selected = 0;
  sheet.updateCellState();
  EXPECT_EQ(sheet.entries(), (Entries{"+1", "+2", "-0"}));
}

TEST(InterlinearSheet, ConfirmSendsNamesOrderAndDefaults) {
  RecordingSheet view;
  Controller sheet(view);
  std::vector<Controller::Result> sent;
  sheet.setCompleted([&](const Controller::Result& result) { sent.push_back(result); });
  sheet.setOptionNames({"A", "B", "C"});
  // The order differs from the default, so the results show whether the two were kept apart.
  sheet.setOption("-2+1+0");
  sheet.setDefaultOption("+0+1-2");
  sheet.showInterlinearConfigurationSheet();

  sheet.okayInterlinear();
  ASSERT_EQ(sent.size(), 1u);
  // The names go out in the order they were set, not in row order: entry 2 comes first in the
  // sheet, yet "C" stays last.
  EXPECT_EQ(sent[0].names, "A|B|C");
  EXPECT_EQ(sent[0].order, "-2+1+0");
  EXPECT_EQ(sent[0].defaults, "+0+1-2");
  EXPECT_FALSE(view.shown);

  sheet.showInterlinearConfigurationSheet();
  // Puts the default in place of the current order, so the second result carries the same string
  // in both fields.
  sheet.moveDefault();
  sheet.okayInterlinear();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].order, sent[1].defaults);
}

TEST(InterlinearSheet, CancelSendsNothing) {
  RecordingSheet view;
  Controller sheet(view);
  int sent = 0;
  // The callback is installed, so a count of 0 means that cancelling did not call it, not that
  // there was nothing to call.
  sheet.setCompleted([&](const Controller::Result&) { ++sent; });
  sheet.setOption("+0");
  sheet.showInterlinearConfigurationSheet();
  sheet.cancelInterlinear();
  EXPECT_EQ(sent, 0);
  EXPECT_FALSE(view.shown);
}

}  // namespace
}  // namespace reswindow
