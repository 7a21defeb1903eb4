/*
 * Follows a hidden print report from the moment its factory makes it for a resource window until
 * it is gone. The tests hold the report weakly, play the page's part by calling
 * external.HideProgress, and turn the fake loop by hand so that deferred work runs at a known
 * point. printsUnderWay counts the reports still alive, so a test that makes one also drives it to
 * its end. The last two tests cover the ways that make no print report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/web/fake/fake_page_host.h"
#include "reports/auto_lookup/auto_lookup_fixture.h"
#include "reports/print/print_resource_controller.h"
#include "reports/program_reports.h"

namespace {

using vestamar::test::AutoLookupWorld;
using Print = reports::VPrintResourceController;

// The cast is unchecked, so the window must come from a world whose web views are FakePageHosts.
web::FakePageHost& Host(reports::VHTMLWindowController& window) {
  return static_cast<web::FakePageHost&>(*window.webView());
}

// The page says it is drawn, as PrintResource.html does.
void PageReady(reports::VHTMLWindowController& window) {
  Host(window).scriptEngine()->evaluate("external.HideProgress();", "page.js");
}

TEST(PrintReport, ItsCommandNamesTheWindowAndASelectionOnlyWhenThereIsOne) {
  struct Case {
    bool selected;
    const char* command;
  };
  for (const Case& each : {Case{false, "print|source=kjv1"}, Case{true, "print|source=kjv1|selection=yes"}}) {
    AutoLookupWorld world;
    auto& kjv = world.openResource("kjv1", "King James Version");
    kjv.selected = each.selected;
    // Held weakly, so that expired() tells whether the report has let go of itself; a strong
    // pointer here would keep it alive.
    std::weak_ptr<Print> made = Print::printResourceController(world.services(), kjv);
    auto report = made.lock();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->parameters()->render(), each.command);
    EXPECT_EQ(report->report()->reportName(), "Print");
    EXPECT_EQ(Host(*report).uri(), "vshell:///Reports/PrintResource.html");
    EXPECT_EQ(report->windowType(), 2);
    // Hidden, never registered, and its dialog lies over the resource window.
    EXPECT_EQ(report->windowKey(), "");
    EXPECT_FALSE(report->window()->isVisible());
    EXPECT_EQ(report->window()->parent(), kjv.window());
    EXPECT_EQ(kjv.ownPrints, 0);
    // Drops the test's own strong reference before asking what still keeps the report alive.
    report.reset();
    // It keeps itself while its page is not ready; closing its window ends
    // it without printing.
    EXPECT_FALSE(made.expired());
    EXPECT_EQ(Print::printsUnderWay(), 1u);
    made.lock()->window()->close();
    world.toolkit.fakeLoop().turn();
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(Print::printsUnderWay(), 0u);
  }
}

TEST(PrintReport, PrintsOnceThePageIsReadyAndIsGoneOnTheTurnAfterTheOperationEnds) {
  for (auto outcome : {web::PageHost::PrintOutcome::kPrinted, web::PageHost::PrintOutcome::kCancelled,
                       web::PageHost::PrintOutcome::kFailed}) {
    AutoLookupWorld world;
    auto& kjv = world.openResource("kjv1", "King James Version");
    std::weak_ptr<Print> made = Print::printResourceController(world.services(), kjv);
    ASSERT_FALSE(made.expired());
    world.toolkit.fakeLoop().turn();
    // Still loading, or drawing: nothing is printed yet.
    EXPECT_FALSE(Host(*made.lock()).isPrinting());

    PageReady(*made.lock());
    EXPECT_FALSE(Host(*made.lock()).isPrinting()) << "out of the page's call only";
    world.toolkit.fakeLoop().turn();
    ASSERT_TRUE(Host(*made.lock()).isPrinting());
    // A second "ready" prints nothing more.
    PageReady(*made.lock());
    // Gives a second print the chance to start, were one queued, before the first is finished.
    world.toolkit.fakeLoop().turn();

    ASSERT_TRUE(Host(*made.lock()).finishPrinting(outcome));
    EXPECT_FALSE(made.expired()) << "the operation that ended still holds its page";
    world.toolkit.fakeLoop().turn();
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(Print::printsUnderWay(), 0u);
  }
}

TEST(PrintReport, AReportWindowInFrontPrintsItsOwnPageAndMakesNoPrintReport) {
  AutoLookupWorld world;
  world.openResource("kjv1", "King James Version");
  auto lookup = world.open();
  reports::ProgramReports program(world.toolkit, world.defaults, world.notifications);
  // Read before the call, so the check below is that the count did not move, whatever it was.
  const std::size_t before = Print::printsUnderWay();
  EXPECT_TRUE(program.printReportWindow(*lookup));
  EXPECT_TRUE(Host(*lookup).isPrinting());
  EXPECT_EQ(Print::printsUnderWay(), before);
  EXPECT_TRUE(Host(*lookup).finishPrinting());
  // A resource window is no report window.
  EXPECT_FALSE(program.printReportWindow(*world.resources[0]));
}

TEST(PrintReport, WithoutAnApplicationObjectNothingIsMade) {
  AutoLookupWorld world;
  auto& kjv = world.openResource("kjv1", "King James Version");
  reports::ReportServices services = world.services();
  // The getter itself is still set and callable; it is its answer that is null.
  services.application = [] { return static_cast<bridge::Application*>(nullptr); };
  EXPECT_EQ(Print::printResourceController(services, kjv), nullptr);
  EXPECT_EQ(Print::printsUnderWay(), 0u);
}

}  // namespace
