/*
 * Puts a GtkComboBoxText behind the Control interface in two forms: a combo box with a text entry,
 * and a pop-up button that has only the list. One class serves both, with entry_ null for the
 * pop-up button, and its methods branch on that. GTK's signals reach static handlers that run
 * onAction, onTextChanged or onCommand. While the program itself changes the widget, quiet_ is set
 * and the change handlers run no callback.
 */
#include "platform/ui/gtk/gtk_combo_box.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"

namespace platform::ui {

namespace {

class GtkComboBoxControl final : public Control {
 public:
  // A pop-up button has no entry.
  GtkComboBoxControl(const Layout& layout, GtkWidget* combo)
      : identifier_(layout.identifier),
        kind_(layout.kind),
        combo_(combo),
        entry_(gtk_combo_box_get_has_entry(GTK_COMBO_BOX(combo)) ? gtk_bin_get_child(GTK_BIN(combo)) : nullptr) {
    g_signal_connect(combo_, "changed", G_CALLBACK(onComboChanged), this);
    if (entry_ != nullptr) {
      g_signal_connect(entry_, "changed", G_CALLBACK(onEntryChanged), this);
      g_signal_connect(entry_, "key-press-event", G_CALLBACK(onKey), this);
    }
  }
  // Each handler holds this control as its data, so none may stay on a widget that lives on. The
  // widget must still exist here, as the control takes no reference to it.
  ~GtkComboBoxControl() override {
    g_signal_handlers_disconnect_by_data(combo_, this);
    if (entry_ != nullptr) g_signal_handlers_disconnect_by_data(entry_, this);
  }

  const std::string& identifier() const override { return identifier_; }
  Layout::Kind kind() const override { return kind_; }
  void setText(std::string text) override {
    if (entry_ == nullptr) return;
    Quiet quiet(*this);
    gtk_entry_set_text(GTK_ENTRY(entry_), text.c_str());
  }
  std::string text() const override {
    if (entry_ == nullptr) {
      // GTK returns a new string here, or null with no active row, so it is freed after copying.
      // The entry's text further down belongs to the entry and is only copied.
      gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo_));
      std::string text = active != nullptr ? active : "";
      g_free(active);
      return text;
    }
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry_));
    return text != nullptr ? text : "";
  }
  void setHidden(bool hidden) override { gtk_widget_set_visible(combo_, !hidden); }
  bool isHidden() const override { return !gtk_widget_get_visible(combo_); }
  void setCursor(CursorShape) override {}
  ViewSize size() const override {
    int width = gtk_widget_get_allocated_width(combo_);
    int height = gtk_widget_get_allocated_height(combo_);
    // Before the widget is realized there is no useful allocation, so the requested size stands
    // in. An unset request is -1, which becomes 0 below.
    if (!gtk_widget_get_realized(combo_)) gtk_widget_get_size_request(combo_, &width, &height);
    return {static_cast<double>(std::max(width, 0)), static_cast<double>(std::max(height, 0))};
  }
  void setSize(ViewSize size) override {
    // A size of zero or less becomes -1, which hands that direction back to GTK's natural size;
    // 23.6 is rounded to 24.
    gtk_widget_set_size_request(combo_, size.width > 0 ? static_cast<int>(std::lround(size.width)) : -1,
                                size.height > 0 ? static_cast<int>(std::lround(size.height)) : -1);
  }
  void setEnabled(bool enabled) override { gtk_widget_set_sensitive(combo_, enabled); }
  bool isEnabled() const override { return gtk_widget_get_sensitive(combo_); }

  void setRows(std::vector<std::string> rows) override {
    Quiet quiet(*this);
    // What stands in the entry is put back once the rows are replaced. A pop-up button is left
    // with no active row until selectRow is called.
    const std::string kept = text();
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(combo_));
    for (const std::string& row : rows) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo_), row.c_str());
    rows_ = std::move(rows);
    if (entry_ != nullptr) gtk_entry_set_text(GTK_ENTRY(entry_), kept.c_str());
  }
  std::vector<std::string> rows() const override { return rows_; }
  int selectedRow() const override { return gtk_combo_box_get_active(GTK_COMBO_BOX(combo_)); }
  void selectRow(int row) override {
    const bool outside = row < 0 || row >= static_cast<int>(rows_.size());
    // An entry keeps its text; a pop-up button then shows nothing.
    if (outside && entry_ != nullptr) return;
    // Keeps onAction from running, though onComboChanged still notes the new row in chosen_.
    Quiet quiet(*this);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo_), outside ? -1 : row);
  }
  void grabFocus() override { gtk_widget_grab_focus(entry_ != nullptr ? entry_ : combo_); }
  // GTK sizes the open list itself.
  void setVisibleRowCount(int) override {}

 private:
  // Changes made by the program are not the user's.
  class Quiet {
   public:
    // The former value is put back, not false, so a Quiet inside another leaves the outer one in
    // force.
    explicit Quiet(GtkComboBoxControl& control) : control_(control), was_(control.quiet_) { control_.quiet_ = true; }
    ~Quiet() { control_.quiet_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    GtkComboBoxControl& control_;
    bool was_;
  };

  static void onComboChanged(GtkComboBox* combo, gpointer data) {
    auto& self = *static_cast<GtkComboBoxControl*>(data);
    const int active = gtk_combo_box_get_active(combo);
    // The list never offers a separator, but an assistive tool's selection
    // sets any row: the choice before it stays.
    if (!self.quiet_ && self.entry_ == nullptr && active >= 0 && active < static_cast<int>(self.rows_.size()) &&
        self.rows_[static_cast<std::size_t>(active)].empty()) {
      // Setting the row calls this handler again; quiet_ makes that inner call skip this branch
      // and return without onAction. With rows "A", "" and "B" and "A" chosen, a selection of row
      // 1 is put back to row 0.
      Quiet quiet(self);
      gtk_combo_box_set_active(combo, self.chosen_);
      return;
    }
    // Noted even while quiet, so a row the program selected is also one that can be restored.
    self.chosen_ = active;
    // Typing changes the combo box too, with no active item.
    if (self.quiet_ || active < 0) return;
    CallbackGuard::invoke([&] {
      if (self.onAction) self.onAction();
    });
  }
  // Picking a row writes its text into the entry, so one pick can run both onTextChanged and
  // onAction.
  static void onEntryChanged(GtkEditable*, gpointer data) {
    auto& self = *static_cast<GtkComboBoxControl*>(data);
    if (self.quiet_) return;
    CallbackGuard::invoke([&] {
      if (self.onTextChanged) self.onTextChanged();
    });
  }
  // TRUE stops GTK's own handling of the key; FALSE lets the entry have it. Modifiers are not
  // looked at, so Shift+Return counts as Return.
  static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& self = *static_cast<GtkComboBoxControl*>(data);
    const char* command = nullptr;
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) command = "insertNewline";
    if (event->keyval == GDK_KEY_Escape) command = "cancelOperation";
    if (command == nullptr || !self.onCommand) return FALSE;
    bool handled = false;
    CallbackGuard::invoke([&] { handled = self.onCommand(command); });
    return handled ? TRUE : FALSE;
  }

  std::string identifier_;
  Layout::Kind kind_;
  GtkWidget* combo_;
  GtkWidget* entry_;
  std::vector<std::string> rows_;
  int chosen_ = -1;  // the active row the user or the program last chose
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Control> makeGtkComboBox(const Layout& layout, GtkWidget** widget) {
  GtkWidget* combo = gtk_combo_box_text_new_with_entry();
  // Set before the control connects its handlers, so the first text runs no callback.
  gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo))), layout.text.c_str());
  *widget = combo;
  return std::make_unique<GtkComboBoxControl>(layout, combo);
}

namespace {

// A pop-up button's empty row is a separator.
gboolean IsSeparatorRow(GtkTreeModel* model, GtkTreeIter* iter, gpointer) {
  gchar* text = nullptr;
  // GtkComboBoxText keeps its texts in column 0.
  gtk_tree_model_get(model, iter, 0, &text, -1);
  const bool empty = text == nullptr || text[0] == '\0';
  g_free(text);
  return empty ? TRUE : FALSE;
}

}  // namespace

std::unique_ptr<Control> makeGtkPopUpButton(const Layout& layout, GtkWidget** widget) {
  GtkWidget* combo = gtk_combo_box_text_new();
  // Only the pop-up button gets this function; in a combo box with an entry an empty row stays an
  // ordinary row.
  gtk_combo_box_set_row_separator_func(GTK_COMBO_BOX(combo), IsSeparatorRow, nullptr, nullptr);
  *widget = combo;
  return std::make_unique<GtkComboBoxControl>(layout, combo);
}

}  // namespace platform::ui
