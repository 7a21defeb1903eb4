// The importer tests' shared inputs: the shipped "Default" book-name map and
// the committed KJV excerpt.
#pragma once

#include <string>

#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/sword_export.h"
#include "refs/names/bible_name_map.h"
#include "support/files.h"

namespace vestamar::kjvimport::test {

// The message of the ImportError a call throws; "no error" when it throws
// none.
template <class Call>
std::string ImportErrorOf(Call&& call) {
  try {
    call();
  } catch (const ImportError& error) {
    return error.what();
  }
  return "no error";
}

inline const refs::CBibleNameMap& DefaultNames() {
  static const auto map = LoadBookNames(DefaultBookNamesPath());
  return *map;
}

// As mod2osis wrote it, not well-formed.
inline const std::string& RawExcerpt() {
  static const std::string text = vestamar::test::readFileText(VESTAMAR_TEST_DATA_DIR "/kjv/excerpt.osis.xml");
  return text;
}

// With its divine-name markers mended.
inline const std::string& Excerpt() {
  static const std::string text = [] {
    std::string repaired = RawExcerpt();
    RepairDivineNameMarkers(repaired);
    return repaired;
  }();
  return text;
}

}  // namespace vestamar::kjvimport::test
