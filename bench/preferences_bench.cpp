#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/com/wide_str.h"
#include "library/preferences/preference_tree.h"
#include "library/preferences/qel_preferences.h"

namespace {

constexpr int kValueCount = 10000;

std::u16string NameOf(int i) {
  std::u16string name = u"value";
  for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
  return name;
}

// One key holding `count` values, kValueCount the size of a large options
// document.
void Fill(Preferences::CQelPreferences& document, int count = kValueCount) {
  for (int i = 0; i < count; ++i) document.SetValue(u"Options/DataType", NameOf(i).c_str(), u"some setting text");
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
  for (auto _ : state) benchmark::DoNotOptimize(document.SetValue(u"Options/DataType", last.c_str(), u"changed"));
}
BENCHMARK(BM_PreferencesSetValueExisting);

// Filling a key with new values, one SetValue each: twice the values must
// cost about twice the time.
static void BM_PreferencesFillKey(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Preferences::CQelPreferences document;
    Fill(document, count);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_PreferencesFillKey)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The yardstick: the same fill finding each key and value by walking its
// siblings, as writes did before they used the sibling index. Quadratic, so
// it runs at a fraction of the sizes above.
static void BM_PreferencesFillKeyWalkingSiblings(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const XmlDom::XmlDocument document = Preferences::NewPreferencesDocument();
    for (int i = 0; i < count; ++i) {
      const XmlDom::XmlElement key = Preferences::FindKey(document, u"Options/DataType", true);
      XmlDom::XmlElement value = Preferences::FindChild(key, Preferences::ChildKind::kValue, NameOf(i), true);
      Preferences::StoreValueText(value, u"some setting text");
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_PreferencesFillKeyWalkingSiblings)
    ->Arg(1250)
    ->Arg(2500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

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

namespace {

// A flat document of `keys` keys under the root, one value each: 20 000 keys
// make about 900 KB, under the size a preference file may have.
std::string FlatDocument(int keys) {
  std::string text = "<preferences>";
  for (int i = 0; i < keys; ++i)
    text += "\n\t<key name=\"key" + std::to_string(i) + "\">\n\t\t<value name=\"v\">some setting text</value></key>";
  return text + "</preferences>";
}

}  // namespace

// Every key and value read by path, as a reader of the whole document does:
// the time per key must not grow with the number of its siblings.
static void BM_PreferencesReadEveryKey(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string text = FlatDocument(keys);
  Preferences::CQelPreferences document;
  if (document.Load(fmemopen(const_cast<char*>(text.data()), text.size(), "r")) != S_OK) {
    state.SkipWithError("the document did not load");
    return;
  }
  for (auto _ : state) {
    std::uint32_t count = 0;
    char16_t** names = nullptr;
    document.GetKeyNames(u"", &count, &names);
    const WideStrListHolder held(names, count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t valueCount = 0;
      char16_t** valueNames = nullptr;
      document.GetValueNames(held.get()[i], &valueCount, &valueNames);
      const WideStrListHolder values(valueNames, valueCount);
      for (std::uint32_t v = 0; v < valueCount; ++v) {
        WideStrArrayHolder value;
        benchmark::DoNotOptimize(document.GetValue(held.get()[i], values.get()[v], value.receive()));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * keys);
  state.SetComplexityN(keys);
}
BENCHMARK(BM_PreferencesReadEveryKey)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
