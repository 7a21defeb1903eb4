// The language list is read once per process, from the system data folder
// of the test that asks first; the language table load it makes is given
// back at once, so that each test's own language table stays the one in use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_home.h"
#include "text/language_file_fixture.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"

namespace layout_testing {

// English "en-US", Hebrew "he", Arabic "ar-SA", Greek "el", Swedish "sv". Call with
// the language table of the test loaded.
inline void LoadLanguageListOnce(const std::filesystem::path& systemFolder) {
  static const bool loaded = [&] {
    vestamar::test::writeFile(systemFolder / "QWSystem" / "langs.xml",
                              std::string("<languages><langs><l id=\"1033\" n=\"en-US\"/><l id=\"1037\" n=\"he\"/>"
                                          "<l id=\"1025\" n=\"ar-SA\"/><l id=\"1032\" n=\"el\"/><l id=\"1053\" n=\"sv\"/>"
                                          "</langs></languages>"));
    const bool any = LoadLanguageList();
    CLanguage::UnloadLanguages();
    return any;
  }();
  ASSERT_TRUE(loaded);
}

// The same list for a test without a language table of its own, so that it
// sees the list whichever test runs first: read with a table of English
// alone from a system folder made for the purpose, the test's own folders
// left as they were.
inline void LoadLanguageListOnceWithItsOwnTable() {
  vestamar::test::TempHome home;
  const std::filesystem::path system = home.root() / "system";
  home.setVariable("VESTAMAR_SYSTEM", system.string());
  langtest::LanguageFileContents contents;
  contents.languages.push_back(langtest::Record(1033, 1033, "English"));
  vestamar::test::writeFile(system / "QWSystem" / "LANGUAGE.DAT", vestamar::test::writeLanguageFile(contents));
  CLanguage::LoadLanguages();
  LoadLanguageListOnce(system);
  CLanguage::UnloadLanguages();
}

}  // namespace layout_testing
