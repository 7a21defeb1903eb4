// The preferences window (`VPreferenceController`): one window whose toolbar
// switches between five panes (General, Appearance, Resource Paths, WordLink
// and Alerts), each control reading its user default when the window is
// built or shown and writing it when the user acts. Changes other windows
// follow are posted: "VPreferredBibleSelectedNotification",
// "VZoomSettingsChanged" and "VDefaultFontChanged". The window follows the
// catalogue, the tips and the workspaces through their notifications.
// Made on first use and kept; main thread only.
//
//   VPreferenceController preferences(services);
//   preferences.showWindowAndMoveToPane(kWordLinkPane);
//   preferences.setWordlinkPopupToDataType("Strong's Greek");
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bridge.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/table_view.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class Control;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class Help;
class VResourceManager;
class VWorkspaceController;

inline constexpr const char* kGeneralPane = "Vestamar Preference General Toolbar Item";
inline constexpr const char* kAppearancePane = "Vestamar Preference Appearance Toolbar Item";
inline constexpr const char* kResourcePathsPane = "Vestamar Preference Resource Paths Toolbar Item";
inline constexpr const char* kWordLinkPane = "Vestamar Preference WordLink Toolbar Item";
inline constexpr const char* kAlertsPane = "Vestamar Preference Alerts Toolbar Item";
inline constexpr const char* kPreferenceToolbar = "Vestamar Preference Toolbar";
inline constexpr const char* kSelectedPreferencePaneKey = "SelectedPreferencePane";

inline constexpr const char* kPreferredBibleSelectedNotification = "VPreferredBibleSelectedNotification";
inline constexpr const char* kZoomSettingsChangedNotification = "VZoomSettingsChanged";
inline constexpr const char* kDefaultFontChangedNotification = "VDefaultFontChanged";

// The start-up choices as "StartupAction" stores them, in the radio rows'
// order; the last one opens the default workspace.
inline constexpr const char* kStartupActions[] = {"Open Home Page", "Open My Library", "Do Nothing", "Load Workspace:"};
// The workspace pop-up is enabled exactly when the start-up action loads
// the default workspace.
bool startupActionEnablesWorkspace(std::string_view startupAction);

// The zoom steps the windows take, as the zoom pop-up offers them.
std::vector<std::string> zoomChoices();

// The catalogue as the window lists and edits it.
class PreferenceCatalogue {
 public:
  virtual ~PreferenceCatalogue() = default;
  // Parallel lists, sorted as the catalogue sorts them.
  virtual std::vector<std::string> bibleResourceIDs() = 0;
  virtual std::vector<std::string> bibleResourceTitles() = 0;
  virtual std::vector<std::string> commentaryResourceIDs() = 0;
  virtual std::vector<std::string> commentaryResourceTitles() = 0;
  // The resource folders in the user's order, and their edits (saved by
  // the catalogue at once).
  virtual std::vector<std::string> resourcePaths() = 0;
  virtual void addResourcePath(const std::string& path) = 0;
  virtual void removeResourcePathAtIndex(std::size_t index) = 0;
  virtual void moveResourcePathUpAtIndex(std::size_t index) = 0;
  virtual void moveResourcePathDownAtIndex(std::size_t index) = 0;
};

// The catalogue of the program.
class ResourceManagerPreferences final : public PreferenceCatalogue {
 public:
  explicit ResourceManagerPreferences(VResourceManager& manager) : manager_(manager) {}
  std::vector<std::string> bibleResourceIDs() override;
  std::vector<std::string> bibleResourceTitles() override;
  std::vector<std::string> commentaryResourceIDs() override;
  std::vector<std::string> commentaryResourceTitles() override;
  std::vector<std::string> resourcePaths() override;
  void addResourcePath(const std::string& path) override;
  void removeResourcePathAtIndex(std::size_t index) override;
  void moveResourcePathUpAtIndex(std::size_t index) override;
  void moveResourcePathDownAtIndex(std::size_t index) override;

 private:
  VResourceManager& manager_;
};

// What the WordLink pane's buttons and check boxes do to a data type's
// verbs; the index is a row of the promoted table (moves, removal) or of
// the default table (promotion, enabling), unused for the whole list.
enum class VerbEdit { kMoveUp, kMoveDown, kRemovePromoted, kPromote, kEnable, kDisable, kEnableAll, kDisableAll };

// WordLink's data types as the window lists and edits them.
class PreferenceWordLink {
 public:
  virtual ~PreferenceWordLink() = default;
  virtual std::vector<bridge::WordLinkDataType> sortedDataTypes() = 0;
  virtual std::optional<std::string> defaultBibleResourceID() = 0;
  virtual void setDefaultBibleResourceID(const std::string& resourceID) = 0;
  // Stored by the data type itself; an unknown type or index does nothing.
  virtual void editVerbs(const std::string& dataType, VerbEdit edit, std::size_t index) = 0;
};

// The saved workspaces as the start-up pop-up lists them.
class PreferenceWorkspaces {
 public:
  virtual ~PreferenceWorkspaces() = default;
  virtual std::vector<std::string> availableWorkspaces() = 0;
  // The workspace at that index of the list becomes the default.
  virtual void setDefaultWorkspace(int index) = 0;
};

class WorkspaceControllerPreferences final : public PreferenceWorkspaces {
 public:
  explicit WorkspaceControllerPreferences(VWorkspaceController& workspaces) : workspaces_(workspaces) {}
  std::vector<std::string> availableWorkspaces() override;
  void setDefaultWorkspace(int index) override;

 private:
  VWorkspaceController& workspaces_;
};

struct PreferenceServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  PreferenceCatalogue& catalogue;
  PreferenceWordLink& wordLink;
  PreferenceWorkspaces* workspaces = nullptr;  // none: no workspaces
  // The citation formats, asked when the styles are listed; null: none.
  std::function<bridge::CitationFormats*()> citationFormats;
  Help* help = nullptr;
  // The toolbar's pictures ("PreferencesToolbarGeneral.png" …).
  std::filesystem::path images;
};

class VPreferenceController {
 public:
  static constexpr const char* kWindowId = "preferencesWindow";
  static constexpr const char* kFacility = "Preference";
  static constexpr const char* kHelpAnchor = "Preferences";

  // Builds the window (hidden) at the pane last shown.
  explicit VPreferenceController(PreferenceServices services);
  ~VPreferenceController();
  VPreferenceController(const VPreferenceController&) = delete;
  VPreferenceController& operator=(const VPreferenceController&) = delete;

  // Registers the pane shown first ("SelectedPreferencePane").
  static void registerDefaults(platform::UserDefaults& defaults);

  // Centres the window on its first showing, reads the defaults again and
  // brings it to the front.
  void showWindow();
  // Shows the window at the pane of that toolbar item.
  void showWindowAndMoveToPane(std::string_view identifier);
  // Sets the window's title, pane and size for the item; an unknown one is
  // logged and changes nothing but the stored pane.
  void switchPreferenceView(std::string_view identifier);
  // Selects the WordLink data type of that title, when listed, as the user
  // would.
  void setWordlinkPopupToDataType(std::string_view title);

  platform::ui::Window* window() const { return window_.get(); }
  // The pane shown; "" before any.
  const std::string& currentPane() const { return currentPane_; }

  // The lists, rebuilt from their sources.
  void buildPreferredBibleMenuAndSelectDefault();
  void buildPreferredCommentaryMenuAndSelectDefault();
  void buildCitationStylesMenuAndSelectDefault();
  void buildWordLinkDataSource();
  void workspaceUpdated();
  void updateRestoreDisabledTipsButtonState();
  // Controls that follow user defaults read them again.
  void readDefaults();

 private:
  class PathsSource;
  class PromotedSource;
  class DefaultVerbsSource;

  // Sets the default and writes the defaults' file.
  void store(const std::string& key, platform::PropertyValue value);
  void save();
  void makeWindow();
  void makeToolbar();
  platform::ui::Control& control(std::string_view identifier) const;
  platform::ui::TableView& table(std::string_view identifier) const;
  void connect();
  void connectChecks();

  // General.
  void selectPreferredBible();
  void selectPreferredCommentary();
  void selectCitationStyle();
  void chooseStartupWorkspace();
  void startupActionChosen();
  void updateWorkspacePopUpEnabled();
  // Appearance.
  void fillFontPopUp();
  void defaultFontChosen();
  void zoomChosen();
  void tocFontSizeChanged();
  void restoreDisabledTips();
  // Resource Paths.
  void reloadPaths();
  void updatePathButtons();
  void movePath(bool up);
  void removePath();
  void choosePath();
  void enableAddResourcePathButton();
  void addResourcePath();
  void refreshResources();
  // WordLink.
  std::optional<bridge::WordLinkDataType> selectedDataType() const;
  void wordLinkDataTypeSelected();
  void reloadVerbTables();
  void updateVerbButtons();
  void editVerbs(VerbEdit edit, int row, int promotedAfter, int defaultAfter);

  PreferenceServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<PathsSource> pathsSource_;
  std::unique_ptr<PromotedSource> promotedSource_;
  std::unique_ptr<DefaultVerbsSource> defaultSource_;
  std::string currentPane_;
  bool shownBefore_ = false;
  std::vector<std::string> bibleIDs_;
  std::vector<std::string> commentaryIDs_;
  std::vector<std::string> citationNames_;
  std::vector<std::string> fonts_;
  std::vector<bridge::WordLinkDataType> dataTypes_;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace shell
