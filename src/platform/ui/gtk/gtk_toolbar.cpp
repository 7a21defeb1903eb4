/*
 * Builds a GTK toolbar from a list of items and carries user input back to the actions those items
 * hold. setItems makes one Slot per item, and the slot's address travels as user data through the
 * GTK signals and the hold timer, so a slot must outlive its widget's handlers. The other item
 * methods look a slot up by identifier and change the stored item together with its widget.
 * Clicks, overflow entries and held-button menus run their actions through CallbackGuard and then
 * ask for validation, which an idle source folds into one onValidate call. Actions may replace the
 * items, so handlers copy what they still need out of the slot before calling them.
 */
#include "platform/ui/gtk/gtk_toolbar.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {
namespace {

constexpr int kIconSize = 24;

// The widget of entry `index` of a menu: a separator or a titled item
// carrying its index for the activate handler.
GtkWidget* menuEntryWidget(const MenuItem& item, std::size_t index) {
  GtkWidget* widget = item.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(item.title.c_str());
  setGtkAccessibleId(widget, item.identifier);
  // A separator stays insensitive even when its item is marked enabled.
  gtk_widget_set_sensitive(widget, item.enabled && !item.separator);
  // The index is stored in the pointer value itself, so nothing is allocated or freed. It must
  // match the position in the list the activate handler reads.
  g_object_set_data(G_OBJECT(widget), "vestamar-index", GSIZE_TO_POINTER(index));
  return widget;
}

// Returns a floating image for the caller to place, or null when the path is empty or the file
// cannot be loaded; a tool button then has no icon.
GtkWidget* iconFor(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  // The size is a bounding box and the aspect ratio is kept: a 48x32 picture becomes 24x16.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(path.c_str(), kIconSize, kIconSize, nullptr);
  if (pixbuf == nullptr) return nullptr;
  GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
  // The image widget holds its own reference to the pixbuf, so this one is given up.
  g_object_unref(pixbuf);
  // The icon is shown here because neither setItems nor setItemImage does so after handing it to
  // the button.
  gtk_widget_show(image);
  return image;
}

}  // namespace

// One toolbar entry: the item's data, its widgets and the state of a press in progress. Slots are
// held by pointer in slots_, so their addresses stay put while the vector grows and can serve as
// signal data.
struct GtkToolbarView::Slot {
  GtkToolbarView* owner = nullptr;
  ToolbarItem item;
  GtkToolItem* widget = nullptr;
  GtkWidget* label = nullptr;  // a control item's label
  // Source id of the running hold timer; 0 means none. It must be zeroed whenever the source ends,
  // or a later g_source_remove would name a source that is gone.
  guint holdTimer = 0;
  // Set once the hold menu's timer has fired, so that a click ending the same press does not also
  // run the action.
  bool held = false;
  // The press a held menu pops up for: GTK wants the event that opens a menu,
  // and the hold timer fires outside any event.
  GdkEvent* press = nullptr;
  // The entries of the overflow menu's submenu last made.
  std::vector<MenuItem> overflowItems;

  ~Slot() {
    // The timer carries this slot's address and must not fire after the slot is gone.
    if (holdTimer != 0) g_source_remove(holdTimer);
    forgetPress();
  }
  void forgetPress() {
    if (press != nullptr) gdk_event_free(press);
    press = nullptr;
  }

  // The toolbar's overflow menu is being made: the item's entry with its
  // submenu as it stands now.
  static gboolean onCreateMenuProxy(GtkToolItem* toolItem, gpointer data) {
    auto& slot = *static_cast<Slot*>(data);
    if (!slot.item.overflowMenu) return FALSE;
    // The list is stored before the entries are made, so each entry's index refers to this list.
    CallbackGuard::invoke([&] { slot.overflowItems = slot.item.overflowMenu(); });
    GtkWidget* proxy = gtk_menu_item_new_with_label(slot.item.label.c_str());
    GtkWidget* submenu = gtk_menu_new();
    for (std::size_t i = 0; i < slot.overflowItems.size(); ++i) {
      GtkWidget* widget = menuEntryWidget(slot.overflowItems[i], i);
      g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* chosen, gpointer data) {
                         auto& owner = *static_cast<Slot*>(data);
                         const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(chosen), "vestamar-index"));
                         // The list may have been made anew since this entry was: index 3 from a
                         // list of four is ignored if the list now has two.
                         if (index >= owner.overflowItems.size()) return;
                         auto action = owner.overflowItems[index].action;  // the action may replace the items
                         // Read before the action runs, because the slot may no longer exist
                         // afterwards.
                         GtkToolbarView* view = owner.owner;
                         CallbackGuard::invoke([&] {
                           if (action) action();
                         });
                         view->setNeedsValidation();
                       }),
                       &slot);
      gtk_menu_shell_append(GTK_MENU_SHELL(submenu), widget);
    }
    gtk_widget_show_all(submenu);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(proxy), submenu);
    // The tool item takes ownership of the proxy and releases the one set before it.
    gtk_tool_item_set_proxy_menu_item(toolItem, "vestamar-overflow", proxy);
    // TRUE ends the signal's emission, so GTK does not put its default proxy in place of this one.
    return TRUE;
  }

  static void onClicked(GtkToolButton*, gpointer data) {
    auto& slot = *static_cast<Slot*>(data);
    // This click belongs to a press that already opened the hold menu: use up the flag and skip
    // the action.
    if (slot.held) {
      slot.held = false;
      return;
    }
    auto action = slot.item.action;  // the action may replace the items
    GtkToolbarView* owner = slot.owner;
    CallbackGuard::invoke([&] {
      if (action) action();
    });
    owner->setNeedsValidation();
  }
  static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& slot = *static_cast<Slot*>(data);
    // Double and triple presses arrive as further event types and are passed over, as are items
    // without a hold menu.
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS || !slot.item.holdMenu) return FALSE;
    slot.held = false;
    // A new press restarts the delay and replaces the earlier event copy, so at most one timer and
    // one copy exist per slot.
    if (slot.holdTimer != 0) g_source_remove(slot.holdTimer);
    slot.forgetPress();
    // GTK owns the event only for the length of this handler, while the timer needs it later.
    slot.press = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
    slot.holdTimer = g_timeout_add(Toolbar::kHoldDelayMs, onHold, &slot);
    // FALSE lets the button go on handling the press, without which no ordinary click would
    // follow.
    return FALSE;
  }
  // A release before the delay is up cancels the menu, and held stays false so the click runs the
  // action. Once the timer has fired, its id is 0 and there is nothing to cancel.
  static gboolean onRelease(GtkWidget*, GdkEventButton*, gpointer data) {
    auto& slot = *static_cast<Slot*>(data);
    if (slot.holdTimer != 0) {
      g_source_remove(slot.holdTimer);
      slot.holdTimer = 0;
    }
    return FALSE;
  }
  static gboolean onHold(gpointer data) {
    auto& slot = *static_cast<Slot*>(data);
    // Returning G_SOURCE_REMOVE ends this source, so the id is cleared first; otherwise the slot's
    // destructor, perhaps run from within makeMenu, would remove it again.
    slot.holdTimer = 0;
    slot.held = true;
    auto makeMenu = slot.item.holdMenu;
    const std::string identifier = slot.item.identifier;
    GtkToolbarView* owner = slot.owner;
    // The menu may replace the items, and this slot with them.
    GdkEvent* press = std::exchange(slot.press, nullptr);
    // The slot is looked up again by identifier after makeMenu has run. If the items were replaced
    // meanwhile, the menu opens at the new item of that name, or not at all.
    CallbackGuard::invoke([&] { owner->popUpItemMenu(identifier, makeMenu(), press); });
    if (press != nullptr) gdk_event_free(press);
    return G_SOURCE_REMOVE;
  }
};

GtkToolbarView::GtkToolbarView(GtkWidget* window, Builder builder) : window_(window), builder_(std::move(builder)) {
  toolbar_ = gtk_toolbar_new();
  // Turns the floating reference into one the view owns, so toolbar_ stays valid whatever
  // container it is put in; the destructor releases it.
  g_object_ref_sink(toolbar_);
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar_), GTK_TOOLBAR_BOTH);
  gtk_toolbar_set_icon_size(GTK_TOOLBAR(toolbar_), GTK_ICON_SIZE_SMALL_TOOLBAR);
  // Keeps a gtk_widget_show_all on the window from revealing the toolbar; setVisible decides that.
  gtk_widget_set_no_show_all(toolbar_, TRUE);
  setGtkAccessibleId(toolbar_, "toolbar");
  // Validation on idle after each event of the window.
  g_signal_connect(window_, "event-after", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                     static_cast<GtkToolbarView*>(data)->setNeedsValidation();
                   }),
                   this);
}

GtkToolbarView::~GtkToolbarView() {
  // The window's handler goes first so that no event can queue another idle call. Both it and the
  // idle source carry a raw pointer to this view.
  g_signal_handlers_disconnect_by_data(window_, this);
  if (idle_ != 0) g_source_remove(idle_);
  if (menu_ != nullptr) gtk_widget_destroy(menu_);
  slots_.clear();
  controls_.clear();
  gtk_widget_destroy(toolbar_);
  g_object_unref(toolbar_);
}

GtkWidget* GtkToolbarView::widget() const { return toolbar_; }

// The view keeps ownership. setItems clears controls_, so the pointer should not be kept across
// that call.
Control* GtkToolbarView::control(std::string_view identifier) {
  for (const auto& control : controls_) {
    if (control->identifier() == identifier) return control.get();
  }
  return nullptr;
}

void GtkToolbarView::setItems(std::vector<ToolbarItem> items) {
  // The widgets go while their slots still exist, since their signal handlers point at the slots.
  for (const auto& slot : slots_) gtk_widget_destroy(GTK_WIDGET(slot->widget));
  slots_.clear();
  controls_.clear();
  for (ToolbarItem& item : items) {
    auto slot = std::make_unique<Slot>();
    slot->owner = this;
    switch (item.kind) {
      case ToolbarItem::Kind::kButton: {
        GtkToolItem* button = gtk_tool_button_new(iconFor(item.image), item.label.c_str());
        g_signal_connect(button, "clicked", G_CALLBACK(Slot::onClicked), slot.get());
        // The tool button wraps an inner button that receives the pointer events, so presses and
        // releases are watched there, while "clicked" comes from the tool item.
        if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(button))) {
          g_signal_connect(inner, "button-press-event", G_CALLBACK(Slot::onPress), slot.get());
          g_signal_connect(inner, "button-release-event", G_CALLBACK(Slot::onRelease), slot.get());
          setGtkAccessibleId(inner, item.identifier);
        }
        slot->widget = button;
        break;
      }
      case ToolbarItem::Kind::kControl: {
        GtkToolItem* holder = gtk_tool_item_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        // The builder is handed controls_, the list that control() searches.
        if (item.control) gtk_box_pack_start(GTK_BOX(box), builder_(*item.control, controls_), FALSE, FALSE, 0);
        slot->label = gtk_label_new(item.label.c_str());
        gtk_box_pack_start(GTK_BOX(box), slot->label, FALSE, FALSE, 0);
        gtk_widget_set_visible(slot->label, mode_ != ToolbarDisplayMode::kIconOnly && !item.label.empty());
        // Keeps a label hidden by mode or by empty text from being revealed by a
        // gtk_widget_show_all further up.
        gtk_widget_set_no_show_all(slot->label, TRUE);
        gtk_container_add(GTK_CONTAINER(holder), box);
        gtk_widget_show(box);
        slot->widget = holder;
        break;
      }
      case ToolbarItem::Kind::kSeparator:
      case ToolbarItem::Kind::kSpace:
      // All three kinds are separator tool items: a separator is drawn, a space is blank, and a
      // flexible space is blank and takes up spare width.
      case ToolbarItem::Kind::kFlexibleSpace: {
        GtkToolItem* separator = gtk_separator_tool_item_new();
        gtk_separator_tool_item_set_draw(GTK_SEPARATOR_TOOL_ITEM(separator), item.kind == ToolbarItem::Kind::kSeparator);
        gtk_tool_item_set_expand(separator, item.kind == ToolbarItem::Kind::kFlexibleSpace);
        slot->widget = separator;
        break;
      }
    }
    setGtkAccessibleId(GTK_WIDGET(slot->widget), item.identifier);
    if (!item.tooltip.empty()) gtk_tool_item_set_tooltip_text(slot->widget, item.tooltip.c_str());
    gtk_widget_set_sensitive(GTK_WIDGET(slot->widget), item.enabled);
    gtk_toolbar_insert(GTK_TOOLBAR(toolbar_), slot->widget, -1);
    gtk_widget_show(GTK_WIDGET(slot->widget));
    // From here on the local item is moved from, so later steps must read slot->item.
    slot->item = std::move(item);
    if (slot->item.overflowMenu)
      g_signal_connect(slot->widget, "create-menu-proxy", G_CALLBACK(Slot::onCreateMenuProxy), slot.get());
    slots_.push_back(std::move(slot));
  }
  setNeedsValidation();
}

// An empty identifier matches nothing, so items without one cannot be addressed. With duplicates,
// the first in toolbar order wins.
GtkToolbarView::Slot* GtkToolbarView::find(std::string_view identifier) const {
  for (const auto& slot : slots_) {
    if (!identifier.empty() && slot->item.identifier == identifier) return slot.get();
  }
  return nullptr;
}

// Toolbar order, including the empty identifiers of items that have none.
std::vector<std::string> GtkToolbarView::itemIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const auto& slot : slots_) identifiers.push_back(slot->item.identifier);
  return identifiers;
}

bool GtkToolbarView::hasItem(std::string_view identifier) const { return find(identifier) != nullptr; }

void GtkToolbarView::setItemEnabled(std::string_view identifier, bool enabled) {
  if (Slot* slot = find(identifier)) {
    slot->item.enabled = enabled;
    gtk_widget_set_sensitive(GTK_WIDGET(slot->widget), enabled);
  }
}

// An unknown identifier also gives false.
bool GtkToolbarView::isItemEnabled(std::string_view identifier) const {
  Slot* slot = find(identifier);
  return slot != nullptr && slot->item.enabled;
}

void GtkToolbarView::setItemLabel(std::string_view identifier, std::string label) {
  Slot* slot = find(identifier);
  if (slot == nullptr) return;
  slot->item.label = std::move(label);
  if (GTK_IS_TOOL_BUTTON(slot->widget)) gtk_tool_button_set_label(GTK_TOOL_BUTTON(slot->widget), slot->item.label.c_str());
  if (slot->label != nullptr) gtk_label_set_text(GTK_LABEL(slot->label), slot->item.label.c_str());
}

std::string GtkToolbarView::itemLabel(std::string_view identifier) const {
  Slot* slot = find(identifier);
  return slot != nullptr ? slot->item.label : std::string();
}

void GtkToolbarView::setItemTooltip(std::string_view identifier, std::string tooltip) {
  Slot* slot = find(identifier);
  if (slot == nullptr) return;
  slot->item.tooltip = std::move(tooltip);
  // Null removes the tooltip.
  gtk_tool_item_set_tooltip_text(slot->widget, slot->item.tooltip.empty() ? nullptr : slot->item.tooltip.c_str());
}

std::string GtkToolbarView::itemTooltip(std::string_view identifier) const {
  Slot* slot = find(identifier);
  return slot != nullptr ? slot->item.tooltip : std::string();
}

void GtkToolbarView::setItemImage(std::string_view identifier, std::filesystem::path image) {
  Slot* slot = find(identifier);
  // An unchanged path returns early, so new contents of the same file are not loaded by setting it
  // again.
  if (slot == nullptr || slot->item.image == image) return;
  slot->item.image = std::move(image);
  if (GTK_IS_TOOL_BUTTON(slot->widget)) gtk_tool_button_set_icon_widget(GTK_TOOL_BUTTON(slot->widget), iconFor(slot->item.image));
}

std::filesystem::path GtkToolbarView::itemImage(std::string_view identifier) const {
  Slot* slot = find(identifier);
  return slot != nullptr ? slot->item.image : std::filesystem::path();
}

void GtkToolbarView::popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items) {
  popUpItemMenu(identifier, items, nullptr);
}

void GtkToolbarView::popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items,
                                   GdkEvent* trigger) {
  Slot* slot = find(identifier);
  // An unknown item or an empty list leaves any earlier menu as it is.
  if (slot == nullptr || items.empty()) return;
  // The previous menu is destroyed here rather than when it closes, because its entries' activate
  // handlers may still have to run.
  if (menu_ != nullptr) gtk_widget_destroy(menu_);
  // A copy, as the caller's list may be gone by the time an entry is chosen.
  menuItems_ = items;
  menu_ = gtk_menu_new();
  for (std::size_t i = 0; i < menuItems_.size(); ++i) {
    GtkWidget* widget = menuEntryWidget(menuItems_[i], i);
    g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* chosen, gpointer data) {
                       auto& self = *static_cast<GtkToolbarView*>(data);
                       const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(chosen), "vestamar-index"));
                       if (index >= self.menuItems_.size()) return;
                       // Copied because the action may itself open a menu and overwrite
                       // menuItems_.
                       auto action = self.menuItems_[index].action;
                       CallbackGuard::invoke([&] {
                         if (action) action();
                       });
                       self.setNeedsValidation();
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
  }
  gtk_widget_show_all(menu_);
  gtk_menu_attach_to_widget(GTK_MENU(menu_), GTK_WIDGET(slot->widget), nullptr);
  // Without a trigger GTK takes the event being handled; outside any event
  // (an assistive technology's press, an idle step) a press on the item
  // stands in, so the menu still knows its pointer and grabs.
  GdkEvent* current = trigger == nullptr ? gtk_get_current_event() : nullptr;
  GdkEvent* standIn = nullptr;
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(slot->widget));
  if (trigger == nullptr && current == nullptr && window != nullptr) {
    standIn = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free drops the event's window reference, so the event needs one of its own.
    standIn->button.window = GDK_WINDOW(g_object_ref(window));
    standIn->button.button = 1;
    standIn->button.time = GDK_CURRENT_TIME;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (seat != nullptr) gdk_event_set_device(standIn, gdk_seat_get_pointer(seat));
  }
  // The menu's top left corner meets the item's bottom left one. The event may still be null if
  // the item has no window yet.
  gtk_menu_popup_at_widget(GTK_MENU(menu_), GTK_WIDGET(slot->widget), GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           trigger != nullptr ? trigger : current != nullptr ? current : standIn);
  // gtk_get_current_event returns a copy that must be freed here; a trigger stays with the caller.
  if (current != nullptr) gdk_event_free(current);
  if (standIn != nullptr) gdk_event_free(standIn);
}

void GtkToolbarView::setVisible(bool visible) { gtk_widget_set_visible(toolbar_, visible); }

bool GtkToolbarView::isVisible() const { return gtk_widget_get_visible(toolbar_); }

// The toolbar style covers the tool buttons. Labels under control items are plain widgets, so they
// are switched by hand, and mode_ is kept for items set later.
void GtkToolbarView::setDisplayMode(ToolbarDisplayMode mode) {
  mode_ = mode;
  GtkToolbarStyle style = GTK_TOOLBAR_BOTH;
  if (mode == ToolbarDisplayMode::kIconOnly) style = GTK_TOOLBAR_ICONS;
  if (mode == ToolbarDisplayMode::kLabelOnly) style = GTK_TOOLBAR_TEXT;
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar_), style);
  for (const auto& slot : slots_) {
    if (slot->label != nullptr) gtk_widget_set_visible(slot->label, mode != ToolbarDisplayMode::kIconOnly && !slot->item.label.empty());
  }
}

void GtkToolbarView::setNeedsValidation() {
  // A pending call covers all further requests: ten events before the next idle step lead to one
  // validation.
  if (idle_ != 0) return;
  idle_ = g_idle_add(
      [](gpointer data) -> gboolean {
        auto& self = *static_cast<GtkToolbarView*>(data);
        // Cleared before the callback so that onValidate can itself request another round.
        self.idle_ = 0;
        CallbackGuard::invoke([&] {
          if (self.onValidate) self.onValidate(self);
        });
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace platform::ui
