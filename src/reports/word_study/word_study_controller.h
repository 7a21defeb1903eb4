// VBibleWordStudyController: the report "Vestamar.BibleStudy.BibleWordStudy",
// which studies one word of a Bible: the Strong's numbers it translates,
// each with its dictionary entry, the other words for it and its verses.
// The page (Reports/BibleWordStudy.html) does the study; the window gives it
// the word box of its toolbar (Word, Go, Properties, Help) and a properties
// sheet that shows a page of its own (Dialogs/BibleWordStudyProperties.html)
// in a second web view above OK and Cancel.
//
//   auto window = std::make_shared<VBibleWordStudyController>(services, study, report, parameters, 2);
//   window->loadPage();
//
// The sheet's page keeps nothing: the report page fills it when the sheet
// opens (the render action), reads it back on OK (the apply action) and
// stores what it read in its own preferences. It reaches the sheet's page
// through GetPropertiesDocument, a stand-in for that page's document whose
// getElementById gives elements with `value`, `checked` and `textContent`,
// each read and written through a call into the sheet's page.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/sheet.h"
#include "reports/html_window_controller.h"

namespace reports {

// What the report asks beyond a report window's neighbours. Empty functions
// answer nothing.
struct WordStudyServices {
  // The main string table's text for a key; empty, or an empty answer: the
  // key itself.
  std::function<std::string(std::string_view key)> localize;
  std::function<void(std::string_view anchor)> openHelpAnchor;
  // The toolbar's PNGs; empty: the system data's ReportToolbar.
  std::filesystem::path imageFolder;
};

class VBibleWordStudyController : public VHTMLWindowController {
 public:
  static constexpr const char* kReportName = "Vestamar.BibleStudy.BibleWordStudy";
  static constexpr const char* kCaption = "Bible Word Study";
  static constexpr const char* kHelpAnchor = "BibleWordStudy";
  static constexpr const char* kToolbarId = "Vestamar Bible Word Study Toolbar";
  static constexpr const char* kTextInputItem = "Vestamar Bible Word Study Text Input Toolbar Item";
  static constexpr const char* kGoItem = "Vestamar Bible Word Study Go Button Toolbar Item";
  static constexpr const char* kPropertiesItem = "Vestamar Bible Word Study Properties Toolbar Item";
  static constexpr const char* kHelpItem = "Vestamar Bible Word Study Help Toolbar Item";
  // The controls (their accessible ids).
  static constexpr const char* kTextFieldId = "toolbarTextField";
  static constexpr const char* kSheetId = "propertiesSheet";
  static constexpr const char* kPropertiesWebViewId = "propertiesWebView";
  static constexpr const char* kOKId = "sheetOKButton";
  static constexpr const char* kCancelId = "sheetCancelButton";
  static constexpr const char* kPropertiesPage = "Dialogs/BibleWordStudyProperties.html";
  // The actions the page is told.
  static constexpr const char* kProcessWord = "Vestamar.BibleStudy.BibleWordStudy.ProcessWord";
  static constexpr const char* kRenderProperties = "Vestamar.BibleStudy.BibleWordStudy.MacRenderReportProperties";
  static constexpr const char* kApplyProperties = "Vestamar.BibleStudy.BibleWordStudy.MacApplyReportProperties";
  static constexpr const char* kCancelProperties = "Vestamar.BibleStudy.BibleWordStudy.MacCancelReportProperties";
  // How the sheet ended.
  static constexpr int kSheetOK = -1000;
  static constexpr int kSheetCancel = -1001;

  // Built with its toolbar and its sheet (not shown), whose page is loaded
  // now; the report page is loaded by loadPage.
  VBibleWordStudyController(ReportServices services, WordStudyServices study, std::shared_ptr<bridge::Report> report,
                            shell::VVestamarParameters parameters, int windowType);
  ~VBibleWordStudyController() override;

  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kReport; }

  platform::ui::Window& propertiesSheet() { return sheet_.window(); }
  bool isSheetOpen() const { return sheet_.isShown(); }
  // The sheet's page; null when the toolkit gave no web view.
  web::PageHost* propertiesWebView();
  // How the sheet ended last; 0 before it ever did.
  int lastSheetCode() const { return lastSheetCode_; }

  // --- Actions ---
  void goButtonAction();
  void openPropertiesSheet();
  void acceptSheet();
  void cancelSheet();
  void helpButtonAction();
  // Go is enabled while the word box holds text.
  void validateToolbar();
  void updateCommandBars() override { validateToolbar(); }

  // --- Script methods ---
  std::string getWordBoxControlText() const;
  void setWordBoxControlText(const std::string& text);
  void setWordBoxControlFocus();
  // The stand-in for the sheet page's document.
  std::shared_ptr<platform::ScriptHostObject> getPropertiesDocument();

  void windowWillClose() override;
  const platform::ScriptClass& scriptClass() const override;

 private:
  std::string text(std::string_view key) const;
  std::filesystem::path image(const char* name) const;
  void initializeToolbar();
  void buildSheet();
  void endSheet(int code);
  platform::ui::Control* wordBox() const;

  WordStudyServices study_;
  platform::ui::Sheet sheet_;
  int lastSheetCode_ = 0;
};

}  // namespace reports
