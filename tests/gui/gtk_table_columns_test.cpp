// The GTK backend's table columns that pop up a menu or hold a button: a
// pop-up cell shows its text and hands the chosen item of the column's menu
// on once the combo has ended its editing; a button cell greys out when its
// cell is disabled, and activating it (a click, the keyboard, an assistive
// technology) clicks it only when enabled. A text column in a font size of
// its own draws its text at that size in rows 4 pixels higher, and one that
// shows tool tips only over cut texts shows none over a text that fits.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "platform/ui/table_view.h"

namespace {

using namespace platform::ui;

// Three rows: "First", "Second", then the last with its button disabled.
class Rows final : public TableDataSource {
 public:
  int numberOfRows() override { return 3; }
  TableCell objectValue(const std::string& column, int row) override {
    TableCell cell;
    if (column == "Bibles") cell.text = row == 0 ? "First" : row == 1 ? "Second" : "Choose...";
    if (column == "Remove") cell.enabled = row < 2;
    return cell;
  }
};

GtkTreeView* FindTree(GtkWidget* widget) {
  if (GTK_IS_TREE_VIEW(widget)) return GTK_TREE_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkTreeView* found = nullptr;
  for (GList* at = children; at != nullptr && found == nullptr; at = at->next) found = FindTree(GTK_WIDGET(at->data));
  g_list_free(children);
  return found;
}

GtkTreeView* TreeOfWindow(const char* title) {
  GtkTreeView* tree = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* at = tops; at != nullptr && tree == nullptr; at = at->next) {
    const char* shown = gtk_window_get_title(GTK_WINDOW(at->data));
    if (shown != nullptr && std::string(shown) == title) tree = FindTree(GTK_WIDGET(at->data));
  }
  g_list_free(tops);
  return tree;
}

GtkCellRenderer* RendererOf(GtkTreeView* tree, int column) {
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(gtk_tree_view_get_column(tree, column)));
  GtkCellRenderer* renderer = cells != nullptr ? GTK_CELL_RENDERER(cells->data) : nullptr;
  g_list_free(cells);
  return renderer;
}

class GtkTableColumnsTest : public vestamar::gui::GtkToolkitTest {};

TEST_F(GtkTableColumnsTest, PopUpChoicesAndButtonClicks) {
  TableColumn bibles{"Bibles", "Version"};
  bibles.popUp = true;
  bibles.menu = {"Choose...", "Bible A", "Bible B"};
  TableColumn remove{"Remove", ""};
  remove.button = true;
  remove.buttonTitle = "Remove";
  auto window = toolkit_->makeWindow({"tableWindow", "Columns", {100, 100, 400, 200}, WindowStyle::kTitled});
  window->setContent(Layout::box("content", true, {Layout::table("versions", {bibles, remove})}));
  window->makeKeyAndOrderFront();
  TableView& table = *window->control("versions")->tableView();
  Rows rows;
  table.setDataSource(&rows);
  std::vector<std::string> heard;
  table.onPopUpChosen = [&](const std::string& column, int row, int item) {
    heard.push_back(column + " " + std::to_string(row) + " " + std::to_string(item));
  };
  table.onButtonClicked = [&](const std::string& column, int row) {
    heard.push_back(column + " " + std::to_string(row));
  };
  table.onDoubleAction = [&](int row) { heard.push_back("double " + std::to_string(row)); };

  EXPECT_EQ(table.cell("Bibles", 1).text, "Second");
  EXPECT_EQ(table.cell("Remove", 0).text, "Remove");
  EXPECT_TRUE(table.cell("Remove", 1).enabled);
  EXPECT_FALSE(table.cell("Remove", 2).enabled);

  GtkTreeView* tree = TreeOfWindow("Columns");
  ASSERT_NE(tree, nullptr);
  GtkCellRenderer* combo = RendererOf(tree, 0);
  ASSERT_TRUE(GTK_IS_CELL_RENDERER_COMBO(combo));
  GtkTreeModel* menu = nullptr;
  g_object_get(combo, "model", &menu, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gtk_tree_model_iter_n_children(menu, nullptr), 3);
  GtkTreeIter item;
  ASSERT_TRUE(gtk_tree_model_iter_nth_child(menu, &item, nullptr, 2));
  // The combo's choice, then the end of its editing; the table hears of it
  // a turn later.
  g_signal_emit_by_name(combo, "changed", "1", &item);
  EXPECT_TRUE(heard.empty());
  g_signal_emit_by_name(combo, "edited", "1", "Bible B");
  EXPECT_TRUE(RunUntil([&] { return !heard.empty(); }));
  // A choice dropped by Escape reaches nobody.
  g_signal_emit_by_name(combo, "changed", "0", &item);
  g_signal_emit_by_name(combo, "editing-canceled");
  g_object_unref(menu);

  GtkTreePath* second = gtk_tree_path_new_from_indices(1, -1);
  GtkTreePath* last = gtk_tree_path_new_from_indices(2, -1);
  gtk_tree_view_row_activated(tree, second, gtk_tree_view_get_column(tree, 1));
  gtk_tree_view_row_activated(tree, last, gtk_tree_view_get_column(tree, 1));  // disabled
  gtk_tree_view_row_activated(tree, last, gtk_tree_view_get_column(tree, 0));  // not a button
  gtk_tree_path_free(second);
  gtk_tree_path_free(last);
  toolkit_->loop().runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(heard, (std::vector<std::string>{"Bibles 1 2", "Remove 1", "double 2"}));
  window->close();
}

// A short row and one far wider than its window, each with its text as
// tool tip.
class Texts final : public TableDataSource {
 public:
  int numberOfRows() override { return 2; }
  TableCell objectValue(const std::string&, int row) override {
    TableCell cell;
    cell.text = row == 0 ? "John 3" : "John 3 [John 3:16] " + std::string(40, 'x') + " (King James Version)";
    cell.toolTip = cell.text;
    return cell;
  }
};

// Whether the table offers a tool tip over the middle of the row's cell.
bool TipShownOver(GtkTreeView* tree, int row) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  GdkRectangle area{};
  gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, 0), &area);
  gtk_tree_path_free(path);
  gint x = 0, y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(tree, area.x + area.width / 2, area.y + area.height / 2, &x, &y);
  GtkTooltip* tooltip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
  gboolean shown = FALSE;
  g_signal_emit_by_name(tree, "query-tooltip", x, y, FALSE, tooltip, &shown);
  g_object_unref(tooltip);
  return shown != FALSE;
}

TEST_F(GtkTableColumnsTest, ASmallFontColumnAndToolTipsOverCutTextsOnly) {
  TableColumn results{"results", "Results"};
  results.fontPoints = 11;
  results.tipWhenCut = true;
  auto window = toolkit_->makeWindow({"smallTableWindow", "Small", {100, 100, 300, 200}, WindowStyle::kTitled});
  window->setContent(Layout::box("content", true, {Layout::table("results", {results})}));
  window->makeKeyAndOrderFront();
  Texts texts;
  window->control("results")->tableView()->setDataSource(&texts);
  GtkTreeView* tree = TreeOfWindow("Small");
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(tree)); }));
  toolkit_->loop().runFor(std::chrono::milliseconds(100));

  PangoFontDescription* font = nullptr;
  g_object_get(RendererOf(tree, 0), "font-desc", &font, nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(pango_font_description_get_size(font), 11 * PANGO_SCALE);
  EXPECT_TRUE(pango_font_description_get_size_is_absolute(font));
  pango_font_description_free(font);
  for (int row : {0, 1}) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle area{};
    gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, 0), &area);
    gtk_tree_path_free(path);
    EXPECT_EQ(area.height, 15) << "row " << row;
  }
  EXPECT_FALSE(TipShownOver(tree, 0));
  EXPECT_TRUE(TipShownOver(tree, 1));
  window->close();
}

}  // namespace
