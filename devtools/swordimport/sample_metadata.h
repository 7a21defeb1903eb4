// "this.metadata.xml" of a sample resource: what the front end's resource
// record reads (the driver element with its guid and version, the resource's
// guid and version, "dc.title", "dc.type:qel-types", "dc.language:iso639",
// the data types with their WordLink ratings) and what the engine's resource
// reads (active data types, navigation types, the manifest).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {

// The resource driver every resource of our own format names.
inline constexpr const char* kDriverGuid = "{63C914A0-40B7-11D3-9AF1-0050040AB2D6}";
inline constexpr const char* kDriverVersion = "2008-05-14T19:22:40Z";
// A fixed resource version keeps the output the same from run to run; the
// catalogue reads it as an ISO date.
inline constexpr const char* kSampleVersion = "2026-01-01T00:00:00Z";

inline constexpr const char* kBibleType = "text.monograph.bible";
inline constexpr const char* kDictionaryType = "text.monograph.dictionary";

// The container's entries of the dictionaries (the Bibles keep the KJV
// writer's).
inline constexpr const char* kContentEntry = "content.vsf";
inline constexpr const char* kIndexEntry = "content.vix";
inline constexpr const char* kSearchIndexEntry = "content.ix";
// The manifest's search-index version: references are answered through the
// search index's navigation index.
inline constexpr int kSearchIndexVersion = 2;
// The entry of a sample resource's front cover.
inline constexpr const char* kCoverEntry = "cover.png";

// What a module's ".conf" says of it: its About text as paragraphs (the
// RTF escapes "\\par" and "\\pard" break them, other escapes go) and its
// copyright (Copyright, else DistributionLicense). Empty when it says none.
struct ModuleDescription {
  std::vector<std::string> about;
  std::string copyright;
};
ModuleDescription ReadModuleConf(std::string_view conf);
// The description of the module from the ".conf" files of `swordRoot`/mods.d:
// the one whose section is the module's name or whose Abbreviation is its
// abbreviation; empty when none is.
ModuleDescription FindModuleDescription(const std::filesystem::path& swordRoot, const SampleModule& module);

// `version` is the resource's version (an installer test writes a newer one);
// `description` adds the resource's "about" element and standard copyright;
// `coverEntry`, the container's entry holding its front cover (the
// resource's reader refuses a cover that names no entry).
std::string SampleMetadataXml(const SampleModule& module, const std::string& language,
                              std::string_view version = kSampleVersion, const ModuleDescription* description = nullptr,
                              std::string_view coverEntry = {});

// Text as XML character data or an attribute value.
std::string EscapeXml(std::string_view text);

}  // namespace vestamar::swordimport
