#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/script/script_lists.h"
#include "main_thread_server.h"
#include "platform/main_thread.h"
#include "platform/script_context.h"

// A call from a worker to the main thread and back: the cost every scripted
// data type request pays when it comes from a worker. Here the benchmark's
// thread is the worker and a thread of its own serves as the main thread.
static void BM_MainThreadRoundTripFromWorker(benchmark::State& state) {
  MainThreadServer mainThread;
  int counter = 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::MainThread::run([&] { return ++counter; }));
}
BENCHMARK(BM_MainThreadRoundTripFromWorker)->UseRealTime();

// A small script function called through the engine layer with strings in
// and a string out, as a scripted Parse or Render is.
static void BM_ScriptFunctionCall(benchmark::State& state) {
  platform::ScriptContext context;
  context.evaluate("function Render(reference, language, style) { return reference + ' (' + language + ')'; }",
                   "bench.js");
  const platform::ScriptValue arguments[] = {platform::ScriptValue::string("bible.64.3.16"),
                                             platform::ScriptValue::string("en"),
                                             platform::ScriptValue::string("long")};
  for (auto _ : state) benchmark::DoNotOptimize(context.call("Render", arguments));
}
BENCHMARK(BM_ScriptFunctionCall);

// The three crossings every page object makes, in process: the figures the
// page bridge's transport is compared with. A script loop of 1000 host
// method calls (Item) or property reads (Count) per iteration; the rate is
// per crossing.
static constexpr int kCrossingsPerRun = 1000;

static void RunCrossings(benchmark::State& state, const char* body) {
  platform::ScriptContext context;
  context.setGlobal("Strings", platform::ScriptValue::hostObject(
                                   std::make_shared<VStrings>(std::vector<std::string>{"Genesis", "Exodus"})));
  const std::string source = std::string("function Run(n) { var s = Strings, r; for (var i = 0; i < n; ++i) r = ") +
                             body + "; return r; }";
  context.evaluate(source, "bench.js");
  const platform::ScriptValue count[] = {platform::ScriptValue::number(kCrossingsPerRun)};
  for (auto _ : state) benchmark::DoNotOptimize(context.call("Run", count));
  state.SetItemsProcessed(state.iterations() * kCrossingsPerRun);
}

static void BM_PageCallsHostMethod(benchmark::State& state) { RunCrossings(state, "s.Item(1)"); }
BENCHMARK(BM_PageCallsHostMethod);

static void BM_PageReadsHostProperty(benchmark::State& state) { RunCrossings(state, "s.Count"); }
BENCHMARK(BM_PageReadsHostProperty);

// The host calling back a page function it keeps by handle.
static void BM_HostCallsKeptPageFunction(benchmark::State& state) {
  platform::ScriptContext context;
  const auto kept = context.evaluate("(function (text) { return text.length; })", "bench.js").value();
  const platform::ScriptValue arguments[] = {platform::ScriptValue::string("bible.43.3.16")};
  for (auto _ : state) benchmark::DoNotOptimize(context.callObject(kept.asObject(), "", arguments));
}
BENCHMARK(BM_HostCallsKeptPageFunction);
