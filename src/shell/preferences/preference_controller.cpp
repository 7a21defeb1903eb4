/*
 * Builds the preferences window and keeps its controls in step with the user defaults, the
 * resource catalogue, the workspaces and the WordLink settings. Construction registers the
 * defaults, lays out five panes in one window, attaches the handlers, fills the controls and then
 * shows the stored pane. After that a change in a control runs its handler, which writes through
 * store() to the defaults or calls a service, and then refreshes what depends on it. Changes made
 * elsewhere arrive as notifications that rebuild the affected menus and tables. The pop-ups and
 * tables work by row number, so the ID and name lists kept beside them must stay in the same order
 * as the rows shown.
 */
#include "shell/preferences/preference_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "frontend/shell.h"
#include "frontend/zoom_steps.h"
#include "platform/ui/alert.h"
#include "platform/ui/layout.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "shell/tips/tip_controller.h"
#include "shell/workspaces/workspace_controller.h"

namespace shell {

namespace {

using platform::ui::Control;
using platform::ui::Layout;
using platform::ui::TableCell;
using platform::ui::TableColumn;
using platform::ui::ToolbarItem;

namespace fs = std::filesystem;

// Sent as the object of the notifications posted from here, so that observers can filter on the
// sender.
constexpr const char* kControllerObject = "VPreferenceController";
constexpr const char* kTipsChangedNotification = "VTipsToNotShowInFutureHaveChangedNotification";
// Read to decide whether Restore Disabled Tips is enabled, and removed by that button; an empty or
// absent list means there is nothing to restore.
constexpr const char* kTipsKey = "TipsToNotShowInFuture";

// The room the toolbar takes above a pane.
constexpr double kToolbarHeight = 64;
// A fixed width for row()'s labels is what lines the controls of a pane up in one column.
constexpr double kLabelWidth = 170;
constexpr double kPaneWidth = 600;

// One entry ties a toolbar item to its pane: the identifier is what the defaults store, the label
// is also the window title, and the box names the layout that is shown or hidden. The height
// leaves out the toolbar.
struct Pane {
  const char* identifier;
  const char* label;
  const char* image;
  const char* box;
  double height;
};

// The order matters twice: it is the order of the toolbar items, and the pane builders below pick
// their entry by index, from kPanes[0] for General to kPanes[4] for Alerts. Moving an entry means
// changing the index in its builder too, and the test for kPanes[0] in switchPreferenceView().
constexpr Pane kPanes[] = {
    {kGeneralPane, "General", "PreferencesToolbarGeneral", "generalBox", 360},
    {kAppearancePane, "Appearance", "PreferencesToolbarAppearance", "appearanceBox", 430},
    {kResourcePathsPane, "Resource Paths", "PreferencesToolbarResourcePaths", "resourcePathsBox", 420},
    {kWordLinkPane, "WordLink", "PreferencesToolbarWordLinking", "wordLinkBox", 520},
    {kAlertsPane, "Alerts", "PreferencesToolbarAlerts", "alertsBox", 330},
};

// The result points into kPanes itself, so callers may compare it by address with the entries
// there; an identifier that matches none gives null.
const Pane* paneNamed(std::string_view identifier) {
  for (const Pane& pane : kPanes) {
    if (identifier == pane.identifier) return &pane;
  }
  return nullptr;
}

// The switches: user default, outlet and title.
struct Switch {
  const char* key;
  const char* outlet;
  const char* title;
};

// A switch added here gets its check box, its stored value and its handler without further code,
// because the pane, readDefaults() and connectChecks() loop over the table. The pane's height in
// kPanes may then need to grow.
constexpr Switch kAppearanceSwitches[] = {
    {"UseDefaultZoomOnlyWithResources", "useDefaultZoomOnlyWithResourcesCheck",
     "Use the default zoom only in resource windows"},
    {"PlaySounds", "playSoundsCheck", "Play sounds"},
    {"AutomaticallyArrangeWindows", "autoArrangeWindowsCheck", "Arrange new windows automatically"},
    {"DoubleClickExecutesWordlink", "doubleClickWordlinkCheck", "Double-click a word to run WordLink"},
    {"ShowVisualCues", "showVisualCuesCheck", "Show visual cues"},
    {"IncludeFootnotesWhenCopying", "includeFootnotesWhenCopyingCheck", "Include footnotes when copying"},
};

// The first entry has a special place: alertsPane() puts it above the "Show alerts about:" heading
// and lists the rest below it, so it must stay first.
constexpr Switch kAlertSwitches[] = {
    {"AutomaticallyDownloadAlerts", "autoDownloadAlertsCheck", "Download alerts automatically"},
    {"DisplayGeneralNewsAlerts", "generalNewsAlertCheck", "General news"},
    {"DisplayNewProductsAlerts", "newProductsAlertCheck", "New products"},
    {"DisplayNewReleasesAlerts", "newResourcesAlertCheck", "New resources"},
    {"DisplayProductBetaAlerts", "productBetaAlertCheck", "Product betas"},
    {"DisplayProductUpdatesAlerts", "productUpdateAlertCheck", "Product updates"},
    {"DisplayTechnicalNewsAlerts", "technicalNewsAlertCheck", "Technical news"},
    {"DisplayUpdatedResourcesAlerts", "updatedResourcesAlertCheck", "Updated resources"},
};

// Every switch of the window, the Appearance pane's first.
std::vector<Switch> allSwitches() {
  // Gives readDefaults() and connectChecks() the same set, so a check box that is filled from the
  // defaults is also one that stores its changes.
  std::vector<Switch> all(std::begin(kAppearanceSwitches), std::end(kAppearanceSwitches));
  all.insert(all.end(), std::begin(kAlertSwitches), std::end(kAlertSwitches));
  return all;
}

void logError(const std::string& text) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, VPreferenceController::kFacility, text);
}

// Used for sort keys alone. The unsigned char parameter matters: std::tolower is undefined for
// negative values, which the bytes of non-ASCII text can be where char is signed.
std::string folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A label and its control on one line, the labels of a pane in one column.
Layout row(std::string label, Layout control) {
  Layout title = Layout::label({}, std::move(label));
  title.size = {kLabelWidth, 0};
  control.expands = true;
  Layout line = Layout::box({}, false, {std::move(title), std::move(control)});
  line.padding = 0;
  return line;
}

Layout heading(std::string text) {
  Layout label = Layout::label({}, std::move(text));
  label.textStyle.bold = true;
  return label;
}

// The stretching empty box at the end takes up the spare width, which keeps the buttons together
// at the left.
Layout buttons(std::vector<Layout> items, bool trailingSpace = true) {
  if (trailingSpace) {
    Layout space = Layout::box({}, false, {});
    space.expands = true;
    items.push_back(std::move(space));
  }
  return Layout::box({}, false, std::move(items));
}

// The pane's help button at its bottom right, below a space that takes the
// rest of the pane.
std::vector<Layout> withHelp(std::vector<Layout> rows, std::string help) {
  Layout space = Layout::box({}, true, {});
  space.expands = true;
  rows.push_back(std::move(space));
  Layout left = Layout::box({}, false, {});
  left.expands = true;
  rows.push_back(Layout::box({}, false, {std::move(left), Layout::button(std::move(help), "Help")}));
  return rows;
}

// The box carries the pane's identifier so that switchPreferenceView() can find it and hide or
// show it as a whole. Its size matches the frame that method gives the window, less the toolbar.
Layout paneBox(const Pane& pane, std::vector<Layout> rows) {
  Layout box = Layout::box(pane.box, true, std::move(rows));
  box.padding = 18;
  box.size = {kPaneWidth, pane.height};
  box.expands = true;
  return box;
}

// The workspace pop-up sits under the radio group, set in by 24, because it belongs to the last
// start-up action and is enabled together with it.
Layout generalPane() {
  Layout startup =
      Layout::radioGroup("startupActionRadioButtons", {std::begin(kStartupActions), std::end(kStartupActions)});
  Layout workspace = Layout::popUpButton("loadWorkspacePopUp");
  workspace.expands = true;
  Layout indent = Layout::box({}, false, {});
  indent.size = {24, 0};
  Layout startupColumn = Layout::box({}, true, {std::move(startup), Layout::box({}, false, {indent, workspace})});
  return paneBox(kPanes[0], withHelp({row("At start-up:", std::move(startupColumn)),
                                      row("Preferred Bible:", Layout::popUpButton("preferredBiblePopUp")),
                                      row("Preferred commentary:", Layout::popUpButton("preferredCommentaryPopUp")),
                                      row("Citation style:", Layout::popUpButton("citationStylePopUp"))},
                                     "generalPaneHelp"));
}

Layout appearancePane() {
  std::vector<Layout> rows{row("Default font:", Layout::popUpButton("defaultFontPopUp")),
                           row("Default zoom:", Layout::popUpButton("defaultZoomPopUp")),
                           row("Contents font size:", Layout::textField("defaultTOCFontSizeField"))};
  // The check boxes take their outlet names from the table, which is how control() finds them
  // again when values are read and handlers attached.
  for (const Switch& item : kAppearanceSwitches) rows.push_back(Layout::checkBox(item.outlet, item.title));
  rows.push_back(buttons({Layout::button("restoreDisabledTipsButton", "Restore Disabled Tips")}));
  return paneBox(kPanes[1], withHelp(std::move(rows), "appearancePaneHelp"));
}

Layout resourcePathsPane() {
  Layout field = Layout::textField("newPathText");
  field.expands = true;
  return paneBox(
      kPanes[2],
      withHelp({heading("Folders searched for resources, in order:"),
                Layout::table("resourcePathsTable", {TableColumn{"path", "Folder"}}),
                buttons({Layout::button("pathUpButton", "Move Up"), Layout::button("pathDownButton", "Move Down"),
                         Layout::button("pathRemoveButton", "Remove")}),
                Layout::box({}, false,
                            {std::move(field), Layout::button("choosePathButton", "Choose…"),
                             Layout::button("addPathButton", "Add")}),
                buttons({Layout::button("refreshResourcesButton", "Refresh Resources…")})},
               "resourcePathsPaneHelp"));
}

Layout wordLinkPane() {
  return paneBox(
      kPanes[3],
      withHelp(
          {row("Data type:", Layout::popUpButton("dataTypePopUp")), heading("Preferred resources, in order:"),
           Layout::table("promotedResourceTable", {TableColumn{"title", "Title"}}),
           buttons({Layout::button("wordLinkUpButton", "Move Up"), Layout::button("wordLinkDownButton", "Move Down"),
                    Layout::button("wordLinkRemoveButton", "Remove")}),
           heading("Resources WordLink may choose:"),
           Layout::table("defaultResourceTable",
                         {TableColumn{"enabled", "Enabled", true}, TableColumn{"title", "Title"}}),
           buttons({Layout::button("promoteButton", "Promote"), Layout::button("selectAllButton", "Select All"),
                    Layout::button("clearAllButton", "Clear All")})},
          "wordLinkPaneHelp"));
}

Layout alertsPane() {
  std::vector<Layout> rows{Layout::checkBox(kAlertSwitches[0].outlet, kAlertSwitches[0].title),
                           heading("Show alerts about:")};
  // Starts at 1 because entry 0 already stands above the heading.
  for (std::size_t i = 1; i < std::size(kAlertSwitches); ++i)
    rows.push_back(Layout::checkBox(kAlertSwitches[i].outlet, kAlertSwitches[i].title));
  return paneBox(kPanes[4], withHelp(std::move(rows), "alertsPaneHelp"));
}

// "~" expanded, "." and ".." taken out, no trailing separator; "" for a
// path that is not absolute then.
std::string standardizedPath(const std::string& typed) {
  std::string path = typed;
  if (path == "~" || path.starts_with("~/")) {
    // Without a usable HOME a "~" path cannot be resolved, and the empty result makes isFolder()
    // turn it down.
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    path = std::string(home) + path.substr(1);
  }
  // The normalising is purely textual, so the disk is not touched and symbolic links stay as
  // typed. With HOME set to /home/u, "~/Books/../Maps/" becomes "/home/u/Books/../Maps/", then
  // "/home/u/Maps/", and the loop below leaves "/home/u/Maps". The root "/" keeps its one
  // character.
  fs::path normal = fs::path(path).lexically_normal();
  // Turns down relative paths and the "~name" form, which is not expanded above, as well as an
  // empty entry.
  if (!normal.is_absolute()) return {};
  std::string text = normal.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool isFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing,
  // which matters because this runs on every change of the path field.
  return !path.empty() && fs::is_directory(path, error);
}

// Reads a number such as "125%" as 125 and stops at the first character that is not a digit; text
// with no leading digits gives 0.
int leadingInteger(const std::string& text) {
  int value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // The limit is tested before a digit is added, so the largest result is 99999 * 10 + 9 = 999999,
  // and a long run of digits cannot overflow the int.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// Row 3 of the start-up radio group is the action that opens a workspace. The same number is used
// in workspaceUpdated() and startupActionChosen(), so the order of kStartupActions must not change
// without them.
bool startupActionEnablesWorkspace(std::string_view startupAction) { return startupAction == kStartupActions[3]; }

// Walks from the smallest zoom to the largest with the same stepping function as Zoom In, so the
// pop-up offers exactly the stops that zooming in reaches from the smallest.
std::vector<std::string> zoomChoices() {
  std::vector<std::string> choices;
  for (int zoom = frontend::kSmallestZoom; zoom <= frontend::kLargestZoom;) {
    choices.push_back(std::to_string(zoom) + "%");
    const int next = frontend::SteppedZoom(frontend::kZoomInTag, zoom);
    // A step that does not grow would repeat forever, so the list ends there.
    if (next <= zoom) break;
    zoom = next;
  }
  return choices;
}

// --- The program's sources ---

std::vector<std::string> ResourceManagerPreferences::bibleResourceIDs() { return manager_.bibleResourceIDs(); }
std::vector<std::string> ResourceManagerPreferences::bibleResourceTitles() { return manager_.bibleResourceTitles(); }
std::vector<std::string> ResourceManagerPreferences::commentaryResourceIDs() {
  return manager_.commentaryResourceIDs();
}
std::vector<std::string> ResourceManagerPreferences::commentaryResourceTitles() {
  return manager_.commentaryResourceTitles();
}
std::vector<std::string> ResourceManagerPreferences::resourcePaths() { return manager_.resourcePaths(); }
void ResourceManagerPreferences::addResourcePath(const std::string& path) { manager_.addResourcePath(path); }
// The index is a position in the list resourcePaths() returns, which is also the table row. The
// controller checks the row against its own copy before it calls.
void ResourceManagerPreferences::removeResourcePathAtIndex(std::size_t index) {
  manager_.removeResourcePathAtIndex(index);
}
void ResourceManagerPreferences::moveResourcePathUpAtIndex(std::size_t index) {
  manager_.moveResourcePathUpAtIndex(index);
}
void ResourceManagerPreferences::moveResourcePathDownAtIndex(std::size_t index) {
  manager_.moveResourcePathDownAtIndex(index);
}

std::vector<std::string> WorkspaceControllerPreferences::availableWorkspaces() {
  return workspaces_.availableWorkspaces();
}
void WorkspaceControllerPreferences::setDefaultWorkspace(int index) { workspaces_.setDefaultWorkspace(index); }

// --- Table sources ---

class VPreferenceController::PathsSource final : public platform::ui::TableDataSource {
 public:
  // The table draws from a copy of the paths taken by reload(), not from the catalogue. After a
  // change in the catalogue, reload() has to run before the table's reloadData(), or the old rows
  // are drawn again; reloadPaths() does both in that order.
  explicit PathsSource(PreferenceCatalogue& catalogue) : catalogue_(catalogue) {}
  void reload() { paths_ = catalogue_.resourcePaths(); }
  int numberOfRows() override { return static_cast<int>(paths_.size()); }
  TableCell objectValue(const std::string&, int row) override {
    // A row outside the copy gives an empty cell, so a table that asks with an outdated row number
    // does not read past the vector.
    if (row < 0 || row >= numberOfRows()) return {};
    const std::string& path = paths_[static_cast<std::size_t>(row)];
    // The full path is also the tool tip, for folders whose names do not fit the column.
    return TableCell{.text = path, .toolTip = path};
  }

 private:
  PreferenceCatalogue& catalogue_;
  std::vector<std::string> paths_;
};

class VPreferenceController::PromotedSource final : public platform::ui::TableDataSource {
 public:
  // Filled by reloadVerbTables() with the chosen data type's promoted verbs; their order here is
  // the order of preference the user sees.
  std::vector<bridge::WordLinkVerb> verbs;
  int numberOfRows() override { return static_cast<int>(verbs.size()); }
  TableCell objectValue(const std::string&, int row) override {
    if (row < 0 || row >= numberOfRows()) return {};
    const std::string& title = verbs[static_cast<std::size_t>(row)].title;
    return TableCell{.text = title, .toolTip = title};
  }
};

class VPreferenceController::DefaultVerbsSource final : public platform::ui::TableDataSource {
 public:
  // Also read by the check box handler, which takes the current enabled state from here to decide
  // between enabling and disabling.
  std::vector<bridge::WordLinkVerb> verbs;
  int numberOfRows() override { return static_cast<int>(verbs.size()); }
  TableCell objectValue(const std::string& column, int row) override {
    if (row < 0 || row >= numberOfRows()) return {};
    const bridge::WordLinkVerb& verb = verbs[static_cast<std::size_t>(row)];
    // The column names must match those given in wordLinkPane(). This one carries just a check
    // state, 1 or 0, and any other column gets the title.
    if (column == "enabled") return TableCell{.text = {}, .state = verb.enabled ? 1 : 0};
    return TableCell{.text = verb.title, .toolTip = verb.title};
  }
};

// --- The controller ---

VPreferenceController::VPreferenceController(PreferenceServices services)
    : services_(std::move(services)),
      pathsSource_(std::make_unique<PathsSource>(services_.catalogue)),
      promotedSource_(std::make_unique<PromotedSource>()),
      defaultSource_(std::make_unique<DefaultVerbsSource>()) {
  // The steps depend on their order. The registered fallback must exist before the stored pane is
  // read at the end, the window must exist before connect() looks up its controls, and
  // readDefaults() searches the font list that makeWindow() filled.
  registerDefaults(services_.defaults);
  makeWindow();
  connect();
  readDefaults();
  platform::NotificationCenter& center = services_.notifications;
  const auto observe = [&](const char* name, std::function<void()> act) {
    // The handler runs on whichever thread posts, and it touches controls, so these notifications
    // have to be posted on the thread that runs the interface. The returned observers are kept
    // because dropping them is how the destructor ends the observing.
    observers_.push_back(center.addObserver(name, std::nullopt, platform::NotificationDelivery::PostingThread,
                                            [act = std::move(act)](const platform::Notification&) { act(); }));
  };
  // The menus and verb lists name resources, so a changed set of resources rebuilds all three;
  // otherwise their rows would no longer match the IDs behind them.
  observe(kResourcesHaveChangedNotification, [this] {
    buildPreferredBibleMenuAndSelectDefault();
    buildPreferredCommentaryMenuAndSelectDefault();
    buildWordLinkDataSource();
  });
  observe(kTipsChangedNotification, [this] { updateRestoreDisabledTipsButtonState(); });
  observe(kWorkspaceDidUpdateNotification, [this] { workspaceUpdated(); });
  switchPreferenceView(services_.defaults.textValue(kSelectedPreferencePaneKey, kGeneralPane));
}

VPreferenceController::~VPreferenceController() {
  // The handlers capture this, so the observers go first, before a notification could reach a
  // controller that is partly taken down.
  observers_.clear();
  if (window_) {
    // The tables were given plain pointers to sources this object owns, so they are detached
    // before either side is destroyed. The look-up is done by hand rather than through table(),
    // since control() throws for a missing name and a destructor must not.
    for (const char* table : {"resourcePathsTable", "promotedResourceTable", "defaultResourceTable"}) {
      if (Control* found = window_->control(table); found != nullptr && found->tableView() != nullptr)
        found->tableView()->setDataSource(nullptr);
    }
  }
}

void VPreferenceController::registerDefaults(platform::UserDefaults& defaults) {
  // Sets the value used when no pane has been stored yet, so that a first run opens on General.
  defaults.registerDefaults({{kSelectedPreferencePaneKey, kGeneralPane}});
}

// A missing control is a programming error, a name here that differs from the one in the layout.
// Throwing makes it show at the first use; for the names used in connect() that is already during
// construction.
Control& VPreferenceController::control(std::string_view identifier) const {
  Control* found = window_->control(identifier);
  if (found == nullptr) throw std::logic_error("the preferences window has no control " + std::string(identifier));
  return *found;
}

// Meant for names of tables only: the result of tableView() is used without a test, and a control
// of another kind has no table to return.
platform::ui::TableView& VPreferenceController::table(std::string_view identifier) const {
  return *control(identifier).tableView();
}

void VPreferenceController::makeWindow() {
  // The first height is that of the General pane plus the toolbar; switchPreferenceView() sets the
  // real one for the stored pane.
  window_ = services_.toolkit.makeWindow({kWindowId, "Preferences", {0, 0, kPaneWidth, kToolbarHeight + 360}});
  Layout panes = Layout::box("tabView", true,
                             {generalPane(), appearancePane(), resourcePathsPane(), wordLinkPane(), alertsPane()});
  panes.expands = true;
  window_->setContent(panes);
  // The five panes share one content area and start hidden, so that exactly one is visible once
  // the constructor has switched to a pane.
  for (const Pane& pane : kPanes) control(pane.box).setHidden(true);
  makeToolbar();
  // Closing hides the window and refuses the real close. The window and its controls stay alive
  // for the next showWindow(), and so do the handlers and the pointers to them.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
  // Escape closes a preferences window, as the desktop's do.
  window_->onCancel = [this] { window_->hide(); };
  table("resourcePathsTable").setDataSource(pathsSource_.get());
  table("promotedResourceTable").setDataSource(promotedSource_.get());
  table("defaultResourceTable").setDataSource(defaultSource_.get());
  control("defaultZoomPopUp").setRows(zoomChoices());
  fillFontPopUp();
  buildPreferredBibleMenuAndSelectDefault();
  buildPreferredCommentaryMenuAndSelectDefault();
  buildCitationStylesMenuAndSelectDefault();
  reloadPaths();
  buildWordLinkDataSource();
  updateRestoreDisabledTipsButtonState();
  workspaceUpdated();
  // The path field starts empty, so there is nothing to add until enableAddResourcePathButton()
  // finds a folder in it.
  control("addPathButton").setEnabled(false);
}

void VPreferenceController::makeToolbar() {
  platform::ui::Toolbar* toolbar = window_->toolbar();
  // A window may come without a toolbar; the panes can then still be reached through
  // showWindowAndMoveToPane().
  if (toolbar == nullptr) return;
  std::vector<ToolbarItem> items;
  for (const Pane& pane : kPanes) {
    // The label serves for two of the item's texts. The handler keeps its own copy of the
    // identifier and goes through the same method as other pane changes, so title, size and stored
    // pane follow.
    items.push_back(ToolbarItem::button(
        pane.identifier, pane.label, pane.label, services_.images / (std::string(pane.image) + ".png"),
        [this, identifier = std::string(pane.identifier)] { switchPreferenceView(identifier); }));
  }
  toolbar->setItems(std::move(items));
  toolbar->setDisplayMode(platform::ui::ToolbarDisplayMode::kIconAndLabel);
  toolbar->setVisible(true);
}

void VPreferenceController::connect() {
  control("preferredBiblePopUp").onAction = [this] { selectPreferredBible(); };
  control("preferredCommentaryPopUp").onAction = [this] { selectPreferredCommentary(); };
  control("citationStylePopUp").onAction = [this] { selectCitationStyle(); };
  control("loadWorkspacePopUp").onAction = [this] { chooseStartupWorkspace(); };
  control("startupActionRadioButtons").onAction = [this] { startupActionChosen(); };
  control("defaultFontPopUp").onAction = [this] { defaultFontChosen(); };
  control("defaultZoomPopUp").onAction = [this] { zoomChosen(); };
  control("defaultTOCFontSizeField").onTextChanged = [this] { tocFontSizeChanged(); };
  control("restoreDisabledTipsButton").onClick = [this] { restoreDisabledTips(); };
  control("pathUpButton").onClick = [this] { movePath(true); };
  control("pathDownButton").onClick = [this] { movePath(false); };
  control("pathRemoveButton").onClick = [this] { removePath(); };
  control("choosePathButton").onClick = [this] { choosePath(); };
  control("addPathButton").onClick = [this] { addResourcePath(); };
  control("refreshResourcesButton").onClick = [this] { refreshResources(); };
  Control& field = control("newPathText");
  field.onTextChanged = [this] { enableAddResourcePathButton(); };
  // Return in the field acts as the Add button, but just while that button is enabled. Otherwise
  // it answers false and adds nothing.
  field.onCommand = [this](std::string_view command) {
    if (command != "insertNewline" || !control("addPathButton").isEnabled()) return false;
    addResourcePath();
    return true;
  };
  table("resourcePathsTable").onSelectionChanged = [this] { updatePathButtons(); };
  control("dataTypePopUp").onAction = [this] { wordLinkDataTypeSelected(); };
  table("promotedResourceTable").onSelectionChanged = [this] { updateVerbButtons(); };
  table("defaultResourceTable").onSelectionChanged = [this] { updateVerbButtons(); };
  table("defaultResourceTable").onCheckBoxClicked = [this](const std::string&, int row) {
    // The row comes from the table and is checked against the verbs now held before it is used as
    // an index.
    if (row < 0 || row >= defaultSource_->numberOfRows()) return;
    const bool enabled = defaultSource_->verbs[static_cast<std::size_t>(row)].enabled;
    // The box is not flipped in place: the edit goes to the WordLink service, and the reload
    // inside editVerbs() draws the new state. The clicked row is selected afterwards, and the
    // promoted table loses its selection.
    editVerbs(enabled ? VerbEdit::kDisable : VerbEdit::kEnable, row, -1, row);
  };
  control("wordLinkUpButton").onClick = [this] {
    const int row = table("promotedResourceTable").selectedRow();
    // The selection follows the verb, so repeated clicks keep moving the same one: from row 2 it
    // goes to row 1 and row 1 is selected. With nothing selected the row is -1, and editVerbs()
    // returns without an edit.
    editVerbs(VerbEdit::kMoveUp, row, row - 1, -1);
  };
  control("wordLinkDownButton").onClick = [this] {
    const int row = table("promotedResourceTable").selectedRow();
    editVerbs(VerbEdit::kMoveDown, row, row + 1, -1);
  };
  control("wordLinkRemoveButton").onClick = [this] {
    editVerbs(VerbEdit::kRemovePromoted, table("promotedResourceTable").selectedRow(), -1, -1);
  };
  control("promoteButton").onClick = [this] {
    const int row = table("defaultResourceTable").selectedRow();
    const int last = defaultSource_->numberOfRows() - 1;
    // The selection steps on to the next row, so that several clicks promote one verb after
    // another. With five rows, promoting row 1 selects row 2, while row 4, the last, stays
    // selected.
    editVerbs(VerbEdit::kPromote, row, -1, row < last ? row + 1 : row);
  };
  control("selectAllButton").onClick = [this] {
    // The edit concerns the whole list, and 0 is passed as the row because editVerbs() gives up on
    // a negative one. Both selections are handed back in, so they survive the reload.
    editVerbs(VerbEdit::kEnableAll, 0, table("promotedResourceTable").selectedRow(),
              table("defaultResourceTable").selectedRow());
  };
  control("clearAllButton").onClick = [this] {
    editVerbs(VerbEdit::kDisableAll, 0, table("promotedResourceTable").selectedRow(),
              table("defaultResourceTable").selectedRow());
  };
  for (const char* help :
       {"generalPaneHelp", "appearancePaneHelp", "resourcePathsPaneHelp", "wordLinkPaneHelp", "alertsPaneHelp"}) {
    control(help).onClick = [this] {
      if (services_.help != nullptr) services_.help->openHelpAnchor(kHelpAnchor);
    };
  }
  connectChecks();
}

void VPreferenceController::connectChecks() {
  for (const Switch& item : allSwitches()) {
    Control& check = control(item.outlet);
    // Holds a reference to the control itself, which belongs to the window, not to the loop's
    // variables. The values go in as the texts "YES" and "NO", and boolValue() in readDefaults()
    // turns them back.
    check.onToggled = [this, &check, key = std::string(item.key)] { store(key, check.isChecked() ? "YES" : "NO"); };
  }
}

// Copies the stored values into the controls, at construction and again at each showWindow(), so
// that changes made elsewhere appear. Values that match no row leave the pop-up without a
// selection and the stored value as it was.
void VPreferenceController::readDefaults() {
  platform::UserDefaults& defaults = services_.defaults;
  for (const Switch& item : allSwitches()) control(item.outlet).setChecked(defaults.boolValue(item.key));
  const std::string action = defaults.textValue("StartupAction");
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(std::size(kStartupActions)); ++i) {
    if (action == kStartupActions[i]) chosen = i;
  }
  // An unknown action opens nothing at start-up: "Do Nothing" says so.
  control("startupActionRadioButtons").selectRow(chosen >= 0 ? chosen : 2);
  updateWorkspacePopUpEnabled();

  const std::string font = defaults.textValue("DefaultResourceFont");
  // Relies on fonts_ having the order of the pop-up's rows, so the position found is the row to
  // select. A font that is not installed gives -1.
  const auto at = std::find(fonts_.begin(), fonts_.end(), font);
  control("defaultFontPopUp").selectRow(at != fonts_.end() ? static_cast<int>(at - fonts_.begin()) : -1);

  const std::vector<std::string> zooms = zoomChoices();
  // Stored zooms carry the percent sign, but the number is taken out and the sign put back, so
  // "125%" and a plain "125" both match the row "125%".
  const std::string zoom = std::to_string(leadingInteger(defaults.textValue("DefaultZoom"))) + "%";
  const auto step = std::find(zooms.begin(), zooms.end(), zoom);
  control("defaultZoomPopUp").selectRow(step != zooms.end() ? static_cast<int>(step - zooms.begin()) : -1);

  const double size = defaults.realValue("DefaultTOCFontSize", 10.0);
  std::string text = std::to_string(size);
  // std::to_string writes six decimals, and the zeros and a bare point are cut off: 10 goes from
  // "10.000000" to "10." to "10", and 12.5 becomes "12.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  Control& field = control("defaultTOCFontSizeField");
  const auto typed = field.onTextChanged;
  // The handler is taken off while the field is filled, so that showing a stored size cannot be
  // mistaken for typing and written back. It must be put back afterwards, or later typing would
  // not be stored.
  field.onTextChanged = nullptr;
  field.setText(text);
  field.onTextChanged = typed;
  updateRestoreDisabledTipsButtonState();
}

// --- Storing ---

void VPreferenceController::store(const std::string& key, platform::PropertyValue value) {
  // Setting and saving belong together: the new value is readable at once for code that runs next,
  // such as updateWorkspacePopUpEnabled(), and save() then tries to write it to disk.
  services_.defaults.set(key, std::move(value));
  save();
}

void VPreferenceController::save() {
  // Each change is on disk at once: the program may end any time.
  try {
    services_.defaults.save();
  } catch (...) {
    // Kept for this run all the same.
    logError("Could not save the preferences: " + util::DescribeCurrentException());
  }
}

// --- Showing and panes ---

void VPreferenceController::showWindow() {
  // The window is centred on the first showing only; later it reappears where the user left it.
  if (!shownBefore_) {
    shownBefore_ = true;
    const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
    if (!screens.empty()) {
      const platform::ViewRect visible = screens.front().workArea;
      platform::ViewRect frame = window_->frame();
      // Half the spare room goes on each side. In a work area of 1440 by 900 at the origin, a
      // window of 600 by 424 gets x = 420 and y = 238. Rounding keeps the frame on whole units.
      frame.x = std::round(visible.x + (visible.width - frame.width) / 2);
      frame.y = std::round(visible.y + (visible.height - frame.height) / 2);
      window_->setFrame(frame);
    }
  }
  readDefaults();
  window_->makeKeyAndOrderFront();
}

void VPreferenceController::showWindowAndMoveToPane(std::string_view identifier) {
  // The window is shown first, so the centring uses the size of the pane it had; the pane change
  // then resizes it with its top edge in place.
  showWindow();
  switchPreferenceView(identifier);
}

void VPreferenceController::switchPreferenceView(std::string_view identifier) {
  const Pane* pane = paneNamed(identifier);
  if (pane == nullptr) {
    logError("Attempt to switch to illegal preference pane toolbar item");
  } else {
    window_->setTitle(pane->label);
    // The preferred Bible comes from the WordLink service, whose lists the WordLink pane can edit,
    // so the menu is built afresh when General is shown.
    if (pane == &kPanes[0]) buildPreferredBibleMenuAndSelectDefault();
    // Compares addresses, which works because paneNamed() returns a pointer into this same array.
    for (const Pane& other : kPanes) control(other.box).setHidden(&other != pane);
    // The left and top edges stay; the window takes the pane's size.
    const platform::ViewRect old = window_->frame();
    const double height = kToolbarHeight + pane->height;
    // The frame's y is its lower edge, so y + height has to stay the same. From General (424 high)
    // at y = 300 the top is at 724; WordLink is 64 + 520 = 584 high and so gets y = 140, which
    // again puts the top at 724.
    window_->setFrame({old.x, old.y + old.height - height, kPaneWidth, height});
    currentPane_ = pane->identifier;
  }
  store(kSelectedPreferencePaneKey, std::string(identifier));
}

// --- General ---

void VPreferenceController::buildPreferredBibleMenuAndSelectDefault() {
  Control& popUp = control("preferredBiblePopUp");
  bibleIDs_ = services_.catalogue.bibleResourceIDs();
  std::vector<std::string> titles = services_.catalogue.bibleResourceTitles();
  // IDs and titles come from two calls. Cutting or filling up the titles to the number of IDs
  // keeps an index valid for both; a missing title becomes an empty row.
  titles.resize(bibleIDs_.size());
  if (bibleIDs_.empty()) {
    popUp.setRows({"No Bible Resources Available"});
    popUp.selectRow(0);
    // The message row is not a choice, so the pop-up is disabled. The branch that finds Bibles has
    // to enable it again.
    popUp.setEnabled(false);
    return;
  }
  std::vector<std::string> rows{"No Preferred Bible Selected"};
  if (const std::optional<std::string> preferred = services_.wordLink.defaultBibleResourceID()) {
    const auto at = std::find(bibleIDs_.begin(), bibleIDs_.end(), *preferred);
    // A preferred Bible that is not among the available ones leaves the prompt in row 0, and the
    // setting itself is not changed.
    if (at != bibleIDs_.end()) rows[0] = titles[static_cast<std::size_t>(at - bibleIDs_.begin())];
  }
  rows.insert(rows.end(), titles.begin(), titles.end());
  popUp.setRows(std::move(rows));
  popUp.selectRow(0);
  popUp.setEnabled(true);
}

// Laid out like the Bible menu, with the choice or a prompt in row 0 and commentaryIDs_[n - 1] in
// row n. The choice comes from the user defaults here, not from the WordLink service.
void VPreferenceController::buildPreferredCommentaryMenuAndSelectDefault() {
  Control& popUp = control("preferredCommentaryPopUp");
  commentaryIDs_ = services_.catalogue.commentaryResourceIDs();
  std::vector<std::string> titles = services_.catalogue.commentaryResourceTitles();
  titles.resize(commentaryIDs_.size());
  if (commentaryIDs_.empty()) {
    popUp.setRows({"No Commentary Resources Available"});
    popUp.selectRow(0);
    popUp.setEnabled(false);
    return;
  }
  std::vector<std::string> rows{"No Preferred Commentary Selected"};
  const std::string preferred = services_.defaults.textValue("PreferredCommentary");
  const auto at = std::find(commentaryIDs_.begin(), commentaryIDs_.end(), preferred);
  if (at != commentaryIDs_.end()) rows[0] = titles[static_cast<std::size_t>(at - commentaryIDs_.begin())];
  rows.insert(rows.end(), titles.begin(), titles.end());
  popUp.setRows(std::move(rows));
  popUp.selectRow(0);
  popUp.setEnabled(true);
}

void VPreferenceController::selectPreferredBible() {
  Control& popUp = control("preferredBiblePopUp");
  const int row = popUp.selectedRow();
  // Row 0 is the current choice or the prompt, so picking it changes nothing. The upper bound
  // includes size() because the rows are shifted by one: with three Bibles, rows 1 to 3 are valid.
  if (row < 1 || row > static_cast<int>(bibleIDs_.size())) return;
  // The service must have the new Bible before buildWordLinkDataSource() below asks it for the
  // lists. Then the chosen title is copied into row 0 and that row selected, so the closed pop-up
  // shows the choice.
  services_.wordLink.setDefaultBibleResourceID(bibleIDs_[static_cast<std::size_t>(row - 1)]);
  std::vector<std::string> rows = popUp.rows();
  rows[0] = rows[static_cast<std::size_t>(row)];
  popUp.setRows(std::move(rows));
  popUp.selectRow(0);
  // The Bible's WordLink order now starts with it.
  buildWordLinkDataSource();
  services_.notifications.post({.name = kPreferredBibleSelectedNotification, .object = kControllerObject});
}

void VPreferenceController::selectPreferredCommentary() {
  Control& popUp = control("preferredCommentaryPopUp");
  const int row = popUp.selectedRow();
  if (row < 1 || row > static_cast<int>(commentaryIDs_.size())) return;
  // The ID is stored, not the title, since buildPreferredCommentaryMenuAndSelectDefault() looks it
  // up among the IDs. Row 0 is then rewritten with the chosen title, as for the Bible.
  store("PreferredCommentary", commentaryIDs_[static_cast<std::size_t>(row - 1)]);
  std::vector<std::string> rows = popUp.rows();
  rows[0] = rows[static_cast<std::size_t>(row)];
  popUp.setRows(std::move(rows));
  popUp.selectRow(0);
}

void VPreferenceController::buildCitationStylesMenuAndSelectDefault() {
  Control& popUp = control("citationStylePopUp");
  // The formats are fetched through a function that may be unset or may return null; the menu is
  // then left empty and disabled.
  bridge::CitationFormats* formats = services_.citationFormats ? services_.citationFormats() : nullptr;
  std::vector<std::pair<std::string, std::string>> styles;  // title, name
  if (formats != nullptr) {
    for (const auto& [name, title] : formats->nameToTitleMap()) styles.emplace_back(title, name);
  }
  // Sorted by title without regard to case, so "apa" comes before "MLA". The stable sort keeps
  // titles that differ only in case in the order the map gave them.
  std::stable_sort(styles.begin(), styles.end(),
                   [](const auto& a, const auto& b) { return folded(a.first) < folded(b.first); });
  // Filled in the same loop as the titles, after the sort, so that row n of the pop-up is
  // citationNames_[n]. There is no extra row at the top here.
  citationNames_.clear();
  std::vector<std::string> titles;
  for (const auto& [title, name] : styles) {
    titles.push_back(title);
    citationNames_.push_back(name);
  }
  popUp.setRows(titles);
  popUp.setEnabled(!titles.empty());
  if (titles.empty()) return;
  const std::string stored = services_.defaults.textValue("CitationStyle");
  const auto at = std::find(citationNames_.begin(), citationNames_.end(), stored);
  if (at != citationNames_.end()) {
    popUp.selectRow(static_cast<int>(at - citationNames_.begin()));
    return;
  }
  // With no stored style, or one that no longer exists, the first in the list is selected and also
  // stored, so that the defaults agree with what the pop-up shows.
  popUp.selectRow(0);
  store("CitationStyle", citationNames_.front());
}

void VPreferenceController::selectCitationStyle() {
  const int row = control("citationStylePopUp").selectedRow();
  if (row < 0 || row >= static_cast<int>(citationNames_.size())) return;
  store("CitationStyle", citationNames_[static_cast<std::size_t>(row)]);
}

// Refills the workspace pop-up and decides whether the start-up action that needs a workspace can
// be chosen. It runs when the window is built and again at each workspace notification.
void VPreferenceController::workspaceUpdated() {
  Control& popUp = control("loadWorkspacePopUp");
  Control& startup = control("startupActionRadioButtons");
  const std::vector<std::string> names =
      services_.workspaces != nullptr ? services_.workspaces->availableWorkspaces() : std::vector<std::string>{};
  if (names.empty()) {
    popUp.setRows({"No Workspaces Defined"});
    popUp.selectRow(0);
    startup.setRowEnabled(3, false);
    if (startup.selectedRow() == 3) {
      // Start-up would look for a workspace there is none of.
      startup.selectRow(0);
      store("StartupAction", kStartupActions[0]);
    }
  } else {
    popUp.setRows(names);
    startup.setRowEnabled(3, true);
    const std::string chosen = services_.defaults.textValue(kDefaultWorkspaceKey);
    const auto at = std::find(names.begin(), names.end(), chosen);
    // A default workspace that is not in the list shows as the first row. Nothing is stored here;
    // chooseStartupWorkspace() does that when the user picks a workspace or its start-up action.
    popUp.selectRow(at != names.end() ? static_cast<int>(at - names.begin()) : 0);
  }
  updateWorkspacePopUpEnabled();
}

// The pop-up is usable when workspaces exist, which shows in whether radio row 3 is enabled, and
// when the stored action is the one that opens a workspace. As it reads the stored action and not
// the selected radio row, a new action has to be stored before this is called.
void VPreferenceController::updateWorkspacePopUpEnabled() {
  const bool workspaces = control("startupActionRadioButtons").isRowEnabled(3);
  control("loadWorkspacePopUp")
      .setEnabled(workspaces && startupActionEnablesWorkspace(services_.defaults.textValue("StartupAction")));
}

void VPreferenceController::chooseStartupWorkspace() {
  if (services_.workspaces == nullptr) return;
  const int row = control("loadWorkspacePopUp").selectedRow();
  // The list is asked for again, so the row is checked against the workspaces that exist now
  // rather than those there were when the menu was filled.
  if (row < 0 || row >= static_cast<int>(services_.workspaces->availableWorkspaces().size())) return;
  services_.workspaces->setDefaultWorkspace(row);
}

void VPreferenceController::startupActionChosen() {
  const int row = control("startupActionRadioButtons").selectedRow();
  if (row < 0 || row >= static_cast<int>(std::size(kStartupActions))) return;
  store("StartupAction", kStartupActions[row]);
  updateWorkspacePopUpEnabled();
  // The pop-up may be showing its first workspace without that being stored, so choosing the
  // action also makes the workspace shown the default.
  if (row == 3) chooseStartupWorkspace();
}

// --- Appearance ---

void VPreferenceController::fillFontPopUp() {
  fonts_ = services_.toolkit.fontFamilies();
  control("defaultFontPopUp").setRows(fonts_);
  control("defaultFontPopUp").setEnabled(!fonts_.empty());
}

void VPreferenceController::defaultFontChosen() {
  const int row = control("defaultFontPopUp").selectedRow();
  if (row < 0 || row >= static_cast<int>(fonts_.size())) return;
  store("DefaultResourceFont", fonts_[static_cast<std::size_t>(row)]);
  // Posted after the store, so observers that read the default find the new font.
  services_.notifications.post({.name = kDefaultFontChangedNotification, .object = kControllerObject});
}

void VPreferenceController::zoomChosen() {
  Control& popUp = control("defaultZoomPopUp");
  const int row = popUp.selectedRow();
  const std::vector<std::string> zooms = zoomChoices();
  // zoomChoices() gives the same list as when the pop-up was filled, so the row can be used as an
  // index into it without keeping a copy.
  if (row < 0 || row >= static_cast<int>(zooms.size())) return;
  store("DefaultZoom", zooms[static_cast<std::size_t>(row)]);
  services_.notifications.post({.name = kZoomSettingsChangedNotification, .object = kControllerObject});
}

void VPreferenceController::tocFontSizeChanged() {
  const std::string text = control("defaultTOCFontSizeField").text();
  char* end = nullptr;
  // strtod leaves end at the first character it could not use, and the test below wants that to be
  // the end of the text, so "12pt" is refused and "12" kept. This runs while the user types: on
  // the way to "12" the text "1" is below 6 and ignored, and the previous size stays until the
  // text is valid.
  const double size = std::strtod(text.c_str(), &end);
  // Only a size the contents can be drawn at is kept.
  if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(size) || size < 6 || size > 72) return;
  store("DefaultTOCFontSize", size);
}

void VPreferenceController::updateRestoreDisabledTipsButtonState() {
  control("restoreDisabledTipsButton").setEnabled(!services_.defaults.arrayValue(kTipsKey).empty());
}

void VPreferenceController::restoreDisabledTips() {
  // Removing the whole key brings back all the tips at once. It does not go through store(), so
  // save() is called here.
  services_.defaults.remove(kTipsKey);
  save();
  control("restoreDisabledTipsButton").setEnabled(false);
}

// --- Resource Paths ---

void VPreferenceController::reloadPaths() {
  pathsSource_->reload();
  table("resourcePathsTable").reloadData();
  // The number of rows may have changed, so the buttons are worked out again from the new count.
  updatePathButtons();
}

// Remove needs a selected row, and the move buttons also need a neighbour in their direction. With
// three rows, row 0 allows just Move Down, row 2 just Move Up, and row 1 both.
void VPreferenceController::updatePathButtons() {
  const int rows = pathsSource_->numberOfRows();
  const int row = table("resourcePathsTable").selectedRow();
  const bool selected = row >= 0 && row < rows;
  control("pathRemoveButton").setEnabled(selected);
  control("pathUpButton").setEnabled(selected && rows > 1 && row > 0);
  control("pathDownButton").setEnabled(selected && rows > 1 && row < rows - 1);
}

void VPreferenceController::movePath(bool up) {
  platform::ui::TableView& paths = table("resourcePathsTable");
  const int row = paths.selectedRow();
  const int rows = pathsSource_->numberOfRows();
  // Tests the limits itself instead of trusting the buttons, so the catalogue gets no move beyond
  // either end of the list.
  if (row < 0 || row >= rows || (up && row == 0) || (!up && row == rows - 1)) return;
  if (up) {
    services_.catalogue.moveResourcePathUpAtIndex(static_cast<std::size_t>(row));
  } else {
    services_.catalogue.moveResourcePathDownAtIndex(static_cast<std::size_t>(row));
  }
  reloadPaths();
  // Selects the folder at its new place, so that it can be moved on with further clicks.
  // reloadPaths() judged the buttons by the old selection, hence the second updatePathButtons().
  paths.selectRow(up ? row - 1 : row + 1);
  updatePathButtons();
}

void VPreferenceController::removePath() {
  platform::ui::TableView& paths = table("resourcePathsTable");
  const int row = paths.selectedRow();
  if (row < 0 || row >= pathsSource_->numberOfRows()) return;
  services_.catalogue.removeResourcePathAtIndex(static_cast<std::size_t>(row));
  // Cleared before the reload, or the folder that moves up into this row would be left selected
  // and a second click would remove it too.
  paths.selectRow(-1);
  reloadPaths();
}

void VPreferenceController::choosePath() {
  const std::optional<fs::path> folder = services_.toolkit.chooseFolder(window_.get(), "Choose");
  if (!folder) return;
  // The chosen folder goes into the text field and is not added yet; the user still has to confirm
  // with Add.
  control("newPathText").setText(folder->string());
  enableAddResourcePathButton();
}

void VPreferenceController::enableAddResourcePathButton() {
  const std::string text = control("newPathText").text();
  // The text is standardised before the test, as in addResourcePath(), so the button is enabled
  // for the same entries that method accepts.
  control("addPathButton").setEnabled(!text.empty() && isFolder(standardizedPath(text)));
}

void VPreferenceController::addResourcePath() {
  Control& field = control("newPathText");
  const std::string path = standardizedPath(field.text());
  // Tested again because the folder may have disappeared since the button was enabled. The path
  // then handed to the catalogue is the standardised one, not the typed text.
  if (!isFolder(path)) return;
  services_.catalogue.addResourcePath(path);
  reloadPaths();
  field.setText("");
  control("addPathButton").setEnabled(false);
}

void VPreferenceController::refreshResources() {
  services_.toolkit.beep();
  platform::ui::Alert alert;
  alert.identifier = "refreshResourcesAlert";
  alert.message =
      "This will force all resources to be rediscovered the next time Vestamar ZKT is launched. Do you wish to "
      "proceed?";
  alert.information = "This may add significant time to the next application launch.";
  alert.buttons = {{"Refresh", "refresh"}, {"Cancel", "cancel"}};
  // Refresh must stay first in the button list, since the first button is taken as consent.
  // Another answer leaves the defaults untouched.
  if (services_.toolkit.runAlert(alert, window_.get()) != platform::ui::kAlertFirstButton) return;
  store(kResourceCacheRebuildKey, "YES");
  // The request is stored and needs no repeating, so the button goes off; nothing else in this
  // class turns it on again.
  control("refreshResourcesButton").setEnabled(false);
}

// --- WordLink ---

void VPreferenceController::buildWordLinkDataSource() {
  dataTypes_ = services_.wordLink.sortedDataTypes();
  std::vector<std::string> titles;
  for (const bridge::WordLinkDataType& type : dataTypes_) titles.push_back(type.title);
  Control& popUp = control("dataTypePopUp");
  popUp.setRows(std::move(titles));
  popUp.setEnabled(!dataTypes_.empty());
  const std::string last = services_.defaults.textValue("WordLinkPreferencesLastSelectedDataType");
  // Starts with the first type, for when the stored name is not found, or with -1 when there are
  // no types.
  int chosen = dataTypes_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < dataTypes_.size(); ++i) {
    if (dataTypes_[i].name == last) chosen = static_cast<int>(i);
  }
  popUp.selectRow(chosen);
  table("promotedResourceTable").selectRow(-1);
  table("defaultResourceTable").selectRow(-1);
  reloadVerbTables();
}

// Empty when nothing is chosen or the row lies outside the list. It returns a copy, which stays
// usable when editVerbs() replaces dataTypes_.
std::optional<bridge::WordLinkDataType> VPreferenceController::selectedDataType() const {
  const int row = control("dataTypePopUp").selectedRow();
  if (row < 0 || row >= static_cast<int>(dataTypes_.size())) return std::nullopt;
  return dataTypes_[static_cast<std::size_t>(row)];
}

void VPreferenceController::reloadVerbTables() {
  const std::optional<bridge::WordLinkDataType> type = selectedDataType();
  // Both sources are filled before either table reloads. Without a chosen type they become empty,
  // so no verbs of the previous type stay on show.
  promotedSource_->verbs = type ? type->userPromotedVerbs : std::vector<bridge::WordLinkVerb>{};
  defaultSource_->verbs = type ? type->defaultVerbs : std::vector<bridge::WordLinkVerb>{};
  table("promotedResourceTable").reloadData();
  table("defaultResourceTable").reloadData();
  updateVerbButtons();
}

void VPreferenceController::wordLinkDataTypeSelected() {
  const std::optional<bridge::WordLinkDataType> type = selectedDataType();
  if (!type) return;
  // Stored before the rebuild, because buildWordLinkDataSource() finds the type to select by this
  // stored name; the other way round the pop-up would jump back to the previous type.
  store("WordLinkPreferencesLastSelectedDataType", type->name);
  buildWordLinkDataSource();
}

// Chooses a type by its visible title, the first match counting, and then does the same as a
// choice by the user, including storing it. An unknown title changes nothing.
void VPreferenceController::setWordlinkPopupToDataType(std::string_view title) {
  for (std::size_t i = 0; i < dataTypes_.size(); ++i) {
    if (dataTypes_[i].title != title) continue;
    control("dataTypePopUp").selectRow(static_cast<int>(i));
    wordLinkDataTypeSelected();
    return;
  }
}

void VPreferenceController::updateVerbButtons() {
  const int rows = promotedSource_->numberOfRows();
  const int row = table("promotedResourceTable").selectedRow();
  const bool selected = row >= 0 && row < rows;
  control("wordLinkRemoveButton").setEnabled(selected);
  control("wordLinkUpButton").setEnabled(selected && rows > 1 && row > 0);
  control("wordLinkDownButton").setEnabled(selected && rows > 1 && row < rows - 1);
  const int defaultRow = table("defaultResourceTable").selectedRow();
  control("promoteButton").setEnabled(defaultRow >= 0 && defaultRow < defaultSource_->numberOfRows());
  // Select All and Clear All work on the whole list, so they need a data type but no selected row.
  const bool typed = selectedDataType().has_value();
  control("selectAllButton").setEnabled(typed);
  control("clearAllButton").setEnabled(typed);
}

// The common path of the verb changes: the service makes the edit, the lists are read back and
// both tables reload. The row is the verb to act on, and the last two arguments are the rows to
// select afterwards, with -1 for none.
void VPreferenceController::editVerbs(VerbEdit edit, int row, int promotedAfter, int defaultAfter) {
  const std::optional<bridge::WordLinkDataType> type = selectedDataType();
  if (!type || row < 0) return;
  services_.wordLink.editVerbs(type->name, edit, static_cast<std::size_t>(row));
  const int chosen = control("dataTypePopUp").selectedRow();
  dataTypes_ = services_.wordLink.sortedDataTypes();
  // The list keeps its order; the type stays chosen.
  if (chosen >= static_cast<int>(dataTypes_.size())) control("dataTypePopUp").selectRow(-1);
  reloadVerbTables();
  // The wanted row is checked against the count after the edit. Removing or promoting changes the
  // number of promoted verbs, and a row beyond the end becomes no selection.
  table("promotedResourceTable").selectRow(promotedAfter < promotedSource_->numberOfRows() ? promotedAfter : -1);
  table("defaultResourceTable").selectRow(defaultAfter < defaultSource_->numberOfRows() ? defaultAfter : -1);
  // Needed once more, because reloadVerbTables() set the buttons before the new rows were
  // selected.
  updateVerbButtons();
}

}  // namespace shell
