// The two small report windows about the library's contents:
//
// VAboutResourceController, the report "AboutResource"
// ("report|name=AboutResource|res=<id>"): a resource's metadata. Its page
// does all the work, reading the resource ID from external.Parameters.
//
// VCompanyInfoController, the report "CompanyInfo"
// ("report|name=CompanyInfo|company=<name>"): one of the library's
// publishers, with a pull-down of all of them in its toolbar ("Vestamar
// Company Info Toolbar"). The companies are copied once, sorted by title.
// Choosing one shows its title on the pull-down, retitles the window
// "Company Information: <title>" and tells the page "ActiveCompany:<name>";
// once the page has loaded the window asks it "ActiveCompany:%@" and shows
// the title of the company it names (a name no listed company has changes
// nothing).
//
//   auto window = std::make_shared<VCompanyInfoController>(services, companies, report, parameters, 2);
//   window->loadPage();
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bridge.h"
#include "reports/html_window_controller.h"

namespace platform::ui {
struct MenuItem;
}

namespace reports {

// The resource's citation in the user's style, as HTML already sanitised;
// empty: none.
using CitationSource = std::function<std::string(const std::string& resourceID)>;

class VAboutResourceController final : public VHTMLWindowController {
 public:
  static constexpr const char* kCaption = "About Resource";

  VAboutResourceController(ReportServices services, CitationSource citation, std::shared_ptr<bridge::Report> report,
                           shell::VVestamarParameters parameters, int windowType);

  // Script method `BibliographicCitation`: the citation of the report's
  // resource ("res"), which pages cannot render themselves.
  std::string bibliographicCitation() const;
  const platform::ScriptClass& scriptClass() const override;

 private:
  CitationSource citation_;
};

// What the company window asks beyond a report window's neighbours.
struct CompanyInfoServices {
  // The companies sorted by title; empty: none.
  std::function<std::vector<bridge::CompanyTitles>()> companies;
  // Opens the help book at an anchor; empty: Help does nothing.
  std::function<void(std::string_view anchor)> openHelpAnchor;
};

class VCompanyInfoController : public VHTMLWindowController {
 public:
  static constexpr const char* kCaption = "Company Information";
  static constexpr const char* kChooseTitle = "Choose a company...";
  static constexpr const char* kToolbarId = "Vestamar Company Info Toolbar";
  static constexpr const char* kCompanyItem = "Vestamar Company Info Company Toolbar Item";
  static constexpr const char* kHelpItem = "Vestamar Company Info Help Toolbar Item";
  static constexpr const char* kHelpAnchor = "AboutCompanies";
  // The pull-down inside the company item.
  static constexpr const char* kCompanyPopupId = "companyPopup";
  // The query the window asks once the page has loaded, as it stands.
  static constexpr const char* kActiveCompanyQuery = "ActiveCompany:%@";

  VCompanyInfoController(ReportServices services, CompanyInfoServices companies, std::shared_ptr<bridge::Report> report,
                         shell::VVestamarParameters parameters, int windowType);
  ~VCompanyInfoController() override;

  const std::vector<bridge::CompanyTitles>& companies() const { return companies_; }
  // The pull-down's entries: its title, then one per company (item n stands
  // for company n - 1), each always enabled.
  std::vector<platform::ui::MenuItem> companyMenu();
  // The user chose item `index` (from 1) of the pull-down.
  void companySelectedAction(int index);
  // The title the pull-down shows.
  std::string pullDownTitle() const;
  // The page has loaded: shows the company the page names.
  void webViewDidFinishLoad();

 private:
  void setupToolbar();
  void popUpCompanies();
  void setPullDownTitle(const std::string& title);

  CompanyInfoServices companyServices_;
  std::vector<bridge::CompanyTitles> companies_;
  std::string pullDownTitle_ = kChooseTitle;
};

}  // namespace reports
