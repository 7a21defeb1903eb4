// Requests through the data type manager once the implementation exists: a
// parse and a compare by data-type name cost a registry lookup and the
// implementation's own work, no definition read. Measured against the
// implementation called directly, and against the manager's own answers for
// a type without an implementation.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "support/data_type_library.h"
#include "support/temp_home.h"

namespace {

constexpr char kBenchProgId[] = "Bench.ParseCompare";

// Does as little as an implementation can, so the manager's share shows.
class MinimalImpl final : public Component<MinimalImpl, IQelDataTypeCompare, IQelDataTypeParseRender> {
 public:
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    *relations = mask & kCompareOrderedEqual;
    return S_OK;
  }
  HRESULT Parse(const char16_t*, const char16_t* input, const char16_t*, char16_t** reference,
                int32_t* score) override {
    *reference = WideStrDup(input);
    *score = 100;
    return S_OK;
  }
  HRESULT Render(const char16_t*, const char16_t*, const char16_t*, char16_t**) override { return E_NOTIMPL; }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
};
const ClassRegistration<MinimalImpl> kRegisterMinimal(kBenchProgId);

// A library of 100 definitions plus "fast", served by the minimal
// implementation, whose file is removed once the implementations exist.
struct Library {
  Library() {
    files.setStamp(u"DataTypes", 1000);
    vestamar::test::writeDataTypeLibrary(home.root() / "DataTypes", files, 94);
    vestamar::test::DataTypeDefinition fast;
    fast.metadata = {{"", nullptr, {}, {}}};
    fast.parseRenderLanguages = {"en", "de"};
    fast.progId = kBenchProgId;
    fast.compareProgId = kBenchProgId;
    vestamar::test::addDefinition(home.root(), files, u"fast", fast);
    manager.SetFileManager(&files);
    uint32_t relations = 0;
    manager.Compare(u"fast.1", u"fast.1", 0xFFFF, &relations);
    WideStrArrayHolder reference;
    int32_t score = 0;
    manager.Parse(u"fast", u"fast.1", u"en", reference.receive(), &score);
    std::filesystem::remove(home.root() / "fast.dtp");
  }
  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  DataTypeManager::CQelDataTypeManager manager;
};

void BM_ParseThroughManager(benchmark::State& state) {
  Library library;
  const char16_t* type = state.range(0) ? u"fast" : u"filler001";
  const char16_t* input = state.range(0) ? u"fast.64.3.16" : u"filler001.64.3.16";
  for (auto _ : state) {
    WideStrArrayHolder reference;
    int32_t score = 0;
    if (library.manager.Parse(type, input, u"en", reference.receive(), &score) != S_OK) state.SkipWithError("failed");
    benchmark::DoNotOptimize(reference.get());
  }
}
// 1: the implementation; 0: the manager's own answer.
BENCHMARK(BM_ParseThroughManager)->Arg(1)->Arg(0);

void BM_CompareThroughManager(benchmark::State& state) {
  Library library;
  const char16_t* left = state.range(0) ? u"fast.64.3.16" : u"filler001.64.3.16";
  const char16_t* right = state.range(0) ? u"fast.64.3.17" : u"filler001.64.3.17";
  for (auto _ : state) {
    uint32_t relations = 0;
    if (library.manager.Compare(left, right, 0xFFFF, &relations) != S_OK) state.SkipWithError("failed");
    benchmark::DoNotOptimize(relations);
  }
}
BENCHMARK(BM_CompareThroughManager)->Arg(1)->Arg(0);

void BM_CompareDirect(benchmark::State& state) {
  MinimalImpl implementation;
  for (auto _ : state) {
    uint32_t relations = 0;
    implementation.Compare(u"fast.64.3.16", u"fast.64.3.17", 0xFFFF, &relations);
    benchmark::DoNotOptimize(relations);
  }
}
BENCHMARK(BM_CompareDirect);

}  // namespace
