// A tip following the pointer: from the tip command reaching the tip window
// (its frame, then its parameters) to the shipped tip page's Reload having
// drawn the new reference and fitted the window, in a real web view whose
// page is already loaded; every bridge call both ways included. Goal: under
// 50 ms, so that a tip follows the pointer without lag. The page's
// application object answers Render and the resource's title from a table:
// the data types' own cost is measured by their benchmarks. Needs a display;
// skipped without one.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "frontend/command_parameters.h"
#include "platform/folders.h"
#include "platform/script_value.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/web/gtk/web_context.h"
#include "platform/web/page_host.h"
#include "reswindow/tooltip_window.h"
#include "shown_page.h"
#include "support/files.h"

namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;

// What the tip page asks of `Application`: the data types (Render) and the
// librarian (GetResourceTitle), answered from a table.
class BenchTypes final : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};
const platform::ScriptMethod kTypesMethods[] = {
    {"Render", 3,
     [](ScriptHostObject&, std::span<const ScriptValue> arguments) {
       const std::string& reference = arguments[0].asString();
       return ScriptValue::string(reference == "bible.64.3.16" ? "John 3:16" : "Genesis 1:1");
     }},
    {"GetResourceTitle", 1,
     [](ScriptHostObject&, std::span<const ScriptValue>) { return ScriptValue::string("King James Version"); }},
};
const platform::ScriptClass kTypesClass{"BenchTypes", kTypesMethods, {}};
const platform::ScriptClass& BenchTypes::scriptClass() const { return kTypesClass; }

class BenchApplication final : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::shared_ptr<BenchTypes> types = std::make_shared<BenchTypes>();
};
const platform::ScriptProperty kApplicationProperties[] = {
    {"DataTypeManager",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(static_cast<BenchApplication&>(self).types); }},
    {"Librarian",
     [](ScriptHostObject& self) { return ScriptValue::hostObject(static_cast<BenchApplication&>(self).types); }},
};
const platform::ScriptClass kApplicationClass{"BenchApplication", {}, kApplicationProperties};
const platform::ScriptClass& BenchApplication::scriptClass() const { return kApplicationClass; }

std::string mimeType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".js") return "text/javascript";
  if (extension == ".css") return "text/css";
  return "text/html";
}

using vestamar::bench::RunMainLoopUntil;

void BM_TipFollowsThePointer(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  // Our pages from the shipped Shell folder.
  const std::filesystem::path shell = platform::Folders::systemData() / "Shell";
  web::setSchemeHandler([shell](std::string_view uri) {
    std::string_view path = uri;
    if (path.starts_with("vshell:///")) path.remove_prefix(10);
    const std::filesystem::path file = shell / std::string(path);
    return web::Response::content(vestamar::test::readFileBytes(file), mimeType(file));
  });
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.TipBench");
  auto application = std::make_shared<BenchApplication>();
  reswindow::TooltipWindowServices services;
  services.toolkit = toolkit.get();
  services.application = [application] { return application; };
  services.pathForNamedFile = [](const std::string&) -> std::optional<std::string> { return "Tips/TipWindow.html"; };
  reswindow::VTooltipWindow tip(std::move(services), reswindow::ResourceWindows::TooltipForm::kTip);

  // The first tip loads the page; the timed ones find it loaded.
  const shell::VVestamarParameters commands[] = {shell::VVestamarParameters("tip|ref=bible.64.3.16|x=300|y=500"),
                                                 shell::VVestamarParameters("tip|ref=bible.1.1.1|x=320|y=480")};
  tip.setFrame({300, 500, 600, 200});
  tip.setParams(commands[0]);
  tip.orderFront();
  if (!RunMainLoopUntil([&] { return tip.page()->title() == "John 3:16"; })) {
    state.SkipWithError("the tip page did not load");
    return;
  }
  std::size_t next = 1;
  for (auto _ : state) {
    const shell::VVestamarParameters& command = commands[next];
    const auto start = std::chrono::steady_clock::now();
    tip.setFrame({command.getValueJS("x") == "300" ? 300.0 : 320.0, 500, 600, 200});
    tip.setParams(command);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // What the page drew, read back untimed.
    const char* expected = next == 0 ? "John 3:16" : "Genesis 1:1";
    if (!RunMainLoopUntil([&] { return tip.page()->title() == expected; })) {
      state.SkipWithError("the page did not draw the tip");
      break;
    }
    next = 1 - next;
  }
  state.counters["height"] = tip.frame().height;
}
BENCHMARK(BM_TipFollowsThePointer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
