// The outline over a GtkTreeView. The store is rebuilt from the data source
// on each reload; column 0 holds the item (its identity), column 1 its
// text, column 2 its icon (pictures loaded once per file). Collapsed rows
// hold one empty placeholder child until they first open, so a large
// outline reads only what is shown. Expansion is kept by item across
// reloads; the selection too, without a report.
#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {

namespace {

enum { kItemColumn, kTextColumn, kIconColumn, kEditableColumn, kColumnCount };

class GtkOutlineView final : public OutlineView {
 public:
  explicit GtkOutlineView(GtkWidget* tree) : tree_(GTK_TREE_VIEW(g_object_ref(tree))) {
    store_ = gtk_tree_store_new(kColumnCount, G_TYPE_POINTER, G_TYPE_STRING, GDK_TYPE_PIXBUF, G_TYPE_BOOLEAN);
    gtk_tree_view_set_model(tree_, GTK_TREE_MODEL(store_));
    // Ours as well as the column's: its handlers are ours to disconnect.
    renderer_ = GTK_CELL_RENDERER(g_object_ref_sink(gtk_cell_renderer_text_new()));
    g_object_set(renderer_, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    column_ = gtk_tree_view_column_new_with_attributes("", renderer_, "text", kTextColumn, "editable", kEditableColumn,
                                                       nullptr);
    g_signal_connect(renderer_, "editing-started", G_CALLBACK(onEditingStarted), this);
    g_signal_connect(renderer_, "editing-canceled", G_CALLBACK(onEditingCanceled), this);
    g_signal_connect(renderer_, "edited", G_CALLBACK(onEdited), this);
    // Packed before the text once a row has an icon: until then a screen
    // reader finds each row's text as the row's one cell.
    iconRenderer_ = GTK_CELL_RENDERER(g_object_ref_sink(gtk_cell_renderer_pixbuf_new()));
    gtk_tree_view_column_set_sizing(column_, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_expand(column_, TRUE);
    gtk_tree_view_append_column(tree_, column_);
    gtk_tree_view_set_headers_visible(tree_, FALSE);
    gtk_tree_view_set_enable_search(tree_, FALSE);
    gtk_widget_set_has_tooltip(GTK_WIDGET(tree_), TRUE);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(onSelectionChanged), this);
    g_signal_connect(tree_, "test-expand-row", G_CALLBACK(onTestExpand), this);
    g_signal_connect(tree_, "row-expanded", G_CALLBACK(onExpanded), this);
    g_signal_connect(tree_, "row-collapsed", G_CALLBACK(onCollapsed), this);
    g_signal_connect(tree_, "query-tooltip", G_CALLBACK(onQueryTooltip), this);
    g_signal_connect(tree_, "button-press-event", G_CALLBACK(onButtonPress), this);
    g_signal_connect(tree_, "row-activated", G_CALLBACK(onRowActivated), this);
    g_signal_connect(tree_, "popup-menu", G_CALLBACK(onPopupMenu), this);
    g_signal_connect(tree_, "drag-begin", G_CALLBACK(onDragBegin), this);
    g_signal_connect(tree_, "drag-end", G_CALLBACK(onDragEnd), this);
    g_signal_connect(tree_, "drag-motion", G_CALLBACK(onDragMotion), this);
    g_signal_connect(tree_, "drag-drop", G_CALLBACK(onDragDrop), this);
  }
  ~GtkOutlineView() override {
    menu_.drop();
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(tree_), this);
    g_signal_handlers_disconnect_by_data(tree_, this);
    g_signal_handlers_disconnect_by_data(renderer_, this);
    if (editIdle_ != 0) g_source_remove(editIdle_);
    g_object_unref(renderer_);
    g_object_unref(store_);
    g_object_unref(tree_);
    g_object_unref(iconRenderer_);
    if (font_ != nullptr) pango_font_description_free(font_);
    for (auto& [path, picture] : pictures_) {
      if (picture != nullptr) g_object_unref(picture);
    }
  }

  void setDataSource(OutlineDataSource* source) override {
    source_ = source;
    expanded_.clear();
    selected_.clear();
    editedItem_ = nullptr;
    rebuild();
  }
  void reloadData() override { rebuild(); }

  int numberOfRows() const override {
    int count = 0;
    walk([&](GtkTreeIter*, OutlineItem, int) {
      ++count;
      return false;
    });
    return count;
  }
  OutlineItem itemAtRow(int row) const override {
    OutlineItem found = nullptr;
    int at = 0;
    walk([&](GtkTreeIter*, OutlineItem item, int) {
      if (at++ != row) return false;
      found = item;
      return true;
    });
    return found;
  }
  int rowForItem(OutlineItem item) const override {
    if (item == nullptr) return -1;
    int at = 0;
    int found = -1;
    walk([&](GtkTreeIter*, OutlineItem shown, int) {
      if (shown == item) {
        found = at;
        return true;
      }
      ++at;
      return false;
    });
    return found;
  }
  int levelForRow(int row) const override {
    int level = -1;
    int at = 0;
    walk([&](GtkTreeIter*, OutlineItem, int depth) {
      if (at++ != row) return false;
      level = depth;
      return true;
    });
    return level;
  }
  void expandItem(OutlineItem item) override {
    GtkTreePath* path = pathOf(item);
    if (path == nullptr) return;
    gtk_tree_view_expand_row(tree_, path, FALSE);
    gtk_tree_path_free(path);
  }
  void collapseItem(OutlineItem item) override {
    GtkTreePath* path = pathOf(item);
    if (path == nullptr) return;
    gtk_tree_view_collapse_row(tree_, path);
    gtk_tree_path_free(path);
  }
  bool isItemExpanded(OutlineItem item) const override { return expanded_.contains(item); }

  int selectedRow() const override { return selected_.empty() ? -1 : rowForItem(selected_.front()); }
  void selectRow(int row) override {
    const OutlineItem item = itemAtRow(row);
    std::vector<OutlineItem> items;
    if (item != nullptr) items.push_back(item);
    adoptSelection(std::move(items));
    if (item != nullptr) {
      GtkTreePath* path = pathOf(item);
      if (path != nullptr) {
        if (gtk_widget_get_realized(GTK_WIDGET(tree_))) gtk_tree_view_scroll_to_cell(tree_, path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
      }
    }
  }
  void setAllowsMultipleSelection(bool allows) override {
    gtk_tree_selection_set_mode(gtk_tree_view_get_selection(tree_),
                                allows ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
  }
  std::vector<int> selectedRows() const override {
    std::vector<int> rows;
    for (OutlineItem item : selected_) rows.push_back(rowForItem(item));
    return rows;
  }
  void selectRows(const std::vector<int>& rows) override { adoptSelection(ItemsAtRows(*this, rows)); }

  bool editRow(int row) override {
    const OutlineItem item = itemAtRow(row);
    if (item == nullptr || source_ == nullptr || !source_->isItemEditable(item)) return false;
    GtkTreePath* path = pathOf(item);
    if (path == nullptr) return false;
    selectRow(row);
    gtk_widget_grab_focus(GTK_WIDGET(tree_));
    gtk_tree_view_set_cursor(tree_, path, column_, TRUE);
    gtk_tree_path_free(path);
    return editing_;
  }
  bool isEditing() const override { return editing_; }

  void setDragType(const std::string& type) override {
    dragType_ = type;
    if (type.empty()) {
      gtk_tree_view_unset_rows_drag_source(tree_);
      gtk_tree_view_unset_rows_drag_dest(tree_);
      return;
    }
    // Only this outline takes the rows.
    GtkTargetEntry target{const_cast<gchar*>(dragType_.c_str()), GTK_TARGET_SAME_WIDGET, 0};
    gtk_tree_view_enable_model_drag_source(tree_, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_MOVE);
    gtk_tree_view_enable_model_drag_dest(tree_, &target, 1, GDK_ACTION_MOVE);
  }

  std::string toolTipForRow(int row) const override {
    const OutlineItem item = itemAtRow(row);
    if (item == nullptr) return {};
    GtkTreePath* path = pathOf(item);
    GtkTreeIter iter;
    std::string text;
    if (path != nullptr && gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), &iter, path)) {
      gchar* shown = nullptr;
      gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, kTextColumn, &shown, -1);
      text = shown != nullptr ? shown : "";
      g_free(shown);
    }
    if (path != nullptr) gtk_tree_path_free(path);
    if (text.empty()) return {};
    const double columnWidth = gtk_tree_view_column_get_width(column_);
    if (toolTipRule_ == ToolTipRule::kCellWidth) {
      gint padding = 0;
      gtk_cell_renderer_get_padding(renderer_, &padding, nullptr);
      return textWidth(text) + 2 * padding + iconWidth() > columnWidth ? text : std::string();
    }
    // The expander of the first level takes its room too.
    const int level = levelForRow(row) + 1;
    return CellIsTruncated(textWidth(text) + iconWidth(), columnWidth, level, indentationPerLevel()) ? text
                                                                                                     : std::string();
  }
  // The focus within its window, as a window's first responder is.
  void setToolTipRule(ToolTipRule rule) override { toolTipRule_ = rule; }
  bool hasFocus() const override { return gtk_widget_is_focus(GTK_WIDGET(tree_)) != FALSE; }

  double indentationPerLevel() const override {
    gint expander = 0;
    gtk_widget_style_get(GTK_WIDGET(tree_), "expander-size", &expander, nullptr);
    return expander + gtk_tree_view_get_level_indentation(tree_);
  }
  double cellWidthForText(const std::string& text) const override {
    gint padding = 0;
    gtk_cell_renderer_get_padding(renderer_, &padding, nullptr);
    // The first level's expander sits in the column too.
    return textWidth(text) + 2 * padding + iconWidth() + indentationPerLevel();
  }
  double firstColumnWidth() const override {
    const int fixed = gtk_tree_view_column_get_fixed_width(column_);
    return fixed > 0 ? fixed : gtk_tree_view_column_get_width(column_);
  }
  void setFirstColumnWidth(double width) override {
    // A column wider than the frame scrolls sideways instead of widening
    // the window.
    if (GtkWidget* frame = gtk_widget_get_parent(GTK_WIDGET(tree_)); GTK_IS_SCROLLED_WINDOW(frame))
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_tree_view_column_set_fixed_width(column_, std::max(1, static_cast<int>(width + 0.5)));
  }
  double enclosingWidth() const override {
    GtkWidget* frame = gtk_widget_get_parent(GTK_WIDGET(tree_));
    return gtk_widget_get_allocated_width(frame != nullptr ? frame : GTK_WIDGET(tree_));
  }

 private:
  // Visits the shown rows in order (depth first, into expanded rows only)
  // until `visit` answers true.
  template <class Visit>
  void walk(Visit visit) const {
    GtkTreeIter iter;
    if (gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store_), &iter)) walkFrom(&iter, 0, visit);
  }
  template <class Visit>
  bool walkFrom(GtkTreeIter* iter, int depth, Visit& visit) const {
    do {
      OutlineItem item = itemOf(iter);
      if (item == nullptr) continue;  // a placeholder
      if (visit(iter, item, depth)) return true;
      if (expanded_.contains(item)) {
        GtkTreeIter child;
        if (gtk_tree_model_iter_children(GTK_TREE_MODEL(store_), &child, iter) && walkFrom(&child, depth + 1, visit))
          return true;
      }
    } while (gtk_tree_model_iter_next(GTK_TREE_MODEL(store_), iter));
    return false;
  }
  // The text's width in the cells' font.
  double textWidth(const std::string& text) const {
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(tree_), text.c_str());
    if (font_ != nullptr) pango_layout_set_font_description(layout, font_);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return width;
  }
  // The room of the icon renderer, when rows show icons.
  double iconWidth() const {
    if (!iconsPacked_) return 0;
    gint width = 0;
    gtk_cell_renderer_get_fixed_size(iconRenderer_, &width, nullptr);
    if (width > 0) return width;
    gint padding = 0;
    gtk_cell_renderer_get_padding(iconRenderer_, &padding, nullptr);
    return iconSize_ + 2 * padding;
  }
  void packIcons() {
    if (iconsPacked_) return;
    iconsPacked_ = true;
    gtk_tree_view_column_pack_start(column_, iconRenderer_, FALSE);
    gtk_tree_view_column_add_attribute(column_, iconRenderer_, "pixbuf", kIconColumn);
    gtk_cell_layout_reorder(GTK_CELL_LAYOUT(column_), iconRenderer_, 0);
  }
  // The picture of a file, loaded on first use; null when it does not load.
  GdkPixbuf* picture(const std::filesystem::path& path) {
    auto [found, added] = pictures_.try_emplace(path.string(), nullptr);
    if (added) {
      GError* error = nullptr;
      found->second = gdk_pixbuf_new_from_file(path.c_str(), &error);
      if (error != nullptr) g_error_free(error);
      if (found->second != nullptr) iconSize_ = std::max(iconSize_, gdk_pixbuf_get_width(found->second));
    }
    return found->second;
  }
  OutlineItem itemOf(GtkTreeIter* iter) const {
    gpointer item = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(store_), iter, kItemColumn, &item, -1);
    return item;
  }
  // The path of a shown item; null when it is not shown.
  GtkTreePath* pathOf(OutlineItem item) const {
    GtkTreePath* path = nullptr;
    if (item == nullptr) return nullptr;
    walk([&](GtkTreeIter* iter, OutlineItem shown, int) {
      if (shown != item) return false;
      path = gtk_tree_model_get_path(GTK_TREE_MODEL(store_), iter);
      return true;
    });
    return path;
  }

  // Appends the children of `item` under `parent` (null: the top level);
  // expanded ones are filled at once, other expandable ones get a
  // placeholder.
  void fill(GtkTreeIter* parent, OutlineItem item, std::set<OutlineItem>& seen, std::vector<OutlineItem>& toExpand) {
    const int count = source_->numberOfChildren(item);
    for (int i = 0; i < count; ++i) {
      const OutlineItem child = source_->child(i, item);
      if (child == nullptr) continue;
      seen.insert(child);
      GtkTreeIter row;
      const std::string text = source_->objectValue(child);
      const std::filesystem::path icon = source_->iconForItem(child);
      GdkPixbuf* shown = icon.empty() ? nullptr : picture(icon);
      if (shown != nullptr) packIcons();
      gtk_tree_store_insert_with_values(store_, &row, parent, -1, kItemColumn, child, kTextColumn, text.c_str(),
                                        kIconColumn, shown, kEditableColumn,
                                        source_->isItemEditable(child) ? TRUE : FALSE, -1);
      if (!source_->isItemExpandable(child)) continue;
      if (expanded_.contains(child)) {
        toExpand.push_back(child);
        fill(&row, child, seen, toExpand);
      } else {
        gtk_tree_store_insert_with_values(store_, nullptr, &row, -1, kItemColumn, nullptr, -1);
      }
    }
  }
  void rebuild() {
    rebuilding_ = true;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    g_signal_handlers_block_by_func(selection, reinterpret_cast<gpointer>(onSelectionChanged), this);
    applyFont();
    gtk_tree_store_clear(store_);
    std::set<OutlineItem> seen;
    std::vector<OutlineItem> toExpand;
    if (source_ != nullptr) fill(nullptr, nullptr, seen, toExpand);
    // Items that did not come back are forgotten: their address may be
    // another item's later.
    std::set<OutlineItem> kept;
    for (OutlineItem item : toExpand) kept.insert(item);
    expanded_ = kept;
    // Parents first: a row opens only where its parent is open.
    for (OutlineItem item : toExpand) {
      if (GtkTreePath* path = pathOf(item)) {
        gtk_tree_view_expand_row(tree_, path, FALSE);
        gtk_tree_path_free(path);
      }
    }
    std::erase_if(selected_, [&](OutlineItem item) { return !seen.contains(item) || rowForItem(item) < 0; });
    setSelection(selected_);
    g_signal_handlers_unblock_by_func(selection, reinterpret_cast<gpointer>(onSelectionChanged), this);
    rebuilding_ = false;
  }
  // Shows the selection of the items without a report.
  void setSelection(const std::vector<OutlineItem>& items) {
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    g_signal_handlers_block_by_func(selection, reinterpret_cast<gpointer>(onSelectionChanged), this);
    gtk_tree_selection_unselect_all(selection);
    for (OutlineItem item : items) {
      if (GtkTreePath* path = pathOf(item)) {
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
      }
    }
    g_signal_handlers_unblock_by_func(selection, reinterpret_cast<gpointer>(onSelectionChanged), this);
  }
  // Takes the items (in row order) as the selection, shows it and reports a
  // change.
  void adoptSelection(std::vector<OutlineItem> items) {
    setSelection(items);
    if (items == selected_) return;
    selected_ = std::move(items);
    if (source_ != nullptr) source_->selectionDidChange();
  }
  // The selected shown rows' items, as GTK holds them.
  std::vector<OutlineItem> shownSelection() const {
    std::vector<OutlineItem> items;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree_);
    walk([&](GtkTreeIter* iter, OutlineItem item, int) {
      if (gtk_tree_selection_iter_is_selected(selection, iter)) items.push_back(item);
      return false;
    });
    return items;
  }
  void applyFont() {
    const CellFont font = source_ != nullptr ? source_->cellFont() : CellFont{};
    if (font_ != nullptr) pango_font_description_free(font_);
    font_ = nullptr;
    if (!font.family.empty() || font.points > 0) {
      font_ = pango_font_description_new();
      if (!font.family.empty()) pango_font_description_set_family(font_, gtkSystemFamily(font.family).c_str());
      if (font.points > 0) pango_font_description_set_size(font_, static_cast<gint>(font.points * PANGO_SCALE));
    }
    g_object_set(renderer_, "font-desc", font_, nullptr);
    const bool leftToRight = source_ != nullptr && source_->cellsLeftToRight();
    gtk_widget_set_direction(GTK_WIDGET(tree_), leftToRight ? GTK_TEXT_DIR_LTR : GTK_TEXT_DIR_NONE);
    // Rows take the new font's height.
    gtk_tree_view_column_queue_resize(column_);
  }

  static void onSelectionChanged(GtkTreeSelection*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    std::vector<OutlineItem> items = self.shownSelection();
    if (items == self.selected_) return;
    // GTK selects the cursor's row by itself when the outline draws or takes
    // the focus, a press on an expander included; only a click on a row's
    // text or a key picks rows.
    if (!items.empty() && !self.userPicked(items)) {
      self.setSelection(self.selected_);
      return;
    }
    self.selected_ = std::move(items);
    CallbackGuard::invoke([&] {
      if (self.source_ != nullptr) self.source_->selectionDidChange();
    });
  }
  // Whether the event at hand picks the new selection: a key, or a click on
  // the text of a row that joins or leaves it.
  bool userPicked(const std::vector<OutlineItem>& items) const {
    GdkEvent* event = gtk_get_current_event();
    if (event == nullptr) return false;
    bool acting = false;
    switch (event->type) {
      case GDK_BUTTON_PRESS:
      case GDK_2BUTTON_PRESS:
      case GDK_3BUTTON_PRESS:
      case GDK_BUTTON_RELEASE:
        if (const OutlineItem clicked = itemAtText(event->button.x_root, event->button.y_root)) {
          const bool now = std::find(items.begin(), items.end(), clicked) != items.end();
          const bool before = std::find(selected_.begin(), selected_.end(), clicked) != selected_.end();
          acting = now != before || (now && items.size() < selected_.size());
        }
        break;
      case GDK_KEY_PRESS:
        acting = event->key.keyval != GDK_KEY_Tab && event->key.keyval != GDK_KEY_ISO_Left_Tab &&
                 event->key.keyval != GDK_KEY_KP_Tab;
        break;
      default:
        break;
    }
    gdk_event_free(event);
    return acting;
  }
  // The item of the row whose text lies at a screen point (not its expander
  // or indentation); null for none.
  OutlineItem itemAtText(double screenX, double screenY) const {
    GdkWindow* bin = gtk_tree_view_get_bin_window(tree_);
    if (bin == nullptr) return nullptr;
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(bin, &originX, &originY);
    const int x = static_cast<int>(screenX) - originX;
    const int y = static_cast<int>(screenY) - originY;
    GtkTreePath* path = nullptr;
    GtkTreeViewColumn* column = nullptr;
    if (!gtk_tree_view_get_path_at_pos(tree_, x, y, &path, &column, nullptr, nullptr)) return nullptr;
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(tree_, path, column, &cell);
    GtkTreeIter iter;
    OutlineItem item = nullptr;
    if (x >= cell.x && gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), &iter, path)) item = itemOf(&iter);
    gtk_tree_path_free(path);
    return item;
  }
  // A row opens for the first time: its placeholder gives way to its
  // children.
  static gboolean onTestExpand(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    GtkTreeModel* model = GTK_TREE_MODEL(self.store_);
    GtkTreeIter child;
    if (self.source_ == nullptr || !gtk_tree_model_iter_children(model, &child, iter) || self.itemOf(&child) != nullptr)
      return FALSE;
    CallbackGuard::invoke([&] {
      const OutlineItem item = self.itemOf(iter);
      gtk_tree_store_remove(self.store_, &child);
      std::set<OutlineItem> seen;
      std::vector<OutlineItem> none;
      self.fill(iter, item, seen, none);
    });
    return FALSE;
  }
  static void onExpanded(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    self.expanded_.insert(self.itemOf(iter));
  }
  static void onCollapsed(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    if (self.rebuilding_) return;
    self.expanded_.erase(self.itemOf(iter));
    // GTK closes the rows below with it.
    self.forgetExpansionUnder(iter);
  }
  void forgetExpansionUnder(GtkTreeIter* parent) {
    GtkTreeIter child;
    if (!gtk_tree_model_iter_children(GTK_TREE_MODEL(store_), &child, parent)) return;
    do {
      expanded_.erase(itemOf(&child));
      forgetExpansionUnder(&child);
    } while (gtk_tree_model_iter_next(GTK_TREE_MODEL(store_), &child));
  }
  static gboolean onQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    GtkTreeModel* model = nullptr;
    GtkTreePath* path = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_view_get_tooltip_context(self.tree_, &x, &y, keyboard, &model, &path, &iter)) return FALSE;
    std::string text;
    CallbackGuard::invoke([&] { text = self.toolTipForRow(self.rowForItem(self.itemOf(&iter))); });
    if (!text.empty()) {
      gtk_tooltip_set_text(tooltip, text.c_str());
      gtk_tree_view_set_tooltip_row(self.tree_, tooltip, path);
    }
    gtk_tree_path_free(path);
    return text.empty() ? FALSE : TRUE;
  }
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    if (event->button == 1 && self.onMouseDown) CallbackGuard::invoke([&] { self.onMouseDown(); });
    if (event->type != GDK_BUTTON_PRESS || event->button != 3 || !self.menuForRow) return FALSE;
    GtkTreePath* path = nullptr;
    if (!gtk_tree_view_get_path_at_pos(self.tree_, static_cast<gint>(event->x), static_cast<gint>(event->y), &path,
                                       nullptr, nullptr, nullptr))
      return FALSE;
    GtkTreeIter iter;
    OutlineItem item = nullptr;
    if (gtk_tree_model_get_iter(GTK_TREE_MODEL(self.store_), &iter, path)) item = self.itemOf(&iter);
    gtk_tree_path_free(path);
    if (item == nullptr) return FALSE;
    gtk_widget_grab_focus(GTK_WIDGET(self.tree_));
    CallbackGuard::invoke([&] { self.openMenu(self.rowForItem(item), reinterpret_cast<GdkEvent*>(event)); });
    return TRUE;
  }
  // The menu key or Shift+F10 opens the selected row's menu.
  static gboolean onPopupMenu(GtkWidget*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    if (!self.menuForRow || self.selectedRow() < 0) return FALSE;
    CallbackGuard::invoke([&] { self.openMenu(self.selectedRow(), nullptr); });
    return TRUE;
  }
  // Selects the row, then pops up its menu (under the pointer for a click,
  // at the row for a key).
  void openMenu(int row, GdkEvent* event) {
    selectRow(row);
    std::vector<MenuItem> items = menuForRow(row);
    if (items.empty()) {
      menu_.drop();
      return;
    }
    GtkWidget* menu = menu_.build(std::move(items), "");
    if (event != nullptr) {
      gtk_menu_popup_at_pointer(GTK_MENU(menu), event);
      return;
    }
    GdkRectangle cell{};
    if (GtkTreePath* path = pathOf(itemAtRow(row))) {
      gtk_tree_view_get_cell_area(tree_, path, column_, &cell);
      gtk_tree_path_free(path);
    }
    gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_tree_view_get_bin_window(tree_), &cell, GDK_GRAVITY_SOUTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, nullptr);
  }
  static void onRowActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    GtkTreeIter iter;
    if (!self.onDoubleAction || !gtk_tree_model_get_iter(GTK_TREE_MODEL(self.store_), &iter, path)) return;
    const OutlineItem item = self.itemOf(&iter);
    CallbackGuard::invoke([&] {
      const int row = self.rowForItem(item);
      if (row < 0) return;
      if (self.selected_ != std::vector<OutlineItem>{item}) self.selectRow(row);
      self.onDoubleAction(row);
    });
  }

  // --- Renaming in place ---
  static void onEditingStarted(GtkCellRenderer*, GtkCellEditable*, gchar* path, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    self.editing_ = true;
    self.editingItem_ = self.itemAtPath(path);
  }
  static void onEditingCanceled(GtkCellRenderer*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    self.editing_ = false;
    self.editingItem_ = nullptr;
  }
  // The data source hears of the text once GTK has taken the editor away:
  // what it does then may read the rows again.
  static void onEdited(GtkCellRenderer*, gchar*, gchar* text, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    self.editing_ = false;
    self.editedItem_ = std::exchange(self.editingItem_, nullptr);
    self.editedText_ = text != nullptr ? text : "";
    if (self.editIdle_ == 0) self.editIdle_ = g_idle_add(onEditedIdle, data);
    // Return leaves the keyboard with the outline, not on the next row.
    gtk_widget_grab_focus(GTK_WIDGET(self.tree_));
  }
  static gboolean onEditedIdle(gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    self.editIdle_ = 0;
    const OutlineItem item = std::exchange(self.editedItem_, nullptr);
    // An item gone meanwhile is not asked about.
    if (self.source_ != nullptr && item != nullptr && self.rowForItem(item) >= 0)
      CallbackGuard::invoke([&] { self.source_->setObjectValue(item, self.editedText_); });
    return G_SOURCE_REMOVE;
  }
  OutlineItem itemAtPath(const gchar* path) const {
    GtkTreeIter iter;
    return gtk_tree_model_get_iter_from_string(GTK_TREE_MODEL(store_), &iter, path) ? itemOf(&iter) : nullptr;
  }

  // --- Drags within the outline ---
  // The data source hears of the drag's rows as it starts; the rows
  // themselves never travel (the drag stays in this outline).
  static void onDragBegin(GtkWidget*, GdkDragContext*, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    CallbackGuard::invoke(
        [&] { self.dragging_ = self.source_ != nullptr && self.source_->writeItems(self.selected_); });
  }
  static void onDragEnd(GtkWidget*, GdkDragContext*, gpointer data) {
    static_cast<GtkOutlineView*>(data)->dragging_ = false;
  }
  // Where a drop at a point of the outline lands.
  OutlineDrop dropAt(gint x, gint y) const {
    GtkTreePath* path = nullptr;
    GtkTreeViewDropPosition position = GTK_TREE_VIEW_DROP_BEFORE;
    if (!gtk_tree_view_get_dest_row_at_pos(tree_, x, y, &path, &position)) return {};
    GtkTreeIter iter;
    const OutlineItem item = gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), &iter, path) ? itemOf(&iter) : nullptr;
    gtk_tree_path_free(path);
    const DropPosition where = position == GTK_TREE_VIEW_DROP_BEFORE  ? DropPosition::kBefore
                               : position == GTK_TREE_VIEW_DROP_AFTER ? DropPosition::kAfter
                                                                      : DropPosition::kOnto;
    return DropAtRow(*this, *source_, rowForItem(item), where);
  }
  bool dropAllowed(gint x, gint y) {
    if (!dragging_ || source_ == nullptr) return false;
    bool allowed = false;
    CallbackGuard::invoke([&] { allowed = source_->validateDrop(dropAt(x, y)); });
    return allowed;
  }
  // A place the data source refuses is not marked; GTK's own handling
  // marks the others.
  static gboolean onDragMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    if (self.dropAllowed(x, y)) return FALSE;
    gtk_tree_view_set_drag_dest_row(self.tree_, nullptr, GTK_TREE_VIEW_DROP_BEFORE);
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
  }
  static gboolean onDragDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto& self = *static_cast<GtkOutlineView*>(data);
    bool accepted = false;
    if (self.dropAllowed(x, y)) {
      const OutlineDrop drop = self.dropAt(x, y);
      CallbackGuard::invoke([&] { accepted = self.source_->acceptDrop(drop); });
    }
    gtk_tree_view_set_drag_dest_row(self.tree_, nullptr, GTK_TREE_VIEW_DROP_BEFORE);
    gtk_drag_finish(context, accepted ? TRUE : FALSE, FALSE, time);
    return TRUE;
  }

  GtkTreeView* tree_;
  GtkTreeStore* store_ = nullptr;
  GtkCellRenderer* renderer_ = nullptr;
  GtkCellRenderer* iconRenderer_ = nullptr;
  bool iconsPacked_ = false;
  GtkTreeViewColumn* column_ = nullptr;
  ToolTipRule toolTipRule_ = ToolTipRule::kMarginAndIndentation;
  std::map<std::string, GdkPixbuf*> pictures_;
  int iconSize_ = 0;
  GtkPopUpMenu menu_;
  PangoFontDescription* font_ = nullptr;
  OutlineDataSource* source_ = nullptr;
  std::set<OutlineItem> expanded_;
  // In row order.
  std::vector<OutlineItem> selected_;
  bool rebuilding_ = false;
  bool editing_ = false;
  OutlineItem editingItem_ = nullptr;
  OutlineItem editedItem_ = nullptr;
  std::string editedText_;
  guint editIdle_ = 0;
  std::string dragType_;
  bool dragging_ = false;
};

}  // namespace

void realizeWithItsWindow(GtkWidget* tree) {
  auto realizeIfWindowIs = +[](GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (gtk_widget_is_toplevel(top) && gtk_widget_get_realized(top) && !gtk_widget_get_realized(widget))
      gtk_widget_realize(widget);
  };
  g_signal_connect(tree, "hierarchy-changed", G_CALLBACK(+[](GtkWidget* widget, GtkWidget*, gpointer realize) {
                     GtkWidget* top = gtk_widget_get_toplevel(widget);
                     if (!gtk_widget_is_toplevel(top) || g_object_get_data(G_OBJECT(widget), "vestamar-top") == top)
                       return;
                     g_object_set_data(G_OBJECT(widget), "vestamar-top", top);
                     g_signal_connect_object(top, "realize", G_CALLBACK(realize), widget,
                                             static_cast<GConnectFlags>(G_CONNECT_SWAPPED | G_CONNECT_AFTER));
                     reinterpret_cast<void (*)(GtkWidget*)>(realize)(widget);
                   }),
                   reinterpret_cast<gpointer>(realizeIfWindowIs));
}

GtkOutlineParts makeGtkOutline() {
  GtkOutlineParts parts;
  parts.tree = gtk_tree_view_new();
  parts.widget = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(parts.widget), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(parts.widget), parts.tree);
  gtk_widget_show(parts.tree);
  realizeWithItsWindow(parts.tree);
  parts.view = std::make_unique<GtkOutlineView>(parts.tree);
  return parts;
}

std::string gtkSystemFamily(const std::string& family) {
  static std::map<std::string, std::string> resolved;
  auto [found, added] = resolved.try_emplace(family);
  if (!added) return found->second;
  // Installed (or an alias the configuration maps to an installed font):
  // the name stands; else the sans-serif family fontconfig picks.
  auto match = [](const char* name, bool exact) -> std::string {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* best = FcFontMatch(nullptr, pattern, &result);
    std::string chosen;
    FcChar8* value = nullptr;
    if (best != nullptr && FcPatternGetString(best, FC_FAMILY, 0, &value) == FcResultMatch) {
      chosen = reinterpret_cast<const char*>(value);
    }
    if (best != nullptr) FcPatternDestroy(best);
    FcPatternDestroy(pattern);
    if (exact && g_ascii_strcasecmp(chosen.c_str(), name) != 0) return {};
    return chosen;
  };
  std::string chosen = match(family.c_str(), true);
  if (chosen.empty()) chosen = match("sans-serif", false);
  if (chosen.empty()) chosen = "Sans";
  found->second = chosen;
  return chosen;
}

}  // namespace platform::ui
