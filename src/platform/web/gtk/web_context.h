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

// The context, made on first call. Main thread.
WebKitWebContext* sharedWebContext();
// The settings of every view, made on first call. Main thread.
WebKitSettings* sharedWebSettings();

}  // namespace web
