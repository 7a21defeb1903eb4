/*
 * Runs two report windows whose pages do the rendering while native code supplies what the pages
 * lack. The first answers a script call with a citation looked up by the "res" parameter. The
 * second copies a company list on construction, then builds a toolbar whose menu entries carry
 * positions in that list. A choice travels from menu to title and caption and then to the page as
 * an action; after a load it runs the other way, with the page naming a company and the button
 * following. The copied list must exist before the toolbar, and the load hook must go before the
 * window does.
 */
#include "reports/about/about_reports.h"

#include <utility>

#include "platform/ui/layout.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"

namespace reports {

namespace ui = platform::ui;

// --- About resource ---

VAboutResourceController::VAboutResourceController(ReportServices services, CitationSource citation,
                                                   std::shared_ptr<bridge::Report> report,
                                                   shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      citation_(std::move(citation)) {
  setCaption(kCaption);
  setAlertLog({3, kFacility, "AboutResource JS: "});
}

// Reads "res" from the parameters afresh at each call. The result is an empty string when there
// are no parameters, no resource ID or no citation source, so the script receives a string in
// those cases too.
std::string VAboutResourceController::bibliographicCitation() const {
  const std::string resourceID = parameters() ? parameters()->getValueJS("res") : std::string();
  return citation_ && !resourceID.empty() ? citation_(resourceID) : std::string();
}

const platform::ScriptClass& VAboutResourceController::scriptClass() const {
  static const platform::ScriptMethod kMethods[] = {
      {"BibliographicCitation", 0,
       [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
         return platform::ScriptValue::string(static_cast<VAboutResourceController&>(self).bibliographicCitation());
       }},
  };
  // Built at the first call and shared by later ones, so the method table has to be static as
  // well: the class object is made from it.
  static const ReportScriptClass kClass("VAboutResourceController", kMethods);
  return kClass.scriptClass();
}

// --- Company information ---

VCompanyInfoController::VCompanyInfoController(ReportServices services, CompanyInfoServices companies,
                                               std::shared_ptr<bridge::Report> report,
                                               shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      companyServices_(std::move(companies)) {
  // The menu numbers entries by their position in this vector and companySelectedAction indexes
  // the same vector. Anything that reorders or replaces it while a menu is open would make a
  // number select another company.
  if (companyServices_.companies) companies_ = companyServices_.companies();
  setCaption(kCaption);
  setAlertLog({5, kFacility, "Company Info JS: "});
  if (web::PageHost* page = webView()) page->onLoadFinished = [this] { webViewDidFinishLoad(); };
  setupToolbar();
}

VCompanyInfoController::~VCompanyInfoController() {
  // The hook captured a plain this pointer, so it is cleared here before a later page load could
  // call into a destroyed window.
  if (web::PageHost* page = webView()) page->onLoadFinished = nullptr;
}

void VCompanyInfoController::setupToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  ui::Layout pullDown = ui::Layout::button(kCompanyPopupId, kChooseTitle);
  pullDown.size = {250, 24};
  ui::ToolbarItem company =
      ui::ToolbarItem::custom(kCompanyItem, "Company", "Choose a Company...", std::move(pullDown));
  // Overflowing, the item is its label over the companies.
  company.overflowMenu = [this] { return companyMenu(); };
  std::vector<ui::ToolbarItem> items;
  items.push_back(std::move(company));
  items.push_back(ui::ToolbarItem::flexibleSpace());
  items.push_back(ui::ToolbarItem::button(kHelpItem, "Help", "Company Information help", {}, [this] {
    if (companyServices_.openHelpAnchor) companyServices_.openHelpAnchor(kHelpAnchor);
  }));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  if (ui::Control* button = control(kCompanyPopupId)) {
    button->setShowsMenuArrow(true);
    button->onClick = [this] { popUpCompanies(); };
  }
  bar->setVisible(true);
}

std::vector<ui::MenuItem> VCompanyInfoController::companyMenu() {
  std::vector<ui::MenuItem> items;
  items.reserve(companies_.size());
  for (std::size_t n = 0; n < companies_.size(); ++n) {
    // Numbers start at 1: the company at vector position 0 becomes "company1" and calls
    // companySelectedAction(1), which subtracts the 1 again.
    const int index = static_cast<int>(n) + 1;
    items.push_back({"company" + std::to_string(index), companies_[n].titleForLanguage("en"),
                     [this, index] { companySelectedAction(index); }, true});
  }
  return items;
}

void VCompanyInfoController::popUpCompanies() {
  ui::Control* button = control(kCompanyPopupId);
  if (button == nullptr) return;
  button->popUpMenu(companyMenu(), {0, button->size().height});
}

void VCompanyInfoController::setPullDownTitle(const std::string& title) {
  // Stored before the button is looked up, so pullDownTitle() gives the current title even when
  // the window has no toolbar.
  pullDownTitle_ = title;
  if (ui::Control* button = control(kCompanyPopupId)) button->setText(title);
}

std::string VCompanyInfoController::pullDownTitle() const { return pullDownTitle_; }

void VCompanyInfoController::companySelectedAction(int index) {
  // Rejects 0, negative numbers and numbers past the end. With three companies, 1 to 3 pass. The
  // sign test comes first because the cast would turn a negative index into a huge one.
  if (index < 1 || static_cast<std::size_t>(index) > companies_.size()) return;
  const bridge::CompanyTitles& company = companies_[static_cast<std::size_t>(index) - 1];
  const std::string title = company.titleForLanguage("en");
  setPullDownTitle(title);
  setCaption(std::string(kCaption) + ": " + title);
  // The page is told the company's name, while the button and caption show its English title.
  // webViewDidFinishLoad compares against the same name.
  page().executeAction("ActiveCompany:" + company.name);
}

void VCompanyInfoController::webViewDidFinishLoad() {
  const std::optional<std::string> answer = page().queryActionText(kActiveCompanyQuery);
  if (!answer) return;
  for (const bridge::CompanyTitles& company : companies_) {
    // The match is exact and the first one wins. Only the button's title changes: the caption
    // stays, and no action goes back to the page that has just given the answer.
    if (company.name == *answer) {
      setPullDownTitle(company.titleForLanguage("en"));
      return;
    }
  }
}

}  // namespace reports
