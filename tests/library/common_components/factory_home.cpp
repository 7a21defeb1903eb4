// The process's home for the shared components: the data root is filled,
// and a stand-in resource driver registered under the ProgID the set-up
// makes, before the first accessor call.
#include "factory_home.h"

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/com/progids.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/log/log.h"
#include "library/common_components.h"
#include "platform/folders.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"

namespace vestamar::test {
namespace {

std::atomic<int> g_driversMade{0};
class StandInResourceDriver;
std::atomic<StandInResourceDriver*> g_lastDriver{nullptr};

// Stands in for the resource model's driver: it only keeps its links.
class StandInResourceDriver final
    : public Component<StandInResourceDriver, IQelHasParent, IQelHasParentInit, IQelServiceProviderConsumer>,
      public IQelHasParentImpl,
      public IQelServiceProviderConsumerImplT<IUnknown> {
 public:
  StandInResourceDriver() {
    ++g_driversMade;
    g_lastDriver = this;
  }
  ~StandInResourceDriver() override { g_lastDriver = nullptr; }
  IUnknown* Provider() const { return ServiceProvider(); }
};

FirstCallLogs g_firstCall;

DataTypeDefinition Definition(std::vector<std::string> subtypes) {
  DataTypeDefinition definition;
  if (subtypes.empty()) subtypes.emplace_back();
  for (const std::string& subtype : subtypes) {
    DefinitionMetadata metadata;
    metadata.subtype = subtype;
    metadata.aliases = {{"Fixture " + (subtype.empty() ? std::string("A") : subtype), "en"}};
    definition.metadata.push_back(metadata);
  }
  return definition;
}

class FactoryHome : public testing::Environment {
 public:
  void SetUp() override {
    CommonComponentsHome();  // refuses to run outside ctest's folder
    const std::filesystem::path dataRoot = platform::Folders::dataRoot();
    std::filesystem::create_directories(dataRoot);
    // The case without the list also goes without a driver, as the engine
    // does until the resource model registers one.
    if (CurrentFactoryCase() != FactoryCase::kWithoutFeatureList) {
      InstallShippedFeatureLists(dataRoot);
      RegisterClassName(GetClassRegistry(), CLSID_KardoRes_KardoResourceDriver, &CreateInstance<StandInResourceDriver>);
    }
    InstallDataTypeDefinition(dataRoot, "fixture-a", Definition({}));
    InstallDataTypeDefinition(dataRoot, "fixture-b", Definition({"x", "y"}));
    if (CurrentFactoryCase() == FactoryCase::kFirstCallsFromThreads) return;

    {
      CapturedLog log(kLogWarning, CapturedLog::StandardError::kSwallow);
      testing::internal::CaptureStdout();
      GetFileManager();
      g_firstCall.firstOutput = testing::internal::GetCapturedStdout();
      g_firstCall.firstEngineLog = log.text();
    }
    testing::internal::CaptureStdout();
    GetDataTypeManager();
    g_firstCall.secondOutput = testing::internal::GetCapturedStdout();
  }
};

testing::Environment* const kFactoryHome = testing::AddGlobalTestEnvironment(new FactoryHome);

}  // namespace

FactoryCase CurrentFactoryCase() {
  const std::string scenario = CommonComponentsScenario();
  if (scenario.empty()) return FactoryCase::kInstalled;
  if (scenario == "first-calls-from-threads") return FactoryCase::kFirstCallsFromThreads;
  if (scenario == "without-feature-list") return FactoryCase::kWithoutFeatureList;
  throw std::runtime_error("unknown VESTAMAR_TEST_SCENARIO " + scenario);
}

const FirstCallLogs& FirstCall() { return g_firstCall; }

int StandInDriversMade() { return g_driversMade.load(); }

IUnknown* StandInDriver() {
  StandInResourceDriver* driver = g_lastDriver.load();
  return driver ? static_cast<IQelHasParent*>(driver) : nullptr;
}

IUnknown* StandInDriverProvider() {
  StandInResourceDriver* driver = g_lastDriver.load();
  return driver ? driver->Provider() : nullptr;
}

}  // namespace vestamar::test
