/*
 * Runs one resource window from its building to its teardown. loadUI makes the window, its
 * controls and an empty engine view; setResourceFilePath then opens the file into the resource
 * object, gives that object a title and hands both to the view, which builds the display. Errors
 * in opening go to failOpening, which either closes the window or leaves it with an empty view.
 * closeResource is the teardown shared by reopening, failure and destruction. The window's
 * callbacks pass the six menus to and from the menu bar and unregister the controller on closing,
 * and the script tables near the end let pages query and steer it.
 */
#include "reswindow/resource_controller.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "files/io/describe_load_error.h"
#include "frontend/command_parameters.h"
#include "layout/title/title.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/view/device.h"
#include "resource/window/window_resource.h"
#include "reswindow/interlinear_configuration.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"

namespace reswindow {

namespace {

constexpr const char* kFacility = "Resource";
// The least size of the text pane; the window's frame gives the rest.
constexpr platform::ViewSize kTextViewSize{160, 40};
// How long after the window resigns main the tip is closed.
constexpr std::chrono::milliseconds kClearTipDelay{100};

unicode::ustring Wide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

}  // namespace

// The body reads services_, since the parameter has been moved from. No window is made here; that
// waits for loadUI.
VResourceController::VResourceController(ResourceControllerServices services) : services_(std::move(services)) {
  // Made ahead of any file, so the first setResourceFilePath finds an object without a title and
  // can use the view loadUI made instead of tearing it down.
  resource_ = std::make_unique<::WindowResource>(
      &engineFace_, services_.resourceServices ? services_.resourceServices() : CKardoResourceServices{});
  if (services_.makeVisualCue) cue_ = services_.makeVisualCue();
}

VResourceController::~VResourceController() {
  // Before the window's close handlers go: the cue has a place in them.
  cue_.reset();
  // Needs the window's controls, so it runs while window_ is still there.
  if (substituteShown_) unsetSubstituteView();
  links_.stopObserving();
  referenceBox_.attach(nullptr, nullptr);
  // The observers' callbacks capture this, so their tokens go before the view and the title they
  // would touch.
  observers_.clear();
  // The outline borrows the view, so it lets go before closeResource deletes it.
  if (contents_) contents_->setView(nullptr);
  if (textView_) textView_->setController(nullptr);
  closeResource();
  // The handlers call into this object. They are cleared before close(), or closing would run
  // windowWillClose on a controller that is half destroyed.
  if (window_) {
    window_->onClosed = nullptr;
    window_->onBecameKey = nullptr;
    window_->onResignedKey = nullptr;
    if (!window_->isClosed()) window_->close();
  }
}

// --- Window ---

void VResourceController::showWindow() {
  // Once closed_ is set, by the user's closing or by a failed opening, the window is not brought
  // back.
  if (window_ && !closed_) window_->makeKeyAndOrderFront();
}

void VResourceController::makeWindowKeyAndOrderFront() { showWindow(); }

// Before loadUI the type is only stored, and loadUI places the window by it; afterwards a new type
// moves the window at once.
void VResourceController::setResourceType(int windowType) {
  resourceType_ = windowType;
  if (window_) placeWindow();
}

void VResourceController::placeWindow() {
  // Without a frame function the window keeps the frame it has.
  if (!window_ || !services_.frameRectForWindow) return;
  window_->setFrame(services_.frameRectForWindow(resourceType_));
}

// Null before loadUI, after a failed one, or when the window has no such control, so callers test
// the answer.
platform::ui::Control* VResourceController::control(const char* identifier) const {
  return window_ ? window_->control(identifier) : nullptr;
}

// Does nothing without a toolkit. When the toolkit makes no window, window_ stays null, so a later
// call tries again.
void VResourceController::loadUI() {
  if (window_ || services_.toolkit == nullptr) return;
  platform::ui::WindowOptions options;
  options.identifier = "resourceWindow";
  options.title = resourceTitle_;
  // Placed once, by the type given before (placeWindow below).
  options.frame = {0, 0, kTextViewSize.width, kTextViewSize.height};
  window_ = services_.toolkit->makeWindow(options);
  if (!window_) {
    services_.toolkit->beep();
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, kFacility, "Unable to load our nib!");
    return;
  }
  using platform::ui::Layout;
  // The contents pane, hidden until shown, holds the outline beside the text.
  Layout pane = Layout::box("splitView", false,
                            {Layout::box(kContentsPaneId, true, {Layout::outline(kTocViewId)}),
                             Layout::engineView(kTextViewId, kTextViewSize)});
  pane.expands = true;
  // The reference box is the toolbar's; a backend without toolbars shows
  // it above the text.
  std::vector<Layout> rows;
  // Rows run from top to bottom: the plain reference box if there is no toolbar, the text pane,
  // the substitute and the status line.
  if (window_->toolbar() == nullptr) rows.push_back(ReferenceBoxControls::PlainLayout());
  rows.push_back(std::move(pane));
  // The substitute page's web view where the program makes pages, else a
  // plain panel naming the page.
  if (services_.makeSubstitutePage) {
    Layout page = Layout::webView(kSubstituteId);
    page.expands = true;
    // Most windows never need it: the web engine starts with its first page.
    page.deferred = true;
    rows.push_back(std::move(page));
  } else {
    rows.push_back(Layout::label(kSubstituteId, ""));
  }
  rows.push_back(Layout::statusLine(kStatusLineId));
  window_->setContent(Layout::box("resourceWindowContent", true, std::move(rows)));
  // Both start hidden, which agrees with substituteShown_ and tocShowing_ starting false.
  if (platform::ui::Control* substitute = control(kSubstituteId)) substitute->setHidden(true);
  if (platform::ui::Control* contents = control(kContentsPaneId)) contents->setHidden(true);

  std::weak_ptr<VResourceController> weak = weak_from_this();
  // These callbacks hold a plain this; the destructor unsets the three of them before it closes
  // the window.
  window_->onBecameKey = [this] { windowDidBecomeMain(); };
  window_->onResignedKey = [this] { windowDidResignMain(); };
  window_->onClosed = [this] { windowWillClose(); };
  (void)weak;

  // What the window's loading set up.
  setupToolbar();
  // Comes after setupToolbar, which parses the metadata document that these menus are filled from.
  populateNavigationMenus();
  // The items read the navigation units; the reference box's controls are
  // in the toolbar once it shows them.
  showToolbar();
  attachReferenceBox();
  // Reads the same metadata and makes a default index active. That also picks the reference box's
  // form, so the box must already be attached.
  populateActiveIndexMenu();
  linkMenuChanged();
  observeNotifications();
  placeWindow();
  makeTextView();
  // The outline is made after the text view so that it can be given the view straight away.
  // Whenever the view is remade, the outline has to be given the new one.
  if (services_.makeContentsPane) {
    contents_ = services_.makeContentsPane(*this);
    if (contents_) contents_->setView(textView_.get());
  }
  setStatusTextValue("");
}

// Builds an empty view over the engine control's host; the file's title and resource are handed to
// it later by setResourceFilePath. Without that control or its host, textView_ is left as it was.
void VResourceController::makeTextView() {
  platform::ui::Control* pane = control(kTextViewId);
  if (pane == nullptr || pane->hostView() == nullptr) return;
  ResourceViewServices view;
  view.loop = services_.toolkit != nullptr ? &services_.toolkit->loop() : nullptr;
  view.defaults = services_.defaults;
  view.clipboard = services_.clipboard;
  if (services_.toolkit != nullptr) {
    platform::ui::Toolkit* toolkit = services_.toolkit;
    platform::Clipboard* clipboard = services_.clipboard;
    // Captures the two pointers and not this. With no clipboard in the services, the device's
    // clipboard is looked up at each call.
    view.publishClipboard = [toolkit, clipboard] {
      toolkit->publishClipboard(clipboard != nullptr ? *clipboard : platform::currentDevice().clipboard());
    };
    view.publishSelection = [toolkit](const platform::Clipboard& selection) { toolkit->publishSelection(selection); };
  }
  view.messageSent = services_.viewMessageSent;
  // A copy, so the controller, loop and cursor set below belong to this view alone and
  // services_.display stays as the program filled it.
  view.display = services_.display;
  view.display.controller = &engineFace_;
  // A loop given with the display services wins over the toolkit's.
  if (view.display.loop == nullptr) view.display.loop = view.loop;
  // Holds the control itself, so the window must outlive the view. The member order sees to that:
  // textView_ is declared after window_ and is destroyed before it.
  view.display.setCursor = [pane](platform::ui::CursorShape shape) { pane->setCursor(shape); };
  view.popUpContextMenu = [this](const platform::ViewEvent& clickEvent) { popUpContextMenu(clickEvent); };
  textView_ = std::make_unique<VResourceView>(*pane->hostView(), std::move(view));
  textView_->setController(this);
}

// Called once, from loadUI; a second call would register the callbacks twice. They run on the
// posting thread and touch the view, so these notifications must be posted on the main thread.
void VResourceController::observeNotifications() {
  links_.observeClearAll();
  if (services_.notifications == nullptr) return;
  platform::NotificationCenter& center = *services_.notifications;
  observers_.push_back(center.addObserver("VDefaultFontChanged", std::nullopt,
                                          platform::NotificationDelivery::PostingThread,
                                          [this](const platform::Notification&) { defaultFontChanged(); }));
  observers_.push_back(center.addObserver("com.kardo.vestamar.res.searchCollectionChanged", std::nullopt,
                                          platform::NotificationDelivery::PostingThread,
                                          [this](const platform::Notification&) { searchCollectionChanged(); }));
}

void VResourceController::setResourceTitle(const std::string& title) {
  // Kept even without a window, as loadUI takes the new window's title from here.
  resourceTitle_ = title;
  if (window_) window_->setTitle(title);
}

// --- Opening ---

void VResourceController::closeResource() {
  // The cached script objects stand for the old resource, so they are dropped and made anew when a
  // page next asks. Calling this function again is harmless: it finds only nulls.
  viewScript_.reset();
  viewTextRanges_.reset();
  viewResource_.reset();
  // The view and its display go first: they borrow the title.
  if (textView_) {
    textView_->setController(nullptr);
    textView_.reset();
  }
  // The resource object closes and deletes the title, then its file.
  resource_.reset();
  // From here isOpen() answers false until another file has opened completely.
  finishedInitialize_ = false;
  windowInitialized_ = false;
}

// Works in three stages: clear away an earlier file, open the new one with each error turned into
// words in `failure`, then build the display. A closed window ignores the call.
void VResourceController::setResourceFilePath(const std::string& path) {
  if (closed_) return;
  // resource_ is null here after a failed opening that kept the window; that case also gets a
  // fresh view.
  if (resource_ == nullptr || resource_->GetTitleObject() != nullptr || finishedInitialize_) {
    // A second file: a fresh view, resource object and title.
    closeResource();
    makeTextView();
    if (contents_) contents_->setView(textView_.get());
  }
  if (resource_ == nullptr) {
    resource_ = std::make_unique<::WindowResource>(
        &engineFace_, services_.resourceServices ? services_.resourceServices() : CKardoResourceServices{});
  }
  // A substitute page would otherwise keep covering the newly opened text.
  if (substituteShown_) unsetSubstituteView();
  resourceFilePath_ = path;
  if (LogLevelEnabled(kLogInfo))
    LogMessage(kLogInfo, kFacility, "Opening resource for display: %s", resourceID_.c_str());

  std::string failure;
  try {
    const unicode::ustring wide = Wide(path);
    // OpenByPath answers 0 for success. The title below is built from the entries of the opened
    // file, so this has to come first.
    if (resource_->OpenByPath(wide.c_str()) != 0) {
      failure = "The file could not be opened.";
    } else {
      // Owned here until it has opened, so a failed or throwing Open() deletes it.
      auto title = std::make_unique<CTitle>(resource_->contentEntry(), resource_->indexEntry());
      if (!title->Open()) {
        failure = "The file's text could not be read.";
      } else {
        const unicode::ustring id = Wide(resourceID_);
        title->SetStoredResourceId(id.c_str());
        // Ownership passes to the resource object. If Initialize or prepareResource throws after
        // this, failOpening frees the title through closeResource.
        resource_->SetTitleObject(title.release());
        resource_->Initialize();
        if (services_.prepareResource) services_.prepareResource(*resource_);
      }
    }
  } catch (const std::exception& error) {
    // The engine's errors say in words what is wrong with the file; their
    // what text is that of the failed check.
    failure = io::DescribeLoadError(error);
  } catch (...) {
    failure = "The file is damaged.";
  }
  // Failures are dealt with outside the try block, from a string of their own, so the exception is
  // already gone when the alert runs.
  if (!failure.empty()) {
    failOpening(failure);
    return;
  }

  CTitle* title = resource_->GetTitleObject();
  // Set before the display is built, so no refresh is needed here, unlike in defaultFontChanged.
  // An empty setting leaves the title's own default.
  if (services_.defaults != nullptr) {
    const std::string font = services_.defaults->textValue("DefaultResourceFont");
    if (!font.empty()) title->SetDefaultFont(Wide(font).view());
  }
  if (textView_) {
    textView_->setController(this);
    // The title and the resource object are handed over first, because initializeKardoDisplay
    // builds the display from them.
    textView_->setResourceTitle(title);
    textView_->setResourceInfo(resource_.get());
    textView_->initializeKardoDisplay();
  }
  windowInitialized_ = true;
  finishedInitialize_ = true;
  // Comes last because it records the current place as the only history entry, and navigation
  // reads finishedInitialize_ and the display.
  clearHistory();
}

void VResourceController::failOpening(const std::string& reason) {
  if (LogLevelEnabled(kLogError))
    LogMessage(kLogError, kFacility, "Cannot open resource %s (%s): %s", resourceID_.c_str(), resourceFilePath_.c_str(),
               reason.c_str());
  // Clears whatever the attempt left behind, perhaps a title already held by the resource object,
  // and the view with it.
  closeResource();
  if (keepsWindowWhenOpeningFails_) {
    // An empty view, as a window without a file has, until the caller shows
    // why in its place.
    makeTextView();
    if (contents_) contents_->setView(textView_.get());
    // closed_ stays false on this path, so another file can still be opened in the same window.
    return;
  }
  if (services_.toolkit != nullptr) {
    platform::ui::Alert alert;
    alert.identifier = "resourceOpenFailedAlert";
    alert.style = platform::ui::Alert::Style::kWarning;
    // In the opener's order the title is set only after the file is opened, so on a first opening
    // the alert usually names the resource by its ID.
    const std::string& name = resourceTitle_.empty() ? resourceID_ : resourceTitle_;
    alert.message = "The resource \"" + name + "\" could not be opened.";
    alert.information = reason;
    alert.buttons = {{"Close", "closeButton"}};
    services_.toolkit->runAlert(alert, window_.get());
  }
  // Set before closing, so that nothing run by the close can show the window or open a file again.
  // The close then reaches windowWillClose through onClosed, which unregisters the controller.
  closed_ = true;
  if (window_ && !window_->isClosed()) window_->close();
}

void VResourceController::reset() {
  // Closes just the file. Unlike closeResource, it leaves the resource object and the view in
  // place.
  if (resource_) resource_->CloseResourceFile();
}

// --- Accessors ---

CTitle* VResourceController::title() const { return resource_ ? resource_->GetTitleObject() : nullptr; }

platform::ViewRect VResourceController::frameRect() const {
  if (!window_) return {};
  const platform::ViewRect frame = window_->frame();
  // Only the size is taken and the origin is dropped: a window at 100, 50 that measures 800 by 600
  // answers {0, 0, 800, 600}.
  return {0, 0, frame.width, frame.height};
}

void VResourceController::setArticle(std::uint32_t article, std::int32_t offset) {
  curArticle_ = article;
  curOffset_ = offset;
}

bool VResourceController::resourceIsInterlinear() const {
  CTitle* current = title();
  return current != nullptr && current->GetInterlinearData(false) != nullptr;
}

bool VResourceController::resourceIsBible() const {
  return services_.isBibleResource && services_.isBibleResource(resourceID_);
}

bool VResourceController::resourceHasInlineStrongs() const {
  ResourceDisplay* display = textView_ ? textView_->kardoResourceDisplay() : nullptr;
  // The display is asked what it lacks, hence the negation. No view, display or resource counts as
  // having none.
  return display != nullptr && display->GetResource() != nullptr && !display->LacksDisplayOption("inline-strongs");
}

// --- Window duties ---

void VResourceController::setStatusTextValue(const std::string& text) {
  if (platform::ui::Control* line = control(kStatusLineId)) line->setText(text);
}

bool VResourceController::printResource() {
  platform::ui::Control* view = window_ ? window_->control(kTextViewId) : nullptr;
  return view != nullptr && view->print();
}

bool VResourceController::hasSelection() const { return textView_ && textView_->hasSelection(); }

void VResourceController::showVisualCue(const std::string& cueType, platform::ViewPoint point) {
  // The setting is read for each cue, so a change takes effect with the next one. Without defaults
  // no cue is shown.
  if (!cue_ || services_.defaults == nullptr || !services_.defaults->boolValue("ShowVisualCues")) return;
  cue_->setCueType(cueType);
  cue_->orderFrontAtPoint(point, window_.get());
}

std::string VResourceController::statusText() const {
  platform::ui::Control* line = control(kStatusLineId);
  return line != nullptr ? line->text() : std::string();
}

void VResourceController::copy() {
  if (textView_) textView_->copy();
}

void VResourceController::aboutThisResource() {
  shell::VVestamarParameters command;
  // setValue takes the value first and the key second: "AboutResource" goes under "name" and the
  // resource ID under "res".
  command.setValue("report", "");
  command.setValue("AboutResource", "name");
  command.setValue(resourceID_, "res");
  if (services_.executeCommandString) services_.executeCommandString(command.render());
}

void VResourceController::reloadContentsPane() {
  // A hidden outline is left alone.
  if (contents_ && tocShowing_) contents_->reloadData();
}

void VResourceController::searchCollectionChanged() {
  ResourceDisplay* display = textView_ ? textView_->kardoResourceDisplay() : nullptr;
  if (display == nullptr || textView_->edit() == nullptr) return;
  // Marks the results in the existing display, then asks the host for a repaint; the file is not
  // reopened.
  display->HighlightSearchResults();
  textView_->hostView().setNeedsDisplay();
}

void VResourceController::defaultFontChanged() {
  if (services_.defaults == nullptr) return;
  const std::string font = services_.defaults->textValue("DefaultResourceFont");
  CTitle* current = title();
  // An empty setting changes nothing, so the font applied last stays in use.
  if (font.empty() || current == nullptr) return;
  current->SetDefaultFont(Wide(font).view());
  if (textView_) textView_->refresh();
}

void VResourceController::clearTipWindowHack() {
  if (services_.executeCommandString) services_.executeCommandString(shell::PointerLeftWindowCommand(windowKey_));
}

void ResourceMenu::fill(const MenuEntries& entries, std::string_view action) {
  // Replaces the items and leaves the menu's own title. An entry without a title becomes a
  // separator and gets no action, while its tag and check mark are still copied.
  items.clear();
  for (const MenuEntry& entry : entries)
    items.push_back({entry.title, entry.title.empty() ? std::string() : std::string(action), entry.tag, entry.on});
}

// The bar receives the addresses of this controller's own menus, or nulls to take them away. The
// state is noted even without a bar, as menusChanged goes by it.
void VResourceController::handMenusToMenuBar(bool give) {
  menusHanded_ = give;
  ResourceMenuBar* bar = services_.menuBar;
  if (bar == nullptr) return;
  bar->setPreviousSubmenu(give ? &previousMenu_ : nullptr);
  bar->setNextSubmenu(give ? &nextMenu_ : nullptr);
  bar->setActiveIndexSubmenu(give ? &activeIndexMenu_ : nullptr);
  bar->setLinkSubmenu(give ? &linkMenu_ : nullptr);
  bar->setBackSubmenu(give ? &backMenu_ : nullptr);
  bar->setForwardSubmenu(give ? &forwardMenu_ : nullptr);
}

void VResourceController::menusChanged() {
  // Handing over the same menus again makes the bar show their new items. A window that is not
  // main must not do this, or it would replace the main window's menus.
  if (menusHanded_) handMenusToMenuBar(true);
}

void VResourceController::windowDidBecomeMain() { handMenusToMenuBar(true); }

void VResourceController::windowDidResignMain() {
  handMenusToMenuBar(false);
  if (services_.toolkit == nullptr) return;
  std::weak_ptr<VResourceController> weak = weak_from_this();
  // The controller may be gone when the 100 ms have passed, so the timer holds it weakly and then
  // does nothing.
  services_.toolkit->loop().after(kClearTipDelay, [weak] {
    if (std::shared_ptr<VResourceController> self = weak.lock()) self->clearTipWindowHack();
  });
}

void VResourceController::windowWillClose() {
  // Set first, so showWindow and setResourceFilePath do nothing from here on.
  closed_ = true;
  links_.stopObserving();
  handMenusToMenuBar(false);
  // Unregistering may drop the registry's hold on this controller while the
  // window's callback still runs: keep it until the loop's next turn.
  std::shared_ptr<VResourceController> self = weak_from_this().lock();
  // A controller that never got a window key has nothing to unregister.
  if (services_.removeWindowController && !windowKey_.empty()) services_.removeWindowController(windowKey_);
  // The posted task carries its own reference, and the controller is destroyed there if that was
  // the last one.
  if (self && services_.toolkit != nullptr) services_.toolkit->loop().post([self]() mutable { self.reset(); });
}

// --- Substitute page ---

void VResourceController::showSubstituteView(const std::string& pageName, const shell::VVestamarParameters& command,
                                             bool addToHistory) {
  substituteName_ = pageName;
  // One page object serves every substitute page of this window. Its type is set before
  // setSubstituteView, which ends by updating it.
  if (!substitute_ && services_.makeSubstitutePage) substitute_ = services_.makeSubstitutePage(*this);
  if (substitute_) substitute_->setSwapType(pageName);
  setSubstituteView();
  // The entry's optional part is left unset; the rendered command alone describes the page.
  if (addToHistory) navigator_.replaceHistory({std::nullopt, command.render()});
}

void VResourceController::setSubstituteView() {
  // Hides the text and the outline together, since "splitView" holds both.
  if (platform::ui::Control* pane = control("splitView")) pane->setHidden(true);
  if (platform::ui::Control* page = control(kSubstituteId)) {
    // The plain panel names the page (a web view ignores it).
    page->setText(substituteName_ + (resourceTitle_.empty() ? std::string() : ": " + resourceTitle_));
    page->setHidden(false);
  }
  substituteShown_ = true;
  if (window_ && !closed_) window_->makeKeyAndOrderFront();
  // Updated last, when the page's control is visible and the window is in front.
  if (substitute_) substitute_->update();
}

// Undoes setSubstituteView but keeps the page object for the next use. Without a window only the
// flag changes.
void VResourceController::unsetSubstituteView() {
  if (platform::ui::Control* page = control(kSubstituteId)) page->setHidden(true);
  if (platform::ui::Control* pane = control("splitView")) pane->setHidden(false);
  substituteShown_ = false;
}

// --- Scripts ---

namespace {

// The cast is unchecked. It holds because the tables below are handed out by
// VResourceController::scriptClass, so self is a controller.
VResourceController& Self(platform::ScriptHostObject& self) { return static_cast<VResourceController&>(self); }

// Scripts may pass too few arguments or other types; a missing or non-string one is read as an
// empty string.
std::string Argument(std::span<const platform::ScriptValue> arguments, std::size_t index) {
  return index < arguments.size() && arguments[index].isString() ? arguments[index].asString() : std::string();
}

const platform::ScriptProperty kControllerProperties[] = {
    {"Type",
     [](platform::ScriptHostObject&) { return platform::ScriptValue::string(VResourceController::kWindowType); }},
    {"Name", [](platform::ScriptHostObject& self) { return platform::ScriptValue::string(Self(self).windowKey()); }},
    {"Caption",
     [](platform::ScriptHostObject& self) { return platform::ScriptValue::string(Self(self).resourceTitle()); }},
    {"View",
     [](platform::ScriptHostObject& self) {
       // A page reads null while the window has no text view.
       std::shared_ptr<platform::ScriptHostObject> view = Self(self).viewScriptObject();
       return view ? platform::ScriptValue::hostObject(std::move(view)) : platform::ScriptValue::null();
     }},
};

const platform::ScriptMethod kControllerMethods[] = {
    {"HasSubstituteView", 0,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
       return platform::ScriptValue::boolean(Self(self).hasSubstituteView());
     }},
    {"QueryActionText", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       return platform::ScriptValue::string(Self(self).queryActionText(Argument(arguments, 0)));
     }},
    {"HasSelection", 0,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
       return platform::ScriptValue::boolean(Self(self).hasSelection());
     }},
    {"CanGoToPrevious", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       return platform::ScriptValue::boolean(Self(self).canGoToPrevious(Argument(arguments, 0)));
     }},
    {"CanGoToNext", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       return platform::ScriptValue::boolean(Self(self).canGoToNext(Argument(arguments, 0)));
     }},
    {"GoToPrevious", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       Self(self).goToPrevious(Argument(arguments, 0));
       return platform::ScriptValue();
     }},
    {"GoToNext", 1,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
       Self(self).goToNext(Argument(arguments, 0));
       return platform::ScriptValue();
     }},
    {"GetPosition", 0,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
       std::optional<std::string> position = Self(self).getPosition();
       // Null tells a page that the window has no position, which an empty string would not.
       return position ? platform::ScriptValue::string(*position) : platform::ScriptValue::null();
     }},
    {"GetResourceID", 0,
     [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
       return platform::ScriptValue::string(Self(self).resourceID());
     }},
};

const platform::ScriptClass kControllerClass{"VResourceController", kControllerMethods, kControllerProperties};

// The resource view as pages see it: two properties only.
class ViewScriptObject final : public platform::ScriptHostObject {
 public:
  // Weak because the controller keeps this object in viewScript_; a shared pointer back would form
  // a cycle, and neither would be freed.
  explicit ViewScriptObject(std::weak_ptr<VResourceController> controller) : controller_(std::move(controller)) {}
  const platform::ScriptClass& scriptClass() const override;
  std::shared_ptr<VResourceController> controller() const { return controller_.lock(); }

 private:
  std::weak_ptr<VResourceController> controller_;
};

platform::ScriptValue HostOrNull(std::shared_ptr<platform::ScriptHostObject> object) {
  return object ? platform::ScriptValue::hostObject(std::move(object)) : platform::ScriptValue::null();
}

const platform::ScriptProperty kViewProperties[] = {
    {"TextRanges",
     [](platform::ScriptHostObject& self) {
       // Locked for the length of the call, so the controller cannot go away midway. If it is
       // already gone, the property reads null.
       std::shared_ptr<VResourceController> owner = static_cast<ViewScriptObject&>(self).controller();
       return HostOrNull(owner ? owner->viewTextRanges() : nullptr);
     }},
    {"Resource",
     [](platform::ScriptHostObject& self) {
       std::shared_ptr<VResourceController> owner = static_cast<ViewScriptObject&>(self).controller();
       return HostOrNull(owner ? owner->viewResourceObject() : nullptr);
     }},
};

const platform::ScriptClass kViewClass{"VResourceView", {}, kViewProperties};

// Defined down here because the property table casts to ViewScriptObject and so needs the class
// complete, while this function needs the table.
const platform::ScriptClass& ViewScriptObject::scriptClass() const { return kViewClass; }

}  // namespace

const platform::ScriptClass& VResourceController::scriptClass() const { return kControllerClass; }

std::shared_ptr<platform::ScriptHostObject> VResourceController::viewScriptObject() {
  // Tested before the cached object is considered, so pages get null whenever there is no view.
  if (!textView_) return nullptr;
  if (!viewScript_) viewScript_ = std::make_shared<ViewScriptObject>(weak_from_this());
  return viewScript_;
}

std::shared_ptr<platform::ScriptHostObject> VResourceController::viewTextRanges() {
  // Made on first use and kept until closeResource. An answer of null is not remembered, so the
  // maker is asked again next time.
  if (!viewTextRanges_ && services_.makeViewTextRanges) viewTextRanges_ = services_.makeViewTextRanges(*this);
  return viewTextRanges_;
}

std::shared_ptr<platform::ScriptHostObject> VResourceController::viewResourceObject() {
  // Made for the resource ID held at first use; a changed ID shows only after closeResource has
  // dropped the object.
  if (!viewResource_ && services_.resourceScriptObject) viewResource_ = services_.resourceScriptObject(resourceID_);
  return viewResource_;
}

std::shared_ptr<ResourceController> MakeResourceController(ResourceControllerServices services) {
  // Shared ownership is required: weak_from_this() serves the script objects, the tip timer and
  // the closing of the window, and would answer null for a controller held any other way.
  return std::make_shared<VResourceController>(std::move(services));
}

}  // namespace reswindow
