// Pages over the program's own application object: what the conformance
// scripts of tests/js/application/program/ do reaches the real command
// executor, catalogue and resource windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "program_fixture.h"

namespace program_testing {
namespace {

// The first line of the trace that holds `part`, or "".
std::string FirstLineWith(const std::vector<std::string>& lines, const std::string& part) {
  const auto found =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  return found != lines.end() ? *found : std::string();
}

TEST(ProgramPages, CommandsCatalogueAndWindows) {
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  ProgramInProcess program;
  ASSERT_NE(program.application(), nullptr);
  EXPECT_EQ(program.runScript("application/program/commands.js", log), "");

  // The page's first jump opened the KJV at John 3:16: the first place a
  // reference box shows is the verse, as the library's Bible data type
  // renders it.
  reswindow::ResourceController* kjv = program.windows().resourceControllerForResourceID("SAMPLE:KJV");
  ASSERT_NE(kjv, nullptr);
  EXPECT_EQ(kjv->windowKey(), "window1");
  const std::string shown = FirstLineWith(program.trace(), "passageText1 text ");
  EXPECT_NE(shown.find("\"John 3:16\""), std::string::npos) << shown;
  ASSERT_NE(program.windows().resourceControllerForResourceID("SAMPLE:WEB"), nullptr);
}

}  // namespace
}  // namespace program_testing
