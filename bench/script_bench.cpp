#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/main_thread.h"
#include "platform/script_context.h"

// A call from a worker to the main thread and back: the cost every scripted
// data type request pays when it comes from a worker. Here the benchmark's
// thread is the worker and a thread of its own serves as the main thread.
static void BM_MainThreadRoundTripFromWorker(benchmark::State& state) {
  std::atomic<bool> ready = false;
  std::atomic<bool> stop = false;
  std::thread mainThread([&] {
    platform::MainThread::setUp();
    ready = true;
    platform::MainThread::waitUntil([&] { return stop.load(); });
    platform::MainThread::shutDown();
  });
  while (!ready) std::this_thread::yield();
  int counter = 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::MainThread::run([&] { return ++counter; }));
  stop = true;
  platform::MainThread::wake();
  mainThread.join();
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
