// The Organize Favorites dialog: the whole tree in an outline whose rows
// are renamed in place, selected several at once and dragged between
// folders; Delete, Undo, Redo, New Folder (a sheet asking for the name),
// Finished and Help. Every edit is one undo group of the dialog's own
// history, emptied at each opening. Application-modal; when it closes the
// tree is saved and the menu rebuilt, only if something was edited. Main
// thread only.
//
//   OrganizeFavouritesDialog dialog(toolkit, favourites, &help, &defaults);
//   dialog.openOrganizeFavoritesDialog();
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/outline_view.h"
#include "shell/favourites/favourite_edits.h"
#include "shell/favourites/favourite_tree.h"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class ModalSession;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class HelpSystem;
class NewFolderSheet;
class VFavouriteController;

class OrganizeFavouritesDialog final : private platform::ui::OutlineDataSource {
 public:
  static constexpr std::chrono::milliseconds kTurn{50};
  // The outline's in-process drag type.
  static constexpr const char* kDragType = "FavoriteOutlineViewDataType";

  // Without defaults the frame is not kept between runs.
  OrganizeFavouritesDialog(platform::ui::Toolkit& toolkit, VFavouriteController& favourites, HelpSystem* help = nullptr,
                           platform::UserDefaults* defaults = nullptr);
  ~OrganizeFavouritesDialog() override;
  OrganizeFavouritesDialog(const OrganizeFavouritesDialog&) = delete;
  OrganizeFavouritesDialog& operator=(const OrganizeFavouritesDialog&) = delete;

  // Runs the dialog until Finished or its window is closed; false when it
  // is running already.
  bool openOrganizeFavoritesDialog();

  const FavouriteEdits& edits() const { return edits_; }
  platform::ui::Window* window() const { return window_.get(); }
  platform::ui::Window* newFolderWindow() const;

 private:
  // OutlineDataSource: the tree itself, every row renamed in place.
  int numberOfChildren(platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override;
  std::string objectValue(platform::ui::OutlineItem item) override;
  std::filesystem::path iconForItem(platform::ui::OutlineItem item) override;
  void selectionDidChange() override;
  bool isItemEditable(platform::ui::OutlineItem item) override { return item != nullptr; }
  void setObjectValue(platform::ui::OutlineItem item, const std::string& text) override;
  bool writeItems(const std::vector<platform::ui::OutlineItem>& items) override;
  bool validateDrop(const platform::ui::OutlineDrop& drop) override;
  bool acceptDrop(const platform::ui::OutlineDrop& drop) override;

  void makeWindow();
  platform::ui::OutlineView& outline() const;
  // The shared entry behind a row's item; null for none.
  FavouriteRef refOf(platform::ui::OutlineItem item) const;
  FavouriteList selectedEntries() const;
  // After each edit, undo and redo: the rows read again, the buttons set.
  void reload();
  void updateButtons();
  void deleteSelectedItems();
  void createNewFolder(const std::string& name);
  // Selects the rows of these entries that are shown.
  void selectEntries(const FavouriteList& entries);
  void finish();

  platform::ui::Toolkit& toolkit_;
  VFavouriteController& favourites_;
  HelpSystem* help_;
  platform::UserDefaults* defaults_;
  FavouriteEdits edits_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<NewFolderSheet> newFolder_;
  platform::ui::ModalSession* session_ = nullptr;
  // The rows of the drag under way.
  FavouriteList currentDragItems_;
};

}  // namespace shell
