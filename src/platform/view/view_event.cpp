/*
 * Describes a view event as one line of text: the name of its kind, the details that kind carries,
 * then the modifier flags. The recording host view logs the result, so a change of wording here
 * changes what its log holds.
 */
#include "platform/view/view_event.h"

#include <cstdio>

namespace platform {
namespace {

const char* kindName(ViewEvent::Kind kind) {
  switch (kind) {
    case ViewEvent::Kind::kMouseDown: return "mouseDown";
    case ViewEvent::Kind::kMouseUp: return "mouseUp";
    case ViewEvent::Kind::kRightMouseDown: return "rightMouseDown";
    case ViewEvent::Kind::kRightMouseUp: return "rightMouseUp";
    case ViewEvent::Kind::kMouseMoved: return "mouseMoved";
    case ViewEvent::Kind::kMouseEntered: return "mouseEntered";
    case ViewEvent::Kind::kMouseExited: return "mouseExited";
    case ViewEvent::Kind::kScrollWheel: return "scrollWheel";
    case ViewEvent::Kind::kKeyDown: return "keyDown";
    case ViewEvent::Kind::kScrollerAction: return "scrollerAction";
  }
  // Reached only by a value that matches no enumerator. As the switch has no default, a compiler
  // can warn when a new kind is left without a name.
  return "?";
}

const char* keyName(FunctionKey key) {
  switch (key) {
    case FunctionKey::kOther: return "Other";
    case FunctionKey::kSpace: return "Space";
    case FunctionKey::kUp: return "Up";
    case FunctionKey::kDown: return "Down";
    case FunctionKey::kLeft: return "Left";
    case FunctionKey::kRight: return "Right";
    case FunctionKey::kHome: return "Home";
    case FunctionKey::kEnd: return "End";
    case FunctionKey::kPageUp: return "PageUp";
    case FunctionKey::kPageDown: return "PageDown";
    case FunctionKey::kTab: return "Tab";
    case FunctionKey::kBackTab: return "BackTab";
  }
  return "?";
}

}  // namespace

std::string describeViewEvent(const ViewEvent& event) {
  std::string text = kindName(event.kind);
  // Shared by the cases below, so each piece is appended to the text before the next one
  // overwrites it.
  char buffer[96];
  switch (event.kind) {
    case ViewEvent::Kind::kKeyDown:
      // Only the key's name is written, so keys reported as kOther all read "keyDown Other".
      text.append(" ").append(keyName(event.key));
      break;
    case ViewEvent::Kind::kScrollWheel:
      std::snprintf(buffer, sizeof buffer, " %d", event.deltaY);
      text.append(buffer);
      break;
    case ViewEvent::Kind::kScrollerAction:
      std::snprintf(buffer, sizeof buffer, " part %d", static_cast<int>(event.part));
      text.append(buffer);
      break;
    // Takes the mouse kinds, and would take a new kind without a case of its own. A double click
    // at (3, 4.5) reads "mouseDown (3 4.5) clicks 2"; releases and moves carry no click count.
    default:
      std::snprintf(buffer, sizeof buffer, " (%g %g)", event.location.x, event.location.y);
      text.append(buffer);
      if (event.kind == ViewEvent::Kind::kMouseDown || event.kind == ViewEvent::Kind::kRightMouseDown) {
        std::snprintf(buffer, sizeof buffer, " clicks %d", event.clickCount);
        text.append(buffer);
      }
      break;
  }
  // Left out when no flag is set, which keeps plain events short; otherwise hex shows the single
  // bits, as in " flags 0x20000".
  if (event.modifierFlags != 0) {
    std::snprintf(buffer, sizeof buffer, " flags 0x%x", event.modifierFlags);
    text.append(buffer);
  }
  return text;
}

}  // namespace platform
