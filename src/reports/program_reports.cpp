/*
 * Joins the report windows to the rest of the program. Wiring functions fill structures with
 * callbacks, many of which look up a program service when called and answer null, an empty value
 * or a fallback if it is not registered. The constructor reads the strings and fills a map from
 * class name to maker; makeReportWindowController finds the maker by name, and the maker builds
 * the window with services fresh from makeServices. Printing, the information window and the
 * substitute page have their own entry points. The bookmark and favourite callbacks reach back
 * into the ProgramReports object, so it must outlive their use.
 */
#include "reports/program_reports.h"

#include <map>
#include <utility>
#include <vector>

#include "core/unicode/utf8.h"
#include "frontend/main_strings.h"
#include "frontend/page_roots.h"
#include "frontend/registry.h"
#include "frontend/results_window.h"
#include "frontend/searchui.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "reports/about/about_reports.h"
#include "reports/auto_lookup/auto_lookup_controller.h"
#include "reports/bibliography/bibliography_controller.h"
#include "reports/compare_versions/compare_versions_controller.h"
#include "reports/exegetical_guide/exegetical_guide_controller.h"
#include "reports/home_page/home_page.h"
#include "reports/in_all_versions/in_all_versions_controller.h"
#include "reports/information_window.h"
#include "reports/parallel_versions/parallel_versions_controller.h"
#include "reports/passage_guide/passage_guide_controller.h"
#include "reports/print/print_resource_controller.h"
#include "reports/search_results/search_results_controller.h"
#include "reports/speed_search/speed_search_controller.h"
#include "reports/substitute/resource_controller_swap.h"
#include "reports/word_study/word_study_controller.h"
#include "text/richtext/render_rich_text.h"

namespace reports {
namespace {

// Turns a missing registration into null, checking before implementation is called. The callbacks
// below ask again at each call, so a service registered after a window was made is found the next
// time it is needed.
template <class Interface>
Interface* Registered() {
  return frontend::isRegistered<Interface>() ? &frontend::implementation<Interface>() : nullptr;
}

// The bibliography's neighbours: the collections store, the catalogue, the
// bridge's lists and the citation formats, each looked up when asked.
BibliographyServices BibliographyWiring() {
  // The lambdas capture nothing, so the structure can be kept by a window long after this function
  // has returned.
  BibliographyServices services;
  services.userCollections = [] {
    searchui::Collections* store = Registered<searchui::Collections>();
    return store != nullptr ? store->userDefinedCollectionsList() : std::vector<std::string>();
  };
  services.resourcesInCollection = [](const std::string& title) {
    searchui::Collections* store = Registered<searchui::Collections>();
    return store != nullptr ? store->resourcesInCollection(title) : searchui::Collections::Resources();
  };
  services.installedResources = [] {
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    return catalogue != nullptr ? catalogue->installedResources() : std::vector<shell::ResourceRef>();
  };
  services.openResources = [] {
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    return catalogue != nullptr ? catalogue->openResources() : std::vector<shell::ResourceRef>();
  };
  services.makeResourceList = [](const std::vector<std::string>& ids) -> std::shared_ptr<platform::ScriptHostObject> {
    bridge::Bridge* bridge = Registered<bridge::Bridge>();
    return bridge != nullptr ? bridge->librarianResources(ids) : nullptr;
  };
  services.citationFormats = [] {
    bridge::Application* application = Registered<bridge::Application>();
    // Two steps can fail: there is no application, or it has no citation formats. Both end in an
    // empty map, so the caller needs no null check.
    bridge::CitationFormats* formats = application != nullptr ? application->citationFormats() : nullptr;
    return formats != nullptr ? formats->nameToTitleMap() : std::map<std::string, std::string>();
  };
  return services;
}

// The reference context menu's neighbours, each looked up when needed.
ReportContextMenuServices ProgramContextMenuServices() {
  ReportContextMenuServices services;
  services.dataTypes = [] { return Registered<bridge::DataTypeManager>(); };
  services.wordLinkType = [](const std::string& reference) -> std::optional<bridge::WordLinkDataType> {
    bridge::WordLinkHandler* handler = Registered<bridge::WordLinkHandler>();
    // The caller cannot tell a missing handler from one that finds no type for the reference: both
    // give nullopt.
    return handler != nullptr ? handler->dataTypeForReference(reference) : std::nullopt;
  };
  services.plainText = [](const std::string& rich) {
    // The rich text is rendered into a Unicode string first and then converted, so the menu gets
    // plain UTF-8.
    unicode::ustring plain;
    RenderRichText(kRenderText, rich.c_str(), plain);
    return UnicodeRangeToUTF8(plain.view());
  };
  services.executeCommand = [](const shell::VVestamarParameters& command) {
    if (shell::CommandExecutor* executor = Registered<shell::CommandExecutor>()) executor->executeCommand(command);
  };
  services.executeCommandString = [](const std::string& command) {
    if (shell::CommandExecutor* executor = Registered<shell::CommandExecutor>())
      executor->executeCommandString(command);
  };
  services.openPreferences = [](const std::string& pane, const std::string& dataTypeTitle) {
    if (shell::MainMenu* menus = Registered<shell::MainMenu>()) menus->openPreferences(pane, dataTypeTitle);
  };
  services.openSearchWithSearchTerm = [](const std::string& term) {
    if (shell::MainMenu* menus = Registered<shell::MainMenu>()) menus->openSearchWithSearchTerm(term);
  };
  // The finder is asked for at each call and not stored, so the results window is chosen as things
  // stand when the search starts.
  services.resultsWindowForSearch = [] { return ResultsWindowForNewSearch(ProgramResultsWindowFinder()); };
  services.installedResourceIDs = [] {
    std::vector<std::string> ids;
    if (shell::ResourceManager* catalogue = Registered<shell::ResourceManager>()) {
      for (const shell::ResourceRef& entry : catalogue->installedResources()) {
        // A catalogue entry can be null and is then skipped, so the list may be shorter than the
        // catalogue's. Three entries with the second null give two IDs, in the catalogue's order.
        if (entry) ids.push_back(entry->resourceID());
      }
    }
    return ids;
  };
  return services;
}

}  // namespace

// The parallel versions' Bible list (the catalogue's Bibles by sort title,
// with their preferred titles) and the main string table.
ParallelVersionsServices ProgramParallelVersionsServices() {
  ParallelVersionsServices services;
  services.bibles = [] {
    std::vector<BibleVersion> bibles;
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    if (catalogue == nullptr) return bibles;
    for (const std::string& id : catalogue->bibleResourceIDs()) {
      shell::ResourceRef entry = catalogue->resourceForResourceID(id);
      // An ID for which the catalogue has no record stays in the list with the ID itself as its
      // title. The number and order of the entries thus equal those of bibleResourceIDs.
      bibles.push_back({id, entry != nullptr ? entry->preferredTitle() : id});
    }
    return bibles;
  };
  services.localize = [](std::string_view key) { return frontend::LocalizedString(key); };
  return services;
}

namespace {

// The speed search's agents and parsers, the catalogue's Bibles with their
// titles and abbreviations, and WordLink's preferred Bible.
SpeedSearchServices SpeedSearchWiring() {
  SpeedSearchServices services;
  services.makeSearchAgent = [](searchui::SearchAgentDelegate* delegate) {
    // Without registered search windows both the agent and the parser below are null, so the
    // receiver has to allow for that.
    searchui::SearchWindows* windows = Registered<searchui::SearchWindows>();
    return windows != nullptr ? windows->makeSearchAgent(delegate) : nullptr;
  };
  services.makeQueryParser = []() -> std::shared_ptr<platform::ScriptHostObject> {
    searchui::SearchWindows* windows = Registered<searchui::SearchWindows>();
    return windows != nullptr ? windows->makeAdvancedQueryParser() : nullptr;
  };
  services.bibles = [] {
    std::vector<SpeedSearchBible> bibles;
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    if (catalogue == nullptr) return bibles;
    for (const std::string& id : catalogue->bibleResourceIDs()) {
      shell::ResourceRef entry = catalogue->resourceForResourceID(id);
      // The title falls back to the ID as in the parallel versions' list, but the abbreviation has
      // no fallback and stays empty. An ID "X" without a record gives the title "X" and the
      // abbreviation "".
      bibles.push_back({id, entry != nullptr ? entry->preferredTitle() : id,
                        entry != nullptr ? entry->abbreviatedResourceTitle() : std::string()});
    }
    return bibles;
  };
  services.defaultBibleResourceID = []() -> std::optional<std::string> {
    bridge::WordLinkHandler* wordLink = Registered<bridge::WordLinkHandler>();
    return wordLink != nullptr ? wordLink->defaultBibleResourceID() : std::nullopt;
  };
  services.localize = [](std::string_view key) { return frontend::LocalizedString(key); };
  return services;
}

}  // namespace

namespace {

// The home page's neighbours, each looked up when asked.
HomePageServices HomePageWiring(platform::UserDefaults& defaults) {
  HomePageServices home;
  // Kept as a pointer and not copied, so the defaults object must live as long as these services
  // are used.
  home.defaults = &defaults;
  home.dataTypes = [] { return Registered<bridge::DataTypeManager>(); };
  home.pericopeSets = []() -> bridge::PericopeSets* {
    bridge::Application* application = Registered<bridge::Application>();
    return application != nullptr ? application->pericopeSets() : nullptr;
  };
  home.preferredBible = []() -> std::optional<std::string> {
    bridge::WordLinkHandler* wordLink = Registered<bridge::WordLinkHandler>();
    return wordLink != nullptr ? wordLink->defaultBibleResourceID() : std::nullopt;
  };
  home.isInstalled = [](const std::string& id) {
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    // Installed means that the catalogue has a record for the ID. Without a catalogue nothing
    // counts as installed.
    return catalogue != nullptr && catalogue->resourceForResourceID(id) != nullptr;
  };
  home.installedResources = [] {
    std::vector<HomePageResource> found;
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    if (catalogue == nullptr) return found;
    for (const shell::ResourceRef& record : catalogue->installedResources()) {
      if (!record) continue;
      // Each record is reduced to its ID and the display strings of its subjects. A record without
      // subjects is still listed, with an empty subject list; only null records are left out.
      HomePageResource resource{record->resourceID(), {}};
      for (const auto& subject : record->normalizedSubjects()) resource.subjects.push_back(subject.displayString);
      found.push_back(std::move(resource));
    }
    return found;
  };
  home.resourceTitle = [](const std::string& id) {
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    shell::ResourceRef record = catalogue != nullptr ? catalogue->resourceForResourceID(id) : nullptr;
    return record != nullptr ? record->preferredTitle() : id;
  };
  home.makeSearchAgent = [](searchui::SearchAgentDelegate* delegate) {
    searchui::SearchWindows* windows = Registered<searchui::SearchWindows>();
    return windows != nullptr ? windows->makeSearchAgent(delegate) : nullptr;
  };
  // Finds the results window that a library search should fill and returns its agent. The current
  // search target is preferred; if there is none, a standard results window is asked for by
  // command and the front window is looked at. Whatever was found must then prove to be a
  // SearchResultsWindow. Null is returned when one of these steps fails, and the caller then has
  // no agent to search with.
  home.libraryResultsAgent = []() -> searchui::SearchAgent* {
    shell::AppController* delegate = Registered<shell::AppController>();
    if (delegate == nullptr) return nullptr;
    frontend::WindowController* window = delegate->searchTarget();
    if (window == nullptr) {
      if (shell::CommandExecutor* executor = Registered<shell::CommandExecutor>())
        executor->executeCommandString("report|name=SearchResultsStandard");
      // The window is not taken from the command but from the front, so its kind is checked: had
      // the command opened nothing, some other window would be in front, and the search must not
      // be sent there.
      window = delegate->frontWindowController();
      if (window == nullptr || !frontend::isExactly(*window, frontend::WindowKind::kSearchResults)) return nullptr;
    }
    // This cast also covers a search target found at once, whose type was not checked above.
    auto* results = dynamic_cast<SearchResultsWindow*>(window);
    if (results == nullptr) return nullptr;
    // The page is reloaded only if the window is the search target at this moment. The style is
    // set in both cases, before the agent is handed out.
    if (results->isSearchTarget()) results->reloadStandardHTML();
    results->setSearchStyle(1);
    return results->searchAgent();
  };
  home.linkIntoSetA = [](const std::string& commentary, const std::string& bible) {
    shell::AppController* delegate = Registered<shell::AppController>();
    if (delegate == nullptr) return;
    // Both windows are looked up before either is changed. If one is not found, neither joins the
    // set; linking the first at once could leave it there alone.
    reswindow::ResourceController* first = delegate->resourceControllerForResourceID(commentary);
    reswindow::ResourceController* second = delegate->resourceControllerForResourceID(bible);
    if (first == nullptr || second == nullptr) return;
    first->doSetLinkA();
    second->doSetLinkA();
  };
  home.openPreferences = [](const std::string& pane) {
    if (shell::MainMenu* menus = Registered<shell::MainMenu>()) menus->openPreferences(pane, {});
  };
  home.newsFeeds = [] { return Registered<shell::NewsFeeds>(); };
  return home;
}

}  // namespace

PassageGuideServices ProgramPassageGuideServices() {
  // The box member is left as the structure creates it; the toolkit and notifications that the
  // passage box needs come from the window.
  PassageGuideServices guide;
  guide.collections = [] { return Registered<searchui::Collections>(); };
  guide.makeResourceList = [](const std::vector<std::string>& ids) -> std::shared_ptr<platform::ScriptHostObject> {
    bridge::Bridge* bridge = Registered<bridge::Bridge>();
    return bridge != nullptr ? bridge->librarianResources(ids) : nullptr;
  };
  return guide;
}

WordStudyServices ProgramWordStudyServices() {
  WordStudyServices study;
  study.localize = [](std::string_view key) { return frontend::LocalizedString(key); };
  return study;
}

// makeServices hands out the addresses of the toolkit, the defaults and the notification centre,
// so these must outlive the windows that receive them.
ProgramReports::ProgramReports(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults,
                               platform::NotificationCenter& notifications)
    : toolkit_(toolkit), defaults_(defaults), notifications_(notifications) {
  // The report windows are made at start-up: the program's strings are read
  // once, here, before any window asks for them.
  frontend::SetMainStrings(frontend::ReadMainStrings(frontend::MainStringsFile()));
  // These calls only store makers; no report window is built until makeReportWindowController asks
  // for one by name.
  registerVersionReports();
  registerSearchReports();
  registerGuideAndPageReports();
}

void ProgramReports::registerVersionReports() {
  // The maker gets the ProgramReports as a parameter instead of capturing it, and asks it for new
  // services for the window it builds. loadPage comes after make_shared has returned, because only
  // then is the object complete and held by a shared pointer, which weak_from_this depends on.
  registerReportClass(
      "VParallelBibleVersionsController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                             const shell::VVestamarParameters& parameters, int windowType) {
        auto window = std::make_shared<VParallelBibleVersionsController>(
            reports.makeServices(), ProgramParallelVersionsServices(), std::move(report), parameters, windowType);
        window->loadPage();
        return window;
      });
  registerReportClass(
      "VCompareParallelBibleVersionsController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                    const shell::VVestamarParameters& parameters, int windowType) {
        auto window = std::make_shared<VCompareParallelBibleVersionsController>(
            reports.makeServices(), ProgramParallelVersionsServices(), std::move(report), parameters, windowType);
        window->loadPage();
        return window;
      });
  // Its page starts loading inside the constructor.
  registerReportClass(
      "VPassageInAllVersionsController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                            const shell::VVestamarParameters& parameters, int windowType) {
        // No loadPage call follows, as it would start the load a second time.
        return std::make_shared<VPassageInAllVersionsController>(
            reports.makeServices(), ProgramParallelVersionsServices(), std::move(report), parameters, windowType);
      });
}

void ProgramReports::registerSearchReports() {
  registerReportClass("VSearchResultsReportController",
                      [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                         const shell::VVestamarParameters& parameters, int windowType) {
                        SearchResultsServices results;
                        results.makeSearchAgent = [](searchui::SearchAgentDelegate* delegate) {
                          searchui::SearchWindows* windows = Registered<searchui::SearchWindows>();
                          return windows != nullptr ? windows->makeSearchAgent(delegate) : nullptr;
                        };
                        results.openResourceIDs = [] {
                          shell::AppController* delegate = Registered<shell::AppController>();
                          // With no application controller the list is empty, which the window
                          // cannot tell from a program with no resource open.
                          return delegate != nullptr ? delegate->listOfOpenResourceIDs() : std::vector<std::string>();
                        };
                        auto window = std::make_shared<VSearchResultsReportController>(
                            reports.makeServices(), std::move(results), std::move(report), parameters, windowType);
                        window->loadPage();
                        return window;
                      });
  registerReportClass("VBibleSpeedSearchController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                        const shell::VVestamarParameters& parameters, int windowType) {
    auto window = std::make_shared<VBibleSpeedSearchController>(reports.makeServices(), SpeedSearchWiring(),
                                                                std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VBibliographyReportController",
                      [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                         const shell::VVestamarParameters& parameters, int windowType) {
                        auto window = std::make_shared<VBibliographyReportController>(
                            reports.makeServices(), BibliographyWiring(), std::move(report), parameters, windowType);
                        window->loadPage();
                        return window;
                      });
}

// The makers here all build the window and then load its page; they differ in the extra services
// they pass. Where a single callback is enough it is filled in place, while the longer sets come
// from the functions above.
void ProgramReports::registerGuideAndPageReports() {
  registerReportClass("VPassageGuideController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                    const shell::VVestamarParameters& parameters, int windowType) {
    auto window = std::make_shared<VPassageGuideController>(reports.makeServices(), ProgramPassageGuideServices(),
                                                            std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VExegeticalGuideController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                       const shell::VVestamarParameters& parameters, int windowType) {
    ExegeticalGuideServices guide;
    // Asked once, while the window is being made, and stored in its services; the registry lookups
    // elsewhere are repeated at each use.
    guide.countAccepts = reports.countCheck();
    auto window = std::make_shared<VExegeticalGuideController>(reports.makeServices(), std::move(guide),
                                                               std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VHomePage", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                      const shell::VVestamarParameters& parameters, int windowType) {
    auto window = std::make_shared<VHomePage>(reports.makeServices(), HomePageWiring(reports.userDefaults()),
                                              std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VAboutResourceController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                     const shell::VVestamarParameters& parameters, int windowType) {
    CitationSource citation = [](const std::string& resourceID) {
      bridge::Application* application = Registered<bridge::Application>();
      bridge::CitationFormats* formats = application != nullptr ? application->citationFormats() : nullptr;
      std::optional<std::string> html =
          formats != nullptr ? formats->bibliographicCitationForResourceID(resourceID) : std::nullopt;
      // The application is used here without a null check of its own: html can hold a value only
      // if formats was not null, and formats only if application was not. Keep that chain when
      // changing the lines above. A missing citation and an empty one both give an empty string;
      // any other text passes through sanitizeHtml before the window gets it.
      return html && !html->empty() ? application->sanitizeHtml(*html) : std::string();
    };
    auto window = std::make_shared<VAboutResourceController>(reports.makeServices(), std::move(citation),
                                                             std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VCompanyInfoController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                   const shell::VVestamarParameters& parameters, int windowType) {
    CompanyInfoServices companies;
    companies.companies = [] {
      bridge::Application* application = Registered<bridge::Application>();
      bridge::Companies* list = application != nullptr ? application->companyList() : nullptr;
      // The application supplies the order by title. Without an application or a company list the
      // window gets an empty vector.
      return list != nullptr ? list->companiesSortedByTitle() : std::vector<bridge::CompanyTitles>();
    };
    auto window = std::make_shared<VCompanyInfoController>(reports.makeServices(), std::move(companies),
                                                           std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VBibleWordStudyController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                      const shell::VVestamarParameters& parameters, int windowType) {
    auto window = std::make_shared<VBibleWordStudyController>(reports.makeServices(), ProgramWordStudyServices(),
                                                              std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
  registerReportClass("VAutoLookupReportController", [](ProgramReports& reports, std::shared_ptr<bridge::Report> report,
                                                        const shell::VVestamarParameters& parameters, int windowType) {
    AutoLookupServices lookup;
    lookup.localize = [](std::string_view key) { return frontend::LocalizedString(key); };
    auto window = std::make_shared<VAutoLookupReportController>(reports.makeServices(), std::move(lookup),
                                                                std::move(report), parameters, windowType);
    window->loadPage();
    return window;
  });
}

// Print reports still under way go with the program's windows, before the
// toolkit.
ProgramReports::~ProgramReports() { VPrintResourceController::abandonAll(); }

bool ProgramReports::printResourceWindow(reswindow::ResourceController& window) {
  // True means that the print report was made and its page load started, not that anything has
  // been printed: the print itself starts later, from the event loop. False means that there was
  // no application object to make the report.
  return VPrintResourceController::printResourceController(makeServices(), window) != nullptr;
}

bool ProgramReports::printReportWindow(frontend::WindowController& report) {
  // Here the report's own page is printed, with no hidden window in between. The cast gives null
  // for a window that is not an HTML report, and the answer is then false without a print attempt.
  auto* page = dynamic_cast<VHTMLWindowController*>(&report);
  return page != nullptr && page->printPage();
}

void ProgramReports::registerReportClass(const std::string& className, Maker maker) {
  // The map holds one maker per name, so a second registration under the same name replaces the
  // first.
  makers_[className] = std::move(maker);
}

std::shared_ptr<frontend::WindowController> ProgramReports::makeReportWindowController(
    const std::string& className, std::shared_ptr<bridge::Report> report, const shell::VVestamarParameters& parameters,
    int windowType) {
  auto found = makers_.find(className);
  // An unknown name and a name registered with an empty function both give null; calling an empty
  // std::function would throw. For example, "VHomePage" finds the maker stored by
  // registerGuideAndPageReports, which then gets this object, the report, the parameters and the
  // window type.
  if (found == makers_.end() || !found->second) return nullptr;
  return found->second(*this, std::move(report), parameters, windowType);
}

InformationWindow* ProgramReports::informationWindow() {
  // Made at the first request and kept, so later calls return the same object. The caller gets a
  // plain pointer that it does not own: it must not delete it, nor use it after the ProgramReports
  // is gone.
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

std::unique_ptr<reswindow::SubstitutePage> ProgramReports::makeSubstitutePage(reswindow::ResourceController& window) {
  platform::ui::Window* frame = window.window();
  // The substitute page is shown in the control with this identifier. If the window has no frame,
  // or no such control is found, the page is still made, but with a null page host.
  platform::ui::Control* view = frame != nullptr ? frame->control("substituteView") : nullptr;
  SwapServices services;
  services.resource = [](const std::string& resourceID) -> std::optional<SwapResource> {
    shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
    shell::ResourceRef entry = catalogue != nullptr ? catalogue->resourceForResourceID(resourceID) : nullptr;
    // One check covers both a missing catalogue and an unknown ID. The title, the file path and
    // the metadata are then read from the same record, so they belong together.
    if (!entry) return std::nullopt;
    return SwapResource{entry->preferredTitle(), entry->fullPathToFile(), entry->metadataXML()};
  };
  services.bibliographicCitation = [](const std::string& resourceID) -> std::optional<std::string> {
    bridge::Application* application = Registered<bridge::Application>();
    bridge::CitationFormats* formats = application != nullptr ? application->citationFormats() : nullptr;
    return formats != nullptr ? formats->bibliographicCitationForResourceID(resourceID) : std::nullopt;
  };
  services.companyWithName = [](const std::string& name) -> std::optional<bridge::CompanyTitles> {
    bridge::Application* application = Registered<bridge::Application>();
    bridge::Companies* companies = application != nullptr ? application->companyList() : nullptr;
    return companies != nullptr ? companies->companyWithName(name) : std::nullopt;
  };
  services.sanitizeHtml = [](const std::string& html) {
    bridge::Application* application = Registered<bridge::Application>();
    // Without an application there is nothing to sanitize with, so the answer is an empty string
    // and not the HTML as it came.
    return application != nullptr ? application->sanitizeHtml(html) : std::string();
  };
  services.executeCommand = [](const shell::VVestamarParameters& command) {
    if (shell::CommandExecutor* executor = Registered<shell::CommandExecutor>()) executor->executeCommand(command);
  };
  return std::make_unique<VResourceControllerSwap>(window, view != nullptr ? view->pageHost() : nullptr,
                                                   std::move(services));
}

// Builds a new set at each call. The toolkit, the defaults and the notification centre go in as
// plain pointers that the receiver does not own. The lambdas capture nothing except the two for
// bookmarks and favourites, which capture this and therefore must not be called after the
// ProgramReports is gone.
ReportServices ProgramReports::makeServices() {
  ReportServices services;
  services.toolkit = &toolkit_;
  services.defaults = &defaults_;
  services.notifications = &notifications_;
  services.makeReportWindow =
      [](const platform::ui::WindowOptions& options) -> std::unique_ptr<shell::ReportWindowFrame> {
    shell::Shell* shell = Registered<shell::Shell>();
    // The window frame can be null, when no shell is registered, so the receiver must be ready to
    // do without one.
    return shell != nullptr ? shell->makeReportWindow(options) : nullptr;
  };
  services.application = [] { return Registered<bridge::Application>(); };
  services.frameRectForWindow = [](int windowType) {
    shell::AppController* delegate = Registered<shell::AppController>();
    // The fixed rectangle serves only while no application controller is registered; otherwise the
    // controller chooses by window type.
    return delegate != nullptr ? delegate->frameRectForWindow(windowType) : platform::ViewRect{100, 100, 640, 560};
  };
  services.reviseWindowFrame = [](const platform::ViewRect& frame, int windowType) {
    shell::AppController* delegate = Registered<shell::AppController>();
    // Without a controller the proposed frame comes back unchanged: the rectangle {100, 100, 640,
    // 560} from the callback above would pass through here as it is.
    return delegate != nullptr ? delegate->reviseWindowFrame(frame, windowType) : frame;
  };
  services.removeWindowController = [](const std::string& key) {
    if (shell::AppController* delegate = Registered<shell::AppController>()) delegate->removeWindowController(key);
  };
  services.executeCommandString = [](const std::string& command) {
    if (shell::CommandExecutor* executor = Registered<shell::CommandExecutor>())
      executor->executeCommandString(command);
  };
  services.clearPreviousAndNextSubmenus = [] {
    if (shell::MainMenu* menus = Registered<shell::MainMenu>()) {
      menus->setPreviousSubmenu(nullptr);
      menus->setNextSubmenu(nullptr);
    }
  };
  services.makeVisualCue = []() -> std::unique_ptr<shell::VisualCue> {
    shell::Shell* shell = Registered<shell::Shell>();
    return shell != nullptr ? shell->makeVisualCue() : nullptr;
  };
  services.setBookmark = [this](int tag, const std::string& title, const std::string& command) {
    // The callback in places_ is read when a bookmark is set and not when the services are built,
    // so one installed later also serves windows that already exist. While none is installed the
    // request is dropped; favourites below work the same way.
    if (places_.setBookmark) places_.setBookmark(tag, title, command);
  };
  services.addFavorite = [this](const std::string& title, const std::string& command) {
    if (places_.addFavorite) places_.addFavorite(title, command);
  };
  services.contextMenu = ProgramContextMenuServices();
  return services;
}

}  // namespace reports
