// The Add to Favorites dialog: the place's title (editable), the folders of
// the tree under one root row "Favorites", New Folder (a sheet asking for
// the name), Cancel and Add (the default button). Application-modal. Add
// puts the favourite last in the selected folder; whatever the ending, the
// tree is then saved and the menu rebuilt, so folders made in the dialog
// survive a Cancel. Main thread only.
//
//   AddFavouriteDialog dialog(toolkit, favourites, &help);
//   dialog.addFavorite("KJV: John 3:16", "jump|res=KJV|ref=bible.43.3.16");
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/ui/outline_view.h"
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

class AddFavouriteDialog final : private platform::ui::OutlineDataSource {
 public:
  static constexpr std::chrono::milliseconds kTurn{50};

  // Without defaults the frame is not kept between runs.
  AddFavouriteDialog(platform::ui::Toolkit& toolkit, VFavouriteController& favourites, HelpSystem* help = nullptr,
                     platform::UserDefaults* defaults = nullptr);
  ~AddFavouriteDialog() override;
  AddFavouriteDialog(const AddFavouriteDialog&) = delete;
  AddFavouriteDialog& operator=(const AddFavouriteDialog&) = delete;

  // Runs the dialog; false (and nothing shown) without a title or a
  // command.
  bool addFavorite(const std::string& title, const std::string& command);

  platform::ui::Window* window() const { return window_.get(); }
  platform::ui::Window* newFolderWindow() const;

 private:
  // OutlineDataSource: the root row, then the folders below it.
  int numberOfChildren(platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override;
  std::string objectValue(platform::ui::OutlineItem item) override;
  std::filesystem::path iconForItem(platform::ui::OutlineItem item) override;

  void makeWindow();
  FavouriteList& listOf(platform::ui::OutlineItem item);
  platform::ui::OutlineItem selectedItem();
  void expandAll();
  void updateAddButton();
  void closeAdd(bool add);
  void createNewFolder(const std::string& name);

  platform::ui::Toolkit& toolkit_;
  VFavouriteController& favourites_;
  HelpSystem* help_;
  platform::UserDefaults* defaults_;
  std::unique_ptr<platform::ui::Window> window_;
  std::unique_ptr<NewFolderSheet> newFolder_;
  platform::ui::ModalSession* session_ = nullptr;
  // The one row above the folders; stands for the top level.
  const char fakeRoot_ = 0;
};

}  // namespace shell
