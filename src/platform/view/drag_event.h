// The events of a mouse drag, as a window's event queue delivers them.
#pragma once

#include "platform/view/geometry.h"

namespace platform {

// Modifier flags of an event.
inline constexpr unsigned kShiftKeyMask = 0x20000;
inline constexpr unsigned kControlKeyMask = 0x40000;

struct DragEvent {
  enum class Kind { kDrag, kRelease };
  Kind kind = Kind::kRelease;
  ViewPoint locationInWindow;  // window coordinates: origin bottom left, y upwards
  unsigned modifierFlags = 0;
};

// The event queue of a window, read during a drag. A real queue waits for the
// next drag or release; sources that cannot wait answer a release.
class DragEventSource {
 public:
  virtual ~DragEventSource() = default;
  virtual DragEvent nextDragEvent() = 0;
};

}  // namespace platform
