// VPassageInAllVersionsController: the report "ReportInAllVersions", one
// passage in every installed Bible the user has not unticked, as Bible text
// only or with headings and notes. Around the page (Reports/InAllVersions.html)
// the window adds the passage box, a Bible Text Only switch and a
// Properties sheet that ticks the installed Bibles.
//
// The window keeps its choices in the page preferences
// "VZKT/UserInterface/Reports", key "InAllVersions": "BibleTextOnly" ("yes",
// the default, or anything else) is read when the window is made, never
// written here; "UncheckedVersions" (IDs joined by ";") is read then, and
// rewritten from the installed Bibles when OK changed a box. The page hears
// "BibleTextOnly" on each toggle and "SetUncheckedBibleVersions:<IDs>" on a
// changed OK.
//
//   auto window = std::make_shared<VPassageInAllVersionsController>(services, versions, report, parameters, 2);
//
// The constructor starts the page loading before it reads the preferences.
// The Bible list is taken once at creation. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/table_view.h"
#include "reports/html_window_controller.h"
#include "reports/parallel_versions/parallel_versions_controller.h"
#include "reports/reference_box/reference_box.h"

namespace bridge {
class UserPreferences;
}
namespace platform::ui {
class Sheet;
}

namespace reports {

class VPassageInAllVersionsController final : public VHTMLWindowController,
                                              public ReferenceBoxOwner,
                                              private platform::ui::TableDataSource {
 public:
  static constexpr const char* kReportName = "ReportInAllVersions";
  static constexpr const char* kCaption = "Passage In All Versions";
  static constexpr const char* kPreferencesPath = "VZKT/UserInterface/Reports";
  static constexpr const char* kPreferencesKey = "InAllVersions";
  static constexpr const char* kBibleTextOnlyValue = "BibleTextOnly";
  static constexpr const char* kUncheckedValue = "UncheckedVersions";
  static constexpr const char* kBibleTextOnlyItem = "Vestamar Passage In All Versions Bible Text Only Toolbar Item";
  static constexpr const char* kImageOn = "ToolbarBibleTextOnly_On";
  static constexpr const char* kImageOff = "ToolbarBibleTextOnly_Off";
  static constexpr const char* kSelectedColumn = "Selected";
  static constexpr const char* kBibleColumn = "Bible";
  static constexpr const char* kRowCheck = "(unsigned)rowIndex < [availableBibles count]";
  static constexpr const char* kCheckSource = "Sources/VPassageInAllVersionsController";
  static constexpr const char* kFacility = "Report";
  // The sheet and its controls.
  static constexpr const char* kSheetId = "propertiesSheet";
  static constexpr const char* kTableId = "bibleVersionsTable";
  static constexpr const char* kCheckAllId = "checkAllButton";
  static constexpr const char* kClearAllId = "clearAllButton";
  static constexpr const char* kOKId = "sheetOKButton";
  static constexpr const char* kCancelId = "sheetCancelButton";
  static constexpr int kOK = -1000;
  static constexpr int kCancel = -1001;

  VPassageInAllVersionsController(ReportServices services, ParallelVersionsServices versions,
                                  std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                  int windowType);
  ~VPassageInAllVersionsController() override;

  // --- The switch ---
  bool showBibleTextOnly() const { return showBibleTextOnly_; }
  // Flips the switch and its item's image and tells the page; nothing at
  // all without the item.
  void toggleBibleTextOnly();
  // The item's menu form: its title marked "✓ " while the switch is on.
  platform::ui::MenuItem bibleTextOnlyMenuItem();

  // --- The sheet ---
  void openPropertiesSheet();
  void checkAll();
  void clearAll();
  // OK: stores and tells the page only when a box changed.
  void acceptSheet();
  // Cancel: the boxes as they were when the sheet opened.
  void cancelSheet();
  bool isSheetShown() const;
  int lastReturnCode() const { return lastReturnCode_; }
  platform::ui::Window* propertiesSheet();

  const std::vector<BibleVersion>& availableBibles() const { return bibles_; }
  // One entry per Bible: 1 ticked, 0 not.
  const std::vector<int>& availableBibleState() const { return state_; }

  // --- The Bibles table, by column identifier ---
  // "Selected": the row's state; "Bible": its title; another column: none
  // (logged). A row past the Bibles: none.
  std::optional<std::string> objectValue(const std::string& column, int row) const;
  // "Selected" takes `ticked`; other columns are ignored. A row past the
  // Bibles fails the row check (logged) and answers false.
  bool setObjectValue(const std::string& column, int row, bool ticked);

  void helpButtonAction();

  // --- The passage box ---
  ReportReferenceBox& referenceBox() override { return *box_; }
  std::string queryActionText(const std::string& action) override { return box_->queryActionText(action); }
  void updateCommandBars() override {
    box_->updateCommandBars();
    box_->restoreActiveReference();
  }
  void windowWillClose() override;

  const platform::ScriptClass& scriptClass() const override;

 private:
  std::string text(std::string_view key) const;
  std::shared_ptr<bridge::UserPreferences> preferences();
  void buildSheet();
  void reloadTable();
  void storeSettingsInUserDefaults();
  platform::ui::ToolbarItem bibleTextOnlyItem();

  // --- TableDataSource ---
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  ParallelVersionsServices versions_;
  bool showBibleTextOnly_ = true;
  std::vector<BibleVersion> bibles_;
  std::vector<int> state_;
  std::optional<std::vector<int>> backup_;
  std::unique_ptr<platform::ui::Sheet> sheet_;
  platform::ui::TableView* table_ = nullptr;
  int lastReturnCode_ = 0;
  std::unique_ptr<ReportReferenceBox> box_;
};

}  // namespace reports
