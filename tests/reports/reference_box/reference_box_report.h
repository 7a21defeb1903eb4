// A study report for the passage box's tests, the GUI test and the
// benchmark: the report window base with the box (as the passage guide
// carries it) showing "Tests/reference_box.html", which records what the
// box sends and answers the go menu and the active reference as the test
// sets them (RefBox.*, over the contract page's record).
//
// The fake web view runs no page: there the window runs the page's scripts
// (the kit, contract.js and reference_box.js) itself each time a window
// object is ready.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/script_engine.h"
#include "reports/html_window_controller.h"
#include "reports/reference_box/reference_box.h"
#include "support/files.h"

namespace vestamar::test {

class ReferenceBoxReport final : public reports::VHTMLWindowController, public reports::ReferenceBoxOwner {
 public:
  static constexpr const char* kReportName = "ReportPassageBox";
  static constexpr const char* kPagePath = "Tests/reference_box.html";

  ReferenceBoxReport(reports::ReportServices services, reports::ReferenceBoxServices box,
                     std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters, int windowType,
                     std::vector<std::string> scripts = {})
      : VHTMLWindowController(services, std::move(report), std::move(parameters), windowType),
        scripts_(std::move(scripts)) {
    const reports::StudyReportBox kind = reports::StudyReport(reports::StudyReportKind::kPassageGuide);
    setAlertLog({.level = kind.alertLevel, .prefix = kind.alertFormat});
    setCaption("Passage Box");
    box.toolkit = services.toolkit;
    box.notifications = services.notifications;
    box_ = std::make_unique<reports::ReportReferenceBox>(*this, kind, std::move(box));
  }
  ~ReferenceBoxReport() override { box_.reset(); }

  reports::ReportReferenceBox& referenceBox() override { return *box_; }
  std::string queryActionText(const std::string& action) override { return box_->queryActionText(action); }
  void updateCommandBars() override { box_->updateCommandBars(); }
  void windowWillClose() override {
    box_->windowWillClose();
    VHTMLWindowController::windowWillClose();
  }

  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {reports::ReportReferenceBox::kFocusReferenceBoxMethod};
    static const reports::ReportScriptClass kClass("VPassageBoxReportController", kMethods);
    return kClass.scriptClass();
  }

  std::vector<std::string> scriptFailures;

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    VHTMLWindowController::windowScriptObjectAvailable(engine);
    for (const std::string& script : scripts_) {
      const platform::ScriptResult ran = engine.evaluate(script, "page.js");
      if (ran.failed()) scriptFailures.push_back(ran.failure().message);
    }
  }

 private:
  std::vector<std::string> scripts_;
  std::unique_ptr<reports::ReportReferenceBox> box_;
};

// The page's scripts for the fake web view: the shipped kit, contract.js and
// reference_box.js of the tests' Shell folder.
inline std::vector<std::string> ReferenceBoxPageScripts(const std::filesystem::path& shippedShell,
                                                        const std::filesystem::path& testShell) {
  return {readFileText(shippedShell / "Kit" / "kit.js"), readFileText(testShell / "Tests" / "contract.js"),
          readFileText(testShell / "Tests" / "reference_box.js")};
}

}  // namespace vestamar::test
