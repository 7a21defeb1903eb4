// What the basic and Bible search dialogs share: the target list (its
// entries, the target string of an entry and back, the resources an entry or
// target string stands for) and the state they keep in the user defaults.
//
// Target strings are a kind and a value joined by ":": "ALL:all",
// "ALL:open", "COL:<collection>", "RES:<ID>". The value is everything after
// the first colon, so collection names and resource IDs may hold colons.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "searchui/dialogs/previous_searches.h"

namespace platform {
class UserDefaults;
struct ViewSize;
}  // namespace platform
namespace platform::ui {
class Control;
class ModalSession;
class Toolkit;
class Window;
}  // namespace platform::ui
namespace shell {
class Help;
}
namespace reports {
class SearchResultsWindow;
}

namespace searchui {

inline constexpr char kAllTarget[] = "ALL:all";
inline constexpr char kOpenTarget[] = "ALL:open";

// How a dialog's target list differs from the other's.
struct TargetListKind {
  const char* allTitle;   // the first fixed entry
  const char* openTitle;  // the second fixed entry
  // Bibles only: the fixed entries search the Bibles among their resources,
  // and the resource section lists the installed Bibles; otherwise it lists
  // the open resources.
  bool biblesOnly = false;
};

enum class TargetEntryKind { kAll, kOpen, kSeparator, kCollection, kResource, kSpecial };

struct TargetEntry {
  TargetEntryKind kind;
  std::string title;
  std::string value;  // the collection name or the resource ID
};

// The fixed entries; a separator and the user's collections when there are
// any; a separator and the resource section when it is not empty. Each
// resource keeps an entry of its own, equal titles or not.
std::vector<TargetEntry> TargetEntries(const TargetListKind& kind);
std::vector<std::string> TargetTitles(const std::vector<TargetEntry>& entries);

// The target string of an entry; nothing for a separator or a special entry.
std::optional<std::string> TargetOfEntry(const TargetEntry& entry);
// The index of the entry the target string names, or -1.
int EntryOfTarget(const std::vector<TargetEntry>& entries, std::string_view target);
// The value of a target string: everything after the first colon.
std::string TargetValue(std::string_view target);

// The resource IDs an entry stands for (none for separators and special
// entries), and the same for a target string ("RES" with one ID).
std::vector<std::string> ResourcesOfEntry(const TargetEntry& entry, const TargetListKind& kind);
std::vector<std::string> ResourcesOfTarget(std::string_view target, const TargetListKind& kind);

// A dialog's state under its user default: a dictionary whose keys are
// present or not. Writing replaces the whole dictionary and saves at once.
struct SearchDialogState {
  std::optional<std::string> searchString;
  std::optional<std::string> target;       // "SearchCollection"
  std::optional<std::int64_t> returnType;  // "ReturnType": the result unit's row
  std::optional<std::string> range;        // "SearchRange": a range string
  std::vector<PreviousSearchItem> previousSearches;
};
// Nothing when the default is not set.
std::optional<SearchDialogState> ReadSearchDialogState(const platform::UserDefaults& defaults, const char* key);
void WriteSearchDialogState(platform::UserDefaults& defaults, const char* key, const SearchDialogState& state);

// The search field's text as a query: leading blanks and line breaks gone,
// cut at the first line break (a pasted passage searches its first line).
std::string FirstLineOfSearchText(std::string text);

// The results window a search goes to: the application's search target,
// reloaded on its Bible page or its standard page; without one, a new
// results report of that page when it comes to the front. Null (logged
// under `dialogName`) when there is none.
reports::SearchResultsWindow* ResultsWindowForSearch(bool biblePage, const char* dialogName);

class VPreviousSearchesController;

// A dialog's window centred on the first screen, then its saved frame (when
// there is one) applied, so a saved frame wins.
void PlaceSearchDialog(platform::ui::Toolkit& toolkit, platform::ui::Window& window, platform::ViewSize size,
                       const char* autosaveName, platform::UserDefaults& defaults);
// Runs the dialog application-modally, `focus` taking the keyboard, until
// its session is stopped or aborted; `session` is the running session
// meanwhile. The previous searches' sheet is closed and the window hidden.
void RunSearchDialog(platform::ui::Toolkit& toolkit, platform::ui::Window& window, platform::ui::Control& focus,
                     VPreviousSearchesController& previousSearches, platform::ui::ModalSession*& session);
// Opens the anchor of the help book; without help, logs that none is there.
void OpenSearchHelp(shell::Help* help, const char* anchor);

}  // namespace searchui
