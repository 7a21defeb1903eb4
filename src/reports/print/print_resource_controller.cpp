/*
 * Runs a print job from a hidden report window that owns itself through a list private to this
 * code. Making the job adds it to the list and starts the page load; the page's ready call posts
 * the print to the event loop, and the end of the print posts the removal from the list. A failed
 * load, a closed window or a print that does not start leads to the same removal. The posted
 * callbacks hold weak pointers, so a job that has gone in the meantime is skipped.
 */
#include "reports/print/print_resource_controller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "frontend/reswindow.h"
#include "platform/event_loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"

namespace reports {

namespace {

// The print reports under way: nobody else holds them.
std::vector<std::shared_ptr<VPrintResourceController>>& UnderWay() {
  static std::vector<std::shared_ptr<VPrintResourceController>> reports;
  return reports;
}

}  // namespace

std::shared_ptr<VPrintResourceController> VPrintResourceController::printResourceController(
    ReportServices services, reswindow::ResourceController& window) {
  bridge::Application* application = services.application ? services.application() : nullptr;
  if (application == nullptr) return nullptr;
  std::shared_ptr<bridge::Report> report = application->makeReport(kReportName, kPagePath);
  shell::VVestamarParameters command("print");
  command.setValue(window.windowKey(), "source");
  if (window.hasSelection()) command.setValue("yes", "selection");
  auto made = std::make_shared<VPrintResourceController>(std::move(services), std::move(report), command, 2);
  // The dialog of a hidden window lies over the window printed.
  if (platform::ui::Window* hidden = made->window()) hidden->setParent(window.window());
  // Listed before the page loads: this list holds the lasting reference, and release finds the
  // controller by looking here.
  UnderWay().push_back(made);
  if (LogLevelEnabled(kLogInfo)) VLogMessage(kLogInfo, kFacility, "Printing window " + window.windowKey());
  made->loadPage();
  return made;
}

std::size_t VPrintResourceController::printsUnderWay() { return UnderWay().size(); }

void VPrintResourceController::abandonAll() {
  // Taken out of the shared list first, so the references are dropped when the local vector goes
  // out of scope, with the shared list already empty. A removal still queued on the loop then
  // finds nothing to erase.
  auto reports = std::move(UnderWay());
  UnderWay().clear();
}

VPrintResourceController::VPrintResourceController(ReportServices services, std::shared_ptr<bridge::Report> report,
                                                   shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType) {
  setAlertLog({.level = kLogNotice, .facility = kFacility, .prefix = "Print JS: "});
  if (web::PageHost* page = webView()) {
    // The handler captures this unguarded, so the destructor has to take it off the page host
    // again.
    page->onLoadFailed = [this](const std::string& error) {
      if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kFacility, "The print page did not load: " + error);
      release();
    };
  }
}

VPrintResourceController::~VPrintResourceController() {
  if (web::PageHost* page = webView()) page->onLoadFailed = nullptr;
  if (platform::ui::Window* hidden = window()) hidden->setParent(nullptr);
}

void VPrintResourceController::windowWillClose() {
  VHTMLWindowController::windowWillClose();
  release();
}

void VPrintResourceController::hideProgress() {
  VHTMLWindowController::hideProgress();
  if (printing_) return;
  printing_ = true;
  // Out of the page's call: the dialog turns the loop.
  std::weak_ptr<VHTMLWindowController> self = weak_from_this();
  if (services().toolkit == nullptr) return;
  services().toolkit->loop().post([self] {
    if (auto alive = std::static_pointer_cast<VPrintResourceController>(self.lock())) alive->finishPrinting();
  });
}

void VPrintResourceController::finishPrinting() {
  std::weak_ptr<VHTMLWindowController> self = weak_from_this();
  const bool started = printPage([self](bool printed) {
    if (LogLevelEnabled(kLogInfo)) VLogMessage(kLogInfo, kFacility, printed ? "Printed" : "Nothing was printed");
    if (auto alive = std::static_pointer_cast<VPrintResourceController>(self.lock())) alive->release();
  });
  // A print that did not begin is released here, or the job would stay listed.
  if (!started) release();
}

void VPrintResourceController::release() {
  // On the next turn: the operation that ended still holds the page.
  std::weak_ptr<VHTMLWindowController> self = weak_from_this();
  if (services().toolkit == nullptr) return;
  services().toolkit->loop().post([self] {
    // The local pointer keeps the controller through the erase, so its destructor does not run
    // while the vector is moving its elements. A second release finds no match and removes
    // nothing.
    std::shared_ptr<VHTMLWindowController> alive = self.lock();
    if (!alive) return;
    auto& reports = UnderWay();
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [&](const std::shared_ptr<VPrintResourceController>& report) {
                                   return report.get() == alive.get();
                                 }),
                  reports.end());
  });
}

}  // namespace reports
