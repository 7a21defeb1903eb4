// VAutoLookupReportController: the report "ReportAutoLookup", which follows
// an open resource window. Its toolbar holds a pop-up of the open resource
// windows, Go, Show Context, Previous, Next and Help; every choice goes to
// the page (Reports/AutoLookup.html) as an action, which reads the chosen
// window's text and looks it up.
//
//   auto window = std::make_shared<VAutoLookupReportController>(services, lookup, report, parameters, 2);
//   window->loadPage();
//
// The pop-up lists the windows of Application.Windows from the last to the
// first that show their resource (a substitute page is left out), each key
// once, and is rebuilt when the list of open resources changes. Show
// Context starts from the page preferences "VZKT/UserInterface/Reports" /
// "AutoLookup" / "ShowContext", read once and never written here.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/html_window_controller.h"

namespace reports {

// What the report asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct AutoLookupServices {
  // The main string table's text for a key; empty, or an empty answer: the
  // key itself.
  std::function<std::string(std::string_view key)> localize;
  std::function<void(std::string_view anchor)> openHelpAnchor;
  // The toolbar's PNGs; empty: the system data's ReportToolbar.
  std::filesystem::path imageFolder;
};

class VAutoLookupReportController : public VHTMLWindowController {
 public:
  static constexpr const char* kReportName = "ReportAutoLookup";
  static constexpr const char* kCaption = "Auto-Lookup";
  static constexpr const char* kToolbarId = "Vestamar Auto-Lookup Report Toolbar";
  static constexpr const char* kResourceItem = "Vestamar Auto-Lookup Resource Toolbar Item";
  static constexpr const char* kGoItem = "Vestamar Auto-Lookup Go Button Toolbar Item";
  static constexpr const char* kShowContextItem = "Vestamar Auto-Lookup Show Context Toolbar Item";
  static constexpr const char* kPreviousItem = "Vestamar Auto-Lookup Previous Button Toolbar Item";
  static constexpr const char* kNextItem = "Vestamar Auto-Lookup Next Button Toolbar Item";
  static constexpr const char* kHelpItem = "Vestamar Auto-Lookup Help Toolbar Item";
  static constexpr const char* kPopUpId = "resourcePopUp";
  static constexpr const char* kHelpAnchor = "ToolsAutoLookup";
  static constexpr const char* kNoSelection = "*NoSelection*";
  static constexpr const char* kPreferencesPath = "VZKT/UserInterface/Reports";
  static constexpr const char* kPreferencesKey = "AutoLookup";
  static constexpr const char* kShowContextValue = "ShowContext";
  static constexpr const char* kImageOn = "ToolbarShowContext_On";
  static constexpr const char* kImageOff = "ToolbarShowContext_Off";

  VAutoLookupReportController(ReportServices services, AutoLookupServices lookup,
                              std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                              int windowType);
  ~VAutoLookupReportController() override;

  // --- The pop-up ---
  // Rebuilds the list from the application's windows and tells the page the
  // window chosen, or "*NoSelection*".
  void updateOpenResourceMenu();
  // The window keys and titles of the entries, in the pop-up's order.
  const std::vector<std::string>& openWindowIDs() const { return openWindowIDs_; }
  std::vector<std::string> entryTitles() const;
  // The key of the chosen entry; empty when none.
  std::string selectedWindowKey() const;
  bool toolbarValid() const { return toolbarValid_; }

  // --- Actions ---
  // The user chose the entry at `index` (its row in the pop-up).
  void resourceSelectedAction(int index);
  void goButtonAction();
  void toggleShowContext();
  bool showContext() const { return showContext_; }
  void previousButtonAction();
  void nextButtonAction();
  void helpButtonAction();
  // Enables the items as the list and the page allow.
  void validateToolbar();

  void updateCommandBars() override { validateToolbar(); }

 private:
  std::string text(std::string_view key) const;
  std::filesystem::path image(const char* name) const;
  void initializeToolbar();
  bool readShowContext() const;
  platform::ui::Control* popUp() const;
  // The most recently activated window that is listed; -1 when none is.
  int recentListedIndex() const;

  AutoLookupServices lookup_;
  bool showContext_ = false;
  std::vector<std::string> openWindowIDs_;
  int selected_ = -1;
  bool toolbarValid_ = false;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace reports
