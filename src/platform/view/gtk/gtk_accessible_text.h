// The engine view's drawing area as assistive technologies see it: a text
// (ATK's text interface: the text, the caret, selections, text at an offset
// by character, word, sentence, line and paragraph, character extents and
// the character at a point) over the host view's AccessibleText, which the
// view's owner supplies. Without one the area offers an empty text.
//
// GTK is reached only in the .cpp file. Main thread only.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform {

class HostView;

// A focusable drawing area whose accessible reads `view`'s accessible text.
// The area refers to the view until the view is destroyed with it.
GtkWidget* newAccessibleTextArea(HostView& view);

// Whether an assistive technology has asked the area's accessible for text.
bool accessibleTextRead(GtkWidget* area);
// Tells assistive technologies that the whole text changed (its old length
// went, the new one came), or that the caret moved.
void announceAccessibleTextChanged(GtkWidget* area);
void announceAccessibleCaretMoved(GtkWidget* area, int offset);

}  // namespace platform
