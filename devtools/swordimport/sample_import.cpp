/*
 * Turns one module of a SWORD installation into a finished resource file. ImportSample drives the
 * work: it compares the stamp of the installed package with the one beside the output and, unless
 * they match, gets the export's text from a saved file or the exporter, has MakeSampleResource
 * build the bytes in memory, and saves them. MakeSampleResource follows a dictionary path or a
 * Bible path by the module's kind. The stamp is removed before the output is saved and written
 * after it, so that a matching stamp stands for a completed save.
 */
#include "swordimport/sample_import.h"

#include <span>
#include <system_error>
#include <utility>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "kjvimport/kjv_resource.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "refs/names/bible_name_map.h"
#include "support/files.h"
#include "swordimport/imp_reader.h"
#include "swordimport/lexicon_resource.h"
#include "swordimport/sample_metadata.h"

namespace fs = std::filesystem;

namespace vestamar::swordimport {
namespace {

using kjvimport::ImportError;

// A version string is one short line.
constexpr std::size_t kVersionLimit = 4096;
// Twice the size of the larger Strong's export.
constexpr std::size_t kImpExportLimit = std::size_t{16} << 20;
// A cover is a small picture.
constexpr std::size_t kCoverLimit = std::size_t{1} << 20;

std::u16string ImportText(std::string_view utf8) {
  const unicode::ustring units = UTF8ToUString(utf8.data(), utf8.size());
  return std::u16string(units.c_str(), units.size());
}

// A Bible as its readers expect it: chapters flowing on into each other,
// every verse opening with its number, the words of Christ in their colour.
kjvimport::KjvTitleOptions ReadersBibleTitle(const SampleModule& module) {
  kjvimport::KjvTitleOptions title;
  title.title = ImportText(module.title);
  title.abbreviation = ImportText(module.shortTitle);
  title.continuous = true;
  title.verseLabels = true;
  title.wordsOfChrist = true;
  return title;
}

// A missing, oversized or unreadable stamp reads as empty text. That equals no stamp CurrentStamp
// makes, since those begin with "module ", so the module is imported again instead of the run
// failing.
std::string ReadStamp(const fs::path& file) {
  std::error_code error;
  // When the size cannot be had, file_size gives the largest value of its type, so that case ends
  // in the limit test too.
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kVersionLimit) return {};
  try {
    return test::readFileText(file.string());
  } catch (const std::exception&) {
    return {};
  }
}

std::string Export(const SampleModule& module, const SampleImportOptions& options) {
  const bool bible = module.kind == ModuleKind::kBible;
  const kjvimport::SwordModule found =
      kjvimport::FindSwordModule(options.swordRoot, module.abbreviation, module.package);
  kjvimport::ExportOptions exporter;
  // A program named in the options replaces the default for either kind, so it must write the
  // format the kind is read as: OSIS for a Bible, IMP for a dictionary.
  exporter.program = !options.exporter.empty() ? options.exporter : bible ? "mod2osis" : "mod2imp";
  // Bibles keep the limit ExportOptions starts with.
  if (!bible) exporter.limit = kImpExportLimit;
  return kjvimport::ExportOsis(found, exporter);
}

}  // namespace

fs::path DefaultCoversFolder() { return VESTAMAR_SAMPLE_COVERS_DIR; }

// Only the size and the eight signature bytes are checked; the picture is not decoded, so a PNG
// damaged further on still goes into the resource.
std::vector<std::uint8_t> SampleCover(const SampleModule& module, const fs::path& folder) {
  const fs::path file = folder / (std::string(module.name) + ".png");
  std::error_code error;
  if (!fs::is_regular_file(file, error)) throw ImportError("no cover picture " + file.string());
  if (fs::file_size(file, error) > kCoverLimit)
    throw ImportError("the cover picture " + file.string() + " is too large");
  const std::string text = test::readFileText(file.string());
  static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
  if (!std::string_view(text).starts_with(kPngSignature))
    throw ImportError("the cover picture " + file.string() + " is no PNG");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

fs::path StampPath(const fs::path& output) { return fs::path(output.string() + ".stamp"); }

std::optional<std::string> CurrentStamp(const SampleModule& module, const SampleImportOptions& options) {
  std::string version;
  try {
    version = kjvimport::RunForOutput({options.packageQuery, "-W", "-f=${Version}", module.package}, {}, kVersionLimit);
  } catch (const ImportError&) {
    return std::nullopt;
  }
  while (!version.empty() && (version.back() == '\n' || version.back() == ' ')) version.pop_back();
  // The stamp is built of lines, so a version with a line break inside it is treated like no
  // version at all.
  if (version.empty() || version.find('\n') != std::string::npos) return std::nullopt;
  // For a module "Abc" in package "sword-abc" at version 1.2 the lines read "module Abc", "package
  // sword-abc 1.2" and "importer swordimport 13". A change in any of them makes the texts differ
  // and brings on a new import.
  return std::string("module ") + module.name + "\npackage " + module.package + " " + version +
         "\nimporter swordimport " + std::to_string(kImporterVersion) + "\n";
}

std::vector<std::uint8_t> MakeSampleResource(const SampleModule& module, std::string exported,
                                             const ixbuild::BuildOptions& build, std::ostream& log,
                                             std::string_view version, const ModuleDescription* description,
                                             const fs::path& coversFolder) {
  // Loaded before the export is parsed, so a missing cover stops the import early, for both kinds.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cover{
      {kCoverEntry, SampleCover(module, coversFolder)}};
  if (module.kind == ModuleKind::kLexicon) {
    // Every data type other than "strongs+h" is read with the letter G.
    const char testament = std::string_view(module.dataType) == "strongs+h" ? 'H' : 'G';
    const Lexicon lexicon = ReadLexicon(ReadImpExport(exported), testament);
    log << module.name << ": " << lexicon.entries.size() << " entries";
    if (lexicon.repeatedEntries != 0) log << " (" << lexicon.repeatedEntries << " repeated word for word, dropped)";
    log << "\n";
    return MakeLexiconResource(
        lexicon, ImportText(module.dataType), ImportText(module.title), ImportText(module.shortTitle),
        SampleMetadataXml(module, lexicon.language, version, description, kCoverEntry), build, cover);
  }
  // This and the next step rewrite the text in place, which is why the export is taken by value;
  // both must be done before ReadOsisExport reads it.
  kjvimport::RepairDivineNameMarkers(exported);
  // Markup of some modules runs from verse to verse; as milestones the
  // verses no longer stand in its way.
  kjvimport::VerseElementsToMilestones(exported);
  const auto names = kjvimport::LoadBookNames(kjvimport::DefaultBookNamesPath());
  kjvimport::OsisBookNumbers books(*names);
  kjvimport::OsisReadOptions read;
  read.leaveOutBooks.insert(module.leaveOutBooks.begin(), module.leaveOutBooks.end());
  read.notesSeparateWords = module.notesSeparateWords;
  const kjvimport::BibleText text = kjvimport::ReadOsisExport(exported, books, read);
  log << module.name << ": " << text.verses.size() << " verses";
  if (text.leftOutVerses != 0) log << " (" << text.leftOutVerses << " verses of books outside the KJV's left out)";
  log << "\n";
  return kjvimport::MakeBibleResource(text, ReadersBibleTitle(module),
                                      SampleMetadataXml(module, text.language, version, description, kCoverEntry),
                                      build, cover);
}

ImportOutcome ImportSample(const SampleModule& module, const fs::path& output, const SampleImportOptions& options,
                           std::ostream& log) {
  std::optional<std::string> stamp;
  // With a saved export the stamp stays empty: none is compared and none is written, because the
  // text need not come from the installed package. An old stamp is still removed below, so the
  // next ordinary run imports again.
  if (options.exportFile.empty()) {
    stamp = CurrentStamp(module, options);
    std::error_code error;
    // The stamp is worked out even when force is set, so that a forced import leaves a fresh one.
    // Without a package version there is nothing to compare, and the module is imported every
    // time.
    if (!options.force && stamp && fs::is_regular_file(output, error) && ReadStamp(StampPath(output)) == *stamp) {
      log << module.name << ": up to date, nothing imported (" << output.string() << ")\n";
      return ImportOutcome::kUpToDate;
    }
  }
  std::string exported;
  if (!options.exportFile.empty()) {
    std::error_code error;
    if (!fs::is_regular_file(options.exportFile, error))
      throw ImportError("no export file " + options.exportFile.string());
    exported = test::readFileText(options.exportFile.string());
  } else {
    exported = Export(module, options);
  }
  // The module's About text and copyright, from its ".conf".
  const ModuleDescription description = FindModuleDescription(options.swordRoot, module);
  const std::vector<std::uint8_t> bytes = MakeSampleResource(module, std::move(exported), options.build, log,
                                                             kSampleVersion, &description, options.coversFolder);

  // A stale stamp goes first, so a failed save never leaves a stamp that
  // vouches for an older file.
  std::error_code error;
  fs::remove(StampPath(output), error);
  kjvimport::SaveWhole(output, std::as_bytes(std::span(bytes)));
  // Written last: if the run ends before this, the output has no stamp and the next run does the
  // work again.
  if (stamp) kjvimport::SaveWhole(StampPath(output), std::as_bytes(std::span(*stamp)));
  log << module.name << ": wrote " << output.string() << " (" << bytes.size() << " bytes)\n";
  return ImportOutcome::kImported;
}

}  // namespace vestamar::swordimport
