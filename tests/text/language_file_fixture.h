// A system data folder of its own for each test, holding a generated
// language file; the language table is unloaded again after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/captured_log.h"
#include "support/files.h"
#include "support/language_file_writer.h"
#include "support/temp_home.h"
#include "text/langtable/language.h"

namespace langtest {

using vestamar::test::LanguageFileContents;
using vestamar::test::LanguageRecordFields;

// Fields without a parameter here keep the defaults of LanguageRecordFields, so a test that needs
// a character set or an output ordering sets it on the returned record before adding it to the
// contents.
inline LanguageRecordFields Record(std::uint16_t id, std::uint16_t group, std::string name, std::string font = {},
                                 std::uint16_t direction = 1) {
  LanguageRecordFields r;
  r.id = id;
  r.group = group;
  r.name = std::move(name);
  r.font = std::move(font);
  r.direction = direction;
  return r;
}

class LanguageFileTest : public testing::Test {
 protected:
  LanguageFileTest() {
    system_ = home_.root() / "system";
    std::filesystem::create_directories(system_);
    home_.setVariable("VESTAMAR_SYSTEM", system_.string());
  }
  // Unloads once per counted load. The body runs before the members are destroyed, so the
  // temporary home still exists while the table is taken down.
  ~LanguageFileTest() override {
    while (loads_ > 0) {
      CLanguage::UnloadLanguages();
      --loads_;
    }
  }

  std::filesystem::path languageFile() const { return system_ / "QWSystem" / "LANGUAGE.DAT"; }

  void install(const LanguageFileContents& contents) { vestamar::test::writeFile(languageFile(), vestamar::test::writeLanguageFile(contents)); }

  void load() {
    // Counted before the call, so a load that throws is still matched by an unload in the
    // destructor.
    ++loads_;
    CLanguage::LoadLanguages();
  }

  void captureLog() { log_.emplace(1); }

  // Empty until captureLog() has been called, so a test must start capturing before the calls
  // whose output it checks.
  std::string logText() const { return log_ ? log_->text() : std::string(); }

  vestamar::test::TempHome home_;
  std::filesystem::path system_;
  int loads_ = 0;
  std::optional<vestamar::test::CapturedLog> log_;
};

}  // namespace langtest
