// Fakes of what the command executor reaches beside the catalogue and the
// window registry: the data type manager, the resource windows' tip windows,
// a job, the progress panel and the window openers; and the executor's own
// lines of a captured log. No test framework: the fuzz programs use them
// too.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/data_types.h"
#include "frontend/reswindow.h"
#include "frontend/shell.h"
#include "shell/fake_windows.h"
#include "shell/menus/window_openers.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace vestamar::test {

// Resolves "[language]alias" through a table and parses by prefixing the
// data type's name; records each call.
class FakeDataTypeManager : public bridge::DataTypeManager {
 public:
  // The key is the language, a colon and the alias, so "Bible" is found under "en" but not under
  // "de". A miss gives the empty string.
  std::string getDataTypeFromAlias(const std::string& alias, const std::string& language) override {
    calls.push_back("alias " + alias + " " + language);
    auto at = aliases.find(language + ":" + alias);
    return at == aliases.end() ? std::string() : at->second;
  }
  // The input is looked up whole; the data type and language are recorded but do not affect the
  // result. "John 3:16" gives "bible.43.3.16", while an input missing from the table comes back
  // unchanged with the same second value.
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                                    const std::string& language) override {
    calls.push_back("parse " + dataType + " " + input + " " + language);
    auto at = parses.find(input);
    return {at == parses.end() ? input : at->second, 100};
  }
  // Hands the reference back as it is and leaves no trace in calls, as do the methods below.
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  // Any two references compare as 0, whatever they are.
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  bool hasDataType(const std::string& name) override { return name == "bible"; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  // Public, so a test can add or remove entries before it runs a command.
  std::map<std::string, std::string> aliases{{"en:Bible", "bible"}, {"de:Bibel", "bible"}};
  std::map<std::string, std::string> parses{{"John 3:16", "bible.43.3.16"}, {"Joh 3:16", "bible.43.3.16"}};
  // Holds alias and parse calls in one list, so a test can check their order as well as their
  // arguments.
  Trace calls;
};

// Writes showing and hiding to a trace it does not own, which must outlive the window. Frame and
// parameters are stored without a trace line, the latter as rendered text that a test can compare
// directly.
class FakeTooltipWindow : public reswindow::TooltipWindow {
 public:
  FakeTooltipWindow(std::string name, Trace& trace) : name_(std::move(name)), trace_(trace) {}
  bool isVisible() const override { return visible; }
  // Recorded even when the window is already hidden, so a needless call shows up in the trace.
  void orderOut() override {
    visible = false;
    trace_.push_back(name_ + " orderOut");
  }
  platform::ViewRect frame() const override { return frame_; }
  void setFrame(const platform::ViewRect& frame) override { frame_ = frame; }
  void setParams(const shell::VVestamarParameters& parameters) override { params = parameters.render(); }
  void orderFront() override {
    visible = true;
    trace_.push_back(name_ + " orderFront");
  }
  bool visible = false;
  std::string params;
  platform::ViewRect frame_;

 private:
  std::string name_;
  Trace& trace_;
};

// Makes fake tip windows that share this object's trace, so the making, showing and hiding of both
// forms appear in one order. It must therefore outlive the windows it hands out.
class FakeTooltipMaker : public reswindow::ResourceWindows {
 public:
  std::unique_ptr<reswindow::TooltipWindow> makeTooltipWindow(TooltipForm form) override {
    std::string name = form == TooltipForm::kPopup ? "popup" : "tip";
    trace.push_back("make " + name);
    auto window = std::make_unique<FakeTooltipWindow>(name, trace);
    // The caller owns the window; this pointer is for the test to look through and is good only
    // while the caller keeps it. A second window of the same form replaces the entry.
    made[name] = window.get();
    return window;
  }
  Trace trace;
  std::map<std::string, FakeTooltipWindow*> made;
};

// A job whose status the test sets (the job callback's statuses).
class FakeJob : public shell::JobCallback {
 public:
  std::int32_t jobStatus() const override { return status; }
  // Succeeds just for a running job. A second abort returns false, and a status the test set to
  // something else is not overwritten.
  bool abortJob() override {
    if (status != kRunning) return false;
    status = kCancelled;
    return true;
  }
  std::int32_t status = kRunning;
};

class FakeProgress : public shell::SystemProgress {
 public:
  bool isDisplayingSystemProgress() const override { return displaying; }
  // Keeps a share of the job, so it stays alive for the test to inspect. The displaying flag then
  // stays true until the test clears it.
  void displaySystemProgressPanel(std::shared_ptr<shell::JobCallback> job) override {
    shown.push_back(job);
    displaying = true;
  }
  bool displaying = false;
  std::vector<std::shared_ptr<shell::JobCallback>> shown;
};

// Writes the various openings into one list as plain words, with the reference after the name
// where there is one, so a single comparison checks which window was asked for, with what and in
// which order.
class RecordingOpeners : public shell::WindowOpeners {
 public:
  void openTopicBrowser(const std::string& reference) override { opened.push_back("topic browser " + reference); }
  void openReferenceBrowser(const std::string& reference) override {
    opened.push_back("reference browser " + reference);
  }
  void openMyLibrary() override { opened.push_back("my library"); }
  void openAlertsWindow() override { opened.push_back("alerts"); }
  void openResourceInstaller() override { opened.push_back("resource installer"); }
  Trace opened;
};

// The executor's own lines of a captured log.
inline std::vector<std::string> executorLines(const CapturedLog& log) {
  // The search text has a space on both sides, so "ERROR ExecuteCommand: cue: ..." matches
  // whatever its level. Log order is kept, which lets a test take back() as the latest line;
  // without a match the result is empty, and back() must not be called.
  std::vector<std::string> lines;
  for (std::string& line : logLines(log))
    if (line.find(" ExecuteCommand: ") != std::string::npos) lines.push_back(std::move(line));
  return lines;
}

}  // namespace vestamar::test
