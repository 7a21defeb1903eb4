// The committed excerpts of Debian's SWORD modules (public domain): the WEB
// as mod2osis writes it (markup running from verse to verse, verses of a
// book outside the KJV's), and Strong's Greek and Hebrew as mod2imp writes
// them (Hebrew entry 2200 twice, as the module has it).
#pragma once

#include <filesystem>
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "support/files.h"

namespace vestamar::swordimport::test {

inline std::filesystem::path SwordData(const char* name) {
  return std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "sword" / name;
}

inline const std::string& WebExcerpt() {
  static const std::string text = vestamar::test::readFileText(SwordData("web_excerpt.osis.xml"));
  return text;
}

inline const std::string& GreekExcerpt() {
  static const std::string text = vestamar::test::readFileText(SwordData("strongs_greek_excerpt.imp"));
  return text;
}

inline const std::string& HebrewExcerpt() {
  static const std::string text = vestamar::test::readFileText(SwordData("strongs_hebrew_excerpt.imp"));
  return text;
}

inline std::u16string U16(std::string_view utf8) {
  const unicode::ustring units = UTF8ToUString(utf8.data(), utf8.size());
  return std::u16string(units.c_str(), units.size());
}

inline std::string U8(std::u16string_view text) { return UnicodeRangeToUTF8(text); }

}  // namespace vestamar::swordimport::test
