// The program itself, run headless over the sample library as a user would
// run it with commands: what the commands did shows in the recording
// toolkit's trace it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kjvimport/sword_export.h"
#include "platform/folders.h"
#include "support/temp_home.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The trace of `vestamar --headless` with these commands, over the sample
// library and a profile of its own.
std::string RunHeadless(const std::vector<std::string>& commands) {
  const fs::path library = platform::Folders::dataRoot();
  vestamar::test::TempHome home;
  home.setVariable("VESTAMAR_DATA", library.string());
  std::vector<std::string> arguments{VESTAMAR_PROGRAM, "--headless"};
  for (const std::string& command : commands) {
    arguments.push_back("--exec");
    arguments.push_back(command);
  }
  return vestamar::kjvimport::RunForOutput(arguments, {}, std::size_t{16} << 20);
}

// The status line of the window the jump opened takes the text; a status
// command before any window is open writes nowhere and breaks nothing.
TEST(HeadlessProgram, TheStatusCommandWritesTheKjvWindowsStatusLine) {
  const std::string trace =
      RunHeadless({"status|type=text|data=Early", "jump|res=SAMPLE:KJV|ref=bible.64.3.16", "status|type=text|data=Hello"});
  const std::size_t opened = trace.find("resourceWindow title \"King James Version\"");
  ASSERT_NE(opened, std::string::npos) << trace;
  const std::size_t hello = trace.find("resourceWindow statusTextView text \"Hello\"");
  EXPECT_NE(hello, std::string::npos) << trace;
  EXPECT_GT(hello, opened);
  EXPECT_EQ(trace.find("text \"Early\""), std::string::npos) << trace;
}

}  // namespace
}  // namespace program_testing
