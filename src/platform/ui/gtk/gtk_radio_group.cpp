#include "platform/ui/gtk/gtk_radio_group.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/callback_guard.h"

namespace platform::ui {

namespace {

class GtkRadioGroupControl final : public Control {
 public:
  GtkRadioGroupControl(const Layout& layout, GtkWidget* box) : identifier_(layout.identifier), box_(box) {
    GSList* group = nullptr;
    for (std::size_t row = 0; row < layout.items.size(); ++row) {
      GtkWidget* button = gtk_radio_button_new_with_label(group, layout.items[row].c_str());
      group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(button));
      if (AtkObject* accessible = gtk_widget_get_accessible(button)) {
        atk_object_set_accessible_id(accessible, (identifier_ + "." + std::to_string(row)).c_str());
      }
      g_signal_connect(button, "toggled", G_CALLBACK(onToggled), this);
      gtk_box_pack_start(GTK_BOX(box_), button, FALSE, FALSE, 0);
      gtk_widget_show(button);
      buttons_.push_back(button);
    }
    rows_ = layout.items;
  }
  ~GtkRadioGroupControl() override {
    for (GtkWidget* button : buttons_) g_signal_handlers_disconnect_by_data(button, this);
  }

  const std::string& identifier() const override { return identifier_; }
  Layout::Kind kind() const override { return Layout::Kind::kRadioGroup; }
  void setText(std::string) override {}
  std::string text() const override {
    const int row = selectedRow();
    return row >= 0 ? rows_[static_cast<std::size_t>(row)] : "";
  }
  void setHidden(bool hidden) override { gtk_widget_set_visible(box_, !hidden); }
  bool isHidden() const override { return !gtk_widget_get_visible(box_); }
  void setCursor(CursorShape) override {}
  ViewSize size() const override {
    return {static_cast<double>(std::max(gtk_widget_get_allocated_width(box_), 0)),
            static_cast<double>(std::max(gtk_widget_get_allocated_height(box_), 0))};
  }
  void setSize(ViewSize size) override {
    gtk_widget_set_size_request(box_, size.width > 0 ? static_cast<int>(std::lround(size.width)) : -1,
                                size.height > 0 ? static_cast<int>(std::lround(size.height)) : -1);
  }
  void setEnabled(bool enabled) override { gtk_widget_set_sensitive(box_, enabled); }
  bool isEnabled() const override { return gtk_widget_get_sensitive(box_); }

  std::vector<std::string> rows() const override { return rows_; }
  int selectedRow() const override {
    for (std::size_t row = 0; row < buttons_.size(); ++row) {
      if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(buttons_[row]))) return static_cast<int>(row);
    }
    return -1;
  }
  // A radio group always has a chosen row: -1 leaves it.
  void selectRow(int row) override {
    if (row < 0 || row >= static_cast<int>(buttons_.size())) return;
    quiet_ = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(buttons_[static_cast<std::size_t>(row)]), TRUE);
    quiet_ = false;
  }
  void setRowEnabled(int row, bool enabled) override {
    if (row >= 0 && row < static_cast<int>(buttons_.size()))
      gtk_widget_set_sensitive(buttons_[static_cast<std::size_t>(row)], enabled);
  }
  bool isRowEnabled(int row) const override {
    return row >= 0 && row < static_cast<int>(buttons_.size()) &&
           gtk_widget_get_sensitive(buttons_[static_cast<std::size_t>(row)]);
  }
  void grabFocus() override {
    const int row = selectedRow();
    if (row >= 0) gtk_widget_grab_focus(buttons_[static_cast<std::size_t>(row)]);
  }

 private:
  // Each choice toggles two buttons: only the one turned on reports.
  static void onToggled(GtkToggleButton* button, gpointer data) {
    auto& self = *static_cast<GtkRadioGroupControl*>(data);
    if (self.quiet_ || !gtk_toggle_button_get_active(button)) return;
    CallbackGuard::invoke([&] {
      if (self.onAction) self.onAction();
    });
  }

  std::string identifier_;
  GtkWidget* box_;
  std::vector<GtkWidget*> buttons_;
  std::vector<std::string> rows_;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Control> makeGtkRadioGroup(const Layout& layout, GtkWidget** widget) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  *widget = box;
  return std::make_unique<GtkRadioGroupControl>(layout, box);
}

}  // namespace platform::ui
