// The verb command: menu and toolbar actions by name (the resource
// installer, a library-wide search for a reference, the same reference in
// the next or previous parallel resource, the reference box).
#include <algorithm>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_chars.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_string.h"
#include "frontend/registry.h"
#include "platform/main_thread.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"
#include "shell/menus/window_openers.h"

namespace shell {
namespace {

// Only reinterprets the pointer, so the string must outlive its use. A temporary such as
// asXmlText(id) lasts to the end of the full expression, which covers the call it is passed to.
const XmlDom::XChar* x(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }
const XmlDom::XChar* x(const std::string& text) { return x(text.c_str()); }

// Without language-tag characters, and with what XML cannot hold as U+FFFD:
// the document must parse whatever the reference holds.
std::string asXmlText(const std::string& text) {
  // The clean-up steps work on the wide string, hence the round trip from UTF-8 and back.
  unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  wide.strip_language_tags();
  ReplaceCharactersXmlCannotHold(wide);
  return UnicodeRangeToUTF8(wide.view());
}

// Compares byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which bytes above 127 could otherwise become.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char l, unsigned char r) {
    return std::tolower(l) < std::tolower(r);
  });
}

}  // namespace

// Builds a root with two children: a query holding one term, and a range with one resource element
// per ID. The list is taken by value, so sorting it leaves the caller's order alone. An empty
// result means the document could not be made or rendered.
std::string searchLibraryQuery(const std::string& reference, const std::string& rendered,
                               std::vector<std::string> resourceIDs) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) return {};
  // Built as a tree, never spliced: the reference may come from a URL event
  // or a resource's text, and its "<" or quotes must stay text.
  XmlDom::XmlElement root = document.CreateElement(x("qel-search-query"));
  document.AppendChild(root);
  XmlDom::XmlElement query = document.CreateElement(x("query"));
  query.SetAttribute(x("type"), x("vestamar"));
  root.AppendChild(query);
  XmlDom::XmlElement term = document.CreateElement(x("term"));
  // This prefix must be tested before plain "text", which matches it as well.
  if (reference.rfind("text+", 0) == 0) {
    // The language runs from after "text+" to the first dot: in "text+he.abc" the dot is at 7, so
    // 7 - 5 = 2 characters give "he". Without a dot the whole rest is the language.
    const std::string language = reference.substr(5, reference.find('.') == std::string::npos
                                                          ? std::string::npos
                                                          : reference.find('.') - 5);
    // Exact matches only; a longer tag such as "he-IL" does not get the attribute.
    if (language == "he" || language == "x-arc" || language == "arc") term.SetAttribute(x("marks"), x("yes"));
    term.SetAttribute(x("xml:lang"), x(asXmlText(language)));
    term.AppendChild(document.CreateTextNode(x(asXmlText(rendered))));
  } else if (reference.rfind("text", 0) == 0) {
    term.AppendChild(document.CreateTextNode(x(asXmlText(rendered))));
  } else {
    // Any other reference, such as "bible.43.3.16", goes in as it stands and `rendered` is not
    // used.
    term.SetAttribute(x("type"), x("reference"));
    term.AppendChild(document.CreateTextNode(x(asXmlText(reference))));
  }
  query.AppendChild(term);
  XmlDom::XmlElement range = document.CreateElement(x("range"));
  std::sort(resourceIDs.begin(), resourceIDs.end(), lessIgnoringCase);
  for (const std::string& id : resourceIDs) {
    XmlDom::XmlElement resource = document.CreateElement(x("resource"));
    resource.SetAttribute(x("resource-id"), x(asXmlText(id)));
    range.AppendChild(resource);
  }
  root.AppendChild(range);
  XmlDom::XmlString xml = root.GetXml();
  return xml.IsNull() ? std::string() : std::string(reinterpret_cast<const char*>(xml.c_str()));
}

// Answers false on every path, even after an action was carried out or queued, so callers cannot
// read success from it.
bool VApplicationState::executeCommandCommand(const VVestamarParameters& command) {
  const std::optional<std::string> name = command.getValue("name");
  if (!name) {
    logCommand(kLogWarning,
               "executeCommandCommand was not given a command name to process (" + command.render() + ")");
    return false;
  }
  if (*name == "OpenResourceInstaller") {
    if (services_.openers != nullptr) services_.openers->openResourceInstaller();
  } else if (*name == "SearchLibrary") {
    searchLibrary(command.getValueJS("ref"));
  } else if (*name == "GoToNextResource" || *name == "GoToPreviousResource") {
    const int direction = *name == "GoToNextResource" ? 1 : -1;
    // Any kind of front window passes here; the lookup by key in the queued work decides whether
    // it is a resource window.
    if (frontend::WindowController* front = services_.windows.frontWindowController()) {
      // Queued, not run: the key press that asked returns at once. By key:
      // the window may close before the main thread comes to it.
      platform::MainThread::post([this, alive = alive_, key = front->windowKey(), direction] {
        // `alive` is a shared copy of the flag, so it can be read after the executor is gone. It
        // must be tested before anything reached through `this`.
        if (!*alive) return;
        if (reswindow::ResourceController* window = services_.windows.resourceControllerForName(key))
          goToNextOrPreviousResource(*window, direction);
      });
    }
  } else if (*name == "ViewReferenceShortcut") {
    // A resource window in front also means the front controller is not null, so its key can be
    // taken directly.
    if (frontResourceWindow() != nullptr) {
      platform::MainThread::post([this, alive = alive_, key = services_.windows.frontWindowController()->windowKey()] {
        if (!*alive) return;
        if (reswindow::ResourceController* window = services_.windows.resourceControllerForName(key))
          window->focusReferenceBox();
      });
    }
  } else {
    logCommand(kLogWarning, "executeCommandCommand could not determine an action for command " + *name);
  }
  return false;
}

void VApplicationState::searchLibrary(const std::string& reference) {
  if (reference.empty()) return;
  std::vector<std::string> ids;
  for (const ResourceRef& resource : services_.catalogue.installedResources())
    if (resource) ids.push_back(resource->resourceID());
  // The same "text" prefix test as in searchLibraryQuery; the two must agree, or a text term would
  // be built from an empty rendering.
  const std::string rendered = reference.rfind("text", 0) == 0 ? renderReference(reference, "long") : std::string();
  const std::string query = searchLibraryQuery(reference, rendered, std::move(ids));

  frontend::WindowController* window = services_.windows.searchTarget();
  if (window == nullptr) {
    // No search window to reuse: the report verb is run to open one, as a nested command. Its
    // result is not looked at; the check of the front window below decides, and the search is
    // dropped if another kind is in front.
    executeCommandString("report|name=SearchResultsStandard");
    window = services_.windows.frontWindowController();
    if (window == nullptr || !frontend::isExactly(*window, frontend::WindowKind::kSearchResults)) return;
  }
  if (services_.searchLibrary) services_.searchLibrary(*window, query);
}

// A scorer from the services takes precedence over the resource's own. A resource that cannot be
// opened scores 0, below the minimum of 100, so the caller passes over it.
int VApplicationState::parallelScore(const std::string& resourceID, const std::string& reference) {
  if (services_.scoreParallel) return services_.scoreParallel(resourceID, reference, kMinimumParallelScore);
  std::shared_ptr<bridge::ResourceObject> resource = services_.catalogue.forcedOpenResource(resourceID);
  if (!resource) {
    if (LogLevelEnabled(kLogWarning))
      VLogMessage(kLogWarning, "GoToNextOrPreviousResource", "Unable to open resource " + resourceID);
    return 0;
  }
  return resource->scoreReference(reference, kMinimumParallelScore);
}

void VApplicationState::goToNextOrPreviousResource(reswindow::ResourceController& window, int direction) {
  if (!frontend::isRegistered<bridge::Application>()) return;
  // Filled in by the call below with the window's own place in the list; -1 when it is not there.
  int own = -1;
  const std::vector<std::string> parallels =
      frontend::implementation<bridge::Application>().getAssociatedResources("parallel", window.resourceID(), &own);
  const int count = static_cast<int>(parallels.size());
  if (count == 0) return;
  const std::string reference = window.currentReference();
  // Wraps at both ends. With three parallels, 3 becomes 0 and -1 becomes 2; so does -2, which is
  // where "previous" starts when `own` is -1.
  auto wrap = [count](int index) { return index >= count ? 0 : index < 0 ? count - 1 : index; };
  // Each candidate once: a resource missing from its own parallels (-1)
  // would otherwise never bring the loop back to its start.
  std::string chosen;
  int index = wrap(own + direction);
  // With three parallels and `own` at 0, "next" tries 1, then 2, and stops on coming back to 0.
  // With a single parallel that is the window's own resource, nothing is tried.
  for (int tried = 0; tried < count && index != own; ++tried, index = wrap(index + direction)) {
    const std::string& candidate = parallels[static_cast<std::size_t>(index)];
    // Without a reference there is nothing to score, so the first candidate is taken. Otherwise
    // scoring may open the resource, and the loop stops at the first one that reaches the minimum.
    if (reference.empty() || parallelScore(candidate, reference) >= kMinimumParallelScore) {
      chosen = candidate;
      break;
    }
  }
  if (chosen.empty()) return;
  VVestamarParameters jump("jump");
  jump.setValue("*here*", "target");
  // Names the window by its key, so the jump stays with this one even if another has come to the
  // front.
  jump.setValue(window.windowKey(), "source");
  jump.setValue(chosen, "res");
  if (!reference.empty()) jump.setValue(reference, "ref");
  // Calls the handler directly, past executeCommand: no "Executing command" line is logged and the
  // nesting depth does not rise.
  executeCommandJump(jump);
}

}  // namespace shell
