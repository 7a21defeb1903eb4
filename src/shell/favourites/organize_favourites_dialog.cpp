/*
 * Shows the favourites tree as an outline in a modal window and turns what the user does there
 * into edits of the tree. The outline asks this class for its rows and names them by raw entry
 * pointers; refOf finds the shared entry again before something is changed. Edits go through
 * edits_, which keeps the history, and reload then brings rows and buttons in line with the tree.
 * The window is built at the first opening and kept. Opening it loops on a modal session until
 * finish stops that, and then saves if something was edited.
 */
#include "shell/favourites/organize_favourites_dialog.h"

#include <utility>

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

constexpr const char* kOutline = "organizeOutline";
constexpr const char* kAutosaveName = "OrganizeFavoritesScreenAutosave";

// An item is the address of an entry, as child hands it out, and may be read only while something
// still holds that entry.
const FavouriteEntry* entryOf(OutlineItem item) { return static_cast<const FavouriteEntry*>(item); }

// Searches depth first by address. The item is compared and never read through, so one whose entry
// has left the tree simply gives null.
FavouriteRef findIn(const FavouriteList& list, OutlineItem item) {
  for (const FavouriteRef& entry : list) {
    if (entry.get() == item) return entry;
    if (entry->items) {
      if (FavouriteRef found = findIn(*entry->items, item)) return found;
    }
  }
  return nullptr;
}

}  // namespace

OrganizeFavouritesDialog::OrganizeFavouritesDialog(platform::ui::Toolkit& toolkit, VFavouriteController& favourites,
                                                   HelpSystem* help, platform::UserDefaults* defaults)
    : toolkit_(toolkit), favourites_(favourites), help_(help), defaults_(defaults), edits_(favourites.tree()) {}

OrganizeFavouritesDialog::~OrganizeFavouritesDialog() {
  // Before the first opening there is no window. Afterwards the outline holds a plain pointer to
  // this object as its data source, which has to be taken back before the object goes.
  if (window_) {
    window_->shouldClose = nullptr;
    outline().setDataSource(nullptr);
  }
}

platform::ui::Window* OrganizeFavouritesDialog::newFolderWindow() const {
  return newFolder_ ? &newFolder_->window() : nullptr;
}

platform::ui::OutlineView& OrganizeFavouritesDialog::outline() const {
  return *window_->control(kOutline)->outlineView();
}

void OrganizeFavouritesDialog::makeWindow() {
  if (window_) return;
  window_ = toolkit_.makeWindow({"organizeFavoritesPanel", "Organize Favorites", {0, 0, 460, 420}});
  Layout buttons =
      Layout::box("organizeFavoritesButtons", false,
                  {Layout::button("organizeFavoritesHelpButton", "Help"), Layout::button("deleteButton", "Delete"),
                   Layout::button("undoButton", "Undo"), Layout::button("redoButton", "Redo"),
                   Layout::button("newFolderOrganizeButton", "New Folder..."),
                   Layout::label("organizeFavoritesSpacer", ""), Layout::button("finishedButton", "Finished")});
  // Child 5 is the empty label; it takes the spare width and sets Finished apart from the other
  // buttons. The number follows the order of the list above and changes with it.
  buttons.children[5].expands = true;
  buttons.padding = 0;
  Layout content = Layout::box("organizeFavoritesContent", true, {Layout::outline(kOutline), std::move(buttons)});
  content.padding = 12;
  window_->setContent(content);
  platform::ui::OutlineView& rows = outline();
  rows.setDataSource(this);
  rows.setAllowsMultipleSelection(true);
  rows.setDragType(kDragType);
  // A double click (or Return) on a row renames it.
  rows.onDoubleAction = [this](int row) { outline().editRow(row); };
  window_->control("deleteButton")->onClick = [this] { deleteSelectedItems(); };
  window_->control("undoButton")->onClick = [this] {
    // Asked before undo(), because afterwards the name would be that of another action in the
    // history.
    const bool move = edits_.undoActionName() == "Move Favorites";
    edits_.undo();
    reload();
    // The moved rows are back where they were; none stays selected.
    if (move) outline().selectRow(-1);
  };
  window_->control("redoButton")->onClick = [this] {
    edits_.redo();
    reload();
  };
  // The sheet is made further down in this method; the handler looks at newFolder_ only when the
  // click comes.
  window_->control("newFolderOrganizeButton")->onClick = [this] { newFolder_->begin(*window_); };
  window_->control("finishedButton")->onClick = [this] { finish(); };
  window_->control("organizeFavoritesHelpButton")->onClick = [this] {
    if (help_ != nullptr) help_->openHelpAnchor("OrganizeFavourites");
  };
  // Closing the window finishes as Finished does.
  window_->shouldClose = [this] {
    finish();
    // The window must not close by itself: openOrganizeFavoritesDialog hides it once the session
    // has ended, and it is used again at the next opening.
    return false;
  };
  newFolder_ = std::make_unique<NewFolderSheet>(toolkit_, [this](const std::string& name) { createNewFolder(name); });

  // Centred, unless a frame kept from an earlier run is taken.
  const std::vector<platform::ui::Screen> screens = toolkit_.screens();
  centreFavouritesDialog(*window_, screens);
  if (defaults_ != nullptr) window_->setFrameAutosaveName(kAutosaveName, *defaults_, screens);
}

bool OrganizeFavouritesDialog::openOrganizeFavoritesDialog() {
  // The loop below handles events, so a second request can arrive while the first is still
  // running; a set session_ tells.
  if (session_ != nullptr) return false;
  makeWindow();
  // Undo must not reach back to edits of an earlier opening, which have been saved already.
  edits_.clear();
  currentDragItems_.clear();
  reload();
  std::unique_ptr<ModalSession> session = toolkit_.beginModalSession(*window_);
  // A borrowed pointer through which finish can stop the loop. The local unique_ptr owns the
  // session, so session_ is set back to null before this method returns.
  session_ = session.get();
  window_->control(kOutline)->grabFocus();
  while (session->runOnce() == ModalSession::kContinues) toolkit_.loop().runFor(kTurn);
  session->end();
  session_ = nullptr;
  // The New Folder sheet may still be up when the dialog is finished, so it is ended before the
  // window beneath it is hidden.
  newFolder_->cancel();
  window_->hide();
  currentDragItems_.clear();
  if (edits_.edited()) {
    favourites_.saveFavoritesData();
    favourites_.populateFavoritesMenu();
  }
  return true;
}

// Only asks the session to stop. The loop in openOrganizeFavoritesDialog notices at its next
// runOnce and does the rest, so the window is still up when this returns.
void OrganizeFavouritesDialog::finish() {
  if (session_ != nullptr) session_->stop();
}

void OrganizeFavouritesDialog::reload() {
  outline().reloadData();
  updateButtons();
}

void OrganizeFavouritesDialog::updateButtons() {
  if (!window_) return;
  window_->control("deleteButton")->setEnabled(!outline().selectedRows().empty());
  window_->control("undoButton")->setEnabled(edits_.canUndo());
  window_->control("redoButton")->setEnabled(edits_.canRedo());
}

FavouriteRef OrganizeFavouritesDialog::refOf(OutlineItem item) const {
  return item != nullptr ? findIn(favourites_.tree().root(), item) : nullptr;
}

FavouriteList OrganizeFavouritesDialog::selectedEntries() const {
  FavouriteList entries;
  for (int row : outline().selectedRows()) {
    if (FavouriteRef entry = refOf(outline().itemAtRow(row))) entries.push_back(std::move(entry));
  }
  return entries;
}

void OrganizeFavouritesDialog::selectEntries(const FavouriteList& entries) {
  std::vector<int> rows;
  for (const FavouriteRef& entry : entries) {
    if (const int row = outline().rowForItem(entry.get()); row >= 0) rows.push_back(row);
  }
  outline().selectRows(rows);
}

void OrganizeFavouritesDialog::deleteSelectedItems() {
  // Taken before the removal, because the first row is needed after the reload. Counting from 0 in
  // a list without folders: deleting row 1 of 5 leaves 4 rows and selects row 1 again; deleting
  // rows 3 and 4 leaves 3, the test 3 < 3 fails and nothing is selected.
  const std::vector<int> rows = outline().selectedRows();
  if (rows.empty()) return;
  edits_.removeItems(selectedEntries());
  reload();
  // The row that now stands where the first deleted one stood.
  outline().selectRow(rows.front() < outline().numberOfRows() ? rows.front() : -1);
}

void OrganizeFavouritesDialog::createNewFolder(const std::string& name) {
  const std::vector<int> rows = outline().selectedRows();
  FavouriteRef folder = FavouriteEntry::folder(name);
  FavouriteRef parent;
  // With nothing selected these values stand: a null parent and the size of the top level put the
  // folder last there.
  std::size_t index = favourites_.tree().root().size();
  if (!rows.empty()) {
    // The last selected row decides: a folder takes the new one last, a
    // favourite gets it right after itself in its own folder.
    const FavouriteRef last = refOf(outline().itemAtRow(rows.back()));
    if (!last) return;
    if (last->isFolder()) {
      parent = last;
      index = last->items->size();
    } else {
      const auto place = favourites_.tree().placeOf(last);
      if (!place) return;
      parent = place->first;
      // A favourite at position 2 of its folder gets the new folder at position 3, and the entries
      // from there on move down by one.
      index = place->second + 1;
    }
  }
  edits_.insertNewFolder(folder, parent, index);
  reload();
  // The children of a closed folder have no rows, so the parent is opened before the new folder's
  // row is looked up.
  if (parent) outline().expandItem(parent.get());
  const int row = outline().rowForItem(folder.get());
  if (row >= 0) outline().selectRow(row);
}

// A null item stands for the top level, here and in child.
int OrganizeFavouritesDialog::numberOfChildren(OutlineItem item) {
  if (item == nullptr) return static_cast<int>(favourites_.tree().root().size());
  const FavouriteEntry* entry = entryOf(item);
  return entry->items ? static_cast<int>(entry->items->size()) : 0;
}

// Goes by the number of children and not by isFolder: an empty folder cannot be opened until
// something is put into it.
bool OrganizeFavouritesDialog::isItemExpandable(OutlineItem item) { return numberOfChildren(item) > 0; }

OutlineItem OrganizeFavouritesDialog::child(int index, OutlineItem item) {
  const FavouriteList* list = &favourites_.tree().root();
  if (item != nullptr) {
    if (!entryOf(item)->items) return nullptr;
    list = &*entryOf(item)->items;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<std::size_t>(index)].get();
}

std::string OrganizeFavouritesDialog::objectValue(OutlineItem item) {
  return item != nullptr ? entryOf(item)->title : std::string();
}

std::filesystem::path OrganizeFavouritesDialog::iconForItem(OutlineItem item) {
  return item != nullptr ? favouriteIcon(entryOf(item)->isFolder()) : std::filesystem::path();
}

void OrganizeFavouritesDialog::selectionDidChange() { updateButtons(); }

void OrganizeFavouritesDialog::setObjectValue(OutlineItem item, const std::string& text) {
  if (edits_.setTitle(refOf(item), text)) reload();
}

bool OrganizeFavouritesDialog::writeItems(const std::vector<OutlineItem>& items) {
  // The dragged entries are kept here as shared references; validateDrop and acceptDrop read them
  // from this list. Clearing it first keeps entries of an earlier drag out of the new one.
  currentDragItems_.clear();
  for (OutlineItem item : items) {
    if (FavouriteRef entry = refOf(item)) currentDragItems_.push_back(std::move(entry));
  }
  return !currentDragItems_.empty();
}

bool OrganizeFavouritesDialog::validateDrop(const platform::ui::OutlineDrop& drop) {
  if (currentDragItems_.empty()) return false;
  const FavouriteRef proposed = refOf(drop.item);
  // refOf gives null both for the top level and for an item it cannot find. The raw item tells the
  // two apart, and only the second is refused.
  if (drop.item != nullptr && !proposed) return false;
  return FavouriteEdits::validateDrop(currentDragItems_, proposed, drop.childIndex);
}

bool OrganizeFavouritesDialog::acceptDrop(const platform::ui::OutlineDrop& drop) {
  const FavouriteMove move = edits_.acceptDrop(currentDragItems_, refOf(drop.item), drop.childIndex);
  // Emptied, so that another drop without a new drag is refused by validateDrop.
  currentDragItems_.clear();
  reload();
  const FavouriteList& list = favourites_.tree().listOf(move.parentItem);
  // The moved entries stand side by side in their new folder, so a range finds them: an actual
  // index of 2 with 3 entries gives positions 2, 3 and 4. The list's size is tested as well, which
  // keeps the range inside the list.
  FavouriteList moved;
  for (std::size_t at = move.actualDestinationIndex;
       at < move.actualDestinationIndex + move.nItemsToMove && at < list.size(); ++at)
    moved.push_back(list[at]);
  selectEntries(moved);
  return true;
}

}  // namespace shell
