// My Library (`VMyLibraryController`): the library as a tree, every known
// resource or one collection's, arranged by author, title, subject or all
// three and narrowed by a filter. From a resource row the user opens it
// (here or in a new window), searches it, opens its About report or copies
// its citation; from a group row they search every resource below it. The
// chosen collection, arrangement and keep-open switch are kept under the
// user default "MyLibrary", the frame under its autosave name. One window
// per process, made on first use and shown again afterwards. Main thread
// only.
//
// The services the window reaches through the registry when it acts: the
// command executor (commands), the main menu (searches) and the page
// application's citation formats (Copy Citation).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window_controller.h"
#include "platform/notification_center.h"
#include "platform/ui/outline_view.h"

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
class ResourceManager;
}  // namespace shell

namespace searchui {

class Collections;
class VResourceOutlineViewDataSource;

inline constexpr const char* kMyLibraryDefault = "MyLibrary";
inline constexpr const char* kMyLibraryAutosaveName = "MyLibraryScreenPositionAutosave";

// What the two library windows are built over.
struct LibraryWindowServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  const shell::ResourceManager& catalogue;
  Collections& collections;
  // Holds MyLibraryAuthor.png, MyLibraryFolder.png and MyLibraryBook.png.
  std::filesystem::path iconFolder;
  shell::Help* help = nullptr;  // null: help requests are logged
  // A resource's citation HTML; empty: the page application's citation
  // formats.
  std::function<std::optional<std::string>(const std::string& resourceID)> citation{};
};

// The tree as a window's outline reads it, telling the window of selection
// changes (the tree itself serves both windows and hears none).
class LibraryOutline final : public platform::ui::OutlineDataSource {
 public:
  LibraryOutline(platform::ui::OutlineDataSource& tree, std::function<void()> selectionChanged);
  int numberOfChildren(platform::ui::OutlineItem item) override { return tree_.numberOfChildren(item); }
  bool isItemExpandable(platform::ui::OutlineItem item) override { return tree_.isItemExpandable(item); }
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override {
    return tree_.child(index, item);
  }
  std::string objectValue(platform::ui::OutlineItem item) override { return tree_.objectValue(item); }
  std::filesystem::path iconForItem(platform::ui::OutlineItem item) override { return tree_.iconForItem(item); }
  void selectionDidChange() override;

 private:
  platform::ui::OutlineDataSource& tree_;
  std::function<void()> selectionChanged_;
};

// The arrangement pop-up's titles, in the order of the arrangements.
const std::vector<std::string>& ArrangementTitles();

// Writes the user defaults now, so a window's settings outlive a crash; a
// failure is logged.
void SaveDefaults(platform::UserDefaults& defaults);

// A citation's small HTML as RTF (paragraphs, italic, bold; a link as its
// text) and as plain characters; anything else in the markup is dropped.
std::string CitationRtf(std::string_view html);
std::string CitationPlainText(std::string_view html);

class VMyLibraryController final : public frontend::WindowController {
 public:
  explicit VMyLibraryController(LibraryWindowServices services);
  ~VMyLibraryController() override;
  VMyLibraryController(const VMyLibraryController&) = delete;
  VMyLibraryController& operator=(const VMyLibraryController&) = delete;

  // Front and key.
  void displayWindow();

  // The controls' actions.
  void changeCollection();
  void changeArrangeBy();
  void changeKeepOpen();
  void filterResources();
  void openResource();
  void openResourceInNewWindow();
  void searchThisResource();
  void searchAllTheseResources();
  void aboutThisResource();
  void copyCitationToClipboard();
  void openMyLibraryHelp();

  // Select the item with that title; nothing when there is none.
  void setCollection(const std::string& title);
  void setArrangeBy(const std::string& title);
  void setKeepOpen(bool keepOpen);
  void updateCollectionPopup();
  void saveButtonStateToUserDefaults();
  // Refreshes unless the filter is the one applied.
  void applyFilter(const std::string& filter);
  void refreshView(const std::string& filter);

  VResourceOutlineViewDataSource& dataSource() { return *dataSource_; }

  // frontend::WindowController
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return window_.get(); }
  void showWindow() override { displayWindow(); }
  void makeWindowKeyAndOrderFront() override { displayWindow(); }
  frontend::WorkspaceProperties getWorkspaceProperties() const override;
  void setWorkspaceProperties(const frontend::WorkspaceProperties& properties) override;

 private:
  void rebuild(bool save);
  void filterTextChanged();
  bool fieldCommand(std::string_view command);
  void moveSelection(int by);
  // The selected node's row item; null with no row selected.
  const void* selectedItem() const;
  void open(bool newWindow);
  void runCommand(const std::string& verb, const std::string& resourceID, bool newWindow, bool report);
  void expandMarked();

  LibraryWindowServices services_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::ui::Control* collectionPopup_ = nullptr;
  platform::ui::Control* arrangeByPopup_ = nullptr;
  platform::ui::Control* searchField_ = nullptr;
  platform::ui::Control* keepOpenCheck_ = nullptr;
  platform::ui::Control* openResourceButton_ = nullptr;
  platform::ui::Control* progressIndicator_ = nullptr;
  platform::ui::OutlineView* outlineView_ = nullptr;
  std::unique_ptr<VResourceOutlineViewDataSource> dataSource_;
  std::unique_ptr<LibraryOutline> outline_;
  std::vector<std::string> defaultCollectionPopupItems_;
  bool rewritingField_ = false;
  std::string key_;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace searchui
