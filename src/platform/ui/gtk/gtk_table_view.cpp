// The table over a GtkTreeView and a list store rebuilt on each reload: a
// check-box column takes two store columns (state, enabled), an image column
// two (picture, file), a text or pop-up column one, a button column one
// (enabled); each column has one more for its cells' tool tips, shown
// through "query-tooltip" (in a column that asks, only over a cut text). A
// pop-up column is a combo renderer over one list of its menu's items,
// shared by its cells; the choice reaches the data
// source once the combo has ended its editing (an idle turn later), since
// the reload rebuilds the store. A button column is its title in each cell,
// greyed when disabled; a click on it, or activating it from the keyboard or
// an assistive technology, is the button's click.
#include <gtk/gtk.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {

namespace {

class GtkTableView final : public TableView {
 public:
  GtkTableView(GtkWidget* tree, std::vector<TableColumn> columns)
      : tree_(GTK_TREE_VIEW(g_object_ref(tree))), columns_(std::move(columns)) {
    std::vector<GType> types;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      first_.push_back(static_cast<int>(types.size()));
      if (columns_[i].checkBox) {
        types.push_back(G_TYPE_BOOLEAN);
        types.push_back(G_TYPE_BOOLEAN);
      } else if (columns_[i].button) {
        types.push_back(G_TYPE_BOOLEAN);
      } else if (columns_[i].image) {
        types.push_back(GDK_TYPE_PIXBUF);
        types.push_back(G_TYPE_STRING);
      } else {
        types.push_back(G_TYPE_STRING);
      }
      tip_.push_back(static_cast<int>(types.size()));
      types.push_back(G_TYPE_STRING);
    }
    store_ = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    gtk_tree_view_set_model(tree_, GTK_TREE_MODEL(store_));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const TableColumn& column = columns_[i];
      GtkTreeViewColumn* shown = nullptr;
      if (column.checkBox) {
        GtkCellRenderer* toggle = gtk_cell_renderer_toggle_new();
        g_object_set_data(G_OBJECT(toggle), "vestamar-column", GSIZE_TO_POINTER(i));
        g_signal_connect(toggle, "toggled", G_CALLBACK(onToggled), this);
        toggles_.push_back(toggle);
        shown = gtk_tree_view_column_new_with_attributes(column.title.c_str(), toggle, "active", first_[i],
                                                         "activatable", first_[i] + 1, "sensitive", first_[i] + 1,
                                                         nullptr);
      } else if (column.popUp) {
        GtkListStore* menu = gtk_list_store_new(1, G_TYPE_STRING);
        for (const std::string& item : column.menu) {
          GtkTreeIter iter;
          gtk_list_store_append(menu, &iter);
          gtk_list_store_set(menu, &iter, 0, item.c_str(), -1);
        }
        menus_.push_back(menu);
        GtkCellRenderer* combo = gtk_cell_renderer_combo_new();
        g_object_set(combo, "model", menu, "text-column", 0, "has-entry", FALSE, "editable", TRUE, nullptr);
        g_object_set_data(G_OBJECT(combo), "vestamar-column", GSIZE_TO_POINTER(i));
        g_signal_connect(combo, "changed", G_CALLBACK(onComboChanged), this);
        g_signal_connect(combo, "edited", G_CALLBACK(onComboEdited), this);
        g_signal_connect(combo, "editing-canceled", G_CALLBACK(onComboCanceled), this);
        combos_.push_back(combo);
        shown = gtk_tree_view_column_new_with_attributes(column.title.c_str(), combo, "text", first_[i], nullptr);
        gtk_tree_view_column_set_expand(shown, TRUE);
      } else if (column.button) {
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        g_object_set(text, "text", column.buttonTitle.c_str(), "xpad", 8, nullptr);
        shown = gtk_tree_view_column_new_with_attributes(column.title.c_str(), text, "sensitive", first_[i], nullptr);
      } else if (column.image) {
        GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
        shown = gtk_tree_view_column_new_with_attributes(column.title.c_str(), picture, "pixbuf", first_[i], nullptr);
      } else {
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        if (column.fontPoints > 0) {
          // Points are pixels at scale 1, as everywhere in layouts.
          PangoFontDescription* font = pango_font_description_new();
          pango_font_description_set_absolute_size(font, column.fontPoints * PANGO_SCALE);
          g_object_set(text, "font-desc", font, "ypad", 0, nullptr);
          pango_font_description_free(font);
          gtk_cell_renderer_set_fixed_size(text, -1, static_cast<int>(std::lround(column.fontPoints)) + 4);
          // A flat list has no expanders, whose size would otherwise be the
          // rows' least height.
          GtkCssProvider* provider = gtk_css_provider_new();
          gtk_css_provider_load_from_data(provider, "* { -GtkTreeView-expander-size: 0; }", -1, nullptr);
          gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(tree_)), GTK_STYLE_PROVIDER(provider),
                                         GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
          g_object_unref(provider);
        }
        shown = gtk_tree_view_column_new_with_attributes(column.title.c_str(), text, "text", first_[i], nullptr);
        gtk_tree_view_column_set_expand(shown, TRUE);
      }
      gtk_tree_view_append_column(tree_, shown);
    }
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(onSelectionChangedSignal), this);
    g_signal_connect(tree_, "row-activated", G_CALLBACK(onRowActivated), this);
    g_signal_connect(tree_, "button-press-event", G_CALLBACK(onButtonPress), this);
    gtk_widget_set_has_tooltip(GTK_WIDGET(tree_), TRUE);
    g_signal_connect(tree_, "query-tooltip", G_CALLBACK(onQueryTooltip), this);
  }
  ~GtkTableView() override {
    g_signal_handlers_disconnect_by_data(tree_, this);
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(tree_), this);
    for (GtkCellRenderer* toggle : toggles_) g_signal_handlers_disconnect_by_data(toggle, this);
    for (GtkCellRenderer* combo : combos_) g_signal_handlers_disconnect_by_data(combo, this);
    if (pendingSource_ != 0) g_source_remove(pendingSource_);
    for (GtkListStore* menu : menus_) g_object_unref(menu);
    g_object_unref(store_);
    g_object_unref(tree_);
    for (auto& [path, picture] : pictures_)
      if (picture != nullptr) g_object_unref(picture);
  }

  void setDataSource(TableDataSource* source) override {
    source_ = source;
    reloadData();
  }
  void reloadData() override {
    const int selected = selectedRow();
    blockSelection(true);
    gtk_list_store_clear(store_);
    const int count = source_ != nullptr ? source_->numberOfRows() : 0;
    for (int row = 0; row < count; ++row) {
      GtkTreeIter iter;
      gtk_list_store_append(store_, &iter);
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TableCell cell = source_->objectValue(columns_[i].identifier, row);
        if (columns_[i].checkBox) {
          gtk_list_store_set(store_, &iter, first_[i], cell.state != 0, first_[i] + 1, cell.enabled ? TRUE : FALSE, -1);
        } else if (columns_[i].button) {
          gtk_list_store_set(store_, &iter, first_[i], cell.enabled ? TRUE : FALSE, -1);
        } else if (columns_[i].image) {
          gtk_list_store_set(store_, &iter, first_[i], picture(cell.image), first_[i] + 1, cell.image.c_str(), -1);
        } else {
          gtk_list_store_set(store_, &iter, first_[i], cell.text.c_str(), -1);
        }
        gtk_list_store_set(store_, &iter, tip_[i], cell.toolTip.c_str(), -1);
      }
    }
    show(selected < count ? selected : -1);
    blockSelection(false);
  }
  int numberOfRows() const override { return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr); }
  TableCell cell(const std::string& column, int row) const override {
    TableCell cell;
    GtkTreeIter iter;
    if (row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &iter, nullptr, row)) return cell;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i].identifier != column) continue;
      if (columns_[i].checkBox) {
        gboolean on = FALSE;
        gboolean enabled = FALSE;
        gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, first_[i], &on, first_[i] + 1, &enabled, -1);
        cell.state = on ? 1 : 0;
        cell.enabled = enabled != FALSE;
      } else if (columns_[i].button) {
        gboolean enabled = FALSE;
        gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, first_[i], &enabled, -1);
        cell.enabled = enabled != FALSE;
        cell.text = columns_[i].buttonTitle;
      } else if (columns_[i].image) {
        gchar* file = nullptr;
        gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, first_[i] + 1, &file, -1);
        cell.image = file != nullptr ? file : "";
        g_free(file);
      } else {
        gchar* text = nullptr;
        gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, first_[i], &text, -1);
        cell.text = text != nullptr ? text : "";
        g_free(text);
      }
      gchar* tip = nullptr;
      gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, tip_[i], &tip, -1);
      cell.toolTip = tip != nullptr ? tip : "";
      g_free(tip);
    }
    return cell;
  }
  int selectedRow() const override {
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(tree_), &model, &iter)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
  }
  // One rule for both kinds of cut-only tips: a column that asks shows its
  // cell's own tip only over a cut text; a table that shows what its columns
  // cut shows the whole text where a cell has no tip of its own.
  std::string toolTipForCell(const std::string& identifier, int row) const override {
    const TableCell shown = cell(identifier, row);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const TableColumn& column = columns_[i];
      if (column.identifier != identifier) continue;
      const bool textColumn = !(column.checkBox || column.image || column.button || column.popUp);
      if (column.tipWhenCut) return textColumn && isCut(i, row) ? shown.toolTip : std::string();
      if (!shown.toolTip.empty() || !tipsWhereCut_) return shown.toolTip;
      return textColumn && !shown.text.empty() && isCut(i, row) ? shown.text : std::string();
    }
    return {};
  }
  void setToolTipsWhereCut(bool shows) override { tipsWhereCut_ = shows; }
  void selectRow(int row) override {
    const int before = selectedRow();
    blockSelection(true);
    show(row >= 0 && row < numberOfRows() ? row : -1);
    blockSelection(false);
    if (selectedRow() != before && onSelectionChanged) onSelectionChanged();
  }

 private:
  // The picture of a PNG file, read once; null for none or an unreadable file.
  GdkPixbuf* picture(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    auto found = pictures_.find(file.string());
    if (found == pictures_.end())
      found = pictures_.emplace(file.string(), gdk_pixbuf_new_from_file(file.c_str(), nullptr)).first;
    return found->second;
  }
  // The tool tip of the cell under the pointer (or the cursor's, from the
  // keyboard); none where the cell has none.
  static gboolean onQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    GtkTreeModel* model = nullptr;
    GtkTreePath* path = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_view_get_tooltip_context(self.tree_, &x, &y, keyboard, &model, &path, &iter)) return FALSE;
    GtkTreeViewColumn* column = nullptr;
    if (keyboard) gtk_tree_view_get_cursor(self.tree_, nullptr, &column);
    else gtk_tree_view_get_path_at_pos(self.tree_, x, y, nullptr, &column, nullptr, nullptr);
    gboolean shown = FALSE;
    const int row = gtk_tree_path_get_indices(path)[0];
    for (std::size_t i = 0; column != nullptr && i < self.columns_.size(); ++i) {
      if (gtk_tree_view_get_column(self.tree_, static_cast<gint>(i)) != column) continue;
      std::string tip;
      CallbackGuard::invoke([&] { tip = self.toolTipForCell(self.columns_[i].identifier, row); });
      if (!tip.empty()) {
        gtk_tooltip_set_text(tooltip, tip.c_str());
        gtk_tree_view_set_tooltip_cell(self.tree_, tooltip, path, column, nullptr);
        shown = TRUE;
      }
    }
    gtk_tree_path_free(path);
    return shown;
  }
  // Whether the text of the column's cell in the row is wider than the
  // column shows it.
  bool isCut(std::size_t columnIndex, int row) const {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(tree_, static_cast<gint>(columnIndex));
    if (column == nullptr || row < 0) return false;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    GtkCellRenderer* renderer = cells != nullptr ? GTK_CELL_RENDERER(cells->data) : nullptr;
    g_list_free(cells);
    if (renderer == nullptr) return false;
    GtkTreeModel* model = GTK_TREE_MODEL(store_);
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GtkTreeIter iter;
    bool cut = false;
    if (gtk_tree_model_get_iter(model, &iter, path)) {
      // The natural width is the whole text's, cut or not.
      gtk_tree_view_column_cell_set_cell_data(column, model, &iter, FALSE, FALSE);
      gint natural = 0;
      gtk_cell_renderer_get_preferred_width(renderer, GTK_WIDGET(tree_), nullptr, &natural);
      GdkRectangle area{};
      gtk_tree_view_get_cell_area(tree_, path, column, &area);
      cut = natural > area.width;
    }
    gtk_tree_path_free(path);
    return cut;
  }
  void blockSelection(bool block) {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    if (block) {
      g_signal_handlers_block_by_func(selection, reinterpret_cast<gpointer>(onSelectionChangedSignal), this);
    } else {
      g_signal_handlers_unblock_by_func(selection, reinterpret_cast<gpointer>(onSelectionChangedSignal), this);
    }
  }
  // Selects the row (none for -1) and scrolls it into view.
  void show(int row) {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    if (row < 0) {
      gtk_tree_selection_unselect_all(selection);
      return;
    }
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(selection, path);
    if (gtk_widget_get_realized(GTK_WIDGET(tree_))) gtk_tree_view_scroll_to_cell(tree_, path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }
  static void onSelectionChangedSignal(GtkTreeSelection*, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    CallbackGuard::invoke([&] {
      if (self.onSelectionChanged) self.onSelectionChanged();
    });
  }
  static int RowOf(GtkTreePath* path) {
    return path != nullptr && gtk_tree_path_get_depth(path) > 0 ? gtk_tree_path_get_indices(path)[0] : -1;
  }
  // The index of a button column shown as `column`, or -1.
  int buttonColumn(GtkTreeViewColumn* column) const {
    for (std::size_t i = 0; column != nullptr && i < columns_.size(); ++i) {
      if (columns_[i].button && gtk_tree_view_get_column(tree_, static_cast<gint>(i)) == column)
        return static_cast<int>(i);
    }
    return -1;
  }
  // The button's click when its cell is enabled; false for any other cell.
  bool clickButton(GtkTreeViewColumn* column, int row) {
    const int index = buttonColumn(column);
    if (index < 0 || row < 0) return false;
    const std::string identifier = columns_[static_cast<std::size_t>(index)].identifier;
    if (!cell(identifier, row).enabled) return true;
    CallbackGuard::invoke([&] {
      if (onButtonClicked) onButtonClicked(identifier, row);
    });
    return true;
  }
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    if (!gtk_tree_view_get_path_at_pos(self.tree_, static_cast<gint>(event->x), static_cast<gint>(event->y), &path,
                                       &column, nullptr, nullptr))
      return FALSE;
    const int row = RowOf(path);
    gtk_tree_path_free(path);
    return self.clickButton(column, row) ? TRUE : FALSE;
  }
  // The combo's choice, kept until its editing ends.
  static void onComboChanged(GtkCellRendererCombo* combo, gchar* pathText, GtkTreeIter* chosen, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(combo), "vestamar-column"));
    GtkTreeModel* menu = nullptr;
    g_object_get(combo, "model", &menu, nullptr);
    if (menu == nullptr || chosen == nullptr) return;
    GtkTreePath* itemPath = gtk_tree_model_get_path(menu, chosen);
    GtkTreePath* rowPath = gtk_tree_path_new_from_string(pathText);
    self.pending_ = {index, RowOf(rowPath), RowOf(itemPath)};
    gtk_tree_path_free(itemPath);
    if (rowPath != nullptr) gtk_tree_path_free(rowPath);
    g_object_unref(menu);
  }
  static void onComboEdited(GtkCellRendererText*, gchar*, gchar*, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    if (self.pending_.row < 0 || self.pendingSource_ != 0) return;
    self.pendingSource_ = g_idle_add(deliverChoice, data);
  }
  static void onComboCanceled(GtkCellRenderer*, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    if (self.pendingSource_ == 0) self.pending_ = {};
  }
  static gboolean deliverChoice(gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    self.pendingSource_ = 0;
    const Choice choice = self.pending_;
    self.pending_ = {};
    if (choice.column >= self.columns_.size() || choice.row < 0 || choice.item < 0) return G_SOURCE_REMOVE;
    const std::string identifier = self.columns_[choice.column].identifier;
    CallbackGuard::invoke([&] {
      if (self.onPopUpChosen) self.onPopUpChosen(identifier, choice.row, choice.item);
    });
    return G_SOURCE_REMOVE;
  }
  // A double click or Return on a row; on a button cell, the button's click.
  static void onRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn* column, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    const int row = RowOf(path);
    if (row < 0) return;
    if (self.clickButton(column, row)) return;
    CallbackGuard::invoke([&] {
      self.selectRow(row);
      if (self.onDoubleAction) self.onDoubleAction(row);
    });
  }
  static void onToggled(GtkCellRendererToggle* toggle, gchar* pathText, gpointer data) {
    auto& self = *static_cast<GtkTableView*>(data);
    const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(toggle), "vestamar-column"));
    GtkTreePath* path = gtk_tree_path_new_from_string(pathText);
    const int row = path != nullptr && gtk_tree_path_get_depth(path) > 0 ? gtk_tree_path_get_indices(path)[0] : -1;
    if (path != nullptr) gtk_tree_path_free(path);
    if (row < 0 || index >= self.columns_.size()) return;
    const std::string column = self.columns_[index].identifier;
    CallbackGuard::invoke([&] {
      self.selectRow(row);
      if (self.onCheckBoxClicked) self.onCheckBoxClicked(column, row);
    });
  }

  GtkTreeView* tree_;
  std::vector<TableColumn> columns_;
  bool tipsWhereCut_ = false;
  std::vector<int> first_;  // each column's first store column
  std::vector<int> tip_;    // each column's tool-tip store column
  std::map<std::string, GdkPixbuf*> pictures_;
  std::vector<GtkCellRenderer*> toggles_;
  std::vector<GtkCellRenderer*> combos_;
  std::vector<GtkListStore*> menus_;
  struct Choice {
    std::size_t column = 0;
    int row = -1;
    int item = -1;
  };
  Choice pending_;
  guint pendingSource_ = 0;
  GtkListStore* store_ = nullptr;
  TableDataSource* source_ = nullptr;
};

}  // namespace

GtkTableParts makeGtkTable(const std::vector<TableColumn>& columns) {
  GtkTableParts parts;
  parts.tree = gtk_tree_view_new();
  parts.widget = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(parts.widget), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(parts.widget), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(parts.widget), parts.tree);
  gtk_widget_show(parts.tree);
  realizeWithItsWindow(parts.tree);
  parts.view = std::make_unique<GtkTableView>(parts.tree, columns);
  return parts;
}

}  // namespace platform::ui
