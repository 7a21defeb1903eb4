/*
 * Runs the window that lists the user's own collections and the sheet that creates or changes one.
 * The main window's tables read names and resources from the collection store on demand, while the
 * sheet works on a private list, editedCollectionArray_, filled by openSheet and written back only
 * by acceptChanges. Cancel, Escape and closing the sheet share one path that leaves the store
 * alone. The views point at data sources the controller owns, so these are detached before they
 * are destroyed. The chosen arrangement of the resource tree is kept in the user defaults.
 */
#include "searchui/library/define_collections.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/log/log.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/property_list.h"
#include "platform/ui/alert.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline_view.h"
#include "platform/ui/sheet.h"
#include "platform/ui/table_view.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/view/device.h"
#include "searchui/library/resource_outline.h"

namespace searchui {
namespace {

using platform::ui::Layout;
using Node = VResourceOutlineViewDataNode;

constexpr platform::ViewSize kDefineCollectionsSize{420, 460};
constexpr platform::ViewSize kSheetSize{620, 440};

// Strips spaces and tabs at both ends and leaves inner ones. For two spaces, "My set" and a tab,
// first is 2 and last is 7, so 7 - 2 + 1 = 6 characters remain. A text of blanks alone gives the
// empty string, which the callers treat as unnamed.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

platform::ui::TableColumn Column(const char* identifier, const char* title) {
  platform::ui::TableColumn column;
  column.identifier = identifier;
  column.title = title;
  return column;
}

}  // namespace

// A one-column table read through the controller.
class VDefineCollectionsController::Table final : public platform::ui::TableDataSource {
 public:
  // Both functions are asked anew on each call and nothing is cached, so after a change the view
  // only needs reloadData.
  Table(std::function<int()> rows, std::function<std::string(int)> text)
      : rows_(std::move(rows)), text_(std::move(text)) {}
  int numberOfRows() override { return rows_(); }
  platform::ui::TableCell objectValue(const std::string&, int row) override {
    platform::ui::TableCell cell;
    // The row is checked against the current count, so the text function may index its list
    // without a check of its own, as the one for the edited list does. A row out of range shows as
    // an empty cell.
    if (row >= 0 && row < rows_()) cell.text = text_(row);
    return cell;
  }

 private:
  std::function<int()> rows_;
  std::function<std::string(int)> text_;
};

// The order matters. The build steps create the controls that the later steps use through stored
// pointers, and the saved arrangement needs the popup's rows. Actions are connected last, so
// nothing selected or set while building can run a handler on a half-built controller.
VDefineCollectionsController::VDefineCollectionsController(LibraryWindowServices services) : services_(services) {
  buildMainWindow();
  buildSheet();
  restoreArrangementAndFrame();
  makeTables();
  connectActions();
}

void VDefineCollectionsController::buildMainWindow() {
  mainWindow_ = services_.toolkit.makeWindow({"defineCollectionsWindow",
                                              "Define Collections",
                                              {0, 0, kDefineCollectionsSize.width, kDefineCollectionsSize.height}});
  mainWindow_->setContent(Layout::box(
      "defineCollectionsContent", true,
      {Layout::label("collectionListLabel", "Collections:"),
       Layout::table("collectionListTable", {Column("name", "Collection")}),
       Layout::label("collectionResourcesLabel", "Resources in the collection:"),
       Layout::table("collectionResourcesTable", {Column("title", "Resource")}),
       Layout::box(
           "collectionButtons", false,
           {Layout::button("helpButton", "Help"), Layout::label("buttonSpace", ""),
            Layout::button("newCollectionButton", "New..."), Layout::button("modifyCollectionButton", "Modify..."),
            Layout::button("copyCollectionButton", "Copy"), Layout::button("deleteCollectionButton", "Delete")})}));
  // Controls are found by the identifiers given in the layout above, and the result is used at
  // once. An identifier changed in the layout must change in each lookup too, including those in
  // other methods.
  collectionListTable_ = mainWindow_->control("collectionListTable")->tableView();
  collectionResourcesTable_ = mainWindow_->control("collectionResourcesTable")->tableView();
  mainWindow_->control("buttonSpace")->setSize({20, 0});
}

void VDefineCollectionsController::buildSheet() {
  // The add and remove buttons are arrows: a larger font reads better.
  Layout addButton = Layout::button("addButton", "\u2192");
  Layout removeButton = Layout::button("removeButton", "\u2190");
  // The size has to be set before the two layouts are put into the box for the move buttons below.
  addButton.textStyle.points = removeButton.textStyle.points = platform::currentDevice().systemFontSize() + 5;
  sheet_ = std::make_unique<platform::ui::Sheet>(
      services_.toolkit, platform::ui::WindowOptions{"collectionSheet",
                                                     "Collection",
                                                     {0, 0, kSheetSize.width, kSheetSize.height},
                                                     platform::ui::WindowStyle::kSheet});
  // The tree and the chosen list share the sheet's height and width.
  Layout tree = Layout::outline("resourceOutline");
  tree.size = {260, 280};
  Layout library = Layout::box(
      "libraryColumn", true,
      {Layout::box("libraryControls", false, {Layout::popUpButton("arrangeByPopup"), Layout::textField("searchField")}),
       tree});
  library.expands = true;
  Layout editedList = Layout::table("editedCollectionTable", {Column("title", "Chosen Resources")});
  // The same size as the tree: two blocks of 260 take 520 of the sheet's 620, leaving 100 for the
  // move buttons and the gaps.
  editedList.size = {260, 280};
  Layout choices = Layout::box("choiceRow", false,
                               {library, Layout::box("moveButtons", true, {addButton, removeButton}), editedList});
  choices.expands = true;
  sheet_->window().setContent(Layout::box(
      "collectionSheetContent", true,
      {Layout::box("nameRow", false,
                   {Layout::label("collectionNameLabel", "Name:"), Layout::textField("collectionNameField")}),
       choices,
       Layout::box("sheetButtons", false,
                   {Layout::label("sheetSpace", ""), Layout::button("cancelButton", "Cancel"),
                    Layout::button("okButton", "OK")})}));
  platform::ui::Window& sheet = sheet_->window();
  editedCollectionTable_ = sheet.control("editedCollectionTable")->tableView();
  resourceOutline_ = sheet.control("resourceOutline")->outlineView();
  arrangeByPopup_ = sheet.control("arrangeByPopup");
  searchField_ = sheet.control("searchField");
  collectionNameField_ = sheet.control("collectionNameField");
  okButton_ = sheet.control("okButton");
  sheet.control("sheetSpace")->setSize({300, 0});
  resourceOutline_->setAllowsMultipleSelection(true);
  // A cut-off name shows whole in a tool tip; unlike My Library's, no
  // margin and no indentation count.
  resourceOutline_->setToolTipRule(platform::ui::ToolTipRule::kCellWidth);
  for (platform::ui::TableView* table : {collectionListTable_, collectionResourcesTable_, editedCollectionTable_})
    table->setToolTipsWhereCut(true);
  // The rows must be there before one can be selected. Title order is the starting choice and
  // stays when the defaults hold no usable arrangement. The row number itself is later passed to
  // the data source as the arrangement.
  arrangeByPopup_->setRows(ArrangementTitles());
  arrangeByPopup_->selectRow(kByTitle);
}

void VDefineCollectionsController::restoreArrangementAndFrame() {
  const platform::PropertyDictionary saved = services_.defaults.dictionaryValue(kDefineCollectionsDefault);
  const auto arrangeBy = saved.find("ArrangeBy");
  // The arrangement is stored by its title. An entry that is missing or not a string is passed
  // over, and setArrangeBy ignores a title it does not know.
  if (arrangeBy != saved.end() && arrangeBy->second.get<std::string>())
    setArrangeBy(*arrangeBy->second.get<std::string>());

  const std::vector<platform::ui::Screen> screens = services_.toolkit.screens();
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    // Centres the window in the first screen's work area. For an area of 1440 by 900 at the
    // origin, x is (1440 - 420) / 2 = 510 and y is (900 - 460) / 2 = 220. With no screens the
    // frame given to makeWindow stays.
    mainWindow_->setFrame({area.x + (area.width - kDefineCollectionsSize.width) / 2,
                           area.y + (area.height - kDefineCollectionsSize.height) / 2, kDefineCollectionsSize.width,
                           kDefineCollectionsSize.height});
  }
  mainWindow_->setFrameAutosaveName(kDefineCollectionsAutosaveName, services_.defaults, screens);

  okButton_->makeDefaultButton();
  okButton_->setToolTip(kUnnamedCollectionTip);
}

void VDefineCollectionsController::makeTables() {
  collectionList_ = std::make_unique<Table>(
      [this] { return static_cast<int>(services_.collections.userDefinedCollectionCount()); },
      [this](int row) {
        // The names are fetched again for each row, and the bound is checked against this new list
        // because the count came from a separate call to the store.
        const std::vector<std::string> names = services_.collections.userDefinedCollectionsList();
        return row < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(row)] : std::string();
      });
  collectionResources_ = std::make_unique<Table>(
      [this] {
        // With no collection selected the table has no rows, so the text function below is not
        // asked for a resource of the empty name.
        const std::string name = selectedCollectionName();
        return name.empty() ? 0 : static_cast<int>(services_.collections.resourcesInCollection(name).size());
      },
      [this](int row) { return services_.collections.resourceNameInCollection(selectedCollectionName(), row); });
  editedList_ = std::make_unique<Table>([this] { return static_cast<int>(editedCollectionArray_.size()); },
                                        [this](int row) {
                                          // An entry without a resource still takes up a row,
                                          // shown empty, so that table rows and positions in the
                                          // list keep matching for removeResource.
                                          const auto& resource = editedCollectionArray_[static_cast<std::size_t>(row)];
                                          return resource ? resource->preferredTitle() : std::string();
                                        });
  // Only the main window's tables get their sources here. The edited list is attached by openSheet
  // and detached when the sheet ends.
  collectionListTable_->setDataSource(collectionList_.get());
  collectionResourcesTable_->setDataSource(collectionResources_.get());
  collectionListTable_->reloadData();
  // Called directly because the selection handler is not connected yet; it sets the first state of
  // the buttons.
  collectionSelectionChanged();
}

void VDefineCollectionsController::connectActions() {
  platform::ui::Window& sheet = sheet_->window();
  collectionListTable_->onSelectionChanged = [this] { collectionSelectionChanged(); };
  collectionListTable_->onDoubleAction = [this](int) { modifyCollection(); };
  collectionResourcesTable_->onDoubleAction = [this](int row) { openSelectedResource(row); };
  editedCollectionTable_->onSelectionChanged = [this] {
    // Looked up through sheet_ on each call instead of capturing the local reference above, which
    // ends with this method.
    sheet_->window().control("removeButton")->setEnabled(editedCollectionTable_->selectedRow() >= 0);
  };
  editedCollectionTable_->onDoubleAction = [this](int) { removeResource(); };
  resourceOutline_->onDoubleAction = [this](int) { addResource(); };
  mainWindow_->control("helpButton")->onClick = [this] { openCollectionsHelp(); };
  mainWindow_->control("newCollectionButton")->onClick = [this] { newCollection(); };
  mainWindow_->control("modifyCollectionButton")->onClick = [this] { modifyCollection(); };
  mainWindow_->control("copyCollectionButton")->onClick = [this] { copyCollection(); };
  mainWindow_->control("deleteCollectionButton")->onClick = [this] { deleteCollection(); };
  sheet.control("addButton")->onClick = [this] { addResource(); };
  sheet.control("removeButton")->onClick = [this] { removeResource(); };
  sheet.control("cancelButton")->onClick = [this] { cancelChanges(); };
  okButton_->onClick = [this] { acceptChanges(); };
  arrangeByPopup_->onAction = [this] { selectArrangeByOption(); };
  collectionNameField_->onTextChanged = [this] { validateSheetOKButton(); };
  collectionNameField_->onCommand = [this](std::string_view command) {
    if (command != "insertNewline") return false;
    // Return does the same as the OK button but respects its disabled state. The command is
    // reported as handled either way, so Return on a bad name does nothing.
    if (okButton_->isEnabled()) acceptChanges();
    return true;
  };
  searchField_->onCommand = [this](std::string_view command) {
    if (command != "insertNewline") return false;
    // The search field has no text-changed handler, so typing alone does not filter; the tree
    // follows on Return or when the arrangement is changed.
    filterResources();
    return true;
  };
  sheet.onCancel = [this] { cancelChanges(); };
  sheet.shouldClose = [this] {
    // Refuses the close itself and ends the sheet through cancelChanges, so that closing cleans up
    // in the same way as Cancel.
    cancelChanges();
    return false;
  };
  // Closing only hides: the next opening shows the same window.
  mainWindow_->shouldClose = [this] {
    // While the sheet is up the main window can be neither closed nor hidden, since the sheet is
    // attached to it.
    if (!sheet_->isShown()) mainWindow_->hide();
    return false;
  };
  sheet_->onEnded = [this](int) {
    // The result code is ignored, as acceptChanges has already stored the list before it ends the
    // sheet. Anything still to be read from the list must therefore be read before end() is
    // called.
    editedCollectionArray_.clear();
    editedCollectionTable_->setDataSource(nullptr);
  };
}

VDefineCollectionsController::~VDefineCollectionsController() {
  // The views hold plain pointers to sources this controller owns. Detaching them first keeps a
  // view from reading a source that is already gone, whatever the order in which the members are
  // destroyed.
  if (resourceOutline_ != nullptr) resourceOutline_->setDataSource(nullptr);
  if (editedCollectionTable_ != nullptr) editedCollectionTable_->setDataSource(nullptr);
  if (collectionListTable_ != nullptr) collectionListTable_->setDataSource(nullptr);
  if (collectionResourcesTable_ != nullptr) collectionResourcesTable_->setDataSource(nullptr);
}

platform::ui::Window& VDefineCollectionsController::sheetWindow() { return sheet_->window(); }

void VDefineCollectionsController::displayWindow() {
  mainWindow_->show();
  mainWindow_->makeKeyAndOrderFront();
}

// ---- The collection list

std::string VDefineCollectionsController::selectedCollectionName() const {
  // The table's row is used as an index into the store's current list, so both must have the same
  // order. No selection, or a row beyond a list that has since shrunk, gives the empty string,
  // which callers take as "nothing selected".
  const int row = collectionListTable_->selectedRow();
  const std::vector<std::string> names = services_.collections.userDefinedCollectionsList();
  return row >= 0 && row < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(row)] : std::string();
}

void VDefineCollectionsController::collectionSelectionChanged() {
  collectionResourcesTable_->reloadData();
  // Modify, Copy and Delete need a selected collection; New and Help stay enabled regardless.
  const bool selected = !selectedCollectionName().empty();
  for (const char* id : {"modifyCollectionButton", "copyCollectionButton", "deleteCollectionButton"})
    mainWindow_->control(id)->setEnabled(selected);
}

void VDefineCollectionsController::reloadLists() {
  collectionListTable_->reloadData();
  // Called explicitly so that the resource table and the buttons are right whether or not
  // reloading reports a change of selection.
  collectionSelectionChanged();
}

void VDefineCollectionsController::selectCollection(const std::string& name) {
  const std::vector<std::string> names = services_.collections.userDefinedCollectionsList();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return;
  // The table must reload before the row is selected, because a collection just added has no row
  // in it yet. A name missing from the store's list leaves the selection as it was.
  collectionListTable_->reloadData();
  collectionListTable_->selectRow(static_cast<int>(found - names.begin()));
  collectionSelectionChanged();
}

void VDefineCollectionsController::openSelectedResource(int row) {
  const std::string name = selectedCollectionName();
  // The row comes from a double click and is checked against the store again, as the lookup of the
  // resource ID below relies on a valid position.
  if (name.empty() || row < 0 || row >= static_cast<int>(services_.collections.resourcesInCollection(name).size()))
    return;
  // Without a registered command executor a double click does nothing.
  if (!frontend::isRegistered<shell::CommandExecutor>()) return;
  shell::VVestamarParameters command;
  command.setValue("jump", "");
  // setValue takes the value first and the key second: the resource's ID goes under "res".
  command.setValue(services_.collections.resourceIDInCollection(name, row), "res");
  frontend::implementation<shell::CommandExecutor>().executeCommand(command);
}

void VDefineCollectionsController::openCollectionsHelp() {
  // The help service is optional. Without it the button only leaves a warning in the log, if that
  // level is on.
  if (services_.help != nullptr)
    services_.help->openHelpAnchor("DefineCollections");
  else if (LogLevelEnabled(kLogWarning))
    VLogMessage(kLogWarning, "DefineCollections", "No help is installed");
}

bool VDefineCollectionsController::confirmReplace(const std::string& name) {
  platform::ui::Alert alert;
  alert.identifier = "replaceCollectionAlert";
  alert.style = platform::ui::Alert::Style::kCritical;
  alert.message = "A collection with the name \"" + name + "\" already exists. Do you want to replace it?";
  alert.information = "Replaced collections are deleted and cannot be restored.";
  // Replace has to stay first, since the answer is compared with kAlertFirstButton. Any other
  // answer counts as a refusal.
  alert.buttons = {{"Replace", "replaceButton"}, {"Cancel", "cancelButton"}};
  // Application-modal: no parent window.
  return services_.toolkit.runAlert(alert, nullptr) == platform::ui::kAlertFirstButton;
}

void VDefineCollectionsController::copyCollection() {
  const std::string name = selectedCollectionName();
  if (name.empty()) return;
  const std::string copy = "Copy of " + name;
  const Collections::Resources resources = services_.collections.resourcesInCollection(name);
  bool replace = false;
  if (services_.collections.collectionNameExists(copy)) {
    // Refusing ends the copy with the store unchanged; no other name is tried.
    if (!confirmReplace(copy)) return;
    replace = true;
  }
  // When replacing, the collection to overwrite is the one owning the file for the new name, and
  // modifyCollection is given that owner's name. If the store reports no owner, the copy is added
  // like a new one.
  const std::optional<std::string> owner = replace ? services_.collections.collectionOwningFileOf(copy) : std::nullopt;
  const bool saved = owner ? services_.collections.modifyCollection(*owner, copy, resources)
                           : services_.collections.addCollection(copy, resources);
  if (saved) {
    selectCollection(copy);
    reloadLists();
  }
}

void VDefineCollectionsController::deleteCollection() {
  const std::string name = selectedCollectionName();
  if (name.empty()) return;
  platform::ui::Alert alert;
  alert.identifier = "deleteCollectionAlert";
  alert.style = platform::ui::Alert::Style::kCritical;
  alert.message = "Are you sure you want to delete the collection \"" + name + "\"?";
  alert.information = "Deleted collections cannot be restored.";
  alert.buttons = {{"Delete", "deleteButton"}, {"Cancel", "cancelButton"}};
  // A sheet on the window.
  if (services_.toolkit.runAlert(alert, mainWindow_.get()) == platform::ui::kAlertFirstButton) {
    const std::string current = selectedCollectionName();
    if (!current.empty()) services_.collections.removeCollection(current);
  }
  // Runs after a refusal as well, and brings the list, the resources and the buttons in line with
  // the store.
  reloadLists();
}

// ---- The sheet

void VDefineCollectionsController::setUpOutlineViewDataSource() {
  // Teardown goes from the view inwards: the view lets go of outline_, then outline_ is destroyed,
  // as it holds a reference to the data source that the next statement replaces.
  resourceOutline_->setDataSource(nullptr);
  outline_.reset();
  outlineViewDataSource_ = std::make_unique<VResourceOutlineViewDataSource>(
      ResourceOutlineServices{services_.catalogue, services_.collections, services_.defaults, services_.iconFolder},
      arrangeByPopup_->selectedRow(), kAllKnownResources);
  // The search text is not cleared between openings, so it is applied before the view reads the
  // new tree. Otherwise the field and the rows shown would disagree.
  outlineViewDataSource_->filterDataSource(searchField_->text());
  outline_ = std::make_unique<LibraryOutline>(*outlineViewDataSource_, [this] {
    sheet_->window().control("addButton")->setEnabled(resourceOutline_->selectedRow() >= 0);
  });
  resourceOutline_->setDataSource(outline_.get());
  resourceOutline_->reloadData();
}

void VDefineCollectionsController::openSheet(const std::string* modifiedName) {
  // A second request while the sheet is up is ignored, so the edits in progress are not
  // overwritten.
  if (sheet_->isShown()) return;
  modifiedCollectionName_.reset();
  // Keeps a copy of the name, since the caller's string is a local. An empty optional is how
  // acceptChanges tells a new collection from a changed one.
  if (modifiedName != nullptr) modifiedCollectionName_ = *modifiedName;
  // Each opening shows the library as it is now.
  setUpOutlineViewDataSource();
  // This is a working copy. Adding and removing touch only this list, so cancelling has nothing to
  // undo in the store.
  editedCollectionArray_ =
      modifiedName != nullptr ? services_.collections.resourcesInCollection(*modifiedName) : Collections::Resources{};
  editedCollectionTable_->setDataSource(editedList_.get());
  editedCollectionTable_->reloadData();
  collectionNameField_->setText(modifiedName != nullptr ? *modifiedName : std::string());
  // Checked directly so that OK and its tip fit the name just set, without relying on the
  // text-changed handler.
  validateSheetOKButton();
  resourceOutline_->selectRow(-1);
  editedCollectionTable_->selectRow(-1);
  sheet_->window().control("addButton")->setEnabled(false);
  sheet_->window().control("removeButton")->setEnabled(false);
  sheet_->begin(*mainWindow_);
  collectionNameField_->grabFocus();
}

void VDefineCollectionsController::newCollection() { openSheet(nullptr); }

void VDefineCollectionsController::modifyCollection() {
  const std::string name = selectedCollectionName();
  if (!name.empty()) openSheet(&name);
}

void VDefineCollectionsController::setArrangeBy(const std::string& title) {
  const std::vector<std::string>& rows = ArrangementTitles();
  const auto found = std::find(rows.begin(), rows.end(), title);
  // An unknown title leaves the current row selected.
  if (found != rows.end()) arrangeByPopup_->selectRow(static_cast<int>(found - rows.begin()));
}

void VDefineCollectionsController::saveButtonStateToUserDefaults() {
  platform::PropertyDictionary state;
  // Saves the title, not the row number, so a stored choice still fits if the rows are ever put in
  // another order.
  state["ArrangeBy"] = platform::PropertyValue(arrangeByPopup_->text());
  services_.defaults.set(kDefineCollectionsDefault, platform::PropertyValue(std::move(state)));
  SaveDefaults(services_.defaults);
}

void VDefineCollectionsController::selectArrangeByOption() {
  // The data source exists only once the sheet has been opened; before that the choice is just
  // saved, and setUpOutlineViewDataSource reads it from the popup. The filter is applied again
  // after the tree is generated anew.
  if (outlineViewDataSource_) {
    outlineViewDataSource_->generateDataSource(arrangeByPopup_->selectedRow(), kAllKnownResources);
    outlineViewDataSource_->filterDataSource(searchField_->text());
    resourceOutline_->reloadData();
  }
  saveButtonStateToUserDefaults();
}

void VDefineCollectionsController::filterResources() {
  if (!outlineViewDataSource_) return;
  outlineViewDataSource_->filterDataSource(searchField_->text());
  resourceOutline_->reloadData();
}

void VDefineCollectionsController::addResourcesFromNode(const Node& node) {
  // Resource nodes are added themselves; any other node passes the call on to its children, so
  // choosing a group adds all resources below it. If a group holds A and B and A is already
  // chosen, only B is added.
  if (node.nodeType() == Node::kResourceNode) {
    const shell::ResourceRef& resource = node.resourceReference();
    if (!resource) return;
    // A resource can be reached more than once, for example through a selected group and its own
    // selected row, so it is added only if the list does not have it yet.
    const bool present = std::any_of(editedCollectionArray_.begin(), editedCollectionArray_.end(),
                                     [&](const auto& chosen) { return chosen == resource; });
    if (present) return;
    editedCollectionArray_.push_back(resource);
    // The list is sorted again after each addition, by sort title and not by the title shown.
    // Resources with equal sort titles keep their order.
    std::stable_sort(editedCollectionArray_.begin(), editedCollectionArray_.end(),
                     [](const auto& a, const auto& b) { return a->preferredSortTitle() < b->preferredSortTitle(); });
    return;
  }
  if (!node.childNodes()) return;
  for (const Node::Ref& child : *node.childNodes()) {
    if (child) addResourcesFromNode(*child);
  }
}

void VDefineCollectionsController::addResource() {
  if (!outlineViewDataSource_) return;
  std::vector<platform::ui::OutlineItem> items;
  // The items are gathered before the selection is cleared, because the rows can no longer be
  // asked for afterwards.
  for (int row : resourceOutline_->selectedRows()) items.push_back(resourceOutline_->itemAtRow(row));
  resourceOutline_->selectRow(-1);
  for (platform::ui::OutlineItem item : items) {
    if (item != nullptr) addResourcesFromNode(VResourceOutlineViewDataSource::nodeOf(item));
  }
  editedCollectionTable_->reloadData();
  validateSheetOKButton();
}

void VDefineCollectionsController::removeResource() {
  const int row = editedCollectionTable_->selectedRow();
  // With nothing selected the row is below 0 and nothing is removed, so the double click and the
  // button can share this method.
  if (row >= 0 && row < static_cast<int>(editedCollectionArray_.size()))
    editedCollectionArray_.erase(editedCollectionArray_.begin() + row);
  editedCollectionTable_->reloadData();
  sheet_->window().control("removeButton")->setEnabled(editedCollectionTable_->selectedRow() >= 0);
  validateSheetOKButton();
}

std::string VDefineCollectionsController::trimmedName() const { return Trimmed(collectionNameField_->text()); }

void VDefineCollectionsController::validateSheetOKButton() {
  // Works on the trimmed name, so a field of blanks counts as unnamed. A name already in use does
  // not disable OK; acceptChanges asks about that.
  const std::string name = trimmedName();
  // The store refuses the reserved names without a word: say so here.
  const bool reserved = name == kAllKnownResources || name == kAllOpenResources;
  okButton_->setEnabled(!name.empty() && !reserved);
  okButton_->setToolTip(name.empty() ? kUnnamedCollectionTip : reserved ? kReservedCollectionTip : "");
}

// Leaves the store alone; the handler for the sheet's end drops the working copy.
void VDefineCollectionsController::cancelChanges() { sheet_->end(platform::ui::kModalAborted); }

void VDefineCollectionsController::acceptChanges() {
  const std::string name = trimmedName();
  // Repeats the rule of validateSheetOKButton, so a name the store refuses does not get this far
  // even if the button's state is out of date.
  if (name.empty() || name == kAllKnownResources || name == kAllOpenResources) return;
  Collections& store = services_.collections;
  // Keeping its own name is no conflict for a changed collection. Changing "Maps" and leaving the
  // name asks nothing; renaming it to an existing "Atlas", or creating a new "Maps", asks first.
  const bool conflict =
      !(modifiedCollectionName_ && name == *modifiedCollectionName_) && store.collectionNameExists(name);
  // The stored collection whose file the name takes; the replace removes it.
  std::optional<std::string> replaced;
  if (conflict) {
    if (!confirmReplace(name)) {
      // After a refusal the sheet stays open with the edits kept, ready for another name.
      collectionNameField_->grabFocus();
      return;
    }
    replaced = store.collectionOwningFileOf(name);
  }
  if (modifiedCollectionName_) {
    // Renaming onto another collection removes that one first. If the name's file already belongs
    // to the collection being changed, the removal is skipped, as it would delete the very
    // collection about to be modified.
    if (replaced && *replaced != *modifiedCollectionName_ && !store.removeCollection(*replaced)) return;
    if (!store.modifyCollection(*modifiedCollectionName_, name, editedCollectionArray_)) return;
    selectCollection(name);
    reloadLists();
  } else {
    // A new collection that replaces one is written over the file's owner instead of being added
    // beside it.
    const bool saved = replaced ? store.modifyCollection(*replaced, name, editedCollectionArray_)
                                : store.addCollection(name, editedCollectionArray_);
    // When saving fails the sheet stays open, so the name and the chosen resources are not lost.
    if (!saved) return;
    selectCollection(name);
    reloadLists();
  }
  // Must come last: ending the sheet clears editedCollectionArray_, which the store calls above
  // still read.
  sheet_->end(platform::ui::kModalStopped);
}

}  // namespace searchui
