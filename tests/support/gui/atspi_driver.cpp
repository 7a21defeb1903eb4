/*
 * Finds and drives the controls of another process through libatspi. waitForApplication and find
 * poll the accessibility tree until a node shows up or the time runs out; the static methods then
 * read the node they are given or act on it. Found nodes are handed out as owning pointers, each
 * with a reference of its own. libatspi counts text in characters and std::string in bytes, which
 * matters wherever the two meet.
 */
#include "support/gui/atspi_driver.h"

#include <thread>
#include <vector>

namespace vestamar::gui {
namespace {

// Copies a string that the caller owns and frees it. Null becomes an empty string, so callers need
// not check for a failed call.
std::string Take(gchar* text) {
  std::string value = text != nullptr ? text : "";
  g_free(text);
  return value;
}

// Depth first, a node before its children. The depth limit bounds the recursion, and a null child
// is turned away here, so the loop below passes children on unchecked.
Accessible Search(AtspiAccessible* node, const std::string& id, std::optional<AtspiRole> role, int depth) {
  if (node == nullptr || depth > 64) return nullptr;
  // "#name" asks for a page's element of that id, which the web view gives
  // as the node's "id" attribute rather than its accessible id.
  std::string nodeId;
  if (id.starts_with('#')) {
    if (GHashTable* attributes = atspi_accessible_get_attributes(node, nullptr)) {
      const auto* element = static_cast<const char*>(g_hash_table_lookup(attributes, "id"));
      if (element != nullptr) nodeId = std::string("#") + element;
      g_hash_table_unref(attributes);
    }
  } else {
    nodeId = Take(atspi_accessible_get_accessible_id(node, nullptr));
  }
  // The role is asked for only once the id matches, which spares the query on the other nodes.
  if (nodeId == id && (!role || atspi_accessible_get_role(node, nullptr) == *role)) {
    // The caller's pointer drops its own reference to the node later, so the result needs one
    // more.
    return Accessible(static_cast<AtspiAccessible*>(g_object_ref(node)));
  }
  const gint count = atspi_accessible_get_child_count(node, nullptr);
  for (gint i = 0; i < count; ++i) {
    Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
    if (Accessible found = Search(child.get(), id, role, depth + 1)) return found;
  }
  return nullptr;
}

// libatspi has the bus send it every application's change signals, for a
// cache it reads only under its own main loop, which a driver never runs.
// While a driver waits on a call to an application that is still starting,
// those signals pile up in its connection, and libdbus looks through the pile
// for every reply it awaits: a single query came to take seconds of CPU, and
// the bus spent as much sending them. Without the rules none are sent.
constexpr const char* kCacheSignalRules[] = {
    "type='signal',interface='org.a11y.atspi.Cache',member='AddAccessible'",
    "type='signal',interface='org.a11y.atspi.Cache',member='RemoveAccessible'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='ChildrenChanged'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='PropertyChange'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged'",
};

}  // namespace

AtspiDriver::AtspiDriver() {
  atspi_init();
  // This has to follow atspi_init, which sets up the connection and its rules. With a null error
  // argument dbus sends each removal without waiting for a reply.
  if (DBusConnection* bus = atspi_get_a11y_bus()) {
    for (const char* rule : kCacheSignalRules) dbus_bus_remove_match(bus, rule, nullptr);
  }
}

Accessible AtspiDriver::waitForApplication(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The loop tests the time at its end, so even a timeout of 0 gets one look. The desktop's
  // children are listed anew each round, as the application may register at any moment.
  do {
    Accessible desktop(atspi_get_desktop(0));
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
      Accessible app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
      if (app && static_cast<pid_t>(atspi_accessible_get_process_id(app.get(), nullptr)) == pid) return app;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return nullptr;
}

Accessible AtspiDriver::find(AtspiAccessible* root, const std::string& accessibleId, std::optional<AtspiRole> role,
                             std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    // Each round searches again from the root, because the tree may have changed. A search under
    // way is not cut short, so the call can outlast its timeout.
    if (Accessible found = Search(root, accessibleId, role, 0)) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return nullptr;
}

std::string AtspiDriver::roleName(AtspiAccessible* node) { return Take(atspi_accessible_get_role_name(node, nullptr)); }

std::string AtspiDriver::text(AtspiAccessible* node) {
  if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
    const gint length = atspi_text_get_character_count(text, nullptr);
    // The end offset is the character count, not a byte length; the text may be longer in bytes.
    std::string value = Take(atspi_text_get_text(text, 0, length, nullptr));
    g_object_unref(text);
    return value;
  }
  return Take(atspi_accessible_get_name(node, nullptr));
}

bool AtspiDriver::hasState(AtspiAccessible* node, AtspiStateType state) {
  AtspiStateSet* states = atspi_accessible_get_state_set(node);
  const bool has = states != nullptr && atspi_state_set_contains(states, state);
  if (states != nullptr) g_object_unref(states);
  return has;
}

bool AtspiDriver::act(AtspiAccessible* node, const std::string& action) {
  AtspiAction* actions = atspi_accessible_get_action_iface(node);
  if (actions == nullptr) return false;
  bool done = false;
  const gint count = atspi_action_get_n_actions(actions, nullptr);
  // Stops at the first action of that name that succeeds; a refused one leaves done false and the
  // loop goes on.
  for (gint i = 0; i < count && !done; ++i) {
    if (Take(atspi_action_get_action_name(actions, i, nullptr)) == action) {
      done = atspi_action_do_action(actions, i, nullptr) != FALSE;
    }
  }
  g_object_unref(actions);
  return done;
}

std::optional<std::pair<int, int>> AtspiDriver::wordPoint(AtspiAccessible* node, const std::string& word) {
  AtspiText* text = atspi_accessible_get_text_iface(node);
  if (text == nullptr) return std::nullopt;
  AtspiComponent* component = atspi_accessible_get_component_iface(node);
  AtspiRect* shown =
      component != nullptr ? atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
  const std::string all = AtspiDriver::text(node);
  std::optional<std::pair<int, int>> point;
  // Tries one occurrence after another until one lies within the node's rectangle on screen.
  // Without a rectangle nothing can be judged, and the result stays empty.
  for (std::size_t at = all.find(word); !point && at != std::string::npos && shown != nullptr;
       at = all.find(word, at + 1)) {
    // Character offsets, not bytes.
    const glong start = g_utf8_strlen(all.c_str(), static_cast<gssize>(at));
    // The end is exclusive, hence end - 1 for the last character. In "né wo" the word "wo" is at
    // byte 4 but starts at character 3 and ends at 5, so characters 3 and 4 are measured.
    const glong end = start + g_utf8_strlen(word.c_str(), -1);
    AtspiRect* first =
        atspi_text_get_character_extents(text, static_cast<gint>(start), ATSPI_COORD_TYPE_SCREEN, nullptr);
    AtspiRect* last =
        atspi_text_get_character_extents(text, static_cast<gint>(end - 1), ATSPI_COORD_TYPE_SCREEN, nullptr);
    // The first character must have a width and fit between top and bottom; the left edge is
    // judged by the first character and the right edge by the last.
    if (first != nullptr && last != nullptr && first->width > 0 && first->y >= shown->y &&
        first->y + first->height <= shown->y + shown->height && first->x >= shown->x &&
        last->x + last->width <= shown->x + shown->width) {
      // Halfway between the first character's left edge and the last one's right edge: with x 100
      // for the first and x 130, width 10 for the last, (100 + 130 + 10) / 2 = 120.
      point = std::pair((first->x + last->x + last->width) / 2, first->y + first->height / 2);
    }
    g_free(first);
    g_free(last);
  }
  g_free(shown);
  if (component != nullptr) g_object_unref(component);
  g_object_unref(text);
  return point;
}

bool AtspiDriver::setText(AtspiAccessible* node, const std::string& text) {
  AtspiComponent* component = atspi_accessible_get_component_iface(node);
  AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(node);
  // The && chain keeps the order: focus is taken first, and the text is set only if that worked.
  // It replaces the field's whole contents.
  const bool ready = component != nullptr && editable != nullptr && atspi_component_grab_focus(component, nullptr) &&
                     atspi_editable_text_set_text_contents(editable, text.c_str(), nullptr);
  if (component != nullptr) g_object_unref(component);
  if (editable != nullptr) g_object_unref(editable);
  return ready;
}

Accessible AtspiDriver::findRole(AtspiAccessible* node, AtspiRole role, int depth) {
  // The node is asked before its depth is looked at, so one at depth 21 can still match, but its
  // children are not visited. The node must not be null.
  if (atspi_accessible_get_role(node, nullptr) == role)
    return Accessible(static_cast<AtspiAccessible*>(g_object_ref(node)));
  if (depth > 20) return nullptr;
  const gint count = atspi_accessible_get_child_count(node, nullptr);
  for (gint i = 0; i < count; ++i) {
    Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
    if (!child) continue;
    if (Accessible found = findRole(child.get(), role, depth + 1)) return found;
  }
  return nullptr;
}

std::string AtspiDriver::pageText(AtspiAccessible* node, int depth) {
  // Only tells whether the node has a text interface, which decides between joining the children
  // and filling in the node's own text.
  AtspiText* probe = atspi_accessible_get_text_iface(node);
  if (probe == nullptr) {
    // A node without text of its own (the document): its blocks one a line.
    std::string joined;
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < count && depth < 20; ++i) {
      Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
      const std::string part = child ? pageText(child.get(), depth + 1) : std::string();
      // A block without text adds no line, so the result has no blank lines from empty children.
      if (part.empty()) continue;
      if (!joined.empty()) joined += '\n';
      joined += part;
    }
    return joined;
  }
  g_object_unref(probe);
  std::string own;
  if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
    const gint length = atspi_text_get_character_count(text, nullptr);
    gchar* value = atspi_text_get_text(text, 0, length, nullptr);
    own = value != nullptr ? value : "";
    g_free(value);
    g_object_unref(text);
  }
  const std::string object = "\xEF\xBF\xBC";
  std::string out;
  gint child = 0;
  std::size_t at = 0;
  for (std::size_t found = own.find(object); found != std::string::npos; found = own.find(object, at)) {
    out += own.substr(at, found - at);
    // The first placeholder stands for child 0, the next for child 1. The index moves on even when
    // a child is null or too deep, so later placeholders keep their own child.
    Accessible embedded(atspi_accessible_get_child_at_index(node, child++, nullptr));
    if (embedded && depth < 20) out += pageText(embedded.get(), depth + 1);
    // Skips all three bytes of the placeholder. With child text "x", an "a", a placeholder and a
    // "b" read as "axb".
    at = found + object.size();
  }
  // The rest after the last placeholder, or the whole text when there was none.
  return out + own.substr(at);
}

}  // namespace vestamar::gui
