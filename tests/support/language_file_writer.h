// Writer of the language file "LANGUAGE.DAT" for tests and for the shipped
// system data: a chunk file of form "LANG" with the first-language value,
// font maps (as one "pcfm" list or one "ufmp" chunk each), collation and
// phonetic tables, language records and the character tables. The layouts are
// described at the top of src/text/langtable/language_file.cpp and
// src/text/fontmaps/translation_table.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestamar::test {

struct LanguageRecordFields {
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

struct TrieEntryFields {
  std::uint16_t childCount = 0;
  std::uint16_t firstChild = 0;
  std::uint16_t outputOffset = 0xFFFF;
  std::uint8_t key = 0;
};

struct TranslationTableFields {
  std::uint16_t flags = 0;
  std::uint16_t topLevelCount = 0;
  std::vector<TrieEntryFields> entries;
  std::vector<std::uint8_t> blob;

  // Single-byte (or single-unit) keys at the top level, each writing its
  // output bytes; keys must be given in ascending order.
  static TranslationTableFields flat(std::uint16_t flags,
                                   const std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>& keys);
  // An encoding trie from 16-bit units (read as their low, then their high
  // byte) to one byte each.
  static TranslationTableFields unitsToBytes(const std::map<char16_t, char>& pairs);
};

struct FontMapFields {
  std::array<std::string, 5> texts;  // the second is the font name
  std::uint16_t defaultUnit = 0;
  std::uint8_t defaultByte = 0;
  std::uint16_t value = 0;
  std::uint16_t readOnFirstUse = 1;
  // When set, a "ufmp" chunk holds the header followed by both tables.
  std::optional<std::pair<TranslationTableFields, TranslationTableFields>> tables;

  FontMapFields() = default;
  explicit FontMapFields(std::string fontName) { texts[1] = std::move(fontName); }
};

struct CollationFields {
  std::uint16_t id = 0;
  std::vector<std::array<std::uint16_t, 5>> entries;
};

struct LanguageFileContents {
  enum class FontMapLayout { OneChunkEach, List };

  std::optional<std::uint16_t> firstLanguage;
  FontMapLayout layout = FontMapLayout::OneChunkEach;
  std::vector<FontMapFields> fontMaps;
  std::vector<CollationFields> collations;
  std::vector<CollationFields> phonetics;  // entries: first, second, third (low byte)
  std::vector<LanguageRecordFields> languages;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> classes;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> types;
  // (upper, lower) pairs; upperCasing sorted by lower, lowerCasing by upper.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> upperCasing;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> lowerCasing;
  bool writeCaseChunk = false;
};

std::vector<std::uint8_t> languageRecordBytes(const LanguageRecordFields& record);
std::vector<std::uint8_t> fontMapHeaderBytes(const FontMapFields& map);
std::vector<std::uint8_t> translationTableBytes(const TranslationTableFields& table);
// The two tables as a stream-expanded file of stored records.
std::vector<std::uint8_t> fontMapTablesStream(const TranslationTableFields& decoding,
                                              const TranslationTableFields& encoding);

// "ufmp" chunks come last, so that the chunks after the first of them are
// all font maps.
std::vector<std::uint8_t> writeLanguageFile(const LanguageFileContents& contents);

}  // namespace vestamar::test
