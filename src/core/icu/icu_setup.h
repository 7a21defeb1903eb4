// Process-wide ICU start-up, done once before main by this unit's static
// initializer; callers never need to call it themselves.
#pragma once

// Runs ICU's global initialisation and makes "US-ASCII" the default converter
// name (the engine converts with its own UTF-8 functions, never with ICU's
// default converter). True on success.
bool InitializeICU();
