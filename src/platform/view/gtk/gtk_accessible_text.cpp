/*
 * Gives a GTK drawing area an accessible that answers ATK's text calls from a HostView's
 * AccessibleText. newAccessibleTextArea hangs the view on the widget; ATK calls go from the
 * accessible to its widget, to the view, to the text, through sourceOf, which also records that
 * somebody is reading and how long the text was. The announce functions use that record: they stay
 * silent until a first read, then report a change as the told length going and the new length
 * coming. Offsets are in characters but the text is UTF-8 bytes, so Characters maps one to the
 * other.
 */
#include "platform/view/gtk/gtk_accessible_text.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/view/host_view.h"

namespace platform {
namespace {

// The name the view is stored under on the widget; newAccessibleTextArea writes it, sourceOf and
// announceAccessibleTextChanged look it up.
constexpr const char* kViewKey = "vestamar-host-view";

}  // namespace
}  // namespace platform

// The GObject types: the drawing area, whose accessible is a text.
extern "C" {

struct VestamarTextAccessible {
  // Must stay the first member: GObject casts between a type and its parent by the address alone.
  GtkWidgetAccessible parent;
  // The length last told to assistive technologies, and whether one has
  // asked for the text at all.
  gint toldLength;
  // Set by sourceOf and not cleared again; until then the announce functions emit nothing.
  gboolean read;
};
struct VestamarTextAccessibleClass {
  GtkWidgetAccessibleClass parentClass;
};

struct VestamarTextArea {
  GtkDrawingArea parent;
};
struct VestamarTextAreaClass {
  GtkDrawingAreaClass parentClass;
};

// Declared ahead because the type macro below names it before its definition.
static void vestamar_text_accessible_text_init(AtkTextIface* iface);

// The macro writes vestamar_text_accessible_get_type() and the parent class pointer used for
// chaining up, and expects the class_init and init functions defined further down.
G_DEFINE_TYPE_WITH_CODE(VestamarTextAccessible, vestamar_text_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vestamar_text_accessible_text_init))

G_DEFINE_TYPE(VestamarTextArea, vestamar_text_area, GTK_TYPE_DRAWING_AREA)

}  // extern "C"

namespace platform {
namespace {

VestamarTextAccessible* textAccessible(AtkText* text) {
  // Checked at run time, so an AtkText of another type, or null, gives null instead of a wrong
  // cast.
  return G_TYPE_CHECK_INSTANCE_TYPE(text, vestamar_text_accessible_get_type())
             ? reinterpret_cast<VestamarTextAccessible*>(text)
             : nullptr;
}

// The view's accessible text behind the accessible; null once the widget
// or the view has gone, or when the view offers none. Asking marks the text
// as read.
AccessibleText* sourceOf(AtkText* text) {
  VestamarTextAccessible* accessible = textAccessible(text);
  if (accessible == nullptr) return nullptr;
  // Set before the checks that follow, so asking counts even while there is no widget, view or
  // text to answer from.
  accessible->read = TRUE;
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(text));
  if (widget == nullptr) return nullptr;
  auto* view = static_cast<HostView*>(g_object_get_data(G_OBJECT(widget), kViewKey));
  AccessibleText* source = view != nullptr ? view->accessibleText() : nullptr;
  // What the reader now knows, for the next change's "text-changed::delete".
  if (source != nullptr) accessible->toldLength = static_cast<gint>(g_utf8_strlen(source->text().c_str(), -1));
  return source;
}

// The text as characters: UTF-8 with the byte offset of each character (and
// one past the last).
struct Characters {
  // Points at the caller's string and does not copy it: the string must outlive this object and
  // stay unchanged.
  const std::string* text = nullptr;
  std::vector<std::size_t> starts;

  explicit Characters(const std::string& source) : text(&source) {
    // A byte of the form 10xxxxxx continues a character; any other byte starts one. "aé" is the
    // bytes 61 C3 A9, which gives starts 0, 1 and, with the end added, 3.
    for (std::size_t i = 0; i < source.size(); ++i)
      if ((static_cast<unsigned char>(source[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(source.size());
  }
  // One less than the entries because of the end entry; an empty text has starts {0} and so count
  // 0.
  int count() const { return static_cast<int>(starts.size()) - 1; }
  // The characters [start, end) as a new string; end -1 runs to the end.
  gchar* copy(int start, int end) const {
    // The start is clamped first, because the end is then held at or above it: with 5 characters,
    // (7, 3) becomes (5, 5) and gives an empty string, not a negative length. The caller frees the
    // result with g_free.
    start = std::clamp(start, 0, count());
    end = end < 0 ? count() : std::clamp(end, start, count());
    return g_strndup(text->data() + starts[start], starts[end] - starts[start]);
  }
};

std::vector<PangoLogAttr> logAttributes(const std::string& text, int count) {
  // Pango describes the positions between characters, including the one before the first and the
  // one after the last, hence one entry more than there are characters.
  std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(count) + 1);
  // The length is given in bytes but the attributes are indexed by character, which lets unitAt
  // use character offsets on them directly. Level -1 tells Pango that the embedding level is not
  // known.
  pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                      attributes.data(), count + 1);
  return attributes;
}

// The common form of ATK's two ways of naming a unit, granularities and boundaries, so that both
// calls share unitAt.
enum class Unit { kCharacter, kWord, kSentence, kLine, kParagraph };

// The unit around the offset, [start, end).
std::pair<int, int> unitAt(AccessibleText& source, const Characters& characters, int offset, Unit unit) {
  const int count = characters.count();
  // Returned early so that the cases below can count on at least one character.
  if (count == 0) return {0, 0};
  // The count itself is allowed: it is the place of a caret after the last character.
  offset = std::clamp(offset, 0, count);
  switch (unit) {
    case Unit::kCharacter:
      // After the last character there is nothing to take, so the range is empty there.
      return offset >= count ? std::pair{count, count} : std::pair{offset, offset + 1};
    case Unit::kLine:
      // Where lines break depends on the layout, which the characters do not show, so the source
      // answers.
      return source.lineAt(offset);
    case Unit::kParagraph: {
      const std::string& text = *characters.text;
      // Going back stops just after the previous newline. A newline is a single byte in UTF-8, so
      // comparing the first byte of a character is enough.
      int start = offset;
      while (start > 0 && text[characters.starts[start - 1]] != '\n') --start;
      int end = offset;
      while (end < count && text[characters.starts[end]] != '\n') ++end;
      // The newline belongs to the paragraph it ends. In "ab\ncd", offset 1 gives {0, 3}; offset 4
      // gives {3, 5}, where min stops the range from passing the end of a text without a last
      // newline.
      return {start, std::min(end + 1, count)};
    }
    case Unit::kWord:
    case Unit::kSentence: {
      // The attributes are worked out for the whole text on every call, so the cost grows with the
      // length of the text and not with that of the unit.
      const std::vector<PangoLogAttr> attributes = logAttributes(*characters.text, count);
      const bool words = unit == Unit::kWord;
      auto isStart = [&](int i) { return words ? attributes[i].is_word_start : attributes[i].is_sentence_start; };
      auto isEnd = [&](int i) { return words ? attributes[i].is_word_end : attributes[i].is_sentence_end; };
      // Goes back to the nearest start at or before the offset, or to 0. In "one two", offset 5
      // leads to start 4.
      int start = offset;
      while (start > 0 && !isStart(start)) --start;
      // The search begins at least one past the start, since one unit can end where the next
      // begins and would otherwise give an empty range. In "one two", offset 5 gives {4, 7};
      // offset 3, the space, gives {0, 3}, the word just before it.
      int end = std::max(start + 1, offset);
      while (end < count && !isEnd(end)) ++end;
      return {start, std::min(end, count)};
    }
  }
  return {offset, offset};
}

gchar* textAt(AtkText* text, int offset, Unit unit, gint* startOffset, gint* endOffset) {
  *startOffset = *endOffset = 0;
  // Stays null when there is no source; the return below then hands back an empty string. Either
  // way the caller gets a string of its own to free, with offsets that were set to 0 at the start.
  gchar* answer = nullptr;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    if (source == nullptr) return;
    const Characters characters(source->text());
    // The characters clamp the offset, so one outside the text gives the unit at the nearer end.
    const auto [start, end] = unitAt(*source, characters, offset, unit);
    *startOffset = start;
    *endOffset = end;
    answer = characters.copy(start, end);
  });
  return answer != nullptr ? answer : g_strdup("");
}

// An end of -1 means the rest of the text; Characters::copy handles that and clamps offsets out of
// range.
gchar* getText(AtkText* text, gint start, gint end) {
  gchar* answer = nullptr;
  ui::CallbackGuard::invoke([&] {
    if (AccessibleText* source = sourceOf(text)) answer = Characters(source->text()).copy(start, end);
  });
  return answer != nullptr ? answer : g_strdup("");
}

gunichar getCharacterAtOffset(AtkText* text, gint offset) {
  gunichar answer = 0;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    if (source == nullptr) return;
    const Characters characters(source->text());
    // Unlike the calls that answer with strings, this one does not clamp: an offset outside the
    // text gives 0. The check also keeps the end entry of starts from being read as a character.
    if (offset < 0 || offset >= characters.count()) return;
    answer = g_utf8_get_char(source->text().c_str() + characters.starts[offset]);
  });
  return answer;
}

// Counts characters, not bytes. Going through sourceOf, it also marks the text as read and renews
// the told length.
gint getCharacterCount(AtkText* text) {
  gint answer = 0;
  ui::CallbackGuard::invoke([&] {
    if (AccessibleText* source = sourceOf(text)) answer = Characters(source->text()).count();
  });
  return answer;
}

gchar* getStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  // The starting value also serves a granularity outside the listed ones.
  Unit unit = Unit::kCharacter;
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: unit = Unit::kCharacter; break;
    case ATK_TEXT_GRANULARITY_WORD: unit = Unit::kWord; break;
    case ATK_TEXT_GRANULARITY_SENTENCE: unit = Unit::kSentence; break;
    case ATK_TEXT_GRANULARITY_LINE: unit = Unit::kLine; break;
    case ATK_TEXT_GRANULARITY_PARAGRAPH: unit = Unit::kParagraph; break;
  }
  return textAt(text, offset, unit, start, end);
}

// The boundary form of getStringAtOffset: it has no paragraph kind, and otherwise takes the same
// way through textAt.
gchar* getTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  Unit unit = Unit::kCharacter;
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: unit = Unit::kCharacter; break;
    case ATK_TEXT_BOUNDARY_WORD_START: case ATK_TEXT_BOUNDARY_WORD_END: unit = Unit::kWord; break;
    case ATK_TEXT_BOUNDARY_SENTENCE_START: case ATK_TEXT_BOUNDARY_SENTENCE_END: unit = Unit::kSentence; break;
    case ATK_TEXT_BOUNDARY_LINE_START: case ATK_TEXT_BOUNDARY_LINE_END: unit = Unit::kLine; break;
  }
  return textAt(text, offset, unit, start, end);
}

// Answers 0 when there is no source, the same as a caret at the start.
gint getCaretOffset(AtkText* text) {
  gint answer = 0;
  ui::CallbackGuard::invoke([&] {
    if (AccessibleText* source = sourceOf(text)) answer = source->caretOffset();
  });
  return answer;
}

gboolean setCaretOffset(AtkText* text, gint offset) {
  gboolean answer = FALSE;
  ui::CallbackGuard::invoke([&] {
    if (AccessibleText* source = sourceOf(text)) answer = source->setCaretOffset(offset);
  });
  return answer;
}

gint getNSelections(AtkText* text) {
  gint answer = 0;
  ui::CallbackGuard::invoke([&] {
    if (AccessibleText* source = sourceOf(text)) {
      const auto [start, end] = source->selection();
      // At most one selection is offered, and an empty one counts as none, so this must agree with
      // getSelection, which refuses any number but 0.
      answer = start != end ? 1 : 0;
    }
  });
  return answer;
}

gchar* getSelection(AtkText* text, gint number, gint* startOffset, gint* endOffset) {
  *startOffset = *endOffset = 0;
  // Null, not an empty string, is the answer for no selection; the offsets are then both 0.
  gchar* answer = nullptr;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    if (source == nullptr || number != 0) return;
    const auto [start, end] = source->selection();
    if (start == end) return;
    *startOffset = start;
    *endOffset = end;
    answer = Characters(source->text()).copy(start, end);
  });
  return answer;
}

gboolean setSelection(AtkText* text, gint number, gint start, gint end) {
  gboolean answer = FALSE;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    if (source != nullptr && number == 0) answer = source->setSelection(start, end);
  });
  return answer;
}

// With a single selection on offer, adding one sets selection 0.
gboolean addSelection(AtkText* text, gint start, gint end) { return setSelection(text, 0, start, end); }

gboolean removeSelection(AtkText* text, gint number) {
  gboolean answer = FALSE;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    if (source == nullptr || number != 0) return;
    // The selection is collapsed onto the caret, which leaves the caret in place; with start equal
    // to end, getNSelections then answers 0.
    const int caret = source->caretOffset();
    answer = source->setSelection(caret, caret);
  });
  return answer;
}

// The origin of the area in the coordinates asked for.
bool areaOrigin(AtkText* text, AtkCoordType coordinates, int& x, int& y) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(text));
  // An unrealized widget has no GDK window yet, so there is no place to give.
  if (widget == nullptr || !gtk_widget_get_realized(widget)) return false;
  x = y = 0;
  if (coordinates == ATK_XY_SCREEN) {
    // GDK answers with the top-left corner of the window the widget draws in; a widget without its
    // own window shares its parent's and must add its allocation.
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // A drawing area has a window of its own, at its allocation.
    if (!gtk_widget_get_has_window(widget)) {
      x += allocation.x;
      y += allocation.y;
    }
    return true;
  }
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  // Fails when the two widgets have no common ancestor or one is unrealized; the callers then
  // leave their default answers.
  return gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
}

void getCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coordinates) {
  *x = *y = *width = *height = 0;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    int originX = 0;
    int originY = 0;
    if (source == nullptr || !areaOrigin(text, coordinates, originX, originY)) return;
    const ViewRect box = source->characterExtents(offset);
    // Refused just when both sides are empty: a box with height but no width still has a place
    // worth telling. With the area at (100, 50), a box at (12.7, 3) is answered as (112, 53),
    // fractions cut off.
    if (box.width <= 0 && box.height <= 0) return;
    *x = originX + static_cast<gint>(box.x);
    *y = originY + static_cast<gint>(box.y);
    *width = static_cast<gint>(box.width);
    *height = static_cast<gint>(box.height);
  });
}

gint getOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coordinates) {
  // -1 says that no character was found, also when there is no source or the area has no place
  // yet.
  gint answer = -1;
  ui::CallbackGuard::invoke([&] {
    AccessibleText* source = sourceOf(text);
    int originX = 0;
    int originY = 0;
    if (source == nullptr || !areaOrigin(text, coordinates, originX, originY)) return;
    // The reverse of getCharacterExtents: the area's origin is taken away to reach view points, so
    // x 112 with the area at 100 becomes 12.
    answer = source->offsetAtPoint({static_cast<double>(x - originX), static_cast<double>(y - originY)});
  });
  return answer;
}

}  // namespace
}  // namespace platform

extern "C" {

// Fills ATK's table of calls; from here on ATK reaches the functions above through these pointers.
static void vestamar_text_accessible_text_init(AtkTextIface* iface) {
  using namespace platform;
  iface->get_text = getText;
  iface->get_character_at_offset = getCharacterAtOffset;
  iface->get_character_count = getCharacterCount;
  iface->get_text_at_offset = getTextAtOffset;
  iface->get_string_at_offset = getStringAtOffset;
  iface->get_caret_offset = getCaretOffset;
  iface->set_caret_offset = setCaretOffset;
  iface->get_n_selections = getNSelections;
  iface->get_selection = getSelection;
  iface->add_selection = addSelection;
  iface->remove_selection = removeSelection;
  iface->set_selection = setSelection;
  iface->get_character_extents = getCharacterExtents;
  iface->get_offset_at_point = getOffsetAtPoint;
}

static void vestamar_text_accessible_initialize(AtkObject* object, gpointer data) {
  // The parent is set up first, so the role set after it is the one that stays.
  ATK_OBJECT_CLASS(vestamar_text_accessible_parent_class)->initialize(object, data);
  atk_object_set_role(object, ATK_ROLE_TEXT);
}

static AtkStateSet* vestamar_text_accessible_ref_state_set(AtkObject* object) {
  // The parent's set comes with a reference for the caller; the states are added to that same set,
  // and the reference passes on with it.
  AtkStateSet* states = ATK_OBJECT_CLASS(vestamar_text_accessible_parent_class)->ref_state_set(object);
  // Read-only text over several lines, whose text can be selected.
  atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
  return states;
}

static void vestamar_text_accessible_class_init(VestamarTextAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->initialize = vestamar_text_accessible_initialize;
  object->ref_state_set = vestamar_text_accessible_ref_state_set;
}

static void vestamar_text_accessible_init(VestamarTextAccessible* accessible) {
  // Nothing has been told yet, so a first change has no old text to report as deleted.
  accessible->toldLength = 0;
  accessible->read = FALSE;
}

static void vestamar_text_area_class_init(VestamarTextAreaClass* klass) {
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  // GTK makes an accessible of this type for the area when one is asked for.
  gtk_widget_class_set_accessible_type(widget, vestamar_text_accessible_get_type());
  gtk_widget_class_set_accessible_role(widget, ATK_ROLE_TEXT);
}

// Required by G_DEFINE_TYPE; the area has no state of its own.
static void vestamar_text_area_init(VestamarTextArea*) {}

}  // extern "C"

namespace platform {

GtkWidget* newAccessibleTextArea(HostView& view) {
  GtkWidget* area = GTK_WIDGET(g_object_new(vestamar_text_area_get_type(), nullptr));
  // A plain pointer with no destroy function: the widget does not own the view, so the view must
  // not go before the widget is destroyed.
  g_object_set_data(G_OBJECT(area), kViewKey, &view);
  return area;
}

namespace {

// The area's accessible when GTK has made it (assistive technologies ask for
// it); null otherwise, and nothing is made here.
VestamarTextAccessible* madeAccessible(GtkWidget* area) {
  if (area == nullptr) return nullptr;
  AtkObject* accessible = gtk_widget_get_accessible(area);
  return accessible != nullptr ? textAccessible(ATK_TEXT(accessible)) : nullptr;
}

}  // namespace

bool accessibleTextRead(GtkWidget* area) {
  VestamarTextAccessible* accessible = madeAccessible(area);
  return accessible != nullptr && accessible->read;
}

void announceAccessibleTextChanged(GtkWidget* area) {
  VestamarTextAccessible* accessible = madeAccessible(area);
  if (accessible == nullptr || !accessible->read) return;
  auto* view = static_cast<HostView*>(g_object_get_data(G_OBJECT(area), kViewKey));
  AccessibleText* source = view != nullptr ? view->accessibleText() : nullptr;
  // Measured before any signal goes out, because a listener that reads the text during the delete
  // signal comes through sourceOf, which overwrites toldLength.
  const gint length = source != nullptr ? static_cast<gint>(g_utf8_strlen(source->text().c_str(), -1)) : 0;
  // The old text goes before the new one comes: from 5 characters to 8 emits delete (0, 5), then
  // insert (0, 8). An empty side is left out.
  if (accessible->toldLength > 0) g_signal_emit_by_name(accessible, "text-changed::delete", 0, accessible->toldLength);
  accessible->toldLength = length;
  if (length > 0) g_signal_emit_by_name(accessible, "text-changed::insert", 0, length);
}

void announceAccessibleCaretMoved(GtkWidget* area, int offset) {
  VestamarTextAccessible* accessible = madeAccessible(area);
  // Without a reader the move is dropped; a later reader asks getCaretOffset for the place.
  if (accessible == nullptr || !accessible->read) return;
  g_signal_emit_by_name(accessible, "text-caret-moved", offset);
}

}  // namespace platform
