// Where new windows go. With automatic arrangement (the user default
// "AutomaticallyArrangeWindows") a window's type picks a part of the work
// area; without it windows cascade from its top-left corner. Frames are in
// bottom-left screen coordinates.
#pragma once

#include "platform/view/geometry.h"

namespace shell {

// The part of `available` for a window type:
//   1, 2 left half; 3 bottom half; 4 top-right quarter; 5 bottom-right
//   quarter; 6 right half; any other type the whole area (and `known` false).
platform::ViewRect FrameForWindowType(const platform::ViewRect& available, int windowType, bool* known = nullptr);

// Half the area's width, from the cascade point (the window's top-left
// corner) down to the bottom of the area.
platform::ViewRect CascadeFrame(const platform::ViewRect& available, const platform::ViewPoint& cascadePoint);
// The cascade point of the window after: 20 points right and 20 lower.
platform::ViewPoint NextCascadePoint(const platform::ViewPoint& cascadePoint);

// A frame mapped from the prior work area onto the current one, scaled in
// each dimension by the ratio of the areas' sizes.
platform::ViewRect ScaledFrame(const platform::ViewRect& frame, const platform::ViewRect& prior,
                               const platform::ViewRect& current);

}  // namespace shell
