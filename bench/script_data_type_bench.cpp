#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "core/com/wide_str.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "platform/main_thread.h"
#include "support/data_type_library.h"
#include "support/temp_home.h"

namespace {

// A manager over one data type written in JavaScript.
struct ScriptedLibrary {
  ScriptedLibrary() {
    vestamar::test::DataTypeDefinition definition;
    definition.metadata = {{"", nullptr, {}, {{"Scripted", "en", "", ""}}}};
    definition.parseRenderLanguages = {"en"};
    definition.progId = "DataTypeStockImpl.QelDataTypeScriptImpl";
    definition.implementationChildren =
        "<script>function Parse(dataType, input, language, result) {"
        " var m = /^(\\d+):(\\d+)$/.exec(input); if (m) result.Set(dataType + '.' + m[1] + '.' + m[2], 100); }"
        "</script>";
    vestamar::test::addDefinition(home.root(), files, u"scripted", definition);
    manager.SetFileManager(&files);
  }
  void parse() {
    char16_t* reference = nullptr;
    int32_t score = 0;
    manager.Parse(u"scripted", u"3:16", u"en", &reference, &score);
    WideStrArrayHolder holder(reference);
    benchmark::DoNotOptimize(holder.get());
  }
  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  DataTypeManager::CQelDataTypeManager manager;
};

// A scripted Parse through the manager, called on the main thread.
void BM_ScriptedParseOnMainThread(benchmark::State& state) {
  platform::MainThread::setUp();
  {
    ScriptedLibrary library;
    for (auto _ : state) library.parse();
  }
  platform::MainThread::shutDown();
}
BENCHMARK(BM_ScriptedParseOnMainThread);

// The same from a worker: the benchmark's thread is the worker, and a thread
// of its own serves as the main thread.
void BM_ScriptedParseFromWorker(benchmark::State& state) {
  std::atomic<bool> ready = false;
  std::atomic<bool> stop = false;
  std::thread mainThread([&] {
    platform::MainThread::setUp();
    ready = true;
    platform::MainThread::waitUntil([&] { return stop.load(); });
    platform::MainThread::shutDown();
  });
  while (!ready) std::this_thread::yield();
  {
    ScriptedLibrary library;
    for (auto _ : state) library.parse();
  }  // the sites go on the main thread, which still serves
  stop = true;
  platform::MainThread::wake();
  mainThread.join();
}
BENCHMARK(BM_ScriptedParseFromWorker)->UseRealTime();

}  // namespace
