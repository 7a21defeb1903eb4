// A monitor: its frame and its work area (the frame less panels and docks),
// both in bottom-left screen coordinates.
#pragma once

#include "platform/view/geometry.h"

namespace platform::ui {

struct Screen {
  ViewRect frame;
  ViewRect workArea;
  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace platform::ui
