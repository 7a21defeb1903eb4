/*
 * Gives resource windows the services they run on, as a table of callbacks and pointers filled in
 * by makeResourceController. Most callbacks look up the catalogue, the application delegate, the
 * command executor or another registered part at the moment they are called, and answer with a
 * neutral value or do nothing when it is not registered. Windows can therefore be made before
 * those parts exist. The display settings, colours, menu bar and parsed metadata records belong to
 * ProgramResourceWindows and are shared by all its windows through raw pointers.
 */
#include "reswindow/resource_windows.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/page_roots.h"
#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "library/common_components.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "resource/window/window_resource.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/control_text_ranges.h"
#include "reswindow/display_settings.h"
#include "reswindow/interlinear_sheet_window.h"
#include "reswindow/main_menu_bar.h"
#include "reswindow/resource_controller.h"
#include "reswindow/tooltip_window.h"

namespace reswindow {

namespace {

// Null when no catalogue is registered, so callers check before use. The registry is asked each
// time and the pointer is not kept, which lets a later registration take effect. Delegate below
// works the same way.
shell::ResourceManager* Catalogue() {
  return frontend::isRegistered<shell::ResourceManager>() ? &frontend::implementation<shell::ResourceManager>()
                                                          : nullptr;
}

shell::AppController* Delegate() {
  return frontend::isRegistered<shell::AppController>() ? &frontend::implementation<shell::AppController>() : nullptr;
}

// A catalogue entry as the engine resource reads it: its version and its
// parsed metadata.
class InstalledRecord final : public resource_window::InstalledResource {
 public:
  explicit InstalledRecord(shell::ResourceRef entry) : entry_(std::move(entry)) {
    // The metadata is parsed once, here. An entry with empty XML skips the parser and leaves
    // metadata_ null, which metadataDocument reports as a null pointer.
    std::string xml = entry_->metadataXML();
    if (!xml.empty()) metadata_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }
  std::string version() const override { return entry_->version(); }
  // The pointer leads into this object, so it is good only as long as the record itself.
  const XmlDom::XmlDocument* metadataDocument() const override { return metadata_.IsNull() ? nullptr : &metadata_; }

 private:
  // Kept because version() asks the entry on each call, while the metadata stays as it was at
  // construction.
  shell::ResourceRef entry_;
  XmlDom::XmlDocument metadata_;
};

// The window registry's look-ups, through the registered delegate.
void WireRegistryLookups(ResourceControllerServices& services) {
  // Without a delegate a window still needs a usable frame, so it gets 700 by 600 at (100, 100).
  services.frameRectForWindow = [](int type) {
    shell::AppController* delegate = Delegate();
    return delegate != nullptr ? delegate->frameRectForWindow(type) : platform::ViewRect{100, 100, 700, 600};
  };
  services.resourceControllerForName = [](const std::string& key) -> ResourceController* {
    shell::AppController* delegate = Delegate();
    return delegate != nullptr ? delegate->resourceControllerForName(key) : nullptr;
  };
  services.resourceControllerWithLinkSet = [](const std::string& linkSet) -> ResourceController* {
    shell::AppController* delegate = Delegate();
    return delegate != nullptr ? delegate->resourceControllerWithLinkSet(linkSet) : nullptr;
  };
  services.removeWindowController = [](const std::string& key) {
    if (shell::AppController* delegate = Delegate()) delegate->removeWindowController(key);
  };
  // No delegate reads as no open resources, so callers can loop over the answer without a check.
  services.openResourceIDs = []() -> std::vector<std::string> {
    shell::AppController* delegate = Delegate();
    return delegate != nullptr ? delegate->listOfOpenResourceIDs() : std::vector<std::string>{};
  };
}

// The catalogue's answers and resource objects.
void WireCatalogue(ResourceControllerServices& services) {
  services.metadataXML = [](const std::string& resourceID) {
    shell::ResourceManager* catalogue = Catalogue();
    // A missing catalogue and an unknown ID both end as a null entry, and so as empty metadata.
    shell::ResourceRef entry = catalogue != nullptr ? catalogue->resourceForResourceID(resourceID) : nullptr;
    return entry ? entry->metadataXML() : std::string();
  };
  services.isBibleResource = [](const std::string& resourceID) {
    shell::ResourceManager* catalogue = Catalogue();
    return catalogue != nullptr && catalogue->isBibleResource(resourceID);
  };
  // The view's "Resource": the catalogue's resource object for pages.
  services.resourceScriptObject = [](const std::string& resourceID) -> std::shared_ptr<platform::ScriptHostObject> {
    shell::ResourceManager* catalogue = Catalogue();
    return catalogue != nullptr ? catalogue->openResource(resourceID) : nullptr;
  };
  // The view's "TextRanges": ranges over resource objects of the catalogue.
  services.makeViewTextRanges = [](VResourceController& window) -> std::shared_ptr<platform::ScriptHostObject> {
    // The ranges object gets a weak pointer, so it does not keep its window alive. weak_from_this
    // needs a window that is already owned by a shared_ptr; before that the pointer is empty. The
    // inner lambda captures nothing and finds the catalogue anew for each resource.
    return std::make_shared<VResourceControlTextRanges>(window.weak_from_this(), [](const std::string& resourceID) {
      shell::ResourceManager* catalogue = Catalogue();
      return catalogue != nullptr ? catalogue->openResource(resourceID) : nullptr;
    });
  };
  services.installedResourceIDs = []() -> std::vector<std::string> {
    std::vector<std::string> ids;
    if (shell::ResourceManager* catalogue = Catalogue()) {
      for (const shell::ResourceRef& entry : catalogue->installedResources()) {
        // Null entries in the catalogue's list are skipped, so every ID returned comes from a real
        // entry.
        if (entry) ids.push_back(entry->resourceID());
      }
    }
    return ids;
  };
}

// Commands, menus, searches and the shell's and reports' parts, through their registrations.
void WireCommands(ResourceControllerServices& services) {
  // With no executor registered the command is dropped without a word; the caller gets no sign of
  // it. The same holds for the other callbacks here that return nothing.
  services.executeCommandString = [](const std::string& command) {
    if (frontend::isRegistered<shell::CommandExecutor>())
      frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
  };
  services.makeVisualCue = []() -> std::unique_ptr<shell::VisualCue> {
    return frontend::isRegistered<shell::Shell>() ? frontend::implementation<shell::Shell>().makeVisualCue() : nullptr;
  };
  // The page shown in place of the text: the reports' swap.
  services.makeSubstitutePage = [](VResourceController& window) -> std::unique_ptr<SubstitutePage> {
    // Null tells the window that there is no page to swap in, since nothing provides reports.
    if (!frontend::isRegistered<reports::Reports>()) return nullptr;
    return frontend::implementation<reports::Reports>().makeSubstitutePage(window);
  };
  services.executeCommand = [](const shell::VVestamarParameters& command) {
    if (frontend::isRegistered<shell::CommandExecutor>())
      frontend::implementation<shell::CommandExecutor>().executeCommand(command);
  };
  services.openSearchWithSearchTerm = [](const std::string& query) {
    if (frontend::isRegistered<shell::MainMenu>())
      frontend::implementation<shell::MainMenu>().openSearchWithSearchTerm(query);
  };
  services.openPreferences = [](const std::string& pane, const std::string& dataTypeTitle) {
    if (frontend::isRegistered<shell::MainMenu>())
      frontend::implementation<shell::MainMenu>().openPreferences(pane, dataTypeTitle);
  };
  services.searchResources = [](const std::string& query, const std::vector<std::string>& resourceIDs) {
    // The && stops before the lookup when no search windows are registered, so false can mean that
    // as well as a refusal by searchResources itself.
    return frontend::isRegistered<searchui::SearchWindows>() &&
           frontend::implementation<searchui::SearchWindows>().searchResources(query, resourceIDs);
  };
}

}  // namespace

// The catalogue's entries as the engine resources ask for them, parsed once
// per entry.
struct ProgramResourceWindows::Records final : resource_window::ResourceManager {
  const resource_window::InstalledResource* resourceForResourceID(const std::string& resourceID) override {
    shell::ResourceManager* catalogue = Catalogue();
    shell::ResourceRef entry = catalogue != nullptr ? catalogue->resourceForResourceID(resourceID) : nullptr;
    // An ID that is not in the catalogue returns before the map is touched, so no empty slot is
    // made for it.
    if (!entry) return nullptr;
    // For a new ID operator[] makes an empty pair, and the test below then builds the record.
    // Later calls with the same entry return the kept record without parsing again. When the
    // catalogue holds a different entry for the ID, the record is replaced, and pointers handed
    // out earlier for that ID are no longer valid.
    auto& kept = records[resourceID];
    if (!kept.second || kept.first != entry) kept = {entry, std::make_unique<InstalledRecord>(entry)};
    return kept.second.get();
  }
  // Keyed by resource ID. Each record sits behind its own unique_ptr, so adding others does not
  // move it and its address stays good until it is replaced.
  std::map<std::string, std::pair<shell::ResourceRef, std::unique_ptr<InstalledRecord>>> records;
};

// The settings objects are made once here and shared by every window, so they must live as long as
// the windows that use them. The display settings read the defaults passed in, while the colours
// read the standard ones.
ProgramResourceWindows::ProgramResourceWindows(platform::ui::Toolkit& toolkit, const platform::UserDefaults& defaults,
                                               platform::NotificationCenter& notifications)
    : toolkit_(toolkit),
      defaults_(defaults),
      notifications_(notifications),
      records_(std::make_unique<Records>()),
      menuBar_(std::make_unique<MainMenuBar>()),
      displaySettings_(std::make_unique<UserDefaultsDisplaySettings>(defaults)),
      // The drawing layer reads its colours from the program's own defaults.
      displayColours_(std::make_unique<UserDefaultsDisplayColours>(platform::UserDefaults::standard())) {}

// Defined here, after Records, because destroying the owned Records needs its full definition.
ProgramResourceWindows::~ProgramResourceWindows() = default;

// Fills a new services table for each window and moves it into the controller. Several callbacks
// capture this, and the table holds raw pointers to members, so this object must outlive the
// controllers it makes.
std::shared_ptr<ResourceController> ProgramResourceWindows::makeResourceController() {
  ResourceControllerServices services;
  services.toolkit = &toolkit_;
  services.defaults = &defaults_;
  services.notifications = &notifications_;
  Records* records = records_.get();
  // Builds a new value on each call, but its resources pointer is the shared Records, so all
  // windows use the same parsed metadata.
  services.resourceServices = [records, this] {
    CKardoResourceServices resource;
    resource.resources = records;
    resource.defaults = &defaults_;
    return resource;
  };
  // The manager is fetched when the display asks for it, not while the window is being made.
  services.display.dataTypeManager = [] { return GetDataTypeManager(); };
  services.display.settings = displaySettings_.get();
  services.display.colours = displayColours_.get();
  services.menuBar = menuBar_.get();
  services.setBookmark = [this](int tag, const std::string& title, const std::string& command) {
    // places_ is read when the user acts, so a handler set after the window was made still counts.
    // With none set, the request is ignored.
    if (places_.setBookmark) places_.setBookmark(tag, title, command);
  };
  services.addFavorite = [this](const std::string& title, const std::string& command) {
    if (places_.addFavorite) places_.addFavorite(title, command);
  };
  services.makeContentsPane = MakeToolkitContentsPane;
  // The local pointer lets the lambda below capture just the toolkit instead of this.
  platform::ui::Toolkit* toolkit = &toolkit_;
  services.makeInterlinearSheet = [toolkit](VResourceController& controller) {
    return MakeToolkitInterlinearSheet(*toolkit, controller);
  };
  // The target returned is the same member for all windows and is never null; whether an action
  // has a handler is settled later, in ApplicationTarget::target.
  services.applicationMenuTarget = [this]() -> platform::ui::MenuTarget* { return &applicationTarget_; };
  WireRegistryLookups(services);
  WireCatalogue(services);
  WireCommands(services);
  // The move must come last, since the Wire functions above still write into services.
  return MakeResourceController(std::move(services));
}

// Passes the action on to whatever the application's menu bar has for it at that moment. Null,
// here for a main menu that is not registered, means that no target was found.
platform::ui::MenuTarget* ProgramResourceWindows::ApplicationTarget::target(std::string_view action) const {
  if (!frontend::isRegistered<shell::MainMenu>()) return nullptr;
  return frontend::implementation<shell::MainMenu>().menuBar().targetFor(action);
}

// Each call makes a separate window owned by the caller alone. It is given the toolkit by pointer,
// so the toolkit must outlive it.
std::unique_ptr<TooltipWindow> ProgramResourceWindows::makeTooltipWindow(TooltipForm form) {
  TooltipWindowServices services;
  services.toolkit = &toolkit_;
  services.application = frontend::SharedApplicationObject;
  services.pathForNamedFile = frontend::PathForNamedFile;
  return std::make_unique<VTooltipWindow>(std::move(services), form);
}

}  // namespace reswindow
