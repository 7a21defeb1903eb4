/*
 * Checks that the pretty name is read from os-release text with its quotes and escapes undone.
 */
#include "platform/os_version.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(OsRelease, PrettyNameIsReadFromItsLineAndUnquoted) {
  // A lone quote has no partner, so it stays; a missing or commented line gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME=Plain\n", "Plain"},
      {"PRETTY_NAME='Single quoted'", "Single quoted"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"\n", "Say \"hi\" \\ $HOME"},
      {"NAME=Nothing pretty\n# PRETTY_NAME=commented\n", ""},
      {"", ""},
      {"PRETTY_NAME=\"", "\""},
  };
  for (const auto& [text, name] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::osReleasePrettyName(text), name);
  }
  EXPECT_FALSE(platform::operatingSystemPrettyName().empty());
}

}  // namespace
