// The process's home for the shared components: the data root is filled
// before the first accessor call.
#include "factory_home.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/log/log.h"
#include "library/common_components.h"
#include "platform/folders.h"
#include "support/captured_log.h"
#include "support/common_components_home.h"

namespace vestamar::test {
namespace {

// Filled during the environment's set-up and only read afterwards; in the threads case it stays
// empty.
FirstCallLogs g_firstCall;

DataTypeDefinition Definition(std::vector<std::string> subtypes) {
  DataTypeDefinition definition;
  // Without subtypes the definition still gets one entry, with an empty subtype and the alias
  // "Fixture A"; {"x", "y"} gives two entries.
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
    // The lists and definitions have to be on disk before the first accessor call, because the
    // set-up runs only once in a process.
    if (CurrentFactoryCase() != FactoryCase::kWithoutFeatureList) InstallShippedFeatureLists(dataRoot);
    InstallDataTypeDefinition(dataRoot, "fixture-a", Definition({}));
    InstallDataTypeDefinition(dataRoot, "fixture-b", Definition({"x", "y"}));
    // Leaves the first call to the test's own threads.
    if (CurrentFactoryCase() == FactoryCase::kFirstCallsFromThreads) return;

    {
      // This scope closes the log capture before the second call, whose standard output is
      // recorded separately.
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

// Registered while globals are initialised, ahead of any test; GoogleTest takes ownership of the
// object.
testing::Environment* const kFactoryHome = testing::AddGlobalTestEnvironment(new FactoryHome);

}  // namespace

FactoryCase CurrentFactoryCase() {
  const std::string scenario = CommonComponentsScenario();
  if (scenario.empty()) return FactoryCase::kInstalled;
  if (scenario == "first-calls-from-threads") return FactoryCase::kFirstCallsFromThreads;
  if (scenario == "without-feature-list") return FactoryCase::kWithoutFeatureList;
  // A misspelt scenario stops the run instead of quietly passing as the installed case.
  throw std::runtime_error("unknown VESTAMAR_TEST_SCENARIO " + scenario);
}

const FirstCallLogs& FirstCall() { return g_firstCall; }

}  // namespace vestamar::test
