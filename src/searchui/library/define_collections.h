// The define collections window (`VDefineCollectionsController`): the
// user's collections and the selected one's resources, with buttons to make,
// modify, copy and delete collections. A sheet edits one collection: its
// name, the library's tree (every known resource, arranged and filtered as
// in My Library) and the resources chosen so far. Saving goes through the
// collections store, which writes the file and tells the other windows. The
// arrangement is kept under the user default "DefineCollections". One window
// per process. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/searchui.h"
#include "searchui/library/my_library.h"

namespace platform::ui {
class Sheet;
class TableView;
}  // namespace platform::ui

namespace searchui {

class VResourceOutlineViewDataNode;

inline constexpr const char* kDefineCollectionsDefault = "DefineCollections";
inline constexpr const char* kDefineCollectionsAutosaveName = "DefineCollectionsScreenPositionAutosave";
inline constexpr const char* kUnnamedCollectionTip = "The collection must be named before it can be saved.";
inline constexpr const char* kReservedCollectionTip = "This name is reserved for the library's own collections.";

class VDefineCollectionsController {
 public:
  explicit VDefineCollectionsController(LibraryWindowServices services);
  ~VDefineCollectionsController();
  VDefineCollectionsController(const VDefineCollectionsController&) = delete;
  VDefineCollectionsController& operator=(const VDefineCollectionsController&) = delete;

  void displayWindow();
  platform::ui::Window& mainWindow() { return *mainWindow_; }
  platform::ui::Window& sheetWindow();

  // The controls' actions.
  void newCollection();
  void modifyCollection();
  void copyCollection();
  void deleteCollection();
  void openSelectedResource(int row);
  void openCollectionsHelp();
  void selectArrangeByOption();
  void filterResources();
  void addResource();
  void removeResource();
  void cancelChanges();
  void acceptChanges();

  void setArrangeBy(const std::string& title);
  void saveButtonStateToUserDefaults();
  void selectCollection(const std::string& name);
  void validateSheetOKButton();
  // The resources the sheet holds, in their order.
  const Collections::Resources& editedCollection() const { return editedCollectionArray_; }

 private:
  class Table;

  // The construction's steps: the window, the sheet, the saved arrangement
  // and frame, the tables' sources, then the actions.
  void buildMainWindow();
  void buildSheet();
  void restoreArrangementAndFrame();
  void makeTables();
  void connectActions();
  void openSheet(const std::string* modifiedName);
  void setUpOutlineViewDataSource();
  void addResourcesFromNode(const VResourceOutlineViewDataNode& node);
  // Asks before overwriting the collection whose file `name` would take;
  // true to go on.
  bool confirmReplace(const std::string& name);
  void reloadLists();
  void collectionSelectionChanged();
  std::string selectedCollectionName() const;
  std::string trimmedName() const;

  LibraryWindowServices services_;
  std::unique_ptr<platform::ui::Window> mainWindow_;
  std::unique_ptr<platform::ui::Sheet> sheet_;
  platform::ui::TableView* collectionListTable_ = nullptr;
  platform::ui::TableView* collectionResourcesTable_ = nullptr;
  platform::ui::TableView* editedCollectionTable_ = nullptr;
  platform::ui::OutlineView* resourceOutline_ = nullptr;
  platform::ui::Control* arrangeByPopup_ = nullptr;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* collectionNameField_ = nullptr;
  platform::ui::Control* okButton_ = nullptr;
  std::unique_ptr<Table> collectionList_;
  std::unique_ptr<Table> collectionResources_;
  std::unique_ptr<Table> editedList_;
  std::unique_ptr<VResourceOutlineViewDataSource> outlineViewDataSource_;
  std::unique_ptr<LibraryOutline> outline_;
  Collections::Resources editedCollectionArray_;
  std::optional<std::string> modifiedCollectionName_;
};

}  // namespace searchui
