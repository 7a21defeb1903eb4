// The verb file the program ships: it reads whole, and each of its commands
// is a command string whose verb the executor's table holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_data_types.h"
#include "frontend/command_parameters.h"
#include "shell/executor_fixture.h"

namespace {

using vestamar::test::CapturedLog;
using ShippedDataTypeVerbs = vestamar::test::ExecutorFixture;

TEST_F(ShippedDataTypeVerbs, ParseAndNameVerbsOfTheExecutorsTable) {
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  const std::vector<bridge::DataTypeVerbEntry> entries =
      bridge::ReadDataTypeVerbs(bridge::VWordLinkDataTypes::defaultVerbFile());
  EXPECT_EQ(log.text(), "") << "every entry whole";
  std::set<std::string> seen;
  for (const bridge::DataTypeVerbEntry& entry : entries) {
    SCOPED_TRACE(entry.dataType + " " + entry.verb->name());
    EXPECT_TRUE(seen.insert(entry.dataType + " " + entry.verb->name()).second) << "twice";
    ASSERT_TRUE(entry.verb->command());
    const shell::VVestamarParameters command(*entry.verb->command());
    const std::string verb = command.getValue("").value_or("");
    EXPECT_EQ(executor_->commandMap().count(verb), 1u) << verb;
    EXPECT_FALSE(command.getValueJS("name").empty());
    // After every rated resource; only the try-hard sweep takes them.
    EXPECT_EQ(entry.verb->priority(), 0);
    EXPECT_GT(entry.verb->score(), 0);
    EXPECT_LT(entry.verb->score(), 100);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"bible PassageGuide", "bible SearchLibrary", "strongs+g SearchLibrary",
                                         "strongs+h SearchLibrary", "text SearchLibrary"}));
}

}  // namespace
