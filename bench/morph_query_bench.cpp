// The morphological search's queries at every search start: a search text of
// ten morphology items (forms, lemmas, homographs and codes) mixed with
// ordinary words, expanded, and made into the full search query (expansion,
// translation and the range). Goal: at most 5 ms each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "lent_slots.h"
#include "searchui/dialogs/morph_query.h"

namespace morph_query_bench {
namespace {

// Stands in for the morphology services with fixed answers and no state, so every pass sees the
// same data. It lists four resources, of which VM:NOTES alone is reported as not being a
// morphological Bible.
class Morphology final : public bridge::MorphUtil {
 public:
  std::vector<std::string> getDataTypes(const std::string&) override { return {"hvr-morph+el"}; }
  std::string getLanguageForDataType(const std::string& dataType) override {
    return dataType == "hvr-morph+el" ? "el" : "";
  }
  std::vector<std::string> getResourcesOfDataType(const std::string&) override {
    return {"VM:NA27", "VM:LXX", "VM:NOTES", "VM:GNT"};
  }
  bool isMorphBibleResource(const std::string& resourceID) override { return resourceID != "VM:NOTES"; }
};

// Answers data type questions by simple string rules, so little of the measured time is spent in
// here.
class DataTypes final : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input, const std::string&) override {
    // Fitted to the range text in TenItems: Matt gives bible.61, and any other Bible text gives
    // bible.64.3. A different range there needs new answers here.
    if (dataType == "bible") return {input == "Matt" ? "bible.61" : "bible.64.3", 100};
    // Other types just get the input appended: hvr-morph+el with N-NSM gives hvr-morph+el.N-NSM.
    return {dataType + "." + input, 100};
  }
  std::string render(const std::string& reference, const std::string&, const std::string&) override {
    return reference;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string& alias, const std::string&) override {
    return alias == "hg" ? "homograph" : "";
  }
  bool hasDataType(const std::string& name) override {
    return name == "bible" || name == "hvr-morph+el" || name == "homograph";
  }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }
};

// Each bracketed group is one item, ten in all; love and grace are the ordinary words. One item
// lists two codes, and another writes its code with the data type in front.
searchui::MorphSearchState TenItems() {
  searchui::MorphSearchState state;
  state.searchText =
      "[λόγος/=] NEAR [θεός=] AND [=N-NSM] OR [ἀγάπη/ἀγάπη=] AND [=V-PAI-3S, N-ASM] "
      "love [πνεῦμα/πνεῦμα{1}=N-NSN] AND [ἐν/=P] OR [=hvr-morph+el.A-NSM] AND [ζωή{2}=] grace [κόσμος/=N-ASM]";
  state.currentMorphDataType = "hvr-morph+el";
  state.availableMorphologies = {"hvr-morph+el"};
  // Two of the four resources that Morphology lists; VM:GNT is left out.
  state.availableResources = {"VM:NA27", "VM:LXX"};
  state.selectedTargetIndex = 0;
  state.selectedTarget = "ALL:hvr-morph+el";
  state.searchFormatRow = 1;
  state.searchRangeText = "Matt John 3";
  return state;
}

void BM_MorphQueryExpandTenItems(benchmark::State& state) {
  Morphology morphology;
  DataTypes dataTypes;
  // The two doubles are declared before the builder, so they outlive it. Building it is not timed.
  const searchui::MorphQueryBuilder builder(TenItems(), {morphology, dataTypes});
  std::size_t length = 0;
  for (auto _ : state) {
    const std::string query = builder.getQuery();
    // Overwritten each pass, so the bytes counter gives the size of one query, not a total.
    length = query.size();
    benchmark::DoNotOptimize(query.data());
  }
  state.counters["bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_MorphQueryExpandTenItems)->Unit(benchmark::kMicrosecond);

void BM_MorphQueryFullQueryTenItems(benchmark::State& state) {
  Morphology morphology;
  DataTypes dataTypes;
  // Unlike the expansion benchmark, this one also registers the data types, besides passing them
  // to the builder. The registration ends before the object it refers to.
  bench_support::Lent<bridge::DataTypeManager> registered(dataTypes);
  const searchui::MorphQueryBuilder builder(TenItems(), {morphology, dataTypes});
  std::size_t length = 0;
  for (auto _ : state) {
    const std::string query = builder.createFullQuery();
    length = query.size();
    benchmark::DoNotOptimize(query.data());
  }
  // Checked once, after the loop, on the last query's length: an empty query turns the run into an
  // error, so its time is not taken for a result.
  if (length == 0) state.SkipWithError("the ten items did not translate");
  state.counters["bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_MorphQueryFullQueryTenItems)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morph_query_bench
