#include <benchmark/benchmark.h>

#include "platform/user_defaults.h"

// Lookups happen on every log call (LoggingEnabled, LoggingLevel): keep them cheap.
static void BM_UserDefaultsLookup(benchmark::State& state) {
  platform::UserDefaults defaults("/nonexistent/defaults.plist");
  defaults.registerDefaults({{"LoggingEnabled", true}, {"LoggingLevel", 2}});
  for (auto _ : state) benchmark::DoNotOptimize(defaults.integerValue("LoggingLevel"));
}
BENCHMARK(BM_UserDefaultsLookup);
