// The library tree in a GTK outline under a real X server: rows with the
// shipped icons, the first column widened to its widest row so that nothing
// is cut off any more, a double click and a right click (through AT-SPI's
// synthesized mouse) that select their row before they act, and the row's
// menu item chosen by a screen reader. A screenshot is kept for review.
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline_view.h"
#include "platform/user_defaults.h"
#include "searchui/library/resource_outline.h"
#include "searchui/outline_records.h"

namespace resource_outline_gui_test {
namespace {

using namespace std::chrono_literals;
using platform::ui::Layout;

class ResourceOutlineGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  // The screen point in the middle of the row's text.
  static std::string PointOfRow(GtkTreeView* tree, int row) {
    GtkTreePath* path = nullptr;
    // Shown rows in the order GTK draws them: into open rows only, past
    // the placeholders of closed ones.
    GtkTreeModel* model = gtk_tree_view_get_model(tree);
    int at = 0;
    std::function<bool(GtkTreeIter*)> find = [&](GtkTreeIter* parent) {
      GtkTreeIter iter;
      if (!gtk_tree_model_iter_children(model, &iter, parent)) return false;
      do {
        gpointer item = nullptr;
        gtk_tree_model_get(model, &iter, 0, &item, -1);
        if (item == nullptr) continue;
        if (at++ == row) {
          path = gtk_tree_model_get_path(model, &iter);
          return true;
        }
        GtkTreePath* here = gtk_tree_model_get_path(model, &iter);
        const bool open = gtk_tree_view_row_expanded(tree, here);
        gtk_tree_path_free(here);
        if (open && find(&iter)) return true;
      } while (gtk_tree_model_iter_next(model, &iter));
      return false;
    };
    if (!find(nullptr)) return {};
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, 0), &cell);
    gtk_tree_path_free(path);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_tree_view_get_bin_window(tree), &originX, &originY);
    return std::to_string(originX + cell.x + 40) + "," + std::to_string(originY + cell.y + cell.height / 2);
  }
};

TEST_F(ResourceOutlineGuiTest, IconsAWidenedColumnAndClicksOnRows) {
  outline_testing::OutlineCatalogue catalogue;
  outline_testing::OutlineCollections collections;
  platform::UserDefaults defaults(std::filesystem::temp_directory_path() / "vestamar-outline-gui-unread.plist");
  catalogue.add("R:gen", std::vector<std::string>{"Genesis"}, std::vector<std::string>{"Moses"});
  catalogue.add("R:long",
                std::vector<std::string>{"A Commentary on the Whole Pentateuch, with Notes Critical and Practical"},
                std::vector<std::string>{"Moses"});
  catalogue.add("R:ex", std::vector<std::string>{"Exodus"}, std::vector<std::string>{"Moses"});
  const std::filesystem::path icons =
      std::filesystem::path(VESTAMAR_TEST_DATA_DIR).parent_path().parent_path() / "data" / "MyLibrary";
  searchui::VResourceOutlineViewDataSource tree({catalogue, collections, defaults, icons}, searchui::kByAuthor,
                                                searchui::kAllKnownResources);

  auto window = toolkit_->makeWindow({"libraryWindow", "Library", {100, 300, 240, 260}});
  window->setContent(Layout::box("content", true, {Layout::outline("library")}));
  platform::ui::OutlineView& outline = *window->control("library")->outlineView();
  std::vector<std::string> heard;
  outline.onDoubleAction = [&](int row) {
    heard.push_back("double " + std::to_string(row) + " selected " + std::to_string(outline.selectedRow()));
  };
  outline.menuForRow = [&](int row) -> std::vector<platform::ui::MenuItem> {
    return {{"openResourceItem", "Open", [&heard, row] { heard.push_back("open " + std::to_string(row)); }}};
  };
  outline.setDataSource(&tree);
  outline.reloadData();
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(RunUntil([&] { return window->isVisible(); }));
  toolkit_->loop().runFor(100ms);

  GtkWidget* top = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr && top == nullptr; at = at->next) {
    if (vestamar::gui::FindById(GTK_WIDGET(at->data), "library") != nullptr) top = GTK_WIDGET(at->data);
  }
  g_list_free(tops);
  ASSERT_NE(top, nullptr);
  GtkWidget* widget = vestamar::gui::FindById(top, "library");
  ASSERT_TRUE(GTK_IS_TREE_VIEW(widget));
  GtkTreeView* treeView = GTK_TREE_VIEW(widget);

  // The author's row shows the author icon, 16 pixels wide.
  GtkTreeModel* model = gtk_tree_view_get_model(treeView);
  GtkTreeIter first;
  ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &first));
  GdkPixbuf* icon = nullptr;
  gtk_tree_model_get(model, &first, 2, &icon, -1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 16);
  g_object_unref(icon);

  // The long title, one level down, is cut off until the column widens.
  outline.expandItem(outline.itemAtRow(0));
  toolkit_->loop().runFor(100ms);
  ASSERT_EQ(outline.numberOfRows(), 4);
  const int longRow = 1;
  ASSERT_EQ(tree.objectValue(outline.itemAtRow(longRow)).substr(0, 12), "A Commentary");
  EXPECT_GT(outline.enclosingWidth(), 100);
  EXPECT_FALSE(outline.toolTipForRow(longRow).empty());
  EXPECT_GT(outline.cellWidthForText("Genesis and Exodus"), outline.cellWidthForText("Genesis"));
  tree.resize(outline);
  toolkit_->loop().runFor(200ms);
  EXPECT_GT(outline.firstColumnWidth(), outline.enclosingWidth());
  EXPECT_EQ(outline.toolTipForRow(longRow), "");
  // The window kept its size: the outline scrolls sideways.
  EXPECT_LT(gtk_widget_get_allocated_width(top), 300);
  vestamar::gui::SaveWindow(top, vestamar::gui::Artifacts() / "library-outline.png");

  const std::string pid = std::to_string(getpid());
  std::string done;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"mouse", PointOfRow(treeView, 3), "b1d"}, done));
  ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"double 3 selected 3"}));

  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"mouse", PointOfRow(treeView, 2), "b3p"}, done));
  ASSERT_TRUE(RunUntil([&] { return outline.selectedRow() == 2; }));
  std::string chosen;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"click-popup", pid, "openResourceItem"}, chosen));
  EXPECT_EQ(chosen, "done\n");
  ASSERT_TRUE(RunUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), "open 2");
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"mouse", "b3r"}, done));

  outline.setDataSource(nullptr);
  window->close();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
}  // namespace resource_outline_gui_test
