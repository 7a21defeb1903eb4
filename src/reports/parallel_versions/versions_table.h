// BibleVersionsTable: the versions table of the parallel versions reports'
// Properties sheet, which composes an ordered list of Bible versions (a
// version may come twice). One row per chosen version, then the add row:
//
//   column "Bibles"  a pop-up over the version menu: the placeholder, then
//                    one item per installed Bible (the window's list, fixed
//                    for its life); a row shows the title of its menu
//                    position, the add row the placeholder
//   column "Remove"  a button, enabled on version rows, disabled on the add
//                    row
//
// A menu position is 0 for the placeholder and n for the n-th Bible. Each
// report gives its own placeholder and log texts (VersionsTableTexts), so the
// compare report reuses the table as it is.
//
//   BibleVersionsTable table(bibles, texts);
//   sheet.window().setContent(table.layout("bibleVersionsTable", "Remove"));
//   table.attach(*sheet.window().control("bibleVersionsTable")->tableView());
//   table.fill(page().queryActionText("ActiveVersions"));   // sheet opens
//   page().executeAction("ActiveVersions:" + table.chosenIDs());  // OK
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"

namespace reports {

struct BibleVersion {
  std::string resourceID;
  std::string title;
};

struct VersionsTableTexts {
  // The placeholder item's title, already localized.
  std::string placeholder;
  // Logged (level 3, facility "Report") for a column of another identifier;
  // "%s" takes the identifier.
  std::string invalidColumnFormat;
  // The place named when a row index fails its check.
  std::string checkSource;
  // The header of the versions column, already localized.
  std::string columnTitle{};
};

class BibleVersionsTable final : public platform::ui::TableDataSource {
 public:
  static constexpr const char* kBiblesColumn = "Bibles";
  static constexpr const char* kRemoveColumn = "Remove";
  static constexpr const char* kRowCheck = "(unsigned)rowIndex < ([selectedBibleVersions count] + 1)";
  static constexpr const char* kNotAPopUp =
      "ERROR: Parallel Bible Versions Bible Table Column Cell is not a NSPopUpButtonCell";
  static constexpr const char* kFacility = "Report";

  BibleVersionsTable(std::vector<BibleVersion> bibles, VersionsTableTexts texts);

  // The table's layout: the pop-up column over the version menu and the
  // button column titled `removeTitle`.
  platform::ui::Layout layout(std::string identifier, std::string removeTitle) const;
  // Becomes the view's data source and takes its choices and clicks. The
  // view outlives the table's use of it, or is detached first (null).
  // `columns` are the view's; a "Bibles" column that is no pop-up shows its
  // cells as they are and logs why.
  void attach(platform::ui::TableView* view, const std::vector<platform::ui::TableColumn>& columns);

  const std::vector<BibleVersion>& bibles() const { return bibles_; }
  // The placeholder, then each Bible's title.
  std::vector<std::string> versionMenu() const;
  // One menu position per version row.
  const std::vector<unsigned>& selectedBibleVersions() const { return selected_; }

  // The sheet opens: the page's answer, IDs joined by ";" (anything else: no
  // versions). IDs that are no installed Bible are left out.
  void fill(const std::optional<std::string>& activeVersions);
  // What OK sends: the rows' IDs in order joined by ";"; placeholder rows
  // are left out.
  std::string chosenIDs() const;

  // --- The table's values and edits, by column identifier ---
  // "Bibles": the row's menu position, -1 for the add row; "Remove": 1, 0 for
  // the add row; another column: none (logged).
  std::optional<int> objectValue(const std::string& column, int row) const;
  // "Bibles": `value` is the chosen menu item: a version row takes it, the
  // add row appends a version row. "Remove": the row goes. A row past the
  // add row fails the row check (logged, nothing changes) and answers false.
  bool setObjectValue(const std::string& column, int row, int value);

  // --- TableDataSource ---
  int numberOfRows() override;
  // The shown cell: a pop-up cell's title from its value, a button cell
  // disabled below 1.
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

 private:
  void reload();

  std::vector<BibleVersion> bibles_;
  VersionsTableTexts texts_;
  std::vector<unsigned> selected_;
  platform::ui::TableView* view_ = nullptr;
  // Whether the "Bibles" column the view shows is a pop-up column.
  bool biblesArePopUps_ = true;
};

}  // namespace reports
