#include "reports/program_reports.h"

#include <utility>

#include "frontend/page_roots.h"
#include "reports/information_window.h"

namespace reports {

ProgramReports::ProgramReports(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults,
                               platform::NotificationCenter& notifications)
    : toolkit_(toolkit), defaults_(defaults), notifications_(notifications) {}

ProgramReports::~ProgramReports() = default;

void ProgramReports::registerReportClass(const std::string& className, Maker maker) {
  makers_[className] = std::move(maker);
}

std::shared_ptr<frontend::WindowController> ProgramReports::makeReportWindowController(
    const std::string& className, std::shared_ptr<bridge::Report> report, const shell::VVestamarParameters& parameters,
    int windowType) {
  auto found = makers_.find(className);
  if (found == makers_.end() || !found->second) return nullptr;
  return found->second(*this, std::move(report), parameters, windowType);
}

InformationWindow* ProgramReports::informationWindow() {
  if (!information_) {
    InformationWindowServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.application = frontend::SharedApplicationObject;
    services.pathForNamedFile = frontend::PathForNamedFile;
    information_ = std::make_unique<VInformationWindowController>(std::move(services));
  }
  return information_.get();
}

}  // namespace reports
