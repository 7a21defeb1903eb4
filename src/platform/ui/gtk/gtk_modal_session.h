// The GTK modal session: the window is made modal (input to the
// application's other windows is dropped) and each turn serves the events
// waiting in GLib's default context. Once `quitting` is set (the application
// was asked to quit) the session ends aborted at its next turn.
#pragma once

#include <memory>

#include "platform/ui/modal_session.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

std::unique_ptr<ModalSession> makeGtkModalSession(Window& window, GtkWidget* widget,
                                                  std::shared_ptr<const bool> quitting);

}  // namespace platform::ui
