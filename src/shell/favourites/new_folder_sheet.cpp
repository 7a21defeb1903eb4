/*
 * Builds a sheet with a name field and two buttons once, in the constructor, and reuses it each
 * time it is begun. Clicks and the field's key commands lead to the same two methods, create and
 * cancel. The callback gets the name while the sheet is still shown; the sheet is ended after it
 * returns.
 */
#include "shell/favourites/new_folder_sheet.h"

#include <utility>

#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "shell/favourites/favourite_tree.h"

namespace shell {

using platform::ui::Layout;

NewFolderSheet::NewFolderSheet(platform::ui::Toolkit& toolkit, std::function<void(const std::string& name)> onCreate)
    : sheet_(toolkit, platform::ui::WindowOptions{"newFolderPanel", "New Folder", {0, 0, 320, 120}}),
      create_(std::move(onCreate)) {
  Layout buttons = Layout::box("newFolderButtons", false,
                               {Layout::label("newFolderSpacer", ""), Layout::button("cancelNewFolderButton", "Cancel"),
                                Layout::button("createButton", "Create")});
  // Child 0 is the empty label: it takes the spare width and pushes both buttons to the end of the
  // row.
  buttons.children[0].expands = true;
  Layout content = Layout::box(
      "newFolderContent", true,
      {Layout::label("folderNameLabel", "Folder name:"), Layout::textField("folderNameField"), std::move(buttons)});
  content.padding = 12;
  platform::ui::Window& window = sheet_.window();
  window.setContent(content);
  platform::ui::Control* name = window.control("folderNameField");
  name->onTextChanged = [this, name] {
    sheet_.window().control("createButton")->setEnabled(!trimmedTitle(name->text()).empty());
  };
  name->onCommand = [this](std::string_view command) {
    if (command == "insertNewline")
      create();
    else if (command == "cancelOperation")
      cancel();
    else
      return false;
    return true;
  };
  window.control("createButton")->onClick = [this] { create(); };
  window.control("cancelNewFolderButton")->onClick = [this] { cancel(); };
}

void NewFolderSheet::begin(platform::ui::Window& dialog) {
  if (sheet_.isShown()) return;
  platform::ui::Window& window = sheet_.window();
  window.control("folderNameField")->setText({});
  // Set directly, so that the state does not depend on whether setText reports a change.
  window.control("createButton")->setEnabled(false);
  sheet_.begin(dialog);
  window.control("folderNameField")->grabFocus();
}

void NewFolderSheet::cancel() { sheet_.end(platform::ui::kModalAborted); }

void NewFolderSheet::create() {
  const std::string name = trimmedTitle(sheet_.window().control("folderNameField")->text());
  // Return leads here even while Create is disabled, so the name is tested again and not only
  // through the button.
  if (name.empty() || !sheet_.isShown()) return;
  create_(name);
  sheet_.window().control("createButton")->setEnabled(false);
  sheet_.end(platform::ui::kModalStopped);
}

}  // namespace shell
