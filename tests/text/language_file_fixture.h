// A system data folder of its own for each test, holding a generated
// language file; the language table is unloaded again after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/log/log.h"
#include "support/files.h"
#include "support/language_file_writer.h"
#include "support/temp_home.h"
#include "text/langtable/language.h"

namespace langtest {

using vestamar::test::LanguageFileContents;
using vestamar::test::LanguageRecordFields;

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
  ~LanguageFileTest() override {
    while (loads_ > 0) {
      CLanguage::UnloadLanguages();
      --loads_;
    }
    if (log_ != nullptr) {
      g_logFile = nullptr;
      g_logLevel = 0;
      std::fclose(log_);
    }
  }

  std::filesystem::path languageFile() const { return system_ / "QWSystem" / "LANGUAGE.DAT"; }

  void install(const LanguageFileContents& contents) { vestamar::test::writeFile(languageFile(), vestamar::test::writeLanguageFile(contents)); }

  void load() {
    ++loads_;
    CLanguage::LoadLanguages();
  }

  void captureLog() {
    log_ = std::tmpfile();
    g_logFile = log_;
    g_logLevel = 1;
  }

  std::string logText() const {
    if (log_ == nullptr) return {};
    std::fflush(log_);
    std::rewind(log_);
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, log_)) > 0) text.append(buffer, n);
    return text;
  }

  vestamar::test::TempHome home_;
  std::filesystem::path system_;
  int loads_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace langtest
