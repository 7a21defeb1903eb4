#include "real_kjv.h"

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport::test {

const RealKjv& RealKjvExport() {
  static const RealKjv kjv = [] {
    RealKjv result;
    if (!FindProgram("mod2osis")) {
      result.skipReason = "mod2osis not found: install the Debian package libsword-utils";
      return result;
    }
    try {
      result.osis = ExportOsis(FindSwordModule(kSystemSwordRoot, kKjvAbbreviation, kKjvPackage));
      RepairDivineNameMarkers(result.osis);
    } catch (const ImportError& error) {
      // Only a missing module is a reason to skip; any other failure fails.
      const std::string message = error.what();
      if (message.find(kKjvPackage) == std::string::npos) throw;
      result.skipReason = message;
    }
    return result;
  }();
  return kjv;
}

const BibleText& RealKjvVerses() {
  static const BibleText text = ReadKjvVerses(RealKjvExport().osis);
  return text;
}

}  // namespace vestamar::kjvimport::test
