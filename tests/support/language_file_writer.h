// Writer of the language file "LANGUAGE.DAT" for tests and for the shipped
// system data: a chunk file of form "LANG" with the first-language value,
// font maps (as one "pcfm" list or one "ufmp" chunk each), collation and
// phonetic tables, language records and the character tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct LanguageRecordSpec {
  std::uint16_t version = 2;  // 0: the identifier stands first (and must be above 100)
  std::uint16_t id = 1033;
  std::uint16_t group = 1033;
  std::uint16_t direction = 1;
  std::uint8_t charSet = 0;
  std::string firstText;
  std::string name;
  std::string thirdText;
  std::string font;          // written for versions above 0 only
  std::uint8_t fontByte = 0;
  std::array<std::string, 4> otherTexts;
  std::string outputOrdering;
  std::string inputOrdering;
  std::string lastText;
  std::uint16_t collation = 0;
  std::uint16_t phonetic = 0;
};

struct TrieEntrySpec {
  std::uint16_t childCount = 0;
  std::uint16_t firstChild = 0;
  std::uint16_t outputOffset = 0xFFFF;
  std::uint8_t key = 0;
};

struct TranslationTableSpec {
  std::uint16_t flags = 0;
  std::uint16_t topLevelCount = 0;
  std::vector<TrieEntrySpec> entries;
  std::vector<std::uint8_t> blob;

  // Single-byte (or single-unit) keys at the top level, each writing its
  // output bytes; keys must be given in ascending order.
  static TranslationTableSpec flat(std::uint16_t flags,
                                   const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& keys);
};

struct FontMapSpec {
  std::array<std::string, 5> texts;  // the second is the font name
  std::uint16_t defaultUnit = 0;
  std::uint8_t defaultByte = 0;
  std::uint16_t value = 0;
  std::uint16_t readOnFirstUse = 1;
  // When set, a "ufmp" chunk holds the header followed by both tables.
  std::optional<std::pair<TranslationTableSpec, TranslationTableSpec>> tables;

  FontMapSpec() = default;
  explicit FontMapSpec(std::string fontName) { texts[1] = std::move(fontName); }
};

struct CollationSpec {
  std::uint16_t id = 0;
  std::vector<std::array<std::uint16_t, 5>> entries;
};

struct LanguageFileSpec {
  enum class FontMapLayout { OneChunkEach, List };

  std::optional<std::uint16_t> firstLanguage;
  FontMapLayout layout = FontMapLayout::OneChunkEach;
  std::vector<FontMapSpec> fontMaps;
  std::vector<CollationSpec> collations;
  std::vector<CollationSpec> phonetics;  // entries: first, second, third (low byte)
  std::vector<LanguageRecordSpec> languages;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> classes;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> types;
  // (upper, lower) pairs; upperCasing sorted by lower, lowerCasing by upper.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> upperCasing;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> lowerCasing;
  bool writeCaseChunk = false;
};

std::vector<std::uint8_t> languageRecordBytes(const LanguageRecordSpec& record);
std::vector<std::uint8_t> fontMapHeaderBytes(const FontMapSpec& map);
std::vector<std::uint8_t> translationTableBytes(const TranslationTableSpec& table);
// The two tables as a stream-expanded file of stored records.
std::vector<std::uint8_t> fontMapTablesStream(const TranslationTableSpec& decoding,
                                              const TranslationTableSpec& encoding);

// "ufmp" chunks come last, so that the chunks after the first of them are
// all font maps.
std::vector<std::uint8_t> writeLanguageFile(const LanguageFileSpec& spec);

}  // namespace vestamar::test
