// The GTK backend's outline, table and modality pieces, made by the
// toolkit's window builder (gtk_toolkit.cpp). No GTK header here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/outline_view.h"
#include "platform/ui/table_view.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

// A tree view in a scrolled window: `widget` goes into the window, `tree`
// carries the accessible id and the focus.
struct GtkOutlineParts {
  GtkWidget* widget = nullptr;
  GtkWidget* tree = nullptr;
  std::unique_ptr<OutlineView> view;
};
GtkOutlineParts makeGtkOutline();

struct GtkTableParts {
  GtkWidget* widget = nullptr;
  GtkWidget* tree = nullptr;
  std::unique_ptr<TableView> view;
};
GtkTableParts makeGtkTable(const std::vector<TableColumn>& columns);

// Gives the widget's accessible object the id (nothing for an empty one),
// by which screen readers and the GUI tests find it.
void setGtkAccessibleId(GtkWidget* widget, const std::string& identifier);
// The key value of a menu entry's key: its one character, else an X key
// name ("Delete").
unsigned gtkKeyvalOf(const std::string& key);

// Realizes a tree view with its window, shown or not. A screen reader walks
// the rows of hidden tree views too and asks where each cell lies, which GTK
// answers only for a realized tree view (an assertion failure each time
// otherwise).
void realizeWithItsWindow(GtkWidget* tree);

// The family the system draws `family` with: itself where fontconfig has
// it, else the system's sans font.
std::string gtkSystemFamily(const std::string& family);

// Drops the user's input to a top-level window while it is blocked (a sheet
// is over it); other windows go on working.
void setGtkWindowBlocked(GtkWidget* window, bool blocked);

// Pops up a context menu (validated first) for the right click being
// handled, else at a point of `anchor` (its own coordinates, origin top
// left). Entries' identifiers become accessible ids; a chosen entry acts
// once GTK is done with the menu, which goes when it closes.
void popUpGtkContextMenu(std::shared_ptr<ContextMenu> menu, GtkWidget* anchor, ViewPoint at);

// The menu a control pops up: one at a time, its items' identifiers as
// their accessible ids, an item's action run when the user chooses it.
class GtkPopUpMenu {
 public:
  GtkPopUpMenu() = default;
  GtkPopUpMenu(const GtkPopUpMenu&) = delete;
  GtkPopUpMenu& operator=(const GtkPopUpMenu&) = delete;
  ~GtkPopUpMenu() { drop(); }

  // A new menu of the items (the previous one destroyed), for
  // gtk_menu_popup_*; owned here.
  GtkWidget* build(std::vector<MenuItem> items, const std::string& accessibleId);
  void drop();

 private:
  GtkWidget* menu_ = nullptr;
  std::vector<MenuItem> items_;
};

}  // namespace platform::ui
