// The contract page's report window, for the report tests, the GUI tests and
// the benchmark: the report window base showing "Tests/contract.html" of a
// test Shell folder (tests/data/shell with the shipped page kit), with one
// script method of its own ("Ping") beside the base's.
//
// The fake web view runs no page: there the window runs the page's scripts
// (the kit and contract.js) itself each time a window object is ready, as
// the page's <script> elements would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "platform/script_engine.h"
#include "reports/html_window_controller.h"
#include "support/files.h"

namespace vestamar::test {

class ContractReport final : public reports::VHTMLWindowController {
 public:
  static constexpr const char* kReportName = "ReportContract";
  static constexpr const char* kPagePath = "Tests/contract.html";

  // `scripts` run in each new page (the fake web view only).
  ContractReport(reports::ReportServices services, std::shared_ptr<bridge::Report> report,
                 shell::VVestamarParameters parameters, int windowType, std::vector<std::string> scripts = {})
      : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
        scripts_(std::move(scripts)) {
    setCaption("Contract");
  }

  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"Ping", 0,
         [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue>) {
           return platform::ScriptValue::number(++static_cast<ContractReport&>(self).pings);
         }},
    };
    static const reports::ReportScriptClass kClass("VContractReportController", kMethods);
    return kClass.scriptClass();
  }

  int pings = 0;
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
};

// The page's two scripts: the kit of the shipped Shell folder `shippedShell`
// and contract.js of the tests' Shell folder `testShell`.
inline std::vector<std::string> ContractPageScripts(const std::filesystem::path& shippedShell,
                                                    const std::filesystem::path& testShell) {
  return {readFileText(shippedShell / "Kit" / "kit.js"), readFileText(testShell / "Tests" / "contract.js")};
}

// A Shell folder at `shell` holding the shipped page kit and the tests'
// pages, as vshell: serves them.
inline void WriteContractShell(const std::filesystem::path& shell, const std::filesystem::path& shippedShell,
                               const std::filesystem::path& testShell) {
  namespace fs = std::filesystem;
  fs::create_directories(shell);
  fs::copy(shippedShell / "Kit", shell / "Kit", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(testShell / "Tests", shell / "Tests", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace vestamar::test
