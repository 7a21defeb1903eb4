#include "platform/ui/gtk/gtk_toolkit.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#ifdef VESTAMAR_HAVE_CANBERRA
#include <canberra-gtk.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/freed_memory.h"
#include "platform/main_thread.h"
#include "platform/script_set_up.h"
#include "platform/sound_device.h"
#include "platform/system_log.h"
#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_combo_box.h"
#include "platform/ui/gtk/gtk_menu_bar.h"
#include "platform/ui/gtk/gtk_modal_session.h"
#include "platform/ui/gtk/gtk_print.h"
#include "platform/ui/gtk/gtk_radio_group.h"
#include "platform/ui/gtk/gtk_toolbar.h"
#include "platform/ui/gtk/gtk_widgets.h"
#include "platform/ui/gtk/gtk_work_area.h"
#include "platform/ui/menu_validator.h"
#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "platform/web/gtk/gtk_web_backend.h"

namespace platform::ui {
namespace {

class GtkToolkit;

// The bottom of the lowest monitor: screen y flips around it.
int screenBottom() {
  GdkDisplay* display = gdk_display_get_default();
  int bottom = 0;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    bottom = std::max(bottom, area.y + area.height);
  }
  return bottom;
}

ViewRect flipped(const GdkRectangle& area, int bottom) {
  return {static_cast<double>(area.x), static_cast<double>(bottom - area.y - area.height),
          static_cast<double>(area.width), static_cast<double>(area.height)};
}

// --- Cursors ---

GdkCursor* makeCursor(GdkDisplay* display, CursorShape shape) {
  switch (shape) {
    case CursorShape::kArrow:
      return gdk_cursor_new_from_name(display, "default");
    case CursorShape::kPointingHand:
      return gdk_cursor_new_from_name(display, "pointer");
    case CursorShape::kExtraInformation: {
      const auto path = Folders::systemData() / "Cursors" / "extra_information.png";
      if (GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), nullptr)) {
        GdkCursor* cursor = gdk_cursor_new_from_pixbuf(display, picture, 0, 0);
        g_object_unref(picture);
        return cursor;
      }
      return gdk_cursor_new_from_name(display, "help");
    }
  }
  return nullptr;
}

// --- Controls ---

// A label's own font and colour, through a style provider of its own, so
// that assistive technologies read them as the label's text attributes.
void applyTextStyle(GtkWidget* widget, const TextStyle& style) {
  std::string css;
  if (!style.family.empty()) css += "font-family: \"" + gtkSystemFamily(style.family) + "\";";
  // Layout points are pixels at scale 1, as the frames are: a 13-point
  // title fits its 18-pixel frame.
  if (style.points > 0) css += "font-size: " + std::to_string(static_cast<int>(std::lround(style.points))) + "px;";
  if (style.bold) css += "font-weight: bold;";
  if (!style.colour.empty()) css += "color: " + style.colour + ";";
  if (css.empty()) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, ("* {" + css + "}").c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

constexpr const char* kClearBackgroundKey = "vestamar-clear-background";
// After a window goes: long enough for what it released on later loop turns
// (its controller, its web view's page) to be freed first.
constexpr std::chrono::milliseconds kFreedMemoryDelay{500};
// A named layout item's widget knows its control, so replacing a box's
// children finds the controls they take with them.
constexpr const char* kControlKey = "vestamar-control";

void collectControls(GtkWidget* widget, std::set<const Control*>& into) {
  if (const auto* control = static_cast<const Control*>(g_object_get_data(G_OBJECT(widget), kControlKey))) {
    into.insert(control);
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      +[](GtkWidget* child, gpointer data) { collectControls(child, *static_cast<std::set<const Control*>*>(data)); },
      &into);
}

class GtkControl : public Control {
 public:
  GtkControl(const Layout& layout, GtkWidget* widget, std::unique_ptr<GtkHostView> hostView, GtkWidget* inner)
      : identifier_(layout.identifier),
        kind_(layout.kind),
        widget_(widget),
        inner_(inner != nullptr ? inner : widget),
        hostView_(std::move(hostView)) {
    g_signal_connect(cursorWidget(), "realize", G_CALLBACK(onRealize), this);
    switch (kind_) {
      case Layout::Kind::kButton:
        gtk_widget_add_events(widget_, GDK_BUTTON_MOTION_MASK);
        g_signal_connect(widget_, "button-press-event", G_CALLBACK(onButtonEvent), this);
        g_signal_connect(widget_, "button-release-event", G_CALLBACK(onButtonEvent), this);
        g_signal_connect(widget_, "motion-notify-event", G_CALLBACK(onMotion), this);
        g_signal_connect(widget_, "clicked", G_CALLBACK(onClicked), this);
        g_signal_connect_after(widget_, "draw", G_CALLBACK(onDrawArrow), this);
        break;
      case Layout::Kind::kRichText:
        g_signal_connect(widget_, "activate-link", G_CALLBACK(onActivateLink), this);
        setRuns(layout.runs);
        break;
      case Layout::Kind::kTextField:
        g_signal_connect(widget_, "changed", G_CALLBACK(onChanged), this);
        g_signal_connect(widget_, "key-press-event", G_CALLBACK(onKey), this);
        g_signal_connect(widget_, "insert-text", G_CALLBACK(onInsertText), this);
        g_signal_connect(widget_, "delete-text", G_CALLBACK(onDeleteText), this);
        break;
      case Layout::Kind::kCheckBox:
        g_signal_connect(widget_, "toggled", G_CALLBACK(onToggledSignal), this);
        break;
      case Layout::Kind::kList:
        g_signal_connect(inner_, "row-activated", G_CALLBACK(onRowActivated), this);
        g_signal_connect_after(inner_, "button-release-event", G_CALLBACK(onRowClicked), this);
        break;
      default:
        break;
    }
  }
  ~GtkControl() override {
    g_signal_handlers_disconnect_by_data(cursorWidget(), this);
    g_signal_handlers_disconnect_by_data(widget_, this);
    if (inner_ != widget_) g_signal_handlers_disconnect_by_data(inner_, this);
    menu_.drop();
    if (press_ != nullptr) gdk_event_free(press_);
    stopPulse();
  }

  const std::string& identifier() const override { return identifier_; }
  Layout::Kind kind() const override { return kind_; }
  GtkWidget* gtkWidget() const { return widget_; }
  void setText(std::string text) override {
    if (GTK_IS_LABEL(widget_)) {
      gtk_label_set_text(GTK_LABEL(widget_), text.c_str());
    } else if (GTK_IS_ENTRY(widget_)) {
      // The program's own text is not the user's typing: no filter.
      settingText_ = true;
      gtk_entry_set_text(GTK_ENTRY(widget_), text.c_str());
      settingText_ = false;
    } else if (GTK_IS_BUTTON(widget_)) {
      gtk_button_set_label(GTK_BUTTON(widget_), text.c_str());
    }
  }
  std::string text() const override {
    const char* text = nullptr;
    if (GTK_IS_LABEL(widget_)) {
      text = gtk_label_get_text(GTK_LABEL(widget_));
    } else if (GTK_IS_ENTRY(widget_)) {
      text = gtk_entry_get_text(GTK_ENTRY(widget_));
    } else if (GTK_IS_BUTTON(widget_)) {
      text = gtk_button_get_label(GTK_BUTTON(widget_));
    }
    return text != nullptr ? text : "";
  }
  void setHidden(bool hidden) override { gtk_widget_set_visible(widget_, !hidden); }
  bool isHidden() const override { return !gtk_widget_get_visible(widget_); }
  HostView* hostView() override { return hostView_.get(); }
  void setCursor(CursorShape shape) override {
    shape_ = shape;
    applyCursor();
  }
  ViewSize size() const override {
    int width = gtk_widget_get_allocated_width(widget_);
    int height = gtk_widget_get_allocated_height(widget_);
    if (!gtk_widget_get_realized(widget_)) gtk_widget_get_size_request(widget_, &width, &height);
    return {static_cast<double>(std::max(width, 0)), static_cast<double>(std::max(height, 0))};
  }
  void setSize(ViewSize size) override {
    gtk_widget_set_size_request(widget_, size.width > 0 ? static_cast<int>(std::lround(size.width)) : -1,
                                size.height > 0 ? static_cast<int>(std::lround(size.height)) : -1);
  }
  ViewRect frameInWindow() const override {
    const ViewSize own = size();
    GtkWidget* top = gtk_widget_get_toplevel(widget_);
    int x = 0;
    int y = 0;
    if (top == nullptr || !gtk_widget_translate_coordinates(widget_, top, 0, 0, &x, &y))
      return {0, 0, own.width, own.height};
    const double height = gtk_widget_get_allocated_height(top);
    return {static_cast<double>(x), height - y - own.height, own.width, own.height};
  }
  void setEnabled(bool enabled) override { gtk_widget_set_sensitive(widget_, enabled); }
  void selectTab(int page) override {
    if (!GTK_IS_NOTEBOOK(widget_)) return;
    if (page >= 0 && page < gtk_notebook_get_n_pages(GTK_NOTEBOOK(widget_))) {
      gtk_notebook_set_current_page(GTK_NOTEBOOK(widget_), page);
    }
  }
  int selectedTab() const override {
    return GTK_IS_NOTEBOOK(widget_) ? gtk_notebook_get_current_page(GTK_NOTEBOOK(widget_)) : -1;
  }
  bool isEnabled() const override { return gtk_widget_get_sensitive(widget_); }
  void setToolTip(std::string tip) override {
    gtk_widget_set_tooltip_text(widget_, tip.empty() ? nullptr : tip.c_str());
  }
  std::string toolTip() const override {
    gchar* tip = gtk_widget_get_tooltip_text(widget_);
    std::string text = tip != nullptr ? tip : "";
    g_free(tip);
    return text;
  }
  bool print() override { return hostView_ != nullptr && printView(*hostView_, widget_, identifier_); }
  void setImage(const std::filesystem::path& path) override {
    if (GTK_IS_BUTTON(widget_)) {
      gtk_button_set_image(GTK_BUTTON(widget_), gtk_image_new_from_file(path.c_str()));
      gtk_button_set_always_show_image(GTK_BUTTON(widget_), TRUE);
      return;
    }
    if (!GTK_IS_IMAGE(widget_)) return;
    gtk_image_set_from_file(GTK_IMAGE(widget_), path.c_str());
    shapeClearWindow();
  }
  void setShowsMenuArrow(bool shows) override {
    menuArrow_ = shows;
    gtk_widget_queue_draw(widget_);
  }
  void setMenuArrowDimmed(bool dimmed) override {
    menuArrowDimmed_ = dimmed;
    gtk_widget_queue_draw(widget_);
  }
  void popUpMenu(const std::vector<MenuItem>& items, ViewPoint at) override {
    GtkWidget* menu = menu_.build(items, identifier_ + "Menu");
    // Not attached to the button: a screen reader lists an attached menu's
    // window nowhere, so it could not find the menu open.
    // The point is the control's; the rectangle is its window's.
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget_, &allocation);
    GdkRectangle rect{allocation.x + static_cast<int>(at.x), allocation.y + static_cast<int>(at.y), 1, 1};
    // Outside any event (a held button's timer) the kept press opens it.
    GdkEvent* current = gtk_get_current_event();
    gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(widget_), &rect, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, current != nullptr ? current : press_);
    if (current != nullptr) gdk_event_free(current);
  }
  void popUpContextMenu(std::shared_ptr<ContextMenu> menu, ViewPoint at) override {
    popUpGtkContextMenu(std::move(menu), hostView_ ? hostView_->drawingArea() : widget_, at);
  }
  void setRuns(std::vector<TextRun> runs) override {
    runs_ = std::move(runs);
    if (!GTK_IS_LABEL(widget_)) return;
    std::string markup;
    for (const TextRun& run : runs_) {
      gchar* text = g_markup_escape_text(run.text.c_str(), -1);
      std::string piece = text;
      g_free(text);
      if (run.strong) piece = "<b>" + piece + "</b>";
      if (!run.link.empty()) {
        gchar* link = g_markup_escape_text(run.link.c_str(), -1);
        piece = std::string("<a href=\"") + link + "\">" + piece + "</a>";
        g_free(link);
      }
      markup += piece;
      // A label has no paragraph spacing: an empty line that high stands in.
      if (run.spacingAfter > 0 && !run.text.empty() && run.text.back() == '\n') {
        markup += "<span size=\"" + std::to_string(static_cast<int>(std::lround(run.spacingAfter * PANGO_SCALE))) +
                  "\">\n</span>";
      }
    }
    gtk_label_set_markup(GTK_LABEL(widget_), markup.c_str());
  }
  std::vector<TextRun> runs() const override { return runs_; }
  void setChecked(bool checked) override {
    if (!GTK_IS_TOGGLE_BUTTON(widget_)) return;
    // Only the user's changes reach onToggled.
    g_signal_handlers_block_by_func(widget_, reinterpret_cast<gpointer>(onToggledSignal), this);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget_), checked);
    g_signal_handlers_unblock_by_func(widget_, reinterpret_cast<gpointer>(onToggledSignal), this);
  }
  void setFraction(double fraction) override {
    if (!GTK_IS_PROGRESS_BAR(widget_)) return;
    stopPulse();
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget_), shownFraction(fraction));
  }
  void setIndeterminate(bool indeterminate) override {
    if (!GTK_IS_PROGRESS_BAR(widget_) || indeterminate == (pulse_ != 0)) return;
    if (!indeterminate) {
      stopPulse();
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget_), 0);
      return;
    }
    gtk_progress_bar_set_pulse_step(GTK_PROGRESS_BAR(widget_), 0.1);
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(widget_));
    pulse_ = g_timeout_add(100, onPulse, this);
  }
  bool isIndeterminate() const override { return pulse_ != 0; }
  double fraction() const override {
    return GTK_IS_PROGRESS_BAR(widget_) ? gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widget_)) : 0;
  }
  bool isChecked() const override {
    return GTK_IS_TOGGLE_BUTTON(widget_) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget_));
  }
  double heightForWidth(double width) const override {
    if (kind_ != Layout::Kind::kRichText) return size().height;
    int least = 0;
    int natural = 0;
    gtk_widget_get_preferred_height_for_width(widget_, std::max(1, static_cast<int>(std::lround(width))), &least,
                                              &natural);
    return natural;
  }
  OutlineView* outlineView() override { return outline_.get(); }
  TableView* tableView() override { return table_.get(); }
  // An engine view takes the keyboard in its drawing area.
  void grabFocus() override { gtk_widget_grab_focus(hostView_ ? hostView_->drawingArea() : inner_); }
  void selectAllText() override {
    if (GTK_IS_EDITABLE(inner_)) gtk_editable_select_region(GTK_EDITABLE(inner_), 0, -1);
  }
  void makeDefaultButton() override {
    if (!GTK_IS_BUTTON(widget_)) return;
    gtk_widget_set_can_default(widget_, TRUE);
    gtk_widget_grab_default(widget_);
  }
  void adopt(std::unique_ptr<OutlineView> outline, std::unique_ptr<TableView> table,
             std::unique_ptr<web::PageHost> page, std::function<web::MadePage()> makePage) {
    outline_ = std::move(outline);
    table_ = std::move(table);
    page_ = std::move(page);
    makePage_ = std::move(makePage);
  }
  web::PageHost* pageHost() override {
    // A deferred web view comes into its box now.
    if (!page_ && makePage_) {
      web::MadePage made = std::exchange(makePage_, nullptr)();
      gtk_box_pack_start(GTK_BOX(widget_), made.widget, TRUE, TRUE, 0);
      gtk_widget_show(made.widget);
      page_ = std::move(made.host);
    }
    return page_.get();
  }
  void setRows(std::vector<std::string> rows) override {
    if (!GTK_IS_TREE_VIEW(inner_)) return;
    GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(inner_)));
    gtk_list_store_clear(store);
    for (const std::string& row : rows) gtk_list_store_insert_with_values(store, nullptr, -1, 0, row.c_str(), -1);
    rows_ = std::move(rows);
  }
  std::vector<std::string> rows() const override { return rows_; }
  int selectedRow() const override {
    if (!GTK_IS_TREE_VIEW(inner_)) return -1;
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(inner_)), &model, &iter)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
  }
  void selectRow(int row) override {
    if (!GTK_IS_TREE_VIEW(inner_)) return;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(inner_));
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
      gtk_tree_selection_unselect_all(selection);
      return;
    }
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
  }

 private:
  GtkWidget* cursorWidget() const { return hostView_ ? hostView_->drawingArea() : widget_; }
  void stopPulse() {
    if (pulse_ != 0) g_source_remove(pulse_);
    pulse_ = 0;
  }
  static gboolean onPulse(gpointer data) {
    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(static_cast<GtkControl*>(data)->widget_));
    return G_SOURCE_CONTINUE;
  }
  void applyCursor() {
    GdkWindow* window = gtk_widget_get_window(cursorWidget());
    if (window == nullptr || !gtk_widget_get_has_window(cursorWidget())) return;
    GdkCursor* cursor = makeCursor(gdk_window_get_display(window), shape_);
    gdk_window_set_cursor(window, cursor);
    if (cursor != nullptr) g_object_unref(cursor);
  }
  // Without a compositor a clear window shows only the picture's opaque
  // pixels: its shape follows the picture's alpha.
  void shapeClearWindow() {
    GtkWidget* top = gtk_widget_get_toplevel(widget_);
    if (top == nullptr || g_object_get_data(G_OBJECT(top), kClearBackgroundKey) == nullptr) return;
    if (gdk_screen_is_composited(gtk_widget_get_screen(top))) return;
    GdkPixbuf* picture = gtk_image_get_storage_type(GTK_IMAGE(widget_)) == GTK_IMAGE_PIXBUF
                             ? gtk_image_get_pixbuf(GTK_IMAGE(widget_))
                             : nullptr;
    if (picture == nullptr || !gdk_pixbuf_get_has_alpha(picture)) {
      gtk_widget_shape_combine_region(top, nullptr);
      return;
    }
    cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(picture, 1, nullptr);
    cairo_region_t* region = gdk_cairo_region_create_from_surface(surface);
    gtk_widget_shape_combine_region(top, region);
    cairo_region_destroy(region);
    cairo_surface_destroy(surface);
  }
  static void onRealize(GtkWidget*, gpointer data) {
    CallbackGuard::invoke([&] { static_cast<GtkControl*>(data)->applyCursor(); });
  }
  // With onMouse set the controller tracks the press; the button's own
  // handling (and so its "clicked") is skipped.
  static gboolean onButtonEvent(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (!self.onMouse || event->button != 1) return FALSE;
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;
    const ControlMouse mouse{event->type == GDK_BUTTON_PRESS ? ControlMouse::Type::kDown : ControlMouse::Type::kUp,
                             self.pointOf(event->window, event->x, event->y)};
    if (event->type == GDK_BUTTON_PRESS) self.keepPress(reinterpret_cast<GdkEvent*>(event));
    CallbackGuard::invoke([&] { self.onMouse(mouse); });
    return TRUE;
  }
  // The press a menu opened later (a held button's, from a timer) pops up
  // for: GTK wants the event that opens a menu.
  void keepPress(GdkEvent* event) {
    if (press_ != nullptr) gdk_event_free(press_);
    press_ = gdk_event_copy(event);
  }
  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (!self.onMouse || (event->state & GDK_BUTTON1_MASK) == 0) return FALSE;
    const ControlMouse mouse{ControlMouse::Type::kDragged, self.pointOf(event->window, event->x, event->y)};
    CallbackGuard::invoke([&] { self.onMouse(mouse); });
    return TRUE;
  }
  // Event coordinates of a GDK window as the control's own.
  ViewPoint pointOf(GdkWindow* window, double x, double y) const {
    int left = 0;
    int top = 0;
    if (window != nullptr && window != gtk_widget_get_window(widget_)) {
      gdk_window_get_position(window, &left, &top);  // the button's input window
    }
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget_, &allocation);
    if (window == gtk_widget_get_window(widget_)) {
      left = -allocation.x;
      top = -allocation.y;
    } else {
      left -= allocation.x;
      top -= allocation.y;
    }
    return {x + left, y + top};
  }
  static void onClicked(GtkButton*, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    CallbackGuard::invoke([&] {
      if (self.onClick) self.onClick();
    });
  }
  // The triangle of a button with a menu: 0.4 em wide, 0.3 em high, pointing
  // down at the right end.
  static gboolean onDrawArrow(GtkWidget* widget, cairo_t* cr, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (!self.menuArrow_) return FALSE;
    const double width = gtk_widget_get_allocated_width(widget);
    const double height = gtk_widget_get_allocated_height(widget);
    const double fs = 13;
    const double a = 0.4 * fs;
    const double h = 0.3 * fs;
    const double x = 0.99 * width - a;
    const double yOff = height / 1.2;
    cairo_move_to(cr, x, yOff - h);
    cairo_line_to(cr, x + a, yOff - h);
    cairo_line_to(cr, x + a / 2, yOff);
    cairo_close_path(cr);
    const double grey = gtk_widget_is_sensitive(widget) && !self.menuArrowDimmed_ ? 0.0 : 0.6;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_fill(cr);
    return FALSE;
  }
  static gboolean onActivateLink(GtkLabel*, gchar* uri, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    const std::string link = uri != nullptr ? uri : "";
    CallbackGuard::invoke([&] {
      if (self.onLink) self.onLink(link);
    });
    return TRUE;
  }
  static void onToggledSignal(GtkToggleButton*, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    CallbackGuard::invoke([&] {
      if (self.onToggled) self.onToggled();
    });
  }
  static void onChanged(GtkEditable*, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    CallbackGuard::invoke([&] {
      if (self.onTextChanged) self.onTextChanged();
    });
  }
  // The text an edit would leave, asked of acceptsText before the entry
  // takes it; a refusal stops the edit and rings the bell.
  bool refusesEdit(GtkEditable* editable, const std::string& proposed) {
    if (!acceptsText || settingText_) return false;
    bool accepted = true;
    CallbackGuard::invoke([&] { accepted = acceptsText(proposed); });
    if (accepted) return false;
    gtk_widget_error_bell(GTK_WIDGET(editable));
    return true;
  }
  static void onInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (!self.acceptsText || self.settingText_) return;
    std::string proposed = gtk_entry_get_text(GTK_ENTRY(editable));
    const glong characters = g_utf8_strlen(proposed.c_str(), -1);
    const glong at = std::clamp<glong>(*position, 0, characters);
    const std::size_t offset =
        static_cast<std::size_t>(g_utf8_offset_to_pointer(proposed.c_str(), at) - proposed.c_str());
    proposed.insert(offset, text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    if (self.refusesEdit(editable, proposed)) g_signal_stop_emission_by_name(editable, "insert-text");
  }
  static void onDeleteText(GtkEditable* editable, gint start, gint end, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (!self.acceptsText || self.settingText_) return;
    std::string proposed = gtk_entry_get_text(GTK_ENTRY(editable));
    const glong characters = g_utf8_strlen(proposed.c_str(), -1);
    if (end < 0 || end > characters) end = static_cast<gint>(characters);
    start = std::clamp<gint>(start, 0, end);
    const char* base = proposed.c_str();
    const std::size_t from = static_cast<std::size_t>(g_utf8_offset_to_pointer(base, start) - base);
    const std::size_t to = static_cast<std::size_t>(g_utf8_offset_to_pointer(base, end) - base);
    proposed.erase(from, to - from);
    if (self.refusesEdit(editable, proposed)) g_signal_stop_emission_by_name(editable, "delete-text");
  }
  static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    const char* command = nullptr;
    if (event->keyval == GDK_KEY_Escape) command = "cancelOperation";
    if (event->keyval == GDK_KEY_F5) command = "complete";
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) command = "insertNewline";
    // The arrows and Backspace alone; with a modifier they stay the entry's
    // own (selecting, moving by words).
    if ((event->state & gtk_accelerator_get_default_mod_mask()) == 0) {
      if (event->keyval == GDK_KEY_Up || event->keyval == GDK_KEY_KP_Up) command = "moveUp";
      if (event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_KP_Down) command = "moveDown";
      if (event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_KP_Left) command = "moveLeft";
      if (event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_KP_Right) command = "moveRight";
      if (event->keyval == GDK_KEY_BackSpace) command = "deleteBackward";
    }
    if (command == nullptr || !self.onCommand) return FALSE;
    bool handled = false;
    CallbackGuard::invoke([&] { handled = self.onCommand(command); });
    return handled ? TRUE : FALSE;
  }
  static void onRowActivated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    CallbackGuard::invoke([&] {
      if (self.onAction) self.onAction();
    });
  }
  static gboolean onRowClicked(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& self = *static_cast<GtkControl*>(data);
    if (event->button != 1) return FALSE;
    CallbackGuard::invoke([&] {
      if (self.onAction) self.onAction();
    });
    return FALSE;
  }

  std::string identifier_;
  Layout::Kind kind_;
  GtkWidget* widget_;
  GtkWidget* inner_;  // a list's tree view; else the widget
  bool settingText_ = false;
  CursorShape shape_ = CursorShape::kArrow;
  bool menuArrow_ = false;
  bool menuArrowDimmed_ = false;
  GtkPopUpMenu menu_;
  GdkEvent* press_ = nullptr;  // the last press, owned
  guint pulse_ = 0;            // the indeterminate animation's timer
  std::vector<TextRun> runs_;
  std::vector<std::string> rows_;
  std::unique_ptr<GtkHostView> hostView_;
  std::unique_ptr<OutlineView> outline_;
  std::unique_ptr<TableView> table_;
  std::unique_ptr<web::PageHost> page_;
  std::function<web::MadePage()> makePage_;
};

// --- Windows ---

// What building one layout gives: its widget, the tree view of a list,
// outline or table, and the parts its control comes to own.
struct BuiltWidget {
  GtkWidget* widget = nullptr;
  GtkWidget* inner = nullptr;
  std::unique_ptr<GtkHostView> hostView;
  std::unique_ptr<OutlineView> outline;
  std::unique_ptr<TableView> table;
  std::unique_ptr<Control> combo;
  std::unique_ptr<web::PageHost> page;
  std::function<web::MadePage()> makePage;  // a deferred web view's
};

class GtkWindowImpl : public Window {
 public:
  GtkWindowImpl(GtkToolkit& toolkit, WindowOptions options);
  ~GtkWindowImpl() override;

  const std::string& identifier() const override { return options_.identifier; }
  ViewRect frame() const override;
  void setFrame(const ViewRect& frame) override;
  std::string title() const override { return options_.title; }
  void setTitle(std::string title) override {
    options_.title = std::move(title);
    gtk_window_set_title(GTK_WINDOW(window_), options_.title.c_str());
  }
  void show() override {
    if (!closed_) gtk_widget_show(window_);
  }
  void hide() override { gtk_widget_hide(window_); }
  bool isVisible() const override { return gtk_widget_get_visible(window_); }
  void makeKeyAndOrderFront() override;
  bool isKey() const override;
  bool isMain() const override;
  void performClose() override;
  void close() override;
  bool isClosed() const override { return closed_; }
  void setKeepAbove(bool above) override { gtk_window_set_keep_above(GTK_WINDOW(window_), above); }
  void setOpacity(double opacity) override { gtk_widget_set_opacity(window_, opacity); }
  void setClearBackground(bool clear) override {
    g_object_set_data(G_OBJECT(window_), kClearBackgroundKey, clear ? GINT_TO_POINTER(1) : nullptr);
    gtk_widget_set_app_paintable(window_, clear);
    GdkScreen* screen = gtk_widget_get_screen(window_);
    // The visual with alpha whenever the screen has one: a compositor that
    // comes later, or none (then the clear parts show black), both fine.
    GdkVisual* visual = clear ? gdk_screen_get_rgba_visual(screen) : nullptr;
    if (visual != nullptr && !gtk_widget_get_realized(window_)) gtk_widget_set_visual(window_, visual);
    if (clear) {
      g_signal_connect(window_, "draw", G_CALLBACK(onDrawClear), this);
    } else {
      g_signal_handlers_disconnect_by_func(window_, reinterpret_cast<gpointer>(onDrawClear), this);
    }
  }
  void setIgnoresMouse(bool ignores) override {
    // An empty input shape: presses reach whatever lies below.
    cairo_region_t* empty = ignores ? cairo_region_create() : nullptr;
    gtk_widget_input_shape_combine_region(window_, empty);
    if (empty != nullptr) cairo_region_destroy(empty);
  }
  void setParent(Window* parent) override {
    parent_ = parent;
    auto* gtkParent = dynamic_cast<GtkWindowImpl*>(parent);
    gtk_window_set_transient_for(GTK_WINDOW(window_), gtkParent != nullptr ? GTK_WINDOW(gtkParent->widget()) : nullptr);
  }
  Window* parent() const override { return parent_; }
  void setHidesOnDeactivate(bool hides) override { hidesOnDeactivate_ = hides; }
  bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
  bool canBecomeMain() const { return options_.canBecomeMain; }
  void setBlocked(bool blocked) override {
    blocked_ = blocked;
    setGtkWindowBlocked(window_, blocked);
  }
  bool isBlocked() const override { return blocked_; }
  void setMiniaturized(bool miniaturized) override {
    (miniaturized ? gtk_window_iconify : gtk_window_deiconify)(GTK_WINDOW(window_));
  }
  bool isMiniaturized() const override { return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0; }
  void setZoomed(bool zoomed) override { (zoomed ? gtk_window_maximize : gtk_window_unmaximize)(GTK_WINDOW(window_)); }
  bool isZoomed() const override { return (state_ & GDK_WINDOW_STATE_MAXIMIZED) != 0; }
  // GTK's default widget: an entry that leaves Return alone activates it.
  void setDefaultButton(Control* button) override {
    Window::setDefaultButton(button);
    auto* control = dynamic_cast<GtkControl*>(button);
    GtkWidget* widget = control != nullptr ? control->gtkWidget() : nullptr;
    if (widget != nullptr) gtk_widget_set_can_default(widget, TRUE);
    gtk_window_set_default(GTK_WINDOW(window_), widget);
  }
  void setContent(const Layout& layout) override;
  void replaceChildren(std::string_view box, const std::vector<Layout>& children) override;
  Control* control(std::string_view identifier) override {
    for (const auto& control : controls_) {
      if (control->identifier() == identifier) return control.get();
    }
    return toolbar_ ? toolbar_->control(identifier) : nullptr;
  }
  void setMenuBar(MenuValidator* validator) override;
  MenuValidator* menuBar() const override { return menuBar_ ? &menuBar_->validator() : nullptr; }
  Toolbar* toolbar() override;

  GtkWidget* widget() const { return window_; }
  void becameKey(bool key);
  void activeChanged(bool active);

 private:
  // Builds a layout's widget and keeps a control for it when it is named.
  GtkWidget* build(const Layout& layout);
  BuiltWidget makeWidget(const Layout& layout);
  GtkWidget* buildAtFrames(const Layout& layout);
  GtkWidget* buildBox(const Layout& layout);
  GtkWidget* buildTabs(const Layout& layout);
  static void sizeAndName(const Layout& layout, const BuiltWidget& built);
  void keepControl(const Layout& layout, BuiltWidget built);
  static gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    auto& self = *static_cast<GtkWindowImpl*>(data);
    if (event->keyval == GDK_KEY_Escape && self.onCancel) {
      CallbackGuard::invoke([&] { self.onCancel(); });
      return TRUE;
    }
    if (!self.menuBar_) return FALSE;
    // A text being edited keeps its own editing keys.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
    if (focus != nullptr && (GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus))) {
      const guint key = gdk_keyval_to_lower(event->keyval);
      if (key == GDK_KEY_c || key == GDK_KEY_x || key == GDK_KEY_v || key == GDK_KEY_a || key == GDK_KEY_z)
        return FALSE;
    }
    return self.menuBar_->handleKey(event) ? TRUE : FALSE;
  }
  static gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto& self = *static_cast<GtkWindowImpl*>(data);
    // Crossings between the window and its own controls are not news.
    if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    CallbackGuard::invoke([&] {
      if (event->type == GDK_ENTER_NOTIFY && self.onMouseEntered) self.onMouseEntered();
      if (event->type == GDK_LEAVE_NOTIFY && self.onMouseExited) self.onMouseExited();
    });
    return FALSE;
  }
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    CallbackGuard::invoke([&] { static_cast<GtkWindowImpl*>(data)->performClose(); });
    return TRUE;
  }
  static gboolean onConfigure(GtkWidget*, GdkEvent*, gpointer data) {
    CallbackGuard::invoke([&] {
      auto& self = *static_cast<GtkWindowImpl*>(data);
      const ViewRect now = self.frame();
      if (now == self.lastFrame_) return;
      self.lastFrame_ = now;
      self.userChangedFrame();
    });
    return FALSE;
  }
  // What the window manager granted, which may differ from what was asked.
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<GtkWindowImpl*>(data)->state_ = event->new_window_state;
    return FALSE;
  }
  static gboolean onDrawClear(GtkWidget*, cairo_t* cr, gpointer) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return FALSE;
  }
  // Presses are seen in the capture phase, before any control handles them.
  static void onPressed(GtkGestureMultiPress*, gint, gdouble x, gdouble y, gpointer data) {
    auto& self = *static_cast<GtkWindowImpl*>(data);
    if (!self.onMouseDown) return;
    const double height = gtk_widget_get_allocated_height(self.window_);
    CallbackGuard::invoke([&] { self.onMouseDown({x, height - y}); });
  }
  static void onActive(GObject*, GParamSpec*, gpointer data) {
    CallbackGuard::invoke([&] {
      auto& self = *static_cast<GtkWindowImpl*>(data);
      self.activeChanged(gtk_window_is_active(GTK_WINDOW(self.window_)));
    });
  }

  GtkToolkit& toolkit_;
  WindowOptions options_;
  GtkWidget* window_;
  bool closed_ = false;
  ViewRect lastFrame_;
  Window* parent_ = nullptr;
  bool blocked_ = false;
  bool hidesOnDeactivate_ = false;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  GtkGesture* press_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  // The window's child: the menu bar, the toolbar, then the content.
  GtkWidget* outer_ = nullptr;
  GtkWidget* content_ = nullptr;
  std::unique_ptr<GtkMenuBarView> menuBar_;
  std::unique_ptr<GtkToolbarView> toolbar_;
};

// --- Application ---

class GtkApplicationImpl : public Application {
 public:
  explicit GtkApplicationImpl(const std::string& applicationId) {
    if (!g_application_id_is_valid(applicationId.c_str())) throw Error("not an application id: " + applicationId);
    app_ = gtk_application_new(applicationId.c_str(), G_APPLICATION_HANDLES_OPEN);
    g_signal_connect(app_, "startup", G_CALLBACK(onStartupSignal), this);
    g_signal_connect(app_, "activate", G_CALLBACK(onActivateSignal), this);
    g_signal_connect(app_, "shutdown", G_CALLBACK(onShutdownSignal), this);
    g_signal_connect(app_, "open", G_CALLBACK(onOpenSignal), this);
  }
  ~GtkApplicationImpl() override {
    if (lastWindowCheck_ != 0) g_source_remove(lastWindowCheck_);
    g_signal_handlers_disconnect_by_data(app_, this);
    g_object_unref(app_);
  }

  int run(const std::vector<std::string>& given) override {
    std::vector<std::string> arguments = given;
    // Registered before the run, so that a second instance knows it is one
    // before anything starts.
    GError* error = nullptr;
    if (handOver && g_application_register(G_APPLICATION(app_), nullptr, &error) &&
        g_application_get_is_remote(G_APPLICATION(app_))) {
      const std::optional<std::vector<std::string>> urls = handOver();
      if (!urls) return 1;
      arguments.insert(arguments.end(), urls->begin(), urls->end());
    }
    g_clear_error(&error);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Ended from outside: the normal quit, so shut-down runs.
    const guint term = g_unix_signal_add(SIGTERM, onQuitSignal, this);
    const guint interrupt = g_unix_signal_add(SIGINT, onQuitSignal, this);
    const int status = g_application_run(G_APPLICATION(app_), static_cast<int>(arguments.size()), argv.data());
    g_source_remove(term);
    g_source_remove(interrupt);
    if (held_) {
      held_ = false;
      g_application_release(G_APPLICATION(app_));
    }
    CallbackGuard::rethrowPending();
    return status;
  }
  void quit() override {
    // Panels run their modal sessions in loops of their own, which quitting
    // the application's would not end: each session ends aborted at its next
    // turn, as a Cancel would end it.
    *quitting_ = true;
    // A modal alert runs a loop of its own too: dismiss it as the user's
    // Escape does.
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
      if (GTK_IS_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data))) {
        gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_DELETE_EVENT);
      }
    }
    g_list_free(windows);
    g_application_quit(G_APPLICATION(app_));
  }
  // Set once the application is asked to quit.
  std::shared_ptr<const bool> quitting() const { return quitting_; }
  void hold() override {
    if (held_) return;
    held_ = true;
    g_application_hold(G_APPLICATION(app_));
  }
  void release() override {
    if (!held_) return;
    held_ = false;
    g_application_release(G_APPLICATION(app_));
  }
  // A window closed: when, once the loop is idle, no window is shown and
  // nothing holds the application, it quits. Hidden windows still count as
  // the application's for GTK, but nobody can reach them.
  void windowClosed() {
    // A window closed while held (the splash during start-up) ends nothing.
    if (held_ || lastWindowCheck_ != 0) return;
    lastWindowCheck_ = g_idle_add(onLastWindowCheck, this);
  }

  GtkApplication* gtkApplication() const { return app_; }
  bool isRunning() const { return running_; }

 private:
  static void onStartupSignal(GApplication*, gpointer data) {
    auto& self = *static_cast<GtkApplicationImpl*>(data);
    self.running_ = true;
    CallbackGuard::invoke([&] {
      if (self.onStartup) self.onStartup();
    });
  }
  static void onActivateSignal(GApplication*, gpointer data) {
    auto& self = *static_cast<GtkApplicationImpl*>(data);
    CallbackGuard::invoke([&] {
      if (self.onActivate) self.onActivate();
    });
  }
  static void onShutdownSignal(GApplication*, gpointer data) {
    auto& self = *static_cast<GtkApplicationImpl*>(data);
    CallbackGuard::invoke([&] {
      // What we published stays on the clipboard after we are gone.
      gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
      if (self.onShutdown) self.onShutdown();
    });
    self.running_ = false;
  }
  static void onOpenSignal(GApplication*, GFile** files, gint count, gchar*, gpointer data) {
    auto& self = *static_cast<GtkApplicationImpl*>(data);
    for (gint i = 0; i < count; ++i) {
      gchar* uri = g_file_get_uri(files[i]);
      std::string url = uri != nullptr ? uri : "";
      g_free(uri);
      CallbackGuard::invoke([&] {
        if (self.onOpenUrl) self.onOpenUrl(url);
      });
    }
  }

  static gboolean onLastWindowCheck(gpointer data) {
    auto& self = *static_cast<GtkApplicationImpl*>(data);
    self.lastWindowCheck_ = 0;
    if (!self.running_ || self.held_) return G_SOURCE_REMOVE;
    bool shown = false;
    for (GList* at = gtk_application_get_windows(self.app_); at != nullptr && !shown; at = at->next) {
      GtkWindow* window = GTK_WINDOW(at->data);
      shown = gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL;
    }
    if (!shown) self.quit();
    return G_SOURCE_REMOVE;
  }
  static gboolean onQuitSignal(gpointer data) {
    static_cast<GtkApplicationImpl*>(data)->quit();
    return G_SOURCE_CONTINUE;
  }

  GtkApplication* app_;
  std::shared_ptr<bool> quitting_ = std::make_shared<bool>(false);
  bool running_ = false;
  bool held_ = false;
  guint lastWindowCheck_ = 0;
};

// --- Toolkit ---

struct PublishedClipboard {
  std::vector<Clipboard::Item> items;
};

class GtkToolkit : public Toolkit {
 public:
  GtkToolkit(const CairoDevice& device, const std::string& applicationId)
      : device_(device), application_(applicationId) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen != nullptr) g_signal_connect(screen, "monitors-changed", G_CALLBACK(onMonitorsChanged), this);
  }
  ~GtkToolkit() override {
    if (activeCheck_ != 0) g_source_remove(activeCheck_);
    if (GdkScreen* screen = gdk_screen_get_default()) g_signal_handlers_disconnect_by_data(screen, this);
  }

  Application& application() override { return application_; }
  EventLoop& loop() override { return loop_; }
  std::unique_ptr<Window> makeWindow(const WindowOptions& options) override {
    return std::make_unique<GtkWindowImpl>(*this, options);
  }

  std::vector<Screen> screens() const override {
    std::vector<Screen> screens;
    GdkDisplay* display = gdk_display_get_default();
    const int bottom = screenBottom();
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      GdkRectangle frame;
      GdkRectangle work;
      gdk_monitor_get_geometry(monitor, &frame);
      gdk_monitor_get_workarea(monitor, &work);
      Screen screen{flipped(frame, bottom), flipped(work, bottom)};
      if (monitor == primary) {
        screens.insert(screens.begin(), screen);
      } else {
        screens.push_back(screen);
      }
    }
    return screens;
  }

  int runAlert(const Alert& alert, Window* parent) override {
    GtkWindow* owner = nullptr;
    if (auto* window = dynamic_cast<GtkWindowImpl*>(parent)) owner = GTK_WINDOW(window->widget());
    GtkMessageType type = GTK_MESSAGE_WARNING;
    if (alert.style == Alert::Style::kInformational) type = GTK_MESSAGE_INFO;
    if (alert.style == Alert::Style::kCritical) type = GTK_MESSAGE_ERROR;
    GtkWidget* dialog =
        gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", alert.message.c_str());
    if (!alert.information.empty()) {
      gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", alert.information.c_str());
    }
    setGtkAccessibleId(dialog, alert.identifier);
    std::vector<AlertButton> buttons = alert.buttons;
    if (buttons.empty()) buttons.push_back({"OK", "ok"});
    // GTK puts the last button added at the right, where the default goes.
    for (std::size_t i = buttons.size(); i-- > 0;) {
      GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].title.c_str(), static_cast<int>(i));
      setGtkAccessibleId(button, buttons[i].identifier);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response >= 0 && static_cast<std::size_t>(response) < buttons.size()) return kAlertFirstButton + response;
    // Dismissed (Escape, closed): the Cancel button's answer where there is one.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].title == "Cancel") return kAlertFirstButton + static_cast<int>(i);
    }
    return kAlertFirstButton + static_cast<int>(buttons.size()) - 1;
  }

  void beep() override { gdk_display_beep(gdk_display_get_default()); }

  // The families of the device's font map, which the engine's views draw with.
  std::vector<std::string> fontFamilies() override {
    std::vector<std::string> names;
    detail::GObject<PangoContext> context = device_.makeContext();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(context.get()), &families, &count);
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    g_free(families);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      gchar* left = g_utf8_casefold(a.c_str(), -1);
      gchar* right = g_utf8_casefold(b.c_str(), -1);
      const bool before = g_utf8_collate(left, right) < 0;
      g_free(left);
      g_free(right);
      return before;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  std::optional<std::filesystem::path> chooseFolder(Window* parent, const std::string& prompt) override {
    GtkWindow* owner = nullptr;
    if (auto* window = dynamic_cast<GtkWindowImpl*>(parent)) owner = GTK_WINDOW(window->widget());
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(prompt.c_str(), owner, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                    GTK_RESPONSE_CANCEL, prompt.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    setGtkAccessibleId(dialog, "folderChooser");
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), FALSE);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
    std::optional<std::filesystem::path> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      if (gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        chosen = std::filesystem::path(folder);
        g_free(folder);
      }
    }
    gtk_widget_destroy(dialog);
    return chosen;
  }

  std::unique_ptr<ModalSession> beginModalSession(Window& window) override {
    auto* gtkWindow = dynamic_cast<GtkWindowImpl*>(&window);
    if (gtkWindow == nullptr) throw Error("a modal session needs a window of this toolkit");
    window.makeKeyAndOrderFront();
    return makeGtkModalSession(window, gtkWindow->widget(), application_.quitting());
  }

  std::optional<std::string> playSound(std::string_view name) override {
#ifdef VESTAMAR_HAVE_CANBERRA
    // Without a device the sound library's back ends print their failures
    // (ALSA's a line each) to the terminal: ask first.
    if (auto none = whyNoSoundDevice(currentSoundPlaces())) return none;
    const std::string id(name);
    // Our own sound of that name in the system data, else the theme's.
    std::error_code error;
    const auto own = Folders::systemData() / "Sounds" / (id + ".wav");
    int result = 0;
    if (std::filesystem::is_regular_file(own, error)) {
      result = ca_context_play(ca_gtk_context_get(), 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_MEDIA_FILENAME,
                               own.c_str(), nullptr);
    } else {
      result = ca_context_play(ca_gtk_context_get(), 0, CA_PROP_EVENT_ID, id.c_str(), nullptr);
    }
    if (result != CA_SUCCESS) return "cannot play " + id + ": " + ca_strerror(result);
    return std::nullopt;
#else
    (void)name;
    return std::string("built without libcanberra");
#endif
  }

  void openAddress(std::string_view address) override {
    const std::string uri(address);
    GError* error = nullptr;
    if (!gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &error)) {
      const detail::GErrorHandle owned(error);
      SystemLog::write(4, "ui", "cannot open " + uri + ": " + (error != nullptr ? error->message : ""));
    }
  }

  // Kept until the web views' library is loaded, and handed to it then.
  void registerUrlSchemes(web::SchemeHandler serve) override {
    schemes_ = std::move(serve);
    if (webIfLoaded() != nullptr) web_->setSchemeHandler(schemes_);
  }
  void setWebViewsPrintBackgrounds() override {
    printBackgrounds_ = true;
    if (webIfLoaded() != nullptr) web_->setPrintBackgrounds();
  }
  // The web views' library, loaded with the first view (gtk_web_backend.h).
  const web::GtkWebBackend& web() {
    if (webIfLoaded() != nullptr) return *web_;
    web_ = &web::WebBackend();
    handOver();
    return *web_;
  }

  void publishClipboard(const Clipboard& clipboard) override {
    if (publish(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), clipboard))
      gtk_clipboard_set_can_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), nullptr, 0);
  }
  void publishSelection(const Clipboard& selection) override {
    publish(gtk_clipboard_get(GDK_SELECTION_PRIMARY), selection);
  }

  const CairoDevice& device() const { return device_; }
  GtkApplicationImpl& gtkApplication() { return application_; }
  GtkWindowImpl* keyWindow() const { return key_; }
  GtkWindowImpl* mainWindow() const { return main_; }
  void setKey(GtkWindowImpl* window, bool key) {
    if (key) {
      if (key_ == window) return;
      GtkWindowImpl* previous = std::exchange(key_, window);
      if (previous != nullptr && previous->onResignedKey) previous->onResignedKey();
      // A floating window takes the keyboard and leaves the main window be.
      if (window->canBecomeMain()) main_ = window;
      if (window->onBecameKey) window->onBecameKey();
    } else if (key_ == window) {
      key_ = nullptr;
      if (window->onResignedKey) window->onResignedKey();
    }
  }
  void forget(GtkWindowImpl* window) {
    if (key_ == window) key_ = nullptr;
    if (main_ == window) main_ = nullptr;
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  }
  void remember(GtkWindowImpl* window) { windows_.push_back(window); }
  // A window was destroyed: once what went with it has been released (some
  // of it on later loop turns), the heap gives its freed pages back. Windows
  // closed together share one pass.
  void windowDestroyed() {
    if (freedMemoryPass_ != 0) return;
    freedMemoryPass_ = loop_.after(kFreedMemoryDelay, [this] {
      freedMemoryPass_ = 0;
      giveBackFreedMemory();
    });
  }
  // A window lost the keyboard. Once the focus has settled (moving between
  // two of our windows passes through neither being active), and none of
  // our windows is active, the application is no longer: the windows that
  // hide on deactivation hide.
  void checkApplicationActive() {
    if (activeCheck_ != 0) return;
    activeCheck_ = g_idle_add(
        [](gpointer data) -> gboolean {
          auto& self = *static_cast<GtkToolkit*>(data);
          self.activeCheck_ = 0;
          CallbackGuard::invoke([&] {
            for (GtkWindowImpl* window : self.windows_) {
              if (gtk_window_is_active(GTK_WINDOW(window->widget()))) return;
            }
            const std::vector<GtkWindowImpl*> open = self.windows_;
            for (GtkWindowImpl* window : open) {
              if (window->hidesOnDeactivate() && window->isVisible()) window->hide();
            }
          });
          return G_SOURCE_REMOVE;
        },
        this);
  }

 private:
  // Offers the representations on a selection of the desktop; false when
  // there were none or GTK refused.
  static bool publish(GtkClipboard* board, const Clipboard& clipboard) {
    if (clipboard.items().empty()) {
      gtk_clipboard_clear(board);
      return false;
    }
    auto* published = new PublishedClipboard{clipboard.items()};
    std::vector<GtkTargetEntry> targets;
    for (std::size_t i = 0; i < published->items.size(); ++i) {
      const std::string& type = published->items[i].type;
      targets.push_back({const_cast<gchar*>(type.c_str()), 0, static_cast<guint>(i)});
      if (type == kClipboardPlainText) {
        targets.push_back({const_cast<gchar*>("UTF8_STRING"), 0, static_cast<guint>(i)});
      }
    }
    if (!gtk_clipboard_set_with_data(board, targets.data(), static_cast<guint>(targets.size()), provideClipboard,
                                     releaseClipboard, published)) {
      delete published;
      return false;
    }
    return true;
  }
  static void provideClipboard(GtkClipboard*, GtkSelectionData* selection, guint index, gpointer data) {
    const auto& items = static_cast<PublishedClipboard*>(data)->items;
    if (index >= items.size()) return;
    const auto& bytes = items[index].data;
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
  }
  static void releaseClipboard(GtkClipboard*, gpointer data) { delete static_cast<PublishedClipboard*>(data); }
  // The web views' library when it is in the process (linked by the
  // program, or loaded for an earlier view), what was set before handed
  // over on first sight; nothing otherwise.
  const web::GtkWebBackend* webIfLoaded() {
    if (web_ == nullptr) {
      web_ = web::LoadedWebBackend();
      if (web_ != nullptr) handOver();
    }
    return web_;
  }
  void handOver() {
    if (schemes_) web_->setSchemeHandler(schemes_);
    if (printBackgrounds_) web_->setPrintBackgrounds();
  }
  static void onMonitorsChanged(GdkScreen*, gpointer data) {
    auto& self = *static_cast<GtkToolkit*>(data);
    CallbackGuard::invoke([&] {
      if (self.onScreensChanged) self.onScreensChanged();
    });
  }

  const CairoDevice& device_;
  // A panel that appears or moves changes only the window manager's work
  // area, not the monitors.
  GtkWorkAreaWatch workArea_{[this] {
    if (onScreensChanged) onScreensChanged();
  }};
  GLibEventLoop loop_;
  GtkApplicationImpl application_;
  GtkWindowImpl* key_ = nullptr;
  GtkWindowImpl* main_ = nullptr;
  // Every window of the toolkit not yet destroyed or closed.
  std::vector<GtkWindowImpl*> windows_;
  guint activeCheck_ = 0;
  TimerId freedMemoryPass_ = 0;
  const web::GtkWebBackend* web_ = nullptr;
  web::SchemeHandler schemes_;
  bool printBackgrounds_ = false;
};

GtkWindowImpl::GtkWindowImpl(GtkToolkit& toolkit, WindowOptions options)
    : toolkit_(toolkit), options_(std::move(options)) {
  window_ = gtk_window_new(options_.style == WindowStyle::kPopUp ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(window_);
  if (options_.style != WindowStyle::kTitled && options_.style != WindowStyle::kPanel) {
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  }
  if (options_.style == WindowStyle::kPanel) {
    // A hint beside the user's work: it comes to the front, the keyboard stays.
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_focus_on_map(GTK_WINDOW(window_), FALSE);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
  }
  if (options_.style == WindowStyle::kPopUp)
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_TOOLTIP);
  if (options_.style == WindowStyle::kSheet) {
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
  }
  gtk_window_set_title(GTK_WINDOW(window_), options_.title.c_str());
  setGtkAccessibleId(window_, options_.identifier);
  setFrame(options_.frame);
  GtkApplicationImpl& app = toolkit_.gtkApplication();
  if (app.isRunning()) gtk_window_set_application(GTK_WINDOW(window_), app.gtkApplication());
  outer_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), outer_);
  gtk_widget_show(outer_);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "enter-notify-event", G_CALLBACK(onCrossing), this);
  g_signal_connect(window_, "leave-notify-event", G_CALLBACK(onCrossing), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(onActive), this);
  toolkit_.remember(this);
  press_ = gtk_gesture_multi_press_new(window_);
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press_), GDK_BUTTON_PRIMARY);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press_), GTK_PHASE_CAPTURE);
  g_signal_connect(press_, "pressed", G_CALLBACK(onPressed), this);
}

GtkWindowImpl::~GtkWindowImpl() {
  g_signal_handlers_disconnect_by_data(press_, this);
  g_object_unref(press_);
  g_signal_handlers_disconnect_by_data(window_, this);
  if (blocked_) setGtkWindowBlocked(window_, false);
  toolkit_.forget(this);
  toolbar_.reset();
  menuBar_.reset();
  controls_.clear();
  gtk_widget_destroy(window_);
  g_object_unref(window_);
  toolkit_.windowDestroyed();
}

ViewRect GtkWindowImpl::frame() const {
  const int bottom = screenBottom();
  int x = static_cast<int>(options_.frame.x);
  int y = bottom - static_cast<int>(options_.frame.y + options_.frame.height);
  int width = static_cast<int>(options_.frame.width);
  int height = static_cast<int>(options_.frame.height);
  if (GdkWindow* window = gtk_widget_get_window(window_); window != nullptr && gtk_widget_get_mapped(window_)) {
    gdk_window_get_origin(window, &x, &y);
    width = gdk_window_get_width(window);
    height = gdk_window_get_height(window);
  }
  return {static_cast<double>(x), static_cast<double>(bottom - y - height), static_cast<double>(width),
          static_cast<double>(height)};
}

void GtkWindowImpl::setFrame(const ViewRect& frame) {
  options_.frame = frame;
  lastFrame_ = frame;
  const int width = std::max(1, static_cast<int>(std::lround(frame.width)));
  const int height = std::max(1, static_cast<int>(std::lround(frame.height)));
  const int top = screenBottom() - static_cast<int>(std::lround(frame.y)) - height;
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  gtk_window_move(GTK_WINDOW(window_), static_cast<int>(std::lround(frame.x)), top);
}

void GtkWindowImpl::makeKeyAndOrderFront() {
  if (closed_) return;
  gtk_widget_show(window_);
  if (options_.style == WindowStyle::kPanel) {
    // Presenting would hand it the X focus (GDK focuses whatever it
    // presents when no window manager does): a panel only comes to the front.
    if (GdkWindow* window = gtk_widget_get_window(window_)) gdk_window_raise(window);
    return;
  }
  gtk_window_present(GTK_WINDOW(window_));
  // Without a window manager nobody hands out the focus: we are key because
  // we asked to be.
  becameKey(true);
}

void GtkWindowImpl::becameKey(bool key) {
  // Pop-ups and panels never take the keyboard: a click on a floating
  // panel's button leaves the typing where it was.
  if (options_.style == WindowStyle::kPopUp || options_.style == WindowStyle::kPanel) return;
  toolkit_.setKey(this, key);
}

void GtkWindowImpl::activeChanged(bool active) {
  becameKey(active);
  if (!active) toolkit_.checkApplicationActive();
}

bool GtkWindowImpl::isKey() const { return toolkit_.keyWindow() == this; }

bool GtkWindowImpl::isMain() const { return toolkit_.mainWindow() == this; }

void GtkWindowImpl::performClose() {
  if (closed_) return;
  const bool wasShown = isVisible();
  if (shouldClose && !shouldClose()) {
    // A window that hides on the user's close, to come back on the next
    // opening, was still the last one shown if none is left.
    if (wasShown && !isVisible() && gtk_window_get_application(GTK_WINDOW(window_)) != nullptr)
      toolkit_.gtkApplication().windowClosed();
    return;
  }
  close();
}

void GtkWindowImpl::close() {
  if (closed_) return;
  closed_ = true;
  gtk_widget_hide(window_);
  becameKey(false);
  toolkit_.forget(this);
  // Out of the application's windows: the last one shown closed ends the run.
  if (gtk_window_get_application(GTK_WINDOW(window_)) != nullptr) {
    gtk_window_set_application(GTK_WINDOW(window_), nullptr);
    toolkit_.gtkApplication().windowClosed();
  }
  if (onClosed) onClosed();
}

void GtkWindowImpl::setContent(const Layout& layout) {
  // The controls let go of their widgets' signals while the widgets live.
  setDefaultButton(nullptr);
  controls_.clear();
  if (content_ != nullptr) gtk_widget_destroy(content_);
  content_ = build(layout);
  gtk_box_pack_end(GTK_BOX(outer_), content_, TRUE, TRUE, 0);
}

void GtkWindowImpl::replaceChildren(std::string_view box, const std::vector<Layout>& children) {
  auto* owner = dynamic_cast<GtkControl*>(control(box));
  GtkWidget* widget = owner != nullptr && owner->kind() == Layout::Kind::kBox ? owner->gtkWidget() : nullptr;
  // A scrolled box's own box lies in its viewport.
  while (widget != nullptr && GTK_IS_BIN(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
  if (widget == nullptr || !GTK_IS_BOX(widget)) {
    throw Error("window \"" + options_.identifier + "\" has no box \"" + std::string(box) + "\"");
  }
  GList* old = gtk_container_get_children(GTK_CONTAINER(widget));
  std::set<const Control*> gone;
  for (GList* item = old; item != nullptr; item = item->next) collectControls(GTK_WIDGET(item->data), gone);
  // The controls let go of their widgets' signals while the widgets live.
  if (gone.contains(defaultButton())) setDefaultButton(nullptr);
  std::erase_if(controls_, [&](const std::unique_ptr<Control>& control) { return gone.contains(control.get()); });
  for (GList* item = old; item != nullptr; item = item->next) gtk_widget_destroy(GTK_WIDGET(item->data));
  g_list_free(old);
  for (const Layout& child : children) {
    GtkWidget* childWidget = build(child);
    gtk_box_pack_start(GTK_BOX(widget), childWidget, child.expands, child.expands, 0);
  }
}

void GtkWindowImpl::setMenuBar(MenuValidator* validator) {
  if (menuBar_ && &menuBar_->validator() == validator) return;
  if (menuBar_) gtk_container_remove(GTK_CONTAINER(outer_), menuBar_->widget());
  menuBar_.reset();
  if (validator == nullptr) return;
  menuBar_ = std::make_unique<GtkMenuBarView>(*validator);
  gtk_box_pack_start(GTK_BOX(outer_), menuBar_->widget(), FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(outer_), menuBar_->widget(), 0);
  gtk_widget_show(menuBar_->widget());
}

Toolbar* GtkWindowImpl::toolbar() {
  if (!toolbar_) {
    // A control item's controls are built like the content's, then kept by
    // the toolbar, which replaces them with its items.
    toolbar_ = std::make_unique<GtkToolbarView>(
        window_, [this](const Layout& layout, std::vector<std::unique_ptr<Control>>& into) {
          const std::size_t before = controls_.size();
          GtkWidget* widget = build(layout);
          for (std::size_t i = before; i < controls_.size(); ++i) into.push_back(std::move(controls_[i]));
          controls_.resize(before);
          return widget;
        });
    gtk_box_pack_start(GTK_BOX(outer_), toolbar_->widget(), FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(outer_), toolbar_->widget(), menuBar_ ? 1 : 0);
  }
  return toolbar_.get();
}

// The widgets that need no more than their layout's values.
GtkWidget* makePlainWidget(const Layout& layout) {
  GtkWidget* widget = nullptr;
  switch (layout.kind) {
    case Layout::Kind::kLabel:
      widget = gtk_label_new(layout.text.c_str());
      if (layout.frame.width > 0) {
        // A label at a frame starts at its frame's top left, as a text field does.
        gtk_label_set_xalign(GTK_LABEL(widget), 0);
        gtk_label_set_yalign(GTK_LABEL(widget), 0);
      }
      if (layout.textStyle.rightAligned) {
        // Justified too, so screen readers read the alignment.
        gtk_label_set_xalign(GTK_LABEL(widget), 1);
        gtk_label_set_justify(GTK_LABEL(widget), GTK_JUSTIFY_RIGHT);
      }
      applyTextStyle(widget, layout.textStyle);
      break;
    case Layout::Kind::kImage:
      widget = gtk_image_new_from_file(layout.image.c_str());
      break;
    case Layout::Kind::kStatusLine:
      widget = gtk_label_new(layout.text.c_str());
      gtk_label_set_xalign(GTK_LABEL(widget), 0);
      gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
      gtk_widget_set_margin_start(widget, 4);
      break;
    case Layout::Kind::kButton:
      widget = gtk_button_new_with_label(layout.text.c_str());
      gtk_button_set_relief(GTK_BUTTON(widget), GTK_RELIEF_NONE);
      if (GtkWidget* title = gtk_bin_get_child(GTK_BIN(widget))) applyTextStyle(title, layout.textStyle);
      break;
    case Layout::Kind::kRichText:
      widget = gtk_label_new(nullptr);
      gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
      gtk_label_set_xalign(GTK_LABEL(widget), 0);
      gtk_label_set_track_visited_links(GTK_LABEL(widget), FALSE);
      break;
    case Layout::Kind::kTextField:
      widget = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(widget), layout.text.c_str());
      gtk_entry_set_activates_default(GTK_ENTRY(widget), TRUE);
      break;
    case Layout::Kind::kCheckBox:
      widget = gtk_check_button_new_with_label(layout.text.c_str());
      break;
    case Layout::Kind::kProgress:
      widget = gtk_progress_bar_new();
      gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
      break;
    default:
      break;
  }
  return widget;
}

// Tabs are hidden as their notebook is destroyed. Each page taken out then
// tells screen readers it is gone, and a listening reader asks the page its
// state: with tabs shown GTK looks for the page's tab label among the pages
// left, where it is no longer (a GTK critical). Hidden tabs are not looked
// for.
void hideTabsOnDestroy(GtkWidget* notebook) {
  g_signal_connect(notebook, "destroy", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                     gtk_notebook_set_show_tabs(GTK_NOTEBOOK(widget), FALSE);
                   }),
                   nullptr);
}

// A one-column list of texts: its tree view in a scrolled window.
void makeList(const Layout& layout, BuiltWidget& built) {
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  built.inner = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(built.inner), FALSE);
  gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(built.inner), -1, "", gtk_cell_renderer_text_new(), "text",
                                              0, nullptr);
  setGtkAccessibleId(built.inner, layout.identifier + "Rows");
  built.widget = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(built.widget), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(built.widget), built.inner);
  gtk_widget_show(built.inner);
  realizeWithItsWindow(built.inner);
}

GtkWidget* GtkWindowImpl::build(const Layout& layout) {
  if (!layout.identifier.empty() && control(layout.identifier) != nullptr) {
    throw Error("two controls of window \"" + options_.identifier + "\" are named \"" + layout.identifier + "\"");
  }
  BuiltWidget built = makeWidget(layout);
  GtkWidget* widget = built.widget;
  if (layout.kind != Layout::Kind::kEngineView) sizeAndName(layout, built);
  gtk_widget_show(widget);
  if (built.hostView) gtk_widget_show(built.hostView->drawingArea());
  keepControl(layout, std::move(built));
  return widget;
}

BuiltWidget GtkWindowImpl::makeWidget(const Layout& layout) {
  BuiltWidget built;
  switch (layout.kind) {
    case Layout::Kind::kBox:
      built.widget = layout.atFrames ? buildAtFrames(layout) : buildBox(layout);
      break;
    case Layout::Kind::kTabs:
      built.widget = buildTabs(layout);
      break;
    case Layout::Kind::kEngineView:
      built.hostView = std::make_unique<GtkHostView>(
          toolkit_.device(), ViewRect{0, 0, layout.size.width, layout.size.height}, layout.identifier);
      built.widget = built.hostView->widget();
      break;
    case Layout::Kind::kList:
      makeList(layout, built);
      break;
    case Layout::Kind::kOutline: {
      GtkOutlineParts parts = makeGtkOutline();
      built.widget = parts.widget;
      built.inner = parts.tree;
      built.outline = std::move(parts.view);
      break;
    }
    case Layout::Kind::kTable: {
      GtkTableParts parts = makeGtkTable(layout.columns);
      built.widget = parts.widget;
      built.inner = parts.tree;
      built.table = std::move(parts.view);
      break;
    }
    case Layout::Kind::kComboBox:
      built.combo = makeGtkComboBox(layout, &built.widget);
      break;
    case Layout::Kind::kPopUpButton:
      built.combo = makeGtkPopUpButton(layout, &built.widget);
      break;
    case Layout::Kind::kRadioGroup:
      built.combo = makeGtkRadioGroup(layout, &built.widget);
      break;
    case Layout::Kind::kWebView: {
      auto makePage = [this] {
        return toolkit_.web().makePage([this](std::string_view address) { toolkit_.openAddress(address); });
      };
      if (layout.deferred) {
        built.widget = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        built.makePage = makePage;
        break;
      }
      web::MadePage made = makePage();
      built.page = std::move(made.host);
      built.widget = made.widget;
      break;
    }
    case Layout::Kind::kLabel:
    case Layout::Kind::kImage:
    case Layout::Kind::kStatusLine:
    case Layout::Kind::kButton:
    case Layout::Kind::kRichText:
    case Layout::Kind::kTextField:
    case Layout::Kind::kCheckBox:
    case Layout::Kind::kProgress:
      built.widget = makePlainWidget(layout);
      break;
  }
  return built;
}

GtkWidget* GtkWindowImpl::buildAtFrames(const Layout& layout) {
  // Children at their frames (origin bottom left), flipped to GTK's
  // top-left coordinates; later children are drawn above earlier ones.
  GtkWidget* widget = gtk_fixed_new();
  for (const Layout& child : layout.children) {
    GtkWidget* childWidget = build(child);
    const ViewRect& at = child.frame;
    gtk_widget_set_size_request(childWidget, static_cast<int>(std::lround(at.width)),
                                static_cast<int>(std::lround(at.height)));
    gtk_fixed_put(GTK_FIXED(widget), childWidget, static_cast<int>(std::lround(at.x)),
                  static_cast<int>(std::lround(layout.size.height - at.y - at.height)));
  }
  return widget;
}

GtkWidget* GtkWindowImpl::buildBox(const Layout& layout) {
  GtkWidget* widget = gtk_box_new(layout.vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL,
                                  static_cast<int>(layout.padding / 2));
  if (layout.padding > 0) gtk_container_set_border_width(GTK_CONTAINER(widget), static_cast<guint>(layout.padding));
  for (const Layout& child : layout.children) {
    GtkWidget* childWidget = build(child);
    gtk_box_pack_start(GTK_BOX(widget), childWidget, child.expands, child.expands, 0);
  }
  if (!layout.scrolls) return widget;
  // Up and down only: wrapped text takes the width it is given.
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(scrolled), widget);
  gtk_widget_show(widget);
  return scrolled;
}

GtkWidget* GtkWindowImpl::buildTabs(const Layout& layout) {
  GtkWidget* widget = gtk_notebook_new();
  for (const Layout& page : layout.children) {
    GtkWidget* pageWidget = build(page);
    gtk_notebook_append_page(GTK_NOTEBOOK(widget), pageWidget, gtk_label_new(page.text.c_str()));
  }
  hideTabsOnDestroy(widget);
  return widget;
}

void GtkWindowImpl::sizeAndName(const Layout& layout, const BuiltWidget& built) {
  if (layout.size.width > 0 || layout.size.height > 0) {
    gtk_widget_set_size_request(built.widget, layout.size.width > 0 ? static_cast<int>(layout.size.width) : -1,
                                layout.size.height > 0 ? static_cast<int>(layout.size.height) : -1);
  }
  // An outline's or table's id is its tree view's, where a screen reader
  // reads the rows.
  const bool tree = layout.kind == Layout::Kind::kOutline || layout.kind == Layout::Kind::kTable;
  setGtkAccessibleId(tree ? built.inner : built.widget, layout.identifier);
}

void GtkWindowImpl::keepControl(const Layout& layout, BuiltWidget built) {
  if (layout.identifier.empty()) return;
  if (built.combo) {
    g_object_set_data(G_OBJECT(built.widget), kControlKey, built.combo.get());
    controls_.push_back(std::move(built.combo));
    return;
  }
  auto control = std::make_unique<GtkControl>(layout, built.widget, std::move(built.hostView), built.inner);
  g_object_set_data(G_OBJECT(built.widget), kControlKey, control.get());
  control->adopt(std::move(built.outline), std::move(built.table), std::move(built.page), std::move(built.makePage));
  controls_.push_back(std::move(control));
}

}  // namespace

int gtkScreenBottom() { return screenBottom(); }

namespace {

using StateSetFunction = AtkStateSet* (*)(AtkObject*);

// The state-set function each mended class had, by class.
std::map<AtkObjectClass*, StateSetFunction>& originalStateSets() {
  static std::map<AtkObjectClass*, StateSetFunction> originals;
  return originals;
}

// Some of GTK 3's accessibles (labels, windows, buttons) answer no state
// set at all once their widget is destroyed, where the others answer
// "defunct";
// the accessibility bridge, listing the objects it keeps for screen readers
// (a closed menu's window and labels live on there), then fails assertions.
// Those classes (and their subclasses, which inherit the function) get the
// same answer as the others, marked transient as well.
//
// An original function chains up to its parent class's slot, which may be
// this function again: the search then resumes above the class whose
// original is running, as the chain-up meant, instead of starting over.
AtkStateSet* stateSetOrDefunct(AtkObject* accessible) {
  thread_local AtkObjectClass* running = nullptr;
  gpointer start = running != nullptr ? g_type_class_peek_parent(running) : ATK_OBJECT_GET_CLASS(accessible);
  StateSetFunction original = nullptr;
  AtkObjectClass* owner = nullptr;
  for (gpointer klass = start; klass != nullptr && original == nullptr; klass = g_type_class_peek_parent(klass)) {
    auto found = originalStateSets().find(static_cast<AtkObjectClass*>(klass));
    if (found != originalStateSets().end()) {
      original = found->second;
      owner = found->first;
    }
  }
  AtkStateSet* states = nullptr;
  if (original != nullptr) {
    AtkObjectClass* const outer = running;
    running = owner;
    states = original(accessible);
    running = outer;
  }
  if (states == nullptr) {
    states = atk_state_set_new();
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  }
  // The bridge caches an object queued while it lived unless it is
  // transient; a defunct one cached then stays in its cache after it is
  // freed (only a live object's "defunct" change takes it out), and the next
  // listing of the cache touches freed memory.
  if (atk_state_set_contains_state(states, ATK_STATE_DEFUNCT)) atk_state_set_add_state(states, ATK_STATE_TRANSIENT);
  return states;
}

void mendStateSetsOf(GtkWidget* sample) {
  g_object_ref_sink(sample);
  AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(gtk_widget_get_accessible(sample));
  if (klass->ref_state_set != stateSetOrDefunct) {
    originalStateSets()[klass] = klass->ref_state_set;
    klass->ref_state_set = stateSetOrDefunct;
  }
  gtk_widget_destroy(sample);
  g_object_unref(sample);
}

void mendDefunctAccessibles() {
  // One widget of each class our windows use whose accessible may answer
  // nothing; the others are left as they are.
  mendStateSetsOf(gtk_label_new(""));
  mendStateSetsOf(gtk_window_new(GTK_WINDOW_POPUP));
  mendStateSetsOf(gtk_button_new());
  mendStateSetsOf(gtk_toggle_button_new());
  mendStateSetsOf(gtk_image_new());
  mendStateSetsOf(gtk_entry_new());
  mendStateSetsOf(gtk_combo_box_text_new_with_entry());
  mendStateSetsOf(gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr));
  mendStateSetsOf(gtk_menu_item_new());
  mendStateSetsOf(gtk_tree_view_new());
}

}  // namespace

bool initializeGtk() {
  MainThread::setUp();
  static const bool ready = [] {
    gdk_set_allowed_backends("x11");
    if (gtk_init_check(nullptr, nullptr) == FALSE) return false;
    mendDefunctAccessibles();
    // WebKit is loaded with the first web view; a script that comes first
    // (a data type's) loads and sets it up, or no page would ever load.
    SetBeforeFirstScript([] { web::WebBackend().setUpBeforeScripts(); });
    return true;
  }();
  return ready;
}

std::unique_ptr<Toolkit> makeGtkToolkit(const CairoDevice& device, const std::string& applicationId) {
  return std::make_unique<GtkToolkit>(device, applicationId);
}

}  // namespace platform::ui
