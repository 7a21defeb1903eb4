// VPrintResourceController: printing a resource window through a hidden
// report window. Its page (Reports/PrintResource.html) builds a printable
// rendering of the window's text, or of its selection, and says it is
// ready (HideProgress); the page is then printed through the desktop's
// print dialog, which lies over the resource window. The report is "Print"
// with the command "print|source=<window key>" and "selection=yes" only
// while the window's text has a selection.
//
//   VPrintResourceController::printResourceController(services, resourceWindow);
//
// The window is never shown and never registered: the controller keeps
// itself until the print operation ends and goes on the next loop turn.
// Main thread only.
#pragma once

#include <memory>

#include "reports/html_window_controller.h"

namespace reswindow {
class ResourceController;
}

namespace reports {

class VPrintResourceController final : public VHTMLWindowController {
 public:
  static constexpr const char* kReportName = "Print";
  static constexpr const char* kPagePath = "Reports/PrintResource.html";

  // Makes the print report of the window and loads its page; null without
  // an application object to make the report descriptor.
  static std::shared_ptr<VPrintResourceController> printResourceController(ReportServices services,
                                                                           reswindow::ResourceController& window);
  // How many print reports are under way.
  static std::size_t printsUnderWay();
  // Ends every print report at once (the program ends before its toolkit).
  static void abandonAll();

  VPrintResourceController(ReportServices services, std::shared_ptr<bridge::Report> report,
                           shell::VVestamarParameters parameters, int windowType);
  ~VPrintResourceController() override;

  // The page's "ready": the print starts on the next loop turn, once.
  void hideProgress() override;
  bool isPrinting() const { return printing_; }
  // Closing the hidden window (or a page that failed to load) ends the
  // print report without printing.
  void windowWillClose() override;

 private:
  void finishPrinting();
  void release();

  bool printing_ = false;
};

}  // namespace reports
