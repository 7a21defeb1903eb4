// The one WebKit web context of the process, made on first use (the first
// web view): every page shares one web process, website data stays in memory,
// the cache model is a document viewer's. The program's URL schemes are
// registered on it as they stand when it is made; the settings every view
// shares come from here too. No WebKit header here: callers are the GTK
// backend's own .cpp files.
#pragma once

#include "platform/web/url_request.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;

namespace web {

// Keeps the handler of the program's schemes; a context already made takes
// it at once. Main thread.
void setSchemeHandler(SchemeHandler serve);
// The handler set last (empty when none was).
SchemeHandler schemeHandler();
// Pages print their backgrounds, in views made before and after.
void setPrintBackgrounds();

// Sets WebKit up in the process now. A JavaScriptCore virtual machine made
// on the main thread before WebKit's first object binds the main thread's
// run loop to a context of its own that nobody runs: WebKit's main-loop work
// never runs then, and no page of the process ever loads. A process that
// runs scripts in process and may show pages calls this before its first
// script. Main thread; no display needed.
void setUpBeforeScripts();

// The context, made on first call. Main thread.
WebKitWebContext* sharedWebContext();
// The settings of every view, made on first call. Main thread.
WebKitSettings* sharedWebSettings();

}  // namespace web
