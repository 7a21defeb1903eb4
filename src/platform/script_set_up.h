// Work a process runs once, on the main thread, before its first script
// context there (script_context.h). A process that shows web pages sets
// WebKit up with it: a JavaScriptCore machine made on the main thread before
// WebKit's first object leaves every page of the process unloaded, and the
// web views' library is loaded only with the first view, which may come
// after a script.
#pragma once

#include <functional>

namespace platform {

// Replaces the work still to run. Main thread (main_thread.h).
void SetBeforeFirstScript(std::function<void()> work);

// Runs the work, once, when called on the main thread; elsewhere does
// nothing. A failure of the work is logged, never thrown: scripts still run,
// only the pages cannot.
void RunBeforeFirstScript();

}  // namespace platform
