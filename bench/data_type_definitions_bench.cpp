// Start-up of the data type definitions: reading every definition against
// loading the cache, for a library of 100 and of 300 definitions; and a
// title with and without a type (a typed title always reads the file, a
// plain one is answered from the title cache after the first call).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/com/wide_str.h"
#include "datatypes/manager/data_type_definitions.h"
#include "datatypes/manager/qel_data_type.h"
#include "support/data_type_library.h"
#include "support/temp_home.h"

namespace {

using DataTypeManager::CDataTypeDefinitions;

struct Library {
  explicit Library(int definitions) {
    files.setStamp(u"DataTypes", 1000);
    vestamar::test::writeDataTypeLibrary(home.root() / "DataTypes", files,
                                         definitions - vestamar::test::DataTypeLibrary::kEntriesBesideFillers);
    CDataTypeDefinitions first;
    first.SetFileManager(&files);  // writes the cache
  }
  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
};

void BM_RefreshDataTypes(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&library.files);
  for (auto _ : state) definitions.RefreshDataTypes();
}
BENCHMARK(BM_RefreshDataTypes)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_LoadCache(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&library.files);
  for (auto _ : state) {
    if (!definitions.LoadCache(1000)) state.SkipWithError("cache not loaded");
  }
}
BENCHMARK(BM_LoadCache)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_GetTitle(benchmark::State& state) {
  Library library(100);
  CDataTypeDefinitions definitions;
  definitions.SetFileManager(&library.files);
  DataTypeManager::CQelDataType dataType;
  dataType.Init(&definitions, u"strongs+h");
  const char16_t* type = state.range(0) ? u"abbreviation" : nullptr;
  for (auto _ : state) {
    WideStrArrayHolder title;
    dataType.GetTitle(u"de en", type, title.receive());
    benchmark::DoNotOptimize(title.get());
  }
  state.SetLabel(type ? "with a type" : "plain");
}
BENCHMARK(BM_GetTitle)->Arg(0)->Arg(1);

}  // namespace
