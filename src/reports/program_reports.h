// The report windows' entry point in the program (`reports::Reports`): makes
// report window controllers by class name for the executor's report verb,
// over the program's toolkit, user defaults and notification centre. A
// report class joins by registering its maker; a class nobody registered
// answers null, which the executor logs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/reports.h"
#include "reports/html_window_controller.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
}

namespace reports {

class VInformationWindowController;
struct PassageGuideServices;
struct ParallelVersionsServices;
struct WordStudyServices;

// The program's neighbours of the passage guide (the registered collections
// store and bridge) and of the parallel versions (the catalogue's Bibles and
// the main string table), each looked up when asked.
PassageGuideServices ProgramPassageGuideServices();
ParallelVersionsServices ProgramParallelVersionsServices();
// The word study's: the main string table.
WordStudyServices ProgramWordStudyServices();

class ProgramReports final : public Reports {
 public:
  ProgramReports(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults,
                 platform::NotificationCenter& notifications);
  ~ProgramReports() override;
  ProgramReports(const ProgramReports&) = delete;
  ProgramReports& operator=(const ProgramReports&) = delete;

  using Maker = std::function<std::shared_ptr<frontend::WindowController>(
      ProgramReports& reports, std::shared_ptr<bridge::Report> report, const shell::VVestamarParameters& parameters,
      int windowType)>;
  // The maker of a controller class ("VParallelBibleVersionsController");
  // a second maker of the same class replaces the first.
  void registerReportClass(const std::string& className, Maker maker);

  std::shared_ptr<frontend::WindowController> makeReportWindowController(const std::string& className,
                                                                         std::shared_ptr<bridge::Report> report,
                                                                         const shell::VVestamarParameters& parameters,
                                                                         int windowType) override;

  // The one information window, made on first use.
  InformationWindow* informationWindow() override;
  // A VResourceControllerSwap over the window's "substituteView", reaching
  // the registered catalogue, application object and executor.
  std::unique_ptr<reswindow::SubstitutePage> makeSubstitutePage(reswindow::ResourceController& window) override;
  // A hidden print report of the window (VPrintResourceController).
  bool printResourceWindow(reswindow::ResourceController& window) override;
  // The report window's own page.
  bool printReportWindow(frontend::WindowController& report) override;
  // The neighbours a report window of the program gets: the registered
  // application delegate, executor, menus, shell and application object,
  // each looked up when the window needs it.
  ReportServices makeServices();

  // Where the windows' Set Bookmark and Add to Favorites go. Unset: nowhere.
  struct UserPlaces {
    std::function<void(int tag, const std::string& title, const std::string& command)> setBookmark;
    std::function<void(const std::string& title, const std::string& command)> addFavorite;
  };
  void setUserPlaces(UserPlaces places) { places_ = std::move(places); }
  // How a field that takes only a count checks what the user types (the
  // text, the range's location and length); unset: any text stands.
  using CountCheck = std::function<bool(std::string_view text, std::uint32_t location, std::uint32_t length)>;
  void setCountCheck(CountCheck check) { countCheck_ = std::move(check); }
  const CountCheck& countCheck() const { return countCheck_; }

  platform::ui::Toolkit& toolkit() { return toolkit_; }
  const platform::UserDefaults& defaults() const { return defaults_; }
  platform::UserDefaults& userDefaults() { return defaults_; }
  platform::NotificationCenter& notifications() { return notifications_; }

 private:
  // The report classes by kind: the parallel versions, the searches and
  // the bibliography, then the guides and the pages.
  void registerVersionReports();
  void registerSearchReports();
  void registerGuideAndPageReports();
  platform::ui::Toolkit& toolkit_;
  // Written by windows that keep their frames.
  platform::UserDefaults& defaults_;
  platform::NotificationCenter& notifications_;
  std::map<std::string, Maker> makers_;
  std::unique_ptr<VInformationWindowController> information_;
  UserPlaces places_;
  CountCheck countCheck_;
};

}  // namespace reports
