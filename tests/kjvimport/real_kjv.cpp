/*
 * Supplies tests with the whole KJV as an export, parsed verses, resources and a search index. The
 * accessors for the export, resources and index read the shared folder when it is complete, and
 * otherwise build their data here, starting from the export. Function-local statics keep each
 * result for the life of the program, so the returned references stay valid. WriteWholeKjvFolder
 * fills that folder and goes around those statics, so it exports afresh on each call.
 */
#include "real_kjv.h"

#include <cstdlib>
#include <span>
#include <system_error>

#include "ixbuild/builder.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport::test {

namespace fs = std::filesystem;

namespace {

// The shared folder when it holds every file the setup entry writes; an
// export alone (a run cut short) is not used.
fs::path SharedFolder() {
  const char* folder = std::getenv(kWholeKjvFolderVariable);
  if (folder == nullptr || *folder == '\0') return {};
  const fs::path root(folder);
  // With an error code, a path that cannot be examined counts as missing instead of throwing.
  std::error_code error;
  for (const fs::path& name : {fs::path(kWholeKjvExportName), fs::path(kWholeKjvIndexName),
                               WholeKjvResourceName(ResourceVariant::kLegacy),
                               WholeKjvResourceName(ResourceVariant::kStock)})
    if (!fs::is_regular_file(root / name, error)) return {};
  return root;
}

RealKjv ExportHere() {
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
    // A missing module is recognised by the package name in the message, so rewording that error
    // could turn a skip into a failure.
    if (message.find(kKjvPackage) == std::string::npos) throw;
    result.skipReason = message;
  }
  return result;
}

void SaveBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  SaveWhole(file, std::as_bytes(std::span(bytes)));
}

}  // namespace

fs::path WholeKjvResourceName(ResourceVariant variant) {
  return variant == ResourceVariant::kStock ? "kjv-stock.qelres" : "kjv-legacy.qelres";
}

const RealKjv& RealKjvExport() {
  // The first call fixes the answer, a skip reason included. If the lambda throws, the static
  // stays unset and the next call tries again.
  static const RealKjv kjv = [] {
    if (const fs::path shared = SharedFolder(); !shared.empty())
      return RealKjv{vestamar::test::readFileText(shared / kWholeKjvExportName), {}};
    return ExportHere();
  }();
  return kjv;
}

const BibleText& RealKjvVerses() {
  static const BibleText text = ReadKjvVerses(RealKjvExport().osis);
  return text;
}

const std::vector<std::uint8_t>& RealKjvResource(ResourceVariant variant) {
  const auto made = [variant] {
    if (const fs::path shared = SharedFolder(); !shared.empty())
      return vestamar::test::readFileBytes(shared / WholeKjvResourceName(variant));
    return MakeKjvResource(RealKjvVerses(), variant);
  };
  // Each variant needs its own static: a single one would keep the bytes of whichever variant was
  // asked for first.
  if (variant == ResourceVariant::kStock) {
    static const std::vector<std::uint8_t> stock = made();
    return stock;
  }
  static const std::vector<std::uint8_t> legacy = made();
  return legacy;
}

const std::vector<std::uint8_t>& RealKjvIndex() {
  static const std::vector<std::uint8_t> index = [] {
    if (const fs::path shared = SharedFolder(); !shared.empty())
      return vestamar::test::readFileBytes(shared / kWholeKjvIndexName);
    // The options must stay the same as in WriteWholeKjvFolder, or the index would depend on
    // whether the shared folder was used.
    return ixbuild::BuildIndex(MakeCorpus(RealKjvVerses()), {});
  }();
  return index;
}

std::string WriteWholeKjvFolder(const fs::path& folder) {
  const std::vector<fs::path> names = {kWholeKjvExportName, kWholeKjvIndexName,
                                       WholeKjvResourceName(ResourceVariant::kLegacy),
                                       WholeKjvResourceName(ResourceVariant::kStock)};
  // The export goes last: a folder without it is never read, so a run cut
  // short leaves nothing half new.
  for (const fs::path& name : names) fs::remove(folder / name);
  const RealKjv kjv = ExportHere();
  // The old files are already gone here, so a skipped run leaves a folder that SharedFolder()
  // turns down.
  if (!kjv.skipReason.empty()) return kjv.skipReason;
  const BibleText text = ReadKjvVerses(kjv.osis);
  // The parts do not depend on the variant, so both resources are made from one set.
  const BibleResourceParts parts = MakeKjvResourceParts(text);
  for (const ResourceVariant variant : {ResourceVariant::kLegacy, ResourceVariant::kStock})
    SaveBytes(folder / WholeKjvResourceName(variant), MakeKjvResource(parts, variant));
  SaveBytes(folder / kWholeKjvIndexName, ixbuild::BuildIndex(MakeCorpus(text), {}));
  SaveWhole(folder / kWholeKjvExportName, std::as_bytes(std::span(kjv.osis)));
  return {};
}

}  // namespace vestamar::kjvimport::test
