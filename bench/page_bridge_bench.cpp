// Synchronous calls over the page bridge without WebKit: the web process's
// end on a JavaScriptCore context on a thread of its own, joined by a
// socketpair to the program's PageScriptContext, as in the headless tests.
// A program->page call with a string argument and result, and page->program
// calls made by a page's loop (items: one call each); then the same with a
// real WebKit view (skipped without a display). Goal: under 100 us a call
// each way, at least 10,000 calls a second.
#include <sys/socket.h>

#include <benchmark/benchmark.h>
#include <jsc/jsc.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "platform/script_context.h"
#include "platform/script_engine.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/web/gtk/web_context.h"
#include "platform/web/page_script_context.h"
#include "shown_page.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "webext/page_bridge.h"

namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;

class EchoHost : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};
const platform::ScriptMethod kEchoMethods[] = {
    {"Echo", 1,
     [](ScriptHostObject&, std::span<const ScriptValue> arguments) {
       return ScriptValue::string(arguments[0].asString() + "!");
     }},
};
const platform::ScriptClass kEchoClass = {"EchoHost", kEchoMethods, {}};
const platform::ScriptClass& EchoHost::scriptClass() const { return kEchoClass; }

constexpr const char* kBridgeBenchToken = "0123456789abcdef0123456789abcdef";
constexpr const char* kPageScript =
    "function echo(text) { return text + '?'; }"
    "function callHost(n) { var r; for (var i = 0; i < n; i++) r = Host.Echo('John 3:16'); return r; }";
constexpr int kPageCalls = 200;

// Times `engine`'s calls both ways: one program->page call per iteration,
// or one page loop of kPageCalls calls to the program.
void TimeCalls(benchmark::State& state, platform::ScriptEngine& engine, bool pageCalls) {
  const ScriptValue argument = pageCalls ? ScriptValue::number(kPageCalls) : ScriptValue::string("Romans 8:28");
  const char* function = pageCalls ? "callHost" : "echo";
  const char* expected = pageCalls ? "John 3:16!" : "Romans 8:28?";
  for (auto _ : state) {
    platform::ScriptResult result = engine.call(function, std::span(&argument, 1));
    if (result.failed() || result.value().asString() != expected) {
      state.SkipWithError("the call failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * (pageCalls ? kPageCalls : 1));
}

// A page on its own thread, greeted and given "Host", serving until closed.
class BenchPage {
 public:
  BenchPage() {
    // JavaScriptCore takes its options only before its first virtual machine:
    // the script context that sets them comes first, as in the program.
    platform::ScriptContext{};
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("no socketpair");
    connection_ = std::make_unique<web::BridgeConnection>(fds[0], kBridgeBenchToken);
    connection_->onPageReady = [this](std::uint32_t pageId, const std::string&) {
      engine_ = std::make_unique<web::PageScriptContext>(*connection_, pageId);
      engine_->setGlobal("Host", ScriptValue::hostObject(host_));
    };
    std::promise<void> ready;
    auto readyFuture = ready.get_future();
    thread_ = std::thread([this, fd = fds[1], &ready] {
      webext::PageBridge page(fd);
      JSCContext* context = jsc_context_new();
      page.hello(kBridgeBenchToken);
      page.pageReady(1, context, "vshell:///Bench.html");
      g_object_unref(jsc_context_evaluate(context, kPageScript, -1));
      ready.set_value();
      while (page.serveFor(std::chrono::milliseconds(20))) {
      }
      g_object_unref(context);
    });
    connection_->serveUntil([&] { return readyFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            std::chrono::seconds(10));
  }
  ~BenchPage() {
    engine_.reset();
    connection_.reset();  // the page's end sees the socket close
    thread_.join();
  }
  web::PageScriptContext& engine() { return *engine_; }

 private:
  std::shared_ptr<EchoHost> host_ = std::make_shared<EchoHost>();
  std::unique_ptr<web::BridgeConnection> connection_;
  std::unique_ptr<web::PageScriptContext> engine_;
  std::thread thread_;
};

void BM_PageBridgeProgramCallsPage(benchmark::State& state) {
  BenchPage page;
  TimeCalls(state, page.engine(), false);
}
BENCHMARK(BM_PageBridgeProgramCallsPage)->Unit(benchmark::kMicrosecond);

void BM_PageBridgePageCallsProgram(benchmark::State& state) {
  BenchPage page;
  TimeCalls(state, page.engine(), true);
}
BENCHMARK(BM_PageBridgePageCallsProgram)->Unit(benchmark::kMillisecond);

// The same over a real web view: its page gets "Host" from the window-object
// hook.
void RealWebKitCalls(benchmark::State& state, bool pageCalls) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  vestamar::test::TempHome home;
  const auto file = home.root() / "Shell" / "Bridge.html";
  vestamar::test::writeFile(file, std::string("<html><head><title>loading</title><script>") + kPageScript +
                                      "window.addEventListener('load', function () { document.title = 'ready'; });"
                                      "</script></head><body></body></html>");
  web::setSchemeHandler(
      [file](std::string_view) { return vestamar::bench::ServeFile(file, "text/html"); });
  vestamar::bench::ShownPage page;
  auto host = std::make_shared<EchoHost>();
  page.host->onWindowObjectCleared = [host](platform::ScriptEngine& engine) {
    engine.setGlobal("Host", ScriptValue::hostObject(host));
  };
  if (page.timeLoad("Bridge.html") < 0 || page.host->scriptEngine() == nullptr) {
    state.SkipWithError("the page did not load with its bridge");
    return;
  }
  TimeCalls(state, *page.host->scriptEngine(), pageCalls);
}

void BM_PageBridgeWebKitProgramCallsPage(benchmark::State& state) { RealWebKitCalls(state, false); }
BENCHMARK(BM_PageBridgeWebKitProgramCallsPage)->Unit(benchmark::kMicrosecond);

void BM_PageBridgeWebKitPageCallsProgram(benchmark::State& state) { RealWebKitCalls(state, true); }
BENCHMARK(BM_PageBridgeWebKitPageCallsProgram)->Unit(benchmark::kMillisecond);

}  // namespace
