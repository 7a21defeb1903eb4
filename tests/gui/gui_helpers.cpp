#include "gui/gui_helpers.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/gui/atspi_driver.h"

// Last: Xlib's macros must not reach the other headers.
#include <gdk/gdkx.h>

namespace vestamar::gui {
namespace {

std::string Hex(const guchar* data, int length) {
  std::string text;
  char buffer[3];
  for (int i = 0; i < length; ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", data[i]);
    text += buffer;
  }
  return text;
}

int ReadClipboard(int count, char** types) {
  if (!gtk_init_check(nullptr, nullptr)) return 2;
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  for (int i = 0; i < count; ++i) {
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(types[i], FALSE));
    if (data == nullptr || gtk_selection_data_get_length(data) < 0) {
      std::printf("-\n");
    } else {
      std::printf("%s\n", Hex(gtk_selection_data_get_data(data), gtk_selection_data_get_length(data)).c_str());
    }
    if (data != nullptr) gtk_selection_data_free(data);
  }
  return 0;
}

void OnOpen(GApplication*, GFile**, gint, gchar*, gpointer) {}

int OpenInFirstInstance(const char* url) {
  gdk_set_allowed_backends("x11");
  GtkApplication* app = gtk_application_new(kApplicationId, G_APPLICATION_HANDLES_OPEN);
  g_signal_connect(app, "open", G_CALLBACK(OnOpen), nullptr);
  char program[] = "second-instance";
  char* argv[] = {program, const_cast<char*>(url), nullptr};
  const int status = g_application_run(G_APPLICATION(app), 2, argv);
  g_object_unref(app);
  return status;
}

// Prints the role of the node of process `pid` with the accessible id, or "-".
int FindAccessible(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  if (!app) {
    std::printf("no application\n");
    return 0;
  }
  Accessible node = driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10));
  std::printf("%s\n", node ? AtspiDriver::roleName(node.get()).c_str() : "-");
  return 0;
}

// "name <pid> <id>": the accessible name of the node with that id (a menu
// item's title), or "-".
int PrintName(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible node = app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
  gchar* name = node ? atspi_accessible_get_name(node.get(), nullptr) : nullptr;
  std::printf("%s\n", name != nullptr ? name : "-");
  g_free(name);
  return 0;
}

// Prints the role of each showing top-level window of process `pid` and the
// roles of its children, one window a line ("none" when none shows).
int PrintShowingWindows(const char* pid) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  if (!app) {
    std::printf("no application\n");
    return 0;
  }
  int shown = 0;
  const gint count = atspi_accessible_get_child_count(app.get(), nullptr);
  for (gint i = 0; i < count; ++i) {
    Accessible window(atspi_accessible_get_child_at_index(app.get(), i, nullptr));
    if (!window || !AtspiDriver::hasState(window.get(), ATSPI_STATE_SHOWING)) continue;
    std::string line = AtspiDriver::roleName(window.get());
    const gint children = atspi_accessible_get_child_count(window.get(), nullptr);
    for (gint j = 0; j < children; ++j) {
      Accessible child(atspi_accessible_get_child_at_index(window.get(), j, nullptr));
      if (child) line += " " + AtspiDriver::roleName(child.get());
    }
    std::printf("%s\n", line.c_str());
    ++shown;
  }
  if (shown == 0) std::printf("none\n");
  return 0;
}

// Prints "found" when process `pid` shows up as an AT-SPI application.
int FindApplication(const char* pid) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  std::printf("%s\n", app ? "found" : "no application");
  return 0;
}

// Presses the left button on the middle of the left part of process pid's
// node `buttonId` through AT-SPI's synthesized mouse, keeps it down for
// holdMs, and prints "<role of menuId> showing|hidden" (or "-") before the
// release.
int PressAndHold(const char* pid, const char* buttonId, const char* menuId, const char* holdMs) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  if (!app) {
    std::printf("no application\n");
    return 0;
  }
  Accessible button = driver.find(app.get(), buttonId, std::nullopt, std::chrono::seconds(10));
  AtspiComponent* component = button ? atspi_accessible_get_component_iface(button.get()) : nullptr;
  AtspiRect* extents =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (extents == nullptr) {
    std::printf("no button\n");
    return 0;
  }
  const glong x = extents->x + 8;
  const glong y = extents->y + extents->height / 2;
  g_free(extents);
  g_object_unref(component);
  atspi_generate_mouse_event(x, y, "abs", nullptr);
  atspi_generate_mouse_event(x, y, "b1p", nullptr);
  g_usleep(static_cast<gulong>(std::atoi(holdMs)) * 1000);
  Accessible menu = driver.find(app.get(), menuId, std::nullopt, std::chrono::seconds(2));
  if (menu) {
    std::printf("%s %s\n", AtspiDriver::roleName(menu.get()).c_str(),
                AtspiDriver::hasState(menu.get(), ATSPI_STATE_SHOWING) ? "showing" : "hidden");
  } else {
    std::printf("-\n");
  }
  atspi_generate_mouse_event(x, y, "b1r", nullptr);
  return 0;
}

// A cell's text; a cell of several parts (a picture and a text) gives its
// parts' texts.
std::string CellText(AtspiAccessible* cell) {
  std::string text = AtspiDriver::text(cell);
  const gint parts = text.empty() ? atspi_accessible_get_child_count(cell, nullptr) : 0;
  for (gint i = 0; i < parts; ++i) {
    Accessible part(atspi_accessible_get_child_at_index(cell, i, nullptr));
    if (part) text += AtspiDriver::text(part.get());
  }
  return text;
}

// Prints the text of each selected child of `node` (a table's or outline's
// selected cells), one a line; "none" when nothing is selected, "-" when the
// node or its selection is missing.
int PrintSelected(const Accessible& node) {
  AtspiSelection* selection = node ? atspi_accessible_get_selection_iface(node.get()) : nullptr;
  if (selection == nullptr) {
    std::printf("-\n");
    return 0;
  }
  const gint count = atspi_selection_get_n_selected_children(selection, nullptr);
  if (count <= 0) std::printf("none\n");
  for (gint i = 0; i < count; ++i) {
    Accessible child(atspi_selection_get_selected_child(selection, i, nullptr));
    std::printf("%s\n", child ? CellText(child.get()).c_str() : "-");
  }
  g_object_unref(selection);
  return 0;
}

// The selection of process pid's node `accessibleId`.
int PrintSelection(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  return PrintSelected(app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr);
}

// The node with the accessible id inside process pid's top-level window
// titled `title` (windows of one kind share their ids); null when either is
// missing.
// Process pid's top-level window titled `title`; null for none.
// The first window of process pid titled `title`; with `showingOnly`, the
// first one that shows (a hidden window may share a shown one's title).
Accessible WindowTitled(AtspiDriver& driver, const char* pid, const char* title, bool showingOnly = false) {
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  const gint count = app ? atspi_accessible_get_child_count(app.get(), nullptr) : 0;
  for (gint i = 0; i < count; ++i) {
    Accessible window(atspi_accessible_get_child_at_index(app.get(), i, nullptr));
    if (!window) continue;
    gchar* name = atspi_accessible_get_name(window.get(), nullptr);
    const bool match = name != nullptr && std::string(name) == title &&
                       (!showingOnly || AtspiDriver::hasState(window.get(), ATSPI_STATE_SHOWING));
    g_free(name);
    if (match) return window;
  }
  return nullptr;
}

Accessible FindInWindow(AtspiDriver& driver, const char* pid, const char* title, const char* accessibleId) {
  Accessible window = WindowTitled(driver, pid, title);
  return window ? driver.find(window.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
}

// Prints "enabled" or "disabled" (the sensitive state) of a node of the
// window titled `title`, or "-".
int PrintState(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  if (!node) {
    std::printf("-\n");
    return 0;
  }
  std::printf("%s\n", AtspiDriver::hasState(node.get(), ATSPI_STATE_SENSITIVE) ? "enabled" : "disabled");
  return 0;
}

// Runs the node's "click" action (a menu opens, a menu item acts), else
// clicks the pointer on its middle; prints "done", or "-" with the node's
// role and the actions it has.
int Click(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  if (node && AtspiDriver::act(node.get(), "click")) {
    std::printf("done\n");
    return 0;
  }
  // A node without the action (a toolbar button's panel) takes a click of
  // the pointer on its middle.
  AtspiComponent* component = node ? atspi_accessible_get_component_iface(node.get()) : nullptr;
  AtspiRect* extents =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (component != nullptr) g_object_unref(component);
  if (extents != nullptr && extents->width > 0 && extents->height > 0) {
    atspi_generate_mouse_event(extents->x + extents->width / 2, extents->y + extents->height / 2, "b1c", nullptr);
    g_free(extents);
    std::printf("done\n");
    return 0;
  }
  g_free(extents);
  // What the node offers instead, for the failure's message.
  std::string offered = node ? AtspiDriver::roleName(node.get()) : std::string("no node");
  if (AtspiAction* actions = node ? atspi_accessible_get_action_iface(node.get()) : nullptr) {
    const gint count = atspi_action_get_n_actions(actions, nullptr);
    for (gint i = 0; i < count; ++i) {
      gchar* name = atspi_action_get_action_name(actions, i, nullptr);
      offered += std::string(" ") + (name != nullptr ? name : "?");
      g_free(name);
    }
    g_object_unref(actions);
  }
  std::printf("- %s\n", offered.c_str());
  return 0;
}

// Runs the click action of the item with the accessible id in process
// pid's menu that pops up (outside every window); prints "done" or "-".
int ClickPopUp(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible node = app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
  std::printf("%s\n", node && AtspiDriver::act(node.get(), "click") ? "done" : "-");
  return 0;
}

// Gives a text field of the window titled `title` the keyboard and the text;
// false when it cannot.
bool FocusAndSetText(const char* pid, const char* title, const char* accessibleId, const char* text) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  return node && AtspiDriver::setText(node.get(), text);
}

// Types into a text field as a user does: it takes the keyboard, gets the
// text, and Return is pressed. Prints "done" or "-".
int Enter(const char* pid, const char* title, const char* accessibleId, const char* text) {
  const bool ready = FocusAndSetText(pid, title, accessibleId, text);
  if (ready) {
    g_usleep(100 * 1000);
    atspi_generate_keyboard_event(0xff0d /* Return */, nullptr, ATSPI_KEY_SYM, nullptr);
  }
  std::printf("%s\n", ready ? "done" : "-");
  return 0;
}

// "set-text <pid> <title> <id> <text>": gives a text field the keyboard and
// puts the text in as an input method would, without a key after it.
// Prints "done" or "-".
int SetText(const char* pid, const char* title, const char* accessibleId, const char* text) {
  std::printf("%s\n", FocusAndSetText(pid, title, accessibleId, text) ? "done" : "-");
  return 0;
}

// Gives a node of the window titled `title` the keyboard, then presses the
// keys in turn: an X key name ("Tab"), "C-" before it with Control held.
// Prints "done" or "-".
int PressKeys(const char* pid, const char* title, const char* accessibleId, int count, char** keys) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiComponent* component = node ? atspi_accessible_get_component_iface(node.get()) : nullptr;
  const bool ready = component != nullptr && atspi_component_grab_focus(component, nullptr);
  if (component != nullptr) g_object_unref(component);
  for (int i = 0; ready && i < count; ++i) {
    std::string key = keys[i];
    const bool control = key.rfind("C-", 0) == 0;
    if (control) key.erase(0, 2);
    const guint symbol = gdk_keyval_from_name(key.c_str());
    g_usleep(100 * 1000);
    if (control) atspi_generate_keyboard_event(GDK_CONTROL_MASK, nullptr, ATSPI_KEY_LOCKMODIFIERS, nullptr);
    atspi_generate_keyboard_event(symbol, nullptr, ATSPI_KEY_SYM, nullptr);
    if (control) atspi_generate_keyboard_event(GDK_CONTROL_MASK, nullptr, ATSPI_KEY_UNLOCKMODIFIERS, nullptr);
  }
  std::printf("%s\n", ready ? "done" : "-");
  return 0;
}

// Prints "focused" or "unfocused" for a node of the window titled `title`,
// "-" when there is none.
int PrintFocused(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  if (!node) {
    std::printf("-\n");
    return 0;
  }
  std::printf("%s\n", AtspiDriver::hasState(node.get(), ATSPI_STATE_FOCUSED) ? "focused" : "unfocused");
  return 0;
}

// Prints the text of a node of the window titled `title` (a field's
// contents), or "-".
// "word-at <pid> <title> <id> <word>": the middle of the first <word> the
// node shows, on the screen ("x,y"), from its text's character extents; "-"
// when it shows none.
int PrintWordAt(const char* pid, const char* title, const char* accessibleId, const char* word) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  const std::optional<std::pair<int, int>> point = node ? AtspiDriver::wordPoint(node.get(), word) : std::nullopt;
  if (point)
    std::printf("%d,%d\n", point->first, point->second);
  else
    std::printf("-\n");
  return 0;
}

int PrintText(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  std::printf("%s\n", node ? AtspiDriver::text(node.get()).c_str() : "-");
  return 0;
}

// "attribute-in <pid> <title> <id> <name>": one of the node's default text
// attributes by its AT-SPI name ("justification", "size", "weight"); "?"
// when it has not that one, "-" without the node or its text.
int PrintTextAttribute(const char* pid, const char* title, const char* accessibleId, const char* name) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiText* text = node ? atspi_accessible_get_text_iface(node.get()) : nullptr;
  if (text == nullptr) {
    std::printf("-\n");
    return 0;
  }
  GHashTable* attributes = atspi_text_get_default_attributes(text, nullptr);
  const auto* value = attributes != nullptr ? static_cast<const char*>(g_hash_table_lookup(attributes, name)) : nullptr;
  std::printf("%s\n", value != nullptr ? value : "?");
  if (attributes != nullptr) g_hash_table_unref(attributes);
  g_object_unref(text);
  return 0;
}

// "choose-in <pid> <title> <id> <row>": chooses a row of a pop-up button as
// its list does, through the combo box's selection. Prints "done" or "-".
int ChooseRow(const char* pid, const char* title, const char* accessibleId, const char* row) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiSelection* selection = node ? atspi_accessible_get_selection_iface(node.get()) : nullptr;
  const bool chosen = selection != nullptr && atspi_selection_select_child(selection, std::atoi(row), nullptr);
  if (selection != nullptr) g_object_unref(selection);
  std::printf("%s\n", chosen ? "done" : "-");
  return 0;
}

// Prints a node's value (its value interface, "%g") and whether it shows:
// "0.5 showing", "0 hidden"; "-" without the node or its value.
int PrintValue(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiValue* value = node ? atspi_accessible_get_value_iface(node.get()) : nullptr;
  if (value == nullptr) {
    std::printf("-\n");
    return 0;
  }
  const double current = atspi_value_get_current_value(value, nullptr);
  g_object_unref(value);
  std::printf("%g %s\n", current, AtspiDriver::hasState(node.get(), ATSPI_STATE_SHOWING) ? "showing" : "hidden");
  return 0;
}

// Walks everything below process pid's node `accessibleId` as a screen
// reader exploring a window does, hidden parts included: each node's role,
// name, states and, where it has them, its extents and text length. Prints
// the number of nodes visited.
int Walk(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible root = app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
  if (!root) {
    std::printf("-\n");
    return 0;
  }
  int visited = 0;
  std::vector<Accessible> pending;
  pending.push_back(std::move(root));
  while (!pending.empty() && visited < 20000) {
    Accessible node = std::move(pending.back());
    pending.pop_back();
    ++visited;
    g_free(atspi_accessible_get_name(node.get(), nullptr));
    g_free(atspi_accessible_get_role_name(node.get(), nullptr));
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node.get())) g_object_unref(states);
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node.get())) {
      g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr));
      g_object_unref(component);
    }
    if (AtspiText* text = atspi_accessible_get_text_iface(node.get())) {
      atspi_text_get_character_count(text, nullptr);
      g_object_unref(text);
    }
    const gint count = atspi_accessible_get_child_count(node.get(), nullptr);
    for (gint i = 0; i < count && i < 2000; ++i) {
      Accessible child(atspi_accessible_get_child_at_index(node.get(), i, nullptr));
      if (child) pending.push_back(std::move(child));
    }
  }
  std::printf("%d\n", visited);
  return 0;
}

// Reads node `accessibleId` of process pid as a screen reader does: prints
// "text" when it offers the text interface (else "no text" and stops), the
// caret's offset, the 40 characters from the caret, the sentence at the
// caret; then moves the caret `step` characters on and prints "moved <offset>"
// once "object:text-caret-moved" arrives (or "not moved" after 5 s).
int ReadText(const char* pid, const char* accessibleId, const char* step) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible node = app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
  AtspiText* text = node ? atspi_accessible_get_text_iface(node.get()) : nullptr;
  if (text == nullptr) {
    std::printf("no text\n");
    return 0;
  }
  std::printf("text\n");
  const gint caret = atspi_text_get_caret_offset(text, nullptr);
  std::printf("%d\n", caret);
  gchar* ahead = atspi_text_get_text(text, caret, caret + 40, nullptr);
  std::printf("%s\n", ahead != nullptr ? ahead : "");
  g_free(ahead);
  AtspiTextRange* sentence = atspi_text_get_string_at_offset(text, caret, ATSPI_TEXT_GRANULARITY_SENTENCE, nullptr);
  std::printf("%s\n", sentence != nullptr && sentence->content != nullptr ? sentence->content : "");
  if (sentence != nullptr) {
    g_free(sentence->content);
    g_free(sentence);
  }
  static gint moved = -1;
  AtspiEventListener* listener = atspi_event_listener_new_simple(
      [](const AtspiEvent* event) {
        moved = event->detail1;
        g_boxed_free(ATSPI_TYPE_EVENT, const_cast<AtspiEvent*>(event));
      },
      nullptr);
  atspi_event_listener_register(listener, "object:text-caret-moved", nullptr);
  const gint target = caret + std::atoi(step);
  atspi_text_set_caret_offset(text, target, nullptr);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (moved != target && std::chrono::steady_clock::now() < until) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(10000);
  }
  if (moved == target) {
    std::printf("moved %d\n", moved);
  } else {
    std::printf("not moved\n");
  }
  atspi_event_listener_deregister(listener, "object:text-caret-moved", nullptr);
  g_object_unref(listener);
  g_object_unref(text);
  return 0;
}

// Prints "checked" or "unchecked" for a check box of the window titled
// `title`, or "-".
int PrintChecked(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  if (!node) {
    std::printf("-\n");
    return 0;
  }
  std::printf("%s\n", AtspiDriver::hasState(node.get(), ATSPI_STATE_CHECKED) ? "checked" : "unchecked");
  return 0;
}

// The selection of a node of the window titled `title`.
int PrintSelectionInWindow(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  return PrintSelected(FindInWindow(driver, pid, title, accessibleId));
}

// "cell-box <pid> <title> <id> <row>": where the first cell of a table's
// row lies on the screen ("x,y wxh"), or "-".
int PrintCellBox(const char* pid, const char* title, const char* accessibleId, const char* row) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiTable* table = node ? atspi_accessible_get_table_iface(node.get()) : nullptr;
  Accessible cell(table != nullptr ? atspi_table_get_accessible_at(table, std::atoi(row), 0, nullptr) : nullptr);
  if (table != nullptr) g_object_unref(table);
  AtspiComponent* component = cell ? atspi_accessible_get_component_iface(cell.get()) : nullptr;
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box == nullptr)
    std::printf("-\n");
  else
    std::printf("%d,%d %dx%d\n", box->x, box->y, box->width, box->height);
  g_free(box);
  if (component != nullptr) g_object_unref(component);
  return 0;
}

// "type <text> [<key>...]": types the text where the keyboard is, then
// presses each key (X key names). Prints "done".
int TypeText(int count, char** arguments) {
  atspi_generate_keyboard_event(0, arguments[0], ATSPI_KEY_STRING, nullptr);
  for (int i = 1; i < count; ++i) {
    g_usleep(100 * 1000);
    atspi_generate_keyboard_event(gdk_keyval_from_name(arguments[i]), nullptr, ATSPI_KEY_SYM, nullptr);
  }
  g_usleep(100 * 1000);
  std::printf("done\n");
  return 0;
}

// The cells of a table of the window titled `title`, a row a line with its
// cells separated by tabs ("none" for no rows, "-" when it is no table).
int PrintCellsInWindow(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible node = FindInWindow(driver, pid, title, accessibleId);
  AtspiTable* table = node ? atspi_accessible_get_table_iface(node.get()) : nullptr;
  if (table == nullptr) {
    std::printf("-\n");
    return 0;
  }
  const gint rows = atspi_table_get_n_rows(table, nullptr);
  const gint columns = atspi_table_get_n_columns(table, nullptr);
  if (rows <= 0) std::printf("none\n");
  for (gint row = 0; row < rows; ++row) {
    std::string line;
    for (gint column = 0; column < columns; ++column) {
      Accessible cell(atspi_table_get_accessible_at(table, row, column, nullptr));
      if (column > 0) line += '\t';
      line += cell ? CellText(cell.get()) : "-";
    }
    std::printf("%s\n", line.c_str());
  }
  g_object_unref(table);
  return 0;
}

// Drives the pointer through AT-SPI's synthesized mouse: each step is a
// screen point "x,y" to move to, or an event at the last point ("b1p"
// press, "b1r" release, "b1c" click, "b1d" double click), with a pause
// after each; "C+" and "C-" press and let go of Control. Prints "done".
int Mouse(int count, char** steps) {
  glong x = 0;
  glong y = 0;
  for (int i = 0; i < count; ++i) {
    const std::string step = steps[i];
    const std::size_t comma = step.find(',');
    if (step == "C+" || step == "C-" || step == "S+" || step == "S-") {
      atspi_generate_keyboard_event(step[0] == 'C' ? GDK_CONTROL_MASK : GDK_SHIFT_MASK, nullptr,
                                    step[1] == '+' ? ATSPI_KEY_LOCKMODIFIERS : ATSPI_KEY_UNLOCKMODIFIERS, nullptr);
    } else if (comma != std::string::npos) {
      x = std::atol(step.substr(0, comma).c_str());
      y = std::atol(step.substr(comma + 1).c_str());
      atspi_generate_mouse_event(x, y, "abs", nullptr);
    } else {
      atspi_generate_mouse_event(x, y, step.c_str(), nullptr);
    }
    g_usleep(60 * 1000);
  }
  std::printf("done\n");
  return 0;
}

}  // namespace

int PrintTextBox(const char* pid, const char* accessibleId);
int PrintActive(const char* pid, const char* title);
int PrintFrame(const char* pid, const char* title);

// "extents <pid> [<title>] <id>": where process pid's node with the
// accessible id (within the window titled <title>) lies on the screen and
// whether it shows and is active: "x,y wxh showing|hidden active|inactive",
// or "-".
int PrintExtents(const char* pid, const char* title, const char* accessibleId) {
  AtspiDriver driver;
  Accessible root = title != nullptr
                        ? WindowTitled(driver, pid, title)
                        : driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible node = root ? driver.find(root.get(), accessibleId, std::nullopt, std::chrono::seconds(2)) : nullptr;
  AtspiComponent* component = node ? atspi_accessible_get_component_iface(node.get()) : nullptr;
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box == nullptr) {
    std::printf("-\n");
  } else {
    std::printf("%d,%d %dx%d %s %s\n", box->x, box->y, box->width, box->height,
                AtspiDriver::hasState(node.get(), ATSPI_STATE_SHOWING) ? "showing" : "hidden",
                AtspiDriver::hasState(node.get(), ATSPI_STATE_ACTIVE) ? "active" : "inactive");
  }
  g_free(box);
  if (component != nullptr) g_object_unref(component);
  return 0;
}

// The page shown in process pid's window with the accessible id (its
// document node); null when none shows there.
Accessible PageOf(AtspiDriver& driver, const char* pid, const char* windowId) {
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible window = app ? driver.find(app.get(), windowId, std::nullopt, std::chrono::seconds(2)) : nullptr;
  return window ? AtspiDriver::findRole(window.get(), ATSPI_ROLE_DOCUMENT_WEB) : nullptr;
}

// "page-text <pid> <window id>": the text of the page the window shows, its
// blocks one a line, or "-".
int PrintPageText(const char* pid, const char* windowId) {
  AtspiDriver driver;
  Accessible page = PageOf(driver, pid, windowId);
  std::printf("%s\n", page ? AtspiDriver::pageText(page.get()).c_str() : "-");
  return 0;
}

// Where the node lies on the screen ("x,y wxh"), or "-".
void PrintScreenBox(const Accessible& node) {
  AtspiComponent* component = node ? atspi_accessible_get_component_iface(node.get()) : nullptr;
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box == nullptr) {
    std::printf("-\n");
  } else {
    std::printf("%d,%d %dx%d\n", box->x, box->y, box->width, box->height);
  }
  g_free(box);
  if (component != nullptr) g_object_unref(component);
}

// "page-box <pid> <window id>": where the first block of the window's page
// lies on the screen ("x,y wxh"), or "-".
int PrintPageBox(const char* pid, const char* windowId) {
  AtspiDriver driver;
  Accessible page = PageOf(driver, pid, windowId);
  PrintScreenBox(page ? Accessible(atspi_accessible_get_child_at_index(page.get(), 0, nullptr)) : nullptr);
  return 0;
}

// "page-image <pid> <window id>": where the first picture of the window's
// page lies on the screen and its name ("x,y wxh name"), or "-".
int PrintPageImage(const char* pid, const char* windowId) {
  AtspiDriver driver;
  Accessible page = PageOf(driver, pid, windowId);
  Accessible image = page ? AtspiDriver::findRole(page.get(), ATSPI_ROLE_IMAGE) : nullptr;
  AtspiComponent* component = image ? atspi_accessible_get_component_iface(image.get()) : nullptr;
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box == nullptr) {
    std::printf("-\n");
  } else {
    gchar* name = atspi_accessible_get_name(image.get(), nullptr);
    std::printf("%d,%d %dx%d %s\n", box->x, box->y, box->width, box->height, name != nullptr ? name : "");
    g_free(name);
  }
  g_free(box);
  if (component != nullptr) g_object_unref(component);
  return 0;
}

// "page-link <pid> <window id>": where the first link of the window's page
// lies on the screen ("x,y wxh"), or "-".
int PrintPageLink(const char* pid, const char* windowId) {
  AtspiDriver driver;
  Accessible page = PageOf(driver, pid, windowId);
  PrintScreenBox(page ? AtspiDriver::findRole(page.get(), ATSPI_ROLE_LINK) : nullptr);
  return 0;
}

// "click-link <pid> <window id>": runs the action of the first link of the
// window's page (else clicks its middle); prints "done" or "-".
int ClickPageLink(const char* pid, const char* windowId) {
  AtspiDriver driver;
  Accessible page = PageOf(driver, pid, windowId);
  Accessible link = page ? AtspiDriver::findRole(page.get(), ATSPI_ROLE_LINK) : nullptr;
  if (!link) {
    std::printf("-\n");
    return 0;
  }
  if (AtspiAction* actions = atspi_accessible_get_action_iface(link.get())) {
    const bool done = atspi_action_get_n_actions(actions, nullptr) > 0 && atspi_action_do_action(actions, 0, nullptr);
    g_object_unref(actions);
    if (done) {
      std::printf("done\n");
      return 0;
    }
  }
  AtspiComponent* component = atspi_accessible_get_component_iface(link.get());
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box != nullptr) atspi_generate_mouse_event(box->x + box->width / 2, box->y + box->height / 2, "b1c", nullptr);
  std::printf("%s\n", box != nullptr ? "done" : "-");
  g_free(box);
  if (component != nullptr) g_object_unref(component);
  return 0;
}

int RunHelper(int argc, char** argv) {
  const std::string mode = argv[0];
  if (mode == "application" && argc == 2) return FindApplication(argv[1]);
  if (mode == "windows" && argc == 2) return PrintShowingWindows(argv[1]);
  if (mode == "find" && argc == 3) return FindAccessible(argv[1], argv[2]);
  if (mode == "name" && argc == 3) return PrintName(argv[1], argv[2]);
  if (mode == "extents" && argc == 3) return PrintExtents(argv[1], nullptr, argv[2]);
  if (mode == "extents" && argc == 4) return PrintExtents(argv[1], argv[2], argv[3]);
  if (mode == "page-text" && argc == 3) return PrintPageText(argv[1], argv[2]);
  if (mode == "page-box" && argc == 3) return PrintPageBox(argv[1], argv[2]);
  if (mode == "page-image" && argc == 3) return PrintPageImage(argv[1], argv[2]);
  if (mode == "click-link" && argc == 3) return ClickPageLink(argv[1], argv[2]);
  if (mode == "page-link" && argc == 3) return PrintPageLink(argv[1], argv[2]);
  if (mode == "text" && argc == 4) return ReadText(argv[1], argv[2], argv[3]);
  if (mode == "walk" && argc == 3) return Walk(argv[1], argv[2]);
  if (mode == "selected" && argc == 3) return PrintSelection(argv[1], argv[2]);
  if (mode == "clipboard") return ReadClipboard(argc - 1, argv + 1);
  if (mode == "open" && argc == 2) return OpenInFirstInstance(argv[1]);
  if (mode == "hold" && argc == 5) return PressAndHold(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "state" && argc == 4) return PrintState(argv[1], argv[2], argv[3]);
  if (mode == "click" && argc == 4) return Click(argv[1], argv[2], argv[3]);
  if (mode == "click-popup" && argc == 3) return ClickPopUp(argv[1], argv[2]);
  if (mode == "enter" && argc == 5) return Enter(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "set-text" && argc == 5) return SetText(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "selected-in" && argc == 4) return PrintSelectionInWindow(argv[1], argv[2], argv[3]);
  if (mode == "cells-in" && argc == 4) return PrintCellsInWindow(argv[1], argv[2], argv[3]);
  if (mode == "text-in" && argc == 4) return PrintText(argv[1], argv[2], argv[3]);
  if (mode == "attribute-in" && argc == 5) return PrintTextAttribute(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "choose-in" && argc == 5) return ChooseRow(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "word-at" && argc == 5) return PrintWordAt(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "cell-box" && argc == 5) return PrintCellBox(argv[1], argv[2], argv[3], argv[4]);
  if (mode == "type" && argc >= 2) return TypeText(argc - 1, argv + 1);
  if (mode == "keys" && argc >= 5) return PressKeys(argv[1], argv[2], argv[3], argc - 4, argv + 4);
  if (mode == "focused" && argc == 4) return PrintFocused(argv[1], argv[2], argv[3]);
  if (mode == "value-in" && argc == 4) return PrintValue(argv[1], argv[2], argv[3]);
  if (mode == "mouse" && argc >= 2) return Mouse(argc - 1, argv + 1);
  if (mode == "checked" && argc == 4) return PrintChecked(argv[1], argv[2], argv[3]);
  if (mode == "text-box" && argc == 3) return PrintTextBox(argv[1], argv[2]);
  if (mode == "active" && argc == 3) return PrintActive(argv[1], argv[2]);
  if (mode == "frame" && argc == 3) return PrintFrame(argv[1], argv[2]);
  return 2;
}

std::filesystem::path Artifacts() {
  const char* folder = g_getenv("VESTAMAR_GUI_ARTIFACTS");
  std::filesystem::path path = folder != nullptr ? std::filesystem::path(folder)
                                                 : std::filesystem::temp_directory_path() / "vestamar-gui-artifacts";
  std::filesystem::create_directories(path);
  return path;
}

GtkWidget* FindById(GtkWidget* widget, const char* id) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* name = accessible != nullptr ? atk_object_get_accessible_id(accessible) : nullptr;
  if (name != nullptr && std::string(name) == id) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* at = children; at != nullptr && found == nullptr; at = at->next)
    found = FindById(GTK_WIDGET(at->data), id);
  g_list_free(children);
  return found;
}

void SaveWindow(GtkWidget* widget, const std::filesystem::path& path) {
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  if (window == nullptr) return;
  if (GdkPixbuf* shot =
          gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window))) {
    gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
}

bool RunHelperProcess(const std::vector<std::string>& arguments, std::string& output) {
  std::vector<char*> argv;
  std::string helper = VESTAMAR_GUI_HELPER;
  argv.push_back(helper.data());
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  GPid pid;
  gint out = -1;
  GError* error = nullptr;
  // With descriptors left open GLib starts the helper by posix_spawn, not
  // fork: a fork copies this sanitized process's page tables and makes its
  // next writes fault, a cost paid at every question. Ours are close-on-exec.
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN),
                                nullptr, nullptr, &pid, nullptr, &out, nullptr, &error)) {
    g_clear_error(&error);
    return false;
  }
  struct Waiting {
    std::string& output;
    bool exited = false;
    bool closed = false;
    bool late = false;
    gint status = 0;
  } waiting{output};
  g_child_watch_add(
      pid,
      [](GPid child, gint status, gpointer data) {
        auto* w = static_cast<Waiting*>(data);
        w->status = status;
        w->exited = true;
        g_spawn_close_pid(child);
      },
      &waiting);
  const guint reader = g_unix_fd_add(
      out, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](gint fd, GIOCondition, gpointer data) -> gboolean {
        auto* w = static_cast<Waiting*>(data);
        char buffer[4096];
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read > 0) {
          w->output.append(buffer, static_cast<size_t>(read));
          return G_SOURCE_CONTINUE;
        }
        if (read < 0 && errno == EINTR) return G_SOURCE_CONTINUE;
        w->closed = true;
        return G_SOURCE_REMOVE;
      },
      &waiting);
  const guint timer = g_timeout_add_seconds(
      20,
      [](gpointer data) -> gboolean {
        static_cast<Waiting*>(data)->late = true;
        return G_SOURCE_REMOVE;
      },
      &waiting);
  // The helper talks to us (clipboard owner, primary instance, the widgets it
  // asks about): the loop serves it while we sleep until it answers or ends.
  while (!(waiting.exited && waiting.closed) && !waiting.late) g_main_context_iteration(nullptr, TRUE);
  if (!waiting.late) g_source_remove(timer);
  if (!waiting.exited) {
    // Hung: killed, and reaped before `waiting` goes out of scope.
    kill(pid, SIGKILL);
    while (!waiting.exited) g_main_context_iteration(nullptr, TRUE);
  }
  if (!waiting.closed) g_source_remove(reader);
  close(out);
  return !waiting.late && g_spawn_check_wait_status(waiting.status, nullptr);
}

}  // namespace vestamar::gui

namespace vestamar::gui {

std::string AskHelper(const std::vector<std::string>& request) {
  std::string output;
  if (!RunHelperProcess(request, output)) return "<helper failed>";
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

}  // namespace vestamar::gui

namespace vestamar::gui {

// "text-box <pid> <accessible id>": where the node lies in its window and
// its text's font, as "x,y wxh size weight" ("-" when there is no such node).
int PrintTextBox(const char* pid, const char* accessibleId) {
  AtspiDriver driver;
  Accessible app = driver.waitForApplication(static_cast<pid_t>(std::atoi(pid)), std::chrono::seconds(10));
  Accessible node = app ? driver.find(app.get(), accessibleId, std::nullopt, std::chrono::seconds(10)) : nullptr;
  AtspiComponent* component = node ? atspi_accessible_get_component_iface(node.get()) : nullptr;
  AtspiText* text = node ? atspi_accessible_get_text_iface(node.get()) : nullptr;
  if (component == nullptr || text == nullptr) {
    std::printf("-\n");
  } else {
    AtspiRect* box = atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr);
    GHashTable* attributes = atspi_text_get_default_attributes(text, nullptr);
    auto attribute = [&](const char* name) {
      const auto* value =
          attributes != nullptr ? static_cast<const char*>(g_hash_table_lookup(attributes, name)) : nullptr;
      return std::string(value != nullptr ? value : "?");
    };
    std::printf("%d,%d %dx%d %s %s\n", box != nullptr ? box->x : -1, box != nullptr ? box->y : -1,
                box != nullptr ? box->width : -1, box != nullptr ? box->height : -1, attribute("size").c_str(),
                attribute("weight").c_str());
    g_free(box);
    if (attributes != nullptr) g_hash_table_unref(attributes);
  }
  if (component != nullptr) g_object_unref(component);
  if (text != nullptr) g_object_unref(text);
  return 0;
}

// "active <pid> <title>": "active" or "inactive" for the top-level window
// titled <title> ("-" when there is none).
int PrintActive(const char* pid, const char* title) {
  AtspiDriver driver;
  Accessible window = WindowTitled(driver, pid, title);
  std::printf("%s\n", !window ? "-" : AtspiDriver::hasState(window.get(), ATSPI_STATE_ACTIVE) ? "active" : "inactive");
  return 0;
}

// "frame <pid> <title>": where the top-level window titled <title> lies on
// the screen, "x,y wxh" ("-" when none shows: a hidden window may share the title).
int PrintFrame(const char* pid, const char* title) {
  AtspiDriver driver;
  Accessible window = WindowTitled(driver, pid, title, true);
  AtspiComponent* component = window ? atspi_accessible_get_component_iface(window.get()) : nullptr;
  AtspiRect* box =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  if (box == nullptr) {
    std::printf("-\n");
  } else {
    std::printf("%d,%d %dx%d\n", box->x, box->y, box->width, box->height);
  }
  g_free(box);
  if (component != nullptr) g_object_unref(component);
  return 0;
}

void CatchUpUserTime() {
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_POPUP);
  // The server's time comes back as a property change on the probe.
  gtk_widget_add_events(probe, GDK_PROPERTY_CHANGE_MASK);
  gtk_widget_realize(probe);
  GdkWindow* window = gtk_widget_get_window(probe);
  gdk_x11_window_set_user_time(window, gdk_x11_get_server_time(window));
  gtk_widget_destroy(probe);
}

std::vector<pid_t> WebProcessesOf(pid_t ancestor) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    if (command.rfind("WebKitWebProces", 0) != 0) continue;
    for (pid_t pid = std::stoi(name); pid > 1;) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      const std::size_t close = line.rfind(')');
      char state = 0;
      pid_t parent = 0;
      if (close == std::string::npos || std::sscanf(line.c_str() + close + 2, "%c %d", &state, &parent) != 2) break;
      if (parent == ancestor) {
        found.push_back(std::stoi(name));
        break;
      }
      pid = parent;
    }
  }
  return found;
}

}  // namespace vestamar::gui
