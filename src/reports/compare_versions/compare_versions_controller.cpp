/*
 * Adds three page options to the Properties sheet of the parallel versions window and sends back
 * only those the user changed. The constructor passes the base class a flavour that lists the
 * check boxes, and check finds them again in the sheet by ID. sheetWillBegin copies the page's
 * answers into the boxes and into previous_; sheetAccepted compares the boxes with previous_, so
 * it relies on sheetWillBegin having run first.
 */
#include "reports/compare_versions/compare_versions_controller.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/script_value.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;

namespace {

// The check box IDs are the same constants kOptions uses; if the two lists differed, check would
// not find the box.
ParallelVersionsFlavour CompareFlavour() {
  using Controller = VCompareParallelBibleVersionsController;
  return {StudyReportKind::kCompareParallelBibleVersions,
          Controller::kCaption,
          Controller::kPlaceholderKey,
          "Compare Parallel Bible Versions table view data source attepted invalid table column identifier: %s",
          "Sources/VCompareParallelBibleVersionsController",
          "Compare these versions with the first:",
          {{Controller::kIgnoreCaseId, "Ignore letter case"},
           {Controller::kIgnoreMarksId, "Ignore accents and marks"},
           {Controller::kIgnorePunctuationId, "Ignore punctuation"}}};
}

}  // namespace

VCompareParallelBibleVersionsController::VCompareParallelBibleVersionsController(ReportServices services,
                                                                                 ParallelVersionsServices versions,
                                                                                 std::shared_ptr<bridge::Report> report,
                                                                                 shell::VVestamarParameters parameters,
                                                                                 int windowType)
    : VParallelBibleVersionsController(std::move(services), std::move(versions), std::move(report),
                                       std::move(parameters), windowType, CompareFlavour()) {}

const platform::ScriptClass& VCompareParallelBibleVersionsController::scriptClass() const {
  // Both are static because the caller receives a reference that must outlive this call.
  static const platform::ScriptMethod kMethods[] = {ReportReferenceBox::kFocusReferenceBoxMethod};
  static const ReportScriptClass kClass("VCompareParallelBibleVersionsController", kMethods);
  return kClass.scriptClass();
}

// Null while there is no sheet, so callers test the result before use.
ui::Control* VCompareParallelBibleVersionsController::check(const Option& option) {
  ui::Window* sheet = propertiesSheet();
  return sheet != nullptr ? sheet->control(option.checkId) : nullptr;
}

void VCompareParallelBibleVersionsController::sheetWillBegin() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    // Only a number counts: a page that answers otherwise has not said.
    const std::optional<platform::ScriptValue> answer =
        page().call("UI.OnIsActionEnabled", {platform::ScriptValue::string(kOptions[i].query)});
    if (!answer || !answer->isNumber()) continue;
    const double value = answer->asNumber();
    // NaN compares unequal to 0, so without its own test it would tick the box.
    previous_[i] = value != 0 && !std::isnan(value) ? 1 : 0;
    if (ui::Control* box = check(kOptions[i])) box->setChecked(previous_[i] == 1);
  }
}

void VCompareParallelBibleVersionsController::sheetAccepted() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    ui::Control* box = check(kOptions[i]);
    const int state = box != nullptr && box->isChecked() ? 1 : 0;
    // The action flips the page's option instead of setting it, so an unchanged box must send
    // nothing: 1 remembered and the box now off sends one toggle, 1 and still on sends none.
    if (state != previous_[i]) page().executeAction(kOptions[i].toggle);
  }
}

}  // namespace reports
