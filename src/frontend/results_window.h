// Where a search started without a dialog shows its results: the window
// holding the search target, given a fresh agent and page, else a new
// standard results window. The search gadget and the report windows'
// context menu both start searches this way.
#pragma once

#include <functional>
#include <string>

namespace frontend {
class WindowController;
}

namespace reports {

class SearchResultsWindow;

// The application delegate's and the executor's parts it reads; empty
// functions answer null and do nothing.
struct ResultsWindowFinder {
  std::function<frontend::WindowController*()> searchTarget;
  std::function<frontend::WindowController*()> frontWindowController;
  std::function<void(const std::string& command)> executeCommandString;
};

// The search target after reloadStandardHTML; else the front window after
// "report|name=SearchResultsStandard" when that is a results window; else
// null.
SearchResultsWindow* ResultsWindowForNewSearch(const ResultsWindowFinder& finder);

// The finder over the registered application delegate and command executor,
// looked up at each call.
ResultsWindowFinder ProgramResultsWindowFinder();

}  // namespace reports
