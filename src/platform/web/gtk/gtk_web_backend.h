// WebKitGTK is loaded with the first web view, not at the program's start:
// the GTK backend's web view and the process's web context make a library of
// their own, libvestamar_web_gtk.so, which the toolkit reaches only through
// this table (loading WebKit's libraries costs a start several times what
// loading GTK's does, and a reading window shows no page). Programs that make
// views themselves (the GUI tests, the benchmarks) link the library; the
// program loads it here on first use, from the engine library's folder.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/web/page_host.h"
#include "platform/web/url_request.h"

typedef struct _GtkWidget GtkWidget;

namespace web {

// A new web view: its host and the widget the host owns.
struct MadePage {
  std::unique_ptr<PageHost> host;
  GtkWidget* widget = nullptr;
};

struct GtkWebBackend {
  // See GtkPageHost: `openAddress` hands an address to the desktop.
  MadePage (*makePage)(std::function<void(std::string_view)> openAddress) = nullptr;
  // See web_context.h.
  void (*setSchemeHandler)(SchemeHandler serve) = nullptr;
  void (*setPrintBackgrounds)() = nullptr;
  void (*setUpBeforeScripts)() = nullptr;
};

// The table when the library is in the process already (linked, or loaded
// before); nothing otherwise. Main thread.
const GtkWebBackend* LoadedWebBackend();
// The table, loading the library when it is not in the process yet. Throws
// platform::Error naming the library when it cannot be loaded; a later call
// tries again. Main thread.
const GtkWebBackend& WebBackend();

}  // namespace web

// The library's one entry point, looked up by name.
extern "C" const web::GtkWebBackend* vestamar_web_gtk();
