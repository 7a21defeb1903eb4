#include "platform/ui/gtk/gtk_menu_bar.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_widgets.h"
#include "platform/ui/menu_validator.h"

namespace platform::ui {
namespace {

GdkModifierType gdkModifiers(unsigned modifiers) {
  unsigned mask = 0;
  if ((modifiers & kKeyCommand) != 0) mask |= GDK_CONTROL_MASK;
  if ((modifiers & kKeyShift) != 0) mask |= GDK_SHIFT_MASK;
  if ((modifiers & kKeyOption) != 0) mask |= GDK_MOD1_MASK;
  return static_cast<GdkModifierType>(mask);
}

std::string labelOf(const MenuEntry& entry) {
  switch (entry.state) {
    case MenuState::kOn: return "\u2713 " + entry.title;
    case MenuState::kMixed: return "\u2212 " + entry.title;
    case MenuState::kOff: break;
  }
  return entry.title;
}

}  // namespace

// One rendered menu: its model and, entry by entry, the item widgets.
struct RenderedMenu {
  GtkMenuBarView::State* owner = nullptr;
  std::shared_ptr<Menu> menu;
  GtkWidget* widget = nullptr;  // the GtkMenu
  std::vector<GtkWidget*> items;
  std::vector<std::shared_ptr<Menu>> submenus;  // as built, entry by entry
};

struct GtkMenuBarView::State {
  MenuValidator& validator;
  GtkWidget* bar = nullptr;
  int token = 0;
  std::vector<std::unique_ptr<RenderedMenu>> rendered;

  explicit State(MenuValidator& v) : validator(v) {}

  // Rebuilding destroys the menus: while one is open (the user's hand or an
  // assistive technology on it) the rebuild waits until the bar lets go.
  // Otherwise it comes once the changes of this turn of the loop are all in
  // (a window opening hands the bar several submenus, one change each), and
  // before the next frame is laid out and drawn.
  void modelChanged() {
    if (gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar)) != nullptr) {
      stale = true;
      return;
    }
    rebuildLater();
  }
  static void onBarDeactivated(GtkMenuShell*, gpointer data) {
    auto& state = *static_cast<State*>(data);
    if (!state.stale) return;
    state.stale = false;
    state.rebuildLater();
  }

  void rebuild() {
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* each = children; each != nullptr; each = each->next) gtk_widget_destroy(GTK_WIDGET(each->data));
    g_list_free(children);
    rendered.clear();
    for (const auto& menu : validator.model().menus) {
      if (!menu) continue;
      GtkWidget* top = gtk_menu_item_new_with_label(menu->title.c_str());
      setGtkAccessibleId(top, menu->identifier);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), build(menu));
      gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    gtk_widget_show_all(bar);
  }

  GtkWidget* build(const std::shared_ptr<Menu>& menu) {
    auto rendering = std::make_unique<RenderedMenu>();
    RenderedMenu& r = *rendering;
    rendered.push_back(std::move(rendering));
    r.owner = this;
    r.menu = menu;
    r.widget = gtk_menu_new();
    setGtkAccessibleId(r.widget, menu->identifier + "Menu");
    for (std::size_t i = 0; i < menu->entries.size(); ++i) {
      const MenuEntry& entry = menu->entries[i];
      GtkWidget* item = entry.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(entry.title.c_str());
      setGtkAccessibleId(item, entry.identifier);
      if (!entry.separator) {
        if (!entry.key.empty()) {
          if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item)); GTK_IS_ACCEL_LABEL(label)) {
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), gtkKeyvalOf(entry.key), gdkModifiers(entry.modifiers));
          }
        }
        if (entry.submenu) gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build(entry.submenu));
        g_object_set_data(G_OBJECT(item), "vestamar-index", GSIZE_TO_POINTER(i));
        g_signal_connect(item, "activate", G_CALLBACK(onActivate), &r);
      }
      r.items.push_back(item);
      r.submenus.push_back(entry.submenu);
      gtk_menu_shell_append(GTK_MENU_SHELL(r.widget), item);
    }
    g_signal_connect(r.widget, "show", G_CALLBACK(onShow), &r);
    return r.widget;
  }

  // Validation as the menu opens; a submenu replaced without a changed()
  // call is rebuilt here.
  static void onShow(GtkWidget*, gpointer data) {
    auto& r = *static_cast<RenderedMenu*>(data);
    CallbackGuard::invoke([&] {
      Menu& menu = *r.menu;
      if (menu.entries.size() != r.items.size()) {
        r.owner->rebuildLater();
        return;
      }
      r.owner->validator.validateMenu(menu);
      for (std::size_t i = 0; i < r.items.size(); ++i) {
        const MenuEntry& entry = menu.entries[i];
        if (entry.separator) continue;
        GtkWidget* item = r.items[i];
        gtk_menu_item_set_label(GTK_MENU_ITEM(item), labelOf(entry).c_str());
        gtk_widget_set_sensitive(item, entry.enabled);
        if (entry.submenu != r.submenus[i]) {
          r.submenus[i] = entry.submenu;
          gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), entry.submenu ? r.owner->build(entry.submenu) : nullptr);
          if (entry.submenu) gtk_widget_show_all(gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)));
        }
      }
    });
  }

  // The entry's action runs once GTK is done with the menu: an action that
  // closes the window (File > Close Window) destroys this menu bar, and GTK's
  // own activation code goes on using the menus after the handler returns.
  static void onActivate(GtkMenuItem* item, gpointer data) {
    auto& r = *static_cast<RenderedMenu*>(data);
    const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(item), "vestamar-index"));
    State& state = *r.owner;
    state.chosen = Chosen{r.menu, index};
    // Ahead of redraws, so that it runs as soon as the menu's event is done.
    if (state.chosenIdle == 0) state.chosenIdle = g_idle_add_full(G_PRIORITY_DEFAULT, onChosen, &state, nullptr);
  }
  static gboolean onChosen(gpointer data) {
    auto& state = *static_cast<State*>(data);
    state.chosenIdle = 0;
    const std::optional<Chosen> chosen = std::exchange(state.chosen, std::nullopt);
    if (!chosen) return G_SOURCE_REMOVE;
    CallbackGuard::invoke([&] {
      if (chosen->index >= chosen->menu->entries.size()) return;
      MenuEntry& entry = chosen->menu->entries[chosen->index];
      if (entry.submenu && entry.action.empty()) return;
      state.validator.perform(entry);
    });
    return G_SOURCE_REMOVE;
  }

  // Ahead of GTK's layout and redraw, which run at lower priorities.
  void rebuildLater() {
    if (idle != 0) return;
    idle = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<State*>(data);
          self->idle = 0;
          CallbackGuard::invoke([&] { self->rebuild(); });
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  guint idle = 0;
  bool stale = false;  // the model changed while a menu was open
  // The entry chosen last, until its action runs.
  struct Chosen {
    std::shared_ptr<Menu> menu;
    std::size_t index;
  };
  std::optional<Chosen> chosen;
  guint chosenIdle = 0;
};

GtkMenuBarView::GtkMenuBarView(MenuValidator& validator) : state_(std::make_unique<State>(validator)) {
  state_->bar = gtk_menu_bar_new();
  g_object_ref_sink(state_->bar);
  setGtkAccessibleId(state_->bar, "menuBar");
  State* state = state_.get();
  state_->token = validator.model().observe([state] { state->modelChanged(); });
  g_signal_connect(state_->bar, "deactivate", G_CALLBACK(State::onBarDeactivated), state);
  state_->rebuild();
}

GtkMenuBarView::~GtkMenuBarView() {
  state_->validator.model().unobserve(state_->token);
  g_signal_handlers_disconnect_by_data(state_->bar, state_.get());
  if (state_->chosenIdle != 0) g_source_remove(state_->chosenIdle);
  if (state_->idle != 0) g_source_remove(state_->idle);
  gtk_widget_destroy(state_->bar);
  g_object_unref(state_->bar);
}

MenuValidator& GtkMenuBarView::validator() const { return state_->validator; }

GtkWidget* GtkMenuBarView::widget() const { return state_->bar; }

bool GtkMenuBarView::handleKey(const GdkEventKey* event) {
  const unsigned state = event->state & gtk_accelerator_get_default_mod_mask();
  if ((state & GDK_CONTROL_MASK) == 0 && (state & GDK_MOD1_MASK) == 0) return false;
  unsigned modifiers = 0;
  if ((state & GDK_CONTROL_MASK) != 0) modifiers |= kKeyCommand;
  if ((state & GDK_SHIFT_MASK) != 0) modifiers |= kKeyShift;
  if ((state & GDK_MOD1_MASK) != 0) modifiers |= kKeyOption;
  const guint keyval = gdk_keyval_to_lower(event->keyval);
  std::string key;
  const gunichar character = gdk_keyval_to_unicode(keyval);
  if (character > 0x20 && character < 0x7f) {
    key.assign(1, static_cast<char>(character));
  } else if (const char* name = gdk_keyval_name(keyval)) {
    key = name;
  }
  bool taken = false;
  CallbackGuard::invoke([&] { taken = state_->validator.performKeyEquivalent(key, modifiers); });
  return taken;
}

}  // namespace platform::ui
