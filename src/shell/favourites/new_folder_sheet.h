// The New Folder sheet of both favourites dialogs: the folder's name,
// Cancel and Create (enabled while the name, trimmed, is not empty; Return
// is Create, Escape Cancel). Create hands the trimmed name on and ends the
// sheet; an empty name keeps it open. Main thread only.
//
//   NewFolderSheet sheet(toolkit, [&](const std::string& name) { ... });
//   sheet.begin(dialog);
#pragma once

#include <functional>
#include <string>

#include "platform/ui/sheet.h"

namespace shell {

class NewFolderSheet {
 public:
  NewFolderSheet(platform::ui::Toolkit& toolkit, std::function<void(const std::string& name)> onCreate);

  // The name emptied, Create disabled, the sheet shown on the dialog with
  // the keyboard in the name; nothing while it is shown.
  void begin(platform::ui::Window& dialog);
  // Cancels it; nothing when it is not shown.
  void cancel();
  bool isShown() const { return sheet_.isShown(); }
  platform::ui::Window& window() { return sheet_.window(); }

 private:
  void create();

  platform::ui::Sheet sheet_;
  std::function<void(const std::string& name)> create_;
};

}  // namespace shell
