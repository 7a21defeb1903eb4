/*
 * Gives scripts an indexed list of window controllers, and a report object whose name they can
 * read and set. Script calls by index go through one bounds check before a controller is touched,
 * and the script object for a window comes from a callback supplied at construction. C++ callers
 * keep the list by adding at the tail, moving to the head and removing; a controller appears at
 * most once, and its index changes as others move.
 */
#include "bridge/script_windows.h"

#include <algorithm>
#include <cstdio>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/window_controller.h"
#include "platform/ui/window.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked; it holds because the table using it is returned only by VWindows.
VWindows& WindowsOf(ScriptHostObject& self) { return static_cast<VWindows&>(self); }

const ScriptMethod kWindowsMethods[] = {
    {"Name", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(WindowsOf(self).name(script::IntegerArgument(arguments[0])));
     }},
    {"Caption", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(WindowsOf(self).caption(script::IntegerArgument(arguments[0])));
     }},
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return WindowsOf(self).itemAtIndex(script::IntegerArgument(arguments[0]));
     }},
};
const ScriptProperty kWindowsProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(static_cast<double>(WindowsOf(self).count())); }},
};
const ScriptClass kWindowsClass{"VWindows", kWindowsMethods, kWindowsProperties};

const ScriptProperty kReportProperties[] = {
    {"Name", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<VReport&>(self).reportName()); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       // Assigning anything but a string clears the name instead of failing.
       static_cast<VReport&>(self).setReportName(value.isString() ? value.asString() : std::string());
     }},
};
const ScriptClass kReportClass{"VReport", {}, kReportProperties};

}  // namespace

// The reservation only avoids early reallocations; the list can grow past 25.
VWindows::VWindows(ScriptSurface surface) : surface_(std::move(surface)) { windowControllers_.reserve(25); }

const ScriptClass& VWindows::scriptClass() const { return kWindowsClass; }
const ScriptClass& VReport::scriptClass() const { return kReportClass; }

// Throws a script exception for an index outside the list. The size is made signed before 1 is
// taken off, so an empty list reports "[0 .. -1]" instead of a huge unsigned number.
frontend::WindowController& VWindows::at(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= windowControllers_.size()) {
    throw platform::ScriptException("index " + std::to_string(index) + " beyond bounds [0 .. " +
                                    std::to_string(static_cast<long long>(windowControllers_.size()) - 1) + "]");
  }
  return *windowControllers_[static_cast<std::size_t>(index)];
}

std::string VWindows::name(std::int32_t index) const { return at(index).windowKey(); }

std::string VWindows::caption(std::int32_t index) const {
  platform::ui::Window* window = at(index).window();
  // A controller may have no window, in which case its caption is empty.
  return window ? window->title() : std::string();
}

ScriptValue VWindows::itemAtIndex(std::int32_t index) const {
  frontend::WindowController& controller = at(index);
  // Without a callback the item is null, but a bad index still throws because the lookup comes
  // first.
  return surface_ ? surface_(controller) : ScriptValue::null();
}

// The list stores the controller's address and at() dereferences it later, so a controller must be
// removed before it is destroyed. Adding one already listed leaves it in its place.
void VWindows::addWindowControllerToTail(frontend::WindowController& controller) {
  if (std::find(windowControllers_.begin(), windowControllers_.end(), &controller) == windowControllers_.end()) {
    windowControllers_.push_back(&controller);
  }
}

void VWindows::moveWindowControllerToHead(frontend::WindowController& controller) {
  const auto found = std::find(windowControllers_.begin(), windowControllers_.end(), &controller);
  // Nothing to do when the controller is already first. The second test matters for an empty list,
  // where begin() equals end() and the controller still has to be inserted.
  if (found == windowControllers_.begin() && found != windowControllers_.end()) return;
  if (found != windowControllers_.end()) {
    // Rotating just this stretch moves the controller to the front and keeps the order of the
    // rest: moving C in A, B, C, D gives C, A, B, D.
    std::rotate(windowControllers_.begin(), found, found + 1);
  } else {
    // A controller not yet listed is added at the head, so no earlier add call is needed.
    windowControllers_.insert(windowControllers_.begin(), &controller);
  }
}

void VWindows::removeWindowController(frontend::WindowController& controller) {
  const auto found = std::find(windowControllers_.begin(), windowControllers_.end(), &controller);
  if (found != windowControllers_.end()) {
    // Erasing drops the pointer and leaves the controller itself alone; later entries move down
    // one index.
    windowControllers_.erase(found);
  } else if (LogLevelEnabled(kLogError)) {
    // Removing an unlisted controller changes nothing and is only logged, so a second removal does
    // no harm to the list.
    LogMessage(kLogError, "Windows", "VWindows could not find window controller to remove: %s",
               controller.windowKey().c_str());
  }
}

}  // namespace bridge
