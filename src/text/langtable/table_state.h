// The process-wide state behind the language table. Filled once by the
// first LoadLanguages, read afterwards without locks (one thread at a time),
// emptied by the last UnloadLanguages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/langtable/language.h"
#include "text/langtable/tables.h"

struct CharacterValue {
  std::uint16_t ch = 0;
  std::int8_t value = 0;
};

struct CasePair {
  std::uint16_t upper = 0;
  std::uint16_t lower = 0;
};

struct LanguageTableState {
  int loadCount = 0;
  std::uint16_t firstLanguageValue = 0;  // the "flng" chunk; kept, not used
  std::vector<std::unique_ptr<CLanguage>> languages;
  std::vector<std::unique_ptr<CDialectGroup>> groups;
  std::vector<std::unique_ptr<CollationTable>> collations;
  std::vector<std::unique_ptr<PhoneticTable>> phonetics;
  std::vector<CharacterValue> classes;  // sorted by character
  std::vector<CharacterValue> types;    // sorted by character
  std::vector<CasePair> upperCasing;    // sorted by the lower member
  std::vector<CasePair> lowerCasing;    // sorted by the upper member

  struct CacheSlot {
    int id = 0;  // 0 never answers from the cache
    CLanguage* language = nullptr;
  };
  std::array<CacheSlot, 3> recent{};
  std::size_t nextSlot = 0;

  // Frees everything read from the file, font maps included.
  void Clear();
};

LanguageTableState& TableState();

// Links a record read from the file to its tables and dialect group.
struct LanguageTableLinker {
  static void Link(CLanguage& language);
};

// Reads the language file into the state (after clearing it).
void ReadLanguageFile(const std::string& path, LanguageTableState& state);
