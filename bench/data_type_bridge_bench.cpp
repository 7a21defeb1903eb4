// The front end's data type manager against a direct call of the engine's
// manager (Parse and Render of John 3:16), and ScriptUtil's Collate of two
// short strings as a page calls it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "bible_data_type_library.h"
#include "bridge/script_util.h"
#include "core/com/wide_str.h"

namespace {

void BM_BridgeParse(benchmark::State& state) {
  auto& face = *bench_support::SharedBridgeBibleLibrary().face;
  for (auto _ : state) benchmark::DoNotOptimize(face.parse("bible", "John 3:16", "en"));
}
BENCHMARK(BM_BridgeParse);

void BM_EngineParse(benchmark::State& state) {
  auto& engine = bench_support::SharedBridgeBibleLibrary().engine;
  for (auto _ : state) {
    WideStrArrayHolder reference;
    int32_t score = 0;
    engine.Parse(u"bible", u"John 3:16", u"en", reference.receive(), &score);
    benchmark::DoNotOptimize(score);
  }
}
BENCHMARK(BM_EngineParse);

void BM_BridgeRender(benchmark::State& state) {
  auto& face = *bench_support::SharedBridgeBibleLibrary().face;
  for (auto _ : state) benchmark::DoNotOptimize(face.render("bible.64.3.16", "en", "long"));
}
BENCHMARK(BM_BridgeRender);

void BM_EngineRender(benchmark::State& state) {
  auto& engine = bench_support::SharedBridgeBibleLibrary().engine;
  for (auto _ : state) {
    WideStrArrayHolder text;
    engine.Render(u"bible.64.3.16", u"en", u"long", text.receive());
    benchmark::DoNotOptimize(text.get());
  }
}
BENCHMARK(BM_EngineRender);

// Through the script method table, as a page's call arrives.
void BM_ScriptCollate(benchmark::State& state) {
  const auto util = std::make_shared<bridge::VStringUtil>();
  const platform::ScriptMethod* collate = nullptr;
  for (const auto& method : util->scriptClass().methods) {
    if (std::string(method.name) == "Collate") collate = &method;
  }
  const platform::ScriptValue arguments[] = {platform::ScriptValue::string("\xC3\xA9t\xC3\xA9"),
                                             platform::ScriptValue::string("etre"),
                                             platform::ScriptValue::string("fr"), platform::ScriptValue::number(3)};
  for (auto _ : state) benchmark::DoNotOptimize(collate->call(*util, std::span<const platform::ScriptValue>(arguments)));
}
BENCHMARK(BM_ScriptCollate);

}  // namespace
