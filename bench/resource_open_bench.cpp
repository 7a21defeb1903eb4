// Opening a KJV-shaped resource (1 189 chapter articles, 31 102 verses) by
// path, as the driver does for every resource it hands out: the legacy
// variant (no search-index version: the title and its reference navigator)
// and the stock variant (version 3: the search index's navigation index).
// The data types are left to a null manager, as the stock answers allow.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/unicode/utf8.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace {

class KjvShapedResources {
 public:
  KjvShapedResources() : driver_((home_.root() / "caches").string()) {
    refs::LoadBibleReferenceData();
    vestamar::test::MinimalResourceSpec legacy = vestamar::test::kjvShapedResource();
    legacy_ = write(legacy, "legacy.qelres");
    vestamar::test::MinimalResourceSpec stock = legacy;
    stock.stockIndex = true;
    stock.searchIndexVersion = "3";
    stock_ = write(stock, "stock.qelres");
  }

  const unicode::ustring& path(bool stock) const { return stock ? stock_ : legacy_; }
  vestamar::test::StandInDriver& driver() { return driver_; }

 private:
  unicode::ustring write(const vestamar::test::MinimalResourceSpec& spec, const std::string& name) {
    const std::filesystem::path path = home_.root() / name;
    vestamar::test::writeFile(path.string(), vestamar::test::minimalResource(spec).build());
    const std::string text = path.string();
    return UTF8ToUString(text.data(), text.size());
  }

  vestamar::test::TempHome home_;
  vestamar::test::StandInDriver driver_;
  unicode::ustring legacy_;
  unicode::ustring stock_;
};

KjvShapedResources& Resources() {
  static KjvShapedResources resources;
  return resources;
}

void BM_OpenKjvShapedResource(benchmark::State& state) {
  const bool stock = state.range(0) != 0;
  KjvShapedResources& resources = Resources();
  for (auto _ : state) {
    KardoRes::CKardoResource resource([]() -> IQelDataTypeManager* { return nullptr; });
    resource.SetParent(&resources.driver());
    if (resource.OpenByPath(resources.path(stock).c_str()) != 0) state.SkipWithError("the resource did not open");
    benchmark::DoNotOptimize(resource.title());
  }
  state.SetLabel(stock ? "stock" : "legacy");
}
BENCHMARK(BM_OpenKjvShapedResource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
