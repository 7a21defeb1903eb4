// The text golden compares line by line and names the first line that
// differs; only VESTAMAR_UPDATE_GOLDENS=1 writes a golden, and a missing one
// fails.
#include "support/golden_text.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_home.h"

namespace {

using vestamar::test::GoldenTextMismatch;

TEST(GoldenText, NamesTheFirstLineThatDiffers) {
  vestamar::test::TempHome home;
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", "0");
  const auto golden = home.root() / "golden.txt";
  vestamar::test::writeFile(golden, std::string_view("one\ntwo\nthree\n"));
  // A line that one text lacks counts as a difference at its number: the fourth when the actual
  // text is longer, the third when it is shorter. Texts whose lines all agree still fail when the
  // last break is missing, which has its own message.
  struct Case {
    const char* what;
    const char* actual;
    const char* found;  // in the message; empty when the texts agree
  } cases[] = {
      {"the same text", "one\ntwo\nthree\n", ""},
      {"a changed line", "one\nTWO\nthree\n", "line 2 of"},
      {"a line more", "one\ntwo\nthree\nfour\n", "line 4 of"},
      {"a line fewer", "one\ntwo\n", "line 3 of"},
      {"no last line break", "one\ntwo\nthree", "last line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = GoldenTextMismatch(golden, c.actual);
    if (*c.found == '\0') {
      EXPECT_EQ("", message);
    } else {
      EXPECT_NE(std::string::npos, message.find(c.found)) << message;
    }
  }
  EXPECT_EQ("one\ntwo\nthree\n", vestamar::test::readFileText(golden)) << "a compare never writes";
}

TEST(GoldenText, AMissingGoldenFailsAndOnlyAnUpdateWritesIt) {
  vestamar::test::TempHome home;
  // Neither the file nor its directory exists yet, so the update must create both.
  const auto golden = home.root() / "new" / "golden.txt";
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", "0");
  // At 0 the call fails and leaves nothing behind; the same call at 1 succeeds and leaves the text
  // on disk.
  EXPECT_NE("", GoldenTextMismatch(golden, "text\n"));
  EXPECT_FALSE(std::filesystem::exists(golden));
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", "1");
  EXPECT_EQ("", GoldenTextMismatch(golden, "text\n"));
  EXPECT_EQ("text\n", vestamar::test::readFileText(golden));
}

}  // namespace
