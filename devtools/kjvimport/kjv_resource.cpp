/*
 * Builds the bytes of a Bible resource container and saves them to disk. The work has two stages:
 * the text is first made into parts (title, book index, search index), then the parts are packed
 * with a metadata document and any extra entries. The KJV's two variants differ only in that
 * metadata, so one set of parts can serve both. The import path runs from the raw export through
 * repair and reading to a container held whole in memory, and only then touches the disk.
 */
#include "kjvimport/kjv_resource.h"

#include <span>
#include <string>
#include <system_error>

#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "platform/atomic_save.h"
#include "refs/names/bible_name_map.h"
#include "support/resource_file_writer.h"

namespace fs = std::filesystem;

namespace vestamar::kjvimport {
namespace {

// A fixed version keeps the output the same from run to run.
constexpr const char* kResourceVersion = "2026-01-01T00:00:00Z";

// The manifest names the entries through the same constants that AssembleBibleResource gives the
// writer, so the two agree. Values go in unescaped: the constants must hold no XML special
// characters.
std::string metadataXml(ResourceVariant variant) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += std::string("<qel-resource guid=\"") + kKjvResourceId + "\" version=\"" + kResourceVersion +
         "\" name=\"KJV\" creator=\"Vestamar kjvimport\" owner=\"VM\">\n";
  xml += "  <header><title xml:lang=\"en\">King James Version</title></header>\n";
  xml += "  <metadata>\n";
  xml += "    <navigation-types><navigation-type name=\"verse\"/></navigation-types>\n";
  xml += "    <active-data-types><active-data-type name=\"bible\" default=\"yes\"/></active-data-types>\n";
  xml += "  </metadata>\n";
  xml += "  <manifest>\n";
  xml += std::string("    <file type=\"vsf\" name=\"") + kContentEntryName + "\"/>\n";
  xml += std::string("    <file type=\"vix\" name=\"") + kIndexEntryName + "\"/>\n";
  xml += std::string("    <search-index name=\"") + kSearchIndexEntryName + "\"";
  // This attribute is the sole difference between the variants: stock gets version="2", legacy has
  // no version attribute.
  if (variant == ResourceVariant::kStock) xml += " version=\"" + std::to_string(kStockSearchIndexVersion) + "\"";
  xml += "/>\n  </manifest>\n</qel-resource>\n";
  return xml;
}

// The verseLabels choice goes to both the title and the corpus, so both count the verse numbers or
// both leave them out. The caller's build options are copied because the section kind is fixed to
// verses here, whatever the caller set.
BibleResourceParts MakeBibleResourceParts(const BibleText& text, const KjvTitleOptions& titleOptions,
                                          const ixbuild::BuildOptions& build) {
  KjvTitle title = MakeKjvTitle(text, titleOptions);
  ixbuild::BuildOptions bibleBuild = build;
  bibleBuild.sections = ixbuild::BuildOptions::Sections::kVerses;
  return {std::move(title.title), std::move(title.index),
          ixbuild::BuildIndex(MakeCorpus(text, titleOptions.verseLabels), bibleBuild)};
}

// Takes the parts by value and moves them into the writer. A caller with a const reference pays
// for a copy but keeps its parts intact for the next variant.
std::vector<std::uint8_t> AssembleBibleResource(
    BibleResourceParts parts, const std::string& metadata,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extraEntries) {
  test::ResourceFileWriter writer;
  writer.contentName = kContentEntryName;
  writer.indexName = kIndexEntryName;
  writer.searchIndexName = kSearchIndexEntryName;
  writer.contentData = std::move(parts.title);
  writer.indexData = std::move(parts.bookIndex);
  writer.searchIndexData = std::move(parts.searchIndex);
  writer.metadataXml(metadata);
  for (const auto& [name, bytes] : extraEntries) writer.extraEntry(name, bytes);
  return writer.build();
}

}  // namespace

std::vector<std::uint8_t> MakeKjvResource(const BibleText& text, ResourceVariant variant,
                                          const ixbuild::BuildOptions& build) {
  return AssembleBibleResource(MakeKjvResourceParts(text, build), metadataXml(variant), {});
}

BibleResourceParts MakeKjvResourceParts(const BibleText& text, const ixbuild::BuildOptions& build) {
  return MakeBibleResourceParts(text, KjvTitleOptions{}, build);
}

std::vector<std::uint8_t> MakeKjvResource(const BibleResourceParts& parts, ResourceVariant variant) {
  return AssembleBibleResource(parts, metadataXml(variant), {});
}

std::vector<std::uint8_t> MakeBibleResource(
    const BibleText& text, const KjvTitleOptions& titleOptions, const std::string& metadata,
    const ixbuild::BuildOptions& build,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extraEntries) {
  return AssembleBibleResource(MakeBibleResourceParts(text, titleOptions, build), metadata, extraEntries);
}

void ImportKjvResource(std::string_view exported, const fs::path& file, ResourceVariant variant,
                       const ImportOptions& options) {
  // The repair edits the string in place, so it needs a copy of its own behind the caller's view.
  std::string osis(exported);
  RepairDivineNameMarkers(osis);
  const auto names = LoadBookNames(options.bookNames.empty() ? DefaultBookNamesPath() : options.bookNames);
  OsisBookNumbers books(*names);
  // The container is complete before SaveWhole runs, so an error in reading or building leaves the
  // folder and the file untouched.
  const std::vector<std::uint8_t> bytes = MakeKjvResource(ReadOsisExport(osis, books), variant, options.build);
  SaveWhole(file, std::as_bytes(std::span(bytes)));
}

void SaveWhole(const fs::path& file, std::span<const std::byte> bytes) {
  std::error_code error;
  // A bare file name has no parent path, so nothing is made and the error code stays clear. A
  // folder that is already there is no error either.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  if (error) throw ImportError("cannot make " + file.parent_path().string() + ": " + error.message());
  try {
    platform::saveFileAtomically(file, bytes);
  } catch (const std::exception& failure) {
    // Standard exceptions are turned into ImportError with the path added, so callers have one
    // type to catch for a failed save.
    throw ImportError("cannot write " + file.string() + ": " + failure.what());
  }
}

}  // namespace vestamar::kjvimport
