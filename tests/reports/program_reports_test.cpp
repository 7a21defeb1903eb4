// The program's report window maker over the registered neighbours: classes
// by name, the shell's report window, the application object of pages and
// the bookmark and favourite stores.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/script_windows.h"
#include "environment/shipped_system_data.h"
#include "frontend/registry.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "platform/web/page_host.h"
#include "reports/contract_report.h"
#include "reports/program_reports.h"
#include "shell/controls/report_windows.h"
#include "shell/program_shell.h"
#include "support/temp_home.h"

namespace reports_program_test {

namespace fs = std::filesystem;
using vestamar::test::ContractReport;

// Runs the report window maker against a fake toolkit, with an application and a shell registered
// for the length of the test. A report class is registered under a name, and asking for a window
// by that name runs its factory, while a name without a class yields null. The window made is then
// driven from both ends: a press on the fake window comes out as a notification, and a script in
// its page supplies the command that the bookmark and favourite calls hand to the test's
// callbacks. Both callbacks append to one list, so order and wording show which was called.
class Neighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

TEST(ProgramReports, MakesTheRegisteredClassesOverTheProgramsNeighbours) {
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  Neighbours neighbours;
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, neighbours);
  frontend::Registration<bridge::Application> applicationRegistered(*application);
  shell::ProgramShell programShell(toolkit);
  frontend::Registration<shell::Shell> shellRegistered(programShell);

  // The toolkit, the defaults and both registrations are declared above, so they are destroyed
  // after the maker and stay valid for as long as it exists.
  reports::ProgramReports reports(toolkit, defaults, center);
  std::vector<std::string> places;
  // The first callback writes its tag in front and the second has none, which is how the two are
  // told apart in the shared list: "2 Contract ..." is the bookmark, "Contract ..." the favourite.
  reports.setUserPlaces({[&](int tag, const std::string& title, const std::string& command) {
                           places.push_back(std::to_string(tag) + " " + title + " " + command);
                         },
                         [&](const std::string& title, const std::string& command) {
                           places.push_back(title + " " + command);
                         }});
  const auto scripts = vestamar::test::ContractPageScripts(vestamar::test::ShippedSystemData() / "Shell",
                                                           fs::path(VESTAMAR_TEST_DATA_DIR) / "shell");
  // The factory captures the page scripts by reference, so windows may be made only while this
  // test's locals are alive. It loads the page before returning, because the lines further down
  // evaluate script in it straight away.
  reports.registerReportClass("VContractReportController",
                              [&](reports::ProgramReports& maker, std::shared_ptr<bridge::Report> report,
                                  const shell::VVestamarParameters& parameters, int windowType) {
                                auto window = std::make_shared<ContractReport>(maker.makeServices(), std::move(report),
                                                                               parameters, windowType, scripts);
                                window->loadPage();
                                return window;
                              });

  const shell::VVestamarParameters command("report|name=ReportContract");
  EXPECT_EQ(reports.makeReportWindowController("VNoSuchReportController",
                                               application->makeReport("ReportNoSuch", "Reports/NoSuch.html"),
                                               command, 2),
            nullptr);
  std::shared_ptr<frontend::WindowController> made = reports.makeReportWindowController(
      "VContractReportController", application->makeReport(ContractReport::kReportName, ContractReport::kPagePath),
      command, 2);
  ASSERT_NE(made, nullptr);
  // The maker hands back the general controller type; the cast proves that the registered factory
  // built it and gives access to the page and the bookmark calls. The assertion after it stops the
  // test before a null pointer is used.
  auto* report = dynamic_cast<ContractReport*>(made.get());
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(frontend::isKindOf(*made, frontend::WindowKind::kReportBase));
  EXPECT_NE(dynamic_cast<reports::ReportWindow*>(made.get()), nullptr);  // what the executor's verbs ask
  // Without the application delegate the window takes a frame of its own.
  EXPECT_EQ(made->window()->frame(), (platform::ViewRect{100, 100, 640, 560}));

  // The shell's report window: it announces each press.
  std::vector<std::string> presses;
  // This is the same center the maker was given. Delivery on the posting thread means the press is
  // already recorded when the simulated mouse call returns, without turning the loop.
  platform::NotificationToken observing = center.addObserver(
      shell::kReportWindowGotAMouseDown, std::nullopt, platform::NotificationDelivery::PostingThread,
      [&](const platform::Notification& note) {
        presses.push_back(note.object + " " + std::get<std::string>(note.userInfo.at(shell::kEventLocationKey)));
      });
  toolkit.window(reports::VHTMLWindowController::kWindowId).userMouseDown({12, 30});
  EXPECT_EQ(presses, (std::vector<std::string>{"reportWindow {12, 30}"}));

  // The page's Application is the registered one; its places reach the stores.
  platform::ScriptEngine& engine = *report->webView()->scriptEngine();
  EXPECT_EQ(engine.evaluate("typeof Application.CreateParameters", "test.js").value().asString(), "function");
  ASSERT_FALSE(engine.evaluate("Contract.setLinkCommand('report|name=ReportContract')", "test.js").failed());
  report->setWindowKey("window4");
  // The argument 2 comes back as the tag in front of the first entry.
  report->setAsBookmark(2);
  report->addToFavorites();
  EXPECT_EQ(places, (std::vector<std::string>{"2 Contract report|name=ReportContract",
                                              "Contract report|name=ReportContract"}));
  // Closing leaves work for the loop, so it is turned once more while the toolkit and the
  // callbacks still exist.
  made->window()->close();
  toolkit.fakeLoop().turn();
}

}  // namespace reports_program_test
