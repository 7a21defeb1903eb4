// Fakes of the window controllers and of the registry's neighbours, recording
// what the registry asks of them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/reswindow.h"
#include "platform/ui/toolkit.h"
#include "shell/windows/window_seams.h"

namespace vestamar::test {

using Trace = std::vector<std::string>;

// Any window controller of a given kind, with an optional window.
class FakeWindowController : public frontend::WindowController {
 public:
  explicit FakeWindowController(frontend::WindowKind kind, Trace* trace = nullptr) : kind_(kind), trace_(trace) {}
  frontend::WindowKind windowKind() const override { return kind_; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  // Null until a test puts a window into window_; nothing in this class makes one, so callers meet
  // a controller without a window by default.
  platform::ui::Window* window() override { return window_.get(); }
  void showWindow() override { note("showWindow"); }
  void makeWindowKeyAndOrderFront() override { note("makeWindowKeyAndOrderFront"); }

  std::unique_ptr<platform::ui::Window> window_;

 protected:
  // Writes the bare call without the key, so two controllers sharing one trace cannot be told
  // apart in it. With no trace the call is dropped.
  void note(const std::string& call) {
    if (trace_ != nullptr) trace_->push_back(call);
  }

 private:
  frontend::WindowKind kind_;
  Trace* trace_;
  std::string key_;
};

// A resource window that records its calls; loadUI opens a window of the
// toolkit at the frame it is handed.
class FakeResourceController : public reswindow::ResourceController {
 public:
  // Neither the trace nor the toolkit is owned, so both must outlive the controller. With a null
  // toolkit or an empty frameFor, loadUI makes no window and window() stays null.
  FakeResourceController(Trace* trace, platform::ui::Toolkit* toolkit = nullptr,
                         std::function<platform::ViewRect(int)> frameFor = {})
      : trace_(trace), toolkit_(toolkit), frameFor_(std::move(frameFor)) {}

  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return window_.get(); }
  // The call is traced even when loadUI made no window; only a real window is then shown.
  void showWindow() override {
    note("showWindow");
    if (window_) window_->show();
  }
  void makeWindowKeyAndOrderFront() override { note("makeWindowKeyAndOrderFront"); }

  // The type is kept because loadUI passes it to frameFor_. It must be set before loadUI, or the
  // frame asked for is that of type 0.
  void setResourceType(int windowType) override {
    type_ = windowType;
    note("setResourceType " + std::to_string(windowType));
  }
  void setResourceID(const std::string& id) override {
    id_ = id;
    note("setResourceID " + id);
  }
  // Uses the id and type set earlier: with id "KJV" the first string handed to the toolkit is
  // "KJVWindow". Called before setResourceID, it would be just "Window".
  void loadUI() override {
    note("loadUI");
    if (toolkit_ != nullptr && frameFor_) window_ = toolkit_->makeWindow({id_ + "Window", id_, frameFor_(type_)});
  }
  // The outcome is not returned; the caller learns it from isOpen(). A later path replaces the
  // earlier answer, so a controller can go from closed to open.
  void setResourceFilePath(const std::string& path) override {
    note("setResourceFilePath " + path);
    open_ = !opensFile_ || opensFile_(path);
  }
  bool isOpen() const override { return open_; }
  void setResourceTitle(const std::string& title) override { note("setResourceTitle " + title); }
  void setupResource() override { note("setupResource"); }

  const std::string& resourceID() const override { return id_; }
  const std::string& linkSet() const override { return linkSet_; }
  bool isReferenceTarget() const override { return referenceTarget_; }

  void reloadContentsPane() override { note("reloadContentsPane"); }
  // Like the other goTo calls this goes through navigated(), which returns true whatever the
  // target, so a test cannot make a navigation fail here.
  bool goToReference(const std::string& reference, const std::string& position, const std::string& navID) override {
    return navigated("goToReference " + reference + " pos=" + position + " nav=" + navID);
  }
  bool goToPosition(const std::string& position, const std::string& navID) override {
    return navigated("goToPosition " + position + " nav=" + navID);
  }
  bool goToSearchArticle(const std::string& article, const std::string& hit, const std::string& navID) override {
    return navigated("goToSearchArticle " + article + " hit=" + hit + " nav=" + navID);
  }
  bool goToRelative(int step, const std::string& unit, const std::string& navID) override {
    return navigated("goToRelative " + std::to_string(step) + " " + unit + " nav=" + navID);
  }
  // " history" is added only when the page is to enter the history, so a trace comparison also
  // checks that flag.
  void showSubstituteView(const std::string& pageName, const shell::VVestamarParameters& command,
                          bool addToHistory) override {
    note("showSubstituteView " + pageName + " " + command.render() + (addToHistory ? " history" : ""));
  }
  void setStatusTextValue(const std::string& text) override { note("setStatusTextValue " + text); }
  void showContextMenu(const shell::VVestamarParameters& parameters) override {
    note("showContextMenu " + parameters.render());
  }
  void wordLinkGoToReference(const std::string& reference) override { note("wordLinkGoToReference " + reference); }
  std::string currentReference() const override { return currentReference_; }
  // An unknown saved string gives nullopt, while a known one asked in a format other than
  // "plain-lang" gives an empty text. A wrong format thus shows up as a blank, not as a missing
  // range.
  std::optional<std::string> savedRangeText(const std::string& saved, const std::string& format) override {
    auto range = savedRanges_.find(saved);
    if (range == savedRanges_.end()) return std::nullopt;
    return format == "plain-lang" ? range->second.text : std::string();
  }
  // Nullopt again means an unknown saved string; a known range asked with options the test did not
  // list gives an empty list. The options must match the map's key exactly.
  std::optional<std::vector<std::string>> savedRangeReferences(const std::string& saved,
                                                               const std::string& options) override {
    auto range = savedRanges_.find(saved);
    if (range == savedRanges_.end()) return std::nullopt;
    auto listed = range->second.references.find(options);
    return listed == range->second.references.end() ? std::vector<std::string>{} : listed->second;
  }
  void focusReferenceBox() override { note("focusReferenceBox"); }
  // The cast cuts the fraction off, so a point of 12.9, 40.2 is traced as "12,40" and expected
  // lines need no decimals.
  void showVisualCue(const std::string& cueType, platform::ViewPoint point) override {
    note("showVisualCue " + cueType + " " + std::to_string(static_cast<int>(point.x)) + "," +
         std::to_string(static_cast<int>(point.y)));
  }

  // These public fields are set by the test directly and handed out by the getters above;
  // linkSet() returns a reference to this very string.
  std::string linkSet_;
  bool referenceTarget_ = false;
  std::string currentReference_;
  // The ranges its display could make of saved strings: their plain text
  // and their references by the options asked.
  struct SavedRange {
    std::string text;
    std::map<std::string, std::vector<std::string>> references;
  };
  std::map<std::string, SavedRange> savedRanges_;
  std::unique_ptr<platform::ui::Window> window_;
  // Each line of the trace begins with the window key ("window1 loadUI").
  bool keyed_ = false;
  // Called at every navigation, after it is traced.
  std::function<void()> onNavigate_;
  // Whether a file opens; none: every file does.
  std::function<bool(const std::string& path)> opensFile_;
  // True from the start, so a controller that was never given a path also reports itself open.
  bool open_ = true;

 private:
  // The key is read at each call, so one controller's lines change from "new ..." to "window1 ..."
  // once setWindowKey has run.
  void note(const std::string& call) {
    if (trace_ != nullptr) trace_->push_back(keyed_ ? (key_.empty() ? "new" : key_) + " " + call : call);
  }
  // Tracing comes first so that whatever the callback itself adds to the trace stands after the
  // navigation that caused it.
  bool navigated(const std::string& call) {
    note(call);
    if (onNavigate_) onNavigate_();
    return true;
  }

  Trace* trace_;
  platform::ui::Toolkit* toolkit_;
  std::function<platform::ViewRect(int)> frameFor_;
  std::string key_;
  std::string id_;
  int type_ = 0;
};

// A substitute page: a kind of resource window, not the resource window.
class FakeSwapController : public FakeResourceController {
 public:
  using FakeResourceController::FakeResourceController;
  // The only difference from the base is the kind; tracing, navigation and window making are
  // inherited, constructors included.
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kResourceSwap; }
};

class FakeCatalogue : public shell::ResourceCatalogue {
 public:
  // Hands out a copy of the record, so later edits of the map do not reach a caller that already
  // asked.
  std::optional<shell::CatalogueRecord> resourceForResourceID(const std::string& id) override {
    auto at = records.find(id);
    if (at == records.end()) return std::nullopt;
    return at->second;
  }
  std::map<std::string, shell::CatalogueRecord> records;
};

class FakeActivity : public shell::WindowActivity {
 public:
  // Erasing before inserting keeps a controller in the list once, at the front: with A, B in the
  // list, activating B gives B, A.
  void windowControllerActivated(frontend::WindowController& c) override {
    trace.push_back("activated " + c.windowKey());
    std::erase(recent, &c);
    recent.insert(recent.begin(), &c);
  }
  // The key is read for the trace, so the controller must still be alive here. Dropping its raw
  // pointer keeps the list from naming a destroyed window afterwards.
  void windowControllerClosed(frontend::WindowController& c) override {
    trace.push_back("closed " + c.windowKey());
    std::erase(recent, &c);
  }
  // Returns a copy, so a caller may walk it while activations and closings change the list.
  std::vector<frontend::WindowController*> recentWindowControllers() override { return recent; }

  Trace trace;
  std::vector<frontend::WindowController*> recent;
};

}  // namespace vestamar::test
