/*
 * Lets page scripts make, select and convert text ranges for an open resource window. The method
 * table unpacks each script argument and forwards to the C++ method, whose result is wrapped as a
 * script value. The methods that need the window lock its weak pointer for the length of one call
 * and ask the opener for a resource object when they have to build a range. The window's selection
 * and the page's range objects are different types, so a range passes between them as saved text
 * that one side writes and the other reads back.
 */
#include "reswindow/control_text_ranges.h"

#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/textrange/window_text_range.h"

namespace reswindow {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The message is passed as an argument to "%s", so a percent sign in a resource ID or a saved
// range is printed and not read as a format directive.
void Log(int level, const std::string& message) {
  if (LogLevelEnabled(level)) LogMessage(level, "Resource", "%s", message.c_str());
}

// The cast is unchecked: the methods in kMethods must be reached only through an object whose
// class is kClass.
VResourceControlTextRanges& Self(ScriptHostObject& self) { return static_cast<VResourceControlTextRanges&>(self); }

// A missing range becomes script null, so a page can test for it; otherwise the script value takes
// over the shared pointer.
ScriptValue RangeOrNull(std::shared_ptr<bridge::TextRangeObject> range) {
  return range ? ScriptValue::hostObject(std::move(range)) : ScriptValue::null();
}

// A first argument that is null or another kind of object leaves the pointer null, and
// CheckParameter has to stop the call before the dereference. The reference is borrowed from the
// arguments and must not be kept after the call.
bridge::TextRangeObject& RangeArgument(Arguments arguments) {
  auto* range = arguments[0].hostObjectAs<bridge::TextRangeObject>();
  script::CheckParameter(range != nullptr, "selectionRange != nil");
  return *range;
}

const platform::ScriptMethod kMethods[] = {
    {"CreateRangeFromSelection", 0,
     [](ScriptHostObject& self, Arguments) { return RangeOrNull(Self(self).createRangeFromSelection()); }},
    {"SelectRange", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       Self(self).selectRange(RangeArgument(arguments));
       return ScriptValue();
     }},
    {"CreateRangeFromPosition", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return RangeOrNull(
           Self(self).createRangeFromPosition(script::RequiredText(arguments, 0, "position != nil")));
     }},
    {"ConvertRangeToPosition", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(Self(self).convertRangeToPosition(RangeArgument(arguments)));
     }},
};
const platform::ScriptClass kClass{"VResourceControlTextRanges", kMethods, {}};

// The window's display and engine window, or null when it has none yet.
ResourceDisplay* DisplayWithWindow(const VResourceController& window) {
  VResourceView* view = window.textView();
  // Both tests are needed, because a view can be there while its edit() is still null. Callers
  // must also test the returned display before they use it.
  if (view == nullptr || view->edit() == nullptr) return nullptr;
  return view->kardoResourceDisplay();
}

}  // namespace

const platform::ScriptClass& VResourceControlTextRanges::scriptClass() const { return kClass; }

std::shared_ptr<bridge::ResourceObject> VResourceControlTextRanges::resourceObject(
    const VResourceController& window) const {
  // Calling an empty std::function throws, so the opener is tested first. The opener is asked
  // again on every call, since no resource object is kept here.
  std::shared_ptr<bridge::ResourceObject> resource = openResource_ ? openResource_(window.resourceID()) : nullptr;
  if (!resource) Log(kLogError, "VResourceControlTextRanges has no resource object for " + window.resourceID());
  return resource;
}

// With a selection, the window's range is saved as text and loaded again by a resource object.
// Without one, the window's position is turned into a range instead. An engine window is required
// in both cases, even though the second does not read the display's range.
std::shared_ptr<bridge::TextRangeObject> VResourceControlTextRanges::createRangeFromSelection() {
  const std::shared_ptr<VResourceController> window = window_.lock();
  if (!window) return nullptr;
  ResourceDisplay* display = DisplayWithWindow(*window);
  std::unique_ptr<::WindowTextRange> selection = display != nullptr ? display->CreateWindowTextRange() : nullptr;
  // A range of the display without its window would read nothing.
  if (selection == nullptr) {
    Log(kLogError, "VResourceControlTextRanges has no text window to make a range from the selection");
    return nullptr;
  }
  if (window->textView()->hasSelection()) {
    selection->SetFromSelection();
    NameValueMap saved;
    // The saved form is a list of name and value pairs; only the value of "pos" describes the
    // range, so it alone goes to loadRangeFromString.
    ParseNameValuePairs(saved, selection->SaveToString(::WindowTextRange::kSaveForPage));
    const unicode::ustring position = LookupNameValue(saved, u"pos");
    const std::shared_ptr<bridge::ResourceObject> resource = resourceObject(*window);
    return resource ? resource->loadRangeFromString(UnicodeRangeToUTF8(position.view())) : nullptr;
  }
  const std::optional<std::string> position = window->getPosition();
  const std::shared_ptr<bridge::ResourceObject> resource = resourceObject(*window);
  if (!resource) return nullptr;
  // A window without a position passes an empty string, which leaves the result to the resource
  // object.
  std::shared_ptr<bridge::TextRangeObject> range = resource->createRangeFromPosition(position.value_or(""));
  // The level is tested here as well as in Log, so the rich text is not produced when debug
  // logging is off.
  if (range && LogLevelEnabled(kLogDebug)) Log(kLogDebug, "Returning text range: " + range->text("rich-text"));
  return range;
}

// The range's own resource writes it as text and the window's display reads that text. This lets
// the display refuse a range it cannot place before anything in the window changes.
void VResourceControlTextRanges::selectRange(bridge::TextRangeObject& range) {
  const std::shared_ptr<VResourceController> window = window_.lock();
  if (!window) return;
  const std::shared_ptr<bridge::ResourceObject> owner = range.parentResource();
  // A range with no parent resource gives an empty text, which ends in the same refusal as a text
  // the display rejects.
  const std::string saved = owner ? owner->saveRangeToString(range) : std::string();
  ResourceDisplay* display = DisplayWithWindow(*window);
  std::unique_ptr<::WindowTextRange> shown = display != nullptr ? display->CreateWindowTextRange() : nullptr;
  if (shown == nullptr) {
    Log(kLogError, "VResourceControlTextRanges has no text window to select a range in");
    return;
  }
  const unicode::ustring wide = UTF8ToUString(saved.data(), saved.size());
  // A range the window's display does not take (another resource's, or
  // none) has no place here: selecting its unset ends would select nothing
  // sensible.
  if (saved.empty() || !shown->SetFromString(wide.c_str())) {
    Log(kLogError, "VResourceControlTextRanges cannot select a range of another resource: " + saved);
    return;
  }
  shown->SelectInWindow();
}

// Unlike createRangeFromSelection, this needs no display or engine window: only the window's
// resource ID is used, to open the resource object.
std::shared_ptr<bridge::TextRangeObject> VResourceControlTextRanges::createRangeFromPosition(
    const std::string& position) {
  const std::shared_ptr<VResourceController> window = window_.lock();
  if (!window) return nullptr;
  const std::shared_ptr<bridge::ResourceObject> resource = resourceObject(*window);
  return resource ? resource->createRangeFromPosition(position) : nullptr;
}

// The range's parent resource does the conversion and the window is not consulted; a range without
// a parent gives an empty string.
std::string VResourceControlTextRanges::convertRangeToPosition(bridge::TextRangeObject& range) {
  const std::shared_ptr<bridge::ResourceObject> owner = range.parentResource();
  return owner ? owner->convertRangeToPosition(range) : std::string();
}

}  // namespace reswindow
