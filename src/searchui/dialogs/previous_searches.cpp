/*
 * Keeps a list of earlier searches, newest first, shows it in a sheet with a one-column table, and
 * converts it to and from property values for saving. The table holds no copy of the data: it asks
 * this controller for its rows, so changes to the list are followed by a reload. Clearing is
 * provisional while the sheet is up, with a backup list that Cancel restores and Select discards.
 * A choice is announced by a notification that carries no item, so the receiver asks for the
 * selected item itself.
 */
#include "searchui/dialogs/previous_searches.h"

#include <utility>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/layout.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace searchui {
namespace {

using platform::PropertyDictionary;
using platform::PropertyValue;
using platform::ui::Layout;

// Names the table both in the layout and in the lookup that follows it, so the two uses must stay
// the same.
constexpr const char* kTable = "previousSearchesTable";
constexpr const char* kColumn = "description";

// The item's fields with the keys they are saved under.
constexpr std::pair<const char*, std::optional<std::string> PreviousSearchItem::*> kFields[] = {
    {"description", &PreviousSearchItem::description},
    {"search", &PreviousSearchItem::search},
    {"filter", &PreviousSearchItem::filter},
    {"return", &PreviousSearchItem::returnType},
    {"range", &PreviousSearchItem::range},
};

}  // namespace

// Reads leniently: a value that is no dictionary gives an item with no field set, and a missing
// key or a non-string value leaves just that field unset.
PreviousSearchItem PreviousSearchItem::fromProperty(const PropertyValue& value) {
  PreviousSearchItem item;
  const auto* dictionary = value.get<PropertyDictionary>();
  if (dictionary == nullptr) return item;
  for (const auto& [key, field] : kFields) {
    const auto found = dictionary->find(key);
    if (found == dictionary->end()) continue;
    if (const auto* text = found->second.get<std::string>()) item.*field = *text;
  }
  return item;
}

// Unset fields are left out instead of being written as empty strings, so reading the result back
// keeps unset and empty apart.
PropertyValue PreviousSearchItem::toProperty() const {
  PropertyDictionary dictionary;
  for (const auto& [key, field] : kFields)
    if (this->*field) dictionary.emplace(key, *(this->*field));
  return dictionary;
}

// A saved value that is no array gives an empty list. Inside an array nothing is skipped: an
// unreadable element still becomes an item without fields, so three elements give three rows.
std::vector<PreviousSearchItem> PreviousSearchItemsFrom(const PropertyValue& saved) {
  std::vector<PreviousSearchItem> items;
  const auto* array = saved.get<platform::PropertyArray>();
  if (array == nullptr) return items;
  items.reserve(array->size());
  for (const PropertyValue& value : *array) items.push_back(PreviousSearchItem::fromProperty(value));
  return items;
}

PropertyValue PreviousSearchItemsProperty(const std::vector<PreviousSearchItem>& items) {
  platform::PropertyArray array;
  array.reserve(items.size());
  for (const PreviousSearchItem& item : items) array.push_back(item.toProperty());
  return array;
}

VPreviousSearchesController::VPreviousSearchesController(PreviousSearchesServices services,
                                                         std::vector<PreviousSearchItem> items)
    : services_(services), itemList_(std::move(items)) {
  panel_ = std::make_unique<platform::ui::Sheet>(
      services_.toolkit, platform::ui::WindowOptions{"previousSearchesPanel", "Previous Searches", {0, 0, 460, 320}});
  Layout buttons = Layout::box(
      "previousSearchesButtons", false,
      {Layout::button("previousSearchHelpButton", "Help"), Layout::button("clearPreviousSearchesButton", "Clear"),
       Layout::label("previousSearchesSpacer", ""), Layout::button("cancelPreviousSearchesButton", "Cancel"),
       Layout::button("previousSearchesButton", "Select")});
  // Index 2 is the spacer label. Letting it expand pushes Cancel and Select to the far end, so a
  // button added before it must change this index.
  buttons.children[2].expands = true;
  buttons.padding = 0;
  Layout content = Layout::box("previousSearchesContent", true,
                               {Layout::table(kTable, {{kColumn, "Previous Searches"}}), std::move(buttons)});
  content.padding = 12;
  platform::ui::Window& window = panel_->window();
  window.setContent(content);
  // Controls can be looked up by name once the content is set, so this and the handlers below come
  // after setContent.
  table_ = window.control(kTable)->tableView();
  table_->setDataSource(this);
  table_->onDoubleAction = [this](int) { tableDoubleClickAction(); };
  window.control("previousSearchesButton")->onClick = [this] { setPreviousSearch(); };
  window.control("cancelPreviousSearchesButton")->onClick = [this] { cancelPreviousSearches(); };
  window.control("clearPreviousSearchesButton")->onClick = [this] { clearPreviousSearches(); };
  window.control("previousSearchHelpButton")->onClick = [this] { previousSearchHelp(); };
  window.onCancel = [this] { cancelPreviousSearches(); };
  // Closing the window counts as Cancel, which restores a cleared list and ends the sheet. The
  // false answer refuses the window's own close, as the sheet has already been ended.
  window.shouldClose = [this] {
    cancelPreviousSearches();
    return false;
  };
}

// The handlers and the data source point at this object, so they are detached before its members
// go away.
VPreviousSearchesController::~VPreviousSearchesController() {
  platform::ui::Window& window = panel_->window();
  window.shouldClose = nullptr;
  window.onCancel = nullptr;
  table_->onDoubleAction = nullptr;
  table_->setDataSource(nullptr);
  if (panel_->isShown()) {
    // Dropped before the sheet ends, so that ending it here does not call back into the owner
    // during destruction.
    panel_->onEnded = nullptr;
    panel_->end(platform::ui::kModalAborted);
  }
}

// Returns a copy, or nothing when no row is selected or the row lies past the end of the list. The
// bounds check matters because the list can shrink while the table still reports an older
// selection.
std::optional<PreviousSearchItem> VPreviousSearchesController::selectedItem() const {
  const int row = table_->selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= itemList_.size()) return std::nullopt;
  return itemList_[static_cast<std::size_t>(row)];
}

// The target is stored in the item's filter field. Return type and range stay unset, so
// toProperty() writes no keys for them.
void VPreviousSearchesController::addSearchItem(const std::string& description, const std::string& search,
                                                const std::string& target) {
  VESTAMAR_ASSERT_AS(!description.empty(), "description != nil && [description length] > 0");
  VESTAMAR_ASSERT_AS(!search.empty(), "search != nil && [search length] > 0");
  VESTAMAR_ASSERT_AS(!target.empty(), "target != nil && [target length] > 0");
  insert({description, search, target, std::nullopt, std::nullopt});
}

void VPreviousSearchesController::addSearchItem(const std::string& description, const std::string& search,
                                                const std::string& target, const std::string& returnType,
                                                const std::string& range) {
  VESTAMAR_ASSERT_AS(!description.empty(), "description != nil && [description length] > 0");
  VESTAMAR_ASSERT_AS(!search.empty(), "search != nil && [search length] > 0");
  VESTAMAR_ASSERT_AS(!target.empty(), "target != nil && [target length] > 0");
  VESTAMAR_ASSERT_AS(!returnType.empty(), "returnType != nil && [returnType length] > 0");
  VESTAMAR_ASSERT_AS(!range.empty(), "range != nil && [range length] > 0");
  insert({description, search, target, returnType, range});
}

void VPreviousSearchesController::insert(PreviousSearchItem item) {
  // Equal searches are not merged: each search is a line of its own.
  itemList_.insert(itemList_.begin(), std::move(item));
  // The new item went in at the front, so cutting the tail drops the oldest one: a full list grows
  // by one and loses its last entry.
  if (itemList_.size() > kMaximumItems) itemList_.resize(kMaximumItems);
  reload();
}

// Reloads first, then removes any selection, so that an earlier choice is not taken for a new one.
void VPreviousSearchesController::update() {
  reload();
  if (table_->selectedRow() >= 0) table_->selectRow(-1);
}

void VPreviousSearchesController::reload() { table_->reloadData(); }

// Does not require a selected row, so the notification can go out while selectedItem() is empty,
// as it is after a clear.
void VPreviousSearchesController::setPreviousSearch() {
  // A clear made during this showing becomes final.
  if (!tempList_.empty()) {
    itemList_.clear();
    tempList_.clear();
    reload();
  }
  choose();
}

void VPreviousSearchesController::tableDoubleClickAction() {
  // A double-click that hits no row leaves the sheet open.
  if (table_->selectedRow() < 0) return;
  tempList_.clear();
  choose();
}

void VPreviousSearchesController::choose() {
  // The dialog's handler reads selectedItem() while the sheet ends.
  if (panel_->isShown()) panel_->end(platform::ui::kModalStopped);
  services_.notifications.post({.name = kPreviousSearchSelectedNotification});
}

void VPreviousSearchesController::cancelPreviousSearches() {
  if (!tempList_.empty()) {
    itemList_ = std::move(tempList_);
    // A moved-from vector has no guaranteed content, and an empty tempList_ is what marks that no
    // clear is pending, so it is emptied explicitly.
    tempList_.clear();
    reload();
  }
  if (panel_->isShown()) panel_->end(platform::ui::kModalAborted);
}

// With three entries, the first clear leaves three in tempList_ and none in itemList_. A second
// clear finds the backup filled and keeps it, where copying again would replace it with the empty
// list. Cancel then brings the three back, and Select drops them.
void VPreviousSearchesController::clearPreviousSearches() {
  // The backup is the list before the first clear of this showing.
  if (tempList_.empty()) tempList_ = itemList_;
  itemList_.clear();
  reload();
}

void VPreviousSearchesController::previousSearchHelp() {
  if (services_.help != nullptr) {
    services_.help->openHelpAnchor("SearchMenuItem");
  } else if (LogLevelEnabled(kLogWarning)) {
    VLogMessage(kLogWarning, "SearchDialog", "No help is installed; cannot open the help anchor SearchMenuItem");
  }
}

int VPreviousSearchesController::numberOfRows() { return static_cast<int>(itemList_.size()); }

// An unknown column, a row outside the list or an item without a description shows "N/A". A
// description that is set but empty shows as empty text.
platform::ui::TableCell VPreviousSearchesController::objectValue(const std::string& column, int row) {
  platform::ui::TableCell cell;
  cell.text = "N/A";
  if (column != kColumn || row < 0 || static_cast<std::size_t>(row) >= itemList_.size()) return cell;
  if (const auto& description = itemList_[static_cast<std::size_t>(row)].description) cell.text = *description;
  return cell;
}

}  // namespace searchui
