// The whole KJV, exported once per test program from Debian's SWORD packages
// when they are installed; otherwise the reason to skip, naming the package.
#pragma once

#include <string>

#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport::test {

struct RealKjv {
  std::string osis;        // divine-name markers mended; empty when skipped
  std::string skipReason;  // empty when exported
};

const RealKjv& RealKjvExport();
// The export read by the importer's reader, once; only after a check that
// nothing was skipped.
const BibleText& RealKjvVerses();

}  // namespace vestamar::kjvimport::test
