// The about-resource and company information windows over the fake toolkit
// and its fake web view, with fixture companies. The page is the kit and a
// small page of the test's that records what the window tells it and
// answers the active-company question.
#include "reports/about/about_reports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "core/log/log.h"
#include "environment/shipped_system_data.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "search_results_fixture.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace reports_about_test {

using reports::VCompanyInfoController;

// The company page: "ActiveCompany:<name>" is recorded and shown; the
// question is answered with `answer` when the test sets one, else the
// company shown.
constexpr const char* kCompanyPage = R"(
var told = [], asked = [];
var shown = Kit.parameter('company');
var answer;
UI.onAction('ActiveCompany', function (name) { told.push(name); shown = name; });
UI.onText('ActiveCompany', function (argument, action) {
  asked.push(action);
  return answer !== undefined ? answer : shown;
});
)";

// Runs the given scripts in the page's engine at the hook where the base offers its own objects to
// it. They are in place before the window puts its question to the page, so a test can decide the
// answer before the pull-down reads it.
class CompanyWindow final : public VCompanyInfoController {
 public:
  CompanyWindow(reports::ReportServices services, reports::CompanyInfoServices companies,
                shell::VVestamarParameters parameters, std::vector<std::string> scripts)
      : VCompanyInfoController(std::move(services), std::move(companies),
                               std::make_shared<bridge::VReport>("CompanyInfo", "Reports/CompanyInfo.html"),
                               std::move(parameters), 2),
        scripts_(std::move(scripts)) {}

 protected:
  // The base goes first, so that whatever it adds to the engine is there for the scripts. They run
  // in list order in one engine and share globals: a later script can set a variable an earlier
  // one declared.
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    VCompanyInfoController::windowScriptObjectAvailable(engine);
    for (const std::string& script : scripts_) engine.evaluate(script, "page.js");
  }

 private:
  std::vector<std::string> scripts_;
};

// Holds all that a report window borrows. Windows get plain pointers to these members, so a window
// made in a test must be gone before the fixture is; a local in the test body is.
class AboutReports : public ::testing::Test {
 protected:
  // The application object is handed over as a function and looked up at each call, while the
  // other three are addresses of members.
  reports::ReportServices services() {
    reports::ReportServices services;
    services.toolkit = &toolkit_;
    services.defaults = &defaults_;
    services.notifications = &notifications_;
    services.application = [this] { return application_.get(); };
    return services;
  }
  // The company window for the command, its page loaded with `extra` run
  // after the recording page.
  std::shared_ptr<CompanyWindow> openCompany(const std::string& command, const std::string& extra = "") {
    reports::CompanyInfoServices companies;
    // The three title lists differ on purpose: English only, English after German, and no English.
    // Only the second can tell a window that looks for English from one that takes the first
    // title.
    companies.companies = [] {
      return std::vector<bridge::CompanyTitles>{{"acme", {{"en", "Acme Press"}}},
                                                {"kardo", {{"de", "Kardo Bücher"}, {"en", "Kardo Books"}}},
                                                {"zeta", {{"fr", "Maison Zeta"}}}};
    };
    companies.openHelpAnchor = [this](std::string_view anchor) { help_.emplace_back(anchor); };
    const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
    // kit.js must come first, because the recording page calls Kit.parameter and UI.onAction as it
    // is evaluated. `extra` comes last, so an assignment such as "answer = 'nobody';" stands when
    // the window asks.
    auto window = std::make_shared<CompanyWindow>(
        services(), std::move(companies), shell::VVestamarParameters(command),
        std::vector<std::string>{vestamar::test::readFileText(shell / "Kit" / "kit.js"), kCompanyPage, extra});
    window->setWindowKey("window3");
    window->loadPage();
    return window;
  }
  // The cast holds because services() gives each window the fake toolkit to make its window with.
  platform::ui::FakeWindow& fakeWindow(reports::VHTMLWindowController& window) {
    return static_cast<platform::ui::FakeWindow&>(*window.window());
  }
  platform::ui::FakeControl& pullDown(reports::VHTMLWindowController& window) {
    return fakeWindow(window).fakeControl(VCompanyInfoController::kCompanyPopupId);
  }
  // A failing script fails the test but not at once: the empty string comes back and the test goes
  // on. The source should give a string, which is why a boolean is wrapped as String(stolen).
  std::string page(reports::VHTMLWindowController& window, const std::string& source) {
    const platform::ScriptResult result = window.webView()->scriptEngine()->evaluate(source, "test.js");
    EXPECT_FALSE(result.failed()) << source;
    return result.failed() ? std::string() : result.value().asString();
  }

  // The order of these members matters: the defaults need the home's path, and the application
  // object is created from the toolkit's loop, the defaults and the neighbours. Destruction runs
  // the other way, so nothing goes before what was built on it.
  vestamar::test::TempHome home_;
  platform::ui::FakeToolkit toolkit_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  vestamar::test::ResultsNeighbours neighbours_;
  std::shared_ptr<bridge::VApplication> application_ =
      bridge::VApplication::create(toolkit_.loop(), defaults_, neighbours_);
  std::vector<std::string> help_;
};

// ---- Company information

TEST_F(AboutReports, TheCompanyWindowHasItsToolbarAndTitle) {
  auto window = openCompany("report|name=CompanyInfo");
  EXPECT_EQ(window->caption(), "Company Information");
  platform::ui::FakeToolbar& bar = fakeWindow(*window).fakeToolbar();
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(bar.itemIdentifiers().size(), 3u);
  EXPECT_EQ(bar.itemIdentifiers()[0], VCompanyInfoController::kCompanyItem);
  EXPECT_EQ(bar.itemIdentifiers()[2], VCompanyInfoController::kHelpItem);
  EXPECT_EQ(bar.itemTooltip(VCompanyInfoController::kCompanyItem), "Choose a Company...");
  // The command names no company, so the page has none to answer with and the pull-down keeps its
  // prompt.
  EXPECT_EQ(pullDown(*window).text(), "Choose a company...");
  // The pull-down lists every company by its English title, else its first
  // one, each enabled.
  pullDown(*window).click({5, 5});
  const auto& menu = pullDown(*window).openMenu();
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].title, "Acme Press");
  EXPECT_EQ(menu[1].title, "Kardo Books");
  EXPECT_EQ(menu[2].title, "Maison Zeta");
  for (const auto& item : menu) EXPECT_TRUE(item.enabled) << item.title;
  pullDown(*window).dismissMenu();
}

TEST_F(AboutReports, OnceThePageHasLoadedThePullDownShowsTheCompanyItNames) {
  auto window = openCompany("report|name=CompanyInfo|company=kardo");
  // One entry means one question over the whole load. The action arrives with its "%@" still in
  // it.
  EXPECT_EQ(page(*window, "asked.join(',')"), "ActiveCompany:%@");
  // The page answers "kardo" from its own parameter, and the window turns that name into the
  // English title although the German one is listed first.
  EXPECT_EQ(pullDown(*window).text(), "Kardo Books");
  EXPECT_EQ(window->pullDownTitle(), "Kardo Books");
}

TEST_F(AboutReports, AnAnswerNamingNoListedCompanyChangesNothing) {
  // A name has to match exactly: another case or a leading space is no match. The page's parameter
  // is "kardo" throughout, so falling back to it would show "Kardo Books". Even null is sent as it
  // is, because the page falls back for undefined only.
  for (const char* answer : {"'nobody'", "''", "'Kardo'", "' kardo'", "7", "null"}) {
    SCOPED_TRACE(answer);
    auto window = openCompany("report|name=CompanyInfo|company=kardo", std::string("answer = ") + answer + ";");
    EXPECT_EQ(pullDown(*window).text(), "Choose a company...");
    EXPECT_EQ(window->caption(), "Company Information");
  }
}

TEST_F(AboutReports, ChoosingTheThirdCompanyTellsThePageItsNameAndRetitlesTheWindow) {
  auto window = openCompany("report|name=CompanyInfo|company=kardo");
  pullDown(*window).click({5, 5});
  // The item's identifier counts from 1, so "company3" is zeta. The menu has to be opened by the
  // click before an item can be chosen.
  pullDown(*window).chooseMenuItem("company3");
  // The page is told the name, while the window's title and the pull-down show the company's
  // title, here the French one for want of an English one.
  EXPECT_EQ(page(*window, "told.join(',')"), "zeta");
  EXPECT_EQ(window->caption(), "Company Information: Maison Zeta");
  EXPECT_EQ(window->window()->title(), "Company Information: Maison Zeta");
  EXPECT_EQ(pullDown(*window).text(), "Maison Zeta");
  // Out of range, nothing happens.
  window->companySelectedAction(0);
  // Choices count from 1, so with three companies 0 and 4 are the nearest values outside the
  // range. The page's record must still hold the single "zeta".
  window->companySelectedAction(4);
  EXPECT_EQ(page(*window, "told.join(',')"), "zeta");
}

TEST_F(AboutReports, ACompanyNameWithQuotesReachesThePageAsOneValue) {
  reports::CompanyInfoServices companies;
  // Pasted unescaped between double quotes, this name would end the string early and call steal.
  // The window is built by hand here because openCompany has a fixed list of companies.
  companies.companies = [] { return std::vector<bridge::CompanyTitles>{{"it\");steal(\"", {{"en", "Quoted"}}}}; };
  const std::filesystem::path shell = vestamar::test::ShippedSystemData() / "Shell";
  auto window = std::make_shared<CompanyWindow>(
      services(), std::move(companies), shell::VVestamarParameters("report|name=CompanyInfo"),
      std::vector<std::string>{vestamar::test::readFileText(shell / "Kit" / "kit.js"), kCompanyPage,
                               "var stolen = false; function steal() { stolen = true; }"});
  window->loadPage();
  // Chooses by number without going through the menu; the one company listed is number 1.
  window->companySelectedAction(1);
  EXPECT_EQ(page(*window, "told[0]"), "it\");steal(\"");
  EXPECT_EQ(page(*window, "String(stolen)"), "false");
}

// ---- About resource, and the alerts of both

TEST_F(AboutReports, TheAboutWindowGivesItsPageTheResourcesCitation) {
  // Declared before the window, whose citation function holds a reference to it.
  std::vector<std::string> asked;
  reports::VAboutResourceController window(
      services(),
      [&asked](const std::string& id) {
        asked.push_back(id);
        return std::string("<i>Example</i>");
      },
      std::make_shared<bridge::VReport>("AboutResource", "Reports/AboutResource.html"),
      shell::VVestamarParameters("report|name=AboutResource|res=LLS:X"), 2);
  window.loadPage();
  EXPECT_EQ(window.caption(), "About Resource");
  EXPECT_EQ(page(window, "external.BibliographicCitation()"), "<i>Example</i>");
  EXPECT_EQ(page(window, "external.Parameters.Value('res')"), "LLS:X");
  // One entry in all: loading the page and its one call for the citation led to a single request,
  // made with the `res` parameter's value.
  EXPECT_EQ(asked, std::vector<std::string>{"LLS:X"});
}

TEST_F(AboutReports, PageAlertsAreLoggedWithEachWindowsPrefixAndLevel) {
  // The citation function is left empty, because nothing in this test asks for a citation.
  reports::VAboutResourceController about(
      services(), {}, std::make_shared<bridge::VReport>("AboutResource", "Reports/AboutResource.html"),
      shell::VVestamarParameters("report|name=AboutResource|res=LLS:X"), 2);
  about.loadPage();
  auto company = openCompany("report|name=CompanyInfo");
  struct Case {
    reports::VHTMLWindowController* window;
    const char* line;
  };
  // Each line is searched for as a part of the log, so whatever stands around it does not matter.
  // The two windows differ in level as well as in prefix.
  const Case cases[] = {{&about, "ERROR                Report  AboutResource JS: hello"},
                        {company.get(), "NOTICE                Report  Company Info JS: hello"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new capture for each window, so that one window's line cannot satisfy the check for the
    // other.
    vestamar::test::CapturedLog log(kLogDebug, vestamar::test::CapturedLog::StandardError::kSwallow);
    fakeWindow(*c.window).fakeControl(reports::VHTMLWindowController::kWebViewId).fakePage()->alert("hello");
    EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
  }
}

}  // namespace reports_about_test
