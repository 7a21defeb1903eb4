// VResourceController: the controller of one resource window. The window
// registry makes it and calls, in this order: setResourceType,
// setResourceID, loadUI, showWindow, setResourceFilePath, setResourceTitle,
// setupResource; then it registers it under its window key.
//
// The window is built in code: the resource pane (the engine view that the
// resource view `VResourceView` hosts), a substitute panel that takes its
// place when a page stands in for the text, and the status line. The
// controller owns the one display-side resource object (`::WindowResource`,
// which holds the title) and the resource view; the view borrows the
// resource. Opening a second file tears down the view and display first,
// then the title (with the resource object), then the file.
//
// What later parts of the window plug in: the contents outline, the
// toolbar, the reference box and the six submenus (seams below), navigation
// and history (resource_controller_navigation.cpp), the per-resource
// preferences (resource_controller_prefs.cpp), link sets
// (resource_controller_links.cpp), the active index and reference box
// (resource_controller_active_index.cpp), the workspace state
// (resource_controller_workspace.cpp) and menus.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/resource_window.h"
#include "core/xml/xml_dom.h"
#include "frontend/reswindow.h"
#include "frontend/shell.h"
#include "layout/winsys/messages.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"
#include "platform/view/geometry.h"
#include "platform/view/view_event.h"
#include "reswindow/active_index.h"
#include "reswindow/context_menu.h"
#include "reswindow/display_services.h"
#include "reswindow/link_sets.h"
#include "reswindow/navigation/reference_box.h"
#include "reswindow/navigation/resource_navigator.h"
#include "reswindow/reference_box_controls.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/selection_references.h"

class WindowResource;
class WindowTextRange;
struct CKardoResourceServices;
class CTitle;

namespace bridge {
class DataTypeManager;
}
namespace platform {
class Clipboard;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Control;
class Toolkit;
class MenuTarget;
class Toolbar;
class Window;
struct Menu;
struct MenuEntry;
struct ToolbarItem;
}  // namespace platform::ui

namespace reswindow {

class InterlinearSheetView;
class ResourceWindowPreferences;
class VInterlinearConfigurationController;
class VResourceController;
class VResourceView;

// A menu the window hands to the application's menu bar while it is main
// (Previous, Next, active index, link set, Back, Forward).
// Each item sends its action with its tag through the menu bar's responder
// chain, where the window's menu target takes it; an untitled item is a
// separator.
struct ResourceMenu {
  std::string title;
  struct Item {
    std::string title;
    std::string action;
    int tag = 0;
    bool checked = false;
  };
  std::vector<Item> items;

  // The items of a menu as the window's navigation code fills it, each
  // sending `action`.
  void fill(const MenuEntries& entries, std::string_view action);
};

// The application menu bar's six slots; null removes a menu.
class ResourceMenuBar {
 public:
  virtual ~ResourceMenuBar() = default;
  virtual void setPreviousSubmenu(const ResourceMenu* menu) = 0;
  virtual void setNextSubmenu(const ResourceMenu* menu) = 0;
  virtual void setActiveIndexSubmenu(const ResourceMenu* menu) = 0;
  virtual void setLinkSubmenu(const ResourceMenu* menu) = 0;
  virtual void setBackSubmenu(const ResourceMenu* menu) = 0;
  virtual void setForwardSubmenu(const ResourceMenu* menu) = 0;
};

// The contents outline beside the text; made by the table of contents.
class ContentsPane {
 public:
  virtual ~ContentsPane() = default;
  virtual void setView(VResourceView* view) = 0;
  virtual void reloadData() = 0;
  // The window's position moved: the outline's selection follows it.
  virtual void followPosition() {}
  // Whether the outline has the keyboard focus.
  virtual bool hasFocus() const { return false; }
  // While the outline has the focus the window's menu entries reach it
  // first: whether it takes an action ("performSetScale:"); then, for one it
  // takes, whether the entry is enabled (its state may change) and the
  // action itself.
  virtual bool takesMenuAction(std::string_view action) const {
    (void)action;
    return false;
  }
  virtual bool validateMenuEntry(platform::ui::MenuEntry& entry) const {
    (void)entry;
    return false;
  }
  virtual void performMenuEntry(const platform::ui::MenuEntry& sender) { (void)sender; }
};

// What the controller asks of its neighbours. The program fills it from its
// registry (MakeProgramControllerServices); tests hand in fakes.
struct ResourceControllerServices {
  platform::ui::Toolkit* toolkit = nullptr;
  const platform::UserDefaults* defaults = nullptr;
  platform::NotificationCenter* notifications = nullptr;
  platform::Clipboard* clipboard = nullptr;
  // The frame for a window type (the application delegate's).
  std::function<platform::ViewRect(int windowType)> frameRectForWindow;
  // Unregisters the window key (the application delegate's).
  std::function<void(const std::string& key)> removeWindowController;
  // The catalogue's metadata document (UTF-8) of a resource; empty for none.
  std::function<std::string(const std::string& resourceID)> metadataXML;
  std::function<bool(const std::string& resourceID)> isBibleResource;
  // Runs a command string (the command executor).
  std::function<void(const std::string& command)> executeCommandString;
  // The engine resource's services (catalogue records, citation formats).
  std::function<CKardoResourceServices()> resourceServices;
  // Finishes a resource object once its title is open (the library's data
  // type manager for its indexes); may be empty.
  std::function<void(::WindowResource&)> prepareResource;
  // The display's shared neighbours (settings table, colours, fonts, data
  // type manager); the controller, the loop and the cursor are set here.
  DisplayServices display;
  ResourceMenuBar* menuBar = nullptr;
  // Makes the contents outline; empty for none yet.
  std::function<std::unique_ptr<ContentsPane>(VResourceController&)> makeContentsPane;
  // Makes the substitute page over the window's web view "substituteView";
  // empty shows a plain panel naming the page instead.
  std::function<std::unique_ptr<SubstitutePage>(VResourceController&)> makeSubstitutePage;
  // Makes the interlinear sheet's window over the resource window; empty
  // for none yet.
  std::function<std::unique_ptr<InterlinearSheetView>(VResourceController&)> makeInterlinearSheet;
  // The view's script values: its text-range collection and the page's
  // resource object; empty answers null.
  std::function<std::shared_ptr<platform::ScriptHostObject>(VResourceController&)> makeViewTextRanges;
  std::function<std::shared_ptr<platform::ScriptHostObject>(const std::string& resourceID)> resourceScriptObject;
  // The window's action text for a workspace key; empty answers "".
  std::function<std::string(VResourceController&, const std::string& key)> queryActionText;
  // Makes the window's visual cue (the shell's); empty: the window shows
  // none.
  std::function<std::unique_ptr<shell::VisualCue>()> makeVisualCue;
  // Other resource windows: by window key, and the first in a link set (by
  // its notification name); empty or null for none.
  std::function<ResourceController*(const std::string& key)> resourceControllerForName;
  std::function<ResourceController*(const std::string& linkSet)> resourceControllerWithLinkSet;
  // The translation of a label or tooltip of the toolbar; empty (or an
  // empty answer) keeps the English key.
  Localizer localize;
  // The shared bookmark and favourite lists (tag, title, command); empty
  // until the shell has them.
  std::function<void(int tag, const std::string& title, const std::string& command)> setBookmark;
  std::function<void(const std::string& title, const std::string& command)> addFavorite;
  // Sees each message the view sends to the engine window (traces, tests).
  std::function<void(std::uint32_t message, WPARAM wParam, LPARAM lParam)> viewMessageSent;

  // What the context menu's actions reach beyond the window; each may be
  // empty (null). The application's part of the menu's responder chain
  // ("openInformationWindowContextual:").
  std::function<platform::ui::MenuTarget*()> applicationMenuTarget;
  // Runs a parsed command (the command executor).
  std::function<void(const shell::VVestamarParameters& command)> executeCommand;
  // The search dialog with a query for the front resource window.
  std::function<void(const std::string& query)> openSearchWithSearchTerm;
  // The preferences at a pane, with the WordLink data type of that title.
  std::function<void(const std::string& pane, const std::string& dataTypeTitle)> openPreferences;
  // Searches the resources for a query without a dialog (the search
  // gadget); false when nothing can.
  std::function<bool(const std::string& query, const std::vector<std::string>& resourceIDs)> searchResources;
  // The resource IDs of the open resource windows, and of every installed
  // resource.
  std::function<std::vector<std::string>()> openResourceIDs;
  std::function<std::vector<std::string>()> installedResourceIDs;
};

class VResourceController final : public ResourceController,
                                  public platform::ScriptHostObject,
                                  public std::enable_shared_from_this<VResourceController> {
 public:
  static constexpr int kDefaultResourceType = 4;
  // Identifiers of the window's controls (their accessible ids).
  static constexpr const char* kTextViewId = "textView";
  static constexpr const char* kStatusLineId = "statusTextView";
  static constexpr const char* kSubstituteId = "substituteView";
  static constexpr const char* kContentsPaneId = "contentsPane";
  static constexpr const char* kTocViewId = "tocView";
  static constexpr const char* kWindowType = "resource";

  explicit VResourceController(ResourceControllerServices services);
  ~VResourceController() override;
  VResourceController(const VResourceController&) = delete;
  VResourceController& operator=(const VResourceController&) = delete;

  // --- frontend::WindowController ---
  void setWindowKey(const std::string& key) override { windowKey_ = key; }
  const std::string& windowKey() const override { return windowKey_; }
  platform::ui::Window* window() override { return window_.get(); }
  void showWindow() override;
  void makeWindowKeyAndOrderFront() override;
  // Pages reach the window through the controller itself.
  std::shared_ptr<platform::ScriptHostObject> scriptObject() override { return weak_from_this().lock(); }

  // --- Creation, in the opener's order ---
  void setResourceType(int windowType) override;
  int resourceType() const { return resourceType_; }
  void setResourceID(const std::string& resourceID) override { resourceID_ = resourceID; }
  // Builds the window once; a second call does nothing.
  void loadUI() override;
  // Opens the file. A file that fails to open shows an alert naming the
  // resource and closes the window, which is then not open.
  void setResourceFilePath(const std::string& path) override;
  void setResourceTitle(const std::string& title) override;
  // Applies the per-resource preferences.
  void setupResource() override;
  // Whether a file is open and its display made.
  bool isOpen() const override { return finishedInitialize_; }
  void setKeepsWindowWhenOpeningFails(bool keep) override { keepsWindowWhenOpeningFails_ = keep; }

  // --- Accessors ---
  const std::string& resourceID() const override { return resourceID_; }
  const std::string& resourceTitle() const { return resourceTitle_; }
  const std::string& resourceFilePath() const { return resourceFilePath_; }
  // The link set's notification name; empty when unlinked.
  const std::string& linkSet() const override { return links_.linkSet(); }
  // A notification name, or a set's letter.
  void setLinkSet(const std::string& linkSet) { links_.setLinkSet(linkSet); }
  bool isReferenceTarget() const override { return navigator_.isReferenceTarget(); }
  std::string currentReference() const override { return currentReference_; }
  // Ranges of the display's event commands (resource_controller_selection.cpp).
  std::optional<std::string> savedRangeText(const std::string& saved, const std::string& format) override;
  std::optional<std::vector<std::string>> savedRangeReferences(const std::string& saved,
                                                               const std::string& options) override;
  void setCurrentReference(const std::string& reference) { currentReference_ = reference; }
  VResourceView* textView() const { return textView_.get(); }
  ContentsPane* tocView() const { return contents_.get(); }
  ::WindowResource* resourceImp() const { return resource_.get(); }
  CTitle* title() const;
  platform::ViewRect frameRect() const;
  // The article and offset the view reports; -1 before it does.
  void setArticle(std::uint32_t article, std::int32_t offset);
  std::uint32_t currentArticle() const { return curArticle_; }
  std::int32_t currentOffset() const { return curOffset_; }
  bool resourceIsInterlinear() const;
  bool resourceIsBible() const;
  bool resourceHasIndex() const { return true; }
  bool resourceHasInlineStrongs() const;
  const XmlDom::XmlDocument& resourceMetadata() const { return resourceMetadata_; }

  // --- Window duties ---
  void setStatusTextValue(const std::string& text) override;
  // Shows the cue at the screen point while "ShowVisualCues" is on.
  void showVisualCue(const std::string& cueType, platform::ViewPoint point) override;
  bool printResource() override;
  bool hasSelection() const override;
  std::string statusText() const;
  void copy();
  void aboutThisResource();
  void reloadContentsPane() override;
  // Closes the resource file.
  void reset();
  void searchCollectionChanged();
  void defaultFontChanged();
  // Runs "user|event=out|source=<window key>", which closes an open tip.
  void clearTipWindowHack();
  void windowDidBecomeMain();
  void windowDidResignMain();
  void windowWillClose();
  // Opens the interlinear sheet (resource_controller_interlinear.cpp) with
  // the resource's lines, the stored order and the default; its OK stores
  // and applies the new order.
  void performInterlinearConfig();
  VInterlinearConfigurationController* interlinearSheet() const { return interlinearSheet_.get(); }

  // --- Per-resource preferences (resource_controller_prefs.cpp) ---
  // Null before setupResource.
  ResourceWindowPreferences* preferences() const { return preferences_.get(); }
  bool contentsShowing() const { return tocShowing_; }
  // The application's "DefaultZoom" (100 when unset or out of range).
  int defaultZoom() const;
  // Gives the resource view the keyboard focus.
  void makeTextViewFirstResponder();

  // --- Menus (filled by navigation, link sets and the active index) ---
  ResourceMenu& previousMenu() { return previousMenu_; }
  ResourceMenu& nextMenu() { return nextMenu_; }
  ResourceMenu& activeIndexMenu() { return activeIndexMenu_; }
  ResourceMenu& linkMenu() { return linkMenu_; }
  ResourceMenu& backMenu() { return backMenu_; }
  ResourceMenu& forwardMenu() { return forwardMenu_; }

  // --- Substitute page ---
  void showSubstituteView(const std::string& pageName, const shell::VVestamarParameters& command,
                          bool addToHistory) override;
  void setSubstituteView();
  void unsetSubstituteView();
  bool hasSubstituteView() const { return substituteShown_; }

  // --- Navigation and history (resource_controller_navigation.cpp; the
  // working is the navigator's, reswindow/navigation/) ---
  bool goToReference(const std::string& reference, const std::string& position, const std::string& navID) override;
  bool goToReference(const std::string& reference, const std::string& position, const std::string& navID,
                     bool raiseNotification);
  bool goToPosition(const std::string& position, const std::string& navID) override;
  bool goToSearchArticle(const std::string& article, const std::string& hit, const std::string& navID) override;
  bool goToRelative(int step, const std::string& unit, const std::string& navID) override;
  void wordLinkGoToReference(const std::string& reference);
  void performNext() { navigator_.performNext(); }
  void performPrevious() { navigator_.performPrevious(); }
  // A navigation-unit item or the Previous or Next button was chosen.
  void setJumpSettings(const JumpSender& sender);
  // Forgets every entry and records the current place as the only one.
  void clearHistory();
  // `tag` is a history menu item's (9000 + index); any other steps once.
  void performBack(int tag = -1);
  void performForward(int tag = -1);
  bool canPerformBack() const { return navigator_.canPerformBack(); }
  bool canPerformForward() const { return navigator_.canPerformForward(); }
  void performSelectReferenceLocation(int tag) { navigator_.performSelectReferenceLocation(tag); }
  void performToggleRefTarget() { navigator_.performToggleRefTarget(); }
  const NavigationHistory& history() const { return navigator_.history(); }
  int historyCurrent() const { return static_cast<int>(navigator_.history().current()); }
  // The "HVR-AOL:" position of the window; none without a display.
  std::optional<std::string> getPosition() const;
  std::string getDescriptiveTitle() { return navigator_.getDescriptiveTitle(); }
  std::optional<std::string> referenceForCurrentPosition() { return navigator_.referenceForCurrentPosition(); }
  std::vector<std::string> referencesForCurrentPosition() { return navigator_.referencesForCurrentPosition(); }
  const std::string& navType() const { return navigator_.navType(); }
  ResourceNavigator& navigator() { return navigator_; }
  // The reference box: its controls are found in the window by their
  // identifiers (ReferenceBoxControls); attachReferenceBox finds them again
  // once a toolbar has placed them.
  ReferenceBoxControls& referenceBox() { return referenceBox_; }
  void attachReferenceBox();

  // --- Link sets (resource_controller_links.cpp) ---
  // The link menu's, the link button's or its text-only form's command;
  // null re-joins the set of the stored letter (a workspace's restore).
  void setLink(const LinkSender* sender);
  void doSetLinkA() override;
  WindowLinks& links() { return links_; }
  const WindowLinks& links() const { return links_; }

  // --- Active index and the reference box (resource_controller_active_index.cpp) ---
  // Reads the metadata into the active-index menu and makes its default
  // active.
  void populateActiveIndexMenu();
  // The name becomes the active index; the box takes the form it wants.
  void setActiveIndex(const std::string& name);
  // An item of the active-index menu (or of the toolbar's copies, tag 9000
  // and up) was chosen; null re-applies the active index. Both store it.
  struct ActiveIndexSender {
    int tag = 0;
    std::string title;
    bool isMenuItem = true;
  };
  void performSetActiveIndex(const ActiveIndexSender* sender);
  const ActiveIndex& activeIndex() const { return index_; }
  void toggleReferenceBox();
  void focusReferenceBox() override { referenceBox_.grabFocus(); }

  // --- Context menu (resource_controller_context_menu.cpp) ---
  // A right click's menu: the window becomes key and main, the menu is
  // rebuilt and the view pops it up at the kept right-button release.
  void showContextMenu(const shell::VVestamarParameters& parameters) override;
  // Rebuilds the menu from the selection and answers it.
  std::shared_ptr<platform::ui::Menu> reloadContextMenu();
  const std::shared_ptr<platform::ui::Menu>& contextMenu() const { return contextMenu_; }
  // The information window shows what lies at the latest contextual click.
  void forceInformationWindowUpdate() override;
  // The references of the selection in the data types the metadata makes
  // active (page numbers only with `includePages`), consecutive Bible verses
  // merged into ranges; empty without a selection.
  std::vector<std::string> getActiveMilestones(bool includePages);
  // One reference "browse", several "short", joined by "; ", a rendering
  // equal to the one before it left out.
  std::string renderReferences(const std::vector<std::string>& references);
  // The English long rendering as plain text, language tags removed (the
  // queries' form).
  std::string renderReferencePlain(const std::string& reference);

  // --- Menu actions (resource_controller_menus.cpp) ---
  // The window's part of the menu bar's chain: Copy while the text has a
  // selection, Back and Forward while the history allows, the zoom and the
  // contents pane; nothing while a substitute page stands in.
  platform::ui::MenuTarget* menuTarget() override;

  // --- Toolbar (resource_controller_toolbar.cpp) ---
  // "com.kardo.vestamar.restoolbar_<n>", one number per window made.
  const std::string& toolbarIdentifier() const { return toolbarIdentifier_; }
  // The items as the toolbar shows them, left to right.
  const std::vector<std::string>& toolbarItemIdentifiers() const { return toolbarItems_; }
  // The item last built for an identifier; null when none was.
  const ResourceToolbarItem* toolbarItem(const std::string& identifier) const;
  // Enables the items and follows the reference target, the link set and
  // the zoom; the toolbar asks on idle after each event.
  void validateToolbar();
  // Goes to what the user entered in the reference box. Text that is no
  // reference of the active index (a parse scored below 100), or one the
  // resource lacks, leaves the window where it is: the box shows the
  // current place again and the toolkit beeps.
  void performPassageTextModified();
  void performGo() { performPassageTextModified(); }

  // --- Workspace state and the link command (resource_controller_workspace.cpp) ---
  // "jump|res=<resource ID>" and, when the window has a position,
  // "|pos=<position>".
  std::string getLinkCommand() const override;
  WorkspaceProperties getWorkspaceProperties() const override;
  void setWorkspaceProperties(const WorkspaceProperties& properties) override;
  // The window's place as a bookmark (the menu item's tag) or a favourite:
  // its descriptive title and link command.
  void setAsBookmark(int tag);
  void addToFavorites();

  // The window's place moved: the reference box, the link set, the history
  // entry and the contents follow (with the notification for the link set
  // unless `notify` is off).
  void positionChanged() { positionChangedWithNotification(true); }
  void positionChangedWithNotification(bool notify);

  // --- What the selection refers to (resource_controller_selection.cpp) ---
  // The records of the selection (of the caret's place without one), the
  // context menu's offers: its text as a text reference, the references
  // listed in it, and word-study records when none of those is a lemma.
  // `leaveOutHidden` leaves hidden text out of the text and the listing.
  // Empty without a display.
  std::vector<SelectionReference> getReferencesFromParametersDoHidable(bool leaveOutHidden);
  // The range's plain text as a text reference with the range's fields;
  // none when it parses to no reference.
  std::optional<SelectionReference> getTextReferenceFromTextRange(::WindowTextRange& range, bool leaveOutHidden);
  // The references of one data type (at most 65535) in the selection, or
  // the data types present in it; none without a selection or when nothing
  // is found.
  std::optional<std::vector<std::string>> convertSelectionToReferencesWithDataType(const std::string& dataType);
  std::optional<std::vector<std::string>> convertSelectionToDataTypes();
  // The text as an XPath string literal.
  static std::string createSelectionString(std::string_view text);

  // --- Page scripts ---
  const platform::ScriptClass& scriptClass() const override;
  // The resource view's script object ("TextRanges", "Resource"), kept
  // after the first use.
  std::shared_ptr<platform::ScriptHostObject> viewScriptObject();
  std::shared_ptr<platform::ScriptHostObject> viewTextRanges();
  std::shared_ptr<platform::ScriptHostObject> viewResourceObject();
  std::string queryActionText(const std::string& key);
  bool canGoToPrevious(const std::string& navType);
  bool canGoToNext(const std::string& navType);
  void goToPrevious(const std::string& navType);
  void goToNext(const std::string& navType);

 private:
  // The controller as the engine resource and the display reach it.
  class EngineFace final : public resource_window::Controller, public DisplayController {
   public:
    explicit EngineFace(VResourceController& owner) : owner_(owner) {}
    std::string resourceID() const override { return owner_.resourceID_; }
    std::string windowKey() const override { return owner_.windowKey_; }
    void positionChanged() override { owner_.positionChanged(); }

   private:
    VResourceController& owner_;
  };

  // The controller as its navigation reaches it.
  class NavigationFace final : public NavigationHost {
   public:
    explicit NavigationFace(VResourceController& owner) : owner_(owner) {}
    NavigationDisplay* navigationDisplay() override;
    NavigationResource* navigationResource() override;
    const shell::Resource* catalogueRecord() override;
    std::string windowKey() const override { return owner_.windowKey_; }
    bool finishedInitialize() const override { return owner_.finishedInitialize_; }
    bool usesComboBox() const override { return owner_.index_.usesComboBox(); }
    std::string activeIndex() const override { return owner_.index_.name(); }
    std::string linkSetNotification() const override;
    std::optional<std::string> lastFollowedReference() const override;
    void setCurrentReference(const std::string& reference) override { owner_.setCurrentReference(reference); }
    ReferenceBox& referenceBox() override { return owner_.referenceBox_; }
    void processPositionChange() override;
    void makeKeyAndOrderFront() override { owner_.makeWindowKeyAndOrderFront(); }
    void historyMenusChanged() override;
    void navigationUnitsChanged() override;
    // The view is syncing after a change; its report of the place is not a
    // new change.
    bool inViewUpdate() const { return inViewUpdate_; }
    // Drops the adapters: the display and the resource object were remade.
    void forgetAdapters();

   private:
    VResourceController& owner_;
    // Adapters over the current display and resource object, remade when
    // either is replaced.
    std::unique_ptr<NavigationDisplay> display_;
    const void* displayOf_ = nullptr;
    std::unique_ptr<NavigationResource> resource_;
    const void* resourceOf_ = nullptr;
    // The catalogue entry last looked up.
    std::shared_ptr<const shell::Resource> record_;
    bool inViewUpdate_ = false;
  };

  // The controller as its link set reaches it.
  class LinkFace final : public LinkWindow {
   public:
    explicit LinkFace(VResourceController& owner) : owner_(owner) {}
    std::string windowKey() const override { return owner_.windowKey_; }
    std::optional<std::string> referenceOfWindow(const std::string& key) override;
    std::optional<std::string> windowInLinkSet(const std::string& notification) override;
    std::string currentReference() const override { return owner_.currentReference_; }
    void setLastFollowedReference(const std::string& reference) override { owner_.lastCurrentReference_ = reference; }
    std::string activeIndex() const override { return owner_.index_.name(); }
    void setActiveIndexName(const std::string& name) override { owner_.index_.setName(name); }
    bool declaresDataType(const std::string& name) const override { return owner_.index_.declares(name); }
    void follow(const std::string& reference) override;
    void reapplyActiveIndex() override { owner_.performSetActiveIndex(nullptr); }
    void linkImagesChanged() override { owner_.linkMenuChanged(); }

   private:
    VResourceController& owner_;
  };

  // The registered data type bridge; null when none is.
  static bridge::DataTypeManager* dataTypeManager();
  // English rendering of a reference in a style; "" without a bridge.
  std::string renderReference(const std::string& reference, const std::string& style);
  // Whether the metadata offers the data type as an active index.
  bool isActiveDataType(const std::string& name) const;
  ContextMenuInput contextMenuInput();
  // Pops the built menu up over the text view at the right click.
  void popUpContextMenu(const platform::ViewEvent& clickEvent);
  platform::ui::MenuTarget* applicationMenuTarget() const {
    return services_.applicationMenuTarget ? services_.applicationMenuTarget() : nullptr;
  }
  // The context menu's actions on the reference an entry carries
  // (resource_controller_menus.cpp).
  void performContextAction(std::string_view action, const platform::ui::MenuEntry& sender);
  void runSearchGadget(const std::string& query, const std::vector<std::string>& resourceIDs);
  // The window's range of the selection; none without a display or when
  // nothing is selected.
  std::unique_ptr<::WindowTextRange> selectedRange() const;
  // The display's range of a saved string; none without a display or when
  // the string makes none.
  std::unique_ptr<::WindowTextRange> savedRange(const std::string& saved) const;

  void linkMenuChanged();
  void activeIndexMenuChanged();
  // The English title of a data type (the active-index menu's items).
  std::string dataTypeTitle(const std::string& name) const;

  ResourceNavigator::Services navigationServices();
  // Fills the Previous and Next menus from the metadata's navigation types.
  void populateNavigationMenus();

  // Parses the catalogue's metadata document, then sets the window's
  // toolbar up (resource_controller_toolbar.cpp): its identifier, icons
  // only, validation by the controller.
  void setupToolbar();
  // --- Toolbar (resource_controller_toolbar.cpp) ---
  platform::ui::Toolbar* toolbar() const;
  // Builds the items of the current list and puts them in the toolbar.
  void showToolbar();
  ToolbarItemSource toolbarItemSource() const;
  platform::ui::ToolbarItem renderToolbarItem(const ResourceToolbarItem& item);
  // A pop-up's menu as it stands now.
  std::vector<platform::ui::MenuItem> toolbarMenu(const std::string& identifier);
  // The entries of an item's menu form, for the toolbar's overflow menu.
  std::vector<platform::ui::MenuItem> toolbarMenuForm(const std::string& identifier);
  // A click on Previous, Next, Back or Forward.
  void performToolbarButton(const std::string& identifier, ToolbarAction action);
  void performToolbarAction(ToolbarAction action, int tag);
  void wireToolbarControls();
  // The toolbar's reference box follows the active index's form; answers
  // whether it changed (no toolbar: nothing to change).
  bool swapToolbarReferenceBox(bool useComboBox);
  void observeNotifications();
  void placeWindow();
  void makeTextView();
  // Tears down the view and display, then the title and resource object.
  void closeResource();
  void failOpening(const std::string& reason);
  void handMenusToMenuBar(bool give);
  // One of the six menus changed: the menu bar shows it anew while the
  // window is main.
  void menusChanged();
  platform::ui::Control* control(const char* identifier) const;

  // The window as its per-resource preferences reach it.
  class PreferencesFace;
  // The window as the menu bar reaches it.
  class MenuFace;
  std::shared_ptr<MenuFace> menuFace_;

  ResourceControllerServices services_;
  EngineFace engineFace_{*this};
  std::shared_ptr<ResourceWindowPreferences> preferences_;
  // Goes first: it holds the zoom-default observer.
  std::shared_ptr<PreferencesFace> preferencesFace_;
  std::unique_ptr<platform::ui::Window> window_;
  // After the window: the cue sits above it and goes first.
  std::unique_ptr<shell::VisualCue> cue_;
  std::unique_ptr<VResourceView> textView_;
  std::shared_ptr<platform::ui::Menu> contextMenu_;
  std::unique_ptr<ContentsPane> contents_;
  std::unique_ptr<SubstitutePage> substitute_;
  // Made on first use; the sheet's window goes after its controller.
  std::unique_ptr<InterlinearSheetView> interlinearSheetView_;
  std::unique_ptr<VInterlinearConfigurationController> interlinearSheet_;
  std::unique_ptr<::WindowResource> resource_;  // holds the title
  std::vector<platform::NotificationToken> observers_;

  std::string resourceTitle_;
  std::string resourceID_;
  std::string windowKey_;
  std::string resourceFilePath_;
  std::string currentReference_;
  std::string lastCurrentReference_;
  ActiveIndex index_;
  std::string substituteName_;
  std::string toolbarIdentifier_;
  std::vector<std::string> toolbarItems_;
  std::map<std::string, ResourceToolbarItem> toolbarModel_;
  bool comboBoxVisible_ = false;
  int resourceType_ = kDefaultResourceType;
  bool tocShowing_ = false;
  bool finishedInitialize_ = false;
  bool windowInitialized_ = false;
  bool substituteShown_ = false;
  bool closed_ = false;
  bool keepsWindowWhenOpeningFails_ = false;
  // The six menus are in the application's menu bar (the window is main).
  bool menusHanded_ = false;
  std::uint32_t curArticle_ = 0xFFFFFFFFu;
  std::int32_t curOffset_ = -1;
  XmlDom::XmlDocument resourceMetadata_;
  std::shared_ptr<platform::ScriptHostObject> viewScript_;
  std::shared_ptr<platform::ScriptHostObject> viewTextRanges_;
  std::shared_ptr<platform::ScriptHostObject> viewResource_;
  ResourceMenu previousMenu_{"com.kardo.vestamar.res.previous", {}};
  ResourceMenu nextMenu_{"com.kardo.vestamar.res.next", {}};
  ResourceMenu activeIndexMenu_;
  ResourceMenu linkMenu_;
  ResourceMenu backMenu_;
  ResourceMenu forwardMenu_;
  // Navigation: after the services and the window key it reads.
  NavigationFace navigationFace_{*this};
  ReferenceBoxControls referenceBox_{services_.notifications, [this] { return windowKey_; }};
  ResourceNavigator navigator_{navigationFace_, navigationServices()};
  LinkFace linkFace_{*this};
  WindowLinks links_{linkFace_, services_.notifications};
};

// The resource window's maker for the window registry: each call makes a
// new controller over the services.
std::shared_ptr<ResourceController> MakeResourceController(ResourceControllerServices services);

}  // namespace reswindow
