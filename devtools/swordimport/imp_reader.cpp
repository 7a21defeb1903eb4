/*
 * Splits the export into entries in one pass: a key line opens an entry, and a line after it is
 * added to the entry opened last. Trailing line breaks and spaces come off only once the whole
 * input is split. Errors tied to a line give its number, counted from 1.
 */
#include "swordimport/imp_reader.h"

#include "kjvimport/kjv_text.h"

namespace vestamar::swordimport {
namespace {

constexpr std::string_view kKeyMark = "$$$";

bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::vector<ImpEntry> ReadImpExport(std::string_view imp) {
  std::vector<ImpEntry> entries;
  std::size_t at = 0;
  std::size_t lineNumber = 0;
  while (at < imp.size()) {
    // Without a final line break, find gives npos and min ends the last line at the end of the
    // input.
    const std::size_t end = std::min(imp.find('\n', at), imp.size());
    std::string_view line = imp.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(kKeyMark)) {
      std::string_view key = line.substr(kKeyMark.size());
      while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
      if (key.empty())
        throw kjvimport::ImportError("IMP export, line " + std::to_string(lineNumber) + ": an entry without a key");
      entries.push_back(ImpEntry{std::string(key), {}});
      continue;
    }
    if (entries.empty()) {
      if (Blank(line)) continue;
      throw kjvimport::ImportError("IMP export, line " + std::to_string(lineNumber) +
                                   ": text before the first \"$$$\" key (an entry without a key)");
    }
    std::string& text = entries.back().text;
    // An empty line right after the key leaves no trace, since the text is still empty.
    if (!text.empty()) text += '\n';
    text += line;
  }
  for (ImpEntry& entry : entries) {
    while (!entry.text.empty() && (entry.text.back() == '\n' || entry.text.back() == ' ')) entry.text.pop_back();
  }
  if (entries.empty()) throw kjvimport::ImportError("IMP export holds no entries");
  return entries;
}

}  // namespace vestamar::swordimport
