// The language list is read once per process, from the system data folder
// of the test that asks first; the language table load it makes is given
// back at once, so that each test's own language table stays the one in use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"

namespace layout_testing {

// English "en-US", Hebrew "he", Arabic "ar-SA", Greek "el", Swedish "sv". Call with the language
// table of the test loaded.
inline void LoadLanguageListOnce(const std::filesystem::path& systemFolder) {
  static const bool loaded = [&] {
    vestamar::test::writeFile(systemFolder / "QWSystem" / "langs.xml",
                              std::string("<languages><langs><l id=\"1033\" n=\"en-US\"/><l id=\"1037\" n=\"he\"/>"
                                          "<l id=\"1025\" n=\"ar-SA\"/><l id=\"1032\" n=\"el\"/><l id=\"1053\" n=\"sv\"/></langs></languages>"));
    const bool any = LoadLanguageList();
    CLanguage::UnloadLanguages();
    return any;
  }();
  ASSERT_TRUE(loaded);
}

}  // namespace layout_testing
