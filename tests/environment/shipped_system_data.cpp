/*
 * Loads the shipped reference data and schemes into the process and hooks that step into
 * GoogleTest. Initialising the namespace-scope kEnvironment registers the environment before any
 * test runs; GoogleTest then owns the object and calls its SetUp.
 */
#include "environment/shipped_system_data.h"

#include <gtest/gtest.h>

#include "platform/script_context.h"
#include "refs/scr/scr_schemes.h"
#include "refs/system/bible_reference_data.h"
#include "support/script_time_limit.h"

namespace vestamar::test {

std::filesystem::path ShippedSystemData() { return VESTAMAR_SHIPPED_SYSTEM_DATA; }

bool RestoreShippedSystemData() {
  const std::filesystem::path folder = ShippedSystemData() / "QWSystem";
  // Both loads run before their results are combined, so a failure of the first does not skip the
  // second.
  const bool references = refs::LoadBibleReferenceData(folder);
  const bool schemes = refs::LoadScriptureSchemes(folder) > 0;
  return references && schemes;
}

namespace {

class ShippedSystemDataEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(platform::ScriptContext::setTimeLimit(kScriptTimeLimit));
    ASSERT_TRUE(RestoreShippedSystemData()) << "no shipped system data in " << ShippedSystemData();
  }
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ShippedSystemDataEnvironment);

}  // namespace
}  // namespace vestamar::test
