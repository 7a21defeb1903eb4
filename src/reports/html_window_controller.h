// VHTMLWindowController: the base of every report window. One window shows
// one of our pages in a web view above a status line, a progress bar and
// its stop (and, for the search results, pause) button. The page gets two
// roots, `external` (the controller, its script class below) and
// `Application`; the window gives the shell its key, its link command for
// workspaces, bookmarks and favourites, zoom per report name, progress and
// closing.
//
// Creation follows a fixed order: the window is built and placed by window
// type, the stored zoom applied and the work-area and zoom notifications
// observed; the window stays hidden and no page is loaded. A subclass then
// sets its title, builds its command bar and loads its page (loadPage).
//
//   auto report = std::make_shared<MyReportController>(services, descriptor, parameters, windowType);
//   report->loadPage();        // the subclass's own step
//   delegate.registerReportWindowController(report);  // sets the window key
//   report->makeWindowKeyAndOrderFront();
//
// Closing sends the page "ProgressStop" first, lets the page go, unregisters
// the window and fires every deferred page call still queued; the
// controller itself goes on the next loop turn. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/command_parameters.h"
#include "frontend/reports.h"
#include "frontend/window_controller.h"
#include "frontend/workspace_entry.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"
#include "platform/view/geometry.h"
#include "reports/page_calls.h"
#include "reports/report_context_menu.h"

namespace bridge {
class Application;
class Report;
}  // namespace bridge
namespace platform {
class EventLoop;
class ScriptEngine;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Control;
class MenuTarget;
class Toolkit;
class Window;
struct MenuEntry;
struct WindowOptions;
}  // namespace platform::ui
namespace shell {
class ReportWindowFrame;
class VisualCue;
}  // namespace shell
namespace web {
class PageHost;
}

namespace reports {

class VHTMLWindowController;

// What a report window asks of its neighbours. The program fills it
// (ProgramReports); tests hand in fakes. Empty functions do nothing or
// answer nothing.
struct ReportServices {
  platform::ui::Toolkit* toolkit = nullptr;
  // The window's accessible id; empty: VHTMLWindowController::kWindowId.
  std::string windowId;
  const platform::UserDefaults* defaults = nullptr;
  platform::NotificationCenter* notifications = nullptr;
  // The window (the shell's `VReportWindow`); empty or null: a plain window
  // of the toolkit.
  std::function<std::unique_ptr<shell::ReportWindowFrame>(const platform::ui::WindowOptions& options)> makeReportWindow;
  // The application object of pages; null before it is made.
  std::function<bridge::Application*()> application;
  // The application delegate's placement and registry.
  std::function<platform::ViewRect(int windowType)> frameRectForWindow;
  std::function<platform::ViewRect(const platform::ViewRect& frame, int windowType)> reviseWindowFrame;
  std::function<void(const std::string& key)> removeWindowController;
  // Runs a command string (the command executor).
  std::function<void(const std::string& command)> executeCommandString;
  // Takes the menu bar's Previous and Next submenus away.
  std::function<void()> clearPreviousAndNextSubmenus;
  // The window's visual cue (the shell's); empty: the window shows none.
  std::function<std::unique_ptr<shell::VisualCue>()> makeVisualCue;
  // The shared bookmark and favourite lists (tag, title, command).
  std::function<void(int tag, const std::string& title, const std::string& command)> setBookmark;
  std::function<void(const std::string& title, const std::string& command)> addFavorite;
  // The neighbours of the reference context menu (its copy is the
  // window's own).
  ReportContextMenuServices contextMenu;
};

// What every window of the shell's registry answers about itself.
class VWindowActions {
 public:
  virtual ~VWindowActions() = default;
  virtual const std::string& windowKey() const = 0;
  // Asks the registry to drop the window's key (it then lets the controller
  // go); without a key nothing happens. Does not close the window.
  virtual void closeWindow() = 0;
  virtual void makeWindowKeyAndOrderFront() = 0;
};

// A report window's script class: the base's seven methods and eight
// properties, then the subclass's own. Declared once per class as a
// constant that outlives every page:
//
//   const ScriptClass& MyReport::scriptClass() const {
//     static const ReportScriptClass kClass("MyReport", kMyMethods, kMyProperties);
//     return kClass.scriptClass();
//   }
//
// A subclass's methods get the controller as `self`
// (static_cast<MyReport&>(self)).
class ReportScriptClass {
 public:
  // `baseProperties` false hides the base's eight properties (a page that
  // sees only its own).
  ReportScriptClass(const char* name, std::span<const platform::ScriptMethod> methods,
                    std::span<const platform::ScriptProperty> properties = {}, bool baseProperties = true);
  ReportScriptClass(const ReportScriptClass&) = delete;
  ReportScriptClass& operator=(const ReportScriptClass&) = delete;
  const platform::ScriptClass& scriptClass() const { return class_; }

 private:
  std::vector<platform::ScriptMethod> methods_;
  std::vector<platform::ScriptProperty> properties_;
  platform::ScriptClass class_;
};

class VHTMLWindowController : public frontend::WindowController,
                              public ReportWindow,
                              public VWindowActions,
                              public platform::ScriptHostObject,
                              public std::enable_shared_from_this<VHTMLWindowController> {
 public:
  // Identifiers of the window and its controls (their accessible ids).
  static constexpr const char* kWindowId = "reportWindow";
  static constexpr const char* kWebViewId = "webView";
  static constexpr const char* kStatusId = "statusTextField";
  static constexpr const char* kProgressId = "searchProgress";
  static constexpr const char* kStopId = "searchStopButton";
  static constexpr const char* kPauseId = "searchPauseButton";
  static constexpr const char* kGenerating = "Generating...";
  // Zoom per report name: the page-script preferences of this path, key the
  // report name, value name "Zoom".
  static constexpr const char* kZoomPreferencesPath = "VZKT/UserInterface/Reports";
  static constexpr const char* kZoomValueName = "Zoom";
  static constexpr const char* kFacility = "Report";

  // The window as the nib gave it: built, placed, zoomed and observing; not
  // shown, no page.
  VHTMLWindowController(ReportServices services, std::shared_ptr<bridge::Report> report,
                        shell::VVestamarParameters parameters, int windowType);
  ~VHTMLWindowController() override;
  VHTMLWindowController(const VHTMLWindowController&) = delete;
  VHTMLWindowController& operator=(const VHTMLWindowController&) = delete;

  // --- frontend::WindowController and VWindowActions ---
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kReportBase; }
  void setWindowKey(const std::string& key) override { windowKey_ = key; }
  const std::string& windowKey() const override { return windowKey_; }
  platform::ui::Window* window() override;
  void showWindow() override;
  void makeWindowKeyAndOrderFront() override;
  void closeWindow() override;
  platform::ui::MenuTarget* menuTarget() override;
  // What other windows' pages get (Application.Windows, GetWindow).
  std::shared_ptr<platform::ScriptHostObject> scriptObject() override { return weak_from_this().lock(); }
  // What this window's own page gets (`external`, `Parent`).
  std::shared_ptr<platform::ScriptHostObject> pageSelf();

  // --- ReportWindow ---
  // The reference context menu for a "menu" command (its references in
  // "ref", "ref2"...), popped up over the page at its "x" and "y".
  void showContextMenu(const shell::VVestamarParameters& parameters) override;
  // `point` is in page coordinates (origin top left): the cue shows at
  // (x, web view height - y) while "ShowVisualCues" is on.
  void showVisualCue(const std::string& cueType, platform::ViewPoint point) override;
  std::string getLinkCommand() const override;
  frontend::WorkspaceProperties getWorkspaceProperties() const override;
  void setWorkspaceProperties(const frontend::WorkspaceProperties& properties) override;

  // --- The window's parts ---
  const std::shared_ptr<bridge::Report>& report() const { return report_; }
  const std::shared_ptr<shell::VVestamarParameters>& parameters() const { return params_; }
  int windowType() const { return windowType_; }
  const std::string& caption() const { return caption_; }
  // Also the window's title.
  void setCaption(const std::string& caption);
  const std::string& typeString() const { return typeString_; }
  void setTypeString(std::string type) { typeString_ = std::move(type); }
  bool isActive() const;
  // The application object of pages; null before it is made.
  bridge::Application* applicationObject() const;
  web::PageHost* webView() const;
  std::string statusText() const;
  void setStatusText(const std::string& text);
  // Prints the page as it stands through the desktop's print dialog;
  // `finished` hears how it ended. False without a page.
  bool printPage(std::function<void(bool printed)> finished = {});
  // Loads the report's page (its path under the Shell folder).
  void loadPage();
  // The window object is ready: before any script of the page runs.
  bool pageReady() const { return webScriptObject_ != nullptr; }
  PageCalls& page() { return pageCalls_; }
  // The reference context menu and the target of its actions.
  ReportContextMenu& contextMenu() { return *contextMenu_; }

  // --- Actions ---
  virtual void setAsBookmark(int tag);
  virtual void addToFavorites();
  // The View menu's zoom: tag -1 in, -2 out, 0 the default, else a percent;
  // none (a sender that is no menu item) is 0.
  void performSetScale(std::optional<int> tag);
  int zoomFactor() const { return zoomFactor_; }
  // Zoom items are checked at their percent; in is disabled at 400 and out
  // at 50; every other action the window takes is enabled.
  virtual bool validateMenuItem(platform::ui::MenuEntry& item) const;
  virtual void handlePauseAction();
  void handleStopAction();

  // --- Window events ---
  virtual void windowWillClose();
  void windowDidBecomeMain();
  void windowDidResignMain();
  void handleAvailableScreenChanged();
  void zoomSettingsChanged();
  // Runs "user|event=out|source=<window key>", which closes a tip the page
  // may have opened.
  void clearTipWindowHack();

  // --- Script methods (`external`) ---
  void linkCommandChanged();
  // The page's text for the action; a report with a passage box answers
  // its own.
  virtual std::string queryActionText(const std::string& action);
  void focusCommandBar();
  virtual void updateCommandBars() {}
  void setProgress(double fraction);
  virtual void hideProgress();
  void activate();

  const platform::ScriptClass& scriptClass() const override;

 protected:
  // A new window object: sets `external`, `Application` and the
  // ActiveXObject shim, and keeps the engine. A subclass that gives its page
  // other roots replaces it.
  virtual void windowScriptObjectAvailable(platform::ScriptEngine& engine);
  // Keeps the new window object's engine for the page calls: a subclass
  // that sets roots of its own calls it.
  void keepPageEngine(platform::ScriptEngine& engine);
  // How the page's alerts are logged: never shown.
  struct AlertLog {
    int level = 5;
    std::string facility = kFacility;
    std::string prefix = "Report JS: ";
  };
  void setAlertLog(AlertLog log) { alertLog_ = std::move(log); }
  ReportServices& services() { return services_; }
  platform::ui::Control* control(const char* identifier) const;
  // Another page for the window (loadPage then shows it).
  void setReport(std::shared_ptr<bridge::Report> report) { report_ = std::move(report); }
  bool isClosed() const { return closed_; }
  // The page's engine now; null without a page (before it is ready, after
  // closing, after a reload left it behind).
  platform::ScriptEngine* pageEngine() const;
  platform::EventLoop* loop() const;

 private:
  class MenuFace;
  void buildWindow();
  void observeNotifications();
  // The stored zoom of the report's name, as an integer.
  int storedZoom() const;
  // Applies the stored zoom; at creation also keeps it.
  void applyStoredZoom(bool keep);
  void setTextZoom(int percent);
  int defaultZoom() const;
  // After closing: the page and its engine go, so no page holds the
  // controller any longer.
  void dropPage();

  ReportServices services_;
  std::shared_ptr<bridge::Report> report_;
  std::shared_ptr<shell::VVestamarParameters> params_;
  int windowType_ = 0;
  std::string windowKey_;
  std::string caption_;
  std::string typeString_ = "report";
  int zoomFactor_ = 0;
  bool closed_ = false;
  // The page was told "ProgressStop" as the user closed the window.
  bool progressStopSent_ = false;
  AlertLog alertLog_;
  // The shell's window, or a plain one where the shell gives none.
  std::unique_ptr<shell::ReportWindowFrame> frame_;
  std::unique_ptr<platform::ui::Window> plainWindow_;
  platform::ui::Window* window_ = nullptr;
  // After the window: the cue sits above it and goes first.
  std::unique_ptr<shell::VisualCue> cue_;
  std::shared_ptr<MenuFace> menuFace_;
  std::unique_ptr<ReportContextMenu> contextMenu_;
  std::vector<platform::NotificationToken> observers_;
  // The page's window object; null before it is ready and after closing.
  platform::ScriptEngine* webScriptObject_ = nullptr;
  mutable PageCalls pageCalls_{[this] { return pageEngine(); }, kFacility};
};

}  // namespace reports
