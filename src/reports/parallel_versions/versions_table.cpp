/*
 * Keeps an ordered list of menu positions, one-based against the Bibles, and turns it into table
 * rows and a joined ID string. fill() replaces the list and setObjectValue() edits it; both then
 * reload the view, which asks back through numberOfRows() and objectValue() for what to show.
 * chosenIDs() reads the same list, so the view holds no state of its own that matters here. The
 * view's callbacks capture a raw pointer to this object, so attach(nullptr) has to come before
 * either of the two goes away.
 */
#include "reports/parallel_versions/versions_table.h"

#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "platform/script_value.h"

namespace reports {

namespace ui = platform::ui;

BibleVersionsTable::BibleVersionsTable(std::vector<BibleVersion> bibles, VersionsTableTexts texts)
    : bibles_(std::move(bibles)), texts_(std::move(texts)) {}

std::vector<std::string> BibleVersionsTable::versionMenu() const {
  std::vector<std::string> menu{texts_.placeholder};
  for (const BibleVersion& bible : bibles_) menu.push_back(bible.title);
  return menu;
}

ui::Layout BibleVersionsTable::layout(std::string identifier, std::string removeTitle) const {
  ui::TableColumn bibles{kBiblesColumn, texts_.columnTitle};
  bibles.popUp = true;
  bibles.menu = versionMenu();
  ui::TableColumn remove{kRemoveColumn, ""};
  remove.button = true;
  remove.buttonTitle = std::move(removeTitle);
  return ui::Layout::table(std::move(identifier), {std::move(bibles), std::move(remove)});
}

void BibleVersionsTable::attach(ui::TableView* view, const std::vector<ui::TableColumn>& columns) {
  // The old view lets go first, because its callbacks capture this object. Attaching the same view
  // again works too, as its callbacks are set anew below.
  if (view_ != nullptr) {
    view_->onPopUpChosen = nullptr;
    view_->onButtonClicked = nullptr;
    view_->setDataSource(nullptr);
  }
  view_ = view;
  biblesArePopUps_ = true;
  for (const ui::TableColumn& column : columns)
    if (column.identifier == kBiblesColumn) biblesArePopUps_ = column.popUp;
  if (view_ == nullptr) return;
  view_->onPopUpChosen = [this](const std::string& column, int row, int item) { setObjectValue(column, row, item); };
  view_->onButtonClicked = [this](const std::string& column, int row) { setObjectValue(column, row, 0); };
  view_->setDataSource(this);
}

void BibleVersionsTable::fill(const std::optional<std::string>& activeVersions) {
  selected_.clear();
  if (activeVersions) {
    const std::string& text = *activeVersions;
    std::size_t start = 0;
    // The bound includes text.size(), so a piece after a final separator is looked at too; the
    // last piece sets start to size + 1, which ends the loop. With Bibles A and B, "B;X;A" gives
    // positions 2 and 1.
    while (start <= text.size()) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      const std::string id = text.substr(start, end - start);
      for (std::size_t i = 0; i < bibles_.size(); ++i) {
        if (bibles_[i].resourceID == id) {
          selected_.push_back(static_cast<unsigned>(i + 1));
          break;
        }
      }
      start = end + 1;
    }
  }
  reload();
}

std::string BibleVersionsTable::chosenIDs() const {
  std::string joined;
  // A flag, not the loop position, decides on the separator, since skipped rows may come first:
  // positions 0, 2, 1 over Bibles A and B give "B;A".
  bool first = true;
  for (unsigned position : selected_) {
    // Position 0 wraps to the largest index and drops out with those past
    // the list.
    const unsigned index = position - 1;
    if (index >= bibles_.size()) continue;
    if (!first) joined += ';';
    joined += bibles_[index].resourceID;
    first = false;
  }
  return joined;
}

std::optional<int> BibleVersionsTable::objectValue(const std::string& column, int row) const {
  const bool addRow = row < 0 || static_cast<std::size_t>(row) >= selected_.size();
  if (column == kBiblesColumn) return addRow ? -1 : static_cast<int>(selected_[static_cast<std::size_t>(row)]);
  if (column == kRemoveColumn) return addRow ? 0 : 1;
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, texts_.invalidColumnFormat.c_str(), column.c_str());
  return std::nullopt;
}

bool BibleVersionsTable::setObjectValue(const std::string& column, int row, int value) {
  try {
    // The cast turns a negative row into a huge number, so one comparison covers both ends: with
    // two versions, rows 0 to 2 pass, 2 being the add row.
    script::CheckParameter(static_cast<unsigned>(row) < selected_.size() + 1, kRowCheck,
                           {"tableView:setObjectValue:forTableColumn:row:", texts_.checkSource.c_str(), 0});
  } catch (const platform::ScriptException&) {
    return false;
  }
  const auto at = static_cast<std::size_t>(row);
  if (column == kBiblesColumn) {
    const unsigned position = static_cast<unsigned>(value);
    // Item 0 counts as a choice too: picked on the add row, it appends a placeholder row, which
    // chosenIDs() skips.
    if (at < selected_.size())
      selected_[at] = position;
    else
      selected_.push_back(position);
  } else if (column == kRemoveColumn) {
    if (at < selected_.size()) selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    return false;
  }
  reload();
  return true;
}

int BibleVersionsTable::numberOfRows() { return static_cast<int>(selected_.size() + 1); }

ui::TableCell BibleVersionsTable::objectValue(const std::string& column, int row) {
  ui::TableCell cell;
  // as_const picks the const overload that yields the number; a plain call would resolve to this
  // function itself.
  const std::optional<int> value = std::as_const(*this).objectValue(column, row);
  if (column == kBiblesColumn) {
    const std::vector<std::string> menu = versionMenu();
    // The copied cell's title: the placeholder, as the menu's first item.
    cell.text = menu.front();
    if (!biblesArePopUps_) {
      VLogMessage(kLogError, "", kNotAPopUp);
      return cell;
    }
    if (value && *value >= 0 && *value < static_cast<int>(menu.size()))
      cell.text = menu[static_cast<std::size_t>(*value)];
  } else if (column == kRemoveColumn) {
    if (value && *value < 1) cell.enabled = false;
  }
  return cell;
}

void BibleVersionsTable::reload() {
  if (view_ != nullptr) view_->reloadData();
}

}  // namespace reports
