// Reading what SWORD's mod2imp writes for a dictionary module: entries, each
// a line "$$$key" followed by the entry's text on the lines up to the next
// key line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vestamar::swordimport {

struct ImpEntry {
  std::string key;   // "00025"
  std::string text;  // the lines after the key, joined by '\n', without the last line break
};

// Throws kjvimport::ImportError for text before the first key (an entry
// without a key), a key line with no key, and an export without entries.
std::vector<ImpEntry> ReadImpExport(std::string_view imp);

}  // namespace vestamar::swordimport
