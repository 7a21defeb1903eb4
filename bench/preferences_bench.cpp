#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/com/wide_str.h"
#include "library/preferences/qel_preferences.h"

namespace {

constexpr int kValueCount = 10000;

std::u16string NameOf(int i) {
  std::u16string name = u"value";
  for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
  return name;
}

// One key holding kValueCount values, the size of a large options document.
void Fill(Preferences::CQelPreferences& document) {
  for (int i = 0; i < kValueCount; ++i)
    document.SetValue(u"Options/DataType", NameOf(i).c_str(), u"some setting text");
}

}  // namespace

// Lookups scan one key's children; the last value is the slowest to find.
static void BM_PreferencesGetValue(benchmark::State& state) {
  Preferences::CQelPreferences document;
  Fill(document);
  const std::u16string last = NameOf(kValueCount - 1);
  for (auto _ : state) {
    WideStrArrayHolder text;
    benchmark::DoNotOptimize(document.GetValue(u"Options/DataType", last.c_str(), text.receive()));
  }
}
BENCHMARK(BM_PreferencesGetValue);

static void BM_PreferencesSetValueExisting(benchmark::State& state) {
  Preferences::CQelPreferences document;
  Fill(document);
  const std::u16string last = NameOf(kValueCount - 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(document.SetValue(u"Options/DataType", last.c_str(), u"changed"));
}
BENCHMARK(BM_PreferencesSetValueExisting);

// Filling a key with kValueCount new values, one SetValue each.
static void BM_PreferencesFillKey(benchmark::State& state) {
  for (auto _ : state) {
    Preferences::CQelPreferences document;
    Fill(document);
  }
}
BENCHMARK(BM_PreferencesFillKey)->Unit(benchmark::kMillisecond);

static void BM_PreferencesGetValueNames(benchmark::State& state) {
  Preferences::CQelPreferences document;
  Fill(document);
  for (auto _ : state) {
    std::uint32_t count = 0;
    char16_t** names = nullptr;
    document.GetValueNames(u"Options/DataType", &count, &names);
    for (std::uint32_t i = 0; i < count; ++i) delete[] names[i];
    delete[] names;
  }
}
BENCHMARK(BM_PreferencesGetValueNames)->Unit(benchmark::kMicrosecond);

static void BM_PreferencesSave(benchmark::State& state) {
  Preferences::CQelPreferences document;
  Fill(document);
  for (auto _ : state) {
    char* buffer = nullptr;
    std::size_t size = 0;
    document.Save(open_memstream(&buffer, &size), false);
    benchmark::DoNotOptimize(size);
    std::free(buffer);
  }
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMicrosecond);
