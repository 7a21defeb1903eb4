// A scroller: the view behind a scroll bar. It keeps the knob's place (0 to 1)
// and size (a proportion of the track) and reports user actions to its
// target view, which turns them into the window's scroll messages.
#pragma once

#include "platform/view/view.h"

namespace platform {

// The thickness of every scroller, in points.
inline constexpr double kScrollerWidth = 16;

// Autoresizing bits.
inline constexpr unsigned kViewMinXMargin = 1;
inline constexpr unsigned kViewMaxXMargin = 4;
inline constexpr unsigned kViewHeightSizable = 16;

class Scroller : public View {
 public:
  // Where the user acted on the scroller.
  enum class Part { kNone, kDecrementPage, kKnob, kIncrementPage, kDecrementLine, kIncrementLine, kKnobSlot };

  explicit Scroller(ViewRect frame) : View(frame) {}

  void setFloatValue(double value, double knobProportion) {
    value_ = value;
    knobProportion_ = knobProportion;
  }
  double floatValue() const { return value_; }
  double knobProportion() const { return knobProportion_; }

  // Not owned.
  void setTarget(View* target) { target_ = target; }
  View* target() const { return target_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setHitPart(Part part) { hitPart_ = part; }
  Part hitPart() const { return hitPart_; }

 private:
  double value_ = 0;
  double knobProportion_ = 0;
  View* target_ = nullptr;
  bool enabled_ = false;
  unsigned autoresizingMask_ = 0;
  Part hitPart_ = Part::kNone;
};

}  // namespace platform
