// VCompareParallelBibleVersionsController: the report
// "ReportParallelVersesCompare", a passage in several Bible versions with
// the words each adds to or leaves out of the first marked. Built as the
// parallel versions window (passage box, Properties sheet with the versions
// table); the sheet adds three options the page keeps: ignore letter case,
// ignore marks, ignore punctuation.
//
// On opening the sheet each box takes the page's answer to
// "IgnoreCaseChecked", "IgnoreMarksChecked" or "IgnorePunctuationChecked"
// when it is a number, and remembers it; another answer leaves the box and
// what it remembers. OK sends "ActiveVersions:<IDs>" first, then
// "IgnoreCase", "IgnoreMarks", "IgnorePunctuation" for each box that differs
// from what it remembers (each toggles the page's option). Cancel tells the
// page nothing. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "reports/parallel_versions/parallel_versions_controller.h"

namespace reports {

class VCompareParallelBibleVersionsController : public VParallelBibleVersionsController {
 public:
  static constexpr const char* kReportName = "ReportParallelVersesCompare";
  static constexpr const char* kCaption = "Compare Parallel Bible Versions";
  static constexpr const char* kPlaceholderKey = "Select a version...";
  static constexpr const char* kIgnoreCaseId = "ignoreCaseCheck";
  static constexpr const char* kIgnoreMarksId = "ignoreMarksCheck";
  static constexpr const char* kIgnorePunctuationId = "ignorePunctuationCheck";

  // One option: its check box, the page's query and the toggle OK sends.
  struct Option {
    const char* checkId;
    const char* query;
    const char* toggle;
  };
  // In the order they are read and sent.
  static constexpr std::array<Option, 3> kOptions{{
      {kIgnoreCaseId, "IgnoreCaseChecked", "IgnoreCase"},
      {kIgnoreMarksId, "IgnoreMarksChecked", "IgnoreMarks"},
      {kIgnorePunctuationId, "IgnorePunctuationChecked", "IgnorePunctuation"},
  }};

  VCompareParallelBibleVersionsController(ReportServices services, ParallelVersionsServices versions,
                                          std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                                          int windowType);

  // What each option's box showed when the sheet last opened (0 or 1), in
  // the order of kOptions.
  const std::array<int, 3>& previousStates() const { return previous_; }

  const platform::ScriptClass& scriptClass() const override;

 protected:
  void sheetWillBegin() override;
  void sheetAccepted() override;

 private:
  platform::ui::Control* check(const Option& option);

  std::array<int, 3> previous_{0, 0, 0};
};

}  // namespace reports
