/*
 * Turns what the user picks in a search dialog into resource IDs and savable strings, and carries
 * the dialog from its first placement to the window that shows the results. TargetEntries builds
 * the rows of the target list; TargetOfEntry and EntryOfTarget convert between a row and its
 * target string; ResourcesOfEntry and ResourcesOfTarget expand either form when they are called,
 * so they reflect what is open or installed at that moment. The catalogue, the user's collections
 * and the application are looked up in the frontend registry on each use, and an unregistered one
 * gives shorter or empty lists instead of a failure. A dialog's state travels through the user
 * defaults as one dictionary.
 */
#include "searchui/dialogs/search_targets.h"

#include <chrono>
#include <memory>

#include "core/log/log.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"
#include "platform/property_list.h"
#include "platform/ui/modal_session.h"
#include "platform/ui/sheet.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"

namespace searchui {
namespace {

// Asks the registry for the implementation only after checking that one is registered. Null is a
// normal answer here, so callers test it before use.
shell::ResourceManager* Catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                          : nullptr;
}
Collections* UserCollections() {
  return frontend::isRegistered<Collections>() ? &frontend::implementation<Collections>() : nullptr;
}
std::vector<std::string> OpenResourceIDs() {
  return frontend::isRegistered<shell::AppController>()
             ? frontend::implementation<shell::AppController>().listOfOpenResourceIDs()
             : std::vector<std::string>();
}
// Falls back to the ID when there is no catalogue or the catalogue does not know the resource, so
// an open resource still gets a recognisable row.
std::string TitleOf(const std::string& resourceID) {
  shell::ResourceManager* catalogue = Catalogue();
  const shell::ResourceRef resource = catalogue != nullptr ? catalogue->resourceForResourceID(resourceID) : nullptr;
  return resource ? resource->preferredTitle() : resourceID;
}
// Without a catalogue nothing counts as a Bible, so OpenResources comes back empty for a
// Bibles-only list even when resources are open.
bool IsBible(const std::string& resourceID) {
  shell::ResourceManager* catalogue = Catalogue();
  return catalogue != nullptr && catalogue->isBibleResource(resourceID);
}

std::vector<std::string> AllResources(const TargetListKind& kind) {
  std::vector<std::string> ids;
  shell::ResourceManager* catalogue = Catalogue();
  if (catalogue == nullptr) return ids;
  // References in the installed list may be null, so each is tested before its ID is read.
  for (const shell::ResourceRef& resource : catalogue->installedResources())
    if (resource && (!kind.biblesOnly || catalogue->isBibleResource(resource->resourceID())))
      ids.push_back(resource->resourceID());
  return ids;
}
std::vector<std::string> OpenResources(const TargetListKind& kind) {
  std::vector<std::string> ids = OpenResourceIDs();
  if (kind.biblesOnly) std::erase_if(ids, [](const std::string& id) { return !IsBible(id); });
  return ids;
}
// Takes no TargetListKind, unlike the two functions above: a collection is searched as the user
// composed it, and its other resources are not filtered out in a Bibles-only dialog.
std::vector<std::string> CollectionResources(const std::string& name) {
  std::vector<std::string> ids;
  if (Collections* collections = UserCollections())
    for (const auto& resource : collections->resourcesInCollection(name))
      if (resource) ids.push_back(resource->resourceID());
  return ids;
}

// A missing key and a value that is not a string give the same answer, so a setting of an
// unexpected type reads as one that was not saved.
std::optional<std::string> StringIn(const platform::PropertyDictionary& dictionary, const char* key) {
  const auto found = dictionary.find(key);
  if (found == dictionary.end() || found->second.get<std::string>() == nullptr) return std::nullopt;
  return *found->second.get<std::string>();
}

}  // namespace

std::vector<TargetEntry> TargetEntries(const TargetListKind& kind) {
  // The two fixed entries are present even when nothing is installed or open. With two collections
  // and three resources the list has 9 rows: 0 and 1 fixed, 2 a separator, 3 and 4 the
  // collections, 5 a separator, 6 to 8 the resources.
  std::vector<TargetEntry> entries{{TargetEntryKind::kAll, kind.allTitle, {}},
                                   {TargetEntryKind::kOpen, kind.openTitle, {}}};
  const std::vector<std::string> collections =
      UserCollections() != nullptr ? UserCollections()->userDefinedCollectionsList() : std::vector<std::string>();
  if (!collections.empty()) {
    entries.push_back({TargetEntryKind::kSeparator, {}, {}});
    for (const std::string& name : collections) entries.push_back({TargetEntryKind::kCollection, name, name});
  }
  std::vector<std::string> resources;
  // In a Bibles-only list a missing catalogue leaves `resources` empty, and then the separator is
  // left out as well.
  if (!kind.biblesOnly)
    resources = OpenResourceIDs();
  else if (shell::ResourceManager* catalogue = Catalogue())
    resources = catalogue->bibleResourceIDs();
  if (!resources.empty()) {
    entries.push_back({TargetEntryKind::kSeparator, {}, {}});
    // The title is only for display; the ID in `value` is what target strings and searches use, so
    // two resources with the same title stay distinct.
    for (const std::string& resourceID : resources)
      entries.push_back({TargetEntryKind::kResource, TitleOf(resourceID), resourceID});
  }
  return entries;
}

// Separators are included with their empty titles, so title i belongs to entry i and a selected
// row can index the entries directly.
std::vector<std::string> TargetTitles(const std::vector<TargetEntry>& entries) {
  std::vector<std::string> titles;
  titles.reserve(entries.size());
  for (const TargetEntry& entry : entries) titles.push_back(entry.title);
  return titles;
}

// Joins the kind and the value without escaping: a collection named "Notes: Greek" becomes
// "COL:Notes: Greek". This stays reversible because TargetValue splits at the first colon only.
std::optional<std::string> TargetOfEntry(const TargetEntry& entry) {
  switch (entry.kind) {
    case TargetEntryKind::kAll:
      return kAllTarget;
    case TargetEntryKind::kOpen:
      return kOpenTarget;
    case TargetEntryKind::kCollection:
      return "COL:" + entry.value;
    case TargetEntryKind::kResource:
      return "RES:" + entry.value;
    // These rows have no target string, so EntryOfTarget can never return one of them.
    case TargetEntryKind::kSeparator:
    case TargetEntryKind::kSpecial:
      break;
  }
  return std::nullopt;
}

// Compares whole target strings, case included, and the first match wins. A saved "RES:" target
// whose resource is no longer in the list gives -1, so callers must handle that before indexing.
int EntryOfTarget(const std::vector<TargetEntry>& entries, std::string_view target) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (const std::optional<std::string> own = TargetOfEntry(entries[i]); own && *own == target)
      return static_cast<int>(i);
  return -1;
}

// "COL:Notes: Greek" gives "Notes: Greek". A string without a colon and one that ends at its first
// colon, such as "RES:", both give an empty value.
std::string TargetValue(std::string_view target) {
  const std::size_t colon = target.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(target.substr(colon + 1));
}

std::vector<std::string> ResourcesOfEntry(const TargetEntry& entry, const TargetListKind& kind) {
  switch (entry.kind) {
    case TargetEntryKind::kAll:
      return AllResources(kind);
    case TargetEntryKind::kOpen:
      return OpenResources(kind);
    case TargetEntryKind::kCollection:
      return CollectionResources(entry.value);
    case TargetEntryKind::kResource:
      return {entry.value};
    case TargetEntryKind::kSeparator:
    case TargetEntryKind::kSpecial:
      break;
  }
  return {};
}

// The two fixed strings are compared whole; any other "ALL:" string falls through to the empty
// answer at the end. An ID after "RES:" is returned without checking that the resource is
// installed.
std::vector<std::string> ResourcesOfTarget(std::string_view target, const TargetListKind& kind) {
  if (target == kAllTarget) return AllResources(kind);
  if (target == kOpenTarget) return OpenResources(kind);
  const std::string value = TargetValue(target);
  if (value.empty()) return {};
  if (target.starts_with("COL:")) return CollectionResources(value);
  if (target.starts_with("RES:")) return {value};
  return {};
}

std::optional<SearchDialogState> ReadSearchDialogState(const platform::UserDefaults& defaults, const char* key) {
  // Separates "never saved" from "saved with nothing usable": the first gives no state at all, the
  // second a state whose fields are empty.
  if (!defaults.value(key)) return std::nullopt;
  const platform::PropertyDictionary saved = defaults.dictionaryValue(key);
  SearchDialogState state;
  state.searchString = StringIn(saved, "SearchString");
  state.target = StringIn(saved, "SearchCollection");
  state.range = StringIn(saved, "SearchRange");
  // Accepted only as an integer; a value of any other type leaves returnType unset.
  if (const auto row = saved.find("ReturnType"); row != saved.end() && row->second.get<std::int64_t>() != nullptr)
    state.returnType = *row->second.get<std::int64_t>();
  if (const auto previous = saved.find("PreviousSearches"); previous != saved.end())
    state.previousSearches = PreviousSearchItemsFrom(previous->second);
  return state;
}

// Starts from an empty dictionary, so a field that is unset now also loses the key an earlier save
// gave it.
void WriteSearchDialogState(platform::UserDefaults& defaults, const char* key, const SearchDialogState& state) {
  platform::PropertyDictionary saved;
  if (state.searchString) saved["SearchString"] = *state.searchString;
  if (state.target) saved["SearchCollection"] = *state.target;
  if (state.returnType) saved["ReturnType"] = *state.returnType;
  if (state.range) saved["SearchRange"] = *state.range;
  // Written even when the list is empty, unlike the optional fields above, so a cleared list is
  // saved as cleared.
  saved["PreviousSearches"] = PreviousSearchItemsProperty(state.previousSearches);
  defaults.set(key, std::move(saved));
  defaults.save();
}

// The leading part must go first: cutting at the first line break straight away would turn "\n
// love\r\nhope" into nothing, while this order gives "love". Text made only of blanks and line
// breaks becomes empty. Tabs and trailing blanks are kept.
std::string FirstLineOfSearchText(std::string text) {
  const std::size_t start = text.find_first_not_of(" \r\n");
  text.erase(0, start == std::string::npos ? text.size() : start);
  const std::size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd != std::string::npos) text.erase(lineEnd);
  return text;
}

reports::SearchResultsWindow* ResultsWindowForSearch(bool biblePage, const char* dialogName) {
  if (!frontend::isRegistered<shell::AppController>()) return nullptr;
  shell::AppController& app = frontend::implementation<shell::AppController>();
  // The search target can be a window of another kind; the cast then fails and the search goes on
  // to a new report, as it does when there is no target.
  if (frontend::WindowController* target = app.searchTarget()) {
    if (auto* results = dynamic_cast<reports::SearchResultsWindow*>(target)) {
      if (biblePage)
        results->reloadBibleHTML();
      else
        results->reloadStandardHTML();
      return results;
    }
  }
  if (frontend::isRegistered<shell::CommandExecutor>())
    frontend::implementation<shell::CommandExecutor>().executeCommandString(
        biblePage ? "report|name=SearchResultsBible" : "report|name=SearchResultsStandard");
  // The new window is found by looking at what is in front, so this relies on the command having
  // opened the report by the time it returns.
  auto* results = dynamic_cast<reports::SearchResultsWindow*>(app.frontWindowController());
  if (results == nullptr && LogLevelEnabled(kLogError))
    VLogMessage(kLogError, "SearchDialog", std::string(dialogName) + ": no search results window to search in");
  return results;
}

void PlaceSearchDialog(platform::ui::Toolkit& toolkit, platform::ui::Window& window, platform::ViewSize size,
                       const char* autosaveName, platform::UserDefaults& defaults) {
  const std::vector<platform::ui::Screen> screens = toolkit.screens();
  // Without a screen there is nothing to centre on and the window keeps its frame. On a work area
  // of 1440 by 900 at the origin, a 600 by 400 dialog is placed at x = (1440 - 600) / 2 = 420 and
  // y = (900 - 400) / 2 = 250.
  if (!screens.empty()) {
    const platform::ViewRect area = screens.front().workArea;
    window.setFrame(
        {area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2, size.width, size.height});
  }
  window.setFrameAutosaveName(autosaveName, defaults, screens);
}

void RunSearchDialog(platform::ui::Toolkit& toolkit, platform::ui::Window& window, platform::ui::Control& focus,
                     VPreviousSearchesController& previousSearches, platform::ui::ModalSession*& session) {
  // How long the event loop runs between two checks of the session, and so roughly how long a stop
  // can take to be noticed.
  constexpr std::chrono::milliseconds kTurn{50};
  std::unique_ptr<platform::ui::ModalSession> running = toolkit.beginModalSession(window);
  // Lends the caller a plain pointer so that the dialog's actions can reach the session while the
  // loop below runs; `running` keeps the ownership.
  session = running.get();
  focus.grabFocus();
  while (running->runOnce() == platform::ui::ModalSession::kContinues) toolkit.loop().runFor(kTurn);
  running->end();
  // Cleared before `running` destroys the session on return, so the caller does not keep a
  // dangling pointer.
  session = nullptr;
  // The dialog can end while the sheet is still up. Ending it as aborted keeps its onEnded handler
  // from taking this for a choice, which is reported with kModalStopped.
  if (previousSearches.panel().isShown()) previousSearches.panel().end(platform::ui::kModalAborted);
  window.hide();
}

void OpenSearchHelp(shell::Help* help, const char* anchor) {
  if (help != nullptr) {
    help->openHelpAnchor(anchor);
  } else if (LogLevelEnabled(kLogWarning)) {
    VLogMessage(kLogWarning, "SearchDialog", std::string("No help is installed for ") + anchor);
  }
}

}  // namespace searchui
