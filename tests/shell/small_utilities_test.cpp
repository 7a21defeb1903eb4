/*
 * Checks the shell's small helpers for folders, text replacement, number entry, string conversion,
 * styled text and help requests. The tests share no fixture or state, so they can run in any
 * order. Those that touch the disk work in a temporary home, and the one that expects a log line
 * captures the log for its own duration. Where a helper has many edge cases, a table lists input
 * and expected result, and a trace names the row that failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "shell/util/file_names.h"
#include "shell/util/help_system.h"
#include "shell/util/integer_formatter.h"
#include "shell/util/strings.h"
#include "shell/util/text_runs.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

TEST(CreateDirectories, MakesEachMissingLevelAndStopsAtTheFirstFailure) {
  vestamar::test::TempHome home;
  const fs::path deep = home.root() / "one" / "two" / "three";
  EXPECT_TRUE(shell::CreateDirectoriesAtPath(deep, fs::perms::owner_all));
  // Walks from "one" down to "three": the requested permissions must be set on each level that was
  // made, not just on the last.
  for (const fs::path& level : {deep.parent_path().parent_path(), deep.parent_path(), deep}) {
    EXPECT_TRUE(fs::is_directory(level)) << level;
    // The mask drops the file type and leaves the permission bits, so the comparison also fails if
    // group or others were given access.
    EXPECT_EQ(fs::status(level).permissions() & fs::perms::all, fs::perms::owner_all) << level;
  }
  EXPECT_TRUE(shell::CreateDirectoriesAtPath(deep));  // all there already

  // A file in the way counts as existing; the folder below it cannot be made.
  vestamar::test::writeFile(home.root() / "file", "x");
  EXPECT_FALSE(shell::CreateDirectoriesAtPath(home.root() / "file" / "below"));
  EXPECT_TRUE(shell::CreateDirectoriesAtPath(home.root() / "file"));
}

TEST(StringByReplacing, GlobalFormReplacesEveryOccurrencePlainFormTheFirst) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    std::string expected;
  };
  // 150 copies of "x;" become 150 of "x, ", so the text grows from 300 to 450 characters while it
  // is being replaced.
  std::string many;
  std::string manyReplaced;
  for (int i = 0; i < 150; ++i) {
    many += "x;";
    manyReplaced += "x, ";
  }
  // The global form is a leading slash, the search text and a closing "/g". In "aaaa" the search
  // for "aa" matches at 0 and then at 2, which gives "bb". The row for the long text keeps a
  // pointer into many, so that string must not change once the table is built.
  const Case cases[] = {
      {"a-b-c", "/-/g", "+", "a+b+c"},
      {"a-b-c", "-", "+", "a+b-c"},
      {"aaaa", "/aa/g", "b", "bb"},          // occurrences do not overlap
      {"a/-/g", "/-/g", "+", "a/+/g"},      // the global form searches between the slashes
      {"abc", "//g", "+", "abc"},           // an empty search text replaces nothing
      {"a/g", "/g", "+", "a+"},             // too short for the global form
      {"abc", "x", "+", "abc"},
      {many.c_str(), "/;/g", ", ", manyReplaced},  // past the old limit of 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    EXPECT_EQ(shell::StringByReplacing(c.text, c.pattern, c.replacement), c.expected);
  }
}

TEST(IntegerNumberFormatter, AcceptsDigitsWithinTheRange) {
  struct Case {
    // The range is a first value and a count: (1, 100) accepts 1 to 100, so 101 is the first one
    // refused. A length of 0 sets no limit.
    std::uint32_t location, length;
    const char* text;
    const char* error;  // null: valid
  };
  const char* const kRange = "Input is out of range";
  const char* const kDigits = "Input contains one or more non-numeric characters";
  // Empty text is valid because the user may still be typing. The 14-digit number does not fit 32
  // bits and must be refused as too large, not wrapped into the range. A sign or a space is a
  // character error, even where the value would be out of range too.
  const Case cases[] = {
      {1, 100, "", nullptr},     {1, 100, "1", nullptr},        {1, 100, "100", nullptr},
      {1, 100, "0", kRange},     {1, 100, "101", kRange},       {1, 100, "99999999999999", kRange},
      {1, 100, "1a", kDigits},   {1, 100, "-1", kDigits},       {1, 100, " 5", kDigits},
      {0, 0, "0", nullptr},      {0, 0, "99999999999999", nullptr}, {0, 0, "+3", kDigits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in (" + std::to_string(c.location) + ", " + std::to_string(c.length) + ")");
    shell::IntegerNumberFormatter formatter;
    formatter.setRange(c.location, c.length);
    // A marker that shows valid input leaves the caller's error text alone.
    std::string error = "untouched";
    EXPECT_EQ(formatter.isPartialStringValid(c.text, &error), c.error == nullptr);
    EXPECT_EQ(error, c.error == nullptr ? "untouched" : c.error);
  }
}

TEST(StringHandOver, SurvivesTheRoundTripThroughEngineStrings) {
  // Holds accented Greek, a dash and a letter beyond the 16-bit range, which takes two UTF-16
  // units, so a conversion that works character by character would fail here.
  const std::string text = "Ἐν ἀρχῇ — 𝔊";
  const std::u16string units = shell::NewUint16String(text);
  EXPECT_EQ(units, u"Ἐν ἀρχῇ — 𝔊");
  EXPECT_EQ(units.c_str()[units.size()], u'\0');
  XmlDom::XmlString xml = shell::NewXmlString(text);
  EXPECT_TRUE(xml.IsOwned());
  EXPECT_EQ(shell::StringWithXmlString(xml), text);
  // A string that was never filled reads as empty text.
  EXPECT_EQ(shell::StringWithXmlString(XmlDom::XmlString()), "");
}

TEST(TextRuns, BuildersSetOnlyWhatTheyAreGiven) {
  shell::TextRun plain = shell::AttributedStringFromString("Tip", std::nullopt, 12);
  EXPECT_EQ(plain.font, shell::TextFont{});
  EXPECT_EQ(plain.spacingBefore, -1);
  EXPECT_EQ(plain.spacingAfter, 12);
  EXPECT_FALSE(plain.color.has_value());
  // -1 stands for spacing that is not set, and other negative values are turned into it.
  EXPECT_EQ(shell::AttributedStringFromString("Tip", std::nullopt, -5).spacingAfter, -1);

  shell::TextRun link = shell::AttributedStringFromString("More", shell::TextFont{.bold = true}, 12, 12, std::nullopt,
                                                          "jump|res=KJV", std::nullopt);
  EXPECT_TRUE(link.font.bold);
  EXPECT_EQ(link.spacingBefore, 12);
  // No colour was given, yet the link gets opaque black, while the plain run above leaves its
  // colour unset.
  EXPECT_EQ(link.color, (platform::DeviceColor{0, 0, 0, 1}));
  EXPECT_EQ(link.link, "jump|res=KJV");
  EXPECT_EQ(link.cursor, platform::ui::CursorShape::kPointingHand);
  EXPECT_FALSE(link.tabStop.has_value());
  // A link needs a target, so an empty one is refused with an exception.
  EXPECT_ANY_THROW(shell::AttributedStringFromString("x", std::nullopt, 0, 0, std::nullopt, "", std::nullopt));
}

TEST(HelpSystem, WithoutAHelpBookTheRequestIsLogged) {
  struct Book : shell::HelpBook {
    void openHelpAnchor(std::string_view anchor) override { opened.emplace_back(anchor); }
    std::vector<std::string> opened;
  } book;
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  shell::HelpSystem help;
  help.openHelpAnchor("searching");
  EXPECT_NE(log.text().find("No help is installed; cannot open the help anchor searching"), std::string::npos);
  // Handed over as a pointer: the book is declared before the help system and so outlives it. The
  // earlier request is not repeated to it, as the single entry below shows.
  help.setHelpBook(&book);
  help.openHelpAnchor("searching");
  EXPECT_EQ(book.opened, (std::vector<std::string>{"searching"}));
}

}  // namespace
