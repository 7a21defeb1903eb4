/*
 * Turns the catalogue into text lines: a title and version, then four sections, each opened by
 * AddSectionStart and followed by a fixed number of lines per entry. Lines builds the list and
 * Text joins it, so a test can change the lines in between and call JoinLines itself.
 */
#include "support/system_cache_file_writer.h"

#include <cstdio>

namespace vestamar::test {
namespace {

std::string Hex(std::uint32_t value) {
  // "0x", eight digits and the terminator need 11 bytes, so every 32-bit value fits.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The count is of entries, not lines: two resources store "2" and are followed by twelve lines.
void AddSectionStart(std::vector<std::string>& lines, const char* header, std::uint32_t version, std::size_t count) {
  lines.emplace_back(header);
  lines.push_back(Hex(version));
  lines.push_back(std::to_string(count));
}

}  // namespace

std::vector<std::string> SystemCacheFileWriter::Lines() const {
  std::vector<std::string> lines{"Vestamar system cache", Hex(version)};
  AddSectionStart(lines, "Resources", resourceVersion, resources.size());
  // An empty field, such as the default externalId, still takes its own line, which keeps each
  // resource at six.
  for (const SavedResource& r : resources) {
    lines.insert(lines.end(), {r.id, r.driver, std::to_string(r.flags), std::to_string(r.reserved),
                               std::to_string(r.lastModified), r.externalId});
  }
  AddSectionStart(lines, "Aliases", aliasVersion, aliases.size());
  for (const SavedAlias& a : aliases) lines.insert(lines.end(), {a.alternateId, a.resourceId});
  AddSectionStart(lines, "Volumes", volumeVersion, volumes.size());
  for (const SavedVolume& v : volumes) {
    lines.insert(lines.end(), {v.id, std::to_string(v.type), v.name, std::to_string(v.flags)});
  }
  AddSectionStart(lines, "Locations", locationVersion, locations.size());
  for (const SavedLocation& l : locations) {
    lines.insert(lines.end(), {l.resourceId, l.volumeId, l.path, std::to_string(l.version), std::to_string(l.flags),
                               std::to_string(l.added)});
  }
  return lines;
}

std::string SystemCacheFileWriter::Text() const { return JoinLines(Lines()); }

// "a" and "b" give "a\nb\n", or "a\nb" without finalLineEnd; an empty list gives an empty text
// either way.
std::string JoinLines(const std::vector<std::string>& lines, bool finalLineEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || finalLineEnd) text += '\n';
  }
  return text;
}

}  // namespace vestamar::test
