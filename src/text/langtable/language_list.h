// The language list "langs.xml": numeric language identifiers to language
// tags ("en-US", "x-tl"). Independent of the language table, but loading it
// loads the table too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"

struct LanguageListEntry {
  std::int16_t id = 0;
  std::string tag;
};

// The entries of a language-list file: the "l" elements with "id" (decimal,
// or hexadecimal after "0x") and "n" under "langs" elements of the root, in
// document order; elements without both attributes, or with an id that is
// not a number, are skipped. Empty when the file is not well-formed XML;
// errors of opening the file pass to the caller.
std::vector<LanguageListEntry> ReadLanguageList(const std::filesystem::path& path);

// Loads the language table (once per process) and then, the first time, the
// language list from "langs.xml" in the system data folder. True when the
// list holds at least one language.
bool LoadLanguageList();

// The tag of the first entry with that identifier (compared as 16-bit
// values), or null. The text lives as long as the process.
const char* GetLanguageTagById(int id);
// Sets count to 0 and appends, in list order, the identifier of every entry
// whose tag begins with prefix (case-sensitive), at most capacity of them.
// A null prefix does nothing.
void FindLanguageIdsByPrefix(const char* prefix, int capacity, std::uint16_t* ids, int* count);
// For a known identifier, out becomes its tag cut to the primary subtag
// ("en-US" gives "en"; "x-tl" stays whole). An unknown one leaves out alone.
void GetPrimaryLanguageSubtagById(int id, unicode::ustring& out);
