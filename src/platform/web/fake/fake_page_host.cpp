#include "platform/web/fake/fake_page_host.h"

#include <cstdio>

#include "platform/script_context.h"
#include "platform/web/url_request.h"

namespace web {

FakePageHost::FakePageHost(std::function<void(const std::string&)> record) : record_(std::move(record)) {}

FakePageHost::~FakePageHost() = default;

void FakePageHost::load(const std::string& shellPath) {
  uri_ = shellUri(shellPath);
  record_("load " + uri_);
  start();
}

void FakePageHost::reload() {
  if (uri_.empty()) return;
  record_("reload");
  start();
}

void FakePageHost::setTextZoom(double multiplier) {
  zoom_ = multiplier;
  char text[32];
  std::snprintf(text, sizeof text, "%g", multiplier);
  record_(std::string("text zoom ") + text);
}

platform::ScriptEngine* FakePageHost::scriptEngine() { return context_.get(); }

void FakePageHost::alert(const std::string& message) {
  if (onScriptAlert) onScriptAlert(message);
}

void FakePageHost::crash() {
  record_("web process gone");
  context_.reset();
  if (onWebProcessGone) onWebProcessGone();
  reload();
}

void FakePageHost::print(std::function<void(PrintOutcome outcome)> finished) {
  record_("print");
  printing_ = std::move(finished);
  if (!printing_) printing_ = [](PrintOutcome) {};
}

bool FakePageHost::finishPrinting(PrintOutcome outcome) {
  if (!printing_) return false;
  auto finished = std::move(printing_);
  printing_ = nullptr;
  finished(outcome);
  return true;
}

void FakePageHost::start() {
  title_.clear();
  context_ = std::make_unique<platform::ScriptContext>();
  if (onWindowObjectCleared) onWindowObjectCleared(*context_);
  if (onLoadFinished) onLoadFinished();
}

}  // namespace web
