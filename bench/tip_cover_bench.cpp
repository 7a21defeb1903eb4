// A tip of a Strong's number with its dictionary's cover: from the tip
// command reaching the tip window (its frame, then its parameters) to the
// cover of the resource WordLink opens drawn in the page: the shipped tip
// page's Reload asking WordLink for the resource, the librarian for its
// metadata and path, and the picture served by qelres: from the resource's
// file, in a real web view whose page is already loaded; the 0.25 s hover
// delay is left out. The tips alternate between two resources, so each
// fetches its picture anew. Goal: under 100 ms, so that the tip follows the
// pointer. The application object answers from a table; the data types' and
// WordLink's own costs are measured by their benchmarks. Needs a display;
// skipped without one.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/script/script_metadata.h"
#include "frontend/command_parameters.h"
#include "platform/folders.h"
#include "platform/script_engine.h"
#include "platform/script_value.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/web/gtk/web_context.h"
#include "platform/web/page_host.h"
#include "reswindow/tooltip_window.h"
#include "shell/urls/url_handlers.h"
#include "shown_page.h"
#include "support/files.h"
#include "support/resource_file_writer.h"
#include "support/temp_home.h"

namespace tip_cover_bench {
namespace {

namespace fs = std::filesystem;
using platform::ScriptHostObject;
using platform::ScriptValue;
using Arguments = std::span<const ScriptValue>;

// Two resources, each with a cover of its own in its file.
struct BenchResource {
  // What the verb gives the page as ResourceID once WordLink has picked it.
  std::string id;
  // The reference as it stands after ref= in the tip command.
  std::string reference;
  // The text Render returns for the reference. The page must also take it as its title before the
  // cover counts as shown.
  std::string shown;
  fs::path file;
};
// Global because the script tables below hold captureless lambdas, which have no other way to
// reach the benchmark's data. It is filled before the first command is sent and must not change
// while a tip is being drawn, since resourceOf returns pointers into it.
std::vector<BenchResource> gResources;

// Accepts either spelling, so that a service can be asked by reference or by the id a verb handed
// out: "strongs+g.25" and "BENCH:Greek" find the same entry. Text that matches neither gives null,
// which each caller tests for.
const BenchResource* resourceOf(const std::string& text) {
  for (const BenchResource& resource : gResources)
    if (resource.id == text || resource.reference == text) return &resource;
  return nullptr;
}

// The verb WordLink offers first: the resource itself.
class BenchVerb final : public ScriptHostObject {
 public:
  explicit BenchVerb(std::string id) : id(std::move(id)) {}
  const platform::ScriptClass& scriptClass() const override;
  std::string id;
};
// The downcast holds because this table is reached only through BenchVerb's own scriptClass.
const platform::ScriptProperty kVerbProperties[] = {
    {"Enabled", [](ScriptHostObject&) { return ScriptValue::boolean(true); }},
    {"ResourceID", [](ScriptHostObject& self) { return ScriptValue::string(static_cast<BenchVerb&>(self).id); }},
};
const platform::ScriptClass kVerbClass{"BenchVerb", {}, kVerbProperties};
// Defined after the table, since the table's lambdas need the complete class while the class
// itself only declares this method.
const platform::ScriptClass& BenchVerb::scriptClass() const { return kVerbClass; }

class BenchDataType final : public ScriptHostObject {
 public:
  // The verb is made once and shared, so repeated VerbAtIndex calls on one data type return the
  // same object.
  explicit BenchDataType(std::string id) : verb(std::make_shared<BenchVerb>(std::move(id))) {}
  const platform::ScriptClass& scriptClass() const override;
  std::shared_ptr<BenchVerb> verb;
};
// No user verbs and exactly one verb, which is why VerbAtIndex can ignore its index.
const platform::ScriptMethod kDataTypeMethods[] = {
    {"UserVerbNameCount", 0, [](ScriptHostObject&, Arguments) { return ScriptValue::number(0); }},
    {"VerbCount", 0, [](ScriptHostObject&, Arguments) { return ScriptValue::number(1); }},
    {"VerbAtIndex", 1,
     [](ScriptHostObject& self, Arguments) { return ScriptValue::hostObject(static_cast<BenchDataType&>(self).verb); }},
};
const platform::ScriptClass kDataTypeClass{"BenchDataType", kDataTypeMethods, {}};
const platform::ScriptClass& BenchDataType::scriptClass() const { return kDataTypeClass; }

// DataTypeManager, Librarian and WordLinkHandler in one.
class BenchServices final : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};
const platform::ScriptMethod kServicesMethods[] = {
    {"Render", 3,
     [](ScriptHostObject&, Arguments a) {
       // A reference outside the table is shown as it came, so Render returns a string in both
       // cases.
       const BenchResource* resource = resourceOf(a[0].asString());
       return ScriptValue::string(resource != nullptr ? resource->shown : a[0].asString());
     }},
    {"GetResourceTitle", 1, [](ScriptHostObject&, Arguments a) { return ScriptValue::string(a[0].asString()); }},
    {"DataTypes", 1,
     [](ScriptHostObject&, Arguments a) {
       // Turns the reference into a data type that carries the resource's id, and so leads the
       // page from "bible.64.3.16" to "BENCH:KJV". An unknown reference becomes script null.
       const BenchResource* resource = resourceOf(a[0].asString());
       return resource != nullptr ? ScriptValue::hostObject(std::make_shared<BenchDataType>(resource->id))
                                  : ScriptValue::null();
     }},
    {"OpenResourceMetadata", 1,
     [](ScriptHostObject&, Arguments) {
       // The same metadata answers for both resources, so the two covers share the inner path
       // cover.png and differ only in the file that holds them. The path has to match the entry
       // name written into each resource file.
       return ScriptValue::hostObject(VMetadata::fromXmlData(
           "<qel-resource><metadata><image type=\"front-cover\" path=\"cover.png\"/></metadata></qel-resource>"));
     }},
    {"GetEscapedResourcePath", 1,
     [](ScriptHostObject&, Arguments a) {
       const BenchResource* resource = resourceOf(a[0].asString());
       return resource != nullptr ? ScriptValue::string(resource->file.string()) : ScriptValue::null();
     }},
};
const platform::ScriptClass kServicesClass{"BenchServices", kServicesMethods, {}};
const platform::ScriptClass& BenchServices::scriptClass() const { return kServicesClass; }

class BenchApplication final : public ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
  std::shared_ptr<BenchServices> services = std::make_shared<BenchServices>();
};
// One getter serves all three property names, so the page gets the same object whichever service
// it asks for.
ScriptValue Services(ScriptHostObject& self) {
  return ScriptValue::hostObject(static_cast<BenchApplication&>(self).services);
}
const platform::ScriptProperty kApplicationProperties[] = {
    {"DataTypeManager", Services}, {"Librarian", Services}, {"WordLinkHandler", Services}};
const platform::ScriptClass kApplicationClass{"BenchApplication", {}, kApplicationProperties};
const platform::ScriptClass& BenchApplication::scriptClass() const { return kApplicationClass; }

// What the URL handler may serve from: the two resource files and the shipped system data, with no
// further data roots.
struct BenchSources final : shell::urls::UrlSources {
  std::vector<std::string> resources;
  fs::path system;
  std::vector<std::string> resourceFilePaths() const override { return resources; }
  std::vector<fs::path> dataRoots() const override { return {}; }
  fs::path systemData() const override { return system; }
};

using vestamar::bench::RunMainLoopUntil;

void BM_TipShowsTheDictionarysCover(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  // Declared before the window, so that the folder with the resource files is removed only after
  // the window is gone.
  vestamar::test::TempHome home;
  const fs::path covers = fs::path(VESTAMAR_BENCH_DATA_DIR) / ".." / ".." / "devtools" / "swordimport" / "covers";
  // The order is tied to the commands array and to the picture indices below: entry 0 is the Greek
  // dictionary, entry 1 the KJV.
  gResources = {{"BENCH:Greek", "strongs+g.25", "G0025", home.root() / "Greek.qelhvr"},
                {"BENCH:KJV", "bible.64.3.16", "John 3:16", home.root() / "KJV.qelhvr"}};
  auto sources = std::make_shared<BenchSources>();
  sources->system = platform::Folders::systemData();
  // Packs a different picture into each resource file under the same entry name, and lists the
  // file with the sources so that the handler can find it.
  for (const auto& [resource, picture] : {std::pair{0, "StrongsGreek.png"}, std::pair{1, "KJV.png"}}) {
    vestamar::test::ResourceFileWriter writer;
    writer.coverPath = "cover.png";
    writer.extraEntry("cover.png", vestamar::test::readFileBytes(covers / picture));
    vestamar::test::writeFile(gResources[resource].file, writer.build());
    sources->resources.push_back(gResources[resource].file.string());
  }
  // The handler keeps its own share of the sources, so they stay alive for as long as it is
  // installed. It has to be in place before the first command makes the window load its page.
  web::setSchemeHandler([sources](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.TipCoverBench");
  auto application = std::make_shared<BenchApplication>();
  reswindow::TooltipWindowServices services;
  services.toolkit = toolkit.get();
  services.application = [application] { return application; };
  // Whatever page name the window asks for, it gets the shipped tip page.
  services.pathForNamedFile = [](const std::string&) -> std::optional<std::string> { return "Tips/TipWindow.html"; };
  reswindow::VTooltipWindow tip(std::move(services), reswindow::ResourceWindows::TooltipForm::kTip);

  // The cover of the tip is in and decoded.
  const auto coverShown = [&](const BenchResource& resource) {
    // There may be no engine yet while the page is starting. That counts as not shown, and the
    // main loop goes on polling.
    platform::ScriptEngine* engine = tip.page()->scriptEngine();
    if (engine == nullptr) return false;
    // An image that failed to load is also complete, so naturalWidth has to be above zero as well.
    // The file name in the source and the title tell the wanted tip from the previous one, whose
    // cover may still be on the page.
    const platform::ScriptResult shown = engine->evaluate(
        "(function () { var c = document.querySelector('img.tip-cover');"
        " return !!c && c.complete && c.naturalWidth > 0 && c.src.indexOf('" +
            resource.file.filename().string() + "') >= 0 && document.title === '" + resource.shown + "'; })()",
        "bench");
    return !shown.failed() && shown.value().asBoolean();
  };
  // Each command's index is that of its resource in gResources.
  const std::string commands[] = {"tip|ref=strongs+g.25|x=300|y=500", "tip|ref=bible.64.3.16|x=320|y=480"};
  tip.setFrame({300, 500, 600, 200});
  tip.setParams(shell::VVestamarParameters(commands[0]));
  tip.orderFront();
  // Waits for the first tip in full, so that loading the page and starting the engine stay out of
  // the timed passes.
  if (!RunMainLoopUntil([&] { return tip.page()->title() == "G0025" && coverShown(gResources[0]); })) {
    state.SkipWithError("the tip page did not load");
    return;
  }
  // Tip 0 is on screen now, so the first timed pass has to ask for the other one; otherwise its
  // check would be true at once.
  std::size_t next = 1;
  for (auto _ : state) {
    // Parsed before the clock starts, so that only the window and the page are measured.
    const shell::VVestamarParameters command(commands[next]);
    const auto start = std::chrono::steady_clock::now();
    tip.setFrame({next == 0 ? 300.0 : 320.0, 500, 600, 200});
    tip.setParams(command);
    // The wait is inside the timed span, since the cover arrives through the main loop. The time
    // therefore includes the polling script itself.
    if (!RunMainLoopUntil([&] { return coverShown(gResources[next]); })) {
      state.SkipWithError("the page did not show the cover");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Flips between 0 and 1, so no pass asks for the cover already showing.
    next = 1 - next;
  }
  state.counters["height"] = tip.frame().height;
  gResources.clear();
}
// Manual time takes the span set in each pass and leaves out the command parsing. Forty passes
// give twenty for each resource, beginning with the KJV.
BENCHMARK(BM_TipShowsTheDictionarysCover)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace tip_cover_bench
