// VParallelBibleVersionsController: the report "ReportParallelVerses", a
// passage side by side in the Bible versions the user chooses. Its toolbar
// is the passage box's (passage, Go, Previous, Next, Properties, Help); its
// page (Reports/ParallelVerses.html) keeps the list of versions. Properties
// opens a sheet whose versions table (BibleVersionsTable) starts from the
// page's answer to "ActiveVersions"; OK hands the list back as
// "ActiveVersions:<IDs joined by ;>", also when nothing changed; Cancel tells
// the page nothing, and the next opening reads the page again.
//
//   auto window = std::make_shared<VParallelBibleVersionsController>(services, versions, report, parameters, 3);
//   window->loadPage();
//
// The Bible list is taken once at creation and kept for the window's life.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/html_window_controller.h"
#include "reports/parallel_versions/versions_table.h"
#include "reports/reference_box/reference_box.h"

namespace platform::ui {
class Sheet;
}

namespace reports {

// What the report asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct ParallelVersionsServices {
  // The installed Bibles by sort title, with their preferred titles.
  std::function<std::vector<BibleVersion>()> bibles;
  // The main string table's text for a key; empty, or an empty answer: the
  // key itself.
  std::function<std::string(std::string_view key)> localize;
  // The passage box's data types, pericope sets, help and toolbar images
  // (its toolkit, notifications, localize and Properties come from here).
  ReferenceBoxServices box;
};

// What the parallel versions windows differ in: their box, names and texts,
// and check boxes the sheet shows under the versions table.
struct ParallelVersionsFlavour {
  StudyReportKind kind = StudyReportKind::kParallelBibleVersions;
  std::string caption;
  std::string placeholderKey;
  // Logged for a column of another identifier; "%s" takes it.
  std::string invalidColumn;
  std::string checkSource;
  std::string sheetLabel;
  // Identifier and title key of each check box, top to bottom.
  std::vector<std::pair<std::string, std::string>> options{};
};

class VParallelBibleVersionsController : public VHTMLWindowController, public ReferenceBoxOwner {
 public:
  static constexpr const char* kReportName = "ReportParallelVerses";
  static constexpr const char* kCaption = "Parallel Bible Versions";
  static constexpr const char* kPlaceholderKey = "bibleversion a version...";
  static constexpr const char* kFacility = "ParallelBibleVersions";
  static constexpr const char* kActiveVersions = "ActiveVersions";
  // The sheet and its controls.
  static constexpr const char* kSheetId = "propertiesSheet";
  static constexpr const char* kTableId = "bibleVersionsTable";
  static constexpr const char* kOKId = "sheetOKButton";
  static constexpr const char* kCancelId = "sheetCancelButton";
  // How a sheet ends.
  static constexpr int kOK = -1000;
  static constexpr int kCancel = -1001;

  VParallelBibleVersionsController(ReportServices services, ParallelVersionsServices versions,
                                   std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                   int windowType);
  ~VParallelBibleVersionsController() override;

  static ParallelVersionsFlavour Flavour();

  // --- The sheet ---
  // Reads the page's versions into the table and shows the sheet on the
  // report window; nothing while it is shown.
  void openPropertiesSheet();
  // OK: the list to the page, then the sheet ends (-1000).
  void acceptSheet();
  // Cancel: OK enabled again, the sheet ends (-1001); the page hears nothing.
  void cancelSheet();
  bool isSheetShown() const;
  // The code the sheet last ended with; 0 before.
  int lastReturnCode() const { return lastReturnCode_; }
  BibleVersionsTable& versionsTable() { return *table_; }
  platform::ui::Window* propertiesSheet();

  // Only logs that it does nothing; no control sends it.
  void selectBibleVersion(const std::string& senderClass);
  void helpButtonAction();

  // --- The passage box ---
  ReportReferenceBox& referenceBox() override { return *box_; }
  std::string queryActionText(const std::string& action) override { return box_->queryActionText(action); }
  // The page moves on by Next, Previous and the go menu without a new
  // command: the field shows the passage it shows.
  void updateCommandBars() override {
    box_->updateCommandBars();
    box_->restoreActiveReference();
  }
  void windowWillClose() override;

  const platform::ScriptClass& scriptClass() const override;

 protected:
  VParallelBibleVersionsController(ReportServices services, ParallelVersionsServices versions,
                                   std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                   int windowType, ParallelVersionsFlavour flavour);
  // The sheet is about to show, its table filled from the page.
  virtual void sheetWillBegin() {}
  // OK, after the list went to the page and before the sheet ends.
  virtual void sheetAccepted() {}
  std::string text(std::string_view key) const;

 private:
  void buildSheet();
  void didEndSheet(int code);

  ParallelVersionsServices versions_;
  ParallelVersionsFlavour flavour_;
  std::unique_ptr<BibleVersionsTable> table_;
  std::unique_ptr<platform::ui::Sheet> sheet_;
  int lastReturnCode_ = 0;
  std::unique_ptr<ReportReferenceBox> box_;
};

}  // namespace reports
