// What a window's text range needs of the display it belongs to: the
// display-side resource it shows, where the display stands, and the cue it
// shows after a range is selected. The display object implements it.
#pragma once

#include "core/unicode/ustring.h"

namespace KardoRes {
class ITextRangeResource;
}

class ITextRangeDisplay {
 public:
  virtual ~ITextRangeDisplay() = default;
  // The resource of the window's controller (its ::WindowResource); not
  // owned.
  virtual KardoRes::ITextRangeResource* GetDisplayResource() = 0;
  // The display's current position as a position string ("HVR-AOL:...").
  virtual unicode::ustring GetDisplayPositionString() = 0;
  // Shows the navigation cue after a selection was made in the window.
  virtual void ShowNavigationCue() = 0;

 protected:
  ITextRangeDisplay() = default;
  ITextRangeDisplay(const ITextRangeDisplay&) = default;
  ITextRangeDisplay& operator=(const ITextRangeDisplay&) = default;
};
