/*
 * Looks up SWORD modules in .conf files below a temporary root and runs an exporter for them, with
 * small shell scripts in place of the real program. The exporter gets the module name as its
 * argument and the root in SWORD_PATH, and its standard output is the result. Failures arrive as
 * import errors, matched by a part of their message. The last test needs no files: it repairs
 * divine name markers in a string.
 */
#include "kjvimport/sword_export.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "kjvimport/kjv_text.h"
#include "kjvimport_test_data.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

class SwordExport : public ::testing::Test {
 protected:
  fs::path root() const { return home_.root() / "sword"; }

  void WriteConfig(const std::string& file, const std::string& text) {
    vestamar::test::writeFile(root() / "mods.d" / file, text);
  }

  // A stand-in exporter: a script that prints its arguments and SWORD_PATH,
  // or fails, as the test asks.
  std::string Script(const std::string& name, const std::string& body) {
    const fs::path path = home_.root() / name;
    // The #! line lets the file be started directly as a program, which also needs the execute
    // bits set next.
    vestamar::test::writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  vestamar::test::TempHome home_;
};

TEST_F(SwordExport, FindsTheModuleByAbbreviationOrSectionName) {
  // The section name differs from the abbreviation, and the lookup by KJV must return the section
  // name. The comment line before it and the carriage return after it must not get into the name.
  WriteConfig("b.conf", "# comment\n[engKJV2006eb]\r\nDescription=King James Version\nAbbreviation=KJV\n");
  WriteConfig("a.conf", "[WEB]\nAbbreviation=WEB\n");
  // This file claims the abbreviation KJV too; only its extension keeps it from being a match.
  WriteConfig("c.txt", "[Other]\nAbbreviation=KJV\n");
  EXPECT_EQ(FindSwordModule(root(), "KJV", "sword-text-kjv").name, "engKJV2006eb");
  EXPECT_EQ(FindSwordModule(root(), "WEB", "x").name, "WEB");
  EXPECT_EQ(FindSwordModule(root(), "KJV", "x").root, root());
}

TEST_F(SwordExport, AMissingModuleNamesThePackage) {
  WriteConfig("a.conf", "[WEB]\nAbbreviation=WEB\n");
  // The first root has a mods.d without the module, the second does not exist at all; both must
  // give the same message.
  for (const fs::path& where : {root(), home_.root() / "nowhere"}) {
    const std::string message = test::ImportErrorOf([&] { FindSwordModule(where, "KJV", "sword-text-kjv"); });
    EXPECT_THAT(message, HasSubstr("no SWORD module KJV in " + (where / "mods.d").string()));
    EXPECT_THAT(message, HasSubstr("install the Debian package sword-text-kjv"));
  }
}

TEST_F(SwordExport, RunsTheExporterWithoutAShell) {
  // A module name with shell syntax reaches the program as one argument.
  const SwordModule module{root(), "KJV; touch hacked"};
  ExportOptions options;
  // printf repeats its format for each argument, so the script prints the argument count, the
  // first argument and SWORD_PATH, each followed by a bar. A name split at its spaces would give a
  // count above 1.
  options.program = Script("export", "printf '%s|' \"$#\" \"$1\" \"$SWORD_PATH\"");
  EXPECT_EQ(ExportOsis(module, options), "1|KJV; touch hacked|" + root().string() + "|");
  EXPECT_FALSE(fs::exists(home_.root() / "hacked"));
}

TEST_F(SwordExport, ReportsFailuresOfTheExporter) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t limit;
    const char* message;
  };
  // The status case also expects what the script wrote to standard error in the message. The
  // endless case never exits by itself, so the export has to stop at the limit instead of waiting
  // for the program to end; exec puts cat in the place of the shell, so the started process is
  // itself the writer.
  const Case cases[] = {
      {"status", "echo 'error: mod2osis: couldn'\\''t find module: KJV' >&2; exit 254", kDefaultExportLimit,
       "exited with status 254: error: mod2osis: couldn't find module: KJV"},
      {"signal", "kill -9 $$", kDefaultExportLimit, "was killed by signal 9"},
      {"too much", "head -c 100000 /dev/zero", 4096, "wrote more than 4096 bytes"},
      {"endless", "exec cat /dev/zero", 65536, "wrote more than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportOptions options;
    options.program = Script(c.name, c.body);
    options.limit = c.limit;
    EXPECT_THAT(test::ImportErrorOf([&] { ExportOsis(SwordModule{root(), "KJV"}, options); }), HasSubstr(c.message));
  }
}

TEST_F(SwordExport, AMissingProgramNamesThePackage) {
  ExportOptions options;
  options.program = (home_.root() / "no-such-mod2osis").string();
  EXPECT_THAT(test::ImportErrorOf([&] {
                ExportOsis(SwordModule{root(), "KJV"}, options);
              }),
              HasSubstr("libsword-utils"));
}

TEST_F(SwordExport, KeepsLargeOutputWhole) {
  ExportOptions options;
  // 300000 bytes are more than a pipe usually holds at once, so the output has to be collected in
  // pieces while the script runs. The line on standard error must not get into the result.
  options.program = Script("big", "head -c 300000 /dev/zero | tr '\\0' x; echo noise >&2");
  const std::string output = ExportOsis(SwordModule{root(), "KJV"}, options);
  EXPECT_EQ(output, std::string(300000, 'x'));
}

TEST(DivineNameMarkers, BecomeTheirTags) {
  struct Case {
    std::string in;
    std::string out;
    std::size_t replaced;
  };
  // The opening marker is \nd with its following space, which is dropped; the closing one is
  // \+nd*. Either may pair with a tag that is already there, as in the third case, where one
  // marker closes an existing tag and the other opens one: 2 replaced. The near misses \nd* and
  // \+nd with a space stay as they are, as does a lone backslash at the end.
  const Case cases[] = {
      {"<v>plain</v>", "<v>plain</v>", 0},
      {"<note>the \\nd LORD\\+nd*, etc</note>", "<note>the <divineName>LORD</divineName>, etc</note>", 2},
      {"<note><divineName>LORD\\+nd*</note> name \\nd <w>JEHOVAH</w></divineName>",
       "<note><divineName>LORD</divineName></note> name <divineName><w>JEHOVAH</w></divineName>", 2},
      {"a\\b \\nd* \\+nd \\", "a\\b \\nd* \\+nd \\", 0},
      {"\\+nd*", "</divineName>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The repair changes its argument in place and returns the number of markers replaced, so it
    // gets a copy of the input.
    std::string text = c.in;
    EXPECT_EQ(RepairDivineNameMarkers(text), c.replaced);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace vestamar::kjvimport
