// The recording backend's web view: no DOM and no web process. Loads, reloads
// and zooms are traced ("<window> page <control> load vshell:///X.html"); each
// load gets a fresh in-process script context, handed to the window-object
// hook before the load is reported finished, so controllers set their roots
// and run page functions of their own without a display. Tests act as the
// page or its process through the methods at the end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/page_host.h"

namespace platform {
class ScriptContext;
}

namespace web {

class FakePageHost final : public PageHost {
 public:
  // `record` takes each trace line ("load vshell:///X.html").
  explicit FakePageHost(std::function<void(const std::string&)> record);
  ~FakePageHost() override;

  void load(const std::string& shellPath) override;
  void reload() override;
  std::string uri() const override { return uri_; }
  std::string title() const override { return title_; }
  void setTextZoom(double multiplier) override;
  double textZoom() const override { return zoom_; }
  platform::ScriptEngine* scriptEngine() override;
  // Traced "print"; the operation ends when the test says so.
  void print(std::function<void(PrintOutcome outcome)> finished) override;

  // --- Acting as the page and its process ---
  void setTitle(std::string title) { title_ = std::move(title); }
  void alert(const std::string& message);
  // The web process ends: the hook is told, then the page loads again.
  void crash();
  // The print operation under way ends; false when none is.
  bool finishPrinting(PrintOutcome outcome = PrintOutcome::kPrinted);
  bool isPrinting() const { return static_cast<bool>(printing_); }

 private:
  void start();

  std::function<void(const std::string&)> record_;
  std::string uri_;
  std::string title_;
  double zoom_ = 1;
  std::unique_ptr<platform::ScriptContext> context_;
  std::function<void(PrintOutcome)> printing_;
};

}  // namespace web
