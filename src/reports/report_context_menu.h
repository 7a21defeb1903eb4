// The report windows' context menu for references (`contextMenu` of
// VHTMLWindowController): pages show references as links and, on a right
// click over them, run "menu" with the references in "ref", "ref2", ...
// The menu offers Copy, Display Information and one submenu per reference:
// WordLink, its options, a search of every resource, the search dialog and
// WordLink's verbs for the reference's data type.
//
// Entries carry their data (`VContextMenuItem`'s refData) and send their
// actions through the window's chain, where this object answers them.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "frontend/data_types.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"

namespace reports {

class SearchResultsWindow;

// What the menu asks of its neighbours; the program fills it, tests hand
// in fakes. Empty functions answer nothing and do nothing.
struct ReportContextMenuServices {
  std::function<bridge::DataTypeManager*()> dataTypes;
  // WordLink's data type of a reference; none when it knows none.
  std::function<std::optional<bridge::WordLinkDataType>(const std::string& reference)> wordLinkType;
  // Rich text as plain text.
  std::function<std::string(const std::string& rich)> plainText;
  // The command executor.
  std::function<void(const shell::VVestamarParameters& command)> executeCommand;
  std::function<void(const std::string& command)> executeCommandString;
  // The preferences at a toolbar item's pane, with a data type chosen by
  // title.
  std::function<void(const std::string& pane, const std::string& dataTypeTitle)> openPreferences;
  std::function<void(const std::string& term)> openSearchWithSearchTerm;
  // The results window a new search goes to: the search target reloaded,
  // else a new standard results window; null when there is none.
  std::function<SearchResultsWindow*()> resultsWindowForSearch;
  // Every installed resource, in the catalogue's order.
  std::function<std::vector<std::string>()> installedResourceIDs;
  // Copies the page's selection; empty: Copy shows disabled.
  std::function<void()> copy;
};

// The query "Speed Search All Resources" runs: the reference as a term
// ("type" reference, or for a text reference its text after the first point
// with the language the data type names), over the resources in order.
// `usableDataType` is the data type manager's usable name of the reference's
// data type. Text that XML cannot hold becomes U+FFFD.
XmlDom::XmlDocument SearchAllQuery(const std::string& reference, const std::string& usableDataType,
                                   const std::vector<std::string>& resourceIDs);

class ReportContextMenu final : public platform::ui::MenuTarget {
 public:
  static constexpr const char* kMenuId = "reportContextMenu";
  static constexpr const char* kFacility = "Reports";
  static constexpr const char* kWordLinkPane = "Vestamar Preference WordLink Toolbar Item";
  // The actions, as the entries send them.
  static constexpr const char* kCopy = "copy:";
  static constexpr const char* kDisplayInformation = "displayInformation:";
  static constexpr const char* kWordLink = "performReferenceWordlink:";
  static constexpr const char* kSettings = "performContextSelectedReferenceSettings:";
  static constexpr const char* kSearchAll = "performContextSelectedRefSearchAll:";
  static constexpr const char* kSearch = "performContextSelectedRefSearch:";
  static constexpr const char* kVerb = "performContextReferenceVerb:";

  explicit ReportContextMenu(ReportContextMenuServices services) : services_(std::move(services)) {}

  // The menu anew for a "menu" command; null before the first.
  const std::shared_ptr<platform::ui::Menu>& reloadContextMenu(const shell::VVestamarParameters& parameters);
  const std::shared_ptr<platform::ui::Menu>& contextMenu() const { return menu_; }
  // Appends the reference's item and its submenu.
  void addContextSubmenuForReference(const std::string& reference);

  void performReferenceWordlink(const std::string& reference);
  void performContextSelectedReferenceSettings(const std::string& dataTypeTitle);
  void performContextSelectedRefSearchAll(const std::string& reference);
  void performContextSelectedRefSearch(const std::string& text);
  void performContextReferenceVerb(const std::string& command);

  // --- platform::ui::MenuTarget ---
  bool respondsToAction(std::string_view action) const override;
  void performAction(std::string_view action, platform::ui::MenuEntry& sender) override;

 private:
  std::string usableDataType(const std::string& reference);
  std::string render(const std::string& reference, const std::string& style);
  std::string plain(const std::string& rich);

  ReportContextMenuServices services_;
  std::shared_ptr<platform::ui::Menu> menu_;
};

}  // namespace reports
