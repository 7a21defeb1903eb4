// The work before the first script runs once, on the main thread only, and
// its failure never reaches the script's maker.
#include "platform/script_set_up.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/main_thread.h"
#include "platform/script_context.h"

namespace platform {
namespace {

class ScriptSetUpTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setUp(); }
  void TearDown() override {
    SetBeforeFirstScript(nullptr);
    MainThread::shutDown();
  }
};

TEST_F(ScriptSetUpTest, RunsOnceOnTheMainThreadBeforeTheFirstContext) {
  int runs = 0;
  SetBeforeFirstScript([&] { ++runs; });
  std::thread([] { RunBeforeFirstScript(); }).join();
  EXPECT_EQ(runs, 0) << "another thread";
  {
    ScriptContext first;
    EXPECT_EQ(runs, 1);
    ScriptContext second;
    EXPECT_EQ(second.evaluate("6 * 7", "probe.js").value().asNumber(), 42);
  }
  RunBeforeFirstScript();
  EXPECT_EQ(runs, 1);
}

TEST_F(ScriptSetUpTest, AFailingSetUpLeavesScriptsRunning) {
  SetBeforeFirstScript([] { throw std::runtime_error("no web views here"); });
  ScriptContext context;
  EXPECT_EQ(context.evaluate("6 * 7", "probe.js").value().asNumber(), 42);
}

}  // namespace
}  // namespace platform
