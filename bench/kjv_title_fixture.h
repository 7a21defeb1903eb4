// The KJV made into a title through the importer, for the benchmarks that
// open it; `missing` says why it could not be made (no mod2osis, no module).
#pragma once

#include <exception>
#include <string>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "refs/names/bible_name_map.h"

namespace bench_kjv {

struct KjvAsTitle {
  KjvAsTitle() {
    if (!vestamar::kjvimport::FindProgram("mod2osis")) {
      missing = "install the Debian package libsword-utils (mod2osis)";
      return;
    }
    try {
      std::string osis = vestamar::kjvimport::ExportKjv({});
      kjv = vestamar::kjvimport::MakeKjvTitle(vestamar::kjvimport::ReadKjvVerses(std::move(osis)));
    } catch (const std::exception& error) {
      missing = error.what();
    }
  }
  std::string missing;
  vestamar::kjvimport::KjvTitle kjv;
};

}  // namespace bench_kjv
