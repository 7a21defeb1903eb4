// Where new windows go. With automatic arrangement (the user default
// "AutomaticallyArrangeWindows") a window's type picks a part of the work
// area; without it windows cascade from its top-left corner. Frames are in
// bottom-left screen coordinates.
#pragma once

#include <vector>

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

// How far a window steps from one it would cover: about a title bar's
// height, so that the title of the window below stays in view.
inline constexpr double kCascadeStep = 32;

// `frame`, stepped right and down by kCascadeStep as often as a frame of
// `taken` has its top-left corner within half a step of the place, and kept
// inside `available` (its right and bottom edges pulled in). It steps only
// while at least half its width and height remain; when every such place is
// taken, the places are used again in turn.
platform::ViewRect CascadedFrame(const platform::ViewRect& frame, const std::vector<platform::ViewRect>& taken,
                                 const platform::ViewRect& available);

// `frame`'s size centred in `available`.
platform::ViewRect CentredFrame(const platform::ViewRect& frame, const platform::ViewRect& available);

// A frame mapped from the prior work area onto the current one, scaled in
// each dimension by the ratio of the areas' sizes.
platform::ViewRect ScaledFrame(const platform::ViewRect& frame, const platform::ViewRect& prior,
                               const platform::ViewRect& current);

}  // namespace shell
