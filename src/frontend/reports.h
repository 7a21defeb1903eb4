// The report windows as their neighbours reach them: the report window
// controllers (`VHTMLWindowController` and its subclasses: made from a report
// descriptor, parameters and a window type; context menus, visual cues,
// workspace properties), the home page, the information window, printing a
// resource window and a resource window's substitute page
// (`VResourceControllerSwap`).
//
// What belongs here is only what the shell, the resource window, the page
// bridge and the search windows call; the reports' own working stays in
// src/reports/.
#pragma once

#include <memory>
#include <string>

#include "frontend/command_parameters.h"
#include "frontend/reswindow.h"
#include "frontend/workspace_entry.h"
#include "platform/view/geometry.h"

namespace bridge {
class Report;
}
namespace frontend {
class WindowController;
}
namespace searchui {
class SearchAgent;
}

namespace reports {

// The search results window as the shell's menus ask it
// (`VSearchResultsReportController`); its controller is also a
// frontend::WindowController of kind kSearchResults.
class SearchResultsWindow {
 public:
  virtual ~SearchResultsWindow() = default;
  // 1 a basic search, 2 a Bible search, 3 a morphological one.
  virtual int searchStyle() const = 0;
  virtual void setSearchStyle(int /*style*/) {}
  // The agent of the current search; null while there is none.
  virtual searchui::SearchAgent* searchAgent() { return nullptr; }
  virtual bool isSearchTarget() const { return false; }
  // A fresh agent and the results page of the report anew, for the next
  // search: "SearchResultsStandard" or "SearchResultsBible".
  virtual void reloadStandardHTML() {}
  virtual void reloadBibleHTML() {}
  virtual bool canGoPrevious() const = 0;
  virtual bool canGoNext() const = 0;
  virtual void previousSearchResult() = 0;
  virtual void nextSearchResult() = 0;
};

// What the command executor asks of a report window; its controller is also
// a frontend::WindowController of the report base's kind or below.
class ReportWindow {
 public:
  virtual ~ReportWindow() = default;
  // The page's context menu for a command (its "x" and "y").
  virtual void showContextMenu(const shell::VVestamarParameters& parameters) = 0;
  // Marks a point of the page (origin top left, as the page gives it) with
  // the cue.
  virtual void showVisualCue(const std::string& cueType, platform::ViewPoint point) = 0;
  // The command that opens the report again as it is (the page's link
  // command); empty when the page gives none.
  virtual std::string getLinkCommand() const { return {}; }
};

// The shared information window (`VInformationWindowController`).
class InformationWindow {
 public:
  virtual ~InformationWindow() = default;
  // The command whose reference or word the window explains.
  virtual void setParameters(const shell::VVestamarParameters& parameters) = 0;
  virtual bool isVisible() const = 0;
  virtual void showWindow() = 0;
};

// The report windows' entry point, registered by the program
// (frontend/registry.h).
class Reports {
 public:
  virtual ~Reports() = default;
  // A new report window controller of the class (`VParallelBibleVersionsController`
  // …) for the page, its parameters and window type; null for a class not
  // built yet.
  virtual std::shared_ptr<frontend::WindowController> makeReportWindowController(
      const std::string& /*className*/, std::shared_ptr<bridge::Report> /*report*/,
      const shell::VVestamarParameters& /*parameters*/, int /*windowType*/) {
    return nullptr;
  }
  // The shared information window; null until it is built.
  virtual InformationWindow* informationWindow() { return nullptr; }
  // The page a resource window shows in place of its text, over the
  // window's web view "substituteView"; null where there is none.
  virtual std::unique_ptr<reswindow::SubstitutePage> makeSubstitutePage(reswindow::ResourceController& /*window*/) {
    return nullptr;
  }
  // Prints the resource window through a hidden print report; false
  // where there is none (the window's own print remains).
  virtual bool printResourceWindow(reswindow::ResourceController& /*window*/) { return false; }
  // Prints a report window's page as it stands; false where it cannot.
  virtual bool printReportWindow(frontend::WindowController& /*report*/) { return false; }
};

}  // namespace reports
