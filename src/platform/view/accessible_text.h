// What a view offers assistive technologies (screen readers, magnifiers):
// the text it shows, a caret, a selection and where each character is drawn.
// The view's owner implements it over its own text model; the toolkit's
// backend (GTK's ATK text interface) asks it and tells assistive
// technologies of changes when the owner reports them through the host view
// (HostView::accessibleTextChanged, accessibleCaretMoved).
//
// Offsets count Unicode characters (code points) of text(), as AT-SPI does.
// Main thread only.
#pragma once

#include <string>
#include <utility>

#include "platform/view/geometry.h"

namespace platform {

class AccessibleText {
 public:
  virtual ~AccessibleText() = default;

  // What the view shows as UTF-8; paragraphs end in "\n".
  virtual const std::string& text() = 0;
  // The caret's offset; 0 when there is none.
  virtual int caretOffset() = 0;
  // Moves the caret there (and the view to it); false when it cannot.
  virtual bool setCaretOffset(int offset) = 0;
  // The selected characters [first, second); equal ends when none.
  virtual std::pair<int, int> selection() = 0;
  // Selects [start, end) (ends in either order); false when it cannot.
  virtual bool setSelection(int start, int end) = 0;
  // The box of the character in the view's own (flipped) coordinates; an
  // empty rectangle when it is not laid out.
  virtual ViewRect characterExtents(int offset) = 0;
  // The character under a point of the view; -1 for none.
  virtual int offsetAtPoint(ViewPoint point) = 0;
  // The visual line holding the offset, [first, second).
  virtual std::pair<int, int> lineAt(int offset) = 0;
};

}  // namespace platform
