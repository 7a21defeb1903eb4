// The application shell as its neighbours reach it: the command executor
// (`VApplicationState`) with its command strings (`VVestamarParameters`), the
// application delegate (`VAppController`: opening resource windows, the window
// registry and window placement, the splash), the front end's resource
// catalogue (`VResourceManager`, `VResource`), the preferences window, the
// front end's log writer, the job callback of long tasks and the visual cue
// of a jump.
//
// What belongs here is only what the resource window, the page bridge, the
// reports and the search windows call; the shell's own working stays in
// src/shell/.
//
// The log writer is the engine's: VLogMessage in core/log/log.h, set up by the
// shell at start-up (a header line has the empty facility and always passes
// the facility filters).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/log.h"
#include "frontend/command_parameters.h"
#include "frontend/reswindow.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"
#include "platform/script_value.h"
#include "platform/view/geometry.h"

namespace bridge {
class ResourceObject;
}
namespace platform::ui {
class Menu;
class MenuValidator;
class Window;
struct WindowOptions;
}  // namespace platform::ui

namespace shell {

// Notifications of the window registry, posted with kAppControllerObject as
// their object; search results windows post the claim and release with their
// window key as object.
inline constexpr const char* kListOfOpenResourcesHasChangedNotification = "VListOfOpenResourcesHasChangedNotification";
inline constexpr const char* kAvailableScreenFrameHasChangedNotification =
    "VAvailableScreenFrameHasChangedNotification";
inline constexpr const char* kSearchResultWindowHasClaimedSearchTarget = "VSearchResultWindowHasClaimedSearchTarget";
inline constexpr const char* kSearchResultWindowHasReleasedSearchTarget = "VSearchResultWindowHasReleasedSearchTarget";
inline constexpr const char* kAppControllerObject = "VAppController";

// Window types: what placement gives a new window when windows are arranged.
inline constexpr int kWindowTypeBible = 4;
inline constexpr int kWindowTypeCommentary = 5;
inline constexpr int kWindowTypeOther = 6;

// The application delegate's window registry and window placement. Frames
// are in bottom-left screen coordinates. Main thread only. Look-ups answer
// null when nothing fits; "first" is in key order.
class AppController {
 public:
  virtual ~AppController() = default;

  // Registers under a new key "window<n>" and answers it.
  virtual std::string addWindowController(std::shared_ptr<frontend::WindowController> controller) = 0;
  // Registers under the given key, replacing what was there.
  virtual void addWindowController(std::shared_ptr<frontend::WindowController> controller, const std::string& key) = 0;
  // As addWindowController; a null controller is a programming error.
  virtual std::string registerReportWindowController(std::shared_ptr<frontend::WindowController> controller) = 0;
  // Unregisters; an unknown key is logged and changes nothing.
  virtual void removeWindowController(const std::string& key) = 0;

  virtual reswindow::ResourceController* resourceControllerForResourceID(const std::string& resourceID) = 0;
  virtual reswindow::ResourceController* resourceControllerForName(const std::string& key) = 0;
  virtual reswindow::ResourceController* resourceControllerWithLinkSet(const std::string& linkSet) = 0;
  virtual frontend::WindowController* windowControllerForName(const std::string& key) = 0;
  virtual frontend::WindowController* frontWindowController() = 0;
  virtual bool frontWindowIsResource() = 0;
  virtual frontend::WindowController* frontmostSearchResult() = 0;
  virtual frontend::WindowController* homePageController() = 0;
  // The resource IDs of the open resource windows, each once, sorted by title.
  virtual std::vector<std::string> listOfOpenResourceIDs() = 0;
  virtual std::vector<frontend::WindowController*> listOfOpenReports() = 0;
  virtual std::vector<frontend::WindowController*> listOfAllSearchControllers() = 0;
  // Every registered controller, in registration order.
  virtual std::vector<frontend::WindowController*> allWindowControllers() { return {}; }
  virtual std::vector<reswindow::ResourceController*> getReferenceTargetResourceControllers() = 0;
  virtual frontend::WindowController* searchTarget() = 0;

  // The resource window for a resource: an open one unless `forceNewWindow`,
  // else a new one (shown when `show`); null, after the "Missing Resource"
  // alert, when the resource's file is gone.
  virtual reswindow::ResourceController* openResource(const std::string& resourceID, bool forceNewWindow,
                                                      int windowType, bool show) = 0;
  // A new window, without a file, for a resource the catalogue does not
  // know, on which a jump shows the page that says so; null where there is
  // none.
  virtual reswindow::ResourceController* openUnknownResource(const std::string& /*resourceID*/, int /*windowType*/,
                                                             bool /*show*/) {
    return nullptr;
  }

  // The frame of a new window of the type.
  virtual platform::ViewRect frameRectForWindow(int windowType) = 0;
  // The frame a window of the type takes after the work area changed.
  virtual platform::ViewRect reviseWindowFrame(const platform::ViewRect& frame, int windowType) = 0;
  virtual platform::ViewRect availableScreenFrame() const = 0;
  // Checks the work area 0.1 s from now; calls meanwhile add nothing.
  virtual void scheduleUpdateAvailableScreenFrame() = 0;
};

// The command executor (`VApplicationState`): every menu item, link,
// favourite, workspace and URL event is a command string run here. Main
// thread only; a handler may run further commands from inside its own.
class CommandExecutor {
 public:
  virtual ~CommandExecutor() = default;

  // Runs a parsed command by its verb; true when a handler accepted it.
  virtual bool executeCommand(const VVestamarParameters& command) = 0;
  // Parses the string and runs it.
  virtual bool executeCommandString(std::string_view command) = 0;
  // The screen point of the latest contextual click; a coordinate that was
  // never given is -1.
  virtual platform::ViewPoint latestContextualClickPoint() const = 0;
};

// The state of one background job (`VJobCallback`), shared by the worker that
// does it and the main thread that shows its progress and lets the user
// cancel it.
class JobCallback {
 public:
  static constexpr std::int32_t kRunning = 0;
  static constexpr std::int32_t kMade = 1;
  static constexpr std::int32_t kCancelled = 2;
  static constexpr std::int32_t kSucceeded = 4;
  static constexpr std::int32_t kFailed = 8;

  virtual ~JobCallback() = default;
  virtual std::int32_t jobStatus() const = 0;
  // A running job becomes cancelled; answers whether it did.
  virtual bool abortJob() = 0;
};

// The application delegate's modal progress panel for a long job.
class SystemProgress {
 public:
  virtual ~SystemProgress() = default;
  virtual bool isDisplayingSystemProgress() const = 0;
  // Runs the panel until the job ends or the user cancels, which aborts the
  // job.
  virtual void displaySystemProgressPanel(std::shared_ptr<JobCallback> job) = 0;
};

// The application's menus (`VAppController`'s menu part): the menu bar that
// windows show, the submenus the front window supplies as it becomes main,
// and the openers its neighbours call. Main thread only.
class MainMenu {
 public:
  virtual ~MainMenu() = default;
  // What a window gives Window::setMenuBar.
  virtual platform::ui::MenuValidator& menuBar() = 0;
  // Null takes the submenu away; for the active index and the link set it
  // brings back the placeholder the menu started with.
  virtual void setPreviousSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  virtual void setNextSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  virtual void setBackSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  virtual void setForwardSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  virtual void setActiveIndexSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  virtual void setLinkSubmenu(std::shared_ptr<platform::ui::Menu> menu) = 0;
  // The search dialog that fits the resource (empty: none), with a term.
  virtual void openSearchForResource(const std::string& resourceID, const std::string& term) = 0;
  // The search dialog for the front resource window's resource.
  virtual void openSearchWithSearchTerm(const std::string& term) = 0;
  // The basic search dialog over a group of resources under its name.
  virtual void openBasicSearchForResources(const std::vector<std::string>& /*resourceIDs*/,
                                           const std::string& /*groupName*/) {}
  virtual void openHomePage() = 0;
  virtual void openInformationWindow() = 0;
  // The preferences at the pane of a toolbar item ("Vestamar Preference
  // WordLink Toolbar Item"), on the WordLink pane with the data type of that
  // title chosen (empty: as it was).
  virtual void openPreferences(const std::string& /*pane*/, const std::string& /*dataTypeTitle*/) {}
};

// One data type a resource supports, with its WordLink ratings
// (`VResourceDataType`).
struct VResourceDataType {
  std::string dataTypeName;
  bool isWordLinkable = false;
  std::uint32_t breadth = 0;
  std::uint32_t depth = 0;
  std::uint32_t ease = 0;
  std::string score = "0-100";
  std::string range;
  // 1 one-to-one, 2 one-to-many, 3 many-to-one, 4 many-to-many.
  std::uint32_t relation = 1;
  bool isSubtype = false;

  // WordLink's priority of the resource for this data type: the mean rating
  // times 100, in unsigned 32-bit arithmetic, truncated.
  std::uint32_t calculatePriority() const { return (breadth + depth + ease) * 100u / 3u; }
};

// The catalogue's record of one resource file (`VResource`). Never changes
// once made, so any thread may read it; it is also the page-script object
// pages see for a resource.
class Resource : public platform::ScriptHostObject {
 public:
  virtual const std::string& resourceID() const = 0;
  // The version text (an ISO 8601 date-time); versions compare as text.
  virtual const std::string& version() const = 0;
  virtual const std::string& fullPathToFile() const = 0;
  virtual const std::string& preferredTitle() const = 0;
  virtual const std::string& preferredSortTitle() const = 0;
  // Empty when the resource has none.
  virtual const std::string& abbreviatedResourceTitle() const = 0;
  // The first is the main type.
  virtual const std::vector<std::string>& resourceTypes() const = 0;
  virtual const std::vector<VResourceDataType>& supportedDataTypes() const = 0;
  // The metadata document as UTF-8; empty when there is none.
  virtual const std::string& metadataXML() const = 0;
  // Whether a type (any, or only the first) begins with `prefix`.
  virtual bool hasResourceTypeWithPrefix(std::string_view prefix, bool searchAllTypes = true) const = 0;

  // The titles, subjects and authors in display, sort and filter forms, as
  // the metadata gives them; a record without metadata has none.
  virtual const std::vector<searchui::VResourceNormalizedStrings>& normalizedTitles() const { return noStrings(); }
  virtual const std::vector<searchui::VResourceNormalizedStrings>& normalizedSubjects() const { return noStrings(); }
  virtual const std::vector<searchui::VResourceNormalizedStrings>& normalizedAuthors() const { return noStrings(); }
  // The preferred title's strings; all empty without metadata.
  virtual const searchui::VResourceNormalizedStrings& bestNormalizedTitle() const {
    static const searchui::VResourceNormalizedStrings kNone;
    return kNone;
  }
  // Plain comparison of the sort titles (code units, not locale-aware):
  // <0, 0 or >0.
  int comparePreferredSortTitle(const Resource& other) const {
    return preferredSortTitle().compare(other.preferredSortTitle());
  }

 private:
  static const std::vector<searchui::VResourceNormalizedStrings>& noStrings() {
    static const std::vector<searchui::VResourceNormalizedStrings> kNone;
    return kNone;
  }
};

using ResourceRef = std::shared_ptr<const Resource>;

// The front end's catalogue of installed resource files (`VResourceManager`).
// Look-ups are safe from any thread; the kind lists belong to the main
// thread.
class ResourceManager {
 public:
  virtual ~ResourceManager() = default;

  // The record of the ID or of an alternate ID; null when neither is known.
  virtual ResourceRef resourceForResourceID(const std::string& resourceID) const = 0;
  // Every catalogue entry, in no defined order.
  virtual std::vector<ResourceRef> installedResources() const = 0;
  // The records of the resources open in resource windows.
  virtual std::vector<ResourceRef> openResources() const = 0;
  // The records that became catalogue entries in the latest discovery.
  virtual std::vector<ResourceRef> lastInstalledResources() const = 0;
  // Whether a discovery has added or replaced an entry since start.
  virtual bool resourcesHaveChanged() const = 0;
  // Whether the catalogue was rebuilt from the files at this start; its
  // consumers then rebuild their own caches.
  virtual bool cachesHaveBeenCleared() const = 0;

  // Whether the ID's first type is a Bible's.
  virtual bool isBibleResource(const std::string& resourceID) const = 0;
  // Every file of the ID (alternate IDs not included), the catalogue entry
  // first.
  virtual std::vector<ResourceRef> allPathsForResourceID(const std::string& resourceID) const = 0;
  // The IDs of the entries having any type that begins with the prefix.
  virtual std::vector<std::string> resourceIDsWithTypePrefix(const std::string& typePrefix) const = 0;
  // The IDs of the entries whose first type begins with the prefix, by sort
  // title.
  virtual std::vector<std::string> allOfType(const std::string& typePrefix) const = 0;
  // The Bibles (any type a Bible's), by sort title. Main thread.
  virtual std::vector<std::string> bibleResourceIDs() = 0;
  // The catalogue as pages see it (the application object's `Librarian`).
  virtual std::shared_ptr<platform::ScriptHostObject> librarian() = 0;
  // A new resource object over the ID's record (the bridge's); null when
  // there is no record or no bridge. The two are alike; any thread.
  virtual std::shared_ptr<bridge::ResourceObject> openResource(const std::string& /*resourceID*/) const {
    return nullptr;
  }
  virtual std::shared_ptr<bridge::ResourceObject> forcedOpenResource(const std::string& resourceID) const {
    return openResource(resourceID);
  }
};

// The starburst that marks where a jump landed (`VVisualCue`): each resource
// window keeps one. Main thread only.
class VisualCue {
 public:
  virtual ~VisualCue() = default;
  // Every type shows the starburst.
  virtual void setCueType(const std::string& type) = 0;
  // Shows the cue centred at a screen point (bottom-left coordinates) for a
  // moment, above `over` and ending when it closes; `over` must outlive the
  // cue or close first.
  virtual void orderFrontAtPoint(platform::ViewPoint point, platform::ui::Window* over) = 0;
};

// The window of a report (`VReportWindow`): it announces each left press
// ("VReportWindowGotAMouseDown", the window's identifier as object) before
// it handles it, so tips and pop-ups over it close. Main thread only.
class ReportWindowFrame {
 public:
  virtual ~ReportWindowFrame() = default;
  virtual platform::ui::Window& window() = 0;
};

// The program's help book (the help manager): opens a page by its anchor.
class Help {
 public:
  virtual ~Help() = default;
  virtual void openHelpAnchor(std::string_view anchor) = 0;
};

// The news feeds as the home page shows them: the first feed (the
// publisher's) and the second (Vestamar's), each as markup of its items and
// of its latest items; empty when a feed has none. Registered by the
// program once the feeds are read. Main thread only.
class NewsFeeds {
 public:
  virtual ~NewsFeeds() = default;
  // `feed` 0 is the first feed, 1 the second.
  virtual std::string news(int feed) = 0;
  virtual std::string latestNews(int feed) = 0;
  // The user dismissed a latest item by its identifier.
  virtual void removeLatestNewsItem(const std::string& identifier) = 0;
};
// Posted when a feed's items changed.
inline constexpr const char* kNewsFeedUpdatedNotification = "VRSSNewsFeedUpdatedNotification";

// The shell's entry point, registered by the program (frontend/registry.h).
class Shell {
 public:
  virtual ~Shell() = default;
  // A new, hidden visual cue; null when the program shows none.
  virtual std::unique_ptr<VisualCue> makeVisualCue() { return nullptr; }
  // A new, hidden report window; null when the program shows none.
  virtual std::unique_ptr<ReportWindowFrame> makeReportWindow(const platform::ui::WindowOptions& /*options*/) {
    return nullptr;
  }
};

}  // namespace shell
