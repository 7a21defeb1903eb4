/*
 * Fills and searches a table of font names. Loading builds the entries in a separate list and
 * appends them only after the whole table has been read, while lookup walks the entries in order,
 * so the earliest of several equal names wins.
 */
#include "layout/format/font_map.h"

#include <algorithm>
#include <cstdint>

#include "files/input/file.h"
#include "files/input/read_values.h"

namespace {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Two 16-bit lengths: the least a stored entry takes.
constexpr std::size_t kLeastEntryBytes = 4;

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

void CFontMap::Read(input::File& file) {
  input::PositionGuard guard(file);
  input::ReadValue<std::uint16_t>(file);
  const auto count = input::ReadValue<std::uint16_t>(file);
  // Comes before the reserve, so memory is not set aside for a count the file cannot back: 10
  // entries take at least 40 bytes.
  input::CheckItemCount(file, count, kLeastEntryBytes);
  std::vector<std::unique_ptr<CFontMapEntry>> read;
  read.reserve(count);
  std::string name;
  std::string face;
  for (std::uint16_t i = 0; i < count; ++i) {
    input::ReadShortString(file, name);
    input::ReadShortString(file, face);
    read.push_back(std::make_unique<CFontMapEntry>(name, face, face));
  }
  guard.keep();
  for (auto& entry : read) entries_.push_back(std::move(entry));
}

int CFontMap::Find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (EqualNoCase(entries_[i]->GetName(), name)) return static_cast<int>(i);
  }
  return -1;
}

CFontMapEntry* CFontMap::Add(std::string name, std::string face, std::string loadedFace) {
  entries_.push_back(std::make_unique<CFontMapEntry>(std::move(name), std::move(face), std::move(loadedFace)));
  // The pointer stays valid as the vector grows, because only the unique_ptrs move; RemoveAll ends
  // it.
  return entries_.back().get();
}
