// A search dialog's previous searches (`VPreviousSearchesController`): the
// items, newest first, at most kMaximumItems, and the sheet in which the user
// picks one again or clears the list. Each dialog owns one, gives it the
// items it saved, adds one for every search it starts and saves allItems()
// whenever it saves its state. Main thread only.
//
//   VPreviousSearchesController previous({toolkit, notifications, &help}, PreviousSearchItemsFrom(saved));
//   previous.addSearchItem("love in KJV", "love", "RES:KJV");
//   previous.update();
//   previous.panel().onEnded = [&](int code) { if (code == kModalStopped) fill(previous.selectedItem()); };
//   previous.panel().begin(dialogWindow);
//
// A clear is provisional while the sheet is shown: Cancel brings back the
// list as it was before the first clear, choosing makes it final. Choosing
// (Select, or a double click on a row) ends the sheet with kModalStopped and
// posts kPreviousSearchSelectedNotification; Cancel ends it with
// kModalAborted.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/property_list.h"
#include "platform/ui/table_view.h"

namespace platform {
class NotificationCenter;
}
namespace platform::ui {
class Sheet;
class Toolkit;
}  // namespace platform::ui
namespace shell {
class Help;
}

namespace searchui {

// Posted without object when the user chose a previous search.
inline constexpr const char* kPreviousSearchSelectedNotification = "VPreviousSearchSelectedNotification";

// One previous search; each field may be missing. Saved as a dictionary of
// strings under "description", "search", "filter", "return" and "range".
struct PreviousSearchItem {
  std::optional<std::string> description{};  // the line the list shows
  std::optional<std::string> search{};       // the search text
  std::optional<std::string> filter{};       // the dialog's target string
  std::optional<std::string> returnType{};   // "section" or "verse"
  std::optional<std::string> range{};        // the Bible range string

  bool operator==(const PreviousSearchItem&) const = default;

  // Values that are not strings count as missing.
  static PreviousSearchItem fromProperty(const platform::PropertyValue& value);
  platform::PropertyValue toProperty() const;
};

// The items of a saved array (anything else gives none), and back.
std::vector<PreviousSearchItem> PreviousSearchItemsFrom(const platform::PropertyValue& saved);
platform::PropertyValue PreviousSearchItemsProperty(const std::vector<PreviousSearchItem>& items);

struct PreviousSearchesServices {
  platform::ui::Toolkit& toolkit;
  platform::NotificationCenter& notifications;
  shell::Help* help = nullptr;  // null: Help logs that no help is installed
};

class VPreviousSearchesController final : private platform::ui::TableDataSource {
 public:
  static constexpr std::size_t kMaximumItems = 50;

  VPreviousSearchesController(PreviousSearchesServices services, std::vector<PreviousSearchItem> items);
  ~VPreviousSearchesController() override;
  VPreviousSearchesController(const VPreviousSearchesController&) = delete;
  VPreviousSearchesController& operator=(const VPreviousSearchesController&) = delete;

  platform::ui::Sheet& panel() { return *panel_; }
  const std::vector<PreviousSearchItem>& allItems() const { return itemList_; }
  // The selected row's item; nothing when no row is selected.
  std::optional<PreviousSearchItem> selectedItem() const;

  // Every text must be non-empty: an empty one is a parameter failure and
  // adds nothing.
  void addSearchItem(const std::string& description, const std::string& search, const std::string& target);
  void addSearchItem(const std::string& description, const std::string& search, const std::string& target,
                     const std::string& returnType, const std::string& range);
  // Reloads the list and clears its selection; before each showing.
  void update();

  // The panel's actions.
  void setPreviousSearch();
  void cancelPreviousSearches();
  void clearPreviousSearches();
  void tableDoubleClickAction();
  void previousSearchHelp();

 private:
  int numberOfRows() override;
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

  void insert(PreviousSearchItem item);
  void reload();
  void choose();

  PreviousSearchesServices services_;
  std::vector<PreviousSearchItem> itemList_;
  // The list before the first clear of this showing; empty otherwise.
  std::vector<PreviousSearchItem> tempList_;
  std::unique_ptr<platform::ui::Sheet> panel_;
  platform::ui::TableView* table_ = nullptr;
};

}  // namespace searchui
