// The import of one sample module: export it from its SWORD package (or read
// a saved export), make the resource and save it whole or not at all, with a
// stamp beside it that lets the next run skip the work while the package and
// the importer are unchanged.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "kjvimport/sword_export.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {

// Raised whenever what the importer writes changes, so that stamps of older
// output no longer match.
inline constexpr int kImporterVersion = 13;

// The committed front covers, "<module name>.png" (make_covers.sh draws
// them).
std::filesystem::path DefaultCoversFolder();

// The module's cover: the PNG of `folder`, byte for byte. Throws
// kjvimport::ImportError when it is missing or no PNG.
std::vector<std::uint8_t> SampleCover(const SampleModule& module, const std::filesystem::path& folder);

struct SampleImportOptions {
  std::filesystem::path swordRoot = kjvimport::kSystemSwordRoot;
  // Read instead of running the exporter; no stamp is read or written then.
  std::filesystem::path exportFile;
  bool force = false;    // import even when the stamp matches
  std::string exporter;  // empty: mod2osis for Bibles, mod2imp for dictionaries
  std::string packageQuery = "dpkg-query";
  std::filesystem::path coversFolder = DefaultCoversFolder();
  ixbuild::BuildOptions build;
};

enum class ImportOutcome { kImported, kUpToDate };

// The stamp file beside an output file: "<output>.stamp".
std::filesystem::path StampPath(const std::filesystem::path& output);

// The stamp of the module as installed: its package, the package's version
// as dpkg-query gives it, and the importer's version; nothing when the
// package's version cannot be had (not installed through dpkg).
std::optional<std::string> CurrentStamp(const SampleModule& module, const SampleImportOptions& options);

// The resource's bytes from an export's text (OSIS for Bibles, IMP for
// dictionaries), of the sample's version or another, with the module's
// cover from `coversFolder`. Throws kjvimport::ImportError or
// ixbuild::BuildError.
std::vector<std::uint8_t> MakeSampleResource(const SampleModule& module, std::string exported,
                                             const ixbuild::BuildOptions& build, std::ostream& log,
                                             std::string_view version = kSampleVersion,
                                             const ModuleDescription* description = nullptr,
                                             const std::filesystem::path& coversFolder = DefaultCoversFolder());

// Imports the module into `output` (its folder made when missing), or says
// it is up to date. Throws kjvimport::ImportError or ixbuild::BuildError;
// nothing is then written.
ImportOutcome ImportSample(const SampleModule& module, const std::filesystem::path& output,
                           const SampleImportOptions& options, std::ostream& log);

}  // namespace vestamar::swordimport
