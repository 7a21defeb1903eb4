/*
 * Shows a window that is built once and reused: addFavorite fills it, turns the event loop until a
 * handler ends the session through closeAdd, then appends the favourite to the selected folder's
 * list. The outline reads the favourites tree directly, with this object as its data source and
 * entry addresses as its row items. Folders made in the sheet enter the tree at once, through
 * createNewFolder, while the session is still running. The session pointer is set only for the
 * span of that session, and both closing and a second start depend on it.
 */
#include "shell/favourites/add_favourite_dialog.h"

#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "shell/favourites/favourite_controller.h"
#include "shell/favourites/favourite_dialogs.h"
#include "shell/favourites/new_folder_sheet.h"
#include "shell/util/help_system.h"

namespace shell {

using platform::ui::Layout;
using platform::ui::ModalSession;
using platform::ui::OutlineItem;

namespace {

// Valid only for folder rows: the root row's item is the address of a char, not of an entry, so
// callers must rule it out first.
const FavouriteEntry* entryOf(OutlineItem item) { return static_cast<const FavouriteEntry*>(item); }

}  // namespace

AddFavouriteDialog::AddFavouriteDialog(platform::ui::Toolkit& toolkit, VFavouriteController& favourites,
                                       HelpSystem* help, platform::UserDefaults* defaults)
    : toolkit_(toolkit), favourites_(favourites), help_(help), defaults_(defaults) {}

// The close handler and the outline's data source point back to this object, so both are detached
// before its members go. Without a window there is nothing to detach.
AddFavouriteDialog::~AddFavouriteDialog() {
  if (window_) {
    window_->shouldClose = nullptr;
    if (auto* outline = window_->control("addToFavoritesOutline")->outlineView()) outline->setDataSource(nullptr);
  }
}

platform::ui::Window* AddFavouriteDialog::newFolderWindow() const {
  return newFolder_ ? &newFolder_->window() : nullptr;
}

void AddFavouriteDialog::makeWindow() {
  if (window_) return;
  window_ = toolkit_.makeWindow({"addToFavoritesPanel", "Add to Favorites", {0, 0, 420, 380}});
  Layout buttons =
      Layout::box("addToFavoritesButtons", false,
                  {Layout::button("addToFavoritesHelpButton", "Help"),
                   Layout::button("newFolderAddButton", "New Folder..."), Layout::label("addToFavoritesSpacer", ""),
                   Layout::button("cancelAddButton", "Cancel"), Layout::button("addButton", "Add")});
  // Child 2 is the empty spacer label; it takes up the spare width between the left-hand buttons
  // and Cancel and Add.
  buttons.children[2].expands = true;
  buttons.padding = 0;
  Layout content = Layout::box(
      "addToFavoritesContent", true,
      {Layout::label("titleLabel", "Title:"), Layout::textField("titleField"),
       Layout::label("folderLabel", "Add to folder:"), Layout::outline("addToFavoritesOutline"), std::move(buttons)});
  content.padding = 12;
  window_->setContent(content);
  window_->control("addToFavoritesOutline")->outlineView()->setDataSource(this);
  platform::ui::Control* title = window_->control("titleField");
  title->onTextChanged = [this] { updateAddButton(); };
  // Add is the default button.
  title->onCommand = [this](std::string_view command) {
    // Return counts as handled even while Add is disabled, so a blank title simply leaves the
    // dialog open.
    if (command == "insertNewline") {
      if (window_->control("addButton")->isEnabled()) closeAdd(true);
      return true;
    }
    if (command == "cancelOperation") {
      closeAdd(false);
      return true;
    }
    return false;
  };
  window_->control("addButton")->onClick = [this] { closeAdd(true); };
  window_->control("cancelAddButton")->onClick = [this] { closeAdd(false); };
  // The sheet is created further down; the handler reads the member only when clicked, by which
  // time it is set.
  window_->control("newFolderAddButton")->onClick = [this] { newFolder_->begin(*window_); };
  window_->control("addToFavoritesHelpButton")->onClick = [this] {
    if (help_ != nullptr) help_->openHelpAnchor("AddToFavourites");
  };
  // Closing the window counts as Cancel. The close itself is refused because addFavorite hides the
  // window afterwards and the next run uses it again.
  window_->shouldClose = [this] {
    closeAdd(false);
    return false;
  };

  newFolder_ = std::make_unique<NewFolderSheet>(toolkit_, [this](const std::string& name) { createNewFolder(name); });
  // Centred, unless a frame kept from an earlier run is taken.
  const std::vector<platform::ui::Screen> screens = toolkit_.screens();
  centreFavouritesDialog(*window_, screens);
  if (defaults_ != nullptr) window_->setFrameAutosaveName("AddToFavoritesScreenAutosave", *defaults_, screens);
}

// The session test refuses a call made from inside the running loop, which would take over the
// same window. True means that the dialog ran, even if it was cancelled.
bool AddFavouriteDialog::addFavorite(const std::string& title, const std::string& command) {
  if (title.empty() || command.empty() || session_ != nullptr) return false;
  makeWindow();
  platform::ui::OutlineView& outline = *window_->control("addToFavoritesOutline")->outlineView();
  // The tree may have changed since the last run, so rows are reloaded before they are opened. Row
  // 0 is "Favorites", so Add without choosing a folder files at the top level.
  outline.reloadData();
  expandAll();
  outline.selectRow(0);
  window_->control("titleField")->setText(title);
  updateAddButton();
  std::unique_ptr<ModalSession> session = toolkit_.beginModalSession(*window_);
  session_ = session.get();
  window_->control("titleField")->grabFocus();
  // Each pass asks the session for its state, then runs the loop for a 50 ms turn, in which the
  // handlers can stop or abort the session.
  int response = ModalSession::kContinues;
  while ((response = session->runOnce()) == ModalSession::kContinues) toolkit_.loop().runFor(kTurn);
  session->end();
  session_ = nullptr;
  newFolder_->cancel();
  window_->hide();

  // Only closeAdd(true) leads here; an abort skips the append. The title is read from the field
  // again, since the user may have edited it.
  if (response == ModalSession::kStopped) {
    if (OutlineItem folder = selectedItem())
      listOf(folder).push_back(
          FavouriteEntry::favourite(trimmedTitle(window_->control("titleField")->text()), command));
  }
  // Folders made in the dialog are kept whatever the ending.
  favourites_.saveFavoritesData();
  favourites_.populateFavoritesMenu();
  return true;
}

// Only marks the session as ended; the loop in addFavorite notices on its next pass and does the
// rest. Without a session the call is ignored.
void AddFavouriteDialog::closeAdd(bool add) {
  if (session_ == nullptr) return;
  if (add)
    session_->stop();
  else
    session_->abort();
}

// Uses the same trimming as the stored title, so a title of blanks alone cannot be added.
void AddFavouriteDialog::updateAddButton() {
  window_->control("addButton")->setEnabled(!trimmedTitle(window_->control("titleField")->text()).empty());
}

// Returns the tree's own list, not a copy, so appending to the result edits the tree. Null and the
// root row both mean the top level.
FavouriteList& AddFavouriteDialog::listOf(OutlineItem item) {
  if (item == &fakeRoot_ || item == nullptr) return favourites_.tree().root();
  // Only folders are rows here.
  return *const_cast<FavouriteEntry*>(entryOf(item))->items;
}

OutlineItem AddFavouriteDialog::selectedItem() {
  platform::ui::OutlineView& outline = *window_->control("addToFavoritesOutline")->outlineView();
  return outline.itemAtRow(outline.selectedRow());
}

// With folder A holding folder B, the row count grows from 1 to 2 to 3 as the root and then A are
// opened.
void AddFavouriteDialog::expandAll() {
  platform::ui::OutlineView& outline = *window_->control("addToFavoritesOutline")->outlineView();
  // Rows open as they go, so the loop reaches every descendant.
  for (int row = 0; row < outline.numberOfRows(); ++row)
    if (isItemExpandable(outline.itemAtRow(row))) outline.expandItem(outline.itemAtRow(row));
}

// Null asks for the level above the root row, which has exactly one child. Favourites are not
// counted, so a folder holding only favourites has no children and cannot be expanded.
int AddFavouriteDialog::numberOfChildren(OutlineItem item) {
  if (item == nullptr) return 1;
  return static_cast<int>(FavouriteTree::folderItems(listOf(item)).size());
}

bool AddFavouriteDialog::isItemExpandable(OutlineItem item) { return item != nullptr && numberOfChildren(item) > 0; }

// The index counts folders only: in a list of a favourite, folder A and folder B, index 1 is B.
// The filtered list is temporary, but the tree still owns the entry whose address is returned.
OutlineItem AddFavouriteDialog::child(int index, OutlineItem item) {
  if (item == nullptr) return index == 0 ? &fakeRoot_ : nullptr;
  const FavouriteList folders = FavouriteTree::folderItems(listOf(item));
  if (index < 0 || static_cast<std::size_t>(index) >= folders.size()) return nullptr;
  return folders[static_cast<std::size_t>(index)].get();
}

std::filesystem::path AddFavouriteDialog::iconForItem(OutlineItem item) {
  return item != nullptr ? favouriteIcon(true) : std::filesystem::path();
}

std::string AddFavouriteDialog::objectValue(OutlineItem item) {
  if (item == &fakeRoot_) return "Favorites";
  return item != nullptr ? entryOf(item)->title : std::string();
}

// The order matters: the reload makes the outline see the new folder, and expanding the parent
// gives it a row that can be selected. Being selected, it is where a following Add files the
// favourite.
void AddFavouriteDialog::createNewFolder(const std::string& name) {
  OutlineItem parent = selectedItem();
  if (parent == nullptr) parent = &fakeRoot_;
  FavouriteRef folder = FavouriteEntry::folder(name);
  listOf(parent).push_back(folder);
  platform::ui::OutlineView& outline = *window_->control("addToFavoritesOutline")->outlineView();
  outline.reloadData();
  outline.expandItem(parent);
  outline.selectRow(outline.rowForItem(folder.get()));
}

}  // namespace shell
