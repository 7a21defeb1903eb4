// Reading "LANGUAGE.DAT": a chunk file of form "LANG" whose chunks hold,
// little-endian:
//
//   chunk | meaning
//   ------+----------------------------------------------------------------
//   flng  | the first language value (2)
//   pcfm  | font map count (2), then that many font map headers
//   ufmp  | one font map header, then its tables in a stream-expanded file
//   coll  | a collation table; phon: a phonetic table (see tables.cpp)
//   ldat  | a language record (see CLanguage::Read)
//   chrc  | stream-expanded: count n (2), then n of character (2), value
//   ctyp  |   (signed byte), unused byte; chrc classes, ctyp types
//   case  | stream-expanded: upper-casing pairs, then lower-casing pairs,
//         |   each a count n (2) then n pairs of 16-bit characters
//
// A font map header: eight short strings (a 16-bit length, then the bytes),
// the default unit (2), the default byte (1), a value (2) and whether the
// tables are read on first use (2).
#include <memory>
#include <optional>
#include <string>

#include "core/log/log.h"
#include "files/expanded/stcomp_file.h"
#include "files/input/errors.h"
#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/io/describe_load_error.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "text/fontmaps/chunk_data.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/table_state.h"

namespace {

constexpr riff::Tag kForm = riff::makeTag("LANG");
constexpr riff::Tag kFirstLanguage = riff::makeTag("flng");
constexpr riff::Tag kFontMapList = riff::makeTag("pcfm");
constexpr riff::Tag kFontMap = riff::makeTag("ufmp");
constexpr riff::Tag kCollation = riff::makeTag("coll");
constexpr riff::Tag kPhonetics = riff::makeTag("phon");
constexpr riff::Tag kLanguage = riff::makeTag("ldat");
constexpr riff::Tag kClasses = riff::makeTag("chrc");
constexpr riff::Tag kTypes = riff::makeTag("ctyp");
constexpr riff::Tag kCase = riff::makeTag("case");

constexpr char kSystemMapPrefix[] = "QWS System";

bool IsSystemMap(const CUnicodeFontMap& map) { return map.FontName().rfind(kSystemMapPrefix, 0) == 0; }
bool NamesSystemMap(const CUnicodeFontMap& map) {
  return map.FontName().find(kSystemMapPrefix) != std::string::npos;
}

class LanguageFileReader {
 public:
  LanguageFileReader(const std::string& path, LanguageTableState& state)
      : path_(path), state_(state), file_(path.c_str()), root_(riff::readChunkTree(file_, kForm)) {}

  void readAll() {
    readFirstLanguage();
    readFontMaps();
    readEach(kCollation, [this](input::File& data) {
      auto table = std::make_unique<CollationTable>();
      table->Read(data);
      state_.collations.push_back(std::move(table));
    });
    readEach(kPhonetics, [this](input::File& data) {
      auto table = std::make_unique<PhoneticTable>();
      table->Read(data);
      state_.phonetics.push_back(std::move(table));
    });
    readEach(kLanguage, [this](input::File& data) {
      auto language = std::make_unique<CLanguage>();
      language->Read(data);
      LanguageTableLinker::Link(*language);
      state_.languages.push_back(std::move(language));
    });
    readCharacterValues(kClasses, state_.classes);
    readCharacterValues(kTypes, state_.types);
    readCasePairs();
  }

 private:
  const riff::Chunk* first(riff::Tag tag) const {
    auto it = root_->find(tag, 0);
    return it == root_->end() ? nullptr : &*it;
  }

  void readFirstLanguage() {
    if (const riff::Chunk* chunk = first(kFirstLanguage)) {
      if (auto data = fontmap::ChunkData(file_, *chunk))
        state_.firstLanguageValue = input::ReadValue<std::uint16_t>(*data);
    }
  }

  void readFontMaps() {
    if (const riff::Chunk* list = first(kFontMapList)) {
      std::optional<input::Range> data = fontmap::ChunkData(file_, *list);
      if (!data) return;
      const auto count = input::ReadValue<std::uint16_t>(*data);
      for (std::uint16_t i = 0; i < count; ++i) {
        auto map = std::make_unique<CUnicodeFontMap>(path_);
        if (!map->ReadHeader(*data)) return;
        if (!NamesSystemMap(*map)) fontmap::AddFontMap(std::move(map));
      }
      return;
    }
    // One header per chunk, from the first "ufmp" to the end of the list.
    for (auto it = root_->find(kFontMap, 0); it != root_->end(); ++it) {
      std::optional<input::Range> data = fontmap::ChunkData(file_, *it);
      auto map = std::make_unique<CUnicodeFontMap>(path_);
      if (!data || !map->ReadHeader(*data)) return;
      if (IsSystemMap(*map)) fontmap::AddFontMap(std::move(map));
    }
  }

  // Every chunk of the tag in order; a record that fails to read ends the
  // step (what was read before it stays) and its error passes on.
  template <class Read>
  void readEach(riff::Tag tag, Read read) {
    const std::size_t count = root_->count(tag, 0);
    for (std::size_t i = 0; i < count; ++i) {
      try {
        std::optional<input::Range> data = fontmap::ChunkData(file_, *root_->find(tag, 0, i));
        if (!data) throw io::OverrunError(0, 0, 1);
        read(*data);
      } catch (const io::Exception& error) {
        logDropped(tag, i, error);
        return;
      }
    }
  }

  // Character tables are optional: a bad one is left empty.
  template <class Read>
  void readExpanded(riff::Tag tag, Read read) {
    const riff::Chunk* chunk = first(tag);
    if (chunk == nullptr) return;
    try {
      std::optional<input::Range> data = fontmap::ChunkData(file_, *chunk);
      if (!data) throw io::OverrunError(0, 0, 1);
      input::StCompFile expanded(*data);
      read(expanded);
    } catch (const io::Exception& error) {
      logDropped(tag, 0, error);
    } catch (const input::BagfileLoadingError& error) {
      logDropped(tag, 0, error);
    }
  }

  void logDropped(riff::Tag tag, std::size_t index, const std::exception& error) const {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "Language",
                 "%s: the \"%s\" chunk %zu cannot be read (%s); it and the rest of its kind are left out",
                 path_.c_str(), riff::tagText(tag).c_str(), index, io::DescribeLoadError(error, kForm).c_str());
  }

  void readCharacterValues(riff::Tag tag, std::vector<CharacterValue>& table) {
    readExpanded(tag, [&table](input::File& expanded) {
      constexpr std::size_t kValueBytes = 4;
      const auto count = input::ReadValue<std::uint16_t>(expanded);
      input::CheckItemCount(expanded, count, kValueBytes);
      std::vector<CharacterValue> values(count);
      for (CharacterValue& v : values) {
        v.ch = input::ReadValue<std::uint16_t>(expanded);
        v.value = input::ReadValue<std::int8_t>(expanded);
        expanded.skip(1);
      }
      table = std::move(values);
    });
  }

  static std::vector<CasePair> readPairs(input::File& file) {
    const auto count = input::ReadValue<std::uint16_t>(file);
    const std::vector<std::uint16_t> units = input::ReadArray<std::uint16_t>(file, std::size_t{count} * 2);
    std::vector<CasePair> pairs(count);
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {units[2 * i], units[2 * i + 1]};
    return pairs;
  }

  void readCasePairs() {
    readExpanded(kCase, [this](input::File& expanded) {
      std::vector<CasePair> upper = readPairs(expanded);
      std::vector<CasePair> lower = readPairs(expanded);
      state_.upperCasing = std::move(upper);
      state_.lowerCasing = std::move(lower);
    });
  }

  std::string path_;
  LanguageTableState& state_;
  input::MmapFile file_;
  std::unique_ptr<riff::Chunk> root_;
};

}  // namespace

void ReadLanguageFile(const std::string& path, LanguageTableState& state) {
  state.Clear();
  LanguageFileReader reader(path, state);
  reader.readAll();
}
