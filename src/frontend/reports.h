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

namespace reports {

// The search results window as the shell's menus ask it
// (`VSearchResultsReportController`); its controller is also a
// frontend::WindowController of kind kSearchResults.
class SearchResultsWindow {
 public:
  virtual ~SearchResultsWindow() = default;
  // 2 a Bible search, 3 a morphological one; other values any other.
  virtual int searchStyle() const = 0;
  virtual bool canGoPrevious() const = 0;
  virtual bool canGoNext() const = 0;
  virtual void previousSearchResult() = 0;
  virtual void nextSearchResult() = 0;
};

// The report windows' entry point, registered by the program
// (frontend/registry.h).
class Reports {
 public:
  virtual ~Reports() = default;
};

}  // namespace reports
