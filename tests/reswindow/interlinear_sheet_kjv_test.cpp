// The interlinear sheet from a resource window: opened with the lines of
// the resource's metadata, its OK stored as the window's interlinear
// preference, and the next opening starting from the stored order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "reswindow/interlinear_configuration.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"

namespace {

using reswindow::VInterlinearConfigurationController;
using reswindow_testing::ControllerFixture;

class RecordingSheet final : public reswindow::InterlinearSheetView {
 public:
  // The counter belongs to the test, because the factory gives the view itself away.
  explicit RecordingSheet(int& shown) : shown_(shown) {}
  void beginSheet() override { ++shown_; }
  void endSheet() override {}
  void reloadTable() override {}
  void setMoveButtonsEnabled(bool, bool) override {}
  int selectedRow() const override { return selected; }
  void selectRow(int row) override { selected = row; }
  int selected = -1;

 private:
  int& shown_;
};

TEST(InterlinearSheetKjv, OkStoresTheOrderForTheNextOpening) {
  ControllerFixture fixture;
  fixture.metadata =
      "<qel-resource><gpj><Interlinear><e key='Line1'>a,b,Lemma,1</e><e key='Line2'>a,b,Morph,0</e>"
      "</Interlinear></gpj></qel-resource>";
  int shown = 0;
  RecordingSheet* sheetView = nullptr;
  fixture.makeInterlinearSheet = [&](reswindow::VResourceController&) {
    auto view = std::make_unique<RecordingSheet>(shown);
    // Taken before the return hands over ownership, so the test can still set the selection that
    // the sheet controller reads.
    sheetView = view.get();
    return view;
  };
  {
    // The block lets go of the first window before the second opening, so the order found there
    // has to come from the stored preference.
    auto window = fixture.OpenKjv();
    ASSERT_TRUE(window->isOpen());
    window->performInterlinearConfig();
    ASSERT_EQ(shown, 1);
    VInterlinearConfigurationController* sheet = window->interlinearSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->entries(), (std::vector<std::string>{"+0", "-1"}));
    EXPECT_EQ(sheet->nameForRow(1), "Morph");
    // Row 1 is "-1" (Morph, hidden). Moving it up gives {"-1", "+0"} and the selection follows to
    // row 0, where the toggle turns "-1" into "+1".
    sheetView->selected = 1;
    sheet->moveUp();
    sheet->updateCellState();
    sheet->okayInterlinear();
    const std::string* stored = window->preferences()->file().objectForKey(reswindow::prefs::kInterlinear);
    ASSERT_NE(stored, nullptr);
    // The names keep the metadata's order and only the entries are rearranged, because each index
    // refers to a place in that list: "+1" is Morph.
    EXPECT_EQ(*stored, "Lemma|Morph||+1+0");
    window->window()->performClose();
  }
  auto again = fixture.OpenKjv();
  again->performInterlinearConfig();
  ASSERT_NE(again->interlinearSheet(), nullptr);
  EXPECT_EQ(again->interlinearSheet()->entries(), (std::vector<std::string>{"+1", "+0"}));
  // The defaults are still read from the metadata, so the stored order does not replace what
  // Default would restore.
  EXPECT_EQ(again->interlinearSheet()->defaultEntries(), (std::vector<std::string>{"+0", "-1"}));
  // Cancel leaves the stored value.
  again->interlinearSheet()->cancelInterlinear();
  EXPECT_EQ(*again->preferences()->file().objectForKey(reswindow::prefs::kInterlinear), "Lemma|Morph||+1+0");
}

}  // namespace
