// The sample library's imports (Debian's SWORD packages through mod2osis and
// mod2imp; skipped without them): each module exported once, then the
// resource made from the export, timed, with the file's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kjvimport/kjv_text.h"
#include "kjvimport/sword_export.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace {



// The module's export, made once per run; empty with the reason when the
// packages are missing.
const std::string& SampleExport(const vestamar::swordimport::SampleModule& module, std::string& missing) {
  static std::map<std::string, std::string> exports;
  static std::map<std::string, std::string> failures;
  if (!exports.count(module.name) && !failures.count(module.name)) {
    try {
      const vestamar::kjvimport::SwordModule found =
          vestamar::kjvimport::FindSwordModule(vestamar::kjvimport::kSystemSwordRoot, module.abbreviation, module.package);
      vestamar::kjvimport::ExportOptions options;
      if (module.kind == vestamar::swordimport::ModuleKind::kLexicon) options.program = "mod2imp";
      exports[module.name] = vestamar::kjvimport::ExportOsis(found, options);
    } catch (const vestamar::kjvimport::ImportError& error) {
      failures[module.name] = error.what();
    }
  }
  missing = failures.count(module.name) ? failures[module.name] : std::string();
  return exports[module.name];
}

void BM_SampleImport(benchmark::State& state, const char* name) {
  const vestamar::swordimport::SampleModule& module = *vestamar::swordimport::FindSampleModule(name);
  std::string missing;
  const std::string& exported = SampleExport(module, missing);
  if (!missing.empty()) {
    state.SkipWithError(("skipped: " + missing).c_str());
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    std::ostringstream log;
    const std::vector<std::uint8_t> bytes = vestamar::swordimport::MakeSampleResource(module, exported, {}, log);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_SampleImport, KJV, "KJV")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SampleImport, WEB, "WEB")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SampleImport, StrongsGreek, "StrongsGreek")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SampleImport, StrongsHebrew, "StrongsHebrew")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
