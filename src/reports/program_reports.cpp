#include "reports/program_reports.h"

#include <utility>

namespace reports {

ProgramReports::ProgramReports(platform::ui::Toolkit& toolkit, const platform::UserDefaults& defaults,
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

}  // namespace reports
